#pragma once
// The order sheet ("Rendelőlap"): what to order so that every product short
// of its par level is brought back up to it, in whole packs. A product
// without a par level falls back to the shopping list's rule: it is ordered
// when its stock is below its minimum, up to the minimum. Pure computation
// over the records and the levels; loadOrderSheet() reads the files once.

#include "core/currency.h"
#include "core/fileops.h"
#include "core/paths.h"
#include "core/records.h"
#include "stock/parlevels.h"

#include <QList>
#include <QString>
#include <optional>

namespace pultavo::stock {

struct OrderLine {
    int recNo = 0;
    QString name;       // trimmed
    QString unit;       // trimmed
    Currency stock;     // currentStock()
    Currency target;    // the par level, or the minimum where there is none
    bool byPar = false; // the target is a par level
    Currency pack;      // 0: any amount
    Currency quantity;  // target − stock, rounded up to whole packs
    friend bool operator==(const OrderLine&, const OrderLine&) = default;
};

// The stock now: the remainder, or the total where no remainder has been
// counted yet (remainder and consumption both 0: nothing was counted since
// the period opened).
Currency currentStock(const KeszletRekord& product);

// The amount to order for a need, in whole packs (a pack of 0 takes the
// need as it is). Nothing when it leaves the Currency range.
std::optional<Currency> inPacks(Currency need, Currency pack);

// The line of a product, when it is to be ordered.
std::optional<OrderLine> orderLineOf(const KeszletRekord& product, int recNo,
                           const std::optional<ParLevel>& level);

// The lines of the products (records 1, 2, … in order).
QList<OrderLine> buildOrderSheet(const QList<KeszletRekord>& products, const QList<ParLevel>& levels);

// Reads keszlet.dat and rendszint.dat of the root; the failure when either
// cannot be read.
FileResult<QList<OrderLine>> loadOrderSheet(const DataRoot& root);

} // namespace pultavo::stock
