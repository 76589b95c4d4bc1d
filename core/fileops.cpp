#include "fileops.h"

#include "paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <memory>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pultavo {

namespace {

QByteArray nativePath(const QString& path) { return QFile::encodeName(path); }

// Qt's permission flags as a POSIX mode. The "user" flags are the owner's
// as seen by the running user, so they count as the owner's here.
mode_t toMode(QFileDevice::Permissions p)
{
    mode_t mode = 0;
    if (p & (QFileDevice::ReadOwner | QFileDevice::ReadUser)) mode |= S_IRUSR;
    if (p & (QFileDevice::WriteOwner | QFileDevice::WriteUser)) mode |= S_IWUSR;
    if (p & (QFileDevice::ExeOwner | QFileDevice::ExeUser)) mode |= S_IXUSR;
    if (p & QFileDevice::ReadGroup) mode |= S_IRGRP;
    if (p & QFileDevice::WriteGroup) mode |= S_IWGRP;
    if (p & QFileDevice::ExeGroup) mode |= S_IXGRP;
    if (p & QFileDevice::ReadOther) mode |= S_IROTH;
    if (p & QFileDevice::WriteOther) mode |= S_IWOTH;
    if (p & QFileDevice::ExeOther) mode |= S_IXOTH;
    return mode;
}

QFileDevice::Permissions fromMode(mode_t mode)
{
    QFileDevice::Permissions p;
    if (mode & S_IRUSR) p |= QFileDevice::ReadOwner | QFileDevice::ReadUser;
    if (mode & S_IWUSR) p |= QFileDevice::WriteOwner | QFileDevice::WriteUser;
    if (mode & S_IXUSR) p |= QFileDevice::ExeOwner | QFileDevice::ExeUser;
    if (mode & S_IRGRP) p |= QFileDevice::ReadGroup;
    if (mode & S_IWGRP) p |= QFileDevice::WriteGroup;
    if (mode & S_IXGRP) p |= QFileDevice::ExeGroup;
    if (mode & S_IROTH) p |= QFileDevice::ReadOther;
    if (mode & S_IWOTH) p |= QFileDevice::WriteOther;
    if (mode & S_IXOTH) p |= QFileDevice::ExeOther;
    return p;
}

// Closes a descriptor when it goes out of scope.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() { if (fd_ >= 0) ::close(fd_); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    // Closing can report a delayed write error; it counts as a failure.
    bool close() { const int fd = fd_; fd_ = -1; return ::close(fd) == 0; }

private:
    int fd_;
};

int openRetrying(const char* path, int flags, mode_t mode = 0)
{
    int fd;
    do fd = ::open(path, flags | O_CLOEXEC, mode);
    while (fd < 0 && errno == EINTR);
    return fd;
}

// Opens a file for writing, creating it when missing; -1 on failure. With
// permissions given the file has exactly those afterwards, created or not
// (the umask does not narrow them, and a file that had others is set to
// them); with none a new file gets the usual rw-rw-rw- less the umask.
// A work or staged file is opened without following a symbolic link: a link
// planted under its name must not redirect the write to another file.
int openForWriting(const QString& path, QFileDevice::Permissions permissions)
{
    const QByteArray native = nativePath(path);
    const bool exact = permissions != QFileDevice::Permissions();
    const mode_t mode = exact ? toMode(permissions) : 0666;
    const int noFollow = isSideFile(path) ? O_NOFOLLOW : 0;
    // O_EXCL never follows a link either.
    int fd = openRetrying(native.constData(), O_WRONLY | O_CREAT | O_EXCL, mode);
    if (fd < 0) {
        if (errno != EEXIST) return -1;
        fd = openRetrying(native.constData(), O_WRONLY | noFollow);
        if (fd < 0) return -1;
    }
    if (!exact) return fd;
    struct stat st {};
    // Changed only when they differ, so that a file owned by another user
    // but writable stays writable.
    if (::fstat(fd, &st) != 0 || ((st.st_mode & 07777) != mode && ::fchmod(fd, mode) != 0)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool writeAll(int fd, qint64 offset, const QByteArray& data)
{
    const char* p = data.constData();
    qint64 left = data.size();
    while (left > 0) {
        const ssize_t n = ::pwrite(fd, p, size_t(left), off_t(offset));
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        offset += n;
        left -= n;
    }
    return true;
}

FileStatus fsyncPath(const QString& path, int flags)
{
    using Op = FileError::Operation;
    Fd fd(openRetrying(nativePath(path).constData(), flags));
    if (!fd.valid()) return systemError(Op::Open, path);
    if (::fsync(fd.get()) != 0 || !fd.close()) return systemError(Op::Sync, path);
    return {};
}

// Reads `length` bytes from `offset` into `buffer` (not shared with any
// other), cut to what the file held.
bool readInto(int fd, qint64 offset, qint64 length, QByteArray& buffer)
{
    buffer.resize(length);
    qint64 done = 0;
    while (done < length) {
        const ssize_t n = ::pread(fd, buffer.data() + done, size_t(length - done), off_t(offset + done));
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) break; // the end of the file
        done += n;
    }
    buffer.truncate(done);
    return true;
}

// A read of a large file into fresh memory faults every page of it in
// (thousands for a year's intake log, more than the read itself costs), so
// the memory of the last large read is kept and reused once its reader has
// let it go. At most one such buffer a thread stays, the latest.
constexpr qint64 LargeRead = qint64(4) * 1024 * 1024;

bool readAll(int fd, qint64 offset, qint64 length, QByteArray* out)
{
    if (length < LargeRead) return readInto(fd, offset, length, *out);
    thread_local QByteArray spare;
    if (!spare.isDetached() || spare.capacity() < length) spare = QByteArray(length, Qt::Uninitialized);
    if (!readInto(fd, offset, length, spare)) return false;
    *out = spare;
    return true;
}

FileOps realOps;
FileOps* installedOps = nullptr;

QString folderOf(const QString& path) { return QFileInfo(path).absolutePath(); }

const QString WorkSuffix = QStringLiteral(".new");
const QString StagedSuffix = QStringLiteral(".fuggo");

// The work file the system names itself; any other target gets ".new"
// (users.dat names its xx.dat itself: it lies in another folder).
QString namedWorkFile(const QString& target)
{
    const QFileInfo info(target);
    if (info.fileName() == QLatin1String(KeszletDat))
        return info.dir().filePath(QString::fromLatin1(KeszletxDat));
    return target + WorkSuffix;
}

} // namespace

