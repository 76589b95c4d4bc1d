#include "salessummary.h"

#include "closingfiles.h"

#include "access/users.h"
#include "core/clock.h"
#include "core/numtext.h"
#include "core/paths.h"

#include <QHash>

namespace pultavo::salessummary {

namespace {

// A closing covering more than ten days counts as one.
int countedDays(int napok) { return napok > 10 ? 1 : napok; }

} // namespace

double Sales::napi() const
{
    if (mennyiseg <= Currency() || napok <= 0) return 0.0;
    return mennyiseg.toDouble() / napok;
}

// The records are decoded one by one up to the product's first sale: the
// rest of a closing is never decoded.
std::optional<Sale> saleIn(const QByteArray& records, const QString& product)
{
    for (qsizetype off = 0; off + ZarasRekord::Size <= records.size(); off += ZarasRekord::Size) {
        const ZarasRekord r = ZarasRekord::fromBytesForSums(records.constData() + off);
        if (r.Fogyas > Currency() && r.Megnevezes == product) return Sale{r.Napok, r.Fogyas};
    }
    return std::nullopt;
}

void add(Sales& sales, const Sale& sale)
{
    const std::optional<Currency> sum = Currency::checkedAdd(sales.mennyiseg, sale.fogyas);
    if (!sum) return; // beyond any real quantity: left out rather than wrapped
    sales.mennyiseg = *sum;
    sales.napok += countedDays(sale.napok);
}

Summary termekEladas(const QString& productName)
{
    const QString year = QString::number(clock().today().year()).rightJustified(4, u'0');
    const QList<archive::ClosingEntry> entries = archive::lista2Feltoltes(year).entries;
    // Within this one summary a file is read once, however many users it belongs to.
    QHash<QString, std::optional<Sale>> read;
    auto saleOf = [&](const archive::ClosingEntry& entry) -> std::optional<Sale> {
        auto it = read.constFind(entry.fileName);
        if (it != read.constEnd()) return *it;
        const std::optional<QString> path = archive::closingPath(entry);
        // A closing that cannot be read adds nothing; the others still count.
        std::optional<Sale> sale;
        if (path)
            if (const FileResult<QByteArray> bytes = closingfiles::readExistingBytes(*path))
                sale = saleIn(*bytes, productName);
        read.insert(entry.fileName, sale);
        return sale;
    };
    Summary summary{productName, {}};
    for (const FelhasznaloRekord& user : users::readAll(dataRoot())) {
        Sales sales;
        sales.worker = user.Nev.trimmed();
        for (const archive::ClosingEntry& entry : entries)
            if (closingfiles::belongsTo(entry.fileName, sales.worker))
                if (const std::optional<Sale> sale = saleOf(entry)) add(sales, *sale);
        summary.workers.append(sales);
    }
    return summary;
}

QStringList lines(const Summary& summary)
{
    QStringList out;
    for (const Sales& s : summary.workers)
        out << s.worker + u' ' + summary.product + QStringLiteral(" eladásai")
            << QString::number(s.napok) + QStringLiteral(" Nap alatt eladott mennyiseg= ") + boxForm(s.mennyiseg)
                   + QStringLiteral(" azaz napi ") + formatNumber(s.napi(), Pattern::Grouped2)
            << QString();
    return out;
}

} // namespace pultavo::salessummary
