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

// The workbook's bytes, read back through the file layer and checked;
// nothing, with the reason, when it cannot be made whole. The library keeps
// its temporary files in `libraryTmpdir` (by default a private folder).
std::optional<QByteArray> xlsxBytes(const Table& table, QString* reason = nullptr,
                                    const QString& libraryTmpdir = QString());

// What makes these bytes no complete workbook (not a readable zip, a part
// missing or cut short); empty for a workbook a spreadsheet can open.
QString workbookProblem(const QByteArray& bytes);

// The rows above the heading row (title, venue, a blank one).
inline constexpr int XlsxHeadingRow = 3;

// A workbook's sheet name can hold 31 characters and none of []:*?/\.
QString sheetName(const QString& title);

} // namespace pultavo::exporting
