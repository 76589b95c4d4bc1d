// The shift account window as the owner uses it: the lists of a year,
// switching the month and the worker, the closings behind a clicked row,
// the handed-in cash option, the chart series, saving a chart and
// printing a list. Its controls are compared with a golden listing.

#include "support/archivefixture.h"

#include "closing/handedin.h"
#include "core/paths.h"
#include "core/settings.h"
#include "ui/closing/shiftaccountwindow.h"
#include "ui/closing/shifttablemodel.h"

#include "support/pdfwords.h"
#include "print/session.h"
#include "ui/print/previewdialog.h"
#include "ui/print/printjob.h"

#include "support/controltree.h"
#include "export/csv.h"
#include "support/modalhelper.h"
#include "ui/common/columnwidths.h"
#include "ui/common/listexport.h"
#include "support/csvrecords.h"
#include "support/recordedreport.h"
#include "support/printintopdf.h"
#include "support/scripteddialogs.h"
#include "support/testenv.h"

#include <QAction>
#include <QApplication>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineSeries>
#include <QImage>
#include <QLayout>
#include <QScrollArea>
#include <QSpinBox>
#include <QPrinter>
#include <QPushButton>
#include <QStackedBarSeries>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QLabel>
#include <QTest>

using namespace pultavo;
using namespace pultavo::test;

namespace {

// Builds one product line for a closing. `zar` takes no opening stock, so it is set here
// afterwards. What is missing follows from the other three figures: opening 10, total 10, left 3,
// sold 6 gives 10 - 3 - 6 = 1 short.
ZarasRekord rec(const QString& name, double nyito, double osszesen, double maradvany, double fogyas, double ar = 100)
{
    ZarasRekord r = zar(name, osszesen, maradvany, fogyas, ar);
    // The conversion result is dereferenced without a check, so `nyito` has to be a value Currency
    // can hold.
    r.NyitoKeszlet = *Currency::fromDouble(nyito);
    return r;
}

// January: Kati sells 6 Sör and is 1 short; Peti opens with 1 less than she
// left. March: Kati again, 2 Bor sold. Peti's March closing cannot be read.
void writeYear()
{
    // The file name carries the worker and the time as month, day, hour and minute: Kati01101200
    // is read as Kati, 2026.01.10. 12:00. Turnover here is 6 × 100 = 600 from Sör, and Bor adds
    // nothing.
    writeClosing("2026", "Kati01101200.zar", {rec("Sör", 10, 10, 3, 6), rec("Bor", 2, 2, 2, 0, 900)});
    // Kati left 3 Sör and Peti opens with 2, which is the year's one break. The 2 Bor match, and
    // Peti sells nothing, so his turnover is 0.
    writeClosing("2026", "Peti01111200.zar", {rec("Sör", 2, 2, 2, 0), rec("Bor", 2, 2, 2, 0, 900)});
    // Sör opens with the 2 Peti left, so no second break arises. Bor gives 2 × 900 = 1800 of
    // turnover, and 2 - 0 - 2 leaves nothing short.
    writeClosing("2026", "Kati03011200.zar", {rec("Sör", 2, 2, 2, 0), rec("Bor", 2, 2, 0, 2, 900)});
    // Ten bytes of filler are no closing, but the file name still tells the worker and the month,
    // and the tests rely on that when they filter the problems.
    TestEnv::writeBytes(dataRoot().programDir() + QStringLiteral("/2026/Peti03021200.zar"), QByteArray(10, 'x'));
    closing::HandedInRecord cash;
    cash.year = 2026;
    cash.fileName = QStringLiteral("Kati01101200.zar");
    cash.worker = QStringLiteral("Kati");
    // The expected cash equals January's turnover of 600; with 550 handed in the difference is
    // -50. Kati's March closing gets no such record, so the lists must cope with closings that
    // have none.
    cash.expected = Currency::fromUnits(600);
    cash.handedIn = 550;
    // QVERIFY outside a test slot returns from this function only: the test is marked as failed,
    // but its remaining lines still run.
    QVERIFY(closing::appendHandedIn(dataRoot(), cash));
}

// Finds a control by object name at any depth below `w`. A missing name ends the whole run through
// qFatal, so callers use the result without a null check. The control stays owned by the window.
template <typename T> T* child(QWidget& w, const char* name)
{
    T* found = w.findChild<T*>(QString::fromLatin1(name));
    if (!found) qFatal("no control %s", name);
    return found;
}

// The display texts of a model, a line a row, cells joined by "|".
QStringList rows(const QAbstractItemModel& model)
{
    // Reads the display role, so the tests compare what the user sees rather than the stored
    // values. An empty cell still gets its separator, which is why blank cash columns appear as
    // "||||" in the expected texts.
    QStringList out;
    for (int r = 0; r < model.rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < model.columnCount(); ++c) cells << model.index(r, c).data().toString();
        out << cells.join(u'|');
    }
    return out;
}

// Turns no-break and narrow no-break spaces into plain ones, so the expected amounts can be typed
// with ordinary spaces. The text comes in by value, so the caller's string stays as it is.
QString nbsp(QString text) { return text.replace(QChar(0xA0), u' ').replace(QChar(0x202F), u' '); }

