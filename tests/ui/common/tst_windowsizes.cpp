// The windows' sizes: each window named below is opened again at the size
// it was closed with (the main window's height in Setup.dat, every other
// figure in Pultavo.ini), and every window stands whole on its screen,
// whatever size was stored or designed. Run on a desktop screen and on a
// screen at a scale of two (half the room), where the designed sizes of
// the larger windows do not fit.

#include "support/windowopening.h"

#include "core/paths.h"
#include "core/settings.h"
#include "core/windowsizes.h"
#include "ui/cashbook/cashbookparams.h"
#include "ui/cashbook/cashbookwindow.h"
#include "ui/closing/shiftaccountwindow.h"
#include "ui/closing/zarasfrm.h"
#include "ui/common/helpwindow.h"
#include "ui/common/twips.h"
#include "ui/intake/frmvetelezesek.h"
#include "ui/products/frmminkeszlet.h"
#include "ui/products/frmujaru.h"
#include "ui/products/ordersheetwindow.h"
#include "ui/print/previewdialog.h"

#include <QPageLayout>
#include <QPageSize>

#include <QFile>
#include <QScreen>
#include <QTest>

#include <functional>
#include <memory>

using namespace pultavo;
using namespace pultavo::test;

namespace {

// The windows that remember their size, by the name they store it under.
const QList<std::tuple<const char*, Opening, QString>> Remembering = {
    {"Start", MainWindowOpening, QStringLiteral("Start")},
    {"ZarasFrm", window<ui::ZarasFrm>(), QStringLiteral("ZarasFrm")},
    {"Elszámolás", window<ui::ShiftAccountWindow>(), QStringLiteral("Elszamolas")},
    {"frmVetelezesek", window<ui::frmVetelezesek>(), QStringLiteral("frmVetelezesek")},
    {"Rendelőlap", window<ui::OrderSheetWindow>(QStringLiteral("Kati")), QStringLiteral("Rendelolap")},
};

} // namespace

class TestWindowSizes : public QObject {
    Q_OBJECT
private slots:
    void reopensAtTheSizeItWasClosedWith_data()
    {
        QTest::addColumn<Opening>("open");
        QTest::addColumn<QString>("name");
        for (const auto& [label, open, name] : Remembering) QTest::newRow(label) << open << name;
    }

    void reopensAtTheSizeItWasClosedWith()
    {
        QFETCH(Opening, open);
        QFETCH(QString, name);
        StartFixture f;
        const QSize left(ui::twipsToPixels(15000), ui::twipsToPixels(9000));
        {
            std::unique_ptr<QWidget> opened = open(f);
            QWidget& w = shownWindow(f, opened);
            w.resize(left);
            QVERIFY(w.close());
        }
        const WindowSize stored = storedWindowSize(dataRoot(), name).value_or(WindowSize{});
        QCOMPARE(stored.widthTwips, std::optional<int>(15000));
        // The main window's height stays where the system keeps it.
        if (name == QStringLiteral("Start")) {
            QCOMPARE(readSettings(dataRoot()).AblakMagassag, 9000);
            QCOMPARE(stored.heightTwips, std::nullopt);
        } else {
            QCOMPARE(stored.heightTwips, std::optional<int>(9000));
        }
        std::unique_ptr<QWidget> reopened = open(f);
        QCOMPARE(shownWindow(f, reopened).size(), left);
    }

    // An installation without Pultavo.ini gets none for a window's size.
    void noSettingsFileIsMadeForASize()
    {
        StartFixture f;
        const QString ini = dataRoot().inProgramDir(QString::fromLatin1(PultavoIni));
        QVERIFY(QFile::remove(ini));
        {
            ui::ZarasFrm w;
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            w.resize(500, 400);
            w.close();
        }
        QVERIFY(!QFile::exists(ini));
    }

    void wholeOnItsScreen_data()
    {
        QTest::addColumn<Opening>("open");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("storedTwips"); // stored as width and height; 0 for none
        for (const auto& [label, open, name] : Remembering) QTest::newRow(label) << open << name << 0;
        QTest::newRow("Start, stored taller than any screen") << MainWindowOpening << QStringLiteral("Start") << 30000;
        QTest::newRow("ZarasFrm, stored larger than any screen")
            << window<ui::ZarasFrm>() << QStringLiteral("ZarasFrm") << 30000;
        QTest::newRow("frmMinKeszlet") << window<ui::frmMinKeszlet>() << QString() << 0;
        QTest::newRow("frmUjAru") << window<ui::frmUjAru>(0) << QString() << 0;
        QTest::newRow("frmSugo") << window<ui::frmSugo>() << QString() << 0;
        QTest::newRow("print preview") << Opening([](StartFixture&) -> std::unique_ptr<QWidget> {
            static const QList<print::DrawCall> nothing;
            return std::make_unique<ui::PreviewDialog>(nothing, QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, {}), 300);
        }) << QString() << 0;
        QTest::newRow("kiadasok") << Opening([](StartFixture&) -> std::unique_ptr<QWidget> {
            return std::make_unique<ui::CashBookWindow>(ui::expensesParams());
        }) << QString() << 0;
    }

    void wholeOnItsScreen()
    {
        QFETCH(Opening, open);
        QFETCH(QString, name);
        QFETCH(int, storedTwips);
        StartFixture f;
        if (storedTwips && name == QStringLiteral("Start"))
            QVERIFY(updateSettings(dataRoot(), [&](BeallitasRekord& r) { r.AblakMagassag = std::int16_t(storedTwips); }));
        else if (storedTwips)
            QVERIFY(storeWindowSize(dataRoot(), name, {storedTwips, storedTwips}));
        std::unique_ptr<QWidget> opened = open(f);
        QWidget& w = shownWindow(f, opened);
        const QRect room = w.screen()->availableGeometry();
        QVERIFY2(room.contains(w.frameGeometry()),
                 qPrintable(QStringLiteral("%1x%2 at %3,%4 on a screen of %5x%6")
                                .arg(w.frameGeometry().width())
                                .arg(w.frameGeometry().height())
                                .arg(w.frameGeometry().x())
                                .arg(w.frameGeometry().y())
                                .arg(room.width())
                                .arg(room.height())));
    }
};

QTEST_MAIN(TestWindowSizes)
#include "tst_windowsizes.moc"
