/*
 * Lends a session's root, dialogs, file layer, clock and worker to the process-wide slots for a
 * scope's lifetime. The scope's constructor saves the old values before it installs new ones and
 * its destructor puts them back, so nested scopes must end in reverse order.
 */
#include "session.h"

#include <utility>

namespace pultavo::app {

Session::Session(DataRoot root, Dialogs& dialogs, FileOps& files, const Clock& clock, access::LoginState worker)
    : root_(std::move(root)), dialogs_(&dialogs), files_(&files), clock_(&clock), worker_(std::move(worker))
{}

Session Session::installed(access::LoginState worker)
{
    // Root, dialogs, files and clock stay unset, so the getters ask the process at each call.
    Session session;
    session.worker_ = std::move(worker);
    return session;
}

SessionScope::SessionScope(const Session& session)
    : root_(dataRoot()), dialogs_(installedDialogs()), files_(&fileOps()), clock_(&clock()),
      worker_(access::loginState())
{
    if (session.root_) setDataRoot(*session.root_);
    if (session.dialogs_) setDialogs(session.dialogs_);
    if (session.files_) setFileOps(session.files_);
    if (session.clock_) setClock(session.clock_);
    // Set for an installed session too, unlike the four above.
    access::loginState() = session.worker();
}

SessionScope::~SessionScope()
{
    setDataRoot(root_);
    setDialogs(dialogs_);
    setFileOps(files_);
    setClock(clock_);
    access::loginState() = worker_;
}

} // namespace pultavo::app