// For as long as it lives, the windows' print jobs draw on A4 into a PDF
// file, in the faces of a new installation; `preview` as the user set it.
class PdfPrinting {
public:
    // The member is built before this body runs, so the redirection to the PDF is already set up
    // when the faces are chosen.
    PdfPrinting(const QString& path, bool preview) : pdf_(path, preview) { QVERIFY(useNewInstallationFaces()); }

private:
    PrintIntoPdf pdf_;
};

// The words of a PDF file, in order.
QStringList wordsOf(const PdfText& pdf)
{
    // Only the text of each word is kept, not its place, so the tests can say that a word was
    // printed but not where.
    QStringList words;
    for (const PdfWord& word : pdf.words) words << word.text;
    return words;
}

} // namespace

// Qt Test runs the private slots one by one; a slot ending in `_data` supplies the rows for the
// slot of the same name. Each test makes its own TestEnv and writes its closings before it opens
// the window, so no test depends on what another left behind.
class TestShiftAccountWindow : public QObject {
    Q_OBJECT

private slots:
    void controlsMatchTheGoldenListing();
    void listsOfTheYear();
    void monthAndWorkerSwitch();
    void rowShowsTheClosingsBehindIt();
    void columnsFitEveryCutOfTheYear();
    void optionIsTheOnlyThingWritten();
    void chartSeries();
    void chartSeriesApartInGrey();
    void chartSavesAsPngAndPdf();
    void printsTheListInTheShownOrder();
    void exportsTheShownList();
    void exportsStoredAmountsAndTimes();
    void exportKeyOnEveryTab_data();
    void exportKeyOnEveryTab();
    void chartWithoutFiguresSaysWhy_data();
    void chartWithoutFiguresSaysWhy();
    void printsThroughTheRealPrinterIntoAPdf();
    void chartPrintsLikeTheOtherReports();
};

void TestShiftAccountWindow::controlsMatchTheGoldenListing()
{
    TestEnv env;
    writeYear();
    ui::ShiftAccountWindow w;
    // GOLDEN_DIR is a string literal defined by the build and is joined with the file name at
    // compile time. A control added, removed or renamed on purpose needs the listing brought up to
    // date too.
    QVERIFY(matchesGolden(w, QStringLiteral(GOLDEN_DIR "/ShiftAccountWindow.txt")));
}

void TestShiftAccountWindow::listsOfTheYear()
{
    // No year is chosen in this test: it counts on the window opening on 2026, the year of this
    // date, which lies after all the closings written.
    TestEnv env(QDateTime(QDate(2026, 12, 31), QTime(20, 0)));
    writeYear();
    ui::ShiftAccountWindow w;
    // Kati's 2400 is 6 × 100 in January plus 2 × 900 in March. Expected cash is 600, not 2400,
    // because only the January closing has a cash record; 550 - 600 gives -50, and one missing Sör
    // costs 100. Peti has no cash record, so his cash cells are blank rather than 0, and his
    // unreadable closing is not counted.
    QCOMPARE(nbsp(rows(*w.workerModel()).join(u'\n')),
             QStringLiteral("Kati|2|2|2 400 Ft|600 Ft|550 Ft|-50 Ft|100 Ft|0 Ft\n"
                            "Peti|1|1|0 Ft||||0 Ft|0 Ft"));
    QCOMPARE(nbsp(rows(*w.shortageModel()).join(u'\n')), QStringLiteral("2026.01.10. 12:00|Kati|Sör|1,00|100 Ft|100 Ft"));
    // Kati left 3,00, Peti opened with 2,00, so 1,00 is the gap, worth 1 × 100 Ft. Bor passes
    // between them unchanged and gives no row.
    QCOMPARE(nbsp(rows(*w.breakModel()).join(u'\n')),
             QStringLiteral("Sör|eltér|2026.01.10. 12:00|Kati|3,00|2026.01.11. 12:00|Peti|2,00|1,00|100 Ft"));
    const QStringList problems = rows(*w.problemModel());
    QCOMPARE(problems.size(), 1);
    // Only the start of the row is compared, so whatever follows this text is left open.
    QVERIFY(problems.first().startsWith(QStringLiteral("Peti03021200.zar|a zárás nem olvasható")));
    // The closings the rows count, and the unreadable one apart.
    QCOMPARE(child<QLabel>(w, "summary")->text(),
             QStringLiteral("Zárások: 3 beolvasva, 1 olvashatatlan   Hiányos tétel: 1   Folytonossági eltérés: 1"));
}

void TestShiftAccountWindow::monthAndWorkerSwitch()
{
    TestEnv env(QDateTime(QDate(2026, 12, 31), QTime(20, 0)));
    writeYear();
    ui::ShiftAccountWindow w;
    auto* month = child<QComboBox>(w, "monthBox");
    auto* worker = child<QComboBox>(w, "workerBox");
    // Three entries: all workers at index 0, then Kati and Peti.
    QCOMPARE(worker->count(), 3);
    // Index 0 stands for the whole year, so the index of a month is its number: 3 is March.
    month->setCurrentIndex(3);
    // Peti keeps his row with zeros although his only March closing cannot be read. Kati's cash
    // cells are blank here because her cash record belongs to January.
    QCOMPARE(nbsp(rows(*w.workerModel()).join(u'\n')),
             QStringLiteral("Kati|1|1|1 800 Ft||||0 Ft|0 Ft\nPeti|0|0|0 Ft||||0 Ft|0 Ft"));
    QCOMPARE(w.shortageModel()->rowCount(), 0);
    // The unreadable file counts under March and under Peti by its name alone; choosing Kati below
    // makes it disappear.
    QCOMPARE(w.problemModel()->rowCount(), 1);
    worker->setCurrentIndex(worker->findText(QStringLiteral("Kati")));
    QCOMPARE(w.workerModel()->rowCount(), 1);
    QCOMPARE(w.problemModel()->rowCount(), 0);
    // Back to the whole year with Kati still chosen, so the two checks below are about her rows
    // only.
    month->setCurrentIndex(0);
    QCOMPARE(w.breakModel()->rowCount(), 1); // Kati left the stock Peti opened with
    QCOMPARE(w.shortageModel()->rowCount(), 1);
}

