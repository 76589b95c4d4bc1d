/*
 * Reads and changes the product file and the unit list, and reads the intake log, as typed records
 * over TypedRecordFile. No state is kept between calls: the functions find their files through the
 * root they are given. Single records are written in place, a deletion or new order replaces the
 * whole file, and a change that spans several files goes through the product journal. Product
 * changes first finish a pending closing, except writeProductOver(), which leaves that to its
 * caller.
 */
#include "productfile.h"

#include "journal.h"
#include "recordfile.h"

#include <QFileInfo>

namespace pultavo {

namespace {
TypedRecordFile<KeszletRekord> productRecords(const DataRoot& root) { return TypedRecordFile<KeszletRekord>(productFilePath(root)); }
} // namespace

QString productFilePath(const DataRoot& root) { return root.inWorkingDir(QString::fromLatin1(KeszletDat)); }

// Counting creates a missing file empty; a partial record at the end is not counted.
int productCount(const DataRoot& root) { return productRecords(root).count(); }

// An empty list may also mean a failed read, so code that writes the list back needs
// readProductsExact().
QList<KeszletRekord> readProducts(const DataRoot& root) { return productRecords(root).readAll(); }

FileResult<QList<KeszletRekord>> readProductsExact(const DataRoot& root) { return productRecords(root).readAllExact(); }

FileResult<KeszletRekord> readProduct(const DataRoot& root, int n) { return productRecords(root).read(n); }

// A closing left half done by a failing run is finished before the product
// file changes again (see finishPendingClosingBefore).
FileStatus writeProduct(const DataRoot& root, int n, const KeszletRekord& rec)
{
    if (const FileStatus pending = finishPendingClosingBefore(root, productFilePath(root)); !pending) return pending;
    // n may be count + 1, which appends.
    return productRecords(root).write(n, rec);
}

FileResult<StoredProduct> readStoredProduct(const DataRoot& root, int n)
{
    const TypedRecordFile<KeszletRekord> products = productRecords(root);
    FileResult<QByteArray> bytes = products.raw().read(n);
    if (!bytes) return bytes.error();
    // Record and bytes come from the same read, so the bytes are exactly what the record was
    // decoded from.
    return StoredProduct{n, KeszletRekord::fromBytes(bytes->constData()), *bytes};
}

FileStatus writeProductOver(const DataRoot& root, const StoredProduct& stored, const KeszletRekord& rec)
{
    // A failed write puts stored.bytes back without reading the record again, so `stored` must
    // still match the file. A deletion in between shifts the record numbers and makes recNo point
    // at another product.
    return productRecords(root).raw().writeOver(stored.recNo, rec.toBytes(), stored.bytes);
}

FileStatus appendProduct(const DataRoot& root, const KeszletRekord& rec)
{
    if (const FileStatus pending = finishPendingClosingBefore(root, productFilePath(root)); !pending) return pending;
    return productRecords(root).append(rec);
}

// The survivors go into a fresh keszletx.dat (the product file's work file),
// which then takes the place of keszlet.dat in one rename: there is no
// moment without a product file.
FileStatus removeProduct(const DataRoot& root, int r)
{
    if (const FileStatus pending = finishPendingClosingBefore(root, productFilePath(root)); !pending) return pending;
    // The exact read reports an unreadable file as such; readProducts() would give an empty list,
    // and the failure would look like a wrong record number.
    auto read = readProductsExact(root);
    if (!read) return read.error();
    QList<KeszletRekord> recs = std::move(*read);
    if (r < 1 || r > recs.size())
        return FileError{FileError::Operation::Write, productFilePath(root), 0, QStringLiteral("nincs ilyen sorszámú rekord")};
    // Records are numbered from 1, the list from 0. Removing record 2 of 4 turns records 3 and 4
    // into 2 and 3.
    recs.removeAt(r - 1);
    return replaceProducts(root, recs);
}

FileStatus replaceProducts(const DataRoot& root, const QList<KeszletRekord>& recs)
{
    if (const FileStatus pending = finishPendingClosingBefore(root, productFilePath(root)); !pending) return pending;
    // An empty list is accepted and leaves an empty file.
    return productRecords(root).replaceAll(recs);
}

FileStatus replaceProductsWith(const DataRoot& root, const QList<KeszletRekord>& recs, QList<StagedFile> staged,
                           QList<JournalStep> steps)
{
    if (const FileStatus pending = finishPendingClosingBefore(root, productFilePath(root)); !pending) return pending;
    // Recovery must come before anything of this change is staged, and its failure ends the call
    // with the new change not begun.
    const Journal products = productJournal(root);
    // A change left by a dying run is finished first; its journal must not
    // be overwritten by this one.
    if (FileError failure; !products.recover(&failure)) return failure;
    // The product file's rename comes last, as the journal's mark that all is done.
    const QString sheet = productFilePath(root);
    staged.append({sheet, TypedRecordFile<KeszletRekord>::image(recs), {}});
    // The step takes its source from stagedPath(sheet), the counterpart of the entry staged just
    // above; the two must name the same target.
    steps.append({JournalStep::Replace, stagedPath(sheet), sheet, {}, 0});
    const JournalOutcome done = changeThroughJournal(products, staged, steps);
    if (done.status == JournalOutcome::Completed) return {};
    FileError error = done.failure;
    // NotFinished means the journal stays and the next start may complete the change, so the
    // caller must not take this failure for an unchanged file.
    error.mayHaveTakenEffect = done.status == JournalOutcome::NotFinished;
    return error;
}

FileStatus replaceProductsWithUnit(const DataRoot& root, const QList<KeszletRekord>& recs, const QString& newUnit)
{
    const QString unitList = unitsFilePath(root);
    EgysegRekord unit;
    unit.Egyseg = newUnit;
    // The unit goes after the list's whole records.
    const QFileInfo units(unitList);
    // A missing unit list counts as length 0, so the new unit becomes its first record.
    const qint64 size = units.exists() ? units.size() : 0;
    // The last value is the end of the whole records: with a record size of 20, say, a file of 50
    // bytes gives 50 - 10 = 40, and the partial tail is not kept in front of the new unit.
    return replaceProductsWith(root, recs, {{unitList, unit.toBytes(), {}}},
                               {{JournalStep::Append, stagedPath(unitList), unitList, {}, size - size % EgysegRekord::Size}});
}


QString intakeLogPath(const DataRoot& root) { return root.inWorkingDir(QString::fromLatin1(VetelezDat)); }

int intakeLogCount(const DataRoot& root) { return TypedRecordFile<VetelezesRekord>(intakeLogPath(root)).count(); }

QList<VetelezesRekord> readIntakeLog(const DataRoot& root) { return TypedRecordFile<VetelezesRekord>(intakeLogPath(root)).readAll(); }


namespace {
TypedRecordFile<EgysegRekord> unitRecords(const DataRoot& root) { return TypedRecordFile<EgysegRekord>(unitsFilePath(root)); }
} // namespace

QString unitsFilePath(const DataRoot& root) { return root.inWorkingDir(QString::fromLatin1(EgysegekDat)); }

QStringList readUnits(const DataRoot& root)
{
    QStringList names;
    // Blank names are kept as empty strings, so that entry i still belongs to record i + 1.
    for (const EgysegRekord& rec : unitRecords(root).readAll()) names.append(rec.Egyseg.trimmed());
    return names;
}

FileStatus appendUnit(const DataRoot& root, const QString& unit)
{
    EgysegRekord rec;
    rec.Egyseg = unit;
    // Changes the unit list alone, without the journal, and does not look for a duplicate. When
    // products must change together with the list, replaceProductsWithUnit() keeps the two in
    // step.
    return unitRecords(root).append(rec);
}

} // namespace pultavo
