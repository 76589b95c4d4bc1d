#pragma once
// The login decision of frmLogin's OK.

#include "core/dialogs.h"

#include <QString>
#include <optional>

namespace pultavo {

struct LoginBoxes {
    QString name;     // the name box as it is after filling in the defaults
    QString password; // likewise
};

enum class LoginOutcome { Success, SuccessWithReminder, Failure };

struct LoginResult {
    LoginOutcome outcome = LoginOutcome::Failure;
    // What the window shows: the reminder after a success with the default
    // master password; after a failure the failure message, or, when the
    // installation's default password was needed and cannot be read, which
    // file and setting are wrong.
    std::optional<MessageRequest> message;
};

// Fills an empty name box with "Admin" and an empty password box with
// AlapJelszo (the boxes are changed in place), then checks users.dat and, on
// success, fills the login state.
LoginResult attemptLogin(LoginBoxes& boxes);

inline const char* const AdminName = "Admin";

} // namespace pultavo
