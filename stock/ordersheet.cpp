/*
 * Turns product records and par levels into order lines. Each product is matched to its level by
 * trimmed name, its stock is set against that level or else the minimum, and the shortfall is
 * rounded up to packs. A failed read of either file ends the load, so a sheet is never built on
 * minimums because the levels were unreadable.
 */
#include "ordersheet.h"

#include "core/productfile.h"

namespace pultavo::stock {

Currency currentStock(const KeszletRekord& product)
{
    // A remainder of 0 beside some consumption is a counted zero, so Osszesen must not stand in
    // for it.
    const bool counted = !product.Maradvany.isZero() || !product.Fogyas.isZero();
    return counted ? product.Maradvany : product.Osszesen;
}

std::optional<Currency> inPacks(Currency need, Currency pack)
{
    if (need.raw() <= 0) return Currency();
    if (pack.raw() <= 0) return need;
    // Rounds up without enlarging the need first, which could overflow: a need of 30 in packs of
    // 24 gives 1 + 1 = 2 packs, so 48.
    const std::int64_t packs = need.raw() / pack.raw() + (need.raw() % pack.raw() != 0 ? 1 : 0);
    // Tested by division, because the multiplication itself could overflow.
    if (packs > INT64_MAX / pack.raw()) return std::nullopt;
    return Currency::fromRaw(packs * pack.raw());
}

std::optional<OrderLine> orderLineOf(const KeszletRekord& product, int recNo, const std::optional<ParLevel>& level)
{
    OrderLine line;
    line.recNo = recNo;
    line.name = product.Megnevezes.trimmed();
    line.unit = product.Egyseg.trimmed();
    line.stock = currentStock(product);
    line.byPar = level.has_value();
    line.target = level ? level->par : product.Minimum;
    line.pack = level ? level->pack : Currency();
    if (!(line.stock < line.target)) return std::nullopt;
    const std::optional<Currency> need = Currency::checkedSub(line.target, line.stock);
    const std::optional<Currency> quantity = need ? inPacks(*need, line.pack) : std::nullopt;
    // A stock so far below the level that the difference leaves the range
    // still belongs on the sheet; its amount is for the worker to give.
    line.quantity = quantity.value_or(Currency());
    return line;
}

QList<OrderLine> buildOrderSheet(const QList<KeszletRekord>& products, const QList<ParLevel>& levels)
{
    QList<OrderLine> lines;
    for (qsizetype i = 0; i < products.size(); ++i) {
        const KeszletRekord& p = products.at(i);
        if (std::optional<OrderLine> line = orderLineOf(p, int(i + 1), parLevelOf(levels, p.Megnevezes.trimmed())))
            lines.append(*line);
    }
    return lines;
}

FileResult<QList<OrderLine>> loadOrderSheet(const DataRoot& root)
{
    const FileResult<QList<KeszletRekord>> products = readProductsExact(root);
    if (!products) return products.error();
    const FileResult<QList<ParLevel>> levels = readParLevels(root);
    if (!levels) return levels.error();
    return buildOrderSheet(*products, *levels);
}

} // namespace pultavo::stock
