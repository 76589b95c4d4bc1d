#include "intakelist.h"

#include <algorithm>

namespace pultavo::print {

namespace {

inline constexpr int RowsPerIntakePage = 55;
inline constexpr double FirstRowY = 30;
inline constexpr int FirstHeaderLines = 7;
inline constexpr int NextHeaderLines = 6;
// The columns of a row, in millimetres; their captions stand above them.
inline constexpr double NameX = 5;
inline constexpr double UnitX = 50;
inline constexpr double QuantityX = 70;
inline constexpr double DateX = 95;

void caption(Pen& pen, double x, const QString& text)
{
    pen.moveTo(x, pen.y());
    pen.print(text);
}

// The header, bold, text font, 10 points. The first page's begins with an
// empty line, puts the page line at column 70 and rules 98 wide; the others
// use column 50 and 82.
void header(Pen& pen, const ReportFonts& fonts, bool first)
{
    const QString rule(first ? 98 : 82, u'_');
    pen.setBold(true);
    pen.setFontName(fonts.text);
    pen.setSize(10);
    if (first) pen.printLine();
    pen.tab(first ? 70 : 50);
    pen.printLine(pageLine(pen.page()));
    pen.tab(10);
    pen.printLine(QStringLiteral("    VÉTELEZÉSEK"));
    pen.tab(4);
    pen.printLine(rule);
    pen.printLine();
    caption(pen, NameX, QStringLiteral("Megnevezés"));
    caption(pen, UnitX, QStringLiteral("egység"));
    caption(pen, QuantityX, QStringLiteral("mennyiség"));
    caption(pen, DateX, QStringLiteral("Dátum"));
    pen.printLine();
    pen.tab(4);
    pen.printLine(rule);
    pen.setBold(false);
}

// A row mixes two faces, and the system may give them lines of different
// heights (the printer's own face is often shorter than the fixed-pitch
// one): the rows stand one pitch apart, the taller of the two, so that
// neither face reaches into the next row. fitLines has sized both faces so
// that a page of rows at that pitch fits.
double rowPitch(Pen& pen, const ReportFonts& fonts)
{
    pen.setSize(10);
    pen.setBold(false);
    return std::max(pen.lineHeightOf(fonts.number), pen.lineHeightOf(fonts.text));
}

void row(Pen& pen, const ReportFonts& fonts, const IntakeRow& item, double pitch)
{
    pen.setSize(10);
    pen.setBold(false);
    pen.setFontName(fonts.text);
    pen.keepLineOnPage();
    const double y = pen.y();
    pen.moveTo(NameX, y);
    pen.print(item.name);
    pen.moveTo(UnitX, y);
    pen.print(item.unit);
    pen.setFontName(fonts.number);
    pen.moveTo(QuantityX, y);
    pen.print(item.quantity);
    pen.setFontName(fonts.text);
    pen.moveTo(DateX, y);
    pen.print(item.date);
    pen.moveTo(0, y + pitch);
}

} // namespace

void drawIntakeList(const IntakeListInput& input, Pen& pen, const ReportFonts& fonts)
{
    pen.setPageOverflow(true);
    // The first page's header ends above the rows at 30 mm, and 55 rows fit
    // under it; a continuation page holds its header and 55 rows. Both
    // faces of the rows count.
    pen.setSize(10);
    pen.setBold(true);
    for (const QString& face : {fonts.number, fonts.text}) {
        pen.setFontName(face);
        pen.fitLines({{FirstHeaderLines, 10}}, FirstRowY);
        pen.fitLines({{RowsPerIntakePage, 10}}, pen.pageHeight() - FirstRowY);
        pen.fitLines({{NextHeaderLines + RowsPerIntakePage, 10}}, pen.pageHeight());
    }
    const double pitch = rowPitch(pen, fonts);
    header(pen, fonts, true);
    pen.moveTo(0, FirstRowY);
    int onPage = 0;
    for (const IntakeRow& item : input.rows) {
        row(pen, fonts, item, pitch);
        if (++onPage < RowsPerIntakePage) continue;
        pen.newPage();
        onPage = 0;
        header(pen, fonts, false);
    }
}

PrintResult printIntakeList(const IntakeListInput& input, ReportDevice& device)
{
    return runLineReport(device, true, [&](Pen& pen, const ReportFonts& fonts) {
        drawIntakeList(input, pen, fonts);
    });
}

} // namespace pultavo::print
