/*
 * Saves or deletes one product row and carries the barcodes, par levels and bottle weights filed
 * under its name along. A save compares the trimmed old name with the new one as it will be
 * stored; equal names end in a write of the product alone. A new name or a deletion builds the
 * whole product list as it will stand, and sidesFollowing derives the side records from it. If
 * these equal what was read, one plain product write is enough; otherwise replaceTogether changes
 * the files through the journal.
 */
#include "sidefiles.h"

#include "core/fixedtext.h"
#include "core/journal.h"
#include "core/productfile.h"
#include "core/recordfile.h"
#include "stock/namedpair.h"

#include <algorithm>

namespace pultavo::stock {

namespace {

constexpr int NameWidth = 30;

// Only the product's side is trimmed, so name must come in trimmed: a row "Tea  " matches "Tea",
// but a search for "Tea " finds nothing. Case counts.
bool carries(const QList<KeszletRekord>& products, const QString& name)
{
    return std::any_of(products.cbegin(), products.cend(),
                       [&](const KeszletRekord& p) { return p.Megnevezes.trimmed() == name; });
}

// The first failed read ends it with that error. A list taken as empty in its place would later be
// compared and could be written back.
FileResult<SideRecords> readSides(const DataRoot& root)
{
    FileResult<QList<BarcodeEntry>> codes = readBarcodes(root);
    if (!codes) return codes.error();
    FileResult<QList<ParLevel>> levels = readParLevels(root);
    if (!levels) return levels.error();
    FileResult<QList<BottleWeight>> weights = readBottleWeights(root);
    if (!weights) return weights.error();
    return SideRecords{std::move(*codes), std::move(*levels), std::move(*weights)};
}

// The product file and the side files that changed, through the journal.
FileStatus replaceTogether(const DataRoot& root, const QList<KeszletRekord>& products, const SideRecords& before,
                           const SideRecords& after)
{
    QList<StagedFile> staged;
    if (after.codes != before.codes) staged.append({barcodeFilePath(root), barcodeFileImage(after.codes), {}});
    if (after.levels != before.levels) staged.append({parLevelFilePath(root), parLevelFileImage(after.levels), {}});
    if (after.weights != before.weights)
        staged.append({bottleWeightFilePath(root), bottleWeightFileImage(after.weights), {}});
    QList<JournalStep> steps;
    // A side file's step names its staged copy and the file it replaces. The products have no step
    // here; replaceProductsWith is handed their list itself.
    for (const StagedFile& s : staged)
        steps.append(JournalStep{JournalStep::Replace, stagedPath(s.target), s.target, {}, 0});
    return replaceProductsWith(root, products, staged, steps);
}

// A closing left half done is finished before the products are read: the
// file written back holds its rolled rows, never older ones.
FileStatus closingFinished(const DataRoot& root)
{
    return finishPendingClosingBefore(root, productFilePath(root));
}

FileError noSuchRecord(const DataRoot& root)
{
    return FileError{FileError::Operation::Write, productFilePath(root), 0,
                     QStringLiteral("nincs ilyen sorszámú rekord")};
}

// A product renamed: its barcodes and par level follow it, unless another
// product still carries the old name.
FileStatus writeRenamed(const DataRoot& root, int n, const QString& from, const QString& to, const KeszletRekord& rec)
{
    FileResult<QList<KeszletRekord>> products = readProductsExact(root);
    if (!products) return products.status();
    const FileResult<SideRecords> before = readSides(root);
    if (!before) return before.status();
    // Records count from 1, so n equal to the size is the last row, at index n - 1.
    if (n > products->size()) return noSuchRecord(root);
    (*products)[n - 1] = rec;
    // The list must already hold rec here: with the old row still in it, carries would find the
    // old name and nothing would follow the rename.
    const SideRecords after = sidesFollowing(*before, from, to, *products);
    if (after == *before) return writeProduct(root, n, rec);
    return replaceTogether(root, *products, *before, after);
}

} // namespace

// Encoding and decoding again gives the name a later read would return, so two names that differ
// only beyond the width count as no rename.
QString storedName(const QString& name)
{
    return decodeFixed(encodeFixed(name, NameWidth).constData(), NameWidth);
}

SideRecords sidesFollowing(const SideRecords& before, const QString& from, const std::optional<QString>& to,
             const QList<KeszletRekord>& after)
{
    // With two rows named "Tea" and one renamed, the other still matches; the unchanged records
    // tell the caller to do the plain write.
    if (carries(after, from)) return before;
    SideRecords sides = before;
    followName(sides.levels, from, to);
    followName(sides.weights, from, to);
    if (!to) {
        sides.codes.removeIf([&](const BarcodeEntry& e) { return e.name == from; });
        return sides;
    }
    // Several codes may name one product, so the loop runs on after a match.
    for (BarcodeEntry& e : sides.codes)
        if (e.name == from) e.name = *to;
    return sides;
}

FileStatus writeProductWithSides(const DataRoot& root, int n, const KeszletRekord& rec)
{
    if (FileStatus pending = closingFinished(root); !pending) return pending;
    const FileResult<KeszletRekord> stored = readProduct(root, n);
    // A record past the end carries no name; one that cannot be read may
    // carry codes and a level, which a plain write would leave behind.
    if (!stored && n >= 1 && n <= productCount(root)) return stored.status();
    const QString from = stored ? stored->Megnevezes.trimmed() : QString();
    const QString to = storedName(rec.Megnevezes);
    if (!stored || from == to) return writeProduct(root, n, rec);
    return writeRenamed(root, n, from, to, rec);
}

FileStatus writeProductWithSides(const DataRoot& root, const StoredProduct& stored, const KeszletRekord& rec)
{
    const QString from = stored.record.Megnevezes.trimmed();
    const QString to = storedName(rec.Megnevezes);
    if (from == to) return writeProductOver(root, stored, rec);
    // Of stored, a rename uses just the number and the old name; the list is read anew.
    return writeRenamed(root, stored.recNo, from, to, rec);
}

FileStatus removeProductWithSides(const DataRoot& root, int r)
{
    if (FileStatus pending = closingFinished(root); !pending) return pending;
    FileResult<QList<KeszletRekord>> products = readProductsExact(root);
    if (!products) return products.status();
    if (r < 1 || r > products->size()) return noSuchRecord(root);
    // takeAt also removes the row, so from here on products is the list after the deletion, as
    // sidesFollowing needs it.
    const QString from = products->takeAt(r - 1).Megnevezes.trimmed();
    const FileResult<SideRecords> before = readSides(root);
    if (!before) return before.status();
    const SideRecords after = sidesFollowing(*before, from, std::nullopt, *products);
    if (after == *before) return removeProduct(root, r);
    return replaceTogether(root, *products, *before, after);
}

} // namespace pultavo::stock
