#include "users.h"

#include "core/fileops.h"
#include "core/journal.h"
#include "core/paths.h"
#include "core/recordfile.h"

namespace pultavo::users {

namespace {

TypedRecordFile<FelhasznaloRekord> usersFile() { return TypedRecordFile<FelhasznaloRekord>(path(), OwnerOnly); }

// A file's records with record 1 set to rec; nothing when the file cannot be
// read whole, so that a short read never costs the records it missed.
std::optional<QByteArray> withMaster(const QString& file, const FelhasznaloRekord& rec)
{
    auto recs = TypedRecordFile<FelhasznaloRekord>(file, OwnerOnly).readAllExact();
    if (!recs) return std::nullopt;
    if (recs->isEmpty()) recs->append(rec);
    else recs->first() = rec;
    return TypedRecordFile<FelhasznaloRekord>::image(*recs);
}

} // namespace

QString path() { return inProgramDir(QString::fromLatin1(files::Users)); }

QString biztPath() { return inSystemDir(QString::fromLatin1(files::Bizt)); }

int count() { return usersFile().count(); }

// Beyond the end: an all-zero record (no name, password 0, no rights).
FelhasznaloRekord read(int n) { return usersFile().read(n).value_or(FelhasznaloRekord{}); }

std::optional<std::int32_t> masterPassword()
{
    const auto file = usersFile();
    if (file.count() < 1) return 0;
    const std::optional<FelhasznaloRekord> master = file.read(1);
    if (!master) return std::nullopt;
    return master->Jelszo;
}

QList<FelhasznaloRekord> readAll() { return usersFile().readAll(); }

bool write(int n, const FelhasznaloRekord& rec) { return usersFile().write(n, rec); }

bool append(const FelhasznaloRekord& rec)
{
    const auto file = usersFile();
    if (file.count() > 0) return file.append(rec);
    // Record 1 stays reserved for the administrator, as zero bytes; both
    // records land in one replacement, so no half of them can be left behind.
    QByteArray image(FelhasznaloRekord::Size, '\0');
    image.append(rec.toBytes());
    return file.raw().replaceAll(image);
}

bool compact(int k)
{
    // Written back whole: a read that fell short must not cost the users it missed.
    auto read = usersFile().readAllExact();
    if (!read) return false;
    QList<FelhasznaloRekord> recs = std::move(*read);
    if (k < 1 || k > recs.size()) return false;
    recs.removeAt(k - 1);
    return replaceFile(path(), TypedRecordFile<FelhasznaloRekord>::image(recs), OwnerOnly);
}

// Both copies change together or neither does, even when the process dies
// between them: the journal's recovery at the next start completes or
// withdraws the change.
bool writeMaster(const FelhasznaloRekord& rec)
{
    const journal::Journal master = journal::masterJournal();
    // A change left by a dying run is finished first; its journal must not
    // be overwritten by this one.
    if (!master.recover()) return false;
    if (!fileOps().makeDir(systemDir())) return false;
    const auto users = withMaster(path(), rec);
    const auto bizt = withMaster(biztPath(), rec);
    if (!users || !bizt) return false;
    using journal::Step;
    const QList<Step> steps{{Step::Replace, journal::stagedPath(path()), path(), {}, 0},
                            {Step::Replace, journal::stagedPath(biztPath()), biztPath(), {}, 0}};
    const QList<journal::Staged> staged{{path(), *users, OwnerOnly}, {biztPath(), *bizt, OwnerOnly}};
    return journal::change(master, staged, steps).status == journal::Outcome::Completed;
}

} // namespace pultavo::users
