#include "cashlist.h"

#include "core/settings.h"

#include <algorithm>

namespace pultavo::print {

namespace {

inline constexpr int LinesPerPage = 52;
// Must equal the number of lines header() prints, the empty one included.
inline constexpr int HeaderLines = 6;
inline constexpr int FooterLines = 2; // an empty line and the totals, at 14 points
const QString Rule = QString(82, u'_');

QString firstTitle(CashList kind, const QString& venue)
{
    switch (kind) {
    case CashList::Expenses: return venue + QStringLiteral("  KIADÁSOK");
    case CashList::Revenues: return venue + QStringLiteral("  BEVÉTELEK");
    case CashList::Invoices: return QStringLiteral("BÜFÉ  SZÁMLÁK");
    }
    return {};
}

QString nextTitle(CashList kind)
{
    switch (kind) {
    case CashList::Expenses: return QStringLiteral("  KIADÁSOK");
    case CashList::Revenues: return QStringLiteral("  BEVÉTELEK");
    case CashList::Invoices: return QStringLiteral("  ELVITEL");
    }
    return {};
}

QString footer(const CashListInput& in)
{
    // The sums arrive as finished texts; nothing is added up here. Only the expenses show a
    // balance as well.
    switch (in.kind) {
    case CashList::Expenses:
        return QStringLiteral("Összes kiadás: ") + in.lb_osszes + QStringLiteral("      Egyenleg: ") + in.lb_egyenleg;
    case CashList::Revenues: return QStringLiteral("Összes bevétel: ") + in.lb_osszes;
    case CashList::Invoices: return QStringLiteral("Összes kiadás: ") + in.lb_osszes + QStringLiteral("     ");
    }
    return {};
}

// The header: the page line, the title, the rule, an empty line, the column
// captions, the rule; bold for its length.
void header(Pen& pen, const QString& title)
{
    pen.setBold(true);
    pen.tab(50);
    pen.printLine(pageLine(pen.page()));
    pen.tab(5);
    pen.printLine(title);
    pen.tab(2);
    pen.printLine(Rule);
    pen.printLine();
    pen.tab(3);
    pen.print(QStringLiteral("Dátum"));
    pen.tab(11);
    pen.print(QStringLiteral("összeg"));
    pen.tab(21);
    pen.printLine(QStringLiteral("Leírás"));
    pen.tab(2);
    pen.printLine(Rule);
    // The list lines and the totals are printed in normal weight.
    pen.setBold(false);
}

// A list line stands whole at column 2 as the list shows it, in whatever
// face the run left: in a fixed-pitch one (after a stock list, say) a line
// of some 80 characters is wider than the page at 12 points, so every font
// of the report is printed smaller until the widest line fits. Measured in
// the header's bold, which is never narrower than the lines' regular face
// and keeps the printer's font as the header sets it.
void fitLinesAcross(Pen& pen, const QStringList& lines)
{
    pen.tab(2);
    const double left = pen.x();
    double widest = 0;
    for (const QString& line : lines) widest = std::max(widest, pen.textWidth(line));
    const double needed = left + widest;
    if (needed > pen.pageWidth()) pen.shrinkFonts(pen.pageWidth() / needed * 0.999);
    pen.moveTo(0, 0);
}

} // namespace

void drawCashList(const CashListInput& in, const QString& venue, Pen& pen)
{
    pen.setPageOverflow(true);
    pen.setSize(12);
    pen.setBold(true);
    // A page holds the header and 52 lines; the last one at most 51 and the totals.
    pen.fitLines({{HeaderLines + LinesPerPage, 12}}, pen.pageHeight());
    pen.fitLines({{HeaderLines + LinesPerPage - 1, 12}, {FooterLines, 14}}, pen.pageHeight());
    fitLinesAcross(pen, in.List1);
    header(pen, firstTitle(in.kind, venue));
    int onPage = 0;
    for (const QString& line : in.List1) {
        pen.tab(2);
        pen.printLine(line);
        if (++onPage < LinesPerPage) continue;
        pen.newPage();
        onPage = 0;
        header(pen, nextTitle(in.kind));
    }
    pen.setSize(14);
    pen.printLine();
    pen.tab(10);
    pen.printLine(footer(in));
}

PrintResult printCashList(const CashListInput& input, ReportDevice& device)
{
    // The invoice titles do not use the venue, so the settings are not read for them.
    const QString venue = input.kind == CashList::Invoices ? QString()
                                                          : readSettings(dataRoot()).BoltNeve.trimmed();
    return runLineReport(device, false, [&](Pen& pen, const ReportFonts&) {
        drawCashList(input, venue, pen);
    });
}

} // namespace pultavo::print
