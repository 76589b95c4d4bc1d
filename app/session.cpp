#include "session.h"

#include <utility>

namespace pultavo::app {

Session::Session(DataRoot root, Dialogs& dialogs, FileOps& files, const Clock& clock, access::LoginState worker)
    : root_(std::move(root)), dialogs_(&dialogs), files_(&files), clock_(&clock), worker_(std::move(worker))
{}

Session Session::installed(access::LoginState worker)
{
    Session session;
    session.worker_ = std::move(worker);
    return session;
}

SessionScope::SessionScope(const Session& session)
    : root_(dataRoot()), dialogs_(installedDialogs()), files_(&fileOps()), clock_(&clock()),
      worker_(access::loginState())
{
    setDataRoot(session.root());
    setDialogs(&session.dialogs());
    setFileOps(&session.files());
    setClock(&session.clock());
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