void TestShiftAccountWindow::rowShowsTheClosingsBehindIt()
{
    TestEnv env(QDateTime(QDate(2026, 12, 31), QTime(20, 0)));
    writeYear();
    ui::ShiftAccountWindow w;
    auto* workers = child<QTableView>(w, "workerTable");
    // Sorted by name descending, Peti comes first: the click follows the sort.
    workers->sortByColumn(0, Qt::DescendingOrder);
    // The index comes from the view's own model, in the order shown. An index from `workerModel()`
    // could point at another worker once the view is sorted.
    const QModelIndex first = workers->model()->index(0, 0);
    // Item views take mouse events on their viewport, and `visualRect` is given in the viewport's
    // coordinates, so the click has to go there and not to the table itself.
    QTest::mouseClick(workers->viewport(), Qt::LeftButton, {}, workers->visualRect(first).center());
    const QStringList closings = rows(*w.closingModel());
    // Two closings, although Peti's row counts only 1: the list behind a row includes the
    // unreadable one as well.
    QCOMPARE(closings.size(), 2);
    QVERIFY(closings.at(0).startsWith(QStringLiteral("2026.01.11. 12:00|Peti|Peti01111200.zar|1|")));
    QVERIFY(closings.at(1).contains(QStringLiteral("Peti03021200.zar|nem olvasható")));

    child<QTabWidget>(w, "tabs")->setCurrentIndex(2);
    auto* breaks = child<QTableView>(w, "breakTable");
    QTest::mouseClick(breaks->viewport(), Qt::LeftButton, {}, breaks->visualRect(breaks->model()->index(0, 0)).center());
    // A break lies between two closings, so a click shows both: the one that left the stock first,
    // then the one that opened with it.
    QCOMPARE(w.closingModel()->rowCount(), 2);
    QCOMPARE(w.closingModel()->index(0, 2).data().toString(), QStringLiteral("Kati01101200.zar"));
    QCOMPARE(w.closingModel()->index(1, 2).data().toString(), QStringLiteral("Peti01111200.zar"));
}

// The lists are sized once for the year read: every text of every month
// and worker fits its column, and no switch moves a column. Kati's cash
// is short by a fortune in January and made good in March, so the year's
// difference is nothing and January's the longest text of its column.
void TestShiftAccountWindow::columnsFitEveryCutOfTheYear()
{
    TestEnv env(QDateTime(QDate(2026, 12, 31), QTime(20, 0)));
    writeYear();
    // As large as the amounts can sensibly get: with four decimals it is 9 × 10^18 raw steps, just
    // below the 9.22 × 10^18 a signed 64-bit integer reaches. A larger figure risks making the
    // conversion fail.
    const Currency fortune = *Currency::fromUnits(900'000'000'000'000);
    // January's difference becomes 0 - 900'000'000'000'000; the record below gives March the same
    // amount with a plus sign. `writeYear` has already stored cash for this file, so this is a
    // second record for the same closing.
    closing::HandedInRecord cash{2026, QStringLiteral("Kati01101200.zar"), QStringLiteral("Kati"), fortune, 0, 0};
    QVERIFY(closing::appendHandedIn(dataRoot(), cash));
    cash = {2026, QStringLiteral("Kati03011200.zar"), QStringLiteral("Kati"), Currency(), 900'000'000'000'000, 0};
    QVERIFY(closing::appendHandedIn(dataRoot(), cash));
    ui::ShiftAccountWindow w;
    QList<QTableView*> views;
    for (const char* name : {"workerTable", "shortageTable", "breakTable", "problemTable", "closingTable"})
        views.append(child<QTableView>(w, name));
    // Puts the column widths of all five tables into one flat list, so a single comparison shows
    // whether any column moved.
    const auto widths = [&] {
        QList<int> all;
        for (QTableView* view : views)
            for (int c = 0; c < view->model()->columnCount(); ++c) all.append(view->columnWidth(c));
        return all;
    };
    // The texts shown that their columns cut.
    const auto cut = [&] {
        // Each entry starts with the table's object name, so a failure tells where the text was
        // cut.
        QStringList out;
        for (QTableView* view : views)
            for (int r = 0; r < view->model()->rowCount(); ++r)
                for (int c = 0; c < view->model()->columnCount(); ++c) {
                    const QString text = view->model()->index(r, c).data().toString();
                    // `cellWidthFor` gives the width the text needs in this view; a column
                    // narrower than that would cut it.
                    if (view->columnWidth(c) < ui::cellWidthFor(view, text)) out << view->objectName() + u' ' + text;
                }
        return out;
    };
    // Taken before the first switch, these widths are what every later month and worker is held
    // to.
    const QList<int> sized = widths();
    auto* month = child<QComboBox>(w, "monthBox");
    auto* worker = child<QComboBox>(w, "workerBox");
    auto* workers = child<QTableView>(w, "workerTable");
    // Guards against a test that proves nothing: if the huge negative amount never came up in the
    // worker list, the width checks would pass without having met the longest text.
    bool shownWidest = false;
    // Goes through each month entry with each worker entry, so also through the whole year with
    // all workers. The click below refills the closings list, so that table is measured for each
    // pair too.
    for (int m = 0; m < month->count(); ++m) {
        month->setCurrentIndex(m);
        for (int k = 0; k < worker->count(); ++k) {
            worker->setCurrentIndex(k);
            // The closings behind the first worker's row, in the list below.
            if (workers->model()->rowCount() > 0)
                QTest::mouseClick(workers->viewport(), Qt::LeftButton, {},
                                  workers->visualRect(workers->model()->index(0, 0)).center());
            // Names the month and the worker in the failure message, since the checks run many
            // times in one test.
            const QString at = month->currentText() + u'/' + worker->currentText();
            QVERIFY2(cut().isEmpty(), qPrintable(at + QStringLiteral(": ") + cut().join(QStringLiteral(", "))));
            QVERIFY2(widths() == sized, qPrintable(at));
            shownWidest = shownWidest || rows(*w.workerModel()).join(u'\n').contains(QStringLiteral("-900"));
        }
    }
    QVERIFY(shownWidest);
}

