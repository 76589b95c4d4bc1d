#pragma once
// Settings of the installation (Pultavo.ini in the program directory), as
// opposed to the venue's settings in Setup.dat.
//
// A missing Pultavo.ini is not made anew: the default administrator password
// is the installation's choice, and a file written back with some built-in
// value would hide the broken installation and could bring back a password
// the venue had replaced. The user is told instead which file and which
// setting to put right.

#include "paths.h"

#include <QString>
#include <cstdint>
#include <optional>

namespace pultavo {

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
