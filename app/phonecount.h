#pragma once
// The count and intake from a phone at the shelf: the products as the sheet
// lists them, the login with the worker's own name and password, and an
// entry run through the very commands of the desktop's entry row (the same
// refusals, texts and questions). A question the desktop asks in a message
// box comes back to the phone, which answers it by sending the entry again.
//
// Each entry carries the product as the phone last showed it; when the file
// holds other values by then (the desktop or another phone changed it), the
// entry is refused with the values the file holds, never written over them.

#include "session.h"

#include "core/currency.h"

#include <QList>
#include <QString>
#include <optional>

namespace pultavo::app {

// A product as the phone shows it.
struct PhoneProduct {
    int recNo = 0;
    QString name; // trimmed
    QString unit; // trimmed
    Currency total;     // Osszesen
    Currency remainder; // Maradvany
    Currency intake;    // Vetelezes
    friend bool operator==(const PhoneProduct&, const PhoneProduct&) = default;
};

// The products in the sheet's order; nothing when keszlet.dat cannot be read.
std::optional<QList<PhoneProduct>> phoneProducts(const Session& session);

// The worker's own name and password (users.dat), as at the desktop's login
// but without its defaults: an empty name or password admits nobody.
struct PhoneLogin {
    std::optional<access::LoginState> worker;
    QString message; // why not, in the login's words
};
PhoneLogin phoneLogin(const DataRoot& root, const QString& name, const QString& password);

struct PhoneEntry {
    int recNo = 0;
    bool intakeMode = false; // the number is the intake (the desktop's intake box), else the remainder
    QString text;            // the number box as typed ("3", "3 + 812 g")
    PhoneProduct seen;       // the product as the phone showed it
    bool confirmed = false;  // the worker answered yes to the question the entry raised
};

enum class PhoneOutcome { Stored, Refused, Question, Conflict };
struct PhoneResult {
    PhoneOutcome outcome = PhoneOutcome::Refused;
    QString message;     // the refusal's or the question's text
    std::optional<PhoneProduct> now; // the product as the file holds it afterwards
};

// The entry through the desktop's count (or intake) command, with the
// session's worker and rights. The session's dialogs are not used: the
// phone is asked instead.
PhoneResult phoneEntry(const Session& session, const PhoneEntry& entry);

} // namespace pultavo::app
