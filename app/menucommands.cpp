/*
 * Runs menu commands by making the session current with a SessionScope and then calling the area
 * that does the work. Many of those calls take no session, so the scope has to be opened first and
 * stay open until they return.
 */
#include "menucommands.h"

#include "backup/backup.h"
#include "chain/centralsettings.h"
#include "closing/salessummary.h"
#include "core/dialogs.h"

namespace pultavo::app {

bool mayOpen(const Session& session, access::GuardedWindow window)
{
    const SessionScope scope(session);
    return access::mayOpen(window);
}

void backUpNow(const Session& session)
{
    const SessionScope scope(session);
    backup::backUpNow();
}

void chooseBackupFolder(const Session& session)
{
    const SessionScope scope(session);
    backup::chooseBackupFolder();
}

print::PrintResult printStockList(const Session& session, print::StockList kind, const QList<int>& recNumbers,
                                  print::ReportDevice& device)
{
    const SessionScope scope(session);
    return print::printStockList(session.root(), kind, recNumbers, session.workerName(), device);
}

QStringList salesOf(const Session& session, const QString& productName)
{
    const SessionScope scope(session);
    return closing::summaryLines(closing::termekEladas(productName));
}

bool keepChainPasswordPrivate(const Session& session)
{
    const SessionScope scope(session);
    const FileStatus narrowed = chain::narrowPasswordFile(session.root());
    // Told while the scope is still open, since showError takes no session either; the caller only
    // needs to stop the send on false.
    if (!narrowed) showError(chain::exposedPasswordText(session.root(), narrowed.error()));
    return bool(narrowed);
}

} // namespace pultavo::app
