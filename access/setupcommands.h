#pragma once
// The commands of the settings window frmSetup: colours stored at once, the
// options and the printer tab saved, the users and the master password kept
// in users.dat (and biztfile.dat). The window hands over its box texts; each
// command asks its questions through the dialogs, reports its refusals and
// failures there, and returns what the window has to show.

#include "core/records.h"

#include <QList>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

namespace pultavo::access {

using Jogok = std::array<std::int16_t, FelhasznaloRekord::JogokSzama>;

// The three colours of the settings, each stored the moment it is picked.
enum class SetupColour { FoAblakHatter, ArulistaSzin, ZarasokAblakSzin };
// Opens the colour picker at the field's stored colour; a colour picked is
// stored at once. OK on the colour it started from is no choice and stores
// nothing. The colour when it was picked and stored, nothing when the
// picker was cancelled, nothing was chosen, or the store failed (which is
// reported).
std::optional<std::int32_t> pickColour(SetupColour which);

// "&Módosít" of the options tab.
struct SetupOptions {
    bool minFigyel = false;
    bool arJel = false;
    bool kave = false;
    bool kiadasDel = false;
    QString boltNeve;   // the venue name box as typed
};
// Asks for the master password unless the logged-in user's password is the
// master password; true when the options were stored.
bool saveOptions(const SetupOptions& options);

// "Mód&osít" of the printer tab.
struct PrinterChoice {
    QString printNum;   // the text of lbPrintNum
    bool alapNyomtato = true; // "Windows alapértelmezett nyomtató használata"
    QString betuTipusSzoveg;
    QString betuTipusSzam;
};
bool savePrinter(const PrinterChoice& choice);

// One line of the user list: records 2 … last.
struct UserLine {
    QString nev;
    int rec = 0;
};
QList<UserLine> userList();
// The seven rights of a user, all off for a record that is not there.
Jogok userRights(int rec);
// Whether a master password is stored (record 1's Jelszo is not 0).
bool masterIsSet();

// The boxes of a store button.
// Master: the master password must be stored first (its tab and name box).
enum class SetupBox { None, Name, Password, Master };
struct PasswordBoxes {
    QString nev;
    QString jelszo;
    QString jelszo2;
};
struct SetupResult {
    bool stored = false;
    SetupBox focus = SetupBox::None;   // where the focus goes after a refusal
};

// "Új jelszó &Rögzítése" of the users tab: appends the user. Refused until
// a master password is stored: the first user would otherwise take the
// place after a blank record 1, which locks the administrator out.
SetupResult addUser(const PasswordBoxes& boxes, const Jogok& jogok);
// "Kijelölt felhasználó jogainak &Módosítása", under the master password.
bool changeRights(int rec, const Jogok& jogok);
// "Kijelölt felhasználó &Törlése", under the master password: compacts users.dat.
bool deleteUser(int rec);
// "Új jelszó &Rögzítése" of the master tab: record 1 of users.dat and
// biztfile.dat. 0 is refused: it is what an empty prompt box stands for.
SetupResult storeMaster(const PasswordBoxes& boxes);
// "Jelszó &Törlése": record 1 back to "Admin" with AlapJelszo, under the master password.
bool resetMaster();

// Closing the window: asks when the venue name was typed but not saved.
// True when the window may close.
bool mayCloseSetup(bool nameEdited, bool nameSaved);
// The main window's caption for the venue name box's text.
QString mainCaption(const QString& boltNeve);

// What the window shows when it opens: the stored settings record.
BeallitasRekord storedSettings();

} // namespace pultavo::access
