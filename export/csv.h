#pragma once
// The CSV form of a list for other programs: UTF-8 with a byte-order mark,
// ";" between fields, CR LF between records, numbers with the decimal
// comma and no grouping, each with its whole stored value (at least the
// places the list shows), dates as 2026.03.05. and times of day as
// 2026.03.05. 22:04, quoting as RFC 4180. A text
// that a spreadsheet would take for a formula gets a leading apostrophe.

#include "table.h"

#include <QByteArray>

namespace pultavo::exporting {

// The heading row and every row; the title and the venue are left out, so
// that the file is one plain table.
QByteArray csvBytes(const Table& table);

// The text of a cell as the CSV field holds it, before quoting.
QString csvText(const Cell& cell);

// Whether a spreadsheet reading this text would start a formula.
bool looksLikeFormula(const QString& text);

} // namespace pultavo::exporting