void TestShiftAccountWindow::optionIsTheOnlyThingWritten()
{
    TestEnv env;
    writeYear();
    // Notes each file of the three folders with its whole content in hex, so a new, lost or
    // altered file shows up. Pultavo.ini is left out because the option is allowed to change it.
    // Subfolders are not entered, which is why the year's folder is listed by itself.
    const auto snapshot = [] {
        QStringList files;
        for (const QString& dir : {dataRoot().programDir(), dataRoot().programDir() + QStringLiteral("/2026"), dataRoot().workingDir()})
            for (const QFileInfo& f : QDir(dir).entryInfoList(QDir::Files))
                if (f.fileName() != QStringLiteral("Pultavo.ini"))
                    files << f.fileName() + u' ' + QString::fromLatin1(TestEnv::bytes(f.filePath()).toHex());
        return files;
    };
    readSettings(dataRoot()); // reading the colours makes a missing Setup.dat, as every reader of it does
    const QStringList before = snapshot();
    {
        // The window lives in its own block, so it is destroyed before the second snapshot and
        // anything written on closing would be noticed as well.
        ui::ShiftAccountWindow w;
        auto* ask = child<QCheckBox>(w, "askCash");
        QVERIFY(!ask->isChecked());
        ask->click();
        // Read back while the window is still open: the click itself has to store the option, not
        // the closing of the window.
        QCOMPARE(closing::askHandedInCash(dataRoot()).optional(), std::optional<bool>(true));
        child<QComboBox>(w, "monthBox")->setCurrentIndex(1);
        child<QTabWidget>(w, "tabs")->setCurrentIndex(4);
    }
    QCOMPARE(snapshot(), before);
    // A second window has to find the option on disk, as nothing of the first one is left.
    ui::ShiftAccountWindow again;
    QVERIFY(child<QCheckBox>(again, "askCash")->isChecked());
}

void TestShiftAccountWindow::chartSeries()
{
    TestEnv env(QDateTime(QDate(2026, 12, 31), QTime(20, 0)));
    writeYear();
    ui::ShiftAccountWindow w;
    child<QTabWidget>(w, "tabs")->setCurrentIndex(4);
    auto* kind = child<QComboBox>(w, "chartKind");

    kind->setCurrentIndex(0);
    // The series are fetched again after each change of chart, so the test does not depend on the
    // old ones outliving the switch.
    const QList<QAbstractSeries*> turnover = w.chartView()->chart()->series();
    QCOMPARE(turnover.size(), 1);
    auto* stacked = qobject_cast<QStackedBarSeries*>(turnover.first());
    QVERIFY(stacked);
    // One bar set a worker, one value a month counted from 0: value 0 is January (6 × 100 = 600),
    // value 2 is March (2 × 900 = 1800). Peti has a set too, although he sold nothing.
    QCOMPARE(stacked->barSets().size(), 2);
    QCOMPARE(stacked->barSets().at(0)->label(), QStringLiteral("Kati"));
    QCOMPARE(stacked->barSets().at(0)->at(0), 600.0);
    QCOMPARE(stacked->barSets().at(0)->at(2), 1800.0);
    QCOMPARE(stacked->barSets().at(1)->at(0), 0.0);

    kind->setCurrentIndex(1);
    auto* shortage = qobject_cast<QAbstractBarSeries*>(w.chartView()->chart()->series().first());
    // This chart shows the shortage in money, 1 Sör × 100; the product chart further down shows
    // the same shortage as a quantity, 1.
    QCOMPARE(shortage->barSets().at(0)->at(0), 100.0);
    QCOMPARE(shortage->barSets().at(0)->at(2), 0.0);

    kind->setCurrentIndex(2);
    auto* product = child<QComboBox>(w, "productBox");
    QCOMPARE(product->count(), 2); // Bor, Sör
    product->setCurrentIndex(product->findText(QStringLiteral("Sör")));
    const QList<QAbstractSeries*> lines = w.chartView()->chart()->series();
    QCOMPARE(lines.size(), 2);
    const auto* consumption = qobject_cast<QLineSeries*>(lines.at(0));
    const auto* missing = qobject_cast<QLineSeries*>(lines.at(1));
    QCOMPARE(consumption->name(), QStringLiteral("Fogyás"));
    // A point is the month from 0 and the quantity: 6 Sör in January. In March only Bor was sold,
    // yet the line still has a point there, with 0.
    QCOMPARE(consumption->at(0), QPointF(0, 6));
    QCOMPARE(consumption->at(2), QPointF(2, 0));
    QCOMPARE(missing->at(0), QPointF(0, 1));

    child<QComboBox>(w, "workerBox")->setCurrentIndex(2); // Peti
    // Peti sold nothing in January, so the point drops from 6 to 0: the worker filter reaches the
    // product chart as well.
    QCOMPARE(qobject_cast<QLineSeries*>(w.chartView()->chart()->series().at(0))->at(0), QPointF(0, 0));
}

