// The shift account: per worker shortages and surpluses, continuity between
// shifts, the cash handed in, the month and worker cut, the chart series,
// and what cannot be read. Closings are built as values; the loader and the
// side file are read from a test folder.

#include "support/archivefixture.h"

#include "support/builders.h"
#include "support/failingfileops.h"
#include "support/testenv.h"
#include "closing/handedin.h"
#include "closing/shiftaccount.h"
#include "core/oledate.h"
#include "core/paths.h"

#include <QTest>

using namespace pultavo;
using namespace pultavo::test;

namespace {

// A product of a closing: opening, total, remainder, consumption, price; the
// value is consumption × price.
struct P {
    // Written positionally in the rows. The total less consumption less remainder is what the
    // tests expect as missing stock: {"Sör", 10, 10, 3, 6} gives 10 - 6 - 3 = 1 short, while a
    // remainder of 4 balances and 5.5 is a surplus.
    QString name;
    double nyito, osszesen, maradvany, fogyas, ar = 100;
};

// A closing given by its file name ("Kati03051200.zar"); no products and
// `unreadable` for a file that could not be read.
struct Shift {
    QString file;
    QList<P> products;
    // Not the same as an empty product list: an empty closing is stepped over when neighbours are
    // compared, an unreadable one stops the comparison.
    bool unreadable = false;
    // Added into the worker's days, which may therefore exceed the number of closings.
    int napok = 1;
    QDate made = {}; // ZarasDatum: the day the closing ran; none when not set
};

// Builds the stored form of a product line. The value is worked out here from consumption and
// price, so the sales expected in the rows follow from those two: 6 at 100 gives 600.00.
ZarasRekord record(const P& p, int napok, const QDate& made)
{
    ZarasRekord r;
    // Left at its default when no day is given; the order of closings then has to come from the
    // file name.
    if (made.isValid()) r.ZarasDatum = toOleDate(made);
    r.Megnevezes = p.name;
    r.NyitoKeszlet = cur(p.nyito);
    r.Osszesen = cur(p.osszesen);
    r.Maradvany = cur(p.maradvany);
    r.Fogyas = cur(p.fogyas);
    r.Egysegar = cur(p.ar);
    r.Ertek = cur(p.fogyas * p.ar);
    r.Napok = std::int16_t(napok);
    return r;
}

// Keeps the shifts in the order given and does no sorting, so a row can hand them over out of time
// order and leave the sorting to the analysis.
QList<closing::ReadClosing> closings(const QList<Shift>& shifts)
{
    QList<closing::ReadClosing> out;
    for (const Shift& s : shifts) {
        // Starts without a closing, which is how an unreadable file is represented; the entry,
        // taken from the file name, is there either way.
        closing::ReadClosing read{closing::entryOf(2026, s.file), std::nullopt};
        if (!s.unreadable) {
            // The optional must hold a closing before records are appended through it. With no
            // products it still holds one, just without records.
            read.closing = closing::Closing{read.entry, {}};
            for (const P& p : s.products) read.closing->records.append(record(p, s.napok, s.made));
        }
        out.append(read);
    }
    return out;
}

// Runs the analysis on values alone. The cash records go in as if a side file had been read
// without trouble, so no test folder is needed.
closing::ShiftYear yearOf(const QList<Shift>& shifts, const QList<closing::HandedInRecord>& cash = {})
{
    return closing::analyseShifts(2026, closings(shifts), closing::HandedInFile{cash, {}, false, {}});
}

QString money(Currency c) { return QString::number(c.toDouble(), 'f', 2); }
// A dash keeps "no amount known" apart from an amount of 0.00 in the compared texts.
QString money(const std::optional<Currency>& c) { return c ? money(*c) : QStringLiteral("-"); }

// "worker closings days sales shortage surplus"
QStringList workerLines(const closing::ShiftAccount& a)
{
    // Keeps the order of the account's workers, so comparing these lines checks the sorting as
    // well as the sums.
    QStringList out;
    for (const closing::WorkerTotals& w : a.workers)
        out << QStringLiteral("%1 %2 %3 %4 %5 %6")
                   .arg(w.worker)
                   .arg(w.closings)
                   .arg(w.days)
                   .arg(money(w.sales), money(w.shortageValue), money(w.surplusValue));
    return out;
}

// "kind product before>after quantity value"
QStringList breakLines(const closing::ShiftYear& y, const QList<int>& breaks)
{
    // Indexed by the number of the break's kind, so the words must stand in the order of the
    // enum's values, and a further kind would need a word here.
    static const char* kinds[] = {"changed", "gone", "new"};
    QStringList out;
    for (int i : breaks) {
        // The list passed in holds positions in the year's breaks, and a break in turn holds the
        // positions of its two closings in the year's closings. Both are good only for the same
        // ShiftYear.
        const closing::ContinuityBreak& b = y.breaks.at(i);
        out << QStringLiteral("%1 %2 %3>%4 %5 %6")
                   .arg(QString::fromLatin1(kinds[int(b.kind)]), b.product, y.closings.at(b.before).entry.fileName,
                        y.closings.at(b.after).entry.fileName, money(b.quantity), money(b.value));
    }
    return out;
}

// Positions 0 to n - 1, to print the year's breaks without going through an account's filter.
QList<int> all(qsizetype n)
{
    QList<int> out;
    for (int i = 0; i < n; ++i) out.append(i);
    return out;
}

// The worker is derived from the file name, as for the closings, so the two cannot disagree in a
// row. The year is a parameter because the file name carries none.
closing::HandedInRecord cashRecord(const QString& file, std::optional<double> expected, std::int64_t handed,
                                    int year = 2026)
{
    closing::HandedInRecord r;
    r.year = year;
    r.fileName = file;
    r.worker = closing::entryOf(year, file).worker;
    // Left unset when unknown; a zero would be compared with the cash handed in and show a
    // difference.
    if (expected) r.expected = cur(*expected);
    r.handedIn = handed;
    return r;
}

} // namespace

