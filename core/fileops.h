#pragma once
// The one file layer through which every read and change of a data file
// goes: reads, writes, truncations, syncs, renames and removals go through
// fileOps(), so that a test can make any call fail (or end the process there,
// as a crash or a power cut would). Every call returns its failure as a
// value (FileError); nothing is left in errno for a caller to pick up.

#include <QByteArray>
#include <QString>
#include <QFileDevice>
#include <QStringList>

#include <optional>

namespace pultavo {

// What went wrong with a file, carried as a value from the call that failed
// to the message that tells the user: the operation, the file it failed on
// and the system's error number right after the failing call (0 when the
// system gave none, as for a short read; `detail` then says what happened).
struct FileError {
    enum class Operation { Open, Read, Write, Truncate, Sync, Rename, Remove, MakeDir, List, Stat };
    Operation operation = Operation::Read;
    QString file;
    int code = 0;
    QString detail;
    // Set when the change that failed could not be taken back: the file may
    // hold the new contents after all, and a message must not say otherwise.
    bool mayHaveTakenEffect = false;

    // The system's reason in Hungarian (the C library's own text, in the
    // user's language, for an error number this program does not name).
    QString reason() const;
    // One line for a message: what failed on which file, and why.
    QString text() const;
    bool operator==(const FileError&) const = default;
};

// A failure from the current errno, read right after the failing call.
FileError systemError(FileError::Operation operation, const QString& file);

// The outcome of a change: nothing on success, the failure otherwise.
class FileStatus {
public:
    FileStatus() = default;
    FileStatus(FileError error) : error_(std::move(error)) {}
    bool ok() const { return !error_; }
    explicit operator bool() const { return ok(); }
    // Only for a failed status.
    const FileError& error() const { return *error_; }
    const std::optional<FileError>& failure() const { return error_; }

private:
    std::optional<FileError> error_;
};

// The outcome of a read: the value, or the failure.
template <typename T>
class FileResult {
public:
    FileResult(T value) : value_(std::move(value)) {}
    FileResult(FileError error) : error_(std::move(error)) {}
    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }
    T& operator*() { return *value_; }
    const T& operator*() const { return *value_; }
    T* operator->() { return &*value_; }
    const T* operator->() const { return &*value_; }
    T value_or(T fallback) const { return value_ ? *value_ : std::move(fallback); }
    const std::optional<T>& optional() const { return value_; }
    // Only for a failed result.
    const FileError& error() const { return *error_; }
    FileStatus status() const { return error_ ? FileStatus(*error_) : FileStatus(); }

private:
    std::optional<T> value_;
    std::optional<FileError> error_;
};

// The most one read takes in. Every file of the system is a small record
// file (a product file of thousands of products is a few hundred kilobytes,
// decades of intake log a few ten megabytes): a larger one is not what its
// name claims, and reading it whole could exhaust the memory.
constexpr qint64 MaxReadSize = qint64(256) * 1024 * 1024;

// What a path is, as the system tells it (following a symbolic link).
struct FileStat {
    bool isFile = false;
    bool isDir = false;
    qint64 size = 0;
};

