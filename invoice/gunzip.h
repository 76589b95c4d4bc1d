#pragma once
// gzip data inflated (zlib); nothing when it is not whole gzip data or
// would grow beyond `limit` bytes.

#include <QByteArray>
#include <optional>

namespace pultavo::invoice {

std::optional<QByteArray> gunzip(const QByteArray& data, qint64 limit);

} // namespace pultavo::invoice
