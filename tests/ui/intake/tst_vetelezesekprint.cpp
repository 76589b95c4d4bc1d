// frmVetelezesek's "&Nyomtat": the items in the list's current order, the
// cells as shown, on the printer the settings choose; a printer that
// cannot be chosen or fails shows the run-time error message and nothing
// is printed.

#include "ui/intake/frmvetelezesek.h"

#include "core/oledate.h"
#include "core/paths.h"
#include "core/settings.h"
#include "support/recordedreport.h"
#include "support/scripteddialogs.h"
#include "support/testenv.h"

#include <QAction>
#include <QHeaderView>
#include <QTest>
#include <QTreeView>

using namespace pultavo;
using namespace pultavo::test;

namespace {

// Prints the intake list of a real window onto a recording device and checks what was placed
// where. Each test writes the settings and Vetelez.dat first, sets up the recorder, and only then
// opens the window and triggers its print action. The successful case sorts the list before
// printing and compares the paper with the cells shown; the failing cases expect one scripted
// error message and a report that never ended.
void writeLog(const QList<std::pair<QString, double>>& intakes)
{
    QByteArray bytes;
    for (const auto& [name, quantity] : intakes) {
        VetelezesRekord r;
        r.Megnevezes = name;
        r.Egyseg = QStringLiteral("db");
        r.Vetelezes = Currency::fromRaw(std::int64_t(quantity * Currency::Scale));
        r.VetelezesDatum = toOleDate(QDate(2026, 3, 5));
        bytes.append(r.toBytes());
    }
    TestEnv::writeBytes(dataRoot().inWorkingDir(QStringLiteral("Vetelez.dat")), bytes);
}

// With AlapNyomtato at 0 the printer is picked by PrintNum, an index from 0: the tests expect 1 to
// give "PDF" and 2 to lie past the end.
void writeSettings(std::int16_t printNum)
{
    QVERIFY(updateSettings(dataRoot(), [&](BeallitasRekord& r) {
        r.AlapNyomtato = 0;
        r.PrintNum = printNum;
        r.BetuTipusSzoveg = QStringLiteral(" Arial ");
        r.BetuTipusSzam = QStringLiteral("Courier New");
    }));
}

QTreeView* list(QWidget& w) { return w.findChild<QTreeView*>(QStringLiteral("ListView1")); }
// Reads through the view's own model, so row 0 is the first row as currently sorted, not the first
// record of the file.
QString cell(QWidget& w, int row, int c) { return list(w)->model()->index(row, c).data().toString(); }

// Clicks the middle of the section, away from the edges where a drag would resize it. A section at
// 100 that is 80 wide is hit at 140; the event goes to the viewport, which is what receives the
// header's mouse input.
void clickHeader(QWidget& w, int section)
{
    QHeaderView* h = list(w)->header();
    const int x = h->sectionViewportPosition(section) + h->sectionSize(section) / 2;
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(x, h->height() / 2));
}

void printMenu(QWidget& w) { w.findChild<QAction*>(QStringLiteral("mnuPrint"))->trigger(); }

// The window is built and shown on declaration, so the files it reads must be written before that.
// Declared last in a test, it is also destroyed first, while the dialogs and the recorder still
// exist.
struct Opened {
    Opened()
    {
        window.show();
        // A constructor cannot end the test, so a window that is not exposed in time only leaves a
        // warning.
        if (!QTest::qWaitForWindowExposed(&window)) qWarning("the window was not exposed");
    }
    ui::frmVetelezesek window;
};

} // namespace

class TestVetelezesekPrint : public QObject {
    Q_OBJECT

    std::unique_ptr<TestEnv> env_;

private slots:
    // Runs before each test and each data row, so no settings or log carry over from one to the
    // next.
    void init() { env_ = std::make_unique<TestEnv>(); }
    void cleanup() { env_.reset(); }

