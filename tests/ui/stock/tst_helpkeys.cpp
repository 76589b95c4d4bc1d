// F1 in every window of the program opens that window's help page (through
// the shell, as the desktop would), whatever control has the focus.

#include "support/startfixture.h"

#include "support/cashfixture.h"

#include "ui/access/frmlogin.h"
#include "ui/cashbook/cashbookparams.h"
#include "ui/cashbook/cashbookwindow.h"
#include "ui/cashbook/correctiondialog.h"
#include "ui/chain/centralreportwindow.h"
#include "ui/closing/shiftaccountwindow.h"
#include "ui/closing/zarasfrm.h"
#include "ui/common/frmjelszokeres.h"
#include "ui/intake/frmvetelezesek.h"
#include "ui/print/previewdialog.h"
#include "ui/products/barcodeswindow.h"
#include "ui/products/frmminkeszlet.h"
#include "ui/invoice/importedinvoiceswindow.h"
#include "ui/invoice/invoiceimportwindow.h"
#include "ui/phone/qrwindow.h"
#include "ui/products/frmujaru.h"
#include "ui/products/ordersheetwindow.h"
#include "ui/products/parlevelswindow.h"
#include "ui/settings/frmabout.h"
#include "ui/settings/frmsetup.h"

#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QTest>

using namespace pultavo;
using namespace pultavo::test;

namespace {

// Every window but the main one, by its object name.
std::unique_ptr<QWidget> makeWindow(const QString& name, ScriptedDialogs& dialogs)
{
    using namespace pultavo::ui;
    // The names compared here are the "window" values of everyWindow_data, so a new row there
    // needs a matching branch here. The caller owns what is returned.
    if (name == "frmLogin") return std::make_unique<frmLogin>();
    if (name == "frmJelszoKeres") return std::make_unique<frmJelszoKeres>(QStringLiteral("Jelszó kérés"));
    // Empty hooks and empty lists are enough, because the test opens the window and presses F1
    // without using any setting.
    if (name == "frmSetup") return std::make_unique<frmSetup>(MainWindowHooks{}, QStringList{}, QStringList{});
    if (name == "frmAbout") return std::make_unique<frmAbout>();
    if (name == "kiadasok") return std::make_unique<CashBookWindow>(expensesParams());
    if (name == "bevetele") return std::make_unique<CashBookWindow>(revenuesParams());
    if (name == "frmElvitel") return std::make_unique<CashBookWindow>(invoicesParams());
    if (name == "expense correction") {
        // The entry is written before the dialog is built, so that the expense book already holds
        // a first entry when the correction is opened on 1.
        writeBook(CashBook::Kiadasok, {{QStringLiteral("2026.03.05"), 1200, QStringLiteral("Jég")}});
        return std::make_unique<CorrectionDialog>(expenseCorrection(), 1);
    }
    if (name == "ZarasFrm") return std::make_unique<ZarasFrm>();
    if (name == "ShiftAccountWindow") return std::make_unique<ShiftAccountWindow>();
    if (name == "frmVetelezesek") return std::make_unique<frmVetelezesek>();
    if (name == "frmUjAru") return std::make_unique<frmUjAru>(0);
    if (name == "frmMinKeszlet") return std::make_unique<frmMinKeszlet>();
    if (name == "BarcodesWindow") return std::make_unique<BarcodesWindow>();
    if (name == "ParLevelsWindow") return std::make_unique<ParLevelsWindow>();
    if (name == "OrderSheetWindow") return std::make_unique<OrderSheetWindow>(QStringLiteral("Kati"));
    if (name == "frmTelefonCim") return std::make_unique<QrWindow>(QStringLiteral("https://192.168.1.2:8443/"), QString());
    if (name == "frmSzamlaBeolvasas" || name == "frmBeolvasottSzamlak") {
        // Being static, the session is built when either invoice window is first asked for, then
        // shared by both rows. It lives until the program ends and so outlasts the windows that
        // are given it.
        static const app::Session session = app::Session::installed(access::LoginState{QStringLiteral("Admin"), 1, 979});
        if (name == "frmBeolvasottSzamlak") return std::make_unique<ImportedInvoicesWindow>(session);
        return std::make_unique<InvoiceImportWindow>(session, QStringList{});
    }
    if (name == "CentralReportWindow") {
        // A venue outside a chain is told so when the report opens.
        dialogs.expectMessage(Answer::Ok);
        return std::make_unique<CentralReportWindow>();
    }
    if (name == "PreviewDialog")
        return std::make_unique<PreviewDialog>(QList<print::DrawCall>{},
                                               QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, {}),
                                               300);
    // qFatal ends the program, which is why no return follows. A misspelt name in the table
    // therefore stops the whole run instead of failing one row.
    qFatal("no window %s", qPrintable(name));
}

} // namespace

