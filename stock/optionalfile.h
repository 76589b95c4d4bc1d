#pragma once
// Reading a side file of fixed records that a venue may never have made: a
// missing file reads as empty and is not created by the reading (a side
// file comes into being with its first entry).

#include "core/fileops.h"
#include "core/recordfile.h"

#include <QFileInfo>
#include <QList>

namespace pultavo::stock {

// A failure when the file is there and cannot be read to its last whole
// record: a read that fell short must not pass for a file of fewer entries,
// which the next change would write back without the rest.
template <typename T>
FileResult<QList<T>> readOptionalFile(const QString& path)
{
    const QFileInfo file(path);
    if (!file.exists()) return QList<T>{};
    const qint64 whole = file.size() - file.size() % T::Size;
    const FileResult<QByteArray> bytes = fileOps().read(path, 0, whole);
    if (!bytes) return bytes.error();
    if (bytes->size() != whole) return shortRead(path);
    return TypedRecordFile<T>::decode(*bytes);
}

} // namespace pultavo::stock
