#pragma once
// The one file layer through which every change to a data file goes. Reads go
// straight to the disk; writes, appends, truncations, syncs, renames and
// removals go through fileOps(), so that a test can make its Nth call fail
// (or end the process there, as a crash would).

#include <QByteArray>
#include <QString>
#include <QFileDevice>

namespace pultavo {

class FileOps {
public:
    virtual ~FileOps() = default;
    // Writes data at offset, creating the file when missing (with `permissions`
    // when created, 0 = the usual). Does not sync.
    virtual bool writeAt(const QString& path, qint64 offset, const QByteArray& data,
                         QFileDevice::Permissions permissions = {});
    // Sets the file's length, creating it when missing.
    virtual bool truncate(const QString& path, qint64 length,
                          QFileDevice::Permissions permissions = {});
    // Flushes a file's contents to the disk.
    virtual bool syncFile(const QString& path);
    // Flushes a folder's entries (after a rename, create or remove in it).
    virtual bool syncDir(const QString& dir);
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

// Composite operations built on the layer.

// Creates the file empty when it does not exist ("opening creates it").
bool ensureFileExists(const QString& path, QFileDevice::Permissions permissions = {});
// Writes record bytes in place and syncs the file.
bool writeInPlace(const QString& path, qint64 offset, const QByteArray& data,
                  QFileDevice::Permissions permissions = {});
// Replaces a file whole: written beside it (path + ".new"), synced, renamed into
// place, its folder synced. On failure the old file is untouched.
bool replaceFile(const QString& path, const QByteArray& contents,
                 QFileDevice::Permissions permissions = {});
// Same, with the work file named by the caller (keszletx.dat, xx.dat).
bool replaceFileVia(const QString& path, const QString& workPath, const QByteArray& contents,
                    QFileDevice::Permissions permissions = {});
// Removes a file and syncs its folder.
bool removeFile(const QString& path);

// Owner read/write only: for the files that hold passwords.
constexpr QFileDevice::Permissions OwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

} // namespace pultavo
