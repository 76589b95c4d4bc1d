/*
 * Both functions read the product file afresh and apply the same test, so the list and the count
 * agree as long as the file stays the same between the calls.
 */
#include "minstock.h"

#include "core/numtext.h"
#include "core/productfile.h"

#include <algorithm>

namespace pultavo::stock {

namespace {
constexpr int NumberColumnWidth = 9;
}

bool isShort(const KeszletRekord& rec)
{
    return rec.Maradvany <= rec.Minimum;
}

QList<MinRow> minStockRows()
{
    const QList<KeszletRekord> products = readProducts(dataRoot());
    QList<MinRow> out;
    // The index counts skipped products too, so a short product behind two well-stocked ones gets
    // record number 3, not 1.
    for (qsizetype i = 0; i < products.size(); ++i) {
        const KeszletRekord& p = products.at(i);
        if (!isShort(p)) continue;
        out.append(MinRow{p.Megnevezes.trimmed(), p.Egyseg.trimmed(),
                          oszlopSzoveg(p.Osszesen, NumberColumnWidth),
                          oszlopSzoveg(p.Minimum, NumberColumnWidth),
                          QString::number(i + 1), p.Osszesen, p.Minimum});
    }
    return out;
}

int shortCount()
{
    const QList<KeszletRekord> products = readProducts(dataRoot());
    return int(std::count_if(products.cbegin(), products.cend(), isShort));
}

} // namespace pultavo::stock
