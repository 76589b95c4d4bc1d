#pragma once
// The printout of a list of the shift account window: the list as the
// window shows it (its cell texts, in the window's order), on the grid
// pages of the other lists. The columns share the width of the page by the
// length of their longest text; numbers stand right-aligned in the number
// font.
//
//     print::ShiftReportInput in{shift::periodTitle(2026, filter), QStringLiteral("Hiányok"), table};
//     print::printShiftReport(in, device);

#include "grid.h"

#include "closing/shifttext.h"

namespace pultavo::print {

struct ShiftReportInput {
    QString period;      // the year, month and worker shown
    QString list;        // the list's name
    shift::Table table;  // the rows in the window's order
};

PrintResult printShiftReport(const ShiftReportInput& input, ReportDevice& device);
void drawShiftReport(const ShiftReportInput& input, Pen& pen, const ReportFonts& fonts);

// The left edges of the columns, in millimetres, from the page's left
// rule to its right one.
QList<double> columnEdges(const shift::Table& table);

} // namespace pultavo::print
