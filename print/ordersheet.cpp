/*
 * Prints the lines with an amount to order as a seven-column grid, followed by a footnote if a
 * line was filled up to the minimum, and the item count. The rows are filtered first, because
 * their number sizes the grid and is also the count printed.
 */
#include "ordersheet.h"

namespace pultavo::print {

namespace {

GridLayout orderLayout(const QString& worker)
{
    GridLayout layout;
    layout.left = 5;
    layout.rules = {5, 62, 77, 97, 117, 137, 160, 185};
    layout.second = QStringLiteral("    Dolgozó: ") + worker;
    layout.first.title = QStringLiteral("    Rendelőlap");
    layout.first.headings = {{QStringLiteral("Megnevezés"), 20}, {QStringLiteral("Egység"), 63},
                             {QStringLiteral("Készlet"), 80},    {QStringLiteral("Szint"), 101},
                             {QStringLiteral("Kiszerelés"), 119}, {QStringLiteral("Rendelés"), 141},
                             {QStringLiteral("Csomag"), 164}};
    // Copied after the first page is filled in, so continuation pages repeat its title and
    // headings.
    layout.next = layout.first;
    return layout;
}

QList<OrderRow> ordered(const QList<OrderRow>& rows)
{
    QList<OrderRow> out;
    // Negative amounts drop out as well as zeros; the order of the rows is kept.
    for (const OrderRow& r : rows)
        if (r.quantity.raw() > 0) out.append(r);
    return out;
}

} // namespace

std::optional<std::int64_t> packsOf(Currency quantity, Currency pack)
{
    if (pack.raw() <= 0 || quantity.raw() <= 0) return std::nullopt;
    // Both raw values are in the same unit, so whole division needs no rounding: 25 in packs of 10
    // gives 2 and a remainder, hence 3; 20 gives exactly 2.
    return quantity.raw() / pack.raw() + (quantity.raw() % pack.raw() != 0 ? 1 : 0);
}

void drawOrderSheet(const QList<OrderRow>& rows, const QString& worker, Pen& pen, const ReportFonts& fonts)
{
    const QList<OrderRow> lines = ordered(rows);
    GridPrinter grid(pen, fonts, orderLayout(worker), int(lines.size()));
    grid.start();
    bool byMinimum = false;
    for (const OrderRow& r : lines) {
        grid.beginRow();
        grid.cell(6, r.name, fonts.text, 8);
        grid.cell(63, r.unit, fonts.text, 8);
        grid.cell(79, szamCella(r.stock, Pattern::Plain2), fonts.number, 9);
        // The star is added after the padding, so it hangs to the right and the digits stay
        // aligned with the unmarked rows.
        grid.cell(99, szamCella(r.target, Pattern::Plain2) + (r.byPar ? QString() : QStringLiteral("*")),
                  fonts.number, 9);
        grid.cell(119, r.pack.raw() > 0 ? szamCella(r.pack, Pattern::Plain2) : QString(), fonts.number, 9);
        grid.cell(139, szamCella(r.quantity, Pattern::Plain2, 10), fonts.number, 9);
        const std::optional<std::int64_t> packs = packsOf(r.quantity, r.pack);
        // This cell ends the line even when it is empty; otherwise endRow() would rule the row
        // along its top.
        grid.cell(164, packs ? padLeft(QString::number(*packs), 6) : QString(), fonts.number, 9, true);
        grid.endRow();
        byMinimum = byMinimum || !r.byPar;
    }
    if (byMinimum) {
        // A marked row has been printed if this is reached, so lastRuleY() is set. The size of 8
        // chosen here carries over to the item count, which sets none itself.
        pen.moveTo(5, grid.lastRuleY() + 5);
        pen.setBold(false);
        pen.setFontName(fonts.text);
        pen.setSize(8);
        pen.printLine(QStringLiteral("* nincs rendelési szintje: a minimum készletig rendelve"));
    }
    tetelSzam(pen, fonts, int(lines.size()));
}

PrintResult printOrderSheet(const QList<OrderRow>& rows, const QString& worker, ReportDevice& device)
{
    return runGridReport(device, [&](Pen& pen, const ReportFonts& fonts) { drawOrderSheet(rows, worker, pen, fonts); });
}

} // namespace pultavo::print
