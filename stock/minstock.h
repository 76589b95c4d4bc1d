#pragma once
// The minimum-stock list: the products whose remainder has fallen to their
// minimum or below, with the columns of the list window. The same test counts
// the products for the main window's start-up question.

#include "core/currency.h"
#include "core/records.h"

#include <QList>
#include <QString>

namespace pultavo::stock {

struct MinRow {
    QString megnevezes; // trimmed
    QString egyseg;     // trimmed
    QString keszlet;    // Osszesen as a number column of width 9
    QString minimum;    // Minimum as a number column of width 9
    QString rec;        // the record number, plain digits
    // The figures behind keszlet and minimum, for an export (the texts round them).
    Currency osszesen;
    Currency minimumValue;
};

// A product is short when its remainder is at or below its minimum
// (remainder 0 with minimum 0 is short too).
bool isShort(const KeszletRekord& rec);

// The rows of the list, in record order.
QList<MinRow> minStockRows();
// The number of short products.
int shortCount();

} // namespace pultavo::stock
