#pragma once
// The printout of a list of the shift account window: the list as the
// window shows it (its cell texts, in the window's order), on the grid
// pages of the other lists. Each column is as wide as its widest cell and
// the longest word of its heading measure on the printer, the room left
// shared out among them; a heading too long for its column breaks into
// lines, and a list too wide for the page prints smaller. Numbers stand
// right-aligned in the number font.
//
//     print::ShiftReportInput in{closing::periodTitle(2026, filter), QStringLiteral("Hiányok"), table};
//     print::printShiftReport(in, device);
//     print::printShiftChart({closing::periodTitle(2026, filter), QStringLiteral("Forgalom"), drawing, {840, 620}}, device);

#include "grid.h"

#include "closing/shifttext.h"

#include <QByteArray>
#include <QSizeF>

namespace pultavo::print {

struct ShiftReportInput {
    QString period;      // the year, month and worker shown
    QString list;        // the list's name
    closing::ShiftTable table;  // the rows in the window's order
    QString heading = QStringLiteral("ELSZÁMOLÁS"); // the report's name, before the period
};

PrintResult printShiftReport(const ShiftReportInput& input, ReportDevice& device);
void drawShiftReport(const ShiftReportInput& input, Pen& pen, const ReportFonts& fonts);

// A chart of the window on a page of its own: the page header with the
// period and the chart's name, under it the chart as wide as the lists,
// its shape kept (lower when the page would not hold it).
struct ShiftChartInput {
    QString period;
    QString chart;        // the chart's name
    QByteArray drawing;   // the chart as the windows drew it (ReportDevice::picture)
    QSizeF size;          // its width and height in its own units
};

PrintResult printShiftChart(const ShiftChartInput& input, ReportDevice& device);

} // namespace pultavo::print
