// Every printout on the recording device: the golden listings, the page
// geometry of the grid reports and the cells and end lines of each report.

#include "printfixture.h"

#include "print/cashlist.h"
#include "print/intakelist.h"
#include "print/shiftreport.h"
#include "print/stocklists.h"
#include "print/turnover.h"

#include "support/scripteddialogs.h"
#include "support/testenv.h"

#include <QTest>
#include <memory>

using namespace pultavo;
using namespace pultavo::print;
using namespace pultavo::test;

namespace {

// The value must be convertible, as the result is dereferenced at once.
Currency amount(double value) { return *Currency::fromDouble(value); }

// The row number varies the name and the opening figure. Odd rows have an intake of 2 and even
// rows none, so the listings show both kinds of cell. The value fits the other figures: 12.5 sold
// at 450 makes 5625.
closing::ProductRow turnoverRow(int i)
{
    closing::ProductRow row;
    row.name = QStringLiteral("Sör %1").arg(i);
    row.rec = i;
    row.nyito = amount(i + 0.5);
    row.vetelezes = amount(i % 2 ? 2 : 0);
    row.osszesen = amount(i + 0.5);
    row.maradvany = amount(1000.25);
    row.fogyas = amount(12.5);
    row.egysegar = amount(450);
    row.ertek = amount(5625);
    return row;
}

// Rebuilds a file name from the date and has entryOf read it: "2012.03.05." becomes year 2012 and
// "Csapos03052207.zar". The cuts rely on fixed positions, so the date needs two digits each for
// month and day.
closing::ClosingEntry closingOf(const QString& datum)
{
    // year.MM.dd. as the closing's file name gives it.
    return closing::entryOf(datum.left(4).toInt(),
                            QStringLiteral("Csapos") + datum.mid(5, 2) + datum.mid(8, 2) + QStringLiteral("2207.zar"));
}

// Label2 as the closings window shows it: a closing's date, a range or blanks.
closing::Period period(const QString& label2)
{
    using Kind = closing::Period::Kind;
    // Blanks are tested first, since closingOf could cut no date out of them.
    if (label2.trimmed().isEmpty()) return {Kind::Blank, std::nullopt, std::nullopt};
    // The label shows the later date first, the Period takes the earlier one first. "2012.03.31. -
    // 2012.03.01." therefore gives the entry of 03.01 and then that of 03.31.
    if (label2.contains(QStringLiteral(" - ")))
        return {Kind::Range, closingOf(label2.section(QStringLiteral(" - "), 1)),
                closingOf(label2.section(QStringLiteral(" - "), 0, 0))};
    return {Kind::Closing, closingOf(label2), std::nullopt};
}

// The same input serves both turnover reports. napok is optional because an empty view has no
// number of days.
TurnoverInput turnoverInput(int rows, const QString& label2, std::optional<int> napok)
{
    TurnoverInput in;
    in.shown.kind = closing::ViewKind::Single;
    for (int i = 1; i <= rows; ++i) in.shown.rows << turnoverRow(i);
    in.shown.label2 = period(label2);
    in.shown.napok = napok;
    // A fixed total, not the sum of the rows, so a test can tell that the report prints the figure
    // it was given.
    in.shown.ertek = amount(1234567);
    // Needed when label2 is blank: the titles then take their year from here.
    in.shown.year = 2012;
    in.worker = QStringLiteral("Csapos");
    return in;
}

// The day runs through 1 to 9 and so stays one digit after the fixed 0: row 1 gives 2026.03.02,
// row 8 gives 09, row 9 gives 01. Quantities are padded to nine characters, "1,00" by five blanks.
IntakeListInput intakeInput(int rows)
{
    IntakeListInput in;
    for (int i = 1; i <= rows; ++i)
        in.rows << IntakeRow{QStringLiteral("Kóla %1").arg(i), QStringLiteral("rekesz"),
                             padLeft(QStringLiteral("%1,00").arg(i), 9), QStringLiteral("2026.03.0%1").arg(i % 9 + 1)};
    return in;
}

// Amounts are right-aligned in nine characters, so the columns stay in line from 100 up to 6000.
// Each line starts with the date 2026.03.05, by which linesKeptAbovePageBottom recognizes and
// counts them.
QStringList cashLines(int n)
{
    QStringList lines;
    for (int i = 1; i <= n; ++i)
        lines << QStringLiteral("2026.03.05    %1  tej és kenyér  %2").arg(i * 100, 9).arg(i);
    return lines;
}

} // namespace

// Two kinds of test stand side by side. The golden ones compare a whole listing and catch any
// change; the others pin down single cells, positions and page breaks with figures that can be
// worked out by hand, and so tell which rule was broken.
class TestReports : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        // The data folder must exist before writeSettings writes to it. The dialog script expects
        // nothing until a test adds to it, as shiftChartFailure does; resetSession drops the
        // printer and font of the test before.
        env_ = std::make_unique<TestEnv>();
        dialogs_ = std::make_unique<ScriptedDialogs>();
        resetSession();
        writeSettings(0, 0);
    }
    void cleanup()
    {
        // Taken down in the reverse order of init: the dialogs go while the environment still
        // stands.
        dialogs_.reset();
        env_.reset();
    }

    void stockGolden_data();
    void stockGolden();
    void gridGeometry_data();
    void gridGeometry();
    void closingStockCells();
    void stockListReadsTheRootGiven();
    void closingStockTotals();
    void closingStockCountsNegativeExpenses();
    void closingStockEmptyTotalsAtTop();
    void closingStockTotalsAfterFullPage();
    void openingQuantities_data();
    void openingQuantities();
    void emptyListPrices_data();
    void emptyListPrices();
    void emptyListHeadingRule();
    void shoppingListRows();
    void shoppingListGeometry_data();
    void shoppingListGeometry();
    void turnoverGolden_data();
    void turnoverGolden();
    void turnoverTitles_data();
    void turnoverTitles();
    void turnoverCells();
    void turnoverContinuationHeadings();
    void turnoverEmptyTotalLine();
    void cashGolden_data();
    void cashGolden();
    void cashPages();
    void cashEmptyVenue();
    void intakeGolden_data();
    void intakeGolden();
    void intakePages();
    void textKeptOnThePage();
    void linesKeptAbovePageBottom();
    void shiftChartPage_data();
    void shiftChartPage();
    void shiftChartFailure();

