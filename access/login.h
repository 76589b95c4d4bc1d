#pragma once
// The login decision of frmLogin's OK.

#include <QString>

namespace pultavo {

struct LoginBoxes {
    QString name;     // the name box as it is after filling in the defaults
    QString password; // likewise
};

enum class LoginOutcome { Success, SuccessWithReminder, Failure };

// Fills an empty name box with "Admin" and an empty password box with
// AlapJelszo (the boxes are changed in place), then checks users.dat and, on
// success, fills the login state.
LoginOutcome attemptLogin(LoginBoxes& boxes);

inline const char* const AdminName = "Admin";

} // namespace pultavo
