/*
 * Draws the turnover rows already chosen for the screen, either with all stock columns for a
 * single closing or with only consumption, price and value. Both drawing functions follow the same
 * path: build a layout, print the rows through listCell(), print the item count, then place the
 * total line. Blank cells, the period label and the total come from the closing functions, so that
 * the paper agrees with the window; no sum is computed here. The print functions wrap this in
 * runGridReport().
 */
#include "turnover.h"

#include "closing/archivetext.h"

namespace pultavo::print {

namespace {

using closing::ProductRow;

const QString Forgalom = QStringLiteral("    FORGALOM   ");

QString secondLine(const TurnoverInput& in)
{
    return QStringLiteral("    Dolgozó: ") + in.worker + QStringLiteral("   Napok száma: ")
        + closing::daysText(in.shown.napok);
}

// A number cell of the list in the column's pattern; a cell the list shows
// blank prints blank.
QString listCell(const TurnoverInput& in, const ProductRow& row, int column, Pattern pattern)
{
    // A missing value and a zero are different cases: the first prints eight blanks here, the
    // second goes to szamCella() and looks as the pattern has it.
    const std::optional<Currency> value = closing::cellValue(in.shown.kind, row, column);
    return value ? szamCella(*value, pattern) : padLeft(QString(), 8);
}

QString label2(const TurnoverInput& in) { return closing::shownTexts(in.shown).label2; }

GridLayout singleLayout(const TurnoverInput& in)
{
    GridLayout layout;
    layout.left = 10;
    // Nine rules enclose eight columns. The x values in drawSingleClosing() are tied to these:
    // "Nyitó" cells start at 66, just inside the rule at 65.
    layout.rules = {10, 65, 82, 99, 116, 133, 150, 167, 185};
    layout.second = secondLine(in);
    layout.first.title = singleClosingFirstTitle(in);
    layout.first.headings = {{QStringLiteral("Megnevezés"), 20}, {QStringLiteral("Nyitó"), 69},
                             {QStringLiteral("Vételezés"), 85},  {QStringLiteral("Összesen"), 101},
                             {QStringLiteral("Maradvány"), 118}, {QStringLiteral("Fogyás"), 136},
                             {QStringLiteral("Egységár"), 153},  {QStringLiteral("Érték"), 171}};
    // Copied before the title is replaced, so the pages differ in their title alone: the first has
    // the shortened label, the following ones the full turnover title.
    layout.next = layout.first;
    layout.next.title = turnoverTitle(in);
    return layout;
}

GridLayout turnoverLayout(const TurnoverInput& in)
{
    GridLayout layout;
    layout.left = 10;
    layout.rules = {10, 95, 122, 150, 185};
    layout.second = secondLine(in);
    layout.first.title = turnoverTitle(in);
    layout.first.headings = {{QStringLiteral("Megnevezés"), 20}, {QStringLiteral("Fogyás"), 106},
                             {QStringLiteral("Egységár"), 131},  {QStringLiteral("Érték"), 161}};
    // The following pages keep the rules and the title; only the headings of consumption and unit
    // price stand slightly further left, at 104 and 130 instead of 106 and 131.
    layout.next = layout.first;
    layout.next.headings[1].x = 104;
    layout.next.headings[2].x = 130;
    return layout;
}

// The total line, 5 mm below the rule under the last row. An empty list has
// no such rule: the line then stands 5 mm below its (empty) grid.
double totalLineY(const TurnoverInput& in, const GridPrinter& grid)
{
    // The row count decides, not lastRuleY(), because without rows there is no rule whose position
    // could be used.
    if (in.shown.rows.isEmpty()) return firstBottom(0, 40) + 5;
    return grid.lastRuleY() + 5;
}

void totalLineStart(Pen& pen, const ReportFonts& fonts, double y)
{
    pen.setBold(true);
    pen.setFontName(fonts.number);
    pen.moveTo(40, y);
}

} // namespace

QString singleClosingFirstTitle(const TurnoverInput& in)
{
    // Cuts the label by the number of days: a label of 20 characters keeps 17 for exactly one day
    // and 5 for any other count. A label shorter than the limit is taken whole.
    return Forgalom + label2(in).left(in.shown.napok == 1 ? 17 : 5);
}

QString turnoverTitle(const TurnoverInput& in)
{
    const QString shown = label2(in);
    // A label of nothing but blanks counts as none, and the year stands in for it: 2026 gives
    // "FORGALOM   2026." after the leading blanks. Any other label is printed as it is, its own
    // blanks included.
    if (!shown.trimmed().isEmpty()) return Forgalom + shown;
    return Forgalom + QString::number(in.shown.year) + u'.';
}

void drawSingleClosing(const TurnoverInput& in, Pen& pen, const ReportFonts& fonts)
{
    const QList<ProductRow>& rows = in.shown.rows;
    GridPrinter grid(pen, fonts, singleLayout(in), int(rows.size()));
    grid.start();
    for (const ProductRow& row : rows) {
        grid.beginRow();
        // Product names are set in 10 points and the figures in 9; the names may run up to the
        // rule at 65.
        grid.cell(12, row.name.trimmed(), fonts.text, 10);
        grid.cell(66, listCell(in, row, closing::ColNyito, Pattern::Plain2), fonts.number, 9);
        grid.cell(83, listCell(in, row, closing::ColVetelezes, Pattern::Plain2), fonts.number, 9);
        grid.cell(100, listCell(in, row, closing::ColOsszesen, Pattern::Plain2), fonts.number, 9);
        grid.cell(117, listCell(in, row, closing::ColMarad, Pattern::Plain2), fonts.number, 9);
        grid.cell(133, listCell(in, row, closing::ColFogyas, Pattern::Plain2), fonts.number, 9);
        grid.cell(150, listCell(in, row, closing::ColEgysar, Pattern::WholeBlank), fonts.number, 9);
        grid.cell(168, listCell(in, row, closing::ColErtek, Pattern::WholeBlank), fonts.number, 9, true);
        grid.endRow();
    }
    tetelSzam(pen, fonts, int(rows.size()));
    // The height comes from the grid, not from the pen, so it does not matter where tetelSzam()
    // left the pen. lastRuleY() is asked only after the last endRow(), when the final rule is
    // known.
    totalLineStart(pen, fonts, totalLineY(in, grid));
    pen.tab(20);
    pen.print(QStringLiteral("Eladási érték összesen: "));
    pen.tab(52);
    // The total is the text the window shows, already formatted, so it is printed without a
    // pattern.
    pen.printLine(shownTexts(in.shown).ertek);
}

void drawTurnover(const TurnoverInput& in, Pen& pen, const ReportFonts& fonts)
{
    const QList<ProductRow>& rows = in.shown.rows;
    GridPrinter grid(pen, fonts, turnoverLayout(in), int(rows.size()));
    grid.start();
    for (const ProductRow& row : rows) {
        grid.beginRow();
        grid.cell(12, row.name.trimmed(), fonts.text, 10);
        // The patterns differ from those of the single closing: quantities use Grouped2Print and
        // amounts WholeSpacedBlank. The starting points differ with them, 106 and 134 in columns
        // that begin at 95 and 122.
        grid.cell(106, listCell(in, row, closing::ColFogyas, Pattern::Grouped2Print), fonts.number, 9);
        grid.cell(134, listCell(in, row, closing::ColEgysar, Pattern::WholeSpacedBlank), fonts.number, 9);
        grid.cell(168, listCell(in, row, closing::ColErtek, Pattern::WholeSpacedBlank), fonts.number, 9, true);
        grid.endRow();
    }
    tetelSzam(pen, fonts, int(rows.size()));
    // Kept in a variable because the amount is placed separately: the label starts at 40, and the
    // second moveTo() puts the sum at 152 on the same height, inside the value column that begins
    // at 150.
    const double y = totalLineY(in, grid);
    totalLineStart(pen, fonts, y);
    pen.print(QStringLiteral("Eladási érték összesen: "));
    pen.moveTo(152, y);
    pen.printLine(closing::shownTexts(in.shown).ertek);
}

PrintResult printSingleClosing(const TurnoverInput& input, ReportDevice& device)
{
    return runGridReport(device, [&](Pen& pen, const ReportFonts& fonts) {
        drawSingleClosing(input, pen, fonts);
    });
}

// Takes the same input as printSingleClosing() and does not check the number of days; which of the
// two layouts fits is the caller's choice.
PrintResult tobbNapPrint(const TurnoverInput& input, ReportDevice& device)
{
    return runGridReport(device, [&](Pen& pen, const ReportFonts& fonts) {
        drawTurnover(input, pen, fonts);
    });
}

} // namespace pultavo::print