// Lets these lists travel as column types through addColumn and QFETCH. The macro has to stand
// outside any namespace.
Q_DECLARE_METATYPE(QList<Shift>)
Q_DECLARE_METATYPE(QList<closing::HandedInRecord>)

class TestShiftAccount : public QObject {
    Q_OBJECT

private slots:
    // Qt Test pairs the slots by name: the one ending in _data fills the table, and its partner
    // runs once per row. Renaming one means renaming the other.
    void shortagesAndSurplusesPerWorker_data();
    void shortagesAndSurplusesPerWorker();
    void continuityBetweenShifts_data();
    void continuityBetweenShifts();
    void cashDifferences_data();
    void cashDifferences();
    void monthAndWorkerCut_data();
    void monthAndWorkerCut();
    void chartSeries();
    void productChartTakesTheFirstOfANameHeldTwice();
    void loadYearListsUnreadableClosings();
    void loadYearFollowsTheDayTheClosingRan();
    void sideFileReportsBrokenRecords_data();
    void sideFileReportsBrokenRecords();
    void appendWritesOverACutRecord();
    void optionKeepsTheRestOfTheIni();
};

void TestShiftAccount::shortagesAndSurplusesPerWorker_data()
{
    QTest::addColumn<QList<Shift>>("shifts");
    QTest::addColumn<QStringList>("workers");
    QTest::addColumn<int>("shortages");

    // 10 - 6 - 4 = 0, so nothing is listed as short.
    QTest::newRow("balanced") << QList<Shift>{{"Kati03051200.zar", {{"Sör", 10, 10, 4, 6}}}}
                              << QStringList{"Kati 1 1 600.00 0.00 0.00"} << 0;
    // One piece missing at a price of 250: the shortage is valued at the product's own price, and
    // sales are 6 × 250 = 1500.
    QTest::newRow("one short") << QList<Shift>{{"Kati03051200.zar", {{"Sör", 10, 10, 3, 6, 250}}}}
                               << QStringList{"Kati 1 1 1500.00 250.00 0.00"} << 1;
    // 10 - 6 - 5.5 = -1.5, worth -150. A surplus keeps its minus sign and takes a place in the
    // same list as the shortages, hence the count of 1.
    QTest::newRow("surplus") << QList<Shift>{{"Kati03051200.zar", {{"Sör", 10, 10, 5.5, 6}}}}
                             << QStringList{"Kati 1 1 600.00 0.00 -150.00"} << 1;
    // Sör is 1 short (100.00), Bor is 1 over (-1000.00). Netting them to -900.00 would hide the
    // missing beer.
    QTest::newRow("short and surplus in one closing stay apart")
        << QList<Shift>{{"Kati03051200.zar", {{"Sör", 10, 10, 3, 6}, {"Bor", 5, 5, 6, 0, 1000}}}}
        << QStringList{"Kati 1 1 600.00 100.00 -1000.00"} << 2;
    // Peti before Kati in the alphabet; "Ági" sorts with "a", before both.
    QTest::newRow("summed per worker, in Hungarian order")
        << QList<Shift>{{"Kati03051200.zar", {{"Sör", 10, 10, 3, 6}}, false, 2},
                        {"Peti03061200.zar", {{"Sör", 4, 4, 4, 0}}},
                        {"Kati03071200.zar", {{"Sör", 4, 14, 1, 12}}, false, 2},
                        {"Ági03081200.zar", {{"Sör", 1, 1, 0, 0, 300}}}}
        << QStringList{"Ági 1 1 0.00 300.00 0.00", "Kati 2 4 1800.00 200.00 0.00", "Peti 1 1 0.00 0.00 0.00"} << 3;
    // The second file is Kati's too, yet her closings and days stay at 1: what could not be read
    // counts neither as a shift nor as a balanced one.
    QTest::newRow("an unreadable closing adds nothing")
        << QList<Shift>{{"Kati03051200.zar", {{"Sör", 10, 10, 3, 6}}}, {"Kati03061200.zar", {}, true}}
        << QStringList{"Kati 1 1 600.00 100.00 0.00"} << 1;
}