    // Sorted by name before printing: the rows follow the list, not the file.
    void printsTheListInItsOrder()
    {
        ScriptedDialogs dialogs;
        writeSettings(1);
        // The file order Sör, Bor, Víz differs from the sorted order Bor, Sör, Víz; a print that
        // followed the file would put Sör first.
        writeLog({{QStringLiteral("Sör"), 24}, {QStringLiteral("Bor"), 0}, {QStringLiteral("Víz"), 123456}});
        RecordedReport report;
        Opened o;
        QAction* item = o.window.findChild<QAction*>(QStringLiteral("mnuPrint"));
        QVERIFY(item);
        QCOMPARE(item->text(), QStringLiteral("&Nyomtat"));
        clickHeader(o.window, 0);
        // Taken from the cell instead of a literal, so the paper is compared with what the list
        // shows.
        const QString date = cell(o.window, 0, 3);
        printMenu(o.window);

        QVERIFY(report.device.ended());
        QCOMPARE(report.device.calls().first().text, QStringLiteral("PDF"));
        QVERIFY(report.texts().contains(QStringLiteral("    VÉTELEZÉSEK")));
        // An entry reads as x, y and the quoted text. The rows stand 4 apart: Bor at 30, Sör at
        // 34, Víz at 38.
        const QStringList placed = report.placed(1);
        const int bor = int(placed.indexOf(QStringLiteral("5.00 30.00 \"Bor\"")));
        QVERIFY2(bor >= 0, qPrintable(placed.join('\n')));
        // The blank quantity prints as the blanks it shows.
        QCOMPARE(placed.mid(bor, 4), QStringList({QStringLiteral("5.00 30.00 \"Bor\""), QStringLiteral("50.00 30.00 \"db\""),
                                                   QStringLiteral("70.00 30.00 \"         \""),
                                                   QStringLiteral("95.00 30.00 \"%1\"").arg(date)}));
        // Quantities are padded on the left to nine characters; "123 456,00" below has ten and
        // outgrows that width.
        QCOMPARE(cell(o.window, 1, 2), QStringLiteral("    24,00"));
        QVERIFY(placed.contains(QStringLiteral("5.00 34.00 \"Sör\"")));
        QVERIFY(placed.contains(QStringLiteral("70.00 34.00 \"    24,00\"")));
        // Ten characters: printed as shown, neither padded nor cut.
        QVERIFY(placed.contains(QStringLiteral("70.00 38.00 \"123 456,00\"")));
        // Nothing is drawn after the date of the last row.
        QCOMPARE(report.texts().last(), date);
    }

    void failureShowsHibaUzenet_data()
    {
        QTest::addColumn<int>("printNum");
        QTest::addColumn<int>("failAt");
        QTest::addColumn<QString>("text");
        // Fails while the printer is being chosen, hence code 68; the next row's printer 0 exists,
        // so its error 482 comes only once drawing has begun.
        QTest::newRow("PrintNum past the end") << 2 << 0 << "A kívánt eszköz nem elérhető.\r\nPR. Hibakód :     68\r\n";
        QTest::newRow("fails while drawing")
            << 0 << 4 << "Ismeretlen hiba.\r\nA hiba fajtálya:  A nyomtató nem válaszol.PR. Hibakód :     482\r\n";
    }
    void failureShowsHibaUzenet()
    {
        QFETCH(int, printNum);
        QFETCH(int, failAt);
        ScriptedDialogs dialogs;
        writeSettings(std::int16_t(printNum));
        writeLog({{QStringLiteral("Sör"), 24}});
        RecordedReport report;
        report.device.failAt = failAt;
        Opened o;
        // The answer has to be queued before the print is triggered, because the message is raised
        // inside that call.
        dialogs.expectMessage(Answer::Ok);
        printMenu(o.window);
        // Nothing pending means the message really was shown and took the queued answer.
        QCOMPARE(dialogs.pending(), 0);
        QCOMPARE(dialogs.last().message.title, QStringLiteral("! H I B A ! "));
        // QTEST compares with the "text" column of the current row directly, without a QFETCH.
        QTEST(dialogs.last().message.text, "text");
        QVERIFY(!report.device.ended());
    }
};

QTEST_MAIN(TestVetelezesekPrint)
#include "tst_vetelezesekprint.moc"