QString sideFilePath(const QString& target, SideFile kind)
{
    return kind == SideFile::Staged ? target + StagedSuffix : namedWorkFile(target);
}

bool isSideFile(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    return name.endsWith(WorkSuffix) || name.endsWith(StagedSuffix)
           || name == QLatin1String(KeszletxDat) || name == QLatin1String(XxDat);
}

namespace {

// The system's reasons this program meets, in Hungarian.
QString hungarianReason(int code)
{
    switch (code) {
    case ENOENT: return QStringLiteral("nincs ilyen fájl vagy mappa");
    case EACCES:
    case EPERM: return QStringLiteral("nincs hozzá jogosultság");
    case EIO: return QStringLiteral("írási vagy olvasási hiba a lemezen");
    case ENOSPC: return QStringLiteral("nincs több hely a lemezen");
    case EDQUOT: return QStringLiteral("elfogyott a felhasználó lemezkvótája");
    case EROFS: return QStringLiteral("a lemez csak olvasható");
    case EEXIST: return QStringLiteral("már van ilyen nevű fájl");
    case ENOTDIR: return QStringLiteral("az elérési út egy része nem mappa");
    case EISDIR: return QStringLiteral("mappa, nem fájl");
    case ENOTEMPTY: return QStringLiteral("a mappa nem üres");
    case EBUSY:
    case ETXTBSY: return QStringLiteral("a fájlt más használja");
    case EMFILE:
    case ENFILE: return QStringLiteral("túl sok a megnyitott fájl");
    case ENAMETOOLONG: return QStringLiteral("túl hosszú a fájl neve");
    case ELOOP: return QStringLiteral("túl sok szimbolikus hivatkozás az elérési útban");
    case EXDEV: return QStringLiteral("a fájl nem vihető át másik lemezre");
    case ENOMEM: return QStringLiteral("kevés a memória");
    case EINVAL: return QStringLiteral("érvénytelen művelet");
    case EFBIG: return QStringLiteral("a fájl túl nagy ahhoz, hogy a program adatfájlja legyen");
    default: return QString();
    }
}

QString operationText(FileError::Operation operation)
{
    using Op = FileError::Operation;
    switch (operation) {
    case Op::Open: return QStringLiteral("nem nyitható meg");
    case Op::Read: return QStringLiteral("nem olvasható");
    case Op::Write: return QStringLiteral("nem írható");
    case Op::Truncate: return QStringLiteral("hossza nem állítható be");
    case Op::Sync: return QStringLiteral("nem menthető a lemezre");
    case Op::Rename: return QStringLiteral("nem nevezhető át");
    case Op::Remove: return QStringLiteral("nem törölhető");
    case Op::MakeDir: return QStringLiteral("mappa nem hozható létre");
    case Op::List: return QStringLiteral("mappa nem olvasható");
    case Op::Stat: return QStringLiteral("adatai nem kérdezhetők le");
    }
    return QString();
}

} // namespace

