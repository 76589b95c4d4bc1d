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

FileResult<Sides> readSides(const DataRoot& root)
{
    FileResult<QList<barcodes::Entry>> codes = barcodes::readAll(root);
    if (!codes) return codes.error();
    FileResult<QList<parlevels::Level>> levels = parlevels::readAll(root);
    if (!levels) return levels.error();
    return Sides{std::move(*codes), std::move(*levels)};
}

// The product file and the side files that changed, through the journal.
FileStatus replaceTogether(const DataRoot& root, const QList<KeszletRekord>& products, const Sides& before,
                           const Sides& after)
{
    using journal::Step;
    QList<journal::Staged> staged;
    if (after.codes != before.codes) staged.append({barcodes::path(root), barcodes::image(after.codes), {}});
    if (after.levels != before.levels) staged.append({parlevels::path(root), parlevels::image(after.levels), {}});
    QList<Step> steps;
    for (const journal::Staged& s : staged)
        steps.append(Step{Step::Replace, journal::stagedPath(s.target), s.target, {}, 0});
    return productfile::replaceAllWith(root, products, staged, steps);
}

// A closing left half done is finished before the products are read: the
// file written back holds its rolled rows, never older ones.
FileStatus closingFinished(const DataRoot& root)
{
    return journal::finishPendingClosing(root, productfile::path(root));
}

FileError noSuchRecord(const DataRoot& root)
{
    return FileError{FileError::Operation::Write, productfile::path(root), 0,
                     QStringLiteral("nincs ilyen sorszámú rekord")};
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

FileStatus writeRecord(const DataRoot& root, int n, const KeszletRekord& rec)
{
    if (FileStatus pending = closingFinished(root); !pending) return pending;
    const FileResult<KeszletRekord> stored = productfile::read(root, n);
    const QString from = stored ? stored->Megnevezes.trimmed() : QString();
    const QString to = storedName(rec.Megnevezes);
    if (!stored || from == to) return productfile::write(root, n, rec);
    FileResult<QList<KeszletRekord>> products = productfile::readAllExact(root);
    if (!products) return products.status();
    const FileResult<Sides> before = readSides(root);
    if (!before) return before.status();
    if (n > products->size()) return noSuchRecord(root);
    (*products)[n - 1] = rec;
    const Sides after = follow(*before, from, to, *products);
    if (after == *before) return productfile::write(root, n, rec);
    return replaceTogether(root, *products, *before, after);
}

FileStatus removeRecord(const DataRoot& root, int r)
{
    if (FileStatus pending = closingFinished(root); !pending) return pending;
    FileResult<QList<KeszletRekord>> products = productfile::readAllExact(root);
    if (!products) return products.status();
    if (r < 1 || r > products->size()) return noSuchRecord(root);
    const QString from = products->takeAt(r - 1).Megnevezes.trimmed();
    const FileResult<Sides> before = readSides(root);
    if (!before) return before.status();
    const Sides after = follow(*before, from, std::nullopt, *products);
    if (after == *before) return productfile::remove(root, r);
    return replaceTogether(root, *products, *before, after);
}

} // namespace pultavo::sidefiles