class FileOps {
public:
    virtual ~FileOps() = default;
    // Up to `length` bytes from offset (length < 0: to the end); fewer at the
    // end of the file. More than MaxReadSize is refused (EFBIG), nothing read.
    virtual FileResult<QByteArray> read(const QString& path, qint64 offset = 0, qint64 length = -1);
    // Writes data at offset, creating the file when missing. With
    // `permissions` the file has exactly those afterwards; with none a new
    // file gets the usual ones. Does not sync. A work or staged file (see
    // sideFilePath) is never opened through a symbolic link.
    virtual FileStatus writeAt(const QString& path, qint64 offset, const QByteArray& data,
                               QFileDevice::Permissions permissions = {});
    // Sets the file's length, creating it when missing (permissions as writeAt).
    virtual FileStatus truncate(const QString& path, qint64 length,
                                QFileDevice::Permissions permissions = {});
    // Flushes a file's contents to the disk.
    virtual FileStatus syncFile(const QString& path);
    // Flushes a folder's entries (after a rename, create or remove in it).
    virtual FileStatus syncDir(const QString& dir);
    // Renames, replacing an existing target atomically.
    virtual FileStatus rename(const QString& from, const QString& to);
    // Removes a file; a missing file is a failure.
    virtual FileStatus remove(const QString& path);
    // Creates a folder (and its parents); an existing folder is success.
    virtual FileStatus makeDir(const QString& path);
    // What a path is; a failure when the system cannot tell (ENOENT for a
    // missing one), never a guess.
    virtual FileResult<FileStat> stat(const QString& path);
    // The names in a folder, "." and ".." left out, in no order; a failure
    // when it cannot be opened or read to its end (where QDir would hand
    // back what it got as if that were all).
    virtual FileResult<QStringList> list(const QString& dir);
};

FileOps& fileOps();
// Installs a file layer; nullptr restores the real one. The caller keeps ownership.
void setFileOps(FileOps* ops);

// The files written beside a target before they take its place.
enum class SideFile {
    Work,   // the work file of a replacement: keszletx.dat for keszlet.dat,
            // otherwise the target's path + ".new"
    Staged, // a file staged for an all-or-nothing change (core/journal.h)
};
// The one place that names them.
QString sideFilePath(const QString& target, SideFile kind);
// Whether a path names a work or staged file of some target.
bool isSideFile(const QString& path);

// Whether two existing files or folders lie on one file system (a rename
// cannot move a file from one to another).
bool sameFileSystem(const QString& a, const QString& b);

// The permission bits of an existing file; nothing when it is missing.
std::optional<QFileDevice::Permissions> permissionsOf(const QString& path);

// Composite operations built on the layer.

// A read that ended before the bytes it asked for.
FileError shortRead(const QString& path);
// A whole file as it lies on the disk; a read that ends short of the
// file's length is a failure.
FileResult<QByteArray> readWhole(const QString& path);
// The length of an existing regular file, from one look at the disk; a
// missing file or a folder is a failure (ENOENT, EISDIR).
FileResult<qint64> regularFileSize(const QString& path);
// Creates the file empty when it does not exist ("opening creates it").
FileStatus ensureFileExists(const QString& path, QFileDevice::Permissions permissions = {});
// Writes record bytes in place and syncs the file.
FileStatus writeInPlace(const QString& path, qint64 offset, const QByteArray& data,
                  QFileDevice::Permissions permissions = {});
// Writes a work or staged file from its start (a leftover is cut to nothing
// first) and syncs it. Without permissions it gets those of `target`, the
// file it is to replace, so that a replacement keeps them.
FileStatus writeSideFile(const QString& sidePath, const QString& target, const QByteArray& contents,
                   QFileDevice::Permissions permissions = {});
// The same without the sync, for a command that writes several files before
// it syncs each of them.
FileStatus fillSideFile(const QString& sidePath, const QString& target, const QByteArray& contents,
                        QFileDevice::Permissions permissions = {});
// Replaces a file whole: written into its work file, synced, renamed into
// place, its folder synced. On failure the old file is untouched. The new
// file gets `permissions`, or when none are given those of the old file.
// `workFile` names another work file than sideFilePath's (on the same file
// system: the rename cannot cross to another).
FileStatus replaceFile(const QString& path, const QByteArray& contents,
                       QFileDevice::Permissions permissions = {}, const QString& workFile = QString());
// Removes a file and syncs its folder.
FileStatus removeFile(const QString& path);
// Makes a folder (and its missing parents) and syncs the parent of each
// folder it made, so that a power cut cannot take the new entry away from
// under the files written into it. An existing folder is success.
FileStatus makeDurableDir(const QString& path);

// Owner read/write only: for the files that hold passwords.
constexpr QFileDevice::Permissions OwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

} // namespace pultavo
