#pragma once
// The rules of every random-access record file: records of one length L, no
// header, numbered from 1, count = length / L (a partial tail is ignored), a
// missing file is created empty when opened, record count + 1 appends.

#include "fileops.h"
#include "fixedtext.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

namespace pultavo {

class RecordFile {
public:
    RecordFile(QString path, int recordLength, QFileDevice::Permissions permissions = {});

    const QString& path() const { return path_; }
    int recordLength() const { return length_; }

    // Creates the file empty when missing.
    FileStatus open() const;
    // Number of whole records (0 for a missing file, which is then created).
    int count() const;
    // Record n (1-based); a record out of 1..count is a failed read.
    FileResult<QByteArray> read(int n) const;
    // Every whole record, in order, in one read; nothing for a file that
    // cannot be read (for the views that show what they can).
    QByteArray readAll() const;
    // The same for callers that must not mistake a failed read for a
    // shorter file: a failure when the file cannot be opened or read to
    // its last whole record.
    FileResult<QByteArray> readAllExact() const;
    // The same for a file that is only read, never made: a missing file is a
    // failure (ENOENT).
    FileResult<QByteArray> readAllExisting() const;
    // Writes record n (1 ≤ n ≤ count + 1) in place and syncs. When the write
    // or its sync fails the record's old bytes are put back (an append is cut
    // off), so that a reported failure leaves the file as it was; when even
    // that fails the error says the change may have taken effect.
    FileStatus write(int n, const QByteArray& record) const;
    // The same over a record the caller has just read as `old` (its bytes
    // as they lie in the file): they are what a failed write puts back, so
    // the record is not read again.
    FileStatus writeOver(int n, const QByteArray& record, const QByteArray& old) const;
    FileStatus append(const QByteArray& record) const;
    // Replaces the whole file with these records (beside, synced, renamed).
    FileStatus replaceAll(const QByteArray& records) const;

private:
    bool takeBack(int n, qint64 oldSize, bool appended, const FileResult<QByteArray>& old) const;
    FileStatus writeKnowing(int n, const QByteArray& record, qint64 oldSize, bool appending,
                            const FileResult<QByteArray>& old) const;

    QString path_;
    int length_;
    QFileDevice::Permissions permissions_;
};

// Typed access: T has Size, toBytes() and fromBytes().
// A file's whole records as read, kept as bytes: a list of many thousand
// records decodes only the records it is asked for.
class RecordBytes {
public:
    RecordBytes() = default;
    // The whole records of `bytes` (a partial tail is left out).
    RecordBytes(QByteArray bytes, int recordLength) : bytes_(std::move(bytes)), length_(recordLength)
    {
        bytes_.truncate(size() * length_);
    }
    qsizetype size() const { return bytes_.size() / length_; }
    bool isEmpty() const { return size() == 0; }
    // Where record number i + 1 lies.
    const char* record(qsizetype i) const
    {
        Q_ASSERT(i >= 0 && i < size());
        return bytes_.constData() + i * length_;
    }

private:
    QByteArray bytes_;
    int length_ = 1;
};

template <typename T>
class TypedRecordFile {
public:
    explicit TypedRecordFile(QString path, QFileDevice::Permissions permissions = {})
        : file_(std::move(path), T::Size, permissions) {}
    const RecordFile& raw() const { return file_; }
    int count() const { return file_.count(); }
    FileResult<T> read(int n) const {
        const auto bytes = file_.read(n);
        if (!bytes) return bytes.error();
        return T::fromBytes(bytes->constData());
    }
    QList<T> readAll() const { return decode(file_.readAll()); }
    // Every whole record of `all`; equal text fields of records in a row
    // share one string where T decodes through SharedTexts.
    static QList<T> decode(const QByteArray& all) {
        QList<T> out;
        out.reserve(all.size() / T::Size);
        SharedTexts shared(all.size() / T::Size);
        for (qsizetype off = 0; off + T::Size <= all.size(); off += T::Size) {
            const char* data = all.constData() + off;
            if constexpr (requires { T::fromBytes(data, shared); })
                out.emplaceBack(Decoded{data, shared});
            else
                out.append(T::fromBytes(data));
        }
        return out;
    }
    FileResult<QList<T>> readAllExact() const {
        const auto all = file_.readAllExact();
        if (!all) return all.error();
        return decode(*all);
    }
    FileStatus write(int n, const T& rec) const { return file_.write(n, rec.toBytes()); }
    FileStatus append(const T& rec) const { return file_.append(rec.toBytes()); }
    static QByteArray image(const QList<T>& recs) {
        QByteArray out;
        out.reserve(recs.size() * T::Size);
        for (const T& r : recs) out.append(r.toBytes());
        return out;
    }
    FileStatus replaceAll(const QList<T>& recs) const { return file_.replaceAll(image(recs)); }

private:
    // A record decoded straight into the list's room for it: the list
    // constructs its element from this, and the record that fromBytes
    // returns is that element, not a temporary moved in.
    struct Decoded {
        const char* data;
        SharedTexts& shared;
        operator T() const { return T::fromBytes(data, shared); }
    };

    RecordFile file_;
};

} // namespace pultavo