private:
    // Declared before dialogs_, so it also outlives the dialogs when the members are destroyed.
    std::unique_ptr<TestEnv> env_;
    std::unique_ptr<ScriptedDialogs> dialogs_;
};

// The row counts pick the page cases: 10 is part of a page, 57 exactly a full one, 60 runs over by
// three, 0 is empty. The list kind travels as an int and is cast back to StockList in the test.
void TestReports::stockGolden_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("arJel");
    QTest::addColumn<QString>("golden");
    QTest::newRow("closing stock, 10 rows") << int(StockList::Closing) << 10 << 0 << "zaro_10";
    QTest::newRow("closing stock, 57 rows") << int(StockList::Closing) << 57 << 0 << "zaro_57";
    QTest::newRow("closing stock, 60 rows") << int(StockList::Closing) << 60 << 0 << "zaro_60";
    QTest::newRow("closing stock, empty") << int(StockList::Closing) << 0 << 0 << "zaro_0";
    QTest::newRow("opening stock, 10 rows") << int(StockList::Opening) << 10 << 0 << "nyito_10";
    QTest::newRow("opening stock, 60 rows") << int(StockList::Opening) << 60 << 0 << "nyito_60";
    QTest::newRow("empty list with prices, 10 rows") << int(StockList::Empty) << 10 << 1 << "ures_10";
    QTest::newRow("empty list, 60 rows") << int(StockList::Empty) << 60 << 0 << "ures_60";
    QTest::newRow("shopping list, 10 rows") << int(StockList::Shopping) << 10 << 0 << "beszerzendo_10";
}

void TestReports::stockGolden()
{
    QFETCH(int, kind);
    QFETCH(int, rows);
    QFETCH(int, arJel);
    QFETCH(QString, golden);
    // Replaces the settings from init; ArJel must be stored before the report runs, as it decides
    // whether the empty list has prices.
    writeSettings(0, 0, std::int16_t(arJel));
    const QList<int> recs = writeProducts(rows);
    // Gives the closing list an expense to show among its totals and to take off the cash.
    addExpense(1500);
    RecordingDevice device;
    const PrintResult result = printStockList(dataRoot(), StockList(kind), recs, QStringLiteral("Csapos"), device);
    QVERIFY(result.printed);
    // Together with printed this makes sure the job was brought to its end, not just drawn.
    QVERIFY(device.ended());
    QVERIFY(matchesGolden(device.listing(), golden));
}

// Rows are 4 apart and 57 fill a page. A single part-filled page of n rows ends at 40 + 4n, so 10
// rows give 80. A full page and the last page after a break end at 39 + 4n: 57 rows give 267, 3
// rows 51, none 39. When the rows fill their pages exactly, one more page with an empty grid
// follows, as with 57 and 114.
void TestReports::gridGeometry_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("pages");
    QTest::addColumn<double>("firstBottom");
    QTest::addColumn<double>("lastBottom");
    QTest::addColumn<int>("rowsOnLastPage");
    QTest::newRow("10 rows: one page, bottom 80") << 10 << 1 << 80.0 << 80.0 << 10;
    QTest::newRow("57 rows: an empty grid of 39 on page 2") << 57 << 2 << 267.0 << 39.0 << 0;
    QTest::newRow("60 rows: 3 rows on page 2, bottom 51") << 60 << 2 << 267.0 << 51.0 << 3;
    QTest::newRow("114 rows: two full pages and an empty one") << 114 << 3 << 267.0 << 39.0 << 0;
    QTest::newRow("no rows: bottom 40") << 0 << 1 << 40.0 << 40.0 << 0;
}

void TestReports::gridGeometry()
{
    QFETCH(int, rows);
    QFETCH(int, pages);
    QFETCH(double, firstBottom);
    QFETCH(double, lastBottom);
    QFETCH(int, rowsOnLastPage);
    const QList<int> recs = writeProducts(rows);
    RecordingDevice device;
    QVERIFY(printStockList(dataRoot(), StockList::Opening, recs, QStringLiteral("Csapos"), device).printed);
    QCOMPARE(device.pages(), pages);
    // The left rule at x 5 is measured on page 1 and the right one at 185 on the last page, so
    // both edges are seen to follow the rows.
    QCOMPARE(gridBottom(device, 1, 5), firstBottom);
    QCOMPARE(gridBottom(device, pages, 185), lastBottom);
    // Every row's name at x 6 on its line y = 35 + 4k.
    int onLast = 0;
    for (const DrawCall& c : callsOn(device, DrawCall::Text, pages)) {
        // Names alone start at x 6, so this column both counts the rows and gives their lines: the
        // third name has to stand at 35 + 12 = 47. A row left out or drawn twice breaks the
        // sequence.
        if (c.x1 != 6) continue;
        ++onLast;
        QCOMPARE(c.y1, 35 + 4.0 * onLast);
    }
    QCOMPARE(onLast, rowsOnLastPage);
    // The item count stands on the last page at (150, 20).
    const DrawCall count = textCall(device, QStringLiteral("Tételek száma: %1  ").arg(rows));
    QCOMPARE(count.page, pages);
    QCOMPARE(count.x1, 150.0);
    QCOMPARE(count.y1, 20.0);
    // Every page has its header with its own page number.
    for (int p = 1; p <= pages; ++p)
        QCOMPARE(textCall(device, QStringLiteral("%1. Oldal    2026.03.05").arg(p)).page, p);
}

