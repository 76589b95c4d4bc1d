#pragma once
// The zip container of the backups, read and written with libarchive.

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

namespace pultavo::backup {

struct ZipEntry {
    QString path;
    QByteArray data;
};

// The archive's bytes (deflated entries); nothing, with the library's
// reason, when it cannot be made.
std::optional<QByteArray> writeZip(const QList<ZipEntry>& entries, QString* reason = nullptr);

// Every entry of an archive; nothing, with the reason, when it is no zip,
// is damaged or ends early. With `firstOnly` only the first entry is read
// (the manifest), so a prefix of the file is enough.
std::optional<QList<ZipEntry>> readZip(const QByteArray& zip, QString* reason = nullptr, bool firstOnly = false);

} // namespace pultavo::backup
