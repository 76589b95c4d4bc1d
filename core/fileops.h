#pragma once
// The one file layer through which every read and change of a data file
// goes: reads, writes, truncations, syncs, renames and removals go through
// fileOps(), so that a test can make any call fail (or end the process there,
// as a crash or a power cut would).

#include <QByteArray>
#include <QString>
#include <QFileDevice>

#include <optional>

namespace pultavo {

class FileOps {
public:
    virtual ~FileOps() = default;
    // Up to `length` bytes from offset (length < 0: to the end); fewer at the
    // end of the file. Nothing when the file cannot be opened or read.
    virtual std::optional<QByteArray> read(const QString& path, qint64 offset = 0,
                                           qint64 length = -1);
    // Writes data at offset, creating the file when missing. With
    // `permissions` the file has exactly those afterwards; with none a new
    // file gets the usual ones. Does not sync. A work or staged file (see
    // sideFilePath) is never opened through a symbolic link.
    virtual bool writeAt(const QString& path, qint64 offset, const QByteArray& data,
                         QFileDevice::Permissions permissions = {});
    // Sets the file's length, creating it when missing (permissions as writeAt).
    virtual bool truncate(const QString& path, qint64 length,
                          QFileDevice::Permissions permissions = {});
    // Flushes a file's contents to the disk.
    virtual bool syncFile(const QString& path);
    // Flushes a folder's entries (after a rename, create or remove in it).
    virtual bool syncDir(const QString& dir);
    // Flushes a folder's entries and the contents of every file in it, in
    // one wait for the disk instead of one a file (it flushes what the whole
    // file system has pending, which includes them).
    virtual bool syncAll(const QString& dir);
    // Renames, replacing an existing target atomically.
    virtual bool rename(const QString& from, const QString& to);
    // Removes a file; a missing file is a failure.
    virtual bool remove(const QString& path);
    // Creates a folder (and its parents); an existing folder is success.
    virtual bool makeDir(const QString& path);
};

FileOps& fileOps();
// Installs a file layer; nullptr restores the real one. The caller keeps ownership.
void setFileOps(FileOps* ops);

// The files written beside a target before they take its place.
enum class SideFile {
    Work,   // the work file of a replacement: keszletx.dat for keszlet.dat,
            // xx.dat for users.dat, otherwise the target's path + ".new"
    Staged, // a file staged for an all-or-nothing change (core/journal.h)
};
// The one place that names them.
QString sideFilePath(const QString& target, SideFile kind);
// Whether a path names a work or staged file of some target.
bool isSideFile(const QString& path);

// The permission bits of an existing file; nothing when it is missing.
std::optional<QFileDevice::Permissions> permissionsOf(const QString& path);

// Composite operations built on the layer.

// Creates the file empty when it does not exist ("opening creates it").
bool ensureFileExists(const QString& path, QFileDevice::Permissions permissions = {});
// Writes record bytes in place and syncs the file.
bool writeInPlace(const QString& path, qint64 offset, const QByteArray& data,
                  QFileDevice::Permissions permissions = {});
// Writes a work or staged file from its start (a leftover is cut to nothing
// first) and syncs it. Without permissions it gets those of `target`, the
// file it is to replace, so that a replacement keeps them.
bool writeSideFile(const QString& sidePath, const QString& target, const QByteArray& contents,
                   QFileDevice::Permissions permissions = {});
// The same without the sync, for files that a syncAll of their folder makes
// durable together.
bool fillSideFile(const QString& sidePath, const QString& target, const QByteArray& contents,
                  QFileDevice::Permissions permissions = {});
// Replaces a file whole: written into its work file, synced, renamed into
// place, its folder synced. On failure the old file is untouched. The new
// file gets `permissions`, or when none are given those of the old file.
bool replaceFile(const QString& path, const QByteArray& contents,
                 QFileDevice::Permissions permissions = {});
// Removes a file and syncs its folder.
bool removeFile(const QString& path);

// Owner read/write only: for the files that hold passwords.
constexpr QFileDevice::Permissions OwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

} // namespace pultavo
