#pragma once
// The intake log (Vetelez.dat) as its window shows it: one row per record,
// every record listed, sorted by the text of any column, deleted whole. A
// cell's text is made from its record when it is asked for, so that a log
// of many thousand records opens at the cost of reading it.

#include "core/dialogs.h"
#include "core/paths.h"
#include "core/recordfile.h"
#include "core/records.h"

#include <QList>
#include <QString>
#include <array>
#include <functional>

namespace pultavo::intake {

enum Column { ColMegnevezes = 0, ColEgyseg, ColVetelezve, ColDatum, ColRec, ColumnCount };

// The log's records as read from Vetelez.dat, each decoded when it is asked
// for: a window shows a screenful of a log of many thousand records, so
// opening it costs the read of the file and no more.
class LogRecords {
public:
    LogRecords() = default;
    // Whole records of the file's bytes (a partial tail is left out).
    explicit LogRecords(QByteArray bytes);
    qsizetype size() const { return records_.size(); }
    bool isEmpty() const { return records_.isEmpty(); }
    // Record number i + 1.
    VetelezesRekord at(qsizetype i) const;

private:
    RecordBytes records_;
};

struct Row {
    std::array<QString, ColumnCount> cells;
};

// The cells of record number rec: name and unit trimmed, the quantity as a
// column number of width 9 (blank for zero), the date (with the time of day
// when it has one), the record number.
QString cellText(const VetelezesRekord& record, int rec, int column);
Row buildRow(const VetelezesRekord& record, int rec);

// Sorts a showing order of the records (indexes into records, that is record
// number − 1) ascending by the column's cells in the order `less` gives,
// keeping the order of equal cells: the window passes the Hungarian order of
// its lists, texts by the alphabet and numbers by value.
using CellLess = std::function<bool(const QString&, const QString&)>;
void sortOrder(const LogRecords& records, QList<int>& order, int column, const CellLess& less);

struct Loaded {
    LogRecords records; // record 1, 2, … in file order
    bool ok = true; // false: the file could not be read (reported)
};
// Reads Vetelez.dat (a missing file is created empty); a failure is reported
// through HibaUzenet and gives no rows.
Loaded load(const DataRoot& root);

// Delete-all: the question (through `dialogs`), then the file removed. A file already missing
// counts as deleted; a removal that failed is reported and changes nothing.
// True when the log is gone.
bool deleteAll(const DataRoot& root, Dialogs& dialogs);

} // namespace pultavo::intake
