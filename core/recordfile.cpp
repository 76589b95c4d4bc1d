#include "recordfile.h"

#include <QFileInfo>

#include <cerrno>

#include <limits>

namespace pultavo {

RecordFile::RecordFile(QString path, int recordLength, QFileDevice::Permissions permissions)
    : path_(std::move(path)), length_(recordLength), permissions_(permissions)
{
}

FileStatus RecordFile::open() const { return ensureFileExists(path_, permissions_); }

int RecordFile::count() const
{
    (void)open();
    // QFileInfo gives size 0 for a missing file, so if open could not create it the count is 0 and
    // the error is not seen.
    const qint64 records = QFileInfo(path_).size() / length_;
    return records > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : int(records);
}

FileResult<QByteArray> RecordFile::read(int n) const
{
    if (n < 1 || n > count())
        return FileError{FileError::Operation::Read, path_, 0, QStringLiteral("nincs ilyen sorszámú rekord")};
    auto bytes = fileOps().read(path_, qint64(n - 1) * length_, length_);
    if (bytes && bytes->size() != length_) return shortRead(path_);
    return bytes;
}

QByteArray RecordFile::readAll() const
{
    // Read first: a file that is there costs no look at the disk beyond the
    // read's own; a missing one is then created empty, as opening makes it.
    auto bytes = fileOps().read(path_);
    if (!bytes) {
        if (bytes.error().code == ENOENT) (void)open();
        return {};
    }
    // A file that grew or shrank while being read still yields whole records only.
    bytes->truncate(bytes->size() - bytes->size() % length_);
    return *bytes;
}

FileResult<QByteArray> RecordFile::readAllExisting() const
{
    const FileResult<qint64> size = regularFileSize(path_);
    if (!size) return size.error();
    const qint64 whole = *size - *size % length_;
    auto bytes = fileOps().read(path_, 0, whole);
    if (bytes && bytes->size() != whole) return shortRead(path_);
    return bytes;
}

// A file that is there (nearly every read) costs one look at the disk for
// its length; a missing one is created empty, as opening makes it.
FileResult<QByteArray> RecordFile::readAllExact() const
{
    FileResult<QByteArray> read = readAllExisting();
    if (read || read.error().code != ENOENT) return read;
    if (FileStatus opened = open(); !opened) return opened.error();
    return readAllExisting();
}

FileStatus RecordFile::write(int n, const QByteArray& record) const
{
    if (record.size() != length_ || n < 1 || n > count() + 1)
        return FileError{FileError::Operation::Write, path_, 0, QStringLiteral("nincs ilyen sorszámú rekord")};
    const qint64 oldSize = QFileInfo(path_).size();
    const bool appending = n == count() + 1;
    return writeKnowing(n, record, oldSize, appending, appending ? FileResult<QByteArray>(QByteArray()) : read(n));
}

FileStatus RecordFile::writeOver(int n, const QByteArray& record, const QByteArray& old) const
{
    if (record.size() != length_ || old.size() != length_ || n < 1 || n > count())
        return FileError{FileError::Operation::Write, path_, 0, QStringLiteral("nincs ilyen sorszámú rekord")};
    return writeKnowing(n, record, QFileInfo(path_).size(), false, old);
}

FileStatus RecordFile::writeKnowing(int n, const QByteArray& record, qint64 oldSize, bool appending,
                                    const FileResult<QByteArray>& old) const
{
    const qint64 offset = qint64(n - 1) * length_;
    FileStatus written = writeInPlace(path_, offset, record, permissions_);
    if (written) return written;
    if (!takeBack(n, oldSize, appending, old)) {
        FileError error = written.error();
        error.mayHaveTakenEffect = true;
        return error;
    }
    return written;
}

// Puts record n back as it was before a failed write: the old bytes, or for
// an append the old length. True when the file is as it was, synced.
bool RecordFile::takeBack(int n, qint64 oldSize, bool appended, const FileResult<QByteArray>& old) const
{
    FileOps& ops = fileOps();
    if (appended) {
        if (QFileInfo(path_).size() == oldSize) return true;
        return ops.truncate(path_, oldSize).ok() && ops.syncFile(path_).ok();
    }
    if (!old) return false;
    const auto now = fileOps().read(path_, qint64(n - 1) * length_, length_);
    // Reading the old bytes back does not prove that they are on the disk, so the sync must
    // succeed too.
    if (now && *now == *old) return ops.syncFile(path_).ok();
    return writeInPlace(path_, qint64(n - 1) * length_, *old).ok();
}

FileStatus RecordFile::append(const QByteArray& record) const { return write(count() + 1, record); }

FileStatus RecordFile::replaceAll(const QByteArray& records) const
{
    if (records.size() % length_ != 0)
        return FileError{FileError::Operation::Write, path_, 0, QStringLiteral("nem egész számú rekord")};
    return replaceFile(path_, records, permissions_);
}

} // namespace pultavo