void TestShiftAccount::shortagesAndSurplusesPerWorker()
{
    QFETCH(QList<Shift>, shifts);
    QFETCH(QStringList, workers);
    QFETCH(int, shortages);
    const closing::ShiftYear y = yearOf(shifts);
    // An empty filter takes the whole year and everyone. In the summed row Kati gets 600 + 1200 =
    // 1800 in sales, 100 + 100 in shortages and 2 + 2 days from her two closings.
    const closing::ShiftAccount a = closing::shiftAccount(y, {});
    QCOMPARE(workerLines(a), workers);
    QCOMPARE(a.shortages.size(), shortages);
}

void TestShiftAccount::continuityBetweenShifts_data()
{
    QTest::addColumn<QList<Shift>>("shifts");
    QTest::addColumn<QStringList>("breaks");

    // The digits in the name are month, day, hour and minute, so a, b and c are noon on 5, 6 and 7
    // March, in time order.
    const QString a = "Kati03051200.zar", b = "Peti03061200.zar", c = "Kati03071200.zar";
    // The remainder of 4 is the next opening of 4, so there is no break.
    QTest::newRow("carried over") << QList<Shift>{{a, {{"Sör", 10, 10, 4, 6}}}, {b, {{"Sör", 4, 4, 4, 0}}}}
                                  << QStringList{};
    // Remainder less next opening: 4 - 3 = 1, positive when stock went missing between the shifts.
    QTest::newRow("less at the opening") << QList<Shift>{{a, {{"Sör", 10, 10, 4, 6}}}, {b, {{"Sör", 3, 3, 3, 0}}}}
                                         << QStringList{"changed Sör " + a + ">" + b + " 1.00 100.00"};
    // 4 - 6 = -2, valued at the later closing's 120 and not at the earlier 100.
    QTest::newRow("more at the opening, at the later price")
        << QList<Shift>{{a, {{"Sör", 10, 10, 4, 6}}}, {b, {{"Sör", 6, 6, 6, 0, 120}}}}
        << QStringList{"changed Sör " + a + ">" + b + " -2.00 -240.00"};
    // Compared in time order, whatever order the folder lists them in.
    QTest::newRow("time order")
        << QList<Shift>{{b, {{"Sör", 3, 3, 3, 0}}}, {a, {{"Sör", 10, 10, 4, 6}}}}
        << QStringList{"changed Sör " + a + ">" + b + " 1.00 100.00"};
    // Products are matched by name, not by position: Sör moved from first to second place and
    // opens at 0, which gives one change of 4 - 0 and not a "gone" with a "new".
    QTest::newRow("deleted and re-added")
        << QList<Shift>{{a, {{"Sör", 10, 10, 4, 6}, {"Bor", 2, 2, 2, 0}}}, {b, {{"Bor", 2, 2, 2, 0}, {"Sör", 0, 0, 0, 0}}}}
        << QStringList{"changed Sör " + a + ">" + b + " 4.00 400.00"};
    // There is no later record to take a price from, so the 2 left are valued at the last known
    // 900.
    QTest::newRow("deleted with stock left")
        << QList<Shift>{{a, {{"Sör", 10, 10, 4, 6}, {"Bor", 2, 2, 2, 0, 900}}}, {b, {{"Sör", 4, 4, 4, 0}}}}
        << QStringList{"gone Bor " + a + ">" + b + " 2.00 1800.00"};
    // The name is the one link between closings, so a new spelling gives two breaks. Their values,
    // -500 and 500, cancel out, and the new product is listed before the gone one.
    QTest::newRow("renamed") << QList<Shift>{{a, {{"Cola", 5, 5, 5, 0}}}, {b, {{"Coca-Cola", 5, 5, 5, 0}}}}
                             << QStringList{"new Coca-Cola " + a + ">" + b + " -5.00 -500.00",
                                            "gone Cola " + a + ">" + b + " 5.00 500.00"};
    // An empty closing says nothing about stock, so a is compared with c directly: 4 - 3 = 1.
    // Taking it at its word would report Sör as gone and then as new.
    QTest::newRow("a closing of no records is stepped over")
        << QList<Shift>{{a, {{"Sör", 10, 10, 4, 6}}}, {b, {}}, {c, {{"Sör", 3, 3, 3, 0}}}}
        << QStringList{"changed Sör " + a + ">" + c + " 1.00 100.00"};
    // A night's closing after midnight carries the day it closes in its name
    // and the next day in its records: it follows the day shift it continues.
    const QString night = "Jani03050200.zar";
    // By file name alone the night's 02:00 would stand before the noon of the same day, and
    // openings of 10 and 2 would follow remainders of 2 and 4. By the day it ran, the stock goes 4
    // to 4, then 2 to 2.
    QTest::newRow("after midnight, by the day the closing ran")
        << QList<Shift>{{night, {{"Sör", 4, 4, 2, 2}}, false, 1, QDate(2026, 3, 6)},
                        {a, {{"Sör", 10, 10, 4, 6}}, false, 1, QDate(2026, 3, 5)},
                        {b, {{"Sör", 2, 2, 2, 0}}, false, 1, QDate(2026, 3, 6)}}
        << QStringList{};
    // Sör goes from 4 to 3 here as well, but what happened in between is unknown, so the
    // difference is not charged to the two outer shifts.
    QTest::newRow("nothing compared across an unreadable closing")
        << QList<Shift>{{a, {{"Sör", 10, 10, 4, 6}}}, {b, {}, true}, {c, {{"Sör", 3, 3, 3, 0}}}} << QStringList{};
}

