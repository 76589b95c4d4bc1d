#pragma once
// The login decision of frmLogin's OK.

#include <QString>

namespace pultavo::access {

struct LoginBoxes {
    QString name;     // the name box as it is after filling in the defaults
    QString password; // likewise
};

enum class LoginOutcome { Success, SuccessWithReminder, Failure };

// Fills an empty name box with "Admin" and an empty password box with
// AlapJelszo (the boxes are changed in place), then checks users.dat and, on
// success, fills the login state. Tells the user through the dialogs
// ("Belépés...", OK): the reminder after a success with the default master
// password; after a failure the failure message, or, when the
// installation's default password was needed and cannot be read, which file
// and setting are wrong.
LoginOutcome attemptLogin(LoginBoxes& boxes);

inline const char* const AdminName = "Admin";

// What the login window tells beside its boxes, and the failed login after
// its message: on a new installation (no users yet) who the administrator
// is and where the password comes from; where users were added before any
// administrator was stored (record 1 blank, so nobody can log in as the
// administrator), how to get in and store one. Empty otherwise.
QString firstLoginNote();

} // namespace pultavo::access
