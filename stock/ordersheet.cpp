#include "ordersheet.h"

#include "core/productfile.h"

namespace pultavo::ordersheet {

Currency currentStock(const KeszletRekord& product)
{
    const bool counted = !product.Maradvany.isZero() || !product.Fogyas.isZero();
    return counted ? product.Maradvany : product.Osszesen;
}

std::optional<Currency> inPacks(Currency need, Currency pack)
{
    if (need.raw() <= 0) return Currency();
    if (pack.raw() <= 0) return need;
    const std::int64_t packs = need.raw() / pack.raw() + (need.raw() % pack.raw() != 0 ? 1 : 0);
    if (packs > INT64_MAX / pack.raw()) return std::nullopt;
    return Currency::fromRaw(packs * pack.raw());
}

std::optional<Line> lineOf(const KeszletRekord& product, int recNo, const std::optional<parlevels::Level>& level)
{
    Line line;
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

QList<Line> build(const QList<KeszletRekord>& products, const QList<parlevels::Level>& levels)
{
    QList<Line> lines;
    for (qsizetype i = 0; i < products.size(); ++i) {
        const KeszletRekord& p = products.at(i);
        if (std::optional<Line> line = lineOf(p, int(i + 1), parlevels::levelOf(levels, p.Megnevezes.trimmed())))
            lines.append(*line);
    }
    return lines;
}

FileResult<QList<Line>> load(const DataRoot& root)
{
    const FileResult<QList<KeszletRekord>> products = productfile::readAllExact(root);
    if (!products) return products.error();
    const FileResult<QList<parlevels::Level>> levels = parlevels::readAll(root);
    if (!levels) return levels.error();
    return build(*products, *levels);
}

} // namespace pultavo::ordersheet
