// Every window's Alt shortcuts: each key reaches one target, in the window
// and in each of its menus, on every tab. The listing of each window's keys
// is logged, so that a new caption is checked against what is there.
//
// A few captions of the system's own share a letter; they stay as the
// system has them (a shared key only moves the focus between its targets,
// it presses nothing), and they are the only shared keys.

#include "support/mnemonics.h"
#include "support/scripteddialogs.h"
#include "support/windowopening.h"

#include "ui/access/frmlogin.h"
#include "ui/cashbook/cashbookparams.h"
#include "ui/cashbook/cashbookwindow.h"
#include "ui/chain/centralreportwindow.h"
#include "ui/closing/shiftaccountwindow.h"
#include "ui/closing/zarasfrm.h"
#include "ui/common/frmjelszokeres.h"
#include "ui/common/helpwindow.h"
#include "ui/intake/frmvetelezesek.h"
#include "ui/products/barcodeswindow.h"
#include "ui/products/frmminkeszlet.h"
#include "ui/products/frmujaru.h"
#include "ui/products/ordersheetwindow.h"
#include "ui/products/parlevelswindow.h"
#include "ui/settings/frmabout.h"
#include "ui/settings/frmsetup.h"

#include <QTabWidget>
#include <QTest>

#include <functional>
#include <memory>

using namespace pultavo;
using namespace pultavo::test;

namespace {

// The keys of the window as it stands, then with each tab of each tab
// widget shown in turn.
QStringList clashesOnEveryTab(QWidget& w)
{
    QStringList clashes = mnemonicClashes(w);
    for (QTabWidget* tabs : w.findChildren<QTabWidget*>())
        for (int i = 0; i < tabs->count(); ++i) {
            tabs->setCurrentIndex(i);
            for (const QString& clash : mnemonicClashes(w))
                if (!clashes.contains(clash)) clashes.append(clash);
        }
    return clashes;
}

} // namespace

class TestMnemonics : public QObject {
    Q_OBJECT
private slots:
    void oneTargetForEachKey_data()
    {
        QTest::addColumn<Opening>("open");
        QTest::addColumn<QStringList>("systemsOwn");
        const auto cashBook = [](ui::CashBookParams (*params)()) {
            return Opening([params](StartFixture&) -> std::unique_ptr<QWidget> {
                return std::make_unique<ui::CashBookWindow>(params());
            });
        };
        const Opening setup = [](StartFixture&) -> std::unique_ptr<QWidget> {
            return std::make_unique<ui::frmSetup>(ui::MainWindowHooks{[] {}, [](const QString&) {}},
                                                  QStringList{QStringLiteral("Nyomtató")},
                                                  QStringList{QStringLiteral("DejaVu Sans")});
        };
        const Opening central = [](StartFixture& f) -> std::unique_ptr<QWidget> {
            // Without the central store's settings the report says it could not be made.
            f.dialogs.expectMessage(Answer::Ok);
            return std::make_unique<ui::CentralReportWindow>();
        };
        QTest::newRow("Start") << MainWindowOpening << QStringList();
        QTest::newRow("frmLogin") << window<ui::frmLogin>() << QStringList();
        QTest::newRow("frmJelszoKeres") << window<ui::frmJelszoKeres>(QStringLiteral("Jelszó kérés"))
                                        << QStringList{"Alt+M: &Mégsem | &Mester jelszó:"};
        QTest::newRow("frmUjAru") << window<ui::frmUjAru>(0) << QStringList();
        QTest::newRow("frmMinKeszlet") << window<ui::frmMinKeszlet>() << QStringList();
        QTest::newRow("Vonalkódok") << window<ui::BarcodesWindow>() << QStringList();
        QTest::newRow("Rendelési szintek") << window<ui::ParLevelsWindow>() << QStringList();
        QTest::newRow("Rendelőlap") << window<ui::OrderSheetWindow>(QStringLiteral("Kati")) << QStringList();
        QTest::newRow("ZarasFrm") << window<ui::ZarasFrm>() << QStringList{"Alt+T: &Teljes forgalom | &Törlések"};
        QTest::newRow("Elszámolás") << window<ui::ShiftAccountWindow>() << QStringList();
        QTest::newRow("kiadasok") << cashBook(&ui::expensesParams) << QStringList();
        QTest::newRow("bevetele") << cashBook(&ui::revenuesParams) << QStringList();
        QTest::newRow("frmElvitel") << cashBook(&ui::invoicesParams) << QStringList();
        QTest::newRow("frmVetelezesek") << window<ui::frmVetelezesek>() << QStringList();
        QTest::newRow("frmSetup") << setup << QStringList{"Alt+J: &Jelszó  (csak szám lehet): | &Jelszó mégegyszer:"};
        QTest::newRow("frmAbout") << window<ui::frmAbout>() << QStringList();
        QTest::newRow("frmSugo") << window<ui::frmSugo>() << QStringList();
        QTest::newRow("Központi kimutatás") << central << QStringList();
    }

    void oneTargetForEachKey()
    {
        QFETCH(Opening, open);
        QFETCH(QStringList, systemsOwn);
        StartFixture f;
        std::unique_ptr<QWidget> opened = open(f);
        QWidget& w = shownWindow(f, opened);
        // The central report asks the server beside the window and tells
        // its refusal when the answer comes: the keys are listed after it.
        QTRY_COMPARE(f.dialogs.pending(), 0);
        qInfo().noquote() << mnemonicListing(w).join(u'\n');
        const QStringList clashes = clashesOnEveryTab(w);
        QVERIFY2(clashes == systemsOwn, qPrintable(clashes.join(u'\n')));
    }
};

QTEST_MAIN(TestMnemonics)
#include "tst_mnemonics.moc"
