/*
 * Prints a cash list as pages of fixed length: a header on each page, the ready-made lines, and
 * the totals after the last line. The kind of list chooses the titles and the totals, and pages
 * after the first carry a shorter or different title. The page constants, the header and the
 * page-turning loop depend on each other and must change together.
 */
#include "cashlist.h"

#include "core/settings.h"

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

} // namespace

void drawCashList(const CashListInput& in, const QString& venue, Pen& pen)
{
    pen.setPageOverflow(true);
    pen.setSize(12);
    pen.setBold(true);
    // A page holds the header and 52 lines; the last one at most 51 and the totals.
    pen.fitLines({{HeaderLines + LinesPerPage, 12}}, pen.pageHeight());
    // 57 lines at 12 points and 2 at 14 make 712 points against 696 for a full page of 58 lines,
    // so the last page can be the taller one and is fitted too.
    pen.fitLines({{HeaderLines + LinesPerPage - 1, 12}, {FooterLines, 14}}, pen.pageHeight());
    header(pen, firstTitle(in.kind, venue));
    int onPage = 0;
    for (const QString& line : in.List1) {
        pen.tab(2);
        pen.printLine(line);
        // The page turns right after its 52nd line, without looking whether more follow. A list of
        // exactly 52 lines thus puts its totals on a second page under a header alone, and the
        // totals always find room.
        if (++onPage < LinesPerPage) continue;
        pen.newPage();
        onPage = 0;
        header(pen, nextTitle(in.kind));
    }
    // Set before the empty line, so that both footer lines have the height counted for them above.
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
