#pragma once
// The shift account: who is short, and by how much. From a year of closings
// and the cash handed in at them it tells, per worker, the closings, days,
// sales value and cash; the stock shortages of each closing (a product whose
// total differs from its remainder plus its consumption); and the breaks of
// continuity between shifts (a product whose opening stock differs from its
// remainder in the closing before, matched by name).
//
// Everything is a value and no text is formatted here. Signs: a positive
// shortage is stock missing, a negative one stock that appeared. Values are
// quantities at the closing's unit price. The analysis runs once over the
// year (analyseShifts()); any month and worker is then cut from it (shiftAccount()),
// fast enough to switch on every change of a box:
//
//     const ShiftYear year = loadShiftYear(root, 2026); // reads the files
//     const ShiftAccount a = shiftAccount(year, {3, QStringLiteral("Kati")});
//     for (const WorkerTotals& w : a.workers) use(w.worker, w.shortageValue, w.cashDifference());
//
// A closing that cannot be read is listed as such and adds nothing to any
// sum. A central report can call analyseShifts() with closings it read elsewhere.

#include "archivelist.h"
#include "handedin.h"
#include "core/currency.h"

#include <QList>
#include <QString>
#include <array>
#include <optional>

namespace pultavo::closing {

// A closing as read: nothing when it could not be read.
struct ReadClosing {
    ClosingEntry entry;
    std::optional<Closing> closing;
};

// A product of a closing whose total is not its remainder plus its consumption.
struct StockShortage {
    int closing = -1;         // index into Year::closings
    QString product;          // Megnevezes, trimmed
    Currency quantity;        // Osszesen − (Maradvany + Fogyas): positive is missing
    Currency price;           // Egysegar
    std::optional<Currency> value; // quantity × price; nothing when too large
};

// A product whose opening stock differs from its remainder in the closing
// before (the two shifts' closings next to each other in time). The closing
// before is the last readable one that held records: a closing of no
// records carries no stock, and after an unreadable closing nothing is
// compared, since its stock is unknown. A product of one closing only
// counts as none in the other: a product deleted with stock left is Gone, a
// product added with an opening stock is New (a renamed product shows as
// both). Two closings that list the same names in the same order meet
// place by place; otherwise by name, a name held twice by its last record.
struct ContinuityBreak {
    enum class Kind { Changed, Gone, New };
    Kind kind = Kind::Changed;
    int before = -1;          // index into Year::closings
    int after = -1;
    QString product;
    Currency remainderBefore; // Maradvany in the earlier closing
    Currency openingAfter;    // NyitoKeszlet in the later one
    Currency quantity;        // remainderBefore − openingAfter: positive is missing
    Currency price;           // the later closing's Egysegar
    std::optional<Currency> value;
};

// What the year knows of one closing.
struct ClosingFacts {
    ClosingEntry entry;
    QString worker;           // the trimmed worker of the file name
    std::optional<int> month; // 1..12; nothing for a name that tells none
    bool readable = false;
    int records = 0;
    int days = 0;             // Napok
    Currency sales;           // the sum of Ertek
    Currency shortageValue;   // the values of its shortages: stock missing (above zero)
    Currency surplusValue;    // and stock that appeared (below zero)
    std::optional<HandedInRecord> cash; // the handed-in record, when one was made
};

// A record of a closing as the year keeps it: what the charts and the
// product list read, a few numbers a record, so that a year of many
// closings stays small in memory.
struct ProductLine {
    int product = -1;   // into Year::products
    bool repeated = false; // a name met before in the same closing
    Currency fogyas;    // Fogyas
    Currency ertek;     // Ertek
    Currency shortage;  // the stock shortage's quantity; zero when none
};

struct ShiftYear {
    int year = 0;
    QList<ClosingFacts> closings;          // in the order they were made (closingTime)
    QList<QList<ProductLine>> lines;       // each closing's records (empty when unreadable)
    QStringList products;                  // the trimmed names the lines number, in the order met
    QList<StockShortage> shortages;        // in closing order
    QList<ContinuityBreak> breaks;         // in time order
    QStringList workers;                   // the workers of the closings, in Hungarian order
    HandedInFile cashFile;       // as read: broken records are listed there
};

// The analysis of a year: pure, the closings in any order.
ShiftYear analyseShifts(int year, QList<ReadClosing> closings, const HandedInFile& cash);

// Reads the year's folder and atadott.dat and analyses them, one closing
// file at a time in time order. A closing file that cannot be read, or is
// cut inside a record, is an unreadable closing.
ShiftYear loadShiftYear(const DataRoot& root, int year);

struct ShiftFilter {
    std::optional<int> month; // nothing: the whole year
    QString worker;           // empty: every worker (compared without regard to case)
    bool takes(const ClosingFacts& closing) const;
};

struct WorkerTotals {
    QString worker;
    int closings = 0;
    int days = 0;
    Currency sales;
    int cashRecorded = 0;     // closings with a handed-in record
    Currency expected;        // over those closings whose expected cash is known
    Currency handedIn;        // likewise
    Currency shortageValue;   // the values of the stock shortages (missing, above zero)
    Currency surplusValue;    // and of the surpluses (below zero)
    QList<int> closingIndexes; // the closings behind the row (into Year::closings)
    // Handed in less expected; nothing when no record tells both.
    std::optional<Currency> cashDifference() const;
    int cashCompared = 0;     // the records that count in expected and handedIn
};

struct ShiftAccount {
    QList<WorkerTotals> workers;       // in Hungarian order of the names
    QList<int> shortages;              // into Year::shortages
    QList<int> breaks;                 // into Year::breaks: the later closing in the month, either worker chosen
    QList<int> unreadable;             // into Year::closings
};

ShiftAccount shiftAccount(const ShiftYear& year, const ShiftFilter& filter);

// The chart series: one value a month, January first.
using MonthAmounts = std::array<Currency, 12>;
struct WorkerMonths {
    QString worker;
    MonthAmounts values{};
};
// The sales value a month per worker (for every worker the filter takes).
QList<WorkerMonths> turnoverByMonth(const ShiftYear& year, const QString& worker);
// The net stock shortage value (shortages and surpluses) a month per worker.
QList<WorkerMonths> shortageByMonth(const ShiftYear& year, const QString& worker);
// One product over the year: its consumption and its stock shortage a month.
struct ProductMonths {
    MonthAmounts consumption{};
    MonthAmounts shortage{};
};
ProductMonths productByMonth(const ShiftYear& year, const QString& product, const QString& worker);
// The names of the products of the year's closings, in Hungarian order.
QStringList productNames(const ShiftYear& year);

// Hungarian alphabetical order without regard to case.
void sortHungarian(QStringList& names);
bool sameWorker(const QString& a, const QString& b);

} // namespace pultavo::closing