// The products listed are those of the root given, whatever root the
// process has installed since.
void TestReports::stockListReadsTheRootGiven()
{
    writeProducts({product(QStringLiteral("Kóla"), 0, 0, 2, 300)});
    // Must be taken before the second TestEnv is built, because from then on writeProducts writes
    // to the new root.
    const DataRoot mine = env_->root();
    TestEnv installed;
    // Both roots hold their product as record 1, so the number {1} fits either and only the name
    // shows which root was read.
    writeProducts({product(QStringLiteral("Tonik"), 0, 0, 2, 300)});
    RecordingDevice device;
    QVERIFY(printStockList(mine, StockList::Opening, {1}, QStringLiteral("Csapos"), device).printed);
    QStringList names;
    for (const DrawCall& c : callsOn(device, DrawCall::Text, 1))
        if (c.x1 == 6) names.append(c.text.trimmed());
    QVERIFY2(names.contains(QStringLiteral("Kóla")), qPrintable(names.join(u'|')));
    QVERIFY(!names.contains(QStringLiteral("Tonik")));
}

void TestReports::closingStockCells()
{
    KeszletRekord p = product(QStringLiteral("Kóla"), 0, 0, 2, 300);
    // Set directly on the finished record: a negative figure, to see that its cell is left blank.
    p.Fogyas = cur(-2);
    writeProducts({p});
    RecordingDevice device;
    QVERIFY(printStockList(dataRoot(), StockList::Closing, {1}, QStringLiteral("Csapos"), device).printed);
    const QList<DrawCall> texts = callsOn(device, DrawCall::Text, 1);
    auto at = [&](double x) {
        for (const DrawCall& c : texts)
            if (c.x1 == x && c.y1 == 39) return c.text;
        return QStringLiteral("<none>");
    };
    // An opening stock of zero is printed as a figure, while an intake of zero (x 83) and a
    // negative consumption (x 133) come out as blanks.
    QCOMPARE(at(66), QStringLiteral("    0,00"));
    QCOMPARE(at(83), QStringLiteral("        "));
    QCOMPARE(at(133), QStringLiteral("        "));
    QCOMPARE(at(117), QStringLiteral("    2,00"));
    QCOMPARE(at(150), QStringLiteral("     300"));
}

// A negative expense (a correction entered as one) lowers the expense
// total on the list as it does on the main window, and raises the cash.
void TestReports::closingStockCountsNegativeExpenses()
{
    // Sales are 0 + 2 - 1 = 1 at 120 and 3 + 0 - 2 = 1 at 340, together 460. Expenses are 50 - 20
    // = 30, which leaves 460 - 30 = 430 in cash. Ignoring the negative entry would give 50 and 410
    // instead.
    writeProducts({product(QStringLiteral("Sör"), 0, 2, 1, 120), product(QStringLiteral("Bor"), 3, 0, 2, 340)});
    addExpense(50);
    addExpense(-20);
    RecordingDevice device;
    QVERIFY(printStockList(dataRoot(), StockList::Closing, {1, 2}, QStringLiteral("Csapos"), device).printed);
    // The first total stands 5 below the rule under the second row; expenses and cash follow at
    // steps of 3.6, the line height of 9-point type.
    const double first = 43 + 3.6 + 5;
    QCOMPARE(textCall(device, QStringLiteral("       30 Ft.")).y1, first + 3.6);
    QCOMPARE(textCall(device, QStringLiteral("      430 Ft.")).y1, first + 7.2);
}

void TestReports::closingStockTotals()
{
    // Sales are 120 + 340 = 460, expenses 50 + 70 = 120 and cash 460 - 120 = 340. The three sums
    // differ, so textCall cannot mistake one for another.
    writeProducts({product(QStringLiteral("Sör"), 0, 2, 1, 120), product(QStringLiteral("Bor"), 3, 0, 2, 340)});
    addExpense(50);
    addExpense(70);
    RecordingDevice device;
    QVERIFY(printStockList(dataRoot(), StockList::Closing, {1, 2}, QStringLiteral("Csapos"), device).printed);
    // Row 2 at 43 ends the line in the 9-point number font: its rule at 43 + 3.6.
    const double first = 43 + 3.6 + 5;
    const DrawCall sales = textCall(device, QStringLiteral("      460 Ft."));
    const DrawCall expenses = textCall(device, QStringLiteral("      120 Ft."));
    const DrawCall cash = textCall(device, QStringLiteral("      340 Ft."));
    QCOMPARE(sales.x1, 158.0);
    QCOMPARE(sales.y1, first);
    QCOMPARE(expenses.y1, first + 3.6);
    QCOMPARE(cash.y1, first + 7.2);
    const DrawCall label = textCall(device, QStringLiteral("Leadott összeg : "));
    QCOMPARE(label.x1, 80.0);
    // Label and amount are separate texts at x 80 and x 158; equal heights prove they share a
    // line.
    QCOMPARE(label.y1, cash.y1);
    const DrawCall count = textCall(device, QStringLiteral("Tételek száma : 2"));
    QCOMPARE(count.x1, 150.0);
    QCOMPARE(count.y1, 20.0);
}