// On a black-and-white printer the colours are gone: two workers' bars
// differ in grey level (by a fifth of the scale at least) or in pattern,
// and the product's two lines in dash or marker.
void TestShiftAccountWindow::chartSeriesApartInGrey()
{
    TestEnv env(QDateTime(QDate(2026, 12, 31), QTime(20, 0)));
    writeYear();
    ui::ShiftAccountWindow w;
    child<QTabWidget>(w, "tabs")->setCurrentIndex(4);
    auto* kind = child<QComboBox>(w, "chartKind");
    auto apart = [](const QBrush& a, const QBrush& b) {
        // 51 is a fifth of the 255 steps between black and white. A different fill pattern is
        // enough by itself, whatever the greys.
        return a.style() != b.style() || qAbs(qGray(a.color().rgb()) - qGray(b.color().rgb())) >= 51;
    };
    for (int chart : {0, 1}) {
        kind->setCurrentIndex(chart);
        const auto* bars = qobject_cast<QAbstractBarSeries*>(w.chartView()->chart()->series().first());
        // With fewer than two sets the loops below would compare nothing and the test would pass
        // without a check.
        QVERIFY(bars->barSets().size() >= 2);
        // Compares each pair once, not just neighbours, since the first and the last set could
        // look alike too.
        for (qsizetype i = 0; i < bars->barSets().size(); ++i)
            for (qsizetype j = i + 1; j < bars->barSets().size(); ++j)
                QVERIFY2(apart(bars->barSets().at(i)->brush(), bars->barSets().at(j)->brush()),
                         qPrintable(QStringLiteral("chart %1: sets %2 and %3").arg(chart).arg(i).arg(j)));
    }
    kind->setCurrentIndex(2);
    const QList<QAbstractSeries*> lines = w.chartView()->chart()->series();
    const auto* consumption = qobject_cast<QLineSeries*>(lines.at(0));
    const auto* shortage = qobject_cast<QLineSeries*>(lines.at(1));
    // Markers count as a difference only if they are drawn, so their size is compared only when
    // the consumption line shows its points.
    QVERIFY(consumption->pen().style() != shortage->pen().style()
            || (consumption->pointsVisible() && consumption->markerSize() != shortage->markerSize()));
}

void TestShiftAccountWindow::chartSavesAsPngAndPdf()
{
    TestEnv env(QDateTime(QDate(2026, 12, 31), QTime(20, 0)));
    writeYear();
    ui::ShiftAccountWindow w;
    w.resize(900, 600);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    child<QTabWidget>(w, "tabs")->setCurrentIndex(4);
    // Given without an extension on purpose: the file is looked for below as "forgalom.png", so
    // saving has to add the ending.
    const QString png = env.workingDir() + QStringLiteral("/forgalom");
    const QString pdf = env.workingDir() + QStringLiteral("/forgalom.pdf");
    ScriptedDialogs dialogs;
    // Answers are given in the order the dialogs come up: the PNG, the PDF, then a cancelled
    // dialog for the second click on `savePdf`. No message box is scripted for the cancelled one.
    dialogs.expectSaveFile(SaveFileAnswer{png, 0}).expectSaveFile(SaveFileAnswer{pdf, 0}).expectSaveFile(std::nullopt);
    child<QPushButton>(w, "savePng")->click();
    child<QPushButton>(w, "savePdf")->click();
    child<QPushButton>(w, "savePdf")->click();
    QVERIFY(TestEnv::bytes(png + QStringLiteral(".png")).startsWith("\x89PNG"));
    QVERIFY(TestEnv::bytes(pdf).startsWith("%PDF"));
    QCOMPARE(dialogs.asked().at(1).saveFile.filters, QStringList{QStringLiteral("PDF-dokumentum (*.pdf)")});

    ScriptedDialogs failing;
    // The folder does not exist, so the file cannot be written, and one message box is expected to
    // say so.
    failing.expectSaveFile(SaveFileAnswer{env.workingDir() + QStringLiteral("/nincs/ilyen/mappa.png"), 0})
        .expectMessage(Answer::Ok);
    child<QPushButton>(w, "savePng")->click();
    QVERIFY(failing.last().message.text.startsWith(QStringLiteral("A grafikon nem menthető ide:")));
}