void TestShiftAccount::continuityBetweenShifts()
{
    QFETCH(QList<Shift>, shifts);
    QFETCH(QStringList, breaks);
    const closing::ShiftYear y = yearOf(shifts);
    // The analysis finds the breaks and the account picks from them; with no filter it has to pick
    // them all, in the same order.
    QCOMPARE(breakLines(y, all(y.breaks.size())), breaks);
    QCOMPARE(breakLines(y, closing::shiftAccount(y, {}).breaks), breaks);
}

void TestShiftAccount::cashDifferences_data()
{
    QTest::addColumn<QList<closing::HandedInRecord>>("cash");
    QTest::addColumn<int>("recorded");
    // One text holding the three sums as money() prints them.
    QTest::addColumn<QString>("expected");  // expected handed difference
    const QString a = "Kati03051200.zar", b = "Kati03061200.zar";

    // No record means no difference at all, which must not read like cash that agreed to the last
    // coin.
    QTest::newRow("none recorded") << QList<closing::HandedInRecord>{} << 0 << "0.00 0.00 -";
    // 10000 + 5000 expected against 9500 + 5000 handed in. A negative difference means too little
    // was handed in.
    QTest::newRow("recorded, short")
        << QList<closing::HandedInRecord>{cashRecord(a, 10000, 9500), cashRecord(b, 5000, 5000)} << 2
        << "15000.00 14500.00 -500.00";
    // The first closing has no cash record, so its takings do not count as missing cash.
    QTest::newRow("one skipped") << QList<closing::HandedInRecord>{cashRecord(b, 5000, 5100)} << 1
                                 << "5000.00 5100.00 100.00";
    // The record is counted, but its 900 stays out of both sums; adding it to the cash handed in
    // would turn the difference of 100 into 1000.
    QTest::newRow("expected unknown is not compared")
        << QList<closing::HandedInRecord>{cashRecord(a, std::nullopt, 900), cashRecord(b, 5000, 5100)} << 2
        << "5000.00 5100.00 100.00";
    // The file name is the same as this year's closing, so a match by name alone would take a 2025
    // amount into 2026.
    QTest::newRow("another year's record") << QList<closing::HandedInRecord>{cashRecord(a, 10000, 1, 2025)} << 0
                                           << "0.00 0.00 -";
    // A later record replaces an earlier one for the same closing: it counts once, and the 1 first
    // entered leaves no trace in the sums.
    QTest::newRow("recorded twice: the last holds")
        << QList<closing::HandedInRecord>{cashRecord(a, 10000, 1), cashRecord(a, 10000, 9000)} << 1
        << "10000.00 9000.00 -1000.00";
}

