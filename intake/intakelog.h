#pragma once
// The intake log (Vetelez.dat) as its window shows it: one row per record,
// every record listed, sorted by the text of any column, deleted whole.

#include "core/records.h"

#include <QList>
#include <QString>
#include <array>
#include <functional>

namespace pultavo::intake {

enum Column { ColMegnevezes = 0, ColEgyseg, ColVetelezve, ColDatum, ColRec, ColumnCount };

struct Row {
    std::array<QString, ColumnCount> cells;
};

// The cells of record number rec: name and unit trimmed, the quantity as a
// column number of width 9 (blank for zero), the date, the record number.
Row buildRow(const VetelezesRekord& record, int rec);
QList<Row> buildRows(const QList<VetelezesRekord>& records);

// Ascending by the column's cells in the order `less` gives (stable): the
// window passes the Hungarian order of its lists, texts by the alphabet and
// numbers by value.
using CellLess = std::function<bool(const QString&, const QString&)>;
void sortRows(QList<Row>& rows, int column, const CellLess& less);

struct Loaded {
    QList<Row> rows;
    bool ok = true; // false: the file could not be read (reported)
};
// Reads Vetelez.dat (a missing file is created empty); a failure is reported
// through HibaUzenet and gives no rows.
Loaded load();

// Delete-all: the question, then the file removed. A file already missing
// counts as deleted; a removal that failed is reported and changes nothing.
// True when the log is gone.
bool torles();

} // namespace pultavo::intake
