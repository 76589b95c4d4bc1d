#pragma once
// TermekEladas: how much each user of users.dat sold of one product in the
// closings of the current year, and how much that makes a day. Three lines
// a user, in the order of the user file; writes nothing.

#include "core/currency.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace pultavo::salessummary {

// A product name as the closings hold it, compared with the trimmed
// Megnevezes of a record. Records are told apart on their bytes where that
// gives the same answer as decoding them, which keeps a year of closings
// within a screen frame.
class ProductName {
public:
    explicit ProductName(QString name);
    bool matches(const char* record) const;
    const QString& text() const { return name_; }

private:
    QString name_;
    QByteArray encoded_;
    bool byBytes_ = false;
};

// What one worker sold: the days covered and the quantity.
struct Sales {
    int napok = 0;
    Currency mennyiseg;
};

// What one closing (its records' bytes) adds: the first record of the product
// with a consumption above zero; a Napok above 10 counts as one day.
struct Sale {
    int napok = 0;
    Currency fogyas;
};
std::optional<Sale> saleIn(const QByteArray& records, const ProductName& product);
std::optional<Sale> saleIn(const char* records, qint64 size, const ProductName& product);
void add(Sales& sales, const Sale& sale);

// The worker's three lines: heading, days, quantity and daily average, empty line.
QStringList lines(const QString& worker, const QString& product, const Sales& sales);

// Reads users.dat and the current year's closings.
QStringList termekEladas(const QString& productName);

} // namespace pultavo::salessummary