QString FileError::reason() const
{
    if (code == 0) return detail;
    const QString hungarian = hungarianReason(code);
    return hungarian.isEmpty() ? QString::fromLocal8Bit(std::strerror(code)) : hungarian;
}

QString FileError::text() const
{
    QString line = file + QStringLiteral(": ") + operationText(operation);
    const QString why = reason();
    if (!why.isEmpty()) line += QStringLiteral(" (") + why + u')';
    return line;
}

FileError systemError(FileError::Operation operation, const QString& file)
{
    return FileError{operation, file, errno, QString()};
}

bool sameFileSystem(const QString& a, const QString& b)
{
    struct stat sa {}, sb {};
    if (::stat(nativePath(a).constData(), &sa) != 0) return false;
    if (::stat(nativePath(b).constData(), &sb) != 0) return false;
    return sa.st_dev == sb.st_dev;
}

std::optional<QFileDevice::Permissions> permissionsOf(const QString& path)
{
    struct stat st {};
    if (::stat(nativePath(path).constData(), &st) != 0) return std::nullopt;
    return fromMode(st.st_mode);
}

FileResult<QByteArray> FileOps::read(const QString& path, qint64 offset, qint64 length)
{
    using Op = FileError::Operation;
    Fd fd(openRetrying(nativePath(path).constData(), O_RDONLY));
    if (!fd.valid()) return systemError(Op::Open, path);
    if (length < 0) {
        struct stat st {};
        if (::fstat(fd.get(), &st) != 0) return systemError(Op::Read, path);
        length = qMax<qint64>(0, qint64(st.st_size) - offset);
    }
    if (length > MaxReadSize) return FileError{Op::Read, path, EFBIG, QString()};
    QByteArray bytes;
    if (!readAll(fd.get(), offset, length, &bytes)) return systemError(Op::Read, path);
    return bytes;
}

FileStatus FileOps::writeAt(const QString& path, qint64 offset, const QByteArray& data,
                            QFileDevice::Permissions permissions)
{
    using Op = FileError::Operation;
    Fd fd(openForWriting(path, permissions));
    if (!fd.valid()) return systemError(Op::Open, path);
    if (!writeAll(fd.get(), offset, data) || !fd.close()) return systemError(Op::Write, path);
    return {};
}

FileStatus FileOps::truncate(const QString& path, qint64 length, QFileDevice::Permissions permissions)
{
    using Op = FileError::Operation;
    Fd fd(openForWriting(path, permissions));
    if (!fd.valid()) return systemError(Op::Open, path);
    int rc;
    do rc = ::ftruncate(fd.get(), off_t(length));
    while (rc != 0 && errno == EINTR);
    if (rc != 0 || !fd.close()) return systemError(Op::Truncate, path);
    return {};
}

FileStatus FileOps::syncFile(const QString& path) { return fsyncPath(path, O_RDONLY); }

FileStatus FileOps::syncDir(const QString& dir) { return fsyncPath(dir, O_RDONLY | O_DIRECTORY); }

FileStatus FileOps::rename(const QString& from, const QString& to)
{
    if (::rename(nativePath(from).constData(), nativePath(to).constData()) != 0)
        return systemError(FileError::Operation::Rename, to);
    return {};
}

FileStatus FileOps::remove(const QString& path)
{
    if (::unlink(nativePath(path).constData()) != 0) return systemError(FileError::Operation::Remove, path);
    return {};
}

FileStatus FileOps::makeDir(const QString& path)
{
    errno = 0;
    if (!QDir().mkpath(path)) return systemError(FileError::Operation::MakeDir, path);
    return {};
}

FileResult<FileStat> FileOps::stat(const QString& path)
{
    struct stat st {};
    if (::stat(nativePath(path).constData(), &st) != 0) return systemError(FileError::Operation::Stat, path);
    return FileStat{S_ISREG(st.st_mode), S_ISDIR(st.st_mode), qint64(st.st_size)};
}

FileResult<QStringList> FileOps::list(const QString& dir)
{
    using Op = FileError::Operation;
    DIR* folder = ::opendir(nativePath(dir).constData());
    if (!folder) return systemError(Op::List, dir);
    const std::unique_ptr<DIR, int (*)(DIR*)> closer(folder, ::closedir);
    QStringList names;
    // readdir tells the end and a failure apart only by errno.
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(folder);
        if (!entry) break;
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..") names.append(QFile::decodeName(name));
    }
    if (errno != 0) return systemError(Op::List, dir);
    return names;
}

