#pragma once
// Settings of the installation (Pultavo.ini in the program directory), as
// opposed to the venue's settings in Setup.dat.
//
// A missing Pultavo.ini is not made anew in a folder that holds a venue's
// data: the default administrator password is the installation's choice,
// and a file written back with some built-in value would hide the broken
// installation and could bring back a password the venue had replaced. The
// user is told instead which file and which setting to put right.

#include "paths.h"

#include <QString>
#include <cstdint>
#include <optional>

namespace pultavo {

// A venue's first start. Its data folders are made when they are not there
// yet (the packaged program's ~/Pultavo, a new --adatok folder); a program
// folder that holds nothing yet gets what a new installation gets, the
// first Setup.dat and Pultavo.ini, both or neither, never over a file that
// is there.
//
// False, after telling the user why, when a folder cannot be made.
bool makeDataFolders(const DataRoot& root);
// Call with the folders locked and their journals recovered: the lock file
// is then the one thing a new folder holds. False, after telling the user
// why, when the files cannot be written; the folder then stays as it was.
bool furnishNewInstallation(const DataRoot& root);

// AlapJelszo as read from the file, with what is wrong when it cannot be used.
struct AlapJelszoSetting {
    enum class Problem {
        None,
        FileMissing,     // no Pultavo.ini
        FileUnreadable,  // cannot be opened, or is not an INI file
        KeyMissing,      // no AlapJelszo in [Belepes]
        NotAWholeNumber, // empty, not a number, or beyond 32 bits
    } problem = Problem::None;
    std::optional<std::int32_t> value; // set exactly when there is no problem
    QString file;                      // the full path of Pultavo.ini
    QString written;                   // the value as it stands in the file
    QString reason;                    // the system's reason for FileUnreadable
};

// Read afresh at every use, like every other setting of the system. Reading
// never creates the file.
AlapJelszoSetting readAlapJelszo(const DataRoot& root);

// AlapJelszo, the default administrator password; nothing when the
// installation does not set it (then no default password is accepted).
std::optional<std::int32_t> alapJelszo(const DataRoot& root);

// In Hungarian, for the user: which file and which setting is wrong and how
// to put it right. Empty when nothing is wrong.
QString describeProblem(const AlapJelszoSetting& setting);

} // namespace pultavo