void TestShiftAccount::cashDifferences()
{
    QFETCH(QList<closing::HandedInRecord>, cash);
    QFETCH(int, recorded);
    QFETCH(QString, expected);
    const closing::ShiftYear y = yearOf({{"Kati03051200.zar", {{"Sör", 10, 10, 4, 6}}}, {"Kati03061200.zar", {{"Sör", 4, 4, 4, 0}}}},
                                 cash);
    // Both closings are Kati's, so the first worker is the one wanted. value() gives an empty
    // total instead of stopping the program if the list has no worker.
    const closing::WorkerTotals w = closing::shiftAccount(y, {}).workers.value(0);
    QCOMPARE(w.cashRecorded, recorded);
    QCOMPARE(QStringLiteral("%1 %2 %3").arg(money(w.expected), money(w.handedIn), money(w.cashDifference())), expected);
}

void TestShiftAccount::monthAndWorkerCut_data()
{
    QTest::addColumn<std::optional<int>>("month");
    QTest::addColumn<QString>("worker");
    QTest::addColumn<QStringList>("workers");
    QTest::addColumn<int>("shortages");
    QTest::addColumn<int>("breaks");

    // Without a cut, both of Kati's shortages and both breaks show; the months and workers below
    // divide up the same three closings.
    QTest::newRow("year, everyone") << std::optional<int>() << QString() << QStringList{"Kati 2 2 1200.00 200.00 0.00", "Peti 1 1 0.00 0.00 0.00"} << 2 << 2;
    // The break from 31 March to 1 April is not counted here: a break belongs to the month of its
    // later closing. Peti stays listed with zeros.
    QTest::newRow("March") << std::optional<int>(3) << QString()
                           << QStringList{"Kati 1 1 600.00 100.00 0.00", "Peti 0 0 0.00 0.00 0.00"} << 1 << 0;
    // Takes both breaks, including the one whose earlier closing lies in March.
    QTest::newRow("April") << std::optional<int>(4) << QString()
                           << QStringList{"Kati 1 1 600.00 100.00 0.00", "Peti 1 1 0.00 0.00 0.00"} << 1 << 2;
    // The name matches whatever its case. Peti opens after the first break and closes before the
    // second, and either side is enough.
    QTest::newRow("Peti, either side of a break")
        << std::optional<int>() << QStringLiteral("peti") << QStringList{"Peti 1 1 0.00 0.00 0.00"} << 0 << 2;
    // Kati stands on the earlier side of the March to April break, but the month still goes by the
    // later closing, so none is left.
    QTest::newRow("Kati in March") << std::optional<int>(3) << QStringLiteral("Kati")
                                   << QStringList{"Kati 1 1 600.00 100.00 0.00"} << 1 << 0;
    // The list of workers comes from the year, so an empty month gives zeros and not an empty
    // table.
    QTest::newRow("a month of nothing") << std::optional<int>(7) << QString()
                                        << QStringList{"Kati 0 0 0.00 0.00 0.00", "Peti 0 0 0.00 0.00 0.00"} << 0 << 0;
}

