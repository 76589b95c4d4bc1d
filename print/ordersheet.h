#pragma once
// The order sheet ("Rendelőlap"), a grid report: every product to order with
// its stock, the level it is brought up to, its pack size, the amount to
// order and the number of packs that makes. The amounts are the ones the
// worker settled in the order-sheet window; a line of 0 is not ordered and
// not printed.

#include "grid.h"

#include "core/currency.h"

#include <QList>
#include <QString>
#include <optional>

namespace pultavo::print {

struct OrderRow {
    QString name;
    QString unit;
    Currency stock;
    Currency target;    // the par level, or the minimum
    bool byPar = true;  // false: the target is the minimum (marked "*")
    Currency pack;      // 0: any amount
    Currency quantity;
};

// The number of packs an amount makes, rounded up; nothing without a pack size.
std::optional<std::int64_t> packsOf(Currency quantity, Currency pack);

void drawOrderSheet(const QList<OrderRow>& rows, const QString& worker, Pen& pen, const ReportFonts& fonts);

// The command: the printer choice, the sheet, the end of the document.
PrintResult printOrderSheet(const QList<OrderRow>& rows, const QString& worker, ReportDevice& device);

} // namespace pultavo::print
