#include "productfile.h"

#include "journal.h"
#include "recordfile.h"

#include <QFileInfo>

namespace pultavo::productfile {

namespace {
TypedRecordFile<KeszletRekord> file(const DataRoot& root) { return TypedRecordFile<KeszletRekord>(path(root)); }
} // namespace

QString path(const DataRoot& root) { return root.inWorkingDir(QString::fromLatin1(files::Keszlet)); }

int count(const DataRoot& root) { return file(root).count(); }

QList<KeszletRekord> readAll(const DataRoot& root) { return file(root).readAll(); }

FileResult<QList<KeszletRekord>> readAllExact(const DataRoot& root) { return file(root).readAllExact(); }

FileResult<KeszletRekord> read(const DataRoot& root, int n) { return file(root).read(n); }

// A closing left half done by a failing run is finished before the product
// file changes again (see journal::finishPendingClosing).
FileStatus write(const DataRoot& root, int n, const KeszletRekord& rec)
{
    if (const FileStatus pending = journal::finishPendingClosing(root, path(root)); !pending) return pending;
    return file(root).write(n, rec);
}

FileStatus append(const DataRoot& root, const KeszletRekord& rec)
{
    if (const FileStatus pending = journal::finishPendingClosing(root, path(root)); !pending) return pending;
    return file(root).append(rec);
}

// The survivors go into a fresh keszletx.dat (the product file's work file),
// which then takes the place of keszlet.dat in one rename: there is no
// moment without a product file.
FileStatus remove(const DataRoot& root, int r)
{
    if (const FileStatus pending = journal::finishPendingClosing(root, path(root)); !pending) return pending;
    auto read = readAllExact(root);
    if (!read) return read.error();
    QList<KeszletRekord> recs = std::move(*read);
    if (r < 1 || r > recs.size())
        return FileError{FileError::Operation::Write, path(root), 0, QStringLiteral("nincs ilyen sorszámú rekord")};
    recs.removeAt(r - 1);
    return replaceAll(root, recs);
}

FileStatus replaceAll(const DataRoot& root, const QList<KeszletRekord>& recs)
{
    if (const FileStatus pending = journal::finishPendingClosing(root, path(root)); !pending) return pending;
    return file(root).replaceAll(recs);
}

FileStatus replaceAllWith(const DataRoot& root, const QList<KeszletRekord>& recs, QList<journal::Staged> staged,
                          QList<journal::Step> steps)
{
    if (const FileStatus pending = journal::finishPendingClosing(root, path(root)); !pending) return pending;
    const journal::Journal products = journal::productJournal(root);
    // A change left by a dying run is finished first; its journal must not
    // be overwritten by this one.
    if (journal::Failure failure; !products.recover(&failure)) return failure;
    // The product file's rename comes last, as the journal's mark that all is done.
    const QString sheet = path(root);
    staged.append({sheet, TypedRecordFile<KeszletRekord>::image(recs), {}});
    steps.append({journal::Step::Replace, journal::stagedPath(sheet), sheet, {}, 0});
    const journal::Outcome done = journal::change(products, staged, steps);
    if (done.status == journal::Outcome::Completed) return {};
    FileError error = done.failure;
    error.mayHaveTakenEffect = done.status == journal::Outcome::NotFinished;
    return error;
}

FileStatus replaceAllWithUnit(const DataRoot& root, const QList<KeszletRekord>& recs, const QString& newUnit)
{
    const QString unitList = units::path(root);
    EgysegRekord unit;
    unit.Egyseg = newUnit;
    // The unit goes after the list's whole records.
    const QFileInfo units(unitList);
    const qint64 size = units.exists() ? units.size() : 0;
    using journal::Step;
    return replaceAllWith(root, recs, {{unitList, unit.toBytes(), {}}},
                          {{Step::Append, journal::stagedPath(unitList), unitList, {}, size - size % EgysegRekord::Size}});
}

} // namespace pultavo::productfile

namespace pultavo::intakelog {

QString path(const DataRoot& root) { return root.inWorkingDir(QString::fromLatin1(files::Vetelez)); }

int count(const DataRoot& root) { return TypedRecordFile<VetelezesRekord>(path(root)).count(); }

QList<VetelezesRekord> readAll(const DataRoot& root) { return TypedRecordFile<VetelezesRekord>(path(root)).readAll(); }

} // namespace pultavo::intakelog

namespace pultavo::units {

namespace {
TypedRecordFile<EgysegRekord> file(const DataRoot& root) { return TypedRecordFile<EgysegRekord>(path(root)); }
} // namespace

QString path(const DataRoot& root) { return root.inWorkingDir(QString::fromLatin1(files::Egysegek)); }

QStringList readAll(const DataRoot& root)
{
    QStringList names;
    for (const EgysegRekord& rec : file(root).readAll()) names.append(rec.Egyseg.trimmed());
    return names;
}

FileStatus append(const DataRoot& root, const QString& unit)
{
    EgysegRekord rec;
    rec.Egyseg = unit;
    return file(root).append(rec);
}

} // namespace pultavo::units