void TestShiftAccountWindow::printsTheListInTheShownOrder()
{
    TestEnv env(QDateTime(QDate(2026, 12, 31), QTime(20, 0)));
    writeYear();
    QVERIFY(updateSettings(dataRoot(), [](BeallitasRekord& r) {
        r.AlapNyomtato = 0;
        r.PrintNum = 0;
        r.BetuTipusSzoveg = QStringLiteral("Arial");
        r.BetuTipusSzam = QStringLiteral("Courier New");
    }));
    ui::ShiftAccountWindow w;
    child<QTableView>(w, "workerTable")->sortByColumn(0, Qt::DescendingOrder);
    // Has to exist before the click, because it records what the report draws while the click
    // runs.
    RecordedReport report;
    child<QPushButton>(w, "printButton")->click();
    const QStringList texts = report.texts();
    QVERIFY(texts.contains(QStringLiteral("    ELSZÁMOLÁS   2026. – minden dolgozó")));
    QVERIFY(texts.contains(QStringLiteral("    Dolgozók")));
    const qsizetype peti = texts.indexOf(QStringLiteral("Peti")), kati = texts.indexOf(QStringLiteral("Kati"));
    // `indexOf` gives -1 for a missing text, and any position of Kati would be greater than that,
    // so Peti has to be checked for presence first.
    QVERIFY(peti >= 0 && kati > peti);
    // Trimmed before comparing, so spaces that pad the amount do not matter; -50 is 550 handed in
    // less 600 expected.
    QVERIFY(std::any_of(texts.begin(), texts.end(), [](const QString& t) { return nbsp(t).trimmed() == QStringLiteral("-50 Ft"); }));
}

// The export takes the shown tab's list with its headings, a row a worker.
void TestShiftAccountWindow::exportsTheShownList()
{
    TestEnv env(QDateTime(QDate(2026, 12, 31), QTime(20, 0)));
    writeYear();
    ScriptedDialogs dialogs;
    ui::ShiftAccountWindow w;
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("lista.csv"));
    dialogs.expectSaveFile(SaveFileAnswer{path, 1});
    child<QPushButton>(w, "exportButton")->click();
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Empty when the text cannot be taken apart as CSV. `records` below refers into this value, so
    // it has to stay alive as long as they are read.
    const std::optional<QList<QStringList>> read = csvRecords(file.readAll());
    QVERIFY(read);
    const QList<QStringList>& records = *read;
    // One heading record and one for each of the two workers. `value()` gives an empty string for
    // a missing cell, so a short record fails a comparison instead of stopping the run.
    QCOMPARE(records.size(), 3);
    QCOMPARE(records.at(0).value(0), QStringLiteral("Dolgozó"));
    QCOMPARE(records.at(0).value(1), QStringLiteral("Zárások"));
    QCOMPARE(records.at(1).value(0), QStringLiteral("Kati"));
    QCOMPARE(records.at(1).value(1), QStringLiteral("2"));
    QCOMPARE(records.at(2).value(0), QStringLiteral("Peti"));
    QCOMPARE(records.at(2).value(1), QStringLiteral("1"));
}

