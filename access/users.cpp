#include "users.h"

#include "core/fileops.h"
#include "core/instancelock.h"
#include "core/journal.h"
#include "core/paths.h"
#include "core/recordfile.h"

#include <QLockFile>

namespace pultavo::access {

namespace {

TypedRecordFile<FelhasznaloRekord> usersFile(const DataRoot& root)
{
    return TypedRecordFile<FelhasznaloRekord>(usersFilePath(root), OwnerOnly);
}

// xx.dat lies in the working directory, unless a rename could not bring it
// over to users.dat from there.
QString workPath(const DataRoot& root)
{
    if (sameFileSystem(root.workingDir(), root.programDir()))
        return root.inWorkingDir(QString::fromLatin1(XxDat));
    return sideFilePath(usersFilePath(root), SideFile::Work);
}

FileStatus replaceUsers(const DataRoot& root, const QByteArray& image)
{
    return replaceFile(usersFilePath(root), image, OwnerOnly, workPath(root));
}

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

QString usersFilePath(const DataRoot& root) { return root.inProgramDir(QString::fromLatin1(UsersDat)); }

QString biztPath(const DataRoot& root) { return root.inSystemDir(QString::fromLatin1(BiztfileDat)); }

int userCount(const DataRoot& root) { return usersFile(root).count(); }

// Beyond the end: an all-zero record (no name, password 0, no rights).
FelhasznaloRekord readUser(const DataRoot& root, int n)
{
    return usersFile(root).read(n).value_or(FelhasznaloRekord{});
}

std::optional<std::int32_t> masterPassword(const DataRoot& root)
{
    const auto file = usersFile(root);
    if (file.count() < 1) return 0;
    const auto master = file.read(1);
    if (!master) return std::nullopt;
    return master->Jelszo;
}

QList<FelhasznaloRekord> readUsers(const DataRoot& root) { return usersFile(root).readAll(); }

FileResult<QList<FelhasznaloRekord>> readUsersExact(const DataRoot& root) { return usersFile(root).readAllExact(); }

FileStatus writeUser(const DataRoot& root, int n, const FelhasznaloRekord& rec) { return usersFile(root).write(n, rec); }

FileStatus appendUser(const DataRoot& root, const FelhasznaloRekord& rec)
{
    const auto file = usersFile(root);
    if (file.count() > 0) return file.append(rec);
    // Record 1 stays reserved for the administrator, as zero bytes; both
    // records land in one replacement, so no half of them can be left behind.
    QByteArray image(FelhasznaloRekord::Size, '\0');
    image.append(rec.toBytes());
    return replaceUsers(root, image);
}

FileStatus compactUsers(const DataRoot& root, int k)
{
    // Written back whole: a read that fell short must not cost the users it missed.
    auto read = usersFile(root).readAllExact();
    if (!read) return read.error();
    QList<FelhasznaloRekord> recs = std::move(*read);
    if (k < 1 || k > recs.size())
        return FileError{FileError::Operation::Write, usersFilePath(root), 0, QStringLiteral("nincs ilyen sorszámú rekord")};
    recs.removeAt(k - 1);
    return replaceUsers(root, TypedRecordFile<FelhasznaloRekord>::image(recs));
}

// Both copies change together or neither does, even when the process dies
// between them: the journal's recovery at the next start completes or
// withdraws the change.
bool writeMaster(const DataRoot& root, const FelhasznaloRekord& rec)
{
    const Journal master = masterJournal(root);
    if (!makeDurableDir(root.systemDir())) return false;
    // The system folder is shared with other installations: none of them
    // may clean it up or change the safety copy while this change runs.
    const std::unique_ptr<QLockFile> system = lockSystemFolder(root, SystemLockWait);
    if (!system) return false;
    // A change left by a dying run is finished first; its journal must not
    // be overwritten by this one.
    if (!master.recover()) return false;
    const QString users = usersFilePath(root), bizt = biztPath(root);
    const auto usersImage = withMaster(users, rec);
    const auto biztImage = withMaster(bizt, rec);
    if (!usersImage || !biztImage) return false;
    const QList<JournalStep> steps{{JournalStep::Replace, stagedPath(users), users, {}, 0},
                            {JournalStep::Replace, stagedPath(bizt), bizt, {}, 0}};
    const QList<StagedFile> staged{{users, *usersImage, OwnerOnly}, {bizt, *biztImage, OwnerOnly}};
    return changeThroughJournal(master, staged, steps).status == JournalOutcome::Completed;
}

} // namespace pultavo::access
