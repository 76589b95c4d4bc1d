#pragma once
// The main window's menu commands that reach the other areas, each on a
// session: the guarded windows' access check, the backup menu, the stock
// lists, a product's sales, and the chain password kept private before a
// send. The window calls one and shows what it returns.

#include "session.h"

#include "access/openings.h"
#include "print/stocklists.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace pultavo::app {

// JogEllenorzes for a guarded window, against the session's worker.
bool mayOpen(const Session& session, access::GuardedWindow window);

// "Mentés most" and "Mentési mappa…".
void backUpNow(const Session& session);
void chooseBackupFolder(const Session& session);

// A stock list of the records named (in list order), signed with the
// session's worker.
print::PrintResult printStockList(const Session& session, print::StockList kind, const QList<int>& recNumbers,
                                  print::ReportDevice& device);

// The lines of a product's sales summary.
QStringList salesOf(const Session& session, const QString& productName);

// The password in Pultavo.ini kept from other users before anything reads
// it for a send: false when it could not be (the worker has been told, and
// nothing may be sent).
bool keepChainPasswordPrivate(const Session& session);

} // namespace pultavo::app