FileOps& fileOps() { return installedOps ? *installedOps : realOps; }

void setFileOps(FileOps* ops) { installedOps = ops; }

FileError shortRead(const QString& path)
{
    return FileError{FileError::Operation::Read, path, 0, QStringLiteral("a fájl nem olvasható végig")};
}

FileResult<QByteArray> readWhole(const QString& path)
{
    const auto bytes = fileOps().read(path);
    if (bytes && bytes->size() != QFileInfo(path).size()) return shortRead(path);
    return bytes;
}

FileResult<qint64> regularFileSize(const QString& path)
{
    struct stat st {};
    if (::stat(nativePath(path).constData(), &st) != 0) return systemError(FileError::Operation::Open, path);
    if (!S_ISREG(st.st_mode)) return FileError{FileError::Operation::Open, path, EISDIR, QString()};
    return qint64(st.st_size);
}

FileStatus ensureFileExists(const QString& path, QFileDevice::Permissions permissions)
{
    // One look at the disk (a file is opened for every read of a record file).
    const FileResult<qint64> size = regularFileSize(path);
    if (size) return {};
    if (size.error().code == EISDIR) return size.error();
    // Writing nothing at offset 0 creates the file without touching one
    // that appeared in the meantime. Its name is made durable at once: the
    // records written into it later sync only the file, and a power cut
    // would otherwise take the file with them away.
    if (FileStatus made = fileOps().writeAt(path, 0, QByteArray(), permissions); !made) return made;
    return fileOps().syncDir(folderOf(path));
}

FileStatus writeInPlace(const QString& path, qint64 offset, const QByteArray& data,
                        QFileDevice::Permissions permissions)
{
    FileOps& ops = fileOps();
    if (FileStatus written = ops.writeAt(path, offset, data, permissions); !written) return written;
    return ops.syncFile(path);
}

FileStatus fillSideFile(const QString& sidePath, const QString& target, const QByteArray& contents,
                        QFileDevice::Permissions permissions)
{
    if (permissions == QFileDevice::Permissions())
        permissions = permissionsOf(target).value_or(QFileDevice::Permissions());
    // Cut to nothing first, so stale records of a leftover never survive.
    FileOps& ops = fileOps();
    if (FileStatus cut = ops.truncate(sidePath, 0, permissions); !cut) return cut;
    if (!contents.isEmpty())
        if (FileStatus written = ops.writeAt(sidePath, 0, contents, permissions); !written) return written;
    return {};
}

FileStatus writeSideFile(const QString& sidePath, const QString& target, const QByteArray& contents,
                         QFileDevice::Permissions permissions)
{
    if (FileStatus filled = fillSideFile(sidePath, target, contents, permissions); !filled) return filled;
    return fileOps().syncFile(sidePath);
}

FileStatus replaceFile(const QString& path, const QByteArray& contents,
                       QFileDevice::Permissions permissions, const QString& workFile)
{
    FileOps& ops = fileOps();
    const QString workPath = workFile.isEmpty() ? sideFilePath(path, SideFile::Work) : workFile;
    FileStatus status = writeSideFile(workPath, path, contents, permissions);
    if (status) status = ops.rename(workPath, path);
    if (!status) {
        // The old file is untouched; a half-written work file is of no use.
        if (QFileInfo::exists(workPath)) (void)ops.remove(workPath);
        return status;
    }
    // The new contents are in place once the rename is done. A failed folder
    // sync only leaves the rename less durable against a power cut; reporting
    // it as a failure would invite a retry that deletes or inserts twice.
    (void)ops.syncDir(folderOf(path));
    return {};
}

FileStatus makeDurableDir(const QString& path)
{
    // The missing levels, the outermost last.
    QStringList missing;
    for (QString level = QDir::cleanPath(QFileInfo(path).absoluteFilePath()); !QFileInfo(level).isDir();
         level = folderOf(level)) {
        missing.append(level);
        if (folderOf(level) == level) break;
    }
    if (missing.isEmpty()) return {};
    FileOps& ops = fileOps();
    if (FileStatus made = ops.makeDir(path); !made) return made;
    // Outermost first: an inner entry is of no use in a folder a power cut may lose.
    for (auto level = missing.crbegin(); level != missing.crend(); ++level)
        if (FileStatus synced = ops.syncDir(folderOf(*level)); !synced) return synced;
    return {};
}

FileStatus removeFile(const QString& path)
{
    FileOps& ops = fileOps();
    if (FileStatus removed = ops.remove(path); !removed) return removed;
    (void)ops.syncDir(folderOf(path));
    return {};
}

} // namespace pultavo
