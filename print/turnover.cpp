#include "turnover.h"

namespace pultavo::print {

namespace {

const QString Forgalom = QStringLiteral("    FORGALOM   ");

QString secondLine(const TurnoverInput& in)
{
    return QStringLiteral("    Dolgozó: ") + in.worker + QStringLiteral("   Napok száma: ") + in.txNapok;
}

// A list cell read back as a number and put in the column's pattern; a
// blank cell stays blank and a text that is no number prints as it is.
QString listCell(const QString& text, Pattern pattern)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) return padLeft(QString(), 8);
    const auto value = strictCurrency(trimmed);
    if (!value) return padLeft(trimmed, 8);
    return szamCella(*value, pattern);
}

GridLayout singleLayout(const TurnoverInput& in)
{
    GridLayout layout;
    layout.left = 10;
    layout.rules = {10, 65, 82, 99, 116, 133, 150, 167, 185};
    layout.second = secondLine(in);
    layout.first.title = singleClosingFirstTitle(in);
    layout.first.headings = {{QStringLiteral("Megnevezés"), 20}, {QStringLiteral("Nyitó"), 69},
                             {QStringLiteral("Vételezés"), 85},  {QStringLiteral("Összesen"), 101},
                             {QStringLiteral("Maradvány"), 118}, {QStringLiteral("Fogyás"), 136},
                             {QStringLiteral("Egységár"), 153},  {QStringLiteral("Érték"), 171}};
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
    layout.next = layout.first;
    layout.next.headings[1].x = 104;
    layout.next.headings[2].x = 130;
    return layout;
}

// The total line, 5 mm below the rule under the last row. An empty list has
// no such rule: the line then stands 5 mm below its (empty) grid.
double totalLineY(const TurnoverInput& in, const GridPrinter& grid)
{
    if (in.rows.isEmpty()) return firstBottom(0, 40) + 5;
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
    return Forgalom + in.Label2.left(in.txNapok == u"1" ? 17 : 5);
}

QString turnoverTitle(const TurnoverInput& in)
{
    if (!in.Label2.trimmed().isEmpty()) return Forgalom + in.Label2;
    return Forgalom + QString::number(in.year) + u'.';
}

void drawSingleClosing(const TurnoverInput& in, Pen& pen, const ReportFonts& fonts)
{
    GridPrinter grid(pen, fonts, singleLayout(in), int(in.rows.size()));
    grid.start();
    for (const TurnoverRow& row : in.rows) {
        grid.beginRow();
        grid.cell(12, row.name.trimmed(), fonts.text, 10);
        grid.cell(66, listCell(row.opening, Pattern::Plain2), fonts.number, 9);
        grid.cell(83, listCell(row.intake, Pattern::Plain2), fonts.number, 9);
        grid.cell(100, listCell(row.total, Pattern::Plain2), fonts.number, 9);
        grid.cell(117, listCell(row.remaining, Pattern::Plain2), fonts.number, 9);
        grid.cell(133, listCell(row.consumption, Pattern::Plain2), fonts.number, 9);
        grid.cell(150, listCell(row.unitPrice, Pattern::WholeBlank), fonts.number, 9);
        grid.cell(168, listCell(row.value, Pattern::WholeBlank), fonts.number, 9, true);
        grid.endRow();
    }
    tetelSzam(pen, fonts, int(in.rows.size()));
    totalLineStart(pen, fonts, totalLineY(in, grid));
    pen.tab(20);
    pen.print(QStringLiteral("Eladási érték összesen: "));
    pen.tab(52);
    pen.printLine(in.lbErtek);
}

void drawTurnover(const TurnoverInput& in, Pen& pen, const ReportFonts& fonts)
{
    GridPrinter grid(pen, fonts, turnoverLayout(in), int(in.rows.size()));
    grid.start();
    for (const TurnoverRow& row : in.rows) {
        grid.beginRow();
        grid.cell(12, row.name.trimmed(), fonts.text, 10);
        grid.cell(106, listCell(row.consumption, Pattern::Grouped2Print), fonts.number, 9);
        grid.cell(134, listCell(row.unitPrice, Pattern::WholeSpacedBlank), fonts.number, 9);
        grid.cell(168, listCell(row.value, Pattern::WholeSpacedBlank), fonts.number, 9, true);
        grid.endRow();
    }
    tetelSzam(pen, fonts, int(in.rows.size()));
    const double y = totalLineY(in, grid);
    totalLineStart(pen, fonts, y);
    pen.print(QStringLiteral("Eladási érték összesen: "));
    pen.moveTo(152, y);
    pen.printLine(in.lbErtek);
}

PrintResult printSingleClosing(const TurnoverInput& input, ReportDevice& device)
{
    return runGridReport(device, [&](Pen& pen, const ReportFonts& fonts) {
        drawSingleClosing(input, pen, fonts);
    });
}

PrintResult tobbNapPrint(const TurnoverInput& input, ReportDevice& device)
{
    return runGridReport(device, [&](Pen& pen, const ReportFonts& fonts) {
        drawTurnover(input, pen, fonts);
    });
}

} // namespace pultavo::print
