#pragma once
// The order of a list column's cells when the user sorts by it: texts in
// Hungarian alphabetical order (á with a, cs after c, ö after o; capitals
// with small letters; "Termék 9" before "Termék 10"), numbers by value. A
// cell is a number when all of it reads as one: digits grouped by spaces
// ("1 500"), a decimal comma or point, a sign. An empty cell comes first.
// Any list model sorts with it.

#include <QString>

namespace pultavo::ui {

// Negative, zero or positive as a comes before, with or after b.
int compareCells(const QString& a, const QString& b);
inline bool cellLess(const QString& a, const QString& b) { return compareCells(a, b) < 0; }

} // namespace pultavo::ui