void TestShiftAccount::monthAndWorkerCut()
{
    QFETCH(std::optional<int>, month);
    QFETCH(QString, worker);
    QFETCH(QStringList, workers);
    QFETCH(int, shortages);
    QFETCH(int, breaks);
    // March: Kati short 1; April: Peti opens 1 short of Kati's remainder, Kati 1 short of Peti's.
    const closing::ShiftYear y = yearOf({{"Kati03311200.zar", {{"Sör", 10, 10, 3, 6}}},
                                  {"Peti04011200.zar", {{"Sör", 2, 2, 2, 0}}},
                                  {"Kati04021200.zar", {{"Sör", 1, 11, 4, 6}}}});
    const closing::ShiftAccount a = closing::shiftAccount(y, {month, worker});
    QCOMPARE(workerLines(a), workers);
    QCOMPARE(a.shortages.size(), shortages);
    QCOMPARE(a.breaks.size(), breaks);
    // The closings listed for a worker must pass the same month and that worker's own name. The
    // extra brackets keep the commas inside the braces from splitting the macro's arguments.
    for (const closing::WorkerTotals& w : a.workers)
        for (int i : w.closingIndexes) QVERIFY((closing::ShiftFilter{month, w.worker}.takes(y.closings.at(i))));
}

void TestShiftAccount::chartSeries()
{
    // Two closings in January, one on 1 March and one on 31 December, so the first and last places
    // of the twelve months are both used; months count from 0.
    const closing::ShiftYear y = yearOf({{"Kati01101200.zar", {{"Sör", 10, 10, 3, 6}, {"Bor", 2, 2, 2, 0}}},
                                  {"Peti01111200.zar", {{"Sör", 3, 3, 3, 0}, {"Bor", 2, 2, 1, 1, 800}}},
                                  {"Kati03011200.zar", {{"Sör", 3, 23, 4, 20}}},
                                  {"Peti12311200.zar", {{"Sör", 4, 4, 5, 0}}}});
    const QList<closing::WorkerMonths> turnover = closing::turnoverByMonth(y, {});
    QCOMPARE(turnover.size(), 2);
    QCOMPARE(turnover.at(0).worker, QStringLiteral("Kati"));
    QCOMPARE(turnover.at(0).values[0], cur(600));
    // A month without a closing is zero, not left out, so the series keep the same length.
    QCOMPARE(turnover.at(0).values[1], cur(0));
    QCOMPARE(turnover.at(0).values[2], cur(2000));
    QCOMPARE(turnover.at(1).values[0], cur(800));
    QCOMPARE(turnover.at(1).values[11], cur(0));

    const QList<closing::WorkerMonths> shortage = closing::shortageByMonth(y, QStringLiteral("Peti"));
    QCOMPARE(shortage.size(), 1);
    QCOMPARE(shortage.at(0).values[0], cur(0));
    // 4 - 0 - 5 = -1 at 100. Unlike in the account, surpluses go into the same series as
    // shortages, with their sign.
    QCOMPARE(shortage.at(0).values[11], cur(-100));
    QCOMPARE(closing::shortageByMonth(y, {}).at(0).values[0], cur(100));

    // The product series hold quantities, not money: January is 6 from Kati and 0 from Peti, and
    // March is short by 23 - 20 - 4 = -1.
    const closing::ProductMonths sor = closing::productByMonth(y, QStringLiteral("Sör"), {});
    QCOMPARE(sor.consumption[0], cur(6));
    QCOMPARE(sor.consumption[2], cur(20));
    QCOMPARE(sor.shortage[0], cur(1));
    QCOMPARE(sor.shortage[2], cur(-1));
    QCOMPARE(sor.shortage[11], cur(-1));
    // December's surplus is Peti's, so it drops out when Kati alone is asked for.
    QCOMPARE(closing::productByMonth(y, QStringLiteral("Sör"), QStringLiteral("Kati")).shortage[11], cur(0));
    // Sör comes first in the closings but second here: the names are sorted, and given once
    // however many closings hold them.
    QCOMPARE(closing::productNames(y), (QStringList{"Bor", "Sör"}));
}

