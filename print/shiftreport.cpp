#include "shiftreport.h"

#include <algorithm>

namespace pultavo::print {

namespace {

constexpr double Left = 10;
constexpr double CellSize = 7;

qsizetype longest(const shift::Table& table, int column)
{
    qsizetype n = std::min<qsizetype>(table.headers.value(column).size(), 12);
    for (const QList<shift::Cell>& row : table.rows) n = std::max(n, row.value(column).text.size());
    return std::max<qsizetype>(n, 3);
}

} // namespace

QList<double> columnEdges(const shift::Table& table)
{
    QList<qsizetype> widths;
    qsizetype total = 0;
    for (int c = 0; c < table.headers.size(); ++c) {
        widths.append(longest(table, c));
        total += widths.last();
    }
    QList<double> edges;
    double x = Left;
    for (qsizetype w : widths) {
        edges.append(x);
        x += (GridRight - Left) * double(w) / double(std::max<qsizetype>(total, 1));
    }
    return edges;
}

void drawShiftReport(const ShiftReportInput& in, Pen& pen, const ReportFonts& fonts)
{
    const QList<double> edges = columnEdges(in.table);
    GridLayout layout;
    layout.left = Left;
    layout.rules = edges;
    layout.rules.append(GridRight);
    layout.second = QStringLiteral("    ") + in.list;
    layout.first.title = QStringLiteral("    ELSZÁMOLÁS   ") + in.period;
    for (int c = 0; c < in.table.headers.size(); ++c)
        layout.first.headings.append({in.table.headers.at(c).left(int(longest(in.table, c)) + 2), edges.at(c) + 1});
    layout.next = layout.first;
    GridPrinter grid(pen, fonts, layout, int(in.table.rows.size()));
    grid.start();
    for (const QList<shift::Cell>& row : in.table.rows) {
        grid.beginRow();
        for (int c = 0; c < in.table.headers.size(); ++c) {
            const bool numeric = in.table.numeric.value(c);
            const QString text = row.value(c).text;
            grid.cell(edges.at(c) + 1, numeric ? padLeft(text, int(longest(in.table, c))) : text,
                      numeric ? fonts.number : fonts.text, CellSize, c + 1 == in.table.headers.size());
        }
        grid.endRow();
    }
    tetelSzam(pen, fonts, int(in.table.rows.size()));
}

PrintResult printShiftReport(const ShiftReportInput& input, ReportDevice& device)
{
    return runGridReport(device, [&](Pen& pen, const ReportFonts& fonts) { drawShiftReport(input, pen, fonts); });
}

} // namespace pultavo::print