void TestReports::closingStockEmptyTotalsAtTop()
{
    writeProducts(QList<KeszletRekord>{});
    RecordingDevice device;
    QVERIFY(printStockList(dataRoot(), StockList::Closing, {}, QStringLiteral("Csapos"), device).printed);
    // With no row there is no rule to start from, so the totals begin at 5, near the top of the
    // page and above the grid.
    QCOMPARE(textCall(device, QStringLiteral("Eladási érték összesen : ")).y1, 5.0);
    QCOMPARE(textCall(device, QStringLiteral("Tételek száma : 0")).page, 1);
}

void TestReports::closingStockTotalsAfterFullPage()
{
    const QList<int> recs = writeProducts(57);
    RecordingDevice device;
    QVERIFY(printStockList(dataRoot(), StockList::Closing, recs, QStringLiteral("Csapos"), device).printed);
    const DrawCall label = textCall(device, QStringLiteral("Eladási érték összesen : "));
    QCOMPARE(label.page, 2);
    // The 57 rows fill page 1 and the totals go to page 2, but their height is still counted from
    // the last row: row 57 stands at 35 + 4 * 57 = 263, then 3.6 to its rule and 5 more. They do
    // not start again at the top.
    QCOMPARE(label.y1, 263 + 3.6 + 5);
}

// The blanks in front depend on the size: three below 10, two below 100, one from there on. The
// price is rounded to a whole number and filled to nine characters, thousands set apart by a
// blank: 99.5 becomes "      100" and 1500 becomes "    1 500".
void TestReports::openingQuantities_data()
{
    QTest::addColumn<double>("nyito");
    QTest::addColumn<double>("egysegar");
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("price");
    QTest::newRow("7.5: three blanks") << 7.5 << 150.0 << "   7,5" << "      150";
    QTest::newRow("250: one blank") << 250.0 << 1500.0 << " 250" << "    1 500";
    QTest::newRow("1250: as a number") << 1250.0 << 0.0 << " 1250" << "        0";
    QTest::newRow("42: two blanks") << 42.0 << 99.5 << "  42" << "      100";
}

void TestReports::openingQuantities()
{
    QFETCH(double, nyito);
    QFETCH(double, egysegar);
    QFETCH(QString, quantity);
    QFETCH(QString, price);
    // The intake is zero, which this list leaves out altogether, unlike the closing list with its
    // blank cell.
    writeProducts({product(QStringLiteral("Kávé"), nyito, 0, nyito, egysegar)});
    RecordingDevice device;
    QVERIFY(printStockList(dataRoot(), StockList::Opening, {1}, QStringLiteral("Csapos"), device).printed);
    QCOMPARE(textCall(device, quantity).x1, 67.0);
    QCOMPARE(textCall(device, price).x1, 149.0);
    // Nothing at the intake's place when there is none.
    for (const DrawCall& c : device.calls()) QVERIFY(!(c.kind == DrawCall::Text && c.x1 == 83));
}

// Only the value 1 turns the prices on; 2 is there to show that the setting is not taken as
// "anything but zero".
void TestReports::emptyListPrices_data()
{
    QTest::addColumn<int>("arJel");
    QTest::addColumn<bool>("prices");
    QTest::newRow("ArJel 0: names and units") << 0 << false;
    QTest::newRow("ArJel 1: and the prices") << 1 << true;
    QTest::newRow("ArJel 2 counts as off") << 2 << false;
}

void TestReports::emptyListPrices()
{
    QFETCH(int, arJel);
    QFETCH(bool, prices);
    writeSettings(0, 0, std::int16_t(arJel));
    writeProducts({product(QStringLiteral("Kávé"), 1, 0, 1, 250.5)});
    RecordingDevice device;
    QVERIFY(printStockList(dataRoot(), StockList::Empty, {1}, QStringLiteral("Csapos"), device).printed);
    const DrawCall price = textCall(device, QStringLiteral("   250,5"));
    // One comparison serves both cases. Without prices textCall returns a default call, which is
    // no text at x 150, so the left side is false. The price keeps its decimal here, unlike the
    // whole numbers of the opening list.
    QCOMPARE(price.kind == DrawCall::Text && price.x1 == 150, prices);
    // Every cell stays on the line: the row rule runs along the row's top.
    bool ruleAtTop = false;
    for (const DrawCall& c : callsOn(device, DrawCall::Line, 1))
        ruleAtTop |= c.y1 == 39 && c.y2 == 39 && c.x1 == 5 && c.x2 == 185;
    QVERIFY(ruleAtTop);
}

void TestReports::emptyListHeadingRule()
{
    const QList<int> recs = writeProducts(60);
    RecordingDevice device;
    QVERIFY(printStockList(dataRoot(), StockList::Empty, recs, QStringLiteral("Csapos"), device).printed);
    // A horizontal line at y 38 is drawn under the headings of a continuation page only; the first
    // page of the empty list does without it.
    auto headingRule = [&](int page) {
        for (const DrawCall& c : callsOn(device, DrawCall::Line, page))
            if (c.y1 == 38 && c.y2 == 38) return true;
        return false;
    };
    QVERIFY(!headingRule(1));
    QVERIFY(headingRule(2));
}

