#pragma once
// The commands of the chain that talk to the user: the "Központ" tab of the
// settings (store the connection, try it) and the message after a send by
// hand. The windows hand over their box texts and show what comes back.

#include "sending.h"

#include "core/dialogs.h"

#include <QString>

namespace pultavo::chain {

// The boxes of the "Központ" tab.
struct CentralBoxes {
    QString kiszolgalo;
    QString port;
    QString adatbazis;
    QString felhasznalo;
    QString jelszo;      // empty: the stored password stays
    QString egyseg;      // empty: the owner's machine, which reads the report and sends nothing
    bool tls = false;
    QString tanusitvany; // the chain's CA certificate file; empty: none
};

enum class CentralBox { None, Kiszolgalo, Port, Adatbazis, Felhasznalo, Egyseg, Tanusitvany };

struct CentralSaveResult {
    bool stored = false;
    CentralBox focus = CentralBox::None; // where the focus goes after a refusal
};

// The settings the boxes give, with the stored password when the box is
// empty; nothing (with the refusal told) when a box is wrong. Every box
// empty is a venue leaving the chain; the venue's name alone empty is the
// owner's machine.
std::optional<CentralSettings> settingsFromBoxes(const DataRoot& root, const CentralBoxes& boxes, CentralBox* focus);

// "&Rögzítés": checks the boxes, asks the master password, stores them in
// Pultavo.ini (owner-only) and tells that it did.
CentralSaveResult saveCentralSettings(const DataRoot& root, const CentralBoxes& boxes);

// "Kapcsolat &próbája" (after settingsFromBoxes): connects, checks the
// store's version and gives the message that tells how it went; the window
// shows it once it is no longer waiting.
MessageRequest probeConnection(const CentralSettings& settings);

// The message box after "Küldés a központba".
void tellSendResult(const SendResult& result);

} // namespace pultavo::chain
