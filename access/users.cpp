#include "users.h"

#include "core/fileops.h"
#include "core/paths.h"
#include "core/recordfile.h"

#include <QFile>

#include <sys/stat.h>

namespace pultavo::users {

namespace {

TypedRecordFile<FelhasznaloRekord> usersFile() { return TypedRecordFile<FelhasznaloRekord>(path(), OwnerOnly); }

// A rename cannot move a file from one file system to another; the work
// file then has to lie beside users.dat instead of in the working directory.
bool sameFileSystem(const QString& a, const QString& b)
{
    struct stat sa {}, sb {};
    if (::stat(QFile::encodeName(a).constData(), &sa) != 0) return false;
    if (::stat(QFile::encodeName(b).constData(), &sb) != 0) return false;
    return sa.st_dev == sb.st_dev;
}

// The work file of a compaction: xx.dat in the working directory, or
// users.dat.new beside users.dat when the two folders lie on different file
// systems.
QString compactionWorkFile()
{
    if (sameFileSystem(workingDir(), programDir()))
        return inWorkingDir(QString::fromLatin1(files::UsersMunka));
    return path() + QStringLiteral(".new");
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
    return replaceFileVia(path(), compactionWorkFile(), TypedRecordFile<FelhasznaloRekord>::image(recs),
                          OwnerOnly);
}

bool writeMaster(const FelhasznaloRekord& rec)
{
    if (!write(1, rec)) return false;
    if (!fileOps().makeDir(systemDir())) return false;
    return TypedRecordFile<FelhasznaloRekord>(biztPath(), OwnerOnly).write(1, rec);
}

} // namespace pultavo::users
