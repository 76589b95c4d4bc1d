#pragma once
// The Excel workbook form of a list: one sheet with the list's title and the
// venue's name above a bold, frozen heading row; numbers stored as numbers
// and dates as dates with display formats a Hungarian spreadsheet shows as
// "1 234,50" and "2026.03.05."; columns as wide as their longest text. Texts
// are always stored as texts, so "=1+1" stays what the list shows.

#include "table.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace pultavo::exporting {

// The workbook's bytes; nothing, with the library's reason, when it cannot
// be made.
std::optional<QByteArray> xlsxBytes(const Table& table, QString* reason = nullptr);

// The rows above the heading row (title, venue, a blank one).
inline constexpr int XlsxHeadingRow = 3;

// A workbook's sheet name can hold 31 characters and none of []:*?/\.
QString sheetName(const QString& title);

} // namespace pultavo::exporting
