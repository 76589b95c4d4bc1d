#pragma once
// The zip container of the backups, read and written with libarchive.

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace pultavo::backup {

struct ZipEntry {
    QString path;
    QByteArray data;
};

// The archive's bytes (deflated entries); nothing, with the library's
// reason, when it cannot be made.
std::optional<QByteArray> writeZip(const QList<ZipEntry>& entries, QString* reason = nullptr);

// The most bytes an entry may hold, by its place in the archive (0: the
// first) and its path. Nothing else bounds what an archive claims or
// inflates to: a few hundred bytes can claim a terabyte.
using EntryLimit = std::function<qint64(qsizetype index, const QString& path)>;

struct ZipProblem {
    QString reason;
    qsizetype overLimitAt = -1; // the entry that claimed or inflated past its limit
};

// Every entry of an archive; nothing, with the problem, when it is no zip,
// is damaged or ends early, or an entry goes past its limit (found while
// inflating, before its bytes are kept). With `firstOnly` only the first
// entry is read (the manifest), so a prefix of the file is enough.
std::optional<QList<ZipEntry>> readZip(const QByteArray& zip, const EntryLimit& limit, ZipProblem* problem = nullptr,
                                       bool firstOnly = false);

} // namespace pultavo::backup