void TestReports::shoppingListRows()
{
    // The last argument is the minimum and the one before the price. A product is listed when its
    // remaining stock is below the minimum: 4 under 5 and -2 under 0 qualify, 5 at 5 and 9 over 5
    // do not.
    writeProducts({product(QStringLiteral("Alma"), 0, 0, 5, 100, 5),      // equal: not listed
                   product(QStringLiteral("Zsemle"), 0, 0, 4, 100, 5),    // one below
                   product(QStringLiteral("Bor"), 0, 0, -2, 100, 0),      // below, negative
                   product(QStringLiteral("Cukor"), 0, 0, 9, 100, 5)});
    RecordingDevice device;
    // The main list sorted by name: Alma, Bor, Cukor, Zsemle.
    QVERIFY(printStockList(dataRoot(), StockList::Shopping, {1, 3, 4, 2}, QStringLiteral("Csapos"), device).printed);
    QStringList names;
    for (const DrawCall& c : device.calls())
        if (c.kind == DrawCall::Text && c.x1 == 6) names << c.text;
    // The list keeps the order of the record numbers it is given and only leaves products out: of
    // 1, 3, 4, 2 there remain 3 and 2.
    QCOMPARE(names, (QStringList{QStringLiteral("Bor"), QStringLiteral("Zsemle")}));
    // Bor is second among the numbers passed but stands on the first row's line, y 39: products
    // left out take up no line.
    QCOMPARE(textCall(device, QStringLiteral("-2 ")).y1, 39.0);
    QCOMPARE(textCall(device, QStringLiteral(" 4 ")).x1, 66.0);
    // A single page of this list ends at 52 + 4n, so two listed products give 60.
    QCOMPARE(gridBottom(device, 1, 125), 4 * 2 + 52.0);
    QCOMPARE(textCall(device, QStringLiteral("Tételek száma: 2  ")).page, 1);
}

void TestReports::shoppingListGeometry_data()
{
    QTest::addColumn<int>("qualifying");
    QTest::addColumn<QString>("golden");
    QTest::newRow("none qualifying") << 0 << "beszerzendo_0";
    QTest::newRow("60 qualifying") << 60 << "beszerzendo_60";
}

void TestReports::shoppingListGeometry()
{
    QFETCH(int, qualifying);
    QFETCH(QString, golden);
    QList<KeszletRekord> recs;
    QList<int> numbers;
    // The first five products stand exactly at their minimum of 3 and the rest have 1 left. With
    // qualifying 0 the report still gets five records, so the empty grid comes from the filter and
    // not from an empty input.
    for (int i = 1; i <= qualifying + 5; ++i) {
        // Five products at or above their minimum among the listed ones.
        const bool listed = i > 5;
        recs << product(QStringLiteral("Áru %1").arg(i), 0, 0, listed ? 1 : 3, 100, 3);
        numbers << i;
    }
    writeProducts(recs);
    RecordingDevice device;
    QVERIFY(printStockList(dataRoot(), StockList::Shopping, numbers, QStringLiteral("Csapos"), device).printed);
    QVERIFY(matchesGolden(device.listing(), golden));
    if (qualifying == 0) {
        QCOMPARE(device.pages(), 1);
        QCOMPARE(gridBottom(device, 1, 5), 52.0);
        QCOMPARE(textCall(device, QStringLiteral("Tételek száma: 0  ")).page, 1);
    } else {
        // Of 60 listed products 57 are on page 1 and 3 on page 2, which ends at 39 + 4 * 3 = 51;
        // the five left out do not count towards the break.
        QCOMPARE(gridBottom(device, 2, 5), 51.0);
        // Finding this heading on page 2 first also means that page 1 has no text spelled just so.
        QCOMPARE(textCall(device, QStringLiteral("egység")).page, 2);
        QCOMPARE(textCall(device, QStringLiteral("egység")).x1, 51.0);
    }
}

void TestReports::turnoverGolden_data()
{
    QTest::addColumn<bool>("single");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("golden");
    QTest::newRow("single closing, 10 rows") << true << 10 << "egyzaras_10";
    QTest::newRow("single closing, 60 rows") << true << 60 << "egyzaras_60";
    QTest::newRow("turnover, 60 rows") << false << 60 << "forgalom_60";
    QTest::newRow("turnover, empty") << false << 0 << "forgalom_0";
}

void TestReports::turnoverGolden()
{
    QFETCH(bool, single);
    QFETCH(int, rows);
    QFETCH(QString, golden);
    // Two days, so that the single closing's first page carries only the year and its later pages
    // the whole date.
    const TurnoverInput in = turnoverInput(rows, QStringLiteral("2012.03.05."), 2);
    RecordingDevice device;
    const PrintResult result = single ? printSingleClosing(in, device) : tobbNapPrint(in, device);
    QVERIFY(result.printed);
    QVERIFY(matchesGolden(device.listing(), golden));
}

// The single closing's first page shows the whole label for one day, otherwise just its first five
// characters: "2012.03.31. - 2012.03.01." gives "2012." and a blank label gives five blanks. All
// other pages show the whole label, or shown.year when the label is blank.
void TestReports::turnoverTitles_data()
{
    QTest::addColumn<QString>("label2");
    QTest::addColumn<int>("napok");
    QTest::addColumn<QString>("singleFirst");
    QTest::addColumn<QString>("other");
    QTest::newRow("one day: the whole date")
        << "2012.03.05." << 1 << "    FORGALOM   2012.03.05." << "    FORGALOM   2012.03.05.";
    QTest::newRow("two days: the year on the first page")
        << "2012.03.05." << 2 << "    FORGALOM   2012." << "    FORGALOM   2012.03.05.";
    QTest::newRow("full turnover: the range")
        << "2012.03.31. - 2012.03.01." << 31 << "    FORGALOM   2012." << "    FORGALOM   2012.03.31. - 2012.03.01.";
    QTest::newRow("selected turnover: blanks give the year")
        << "          " << 3 << "    FORGALOM        " << "    FORGALOM   2012.";
}

