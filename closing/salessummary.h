#pragma once
// TermekEladas: how much each user of users.dat sold of one product in the
// closings of the current year, and how much that makes a day. The summary
// is a value, one entry a user in the order of the user file; summaryLines() gives
// the three lines a user of the main window's panel. Writes nothing.

#include "archivelist.h"
#include "core/currency.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace pultavo::closing {

// What one worker sold of the product: the days covered and the quantity.
struct Sales {
    QString worker;     // the user's trimmed name
    int napok = 0;
    Currency mennyiseg;
    // The quantity a day; 0 when nothing was sold or no day was counted
    // (closings of zero or fewer days).
    double napi() const;
};

struct SalesSummary {
    QString product;
    QList<Sales> workers;
};

// What one closing adds: its first record of the product (trimmed name,
// letter case as stored) with a consumption above zero; a Napok above 10
// counts as one day.
struct Sale {
    int napok = 0;
    Currency fogyas;
};
void addSale(Sales& sales, const Sale& sale);

class SalesIndex;
// Reads users.dat and the current year's closings; the closings' sales come
// through `index`, which reads only the files changed since it last read
// them (salesindex.h).
SalesSummary termekEladas(const QString& productName, SalesIndex& index);
// The same through the program's one index.
SalesSummary termekEladas(const QString& productName);

// The panel's lines: per worker a heading, the days, quantity and daily
// average, and an empty line.
QStringList summaryLines(const SalesSummary& summary);

} // namespace pultavo::closing