// The lists show whole forints and closing times as text; an export keeps
// the half forint and makes the times date-times.
void TestShiftAccountWindow::exportsStoredAmountsAndTimes()
{
    TestEnv env(QDateTime(QDate(2026, 12, 31), QTime(20, 0)));
    // The name gives 10 December, 22:04. The 1 missing Sör, 10 - 3 - 6, is needed so that the
    // shortage list has a row to export.
    writeClosing("2026", "Kati12102204.zar", {rec("Sör", 10, 10, 3, 6)});
    closing::HandedInRecord cash;
    cash.year = 2026;
    cash.fileName = QStringLiteral("Kati12102204.zar");
    cash.worker = QStringLiteral("Kati");
    // Raw amounts have four decimals, so 61230'5000 is 61230.5, a half that the list on screen
    // cannot show.
    cash.expected = Currency::fromRaw(61230'5000);
    cash.handedIn = 62000;
    QVERIFY(closing::appendHandedIn(dataRoot(), cash));
    ScriptedDialogs dialogs;
    ui::ShiftAccountWindow w;

    const exporting::Table workers = ui::tableOf(*child<QTableView>(w, "workerTable"), QStringLiteral("x"));
    // Columns are found by heading, so the test survives a change in their order but not a renamed
    // heading.
    const qsizetype expected = workers.headings.indexOf(QStringLiteral("Várt készpénz"));
    const qsizetype difference = workers.headings.indexOf(QStringLiteral("Készpénz különbözet"));
    // The screen rounds 61230.5 up to 61 231, while the exported cell checked below keeps the
    // half.
    QVERIFY(nbsp(child<QTableView>(w, "workerTable")->model()->index(0, int(expected)).data().toString()).startsWith(QStringLiteral("61 231")));
    QCOMPARE(workers.rows.at(0).at(expected).kind, exporting::Cell::Money);
    QCOMPARE(workers.rows.at(0).at(expected).number, Currency::fromRaw(61230'5000));
    // 62000 - 61230.5 = 769.5, worked out from the stored amount; from the rounded one it would be
    // 769.
    QCOMPARE(workers.rows.at(0).at(difference).number, Currency::fromRaw(769'5000));
    QCOMPARE(exporting::csvText(workers.rows.at(0).at(expected)), QStringLiteral("61230,5"));

    const exporting::Table shortages = ui::tableOf(*child<QTableView>(w, "shortageTable"), QStringLiteral("x"));
    QVERIFY(!shortages.rows.isEmpty());
    const exporting::Cell when = shortages.rows.at(0).at(shortages.headings.indexOf(QStringLiteral("Zárás")));
    QCOMPARE(when.kind, exporting::Cell::DateTime);
    // The cell holds date and time apart, so they are joined for the comparison. Both come from
    // the name of the closing file.
    QCOMPARE(QDateTime(when.date, when.time), QDateTime(QDate(2026, 12, 10), QTime(22, 4)));
    QCOMPARE(exporting::csvText(when), QStringLiteral("2026.12.10. 22:04"));
    const exporting::Cell missing = shortages.rows.at(0).at(shortages.headings.indexOf(QStringLiteral("Hiány")));
    QCOMPARE(missing.kind, exporting::Cell::Number);
    QCOMPARE(missing.decimals, 2);
}

// Ctrl+E exports wherever the focus is: the shown list, on the charts'
// tab the figures of the chart (a month a row, a worker a column).
void TestShiftAccountWindow::exportKeyOnEveryTab_data()
{
    // `heading` and `firstRow` hold only the first columns; the test cuts the exported records to
    // that length, so columns further right may change freely.
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QStringList>("heading");
    QTest::addColumn<QStringList>("firstRow");
    QTest::newRow("workers, from the list") << 0 << "workerTable" << QStringList{"Dolgozó", "Zárások"}
                                             << QStringList{"Kati", "2"};
    // A spin box handles keys itself, so this row checks that the shortcut still works when such a
    // control has the focus.
    QTest::newRow("workers, from the year box") << 0 << "yearBox" << QStringList{"Dolgozó", "Zárások"}
                                                 << QStringList{"Kati", "2"};
    QTest::newRow("turnover chart") << 4 << "chartKind" << QStringList{"Hónap", "Kati", "Peti"}
                                    << QStringList{"jan.", "600", "0"};
}

void TestShiftAccountWindow::exportKeyOnEveryTab()
{
    QFETCH(int, tab);
    QFETCH(QString, focus);
    QFETCH(QStringList, heading);
    QFETCH(QStringList, firstRow);
    TestEnv env(QDateTime(QDate(2026, 12, 31), QTime(20, 0)));
    writeYear();
    ScriptedDialogs dialogs;
    ui::ShiftAccountWindow w;
    w.show();
    // Keyboard focus and shortcuts need an active window, so being visible is not enough here.
    QVERIFY(QTest::qWaitForWindowActive(&w));
    child<QTabWidget>(w, "tabs")->setCurrentIndex(tab);
    QWidget* focused = child<QWidget>(w, focus.toLatin1().constData());
    focused->setFocus();
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("lista.csv"));
    // Scripted before the key is pressed, as the dialog comes up and has to be answered while the
    // key is being handled.
    dialogs.expectSaveFile(SaveFileAnswer{path, 1});
    // Sent to the widget that really has the focus, as the keyboard would do, and not straight to
    // `focused`.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_E, Qt::ControlModifier);
    QFile file(path);
    QVERIFY2(file.open(QIODevice::ReadOnly), "Ctrl+E wrote nothing");
    const std::optional<QList<QStringList>> read = csvRecords(file.readAll());
    QVERIFY(read && read->size() >= 2);
    QCOMPARE(read->at(0).mid(0, heading.size()), heading);
    QCOMPARE(read->at(1).mid(0, firstRow.size()), firstRow);
}

// Where the chart has nothing to draw its export says why, and asks for no file.
void TestShiftAccountWindow::chartWithoutFiguresSaysWhy_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("why");
    // All closings written are from 2026, so 2025 is empty. With the product chart the same empty
    // year leaves no product to choose, and the reason given differs.
    QTest::newRow("a year without closings") << 2025 << 0 << "Az időszakban nincs zárás";
    QTest::newRow("no product to chart") << 2025 << 2 << "Nincs kiválasztott áru";
}

void TestShiftAccountWindow::chartWithoutFiguresSaysWhy()
{
    QFETCH(int, year);
    QFETCH(int, kind);
    QFETCH(QString, why);
    TestEnv env(QDateTime(QDate(2026, 12, 31), QTime(20, 0)));
    writeYear();
    ScriptedDialogs dialogs;
    ui::ShiftAccountWindow w;
    child<QSpinBox>(w, "yearBox")->setValue(year);
    child<QTabWidget>(w, "tabs")->setCurrentIndex(4);
    child<QComboBox>(w, "chartKind")->setCurrentIndex(kind);
    // Only a message is scripted and no file answer, since the export has to stop before it asks
    // where to save.
    dialogs.expectMessage(Answer::Ok);
    w.findChild<QAction*>(QStringLiteral("exportKey"))->trigger();
    QVERIFY2(dialogs.last().message.text.startsWith(why), qPrintable(dialogs.last().message.text));
}

void TestShiftAccountWindow::printsThroughTheRealPrinterIntoAPdf()
{
    TestEnv env(QDateTime(QDate(2026, 12, 31), QTime(20, 0)));
    writeYear();
    const QString path = env.workingDir() + QStringLiteral("/elszamolas.pdf");
    {
        // Declared before the window, so it outlives it, and gone at the end of the block, so the
        // PDF is read only after printing has been put away.
        const PdfPrinting printing(path, false);
        ui::ShiftAccountWindow w;
        child<QTabWidget>(w, "tabs")->setCurrentIndex(2);
        child<QPushButton>(w, "printButton")->click();
    }
    const PdfText pdf = readPdf(path);
    QVERIFY(pdf.ok);
    QCOMPARE(pdf.pages, 1);
    const QStringList words = wordsOf(pdf);
    // "3,00" and "2,00" are the stock Kati left and the stock Peti opened with. The words are
    // compared one by one, so their order on the page is not checked.
    for (const char* expected : {"ELSZÁMOLÁS", "Folytonosság", "Sör", "eltér", "Kati", "Peti", "3,00", "2,00"})
        QVERIFY2(words.contains(QString::fromUtf8(expected)), expected);
}

// A chart goes to the printer as the lists do: the program's own preview
// ("Nyomtatási kép"), then the printer, a page with the header and the
// chart drawn for paper, its words still words. Once, in a live session,
// the program ended after a chart was saved as a PDF and then printed:
// here that very sequence, with the preview and without.
void TestShiftAccountWindow::chartPrintsLikeTheOtherReports()
{
    TestEnv env(QDateTime(QDate(2026, 12, 31), QTime(20, 0)));
    writeYear();
    const QString path = env.workingDir() + QStringLiteral("/grafikon.pdf");
    // Held by pointer so that the printing setup can be exchanged halfway through while the same
    // window stays open.
    auto printing = std::make_unique<PdfPrinting>(path, true);
    ui::ShiftAccountWindow w;
    w.resize(900, 600);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    child<QTabWidget>(w, "tabs")->setCurrentIndex(4);
    ScriptedDialogs dialogs;
    dialogs.expectSaveFile(SaveFileAnswer{env.workingDir() + QStringLiteral("/mentett.pdf"), 0});
    child<QPushButton>(w, "savePdf")->click();
    QVERIFY(TestEnv::bytes(env.workingDir() + QStringLiteral("/mentett.pdf")).startsWith("%PDF"));

    QString preview;
    // Stays -1 if no preview dialog comes up, so it cannot be mistaken for a preview with no
    // pages.
    int shownPages = -1;
    bool coloured = false;
    // Set up before the click, because the click does not return until the modal dialog is done.
    // The locals it captures by reference are still alive then.
    onNextModal([&](QWidget* modal) {
        // Noted before the type is checked, so if another dialog comes up the comparison below
        // shows its name.
        preview = modal->objectName();
        auto* dialog = qobject_cast<ui::PreviewDialog*>(modal);
        if (!dialog) return;
        shownPages = dialog->pageCount();
        // The chart's bars show on the previewed page (a page of text is black on white).
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        const QImage page =
            dialog->findChild<QScrollArea*>()->widget()->layout()->itemAt(0)->widget()->grab().toImage();
        // Black, white and grey have saturation 0, so a pixel above 100 of 255 can only come from
        // a colour in the chart. Both loops stop at the first one found.
        for (int y = 0; y < page.height() && !coloured; ++y)
            for (int x = 0; x < page.width() && !coloured; ++x) coloured = QColor(page.pixel(x, y)).saturation() > 100;
        // Printing is started from the preview itself, as a user would do it; the PDF read below
        // comes from this action.
        dialog->findChild<QAction*>(QStringLiteral("mnuNyomtatas"))->trigger();
    });
    child<QPushButton>(w, "printButton")->click();
    QCOMPARE(preview, QStringLiteral("frmNyomtatasiKep"));
    QCOMPARE(shownPages, 1);
    QVERIFY(coloured);
    PdfText pdf = readPdf(path);
    QVERIFY(pdf.ok);
    QCOMPARE(pdf.pages, 1);
    QStringList words = wordsOf(pdf);
    // "jan." and "dec." show that the axis covers the whole year, although only January and March
    // have closings that can be read.
    for (const char* expected : {"ELSZÁMOLÁS", "Forgalom", "jan.", "dec.", "Kati", "Peti"})
        QVERIFY2(words.contains(QString::fromUtf8(expected)), expected);

    // One product's chart, straight to the printer.
    printing.reset();
    printing = std::make_unique<PdfPrinting>(path, false);
    // Without this the PDF of the first print could be read again and the checks below would say
    // nothing about the second.
    QFile::remove(path);
    child<QComboBox>(w, "chartKind")->setCurrentIndex(2);
    // Chosen after the kind of chart and by name, as the products are listed alphabetically and
    // Bor comes before Sör.
    child<QComboBox>(w, "productBox")->setCurrentIndex(child<QComboBox>(w, "productBox")->findText(QStringLiteral("Sör")));
    child<QPushButton>(w, "printChart")->click();
    printing.reset();
    pdf = readPdf(path);
    QVERIFY(pdf.ok);
    words = wordsOf(pdf);
    for (const char* expected : {"ELSZÁMOLÁS", "Sör", "Fogyás", "Hiány", "márc."})
        QVERIFY2(words.contains(QString::fromUtf8(expected)), expected);
}

// Supplies `main` with a QApplication, which widgets need. The class with Q_OBJECT stands in a
// .cpp file, so its generated moc code has to be included below it.
QTEST_MAIN(TestShiftAccountWindow)
#include "tst_shiftaccountwindow.moc"