void TestReports::turnoverTitles()
{
    QFETCH(QString, label2);
    QFETCH(int, napok);
    QFETCH(QString, singleFirst);
    QFETCH(QString, other);
    // Sixty rows are needed for a second page, where the single closing changes over to the other
    // title.
    const TurnoverInput in = turnoverInput(60, label2, napok);
    QCOMPARE(singleClosingFirstTitle(in), singleFirst);
    QCOMPARE(turnoverTitle(in), other);
    RecordingDevice single;
    QVERIFY(printSingleClosing(in, single).printed);
    QCOMPARE(textCall(single, singleFirst).page, 1);
    // Index 1 is the title, as the page line is the first text on a page; the worker's line
    // follows at index 2.
    QCOMPARE(callsOn(single, DrawCall::Text, 2).at(1).text, other);
    RecordingDevice turnover;
    QVERIFY(tobbNapPrint(in, turnover).printed);
    QCOMPARE(callsOn(turnover, DrawCall::Text, 1).at(1).text, other);
    QCOMPARE(callsOn(turnover, DrawCall::Text, 2).at(1).text, other);
    QCOMPARE(callsOn(turnover, DrawCall::Text, 1).at(2).text,
             QStringLiteral("    Dolgozó: Csapos   Napok száma: ") + QString::number(napok));
}

void TestReports::turnoverCells()
{
    TurnoverInput in = turnoverInput(1, QStringLiteral("2012.03.05."), 1);
    // Row 1 is odd and so has an intake of 2; cleared here to get a blank cell at x 83.
    in.shown.rows[0].vetelezes = Currency();
    RecordingDevice single;
    QVERIFY(printSingleClosing(in, single).printed);
    QCOMPARE(textCall(single, QStringLiteral("   12,50")).x1, 133.0);
    QCOMPARE(textCall(single, QStringLiteral(" 1000,25")).x1, 117.0);
    QCOMPARE(textCall(single, QStringLiteral("        ")).x1, 83.0);
    QCOMPARE(textCall(single, QStringLiteral("Sör 1")).x1, 12.0);
    RecordingDevice turnover;
    QVERIFY(tobbNapPrint(in, turnover).printed);
    // The same figures stand in other columns than in the single closing: consumption moves from x
    // 133 to 106. Price and value are whole numbers here, 5625 with a blank after the thousands.
    QCOMPARE(textCall(turnover, QStringLiteral("   12,50")).x1, 106.0);
    QCOMPARE(textCall(turnover, QStringLiteral("     450")).x1, 134.0);
    QCOMPARE(textCall(turnover, QStringLiteral("   5 625")).x1, 168.0);
}

void TestReports::turnoverContinuationHeadings()
{
    const TurnoverInput in = turnoverInput(60, QStringLiteral("2012.03.05."), 2);
    RecordingDevice device;
    QVERIFY(tobbNapPrint(in, device).printed);
    // Looks only at y 28, the line of the headings, and gives -1 when the text is not there, a
    // value no heading has.
    auto headingX = [&](int page, const QString& text) {
        for (const DrawCall& c : callsOn(device, DrawCall::Text, page))
            if (c.text == text && c.y1 == 28) return c.x1;
        return -1.0;
    };
    QCOMPARE(headingX(1, QStringLiteral("Fogyás")), 106.0);
    QCOMPARE(headingX(1, QStringLiteral("Egységár")), 131.0);
    // On continuation pages these two headings stand further left than on the first, by 2 and by
    // 1; the listing depends on that difference.
    QCOMPARE(headingX(2, QStringLiteral("Fogyás")), 104.0);
    QCOMPARE(headingX(2, QStringLiteral("Egységár")), 130.0);
    // The outer rule of the turnover grid is at x 10, not at 5 as in the stock lists, but three
    // rows on page 2 end at 51 here too.
    QCOMPARE(gridBottom(device, 2, 10), 51.0);
}

void TestReports::turnoverEmptyTotalLine()
{
    // No rows, a blank label and no number of days: what the view holds when nothing is selected.
    const TurnoverInput in = turnoverInput(0, QStringLiteral("          "), std::nullopt);
    RecordingDevice device;
    QVERIFY(tobbNapPrint(in, device).printed);
    const DrawCall label = textCall(device, QStringLiteral("Eladási érték összesen: "));
    QCOMPARE(label.x1, 40.0);
    QCOMPARE(label.y1, 45.0);
    // The total is printed from shown.ertek although there is no row, so the report does not add
    // it up itself.
    QCOMPARE(textCall(device, QStringLiteral("1 234 567,-Ft")).x1, 152.0);
}

void TestReports::cashGolden_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("lines");
    QTest::addColumn<QString>("golden");
    QTest::newRow("expenses, empty") << int(CashList::Expenses) << 0 << "kiadasok_0";
    QTest::newRow("expenses, 52 lines") << int(CashList::Expenses) << 52 << "kiadasok_52";
    QTest::newRow("revenues, 10 lines") << int(CashList::Revenues) << 10 << "bevetelek_10";
    QTest::newRow("invoices, 60 lines") << int(CashList::Invoices) << 60 << "szamlak_60";
}