// A product's month takes its first record in each closing, wherever it
// stood in the closing before.
void TestShiftAccount::productChartTakesTheFirstOfANameHeldTwice()
{
    // Sör stands second in January but first in February, where a second Sör also takes that
    // place. Looking first where it stood before would find the 9 and miss the 2. In April it is
    // absent, which gives 0.
    const closing::ShiftYear y = yearOf({{"Kati01101200.zar", {{"Bor", 5, 5, 4, 1}, {"Sör", 9, 9, 4, 5}}},
                                  {"Peti02101200.zar", {{"Sör", 4, 4, 2, 2}, {"Sör", 9, 9, 0, 9}}},
                                  {"Kati03101200.zar", {{"Sör", 7, 7, 4, 3}, {"Bor", 4, 4, 4, 0}}},
                                  {"Peti04101200.zar", {{"Bor", 4, 4, 4, 0}}}});
    // Blanks around the name asked for do not matter.
    const closing::ProductMonths sor = closing::productByMonth(y, QStringLiteral(" Sör "), {});
    QCOMPARE(sor.consumption[0], cur(5));
    QCOMPARE(sor.consumption[1], cur(2));
    QCOMPARE(sor.consumption[2], cur(3));
    QCOMPARE(sor.consumption[3], cur(0));
    // A name no closing holds gives twelve zeros, not an error.
    QCOMPARE(closing::productByMonth(y, QStringLiteral("Pálinka"), {}).consumption, closing::MonthAmounts{});
    QCOMPARE(closing::productNames(y), (QStringList{"Bor", "Sör"}));
}

void TestShiftAccount::loadYearListsUnreadableClosings()
{
    // Has to come first and live to the end of the test: the files below are written to and read
    // from the test folder it sets up.
    TestEnv env;
    writeClosing("2026", "Kati03051200.zar", {zar("Sör", 10, 3, 6)});
    const QString broken = writeClosing("2026", "Peti03061200.zar", {zar("Sör", 10, 3, 6)});
    const QString cut = writeClosing("2026", "Peti03071200.zar", {zar("Sör", 10, 3, 6)});
    // One byte too many: the file can still be read, but its content no longer adds up to a
    // closing. This is the second way to be unreadable, beside the read error below.
    TestEnv::writeBytes(cut, TestEnv::bytes(cut) + "x");
    // Fails reads of the one path and lets other calls through. It refers to the path variable,
    // which must outlive it.
    FailingFileOps ops([&](const FailingFileOps::Call& call) -> std::optional<FailingFileOps::Mode> {
        if (call.isRead() && call.path == broken) return FailingFileOps::Mode::ReadError;
        return std::nullopt;
    });
    QVERIFY(closing::appendHandedIn(dataRoot(), cashRecord("Kati03051200.zar", 700, 650)));
    const closing::ShiftYear y = closing::loadShiftYear(dataRoot(), 2026);
    // Unreadable closings keep their place in the year, so the account can name them by position.
    QCOMPARE(y.closings.size(), 3);
    const closing::ShiftAccount a = closing::shiftAccount(y, {});
    QCOMPARE(a.unreadable.size(), 2);
    QCOMPARE(y.closings.at(a.unreadable.at(0)).entry.fileName, QStringLiteral("Peti03061200.zar"));
    QCOMPARE(y.closings.at(a.unreadable.at(1)).entry.fileName, QStringLiteral("Peti03071200.zar"));
    // Peti is listed with zeros although neither of his closings could be read, since his name is
    // known from the file names.
    QCOMPARE(workerLines(a), (QStringList{"Kati 1 1 600.00 100.00 0.00", "Peti 0 0 0.00 0.00 0.00"}));
    QCOMPARE(a.workers.at(0).cashDifference(), cur(-50));
}

// The year read from its folder: the night's closing after midnight stands
// between the two day shifts, and the three continue each other.
void TestShiftAccount::loadYearFollowsTheDayTheClosingRan()
{
    TestEnv env;
    // Gives back the file names in the order the shifts followed each other, which the loaded year
    // must reproduce.
    const QStringList made = writeNightShift();
    const closing::ShiftYear y = closing::loadShiftYear(dataRoot(), 2026);
    QStringList order;
    for (const closing::ClosingFacts& c : y.closings) order << c.entry.fileName;
    QCOMPARE(order, made);
    QCOMPARE(breakLines(y, all(y.breaks.size())), QStringList{});
    QCOMPARE(closing::shiftAccount(y, {}).breaks, QList<int>{});
}

