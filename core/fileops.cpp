#include "fileops.h"

#include "paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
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

bool fsyncPath(const QString& path, int flags)
{
    Fd fd(openRetrying(nativePath(path).constData(), flags));
    if (!fd.valid()) return false;
    if (::fsync(fd.get()) != 0) return false;
    return fd.close();
}

bool readAll(int fd, qint64 offset, qint64 length, QByteArray* out)
{
    out->resize(length);
    qint64 done = 0;
    while (done < length) {
        const ssize_t n = ::pread(fd, out->data() + done, size_t(length - done), off_t(offset + done));
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) break; // the end of the file
        done += n;
    }
    out->truncate(done);
    return true;
}

FileOps realOps;
FileOps* installedOps = nullptr;

QString folderOf(const QString& path) { return QFileInfo(path).absolutePath(); }

const QString WorkSuffix = QStringLiteral(".new");
const QString StagedSuffix = QStringLiteral(".fuggo");

// A rename cannot move a file from one file system to another.
bool sameFileSystem(const QString& a, const QString& b)
{
    struct stat sa {}, sb {};
    if (::stat(nativePath(a).constData(), &sa) != 0) return false;
    if (::stat(nativePath(b).constData(), &sb) != 0) return false;
    return sa.st_dev == sb.st_dev;
}

// The work files the system names itself; a target not listed gets ".new".
QString namedWorkFile(const QString& target)
{
    const QFileInfo info(target);
    if (info.fileName() == QLatin1String(files::Keszlet))
        return info.dir().filePath(QString::fromLatin1(files::KeszletMunka));
    // xx.dat lies in the working directory, unless a rename could not bring
    // it over to users.dat from there.
    if (info.fileName() == QLatin1String(files::Users)
        && sameFileSystem(workingDir(), info.absolutePath()))
        return inWorkingDir(QString::fromLatin1(files::UsersMunka));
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
           || name == QLatin1String(files::KeszletMunka) || name == QLatin1String(files::UsersMunka);
}

std::optional<QFileDevice::Permissions> permissionsOf(const QString& path)
{
    struct stat st {};
    if (::stat(nativePath(path).constData(), &st) != 0) return std::nullopt;
    return fromMode(st.st_mode);
}

std::optional<QByteArray> FileOps::read(const QString& path, qint64 offset, qint64 length)
{
    Fd fd(openRetrying(nativePath(path).constData(), O_RDONLY));
    if (!fd.valid()) return std::nullopt;
    if (length < 0) {
        struct stat st {};
        if (::fstat(fd.get(), &st) != 0) return std::nullopt;
        length = qMax<qint64>(0, qint64(st.st_size) - offset);
    }
    QByteArray bytes;
    if (!readAll(fd.get(), offset, length, &bytes)) return std::nullopt;
    return bytes;
}

bool FileOps::writeAt(const QString& path, qint64 offset, const QByteArray& data,
                      QFileDevice::Permissions permissions)
{
    Fd fd(openForWriting(path, permissions));
    if (!fd.valid()) return false;
    if (!writeAll(fd.get(), offset, data)) return false;
    return fd.close();
}

bool FileOps::truncate(const QString& path, qint64 length, QFileDevice::Permissions permissions)
{
    Fd fd(openForWriting(path, permissions));
    if (!fd.valid()) return false;
    int rc;
    do rc = ::ftruncate(fd.get(), off_t(length));
    while (rc != 0 && errno == EINTR);
    if (rc != 0) return false;
    return fd.close();
}

bool FileOps::syncFile(const QString& path) { return fsyncPath(path, O_RDONLY); }

bool FileOps::syncDir(const QString& dir) { return fsyncPath(dir, O_RDONLY | O_DIRECTORY); }

// syncfs reports the write-back errors of the file system since Linux 5.8.
bool FileOps::syncAll(const QString& dir)
{
    Fd fd(openRetrying(nativePath(dir).constData(), O_RDONLY | O_DIRECTORY));
    if (!fd.valid()) return false;
    if (::syncfs(fd.get()) != 0) return false;
    return fd.close();
}

bool FileOps::rename(const QString& from, const QString& to)
{
    return ::rename(nativePath(from).constData(), nativePath(to).constData()) == 0;
}

bool FileOps::remove(const QString& path) { return ::unlink(nativePath(path).constData()) == 0; }

bool FileOps::makeDir(const QString& path) { return QDir().mkpath(path); }

FileOps& fileOps() { return installedOps ? *installedOps : realOps; }

void setFileOps(FileOps* ops) { installedOps = ops; }

bool ensureFileExists(const QString& path, QFileDevice::Permissions permissions)
{
    const QFileInfo info(path);
    if (info.exists()) return info.isFile();
    // Writing nothing at offset 0 creates the file without touching one
    // that appeared in the meantime.
    return fileOps().writeAt(path, 0, QByteArray(), permissions);
}

bool writeInPlace(const QString& path, qint64 offset, const QByteArray& data,
                  QFileDevice::Permissions permissions)
{
    FileOps& ops = fileOps();
    return ops.writeAt(path, offset, data, permissions) && ops.syncFile(path);
}

bool fillSideFile(const QString& sidePath, const QString& target, const QByteArray& contents,
                  QFileDevice::Permissions permissions)
{
    if (permissions == QFileDevice::Permissions())
        permissions = permissionsOf(target).value_or(QFileDevice::Permissions());
    // Cut to nothing first, so stale records of a leftover never survive.
    FileOps& ops = fileOps();
    return ops.truncate(sidePath, 0, permissions)
           && (contents.isEmpty() || ops.writeAt(sidePath, 0, contents, permissions));
}

bool writeSideFile(const QString& sidePath, const QString& target, const QByteArray& contents,
                   QFileDevice::Permissions permissions)
{
    return fillSideFile(sidePath, target, contents, permissions) && fileOps().syncFile(sidePath);
}

bool replaceFile(const QString& path, const QByteArray& contents,
                 QFileDevice::Permissions permissions)
{
    FileOps& ops = fileOps();
    const QString workPath = sideFilePath(path, SideFile::Work);
    if (!writeSideFile(workPath, path, contents, permissions) || !ops.rename(workPath, path)) {
        // The old file is untouched; a half-written work file is of no use.
        if (QFileInfo::exists(workPath)) ops.remove(workPath);
        return false;
    }
    // The new contents are in place once the rename is done. A failed folder
    // sync only leaves the rename less durable against a power cut; reporting
    // it as a failure would invite a retry that deletes or inserts twice.
    ops.syncDir(folderOf(path));
    return true;
}

bool removeFile(const QString& path)
{
    FileOps& ops = fileOps();
    if (!ops.remove(path)) return false;
    ops.syncDir(folderOf(path));
    return true;
}

} // namespace pultavo
