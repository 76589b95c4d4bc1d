#pragma once
// Reads a zip file (an exported workbook, a backup archive) back with
// libarchive: each entry's path and bytes. Nothing when it cannot be read
// to its end.

#include <QByteArray>
#include <QMap>
#include <QString>
#include <optional>

namespace pultavo::test {

std::optional<QMap<QString, QByteArray>> zipEntries(const QByteArray& zip);

} // namespace pultavo::test
