#include "sidefiles.h"

#include "core/fixedtext.h"
#include "core/journal.h"
#include "core/productfile.h"
#include "core/recordfile.h"

#include <algorithm>

namespace pultavo::sidefiles {

namespace {

constexpr int NameWidth = 30;

bool carries(const QList<KeszletRekord>& products, const QString& name)
{
    return std::any_of(products.cbegin(), products.cend(),
                       [&](const KeszletRekord& p) { return p.Megnevezes.trimmed() == name; });
}

std::optional<Sides> readSides()
{
    std::optional<QList<barcodes::Entry>> codes = barcodes::readAll();
    std::optional<QList<parlevels::Level>> levels = parlevels::readAll();
    if (!codes || !levels) return std::nullopt;
    return Sides{std::move(*codes), std::move(*levels)};
}

// The product file and the side files that changed, through the journal.
bool replaceTogether(const QList<KeszletRekord>& products, const Sides& before, const Sides& after)
{
    using journal::Step;
    QList<journal::Staged> staged{{productfile::path(), TypedRecordFile<KeszletRekord>::image(products), {}}};
    if (after.codes != before.codes) staged.append({barcodes::path(), barcodes::image(after.codes), {}});
    if (after.levels != before.levels) staged.append({parlevels::path(), parlevels::image(after.levels), {}});
    QList<Step> steps;
    for (const journal::Staged& s : staged)
        steps.append(Step{Step::Replace, journal::stagedPath(s.target), s.target, {}, 0});
    return journal::change(journal::productJournal(), staged, steps).status == journal::Outcome::Completed;
}

} // namespace

QString storedName(const QString& name)
{
    return decodeFixed(encodeFixed(name, NameWidth).constData(), NameWidth);
}

Sides follow(const Sides& before, const QString& from, const std::optional<QString>& to,
             const QList<KeszletRekord>& after)
{
    if (carries(after, from)) return before;
    Sides sides = before;
    if (!to) {
        sides.codes.removeIf([&](const barcodes::Entry& e) { return e.name == from; });
        sides.levels.removeIf([&](const parlevels::Level& l) { return l.name == from; });
        return sides;
    }
    for (barcodes::Entry& e : sides.codes)
        if (e.name == from) e.name = *to;
    // The renamed product's own level wins over one the new name had.
    if (parlevels::levelOf(sides.levels, from)) {
        sides.levels.removeIf([&](const parlevels::Level& l) { return l.name == *to; });
        for (parlevels::Level& l : sides.levels)
            if (l.name == from) l.name = *to;
    }
    return sides;
}

bool writeRecord(int n, const KeszletRekord& rec)
{
    const std::optional<KeszletRekord> stored = productfile::read(n);
    const QString from = stored ? stored->Megnevezes.trimmed() : QString();
    const QString to = storedName(rec.Megnevezes);
    if (!stored || from == to) return productfile::write(n, rec);
    std::optional<QList<KeszletRekord>> products = productfile::readAllExact();
    const std::optional<Sides> before = readSides();
    if (!products || !before || n > products->size()) return false;
    (*products)[n - 1] = rec;
    const Sides after = follow(*before, from, to, *products);
    if (after == *before) return productfile::write(n, rec);
    return replaceTogether(*products, *before, after);
}

bool removeRecord(int r)
{
    std::optional<QList<KeszletRekord>> products = productfile::readAllExact();
    if (!products || r < 1 || r > products->size()) return false;
    const QString from = products->takeAt(r - 1).Megnevezes.trimmed();
    const std::optional<Sides> before = readSides();
    if (!before) return false;
    const Sides after = follow(*before, from, std::nullopt, *products);
    if (after == *before) return productfile::remove(r);
    return replaceTogether(*products, *before, after);
}

} // namespace pultavo::sidefiles
