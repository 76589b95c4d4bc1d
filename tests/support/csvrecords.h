#pragma once
// Reads an exported CSV file back as a spreadsheet program would: UTF-8
// after its byte-order mark, ";" between fields, a line break (CR LF, or a
// bare CR or LF as a spreadsheet takes it) outside quotes between records,
// quoting as RFC 4180. Nothing when the mark is missing.

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <optional>

namespace pultavo::test {

std::optional<QList<QStringList>> csvRecords(const QByteArray& bytes);

} // namespace pultavo::test