class TestHelpKeys : public QObject {
    Q_OBJECT
private slots:
    void everyWindow_data()
    {
        // Column names and types must match the QFETCH lines of everyWindow. Several windows share
        // one page, so a page name may stand in more than one row.
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("page");
        QTest::newRow("login") << "frmLogin" << "belepes.htm";
        QTest::newRow("master-password prompt") << "frmJelszoKeres" << "belepes.htm";
        QTest::newRow("settings") << "frmSetup" << "beallitasok.htm";
        QTest::newRow("about") << "frmAbout" << "Pultavo.htm";
        QTest::newRow("expenses") << "kiadasok" << "penztar.htm";
        QTest::newRow("revenues") << "bevetele" << "penztar.htm";
        QTest::newRow("invoices") << "frmElvitel" << "penztar.htm";
        QTest::newRow("correction") << "expense correction" << "penztar.htm";
        QTest::newRow("closings") << "ZarasFrm" << "zaras.htm";
        QTest::newRow("shift account") << "ShiftAccountWindow" << "elszamolas.htm";
        QTest::newRow("intake log") << "frmVetelezesek" << "penztar.htm";
        QTest::newRow("new product") << "frmUjAru" << "foablak.htm";
        QTest::newRow("minimum stock") << "frmMinKeszlet" << "foablak.htm";
        QTest::newRow("barcodes") << "BarcodesWindow" << "vonalkodok.htm";
        QTest::newRow("par levels") << "ParLevelsWindow" << "rendelesiszintek.htm";
        QTest::newRow("order sheet") << "OrderSheetWindow" << "rendelolap.htm";
        QTest::newRow("central report") << "CentralReportWindow" << "kozpont.htm";
        QTest::newRow("print preview") << "PreviewDialog" << "nyomtatas.htm";
        QTest::newRow("invoice import") << "frmSzamlaBeolvasas" << "szamla.htm";
        QTest::newRow("imported invoices") << "frmBeolvasottSzamlak" << "szamla.htm";
        QTest::newRow("phone address") << "frmTelefonCim" << "telefon.htm";
    }
    void everyWindow()
    {
        QFETCH(QString, window);
        QFETCH(QString, page);
        // Declared before the window, the fixture is destroyed after it, so its scripted dialogs
        // and shell are still there while the window closes.
        StartFixture f;
        const std::unique_ptr<QWidget> w = makeWindow(window, f.dialogs);
        w->show();
        w->activateWindow();
        // Activation is up to the window system and arrives later than the call, so the key has to
        // wait for it.
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        // The central report tells its refusal when the answer of the
        // server, asked beside the window, comes.
        QTRY_COMPARE(f.dialogs.pending(), 0);
        // focusWidget() is null when no child of the window has taken the focus; the key then goes
        // to the window itself.
        QWidget* focus = w->focusWidget() ? w->focusWidget() : w.get();
        QTest::keyClick(focus, Qt::Key_F1);
        // Exactly one opening is required, so a key handled by both a control and its window would
        // fail here. The check also guards first() below, as a failed QCOMPARE leaves the method.
        QCOMPARE(f.shell.opened.size(), 1);
        // The folder is left out of the comparison; the row names just the file.
        QCOMPARE(QFileInfo(f.shell.opened.first()).fileName(), page);
        // The page must also exist among the help sources, so a renamed or deleted page fails even
        // when the window asks for the expected name.
        QVERIFY2(QFileInfo::exists(QStringLiteral(PULTAVO_SOURCE_DIR "/Help/") + page), qPrintable(page));
    }

    void mainWindow()
    {
        StartFixture f;
        // The main window is opened by the fixture and not by makeWindow, which is why it has a
        // test of its own.
        ui::Start& w = f.open();
        QTest::keyClick(w.focusWidget() ? w.focusWidget() : &w, Qt::Key_F1);
        QCOMPARE(f.shell.opened.size(), 1);
        QCOMPARE(QFileInfo(f.shell.opened.first()).fileName(), QStringLiteral("Pultavo.htm"));
    }
};

// The class is declared in a .cpp file, so its generated meta-object code has to be included after
// it in this same file.
QTEST_MAIN(TestHelpKeys)
#include "tst_helpkeys.moc"
