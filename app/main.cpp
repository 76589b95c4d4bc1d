// The program starts with the login; cancelling it ends the program, a
// successful login opens the main window, whose closing ends the program.
// The data folders stay locked for the whole run.
//
// Started with --kozpont (the owner's machine of a chain), a login with the
// right to see the closings opens the central report instead of the main
// window; the program ends when the report closes.
//
// --szamla FILE… opens the supplier invoices given in "Számla beolvasása"
// right after the login (the desktop entry passes a double-clicked file).
//
// --adatok DIR names the venue's data folder (core/paths.h tells where the
// data lies without it).

#include "app/session.h"
#include "app/sessionbus.h"
#include "app/startup.h"
#include "access/openings.h"
#include "core/dialogs.h"
#include "core/paths.h"
#include "ui/access/frmlogin.h"
#include "ui/chain/centralreportwindow.h"
#include "ui/common/qtdialogs.h"
#include "ui/common/translations.h"
#include "ui/settings/identity.h"
#include "ui/invoice/invoiceimportwindow.h"
#include "ui/stock/start.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char* argv[])
{
    pultavo::app::keepFromLaunchingASessionBus();
    QApplication app(argc, argv);
    pultavo::ui::installHungarianTranslations(app);
    pultavo::ui::identifyProgram();
    pultavo::ui::QtDialogs qtDialogs;
    pultavo::setDialogs(&qtDialogs);

    const pultavo::DataFolderOption data = pultavo::dataFolderOption(app.arguments());
    if (data.given && data.folder.isEmpty()) {
        pultavo::showError(QStringLiteral("A --adatok után meg kell adni az adatmappát, például:")
                           + pultavo::Crlf + QStringLiteral("pultavo --adatok ~/Pultavo"));
        return 2;
    }
    pultavo::setDataRoot(pultavo::DataRoot::installed(data.folder));

    const std::unique_ptr<pultavo::DataFolderLock> lock = pultavo::app::openDataFolders();
    if (!lock) return 1;

    pultavo::ui::frmLogin login;
    if (login.exec() != QDialog::Accepted) return 0;

    if (app.arguments().contains(QStringLiteral("--kozpont"))) {
        if (!pultavo::access::mayOpen(pultavo::access::GuardedWindow::CentralReport)) return 0;
        pultavo::ui::CentralReportWindow report;
        report.exec();
        return 0;
    }

    // The worker the login admitted goes into the session the main window holds.
    const pultavo::app::Session session = pultavo::app::Session::installed(pultavo::access::loginState());
    pultavo::ui::Start mainWindow(session);
    mainWindow.show();
    // Once the window is up: a reminder when the last backup is old.
    QTimer::singleShot(0, &mainWindow, [&session] { pultavo::app::remindOfBackup(session); });
    if (const QStringList invoices = pultavo::ui::invoiceFilesOption(app.arguments()); !invoices.isEmpty())
        QTimer::singleShot(0, &mainWindow, [&mainWindow, invoices] { mainWindow.openInvoiceImport(invoices); });
    return app.exec();
}
