#include "shiftreport.h"

#include <algorithm>
#include <numeric>

namespace pultavo::print {

namespace {

constexpr double Left = 10;
constexpr double CellSize = 7;
constexpr double HeadingSize = 8; // the grid's headings
constexpr double Pad = 1;         // between a rule and the text beside it

// What each column needs on this printer: its widest cell, and the widest
// word of its heading (a heading breaks into lines at its blanks; the grid
// prints it in the bold of the page header).
QList<double> neededWidths(const closing::ShiftTable& table, Pen& pen, const ReportFonts& fonts)
{
    QList<double> need(table.headers.size(), 0);
    pen.setBold(true);
    pen.setFontName(fonts.text);
    pen.setSize(HeadingSize);
    for (int c = 0; c < table.headers.size(); ++c)
        for (const QString& word : table.headers.at(c).split(u' ', Qt::SkipEmptyParts))
            need[c] = std::max(need[c], pen.textWidth(word));
    pen.setBold(false);
    pen.setSize(CellSize);
    for (int c = 0; c < table.headers.size(); ++c) {
        pen.setFontName(table.numeric.value(c) ? fonts.number : fonts.text);
        for (const QList<closing::ShiftCell>& row : table.rows) need[c] = std::max(need[c], pen.textWidth(row.value(c).text));
    }
    for (double& n : need) n += 2 * Pad;
    return need;
}

// The left edges of the columns from the page's left rule: each column gets
// what it needs and a share of the room left in proportion to it. Columns
// that need more than the page prints every font of the report smaller.
QList<double> columnEdges(const closing::ShiftTable& table, Pen& pen, const ReportFonts& fonts)
{
    const double room = GridRight - Left;
    QList<double> need = neededWidths(table, pen, fonts);
    for (int step = 0; step < 2; ++step) {
        const double total = std::accumulate(need.begin(), need.end(), 0.0);
        if (total <= room) break;
        pen.shrinkFonts(room / total * 0.99);
        need = neededWidths(table, pen, fonts);
    }
    const double total = std::max(std::accumulate(need.begin(), need.end(), 0.0), 1.0);
    const double spread = std::max(room - total, 0.0) / total;
    QList<double> edges;
    double x = Left;
    for (double n : need) {
        edges.append(x);
        x += n * (1 + spread);
    }
    return edges;
}

} // namespace

void drawShiftReport(const ShiftReportInput& in, Pen& pen, const ReportFonts& fonts)
{
    const QList<double> edges = columnEdges(in.table, pen, fonts);
    GridLayout layout;
    layout.left = Left;
    layout.rules = edges;
    layout.rules.append(GridRight);
    layout.textPoints = CellSize;
    layout.second = QStringLiteral("    ") + in.list;
    layout.first.title = QStringLiteral("    ") + in.heading + QStringLiteral("   ") + in.period;
    for (int c = 0; c < in.table.headers.size(); ++c)
        layout.first.headings.append(
            {in.table.headers.at(c), edges.at(c) + Pad, layout.rules.at(c + 1) - edges.at(c) - 2 * Pad});
    layout.next = layout.first;
    GridPrinter grid(pen, fonts, layout, int(in.table.rows.size()));
    grid.start();
    for (const QList<closing::ShiftCell>& row : in.table.rows) {
        grid.beginRow();
        for (int c = 0; c < in.table.headers.size(); ++c) {
            const QString& font = in.table.numeric.value(c) ? fonts.number : fonts.text;
            const QString text = row.value(c).text;
            double x = edges.at(c) + Pad;
            if (in.table.numeric.value(c)) {
                // Numbers end at their column's right rule.
                pen.setFontName(font);
                pen.setSize(CellSize);
                x = layout.rules.at(c + 1) - Pad - pen.textWidth(text);
            }
            grid.cell(x, text, font, CellSize, c + 1 == in.table.headers.size());
        }
        grid.endRow();
    }
    tetelSzam(pen, fonts, int(in.table.rows.size()));
}

PrintResult printShiftReport(const ShiftReportInput& input, ReportDevice& device)
{
    return runGridReport(device, [&](Pen& pen, const ReportFonts& fonts) { drawShiftReport(input, pen, fonts); });
}

PrintResult printShiftChart(const ShiftChartInput& in, ReportDevice& device)
{
    return runGridReport(device, [&](Pen& pen, const ReportFonts& fonts) {
        oldalFejlec(pen, fonts, QStringLiteral("    ELSZÁMOLÁS   ") + in.period, QStringLiteral("    ") + in.chart);
        if (in.size.isEmpty()) return;
        const double room = LastBottom - GridTop;
        double width = GridRight - Left;
        double height = width * in.size.height() / in.size.width();
        if (height > room) {
            width *= room / height;
            height = room;
        }
        pen.picture(Left + (GridRight - Left - width) / 2, GridTop, width, height, in.drawing);
    });
}

} // namespace pultavo::print
