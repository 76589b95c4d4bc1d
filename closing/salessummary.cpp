/*
 * Adds up, for each user, what the closings of the current year sold of one product, and formats
 * the result as text. The closings are listed once, matched to users by file name, and their sales
 * fetched through the index, then summed by addSale(). A small map in front of the index spares
 * repeated lookups within one summary.
 */
#include "salessummary.h"

#include "closingfiles.h"
#include "salesindex.h"

#include "access/users.h"
#include "core/clock.h"
#include "core/fixedtext.h"
#include "core/numtext.h"
#include "core/paths.h"

#include <QHash>

namespace pultavo::closing {

namespace {

// A closing covering more than ten days counts as one.
int countedDays(int napok) { return napok > 10 ? 1 : napok; }

} // namespace

double Sales::napi() const
{
    // Also keeps the division below from a zero divisor.
    if (mennyiseg <= Currency() || napok <= 0) return 0.0;
    return mennyiseg.toDouble() / napok;
}

// The sum is checked before anything is stored, so an overflowing sale adds neither quantity nor
// days. Sales of 8 over 3 days and 4 over 12 days give 12 over 3 + 1 = 4 days, which napi() turns
// into 3 a day.
void addSale(Sales& sales, const Sale& sale)
{
    const std::optional<Currency> sum = Currency::checkedAdd(sales.mennyiseg, sale.fogyas);
    if (!sum) return; // beyond any real quantity: left out rather than wrapped
    sales.mennyiseg = *sum;
    sales.napok += countedDays(sale.napok);
}

SalesSummary termekEladas(const QString& productName, SalesIndex& index)
{
    const QString year = QString::number(clock().today().year()).rightJustified(4, u'0');
    const QList<ClosingEntry> entries = yearClosings(dataRoot(), year).entries;
    // A name no field can hold was sold in no closing.
    const std::optional<QByteArray> product = fieldBytesOf(productName);
    // Within this one summary a file is looked at once, however many users it belongs to.
    QHash<QString, std::optional<Sale>> seen;
    // A closing without a sale is remembered too, so it is not asked for again. The file name
    // suffices as key because all entries come from one year's listing.
    auto saleOf = [&](const ClosingEntry& entry) -> std::optional<Sale> {
        auto it = seen.constFind(entry.fileName);
        if (it != seen.constEnd()) return *it;
        const std::optional<QString> path = closingPath(entry);
        const std::optional<Sale> sale = path && product ? index.saleIn(*path, *product) : std::nullopt;
        seen.insert(entry.fileName, sale);
        return sale;
    };
    // Must come before the first saleIn(), which sizes its block by this number.
    index.expectFiles(entries.size());
    SalesSummary summary{productName, {}};
    for (const FelhasznaloRekord& user : access::readUsers(dataRoot())) {
        Sales sales;
        sales.worker = user.Nev.trimmed();
        for (const ClosingEntry& entry : entries)
            if (closingBelongsTo(entry.fileName, sales.worker))
                if (const std::optional<Sale> sale = saleOf(entry)) addSale(sales, *sale);
        // Users who sold nothing are kept as well, with zeros.
        summary.workers.append(sales);
    }
    // Has to follow all lookups: it drops the files not asked for since its last call.
    index.forgetUnused();
    return summary;
}

SalesSummary termekEladas(const QString& productName)
{
    // Lives until the program ends, so later summaries reuse what earlier ones read. It holds no
    // lock, so calls must not overlap.
    static SalesIndex index;
    return termekEladas(productName, index);
}

QStringList summaryLines(const SalesSummary& summary)
{
    QStringList out;
    for (const Sales& s : summary.workers)
        out << s.worker + u' ' + summary.product + QStringLiteral(" eladásai")
            << QString::number(s.napok) + QStringLiteral(" Nap alatt eladott mennyiseg= ") + boxForm(s.mennyiseg)
                   + QStringLiteral(" azaz napi ") + formatNumber(s.napi(), Pattern::Grouped2)
            << QString();
    return out;
}

} // namespace pultavo::closing