void TestShiftAccount::sideFileReportsBrokenRecords_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("sound");
    QTest::addColumn<QList<int>>("broken");
    // The byte image of a sound record; the rows damage one field each. The year takes the first
    // two bytes and the file name the next 40.
    const QByteArray good = cashRecord("Kati03051200.zar", 700, 650).toBytes();
    QByteArray noName = good;
    noName.replace(2, 40, QByteArray(40, ' '));
    QByteArray negative = cashRecord("Kati03051200.zar", 700, -1).toBytes();
    QByteArray badYear = good;
    badYear[0] = 0;
    badYear[1] = 0;

    QTest::newRow("sound") << good + good << 2 << QList<int>{};
    // Broken records are numbered from 1. The third is still read after the second fails, because
    // a bad field does not shift the records behind it.
    QTest::newRow("no file name") << good + noName + good << 2 << QList<int>{2};
    QTest::newRow("amount below zero") << negative + good << 1 << QList<int>{1};
    QTest::newRow("no year") << good + badYear << 1 << QList<int>{2};
    // The cut piece is reported under the number it would have had and does not spoil the whole
    // record before it.
    QTest::newRow("a cut last record") << good + good.left(50) << 1 << QList<int>{2};
}

void TestShiftAccount::sideFileReportsBrokenRecords()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, sound);
    QFETCH(QList<int>, broken);
    TestEnv env;
    TestEnv::writeBytes(closing::handedInPath(dataRoot()), bytes);
    const closing::HandedInFile file = closing::readHandedIn(dataRoot());
    QCOMPARE(file.records.size(), sound);
    QCOMPARE(file.broken, broken);
    // Broken records are no reason to call the file unreadable; that flag is kept apart so the
    // sound records can still be used.
    QVERIFY(!file.unreadable);
    // first() needs a list that is not empty. The first sound record is the good one even where a
    // broken one stands before it.
    if (sound > 0) {
        QCOMPARE(file.records.first().fileName, QStringLiteral("Kati03051200.zar"));
        QCOMPARE(file.records.first().expected, cur(700));
        QCOMPARE(file.records.first().handedIn, 650);
    }
}

void TestShiftAccount::appendWritesOverACutRecord()
{
    TestEnv env;
    const QByteArray first = cashRecord("Kati03051200.zar", 700, 650).toBytes();
    // One whole record and 30 bytes of a second, as a write that stopped halfway leaves it.
    TestEnv::writeBytes(closing::handedInPath(dataRoot()), first + first.left(30));
    // The new record has to start where the cut one did. Put after the 30 bytes, it would lie off
    // the record boundary and be read from the wrong place.
    QVERIFY(closing::appendHandedIn(dataRoot(), cashRecord("Peti03061200.zar", std::nullopt, 10)));
    const closing::HandedInFile file = closing::readHandedIn(dataRoot());
    QCOMPARE(file.broken, QList<int>{});
    QCOMPARE(file.records.size(), 2);
    QCOMPARE(file.records.at(1).fileName, QStringLiteral("Peti03061200.zar"));
    // An unknown expected amount survives writing and reading as unknown and does not come back as
    // zero.
    QVERIFY(!file.records.at(1).expected.has_value());
}

void TestShiftAccount::optionKeepsTheRestOfTheIni()
{
    TestEnv env;
    const QString ini = dataRoot().inProgramDir(QStringLiteral("Pultavo.ini"));
    // Kept to show that setting the option leaves the earlier bytes of the file as they were.
    const QByteArray before = TestEnv::bytes(ini);
    QCOMPARE(closing::askHandedInCash(dataRoot()).optional(), std::optional<bool>(false));
    QVERIFY(closing::setAskHandedInCash(dataRoot(), true));
    QCOMPARE(closing::askHandedInCash(dataRoot()).optional(), std::optional<bool>(true));
    // The first setting adds to the end; nothing that stood before it is rewritten or moved.
    QVERIFY(TestEnv::bytes(ini).startsWith(before));
    QVERIFY(closing::setAskHandedInCash(dataRoot(), false));
    QCOMPARE(closing::askHandedInCash(dataRoot()).optional(), std::optional<bool>(false));
    // The second setting changes the entry already there. A second one under the same name would
    // leave two answers in the file.
    QCOMPARE(TestEnv::bytes(ini).count("AtadottKeszpenz"), 1);
    QVERIFY(TestEnv::bytes(ini).contains("AlapJelszo=979"));

    // With the first file operation failing, the setter must say so and the stored answer must
    // stay as it was.
    FailingFileOps ops(1);
    QVERIFY(!closing::setAskHandedInCash(dataRoot(), true));
    QCOMPARE(closing::askHandedInCash(dataRoot()).optional(), std::optional<bool>(false));
}

// Runs without a GUI. The .moc file has to be included here because the Q_OBJECT class is defined
// in a .cpp file.
QTEST_GUILESS_MAIN(TestShiftAccount)
#include "tst_shiftaccount.moc"
