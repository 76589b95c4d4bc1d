#include "fileops.h"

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

// Opens a file for writing, creating it when missing; -1 on failure. A file
// created here gets exactly `permissions` (the umask does not narrow them);
// with no permissions given it gets the usual rw-rw-rw- less the umask.
// `enforce` also applies the permissions to an existing file.
int openForWriting(const QString& path, QFileDevice::Permissions permissions, bool enforce)
{
    const QByteArray native = nativePath(path);
    const bool exact = permissions != QFileDevice::Permissions();
    const mode_t mode = exact ? toMode(permissions) : 0666;
    int fd = openRetrying(native.constData(), O_WRONLY | O_CREAT | O_EXCL, mode);
    const bool created = fd >= 0;
    if (!created) {
        if (errno != EEXIST) return -1;
        fd = openRetrying(native.constData(), O_WRONLY);
        if (fd < 0) return -1;
    }
    if (exact && (created || enforce) && ::fchmod(fd, mode) != 0) {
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

FileOps realOps;
FileOps* installedOps = nullptr;

QString folderOf(const QString& path) { return QFileInfo(path).absolutePath(); }

// Writes the new contents into the work file from its start. A leftover work
// file is cut to nothing first, so stale records never survive into it.
bool writeWorkFile(const QString& workPath, const QByteArray& contents,
                   QFileDevice::Permissions permissions)
{
    FileOps& ops = fileOps();
    return ops.truncate(workPath, 0, permissions)
        && ops.writeAt(workPath, 0, contents, permissions)
        && ops.syncFile(workPath);
}

} // namespace

bool FileOps::writeAt(const QString& path, qint64 offset, const QByteArray& data,
                      QFileDevice::Permissions permissions)
{
    Fd fd(openForWriting(path, permissions, false));
    if (!fd.valid()) return false;
    if (!writeAll(fd.get(), offset, data)) return false;
    return fd.close();
}

// A file truncated with permissions gets them even when it already existed:
// the work files of a replacement are truncated first, and the file they
// become must carry the permissions asked for, whatever a leftover had.
bool FileOps::truncate(const QString& path, qint64 length, QFileDevice::Permissions permissions)
{
    Fd fd(openForWriting(path, permissions, true));
    if (!fd.valid()) return false;
    int rc;
    do rc = ::ftruncate(fd.get(), off_t(length));
    while (rc != 0 && errno == EINTR);
    if (rc != 0) return false;
    return fd.close();
}

bool FileOps::syncFile(const QString& path) { return fsyncPath(path, O_RDONLY); }

bool FileOps::syncDir(const QString& dir) { return fsyncPath(dir, O_RDONLY | O_DIRECTORY); }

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

bool replaceFile(const QString& path, const QByteArray& contents,
                 QFileDevice::Permissions permissions)
{
    return replaceFileVia(path, path + QStringLiteral(".new"), contents, permissions);
}

bool replaceFileVia(const QString& path, const QString& workPath, const QByteArray& contents,
                    QFileDevice::Permissions permissions)
{
    FileOps& ops = fileOps();
    if (!writeWorkFile(workPath, contents, permissions) || !ops.rename(workPath, path)) {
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