void TestReports::cashGolden()
{
    QFETCH(int, kind);
    QFETCH(int, lines);
    QFETCH(QString, golden);
    // Both totals are handed over as finished text, a negative balance among them; the report
    // places them and calculates nothing.
    const CashListInput in{CashList(kind), cashLines(lines), QStringLiteral("12 345 Ft."),
                           QStringLiteral("-345 Ft.")};
    RecordingDevice device;
    const PrintResult result = printCashList(in, device);
    QVERIFY(result.printed);
    QVERIFY(matchesGolden(device.listing(), golden));
}

void TestReports::cashPages()
{
    // With 52 lines page 1 is full, so page 2 opens with its header although only the footer is
    // left to print.
    const CashListInput in{CashList::Expenses, cashLines(52), QString(), QStringLiteral("0 Ft.")};
    RecordingDevice device;
    QVERIFY(printCashList(in, device).printed);
    QCOMPARE(device.pages(), 2);
    const QList<DrawCall> second = callsOn(device, DrawCall::Text, 2);
    QCOMPARE(second.first().text, QStringLiteral("2. Oldal    2026.03.05"));
    QCOMPARE(second.at(1).text, QStringLiteral("  KIADÁSOK"));
    // After a delete-all the total is empty and printed as it stands.
    QCOMPARE(second.last().text, QStringLiteral("Összes kiadás:       Egyenleg: 0 Ft."));
    // Column 10 at 14 points: nine average characters of 2.24 mm.
    QCOMPARE(second.last().x1, 9 * 14 * 0.16);
}

void TestReports::cashEmptyVenue()
{
    // A venue name of nothing but blanks is treated as no name, so the title stands alone behind
    // its two leading blanks.
    writeSettings(0, 0, 0, QStringLiteral("   "));
    RecordingDevice device;
    QVERIFY(printCashList({CashList::Revenues, {}, QStringLiteral("0 Ft."), {}}, device).printed);
    const DrawCall title = callsOn(device, DrawCall::Text, 1).at(1);
    QCOMPARE(title.text, QStringLiteral("  BEVÉTELEK"));
    // Four characters to the left of the title, each 12 * 0.16 = 1.92 wide on the recording
    // device, which puts it at 7.68.
    QCOMPARE(title.x1, 4 * 12 * 0.16);
}

// Exactly 55 rows fit on the first page, so the middle case ends right at the break.
void TestReports::intakeGolden_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("golden");
    QTest::newRow("10 rows") << 10 << "vetelezesek_10";
    QTest::newRow("55 rows") << 55 << "vetelezesek_55";
    QTest::newRow("empty") << 0 << "vetelezesek_0";
}

void TestReports::intakeGolden()
{
    QFETCH(int, rows);
    QFETCH(QString, golden);
    RecordingDevice device;
    QVERIFY(printIntakeList(intakeInput(rows), device).printed);
    QVERIFY(matchesGolden(device.listing(), golden));
}

void TestReports::intakePages()
{
    RecordingDevice device;
    // One row more than a page holds, so that page 2 carries its header and a single row.
    QVERIFY(printIntakeList(intakeInput(56), device).printed);
    QCOMPARE(device.pages(), 2);
    const QList<DrawCall> first = callsOn(device, DrawCall::Text, 1);
    QCOMPARE(first.first().text, QStringLiteral("1. Oldal    2026.03.05"));
    // The page line starts after 69 characters of 10-point type, at 110.4. On page 2 it starts
    // after 49, at 78.4, so the two headers are laid out separately.
    QCOMPARE(first.first().x1, 69 * 10 * 0.16);
    QCOMPARE(first.first().y1, 4.0); // below the empty first line
    // The rules are rows of underscores, 98 on the first page and 82 on the next; the different
    // lengths let textCall tell them apart.
    QCOMPARE(textCall(device, QString(98, u'_')).page, 1);
    QCOMPARE(textCall(device, QString(82, u'_')).page, 2);
    QCOMPARE(textCall(device, QStringLiteral("Kóla 1")).y1, 30.0);
    QCOMPARE(textCall(device, QStringLiteral("Kóla 1")).x1, 5.0);
    QCOMPARE(textCall(device, QStringLiteral("Kóla 2")).y1, 34.0);
    // Page 2: the header of six lines of 4 mm, then the 56th row.
    const DrawCall last = textCall(device, QStringLiteral("Kóla 56"));
    QCOMPARE(last.page, 2);
    // Six lines of 4 put the top of the seventh at 24, where the first row after the header
    // stands. On page 1 the rows start lower, at 30.
    QCOMPARE(last.y1, 24.0);
    QCOMPARE(callsOn(device, DrawCall::Text, 2).first().x1, 49 * 10 * 0.16);
}

// A wide face puts column 90 near the edge: the page line is moved left to
// end at the edge of the printable area instead of running off the paper.
void TestReports::textKeptOnThePage()
{
    // Only the width changes; recording works as in the base class, so the calls show what the
    // report made of the smaller page.
    struct NarrowPaper : RecordingDevice {
        double pageWidth() const override { return 160; }
    };
    writeProducts(QList<KeszletRekord>{});
    NarrowPaper device;
    QVERIFY(printStockList(dataRoot(), StockList::Closing, {}, QStringLiteral("Csapos"), device).printed);
    const QString line = QStringLiteral("1. Oldal    2026.03.05");
    const DrawCall pageLine = textCall(device, line);
    // The line has 22 characters of 1.6 each, 35.2 in all, so it must start at 124.8. Left at
    // column 90 it would start at 142.4 and end at 177.6, beyond the 160 of the page.
    QCOMPARE(pageLine.x1, 160 - line.size() * 1.6);
    // Texts that fit stay where their column puts them.
    QCOMPARE(textCall(device, QStringLiteral("Megnevezés")).x1, 20.0);
}

