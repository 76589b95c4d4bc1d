#pragma once
// Reads a zip file (an exported workbook, a backup archive) back with
// libarchive: each entry's path and bytes. Nothing when it cannot be read
// to its end.

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <optional>

namespace pultavo::test {

std::optional<QMap<QString, QByteArray>> zipEntries(const QByteArray& zip);

// A stored (uncompressed) zip put together byte by byte, so that an entry
// can claim a size it does not have: with `claimed`, its headers carry the
// zip64 field of an entry of that many bytes, as a hostile file's would.
struct RawZipEntry {
    QString path;
    QByteArray data;
    std::optional<quint64> claimed;
};
QByteArray rawZip(const QList<RawZipEntry>& entries);

// A deflated zip of the entries and then one of `zeros` zero bytes, written
// a piece at a time: a small file that inflates to gigabytes.
QByteArray zipEndingInZeros(const QList<std::pair<QString, QByteArray>>& entries, const QString& path, qint64 zeros);

} // namespace pultavo::test
