#include "productfile.h"

#include "paths.h"
#include "recordfile.h"

namespace pultavo::productfile {

namespace {
TypedRecordFile<KeszletRekord> file() { return TypedRecordFile<KeszletRekord>(path()); }
} // namespace

QString path() { return inWorkingDir(QString::fromLatin1(files::Keszlet)); }

int count() { return file().count(); }

QList<KeszletRekord> readAll() { return file().readAll(); }

std::optional<QList<KeszletRekord>> readAllExact() { return file().readAllExact(); }

std::optional<KeszletRekord> read(int n) { return file().read(n); }

bool write(int n, const KeszletRekord& rec) { return file().write(n, rec); }

bool append(const KeszletRekord& rec) { return file().append(rec); }

// The records behind r move up one place. The new image is written whole and
// renamed into place, so an interrupted insert never leaves a record twice
// or a record missing.
bool insertBefore(int r, const KeszletRekord& rec)
{
    if (r < 1) return false;
    auto read = readAllExact();
    if (!read) return false;
    QList<KeszletRekord> recs = std::move(*read);
    if (r > recs.size()) return append(rec);
    recs.insert(r - 1, rec);
    return replaceAll(recs);
}

// The survivors go into a fresh keszletx.dat (the product file's work file),
// which then takes the place of keszlet.dat in one rename: there is no
// moment without a product file.
bool remove(int r)
{
    auto read = readAllExact();
    if (!read) return false;
    QList<KeszletRekord> recs = std::move(*read);
    if (r < 1 || r > recs.size()) return false;
    recs.removeAt(r - 1);
    return replaceAll(recs);
}

bool replaceAll(const QList<KeszletRekord>& recs) { return file().replaceAll(recs); }

} // namespace pultavo::productfile

namespace pultavo::intakelog {

QString path() { return inWorkingDir(QString::fromLatin1(files::Vetelez)); }

int count() { return TypedRecordFile<VetelezesRekord>(path()).count(); }

QList<VetelezesRekord> readAll() { return TypedRecordFile<VetelezesRekord>(path()).readAll(); }

} // namespace pultavo::intakelog

namespace pultavo::units {

namespace {
TypedRecordFile<EgysegRekord> file()
{
    return TypedRecordFile<EgysegRekord>(inWorkingDir(QString::fromLatin1(files::Egysegek)));
}
} // namespace

QStringList readAll()
{
    QStringList names;
    for (const EgysegRekord& rec : file().readAll()) names.append(rec.Egyseg.trimmed());
    return names;
}

bool append(const QString& unit)
{
    EgysegRekord rec;
    rec.Egyseg = unit;
    return file().append(rec);
}

} // namespace pultavo::units
