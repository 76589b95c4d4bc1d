#include "intakelist.h"

namespace pultavo::print {

namespace {

inline constexpr int RowsPerIntakePage = 55;
inline constexpr double FirstRowY = 30;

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
    pen.tab(5);
    pen.print(QStringLiteral("Megnevezés"));
    pen.tab(35);
    pen.print(QStringLiteral("egység"));
    pen.tab(50);
    pen.print(QStringLiteral("mennyiség"));
    pen.tab(65);
    pen.printLine(QStringLiteral("Dátum"));
    pen.tab(4);
    pen.printLine(rule);
    pen.setBold(false);
}

void row(Pen& pen, const ReportFonts& fonts, const IntakeRow& item)
{
    pen.setSize(10);
    pen.setBold(false);
    pen.setFontName(fonts.text);
    pen.keepLineOnPage();
    const double y = pen.y();
    pen.moveTo(5, y);
    pen.print(item.name);
    pen.moveTo(50, y);
    pen.print(item.unit);
    pen.setFontName(fonts.number);
    pen.moveTo(70, y);
    pen.print(item.quantity);
    pen.setFontName(fonts.text);
    pen.moveTo(95, y);
    pen.print(item.date);
    pen.printLine();
}

} // namespace

void drawIntakeList(const IntakeListInput& input, Pen& pen, const ReportFonts& fonts)
{
    pen.setPageOverflow(true);
    header(pen, fonts, true);
    pen.moveTo(0, FirstRowY);
    int onPage = 0;
    for (const IntakeRow& item : input.rows) {
        row(pen, fonts, item);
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
