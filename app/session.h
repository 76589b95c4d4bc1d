#pragma once
// One logged-in run of the program: the installation's folders, the dialogs
// that talk to the worker, the file layer, the clock and the worker the
// login admitted. Made by the login, held by the main window and handed to
// every command of this layer, so that two sessions on two data roots can
// run in one process (a test, a second front) and a test builds one from
// the scripted dialogs, the failing file layer and a fixed clock.

#include "access/access.h"
#include "core/clock.h"
#include "core/dialogs.h"
#include "core/fileops.h"
#include "core/paths.h"

#include <QString>
#include <optional>

namespace pultavo::app {

class Session {
public:
    // A session of its own: these folders, dialogs, file layer and clock.
    Session(DataRoot root, Dialogs& dialogs, FileOps& files, const Clock& clock, access::LoginState worker);
    // The desktop program's one session: the worker the login admitted, on
    // the root, dialogs, file layer and clock the process has installed at
    // each use (a window test installs its scripted dialogs when it likes).
    static Session installed(access::LoginState worker);

    const DataRoot& root() const { return root_ ? *root_ : dataRoot(); }
    Dialogs& dialogs() const { return dialogs_ ? *dialogs_ : pultavo::dialogs(); }
    FileOps& files() const { return files_ ? *files_ : fileOps(); }
    const Clock& clock() const { return clock_ ? *clock_ : pultavo::clock(); }
    // The worker as the login admitted them: the name stored in the closing
    // (BelepettDolgozo), the user record whose rights the guarded commands
    // check (read afresh at each check, so a change in the settings counts
    // at once) and the password typed.
    const access::LoginState& worker() const { return worker_; }
    const QString& workerName() const { return worker_.BelepettDolgozo; }

private:
    friend class SessionScope;
    Session() = default;
    std::optional<DataRoot> root_;
    Dialogs* dialogs_ = nullptr;
    FileOps* files_ = nullptr;
    const Clock* clock_ = nullptr;
    access::LoginState worker_;
};

// While alive, the logic below this layer that still reaches the
// process-wide root, dialogs, file layer, clock and login state finds the
// session's (an installed session's are those already there, and are left
// as they are); what was there before comes back when it ends. Each command
// of this layer opens one for its whole run, so two sessions take turns
// on the one thread without seeing each other's files.
class SessionScope {
public:
    explicit SessionScope(const Session& session);
    ~SessionScope();
    SessionScope(const SessionScope&) = delete;
    SessionScope& operator=(const SessionScope&) = delete;

private:
    DataRoot root_;
    Dialogs* dialogs_;
    FileOps* files_;
    const Clock* clock_;
    access::LoginState worker_;
};

} // namespace pultavo::app