// A line report counts its lines per page; on a page too short for them at
// the face's own line height the type gets smaller, so the counted page
// still fits: no line below the paper, no page without its header.
void TestReports::linesKeptAbovePageBottom()
{
    // A page of 100 is far too short: at 12 points a line takes 4.8, so the 52 lines alone would
    // need 249.6.
    struct ShortPaper : RecordingDevice {
        double pageHeight() const override { return 100; }
    };
    ShortPaper device;
    QVERIFY(printCashList({CashList::Expenses, cashLines(52), QStringLiteral("1 Ft."), QStringLiteral("2 Ft.")},
                          device).printed);
    int lines = 0;
    double size = 0;
    for (const DrawCall& c : device.calls()) {
        // The size in force is remembered from the last font call, because the height of a text
        // depends on it: 0.4 for each point.
        if (c.kind == DrawCall::Font) size = c.font.size;
        if (c.kind != DrawCall::Text) continue;
        // The lower edge of every text has to lie on the page; the tiny margin allows for rounding
        // in floating point.
        QVERIFY2(c.y1 + size * 0.4 <= 100 + 1e-9, qPrintable(c.text));
        // Adds 1 for a cash line and 0 for any other text. Page headers carry the same date but
        // start with the page number, so they are not counted.
        lines += c.text.startsWith(QStringLiteral("2026.03.05"));
    }
    QCOMPARE(lines, 52);
    // The last size set is below the usual 12 points, which shows that smaller type, not fewer
    // lines per page, made the lines fit.
    QVERIFY(size < 12);
    // The 52 lines on the first page, the counted break, then the
    // continuation header and the footer.
    QCOMPARE(device.pages(), 2);
}

// A chart of the shift account: the page header, then the drawing passed on
// unread, in a box of its shape as wide as the lists; a box too tall for
// the page is narrowed to fit and centred.
void TestReports::shiftChartPage_data()
{
    QTest::addColumn<QSizeF>("size");
    QTest::addColumn<QRectF>("box");
    // The box starts at (10, 25) and may be 175 wide and 242 high. A drawing of 700 by 350 takes
    // the whole width and 175 / 2 = 87.5 in height.
    QTest::newRow("wide: the lists' width") << QSizeF(700, 350) << QRectF(10, 25, 175, 87.5);
    // At full width this one would be 700 high, so the height is held at 242 and the width becomes
    // 242 / 4 = 60.5. Centring moves it right by (175 - 60.5) / 2 = 57.25, to x 67.25.
    QTest::newRow("tall: the page's height") << QSizeF(100, 400) << QRectF(67.25, 25, 60.5, 242);
    // A default QSizeF is not a valid size and gives no shape to scale; the null box tells the
    // test to expect no picture, while header and titles are still printed.
    QTest::newRow("no size: no picture") << QSizeF() << QRectF();
}

void TestReports::shiftChartPage()
{
    QFETCH(QSizeF, size);
    QFETCH(QRectF, box);
    RecordingDevice device;
    // Not a drawing at all, which is the point: the bytes must reach the device unchanged without
    // anything trying to read them.
    const QByteArray drawing("rajz");
    QVERIFY(printShiftChart({QStringLiteral("2026. március – Kati"), QStringLiteral("Forgalom havonta"), drawing, size},
                            device).printed);
    QCOMPARE(device.pages(), 1);
    QCOMPARE(textCall(device, QStringLiteral("    ELSZÁMOLÁS   2026. március – Kati")).page, 1);
    QCOMPARE(textCall(device, QStringLiteral("    Forgalom havonta")).page, 1);
    const QList<DrawCall> pictures = callsOn(device, DrawCall::Picture, 1);
    if (box.isNull()) {
        QVERIFY(pictures.isEmpty());
        return;
    }
    QCOMPARE(pictures.size(), 1);
    const DrawCall& p = pictures.first();
    // The call records two corners, not a corner and a size, so the box is put together from them
    // before the comparison.
    QCOMPARE(QRectF(QPointF(p.x1, p.y1), QPointF(p.x2, p.y2)), box);
    QCOMPARE(p.drawing, drawing);
}

// A printer that fails at the chart: the error box, nothing sent.
void TestReports::shiftChartFailure()
{
    RecordingDevice device;
    device.failAt = 4; // the page line, the two titles, then the chart
    dialogs_->expectMessage(Answer::Ok);
    const PrintResult result =
        printShiftChart({QStringLiteral("2026."), QStringLiteral("Forgalom"), QByteArray("rajz"), {2, 1}}, device);
    QVERIFY(!result.printed);
    QCOMPARE(result.failure->code, 482);
    QVERIFY(device.cancelled() && !device.ended());
    QVERIFY(callsOn(device, DrawCall::Picture, 1).isEmpty());
    // The three texts before the chart were recorded, the failing picture was not, and the job is
    // cancelled as a whole rather than printed without its chart.
    QCOMPARE(callsOn(device, DrawCall::Text, 1).size(), 3);
}

QTEST_GUILESS_MAIN(TestReports)
#include "tst_reports.moc"
