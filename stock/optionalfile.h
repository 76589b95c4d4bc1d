#pragma once
// Reading a side file of fixed records that a venue may never have made: a
// missing file reads as empty and is not created by the reading (a side
// file comes into being with its first entry).

#include "core/fileops.h"
#include "core/recordfile.h"

#include <QFileInfo>
#include <QList>

namespace pultavo::stock {

// A failure when the file is there and cannot be read.
template <typename T>
FileResult<QList<T>> readOptionalFile(const QString& path)
{
    if (!QFileInfo::exists(path)) return QList<T>{};
    const FileResult<QByteArray> bytes = fileOps().read(path);
    if (!bytes) return bytes.error();
    return TypedRecordFile<T>::decode(*bytes);
}

} // namespace pultavo::stock
