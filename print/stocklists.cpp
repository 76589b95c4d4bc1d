/*
 * Turns records of keszlet.dat into four printed tables. Inside runGridReport, readData first
 * collects the chosen records and the extras their kind needs, then drawStockList passes them to
 * the drawer of that kind. Each drawer gives GridPrinter a layout and the number of rows, calls
 * start, then beginRow, the cells and endRow for each product, and prints the item count last. The
 * drawers write out their cell positions, which must agree with the rules set in the two layout
 * functions.
 */
#include "stocklists.h"

#include "core/cashfile.h"
#include "core/productfile.h"
#include "core/settings.h"

namespace pultavo::print {

namespace {

const QString Worker = QStringLiteral("    Dolgozó: ");

// The table of the opening stock, the closing stock and the empty list.
GridLayout sheetLayout(const QString& title, const QString& worker)
{
    GridLayout layout;
    layout.textPoints = 8;
    layout.left = 5;
    // Ten rules enclose nine columns, one for each heading below. Cells are placed by absolute
    // position, so moving a rule means moving its heading and the cells in the drawers as well.
    layout.rules = {5, 50, 65, 82, 99, 116, 133, 150, 167, 185};
    layout.second = Worker + worker;
    layout.first.title = title;
    layout.first.headings = {{QStringLiteral("Megnevezés"), 20}, {QStringLiteral("Egység"), 51},
                             {QStringLiteral("Nyitó"), 69},      {QStringLiteral("Vételezés"), 85},
                             {QStringLiteral("Összesen"), 101},  {QStringLiteral("Maradvány"), 118},
                             {QStringLiteral("Fogyás"), 136},    {QStringLiteral("Egységár"), 153},
                             {QStringLiteral("Érték"), 171}};
    layout.next = layout.first;
    return layout;
}

GridLayout shoppingLayout(const QString& worker)
{
    GridLayout layout;
    layout.textPoints = 8;
    layout.left = 5;
    layout.rules = {5, 50, 65, 85, 105, 125};
    layout.firstBottomExtra = 52;
    layout.second = Worker + worker;
    layout.first.title = QStringLiteral("    Beszerzendő árulista");
    layout.first.headings = {{QStringLiteral("Megnevezés"), 20}, {QStringLiteral("Egység"), 51},
                             {QStringLiteral("Maradvány"), 66},  {QStringLiteral("Vételezés"), 86},
                             {QStringLiteral("Összesen"), 106}};
    layout.first.headingRule = false;
    // The copy must come after first is complete and before next is changed: there Megnevezés
    // starts at 6 instead of 20, the unit heading is in small letters and the heading rule is on.
    layout.next = layout.first;
    layout.next.headings[0].x = 6;
    layout.next.headings[1].text = QStringLiteral("egység");
    layout.next.headingRule = true;
    return layout;
}

// The opening stock's quantities: empty for 0, otherwise the shortest form
// with blanks in front by its size, one for 1000 and above (the sign place).
QString openingQuantity(Currency value)
{
    if (value.isZero()) return {};
    const double v = value.toDouble();
    // Whole quantities under 1000 come out four characters long: 5 gets three blanks, 25 two and
    // 250 one. A negative value is also below 10, so it gets three whatever its length.
    const int blanks = v < 10 ? 3 : v < 100 ? 2 : 1;
    return QString(blanks, u' ') + boxForm(value);
}

QString openingPrice(Currency price)
{
    // Trimmed first so that padLeft alone sets the width. A price the pattern leaves blank prints
    // as 0, while openingQuantity leaves a quantity of 0 empty.
    QString text = formatNumber(price, Pattern::WholeSpacedBlank).trimmed();
    if (text.isEmpty()) text = QStringLiteral("0");
    return padLeft(text, 9);
}

// A number printed bare: a blank where a minus sign would go, one after.
QString bareNumber(Currency value)
{
    return (value.raw() < 0 ? QString() : QStringLiteral(" ")) + boxForm(value) + u' ';
}

// Serves both layouts because their first two columns start at the same rules, 5 and 50; each text
// begins 1 to the right.
void nameAndUnit(GridPrinter& grid, const KeszletRekord& p, const ReportFonts& fonts)
{
    grid.cell(6, p.Megnevezes.trimmed(), fonts.text, 8);
    grid.cell(51, p.Egyseg.trimmed(), fonts.text, 8);
}

void drawOpening(const StockListData& data, Pen& pen, const ReportFonts& fonts)
{
    GridPrinter grid(pen, fonts, sheetLayout(QStringLiteral("    NYITÓ készlet"), data.worker),
                     int(data.products.size()));
    grid.start();
    for (const KeszletRekord& p : data.products) {
        grid.beginRow();
        nameAndUnit(grid, p, fonts);
        grid.cell(67, openingQuantity(p.NyitoKeszlet), fonts.number, 9);
        grid.cell(83, openingQuantity(p.Vetelezes), fonts.number, 9);
        grid.cell(149, openingPrice(p.Egysegar), fonts.number, 9, true);
        grid.endRow();
    }
    tetelSzam(pen, fonts, int(data.products.size()));
}

QString positiveCell(Currency value)
{
    // Zero and negative amounts both leave the cell blank. The sales total is not affected, since
    // drawClosing sums Ertek.
    return value.raw() > 0 ? szamCella(value, Pattern::Plain2) : padLeft(QString(), 8);
}

void drawClosing(const StockListData& data, Pen& pen, const ReportFonts& fonts)
{
    GridPrinter grid(pen, fonts, sheetLayout(QStringLiteral("    ZÁRÓ készlet"), data.worker),
                     int(data.products.size()));
    grid.start();
    Currency sales;
    for (const KeszletRekord& p : data.products) {
        grid.beginRow();
        nameAndUnit(grid, p, fonts);
        grid.cell(66, szamCella(p.NyitoKeszlet, Pattern::Plain2), fonts.number, 9);
        grid.cell(83, positiveCell(p.Vetelezes), fonts.number, 9);
        grid.cell(100, szamCella(p.Osszesen, Pattern::Plain2), fonts.number, 9);
        grid.cell(117, szamCella(p.Maradvany, Pattern::Plain2), fonts.number, 9);
        grid.cell(133, positiveCell(p.Fogyas), fonts.number, 9);
        grid.cell(150, szamCella(p.Egysegar, Pattern::WholeBlank), fonts.number, 9);
        grid.cell(168, szamCella(p.Ertek, Pattern::WholeBlank), fonts.number, 9, true);
        grid.endRow();
        sales += p.Ertek;
    }
    const Currency expenses = *Currency::fromUnits(data.expenses);
    // With no rows there is no rule above the totals: they start 5 mm from the top.
    pen.moveTo(0, grid.lastRuleY() + 5);
    // The totals go straight to the pen and not through grid.cell, so their weight, font and size
    // have to be set here.
    pen.setBold(false);
    pen.setFontName(fonts.number);
    pen.setSize(9);
    const struct { const char* label; Currency amount; } lines[] = {
        {"Eladási érték összesen : ", sales},
        {"Kiadás : ", expenses},
        {"Leadott összeg : ", sales - expenses},
    };
    for (const auto& line : lines) {
        // Taken before the label prints so that label and amount share a line; printLine then
        // moves down, and the next pass reads the new height.
        const double y = pen.y();
        pen.moveTo(80, y);
        pen.print(QString::fromUtf8(line.label));
        pen.moveTo(158, y);
        pen.printLine(szamCella(line.amount, Pattern::WholeBlank, 9) + QStringLiteral(" Ft."));
    }
    pen.printLine();
    tetelSzamZaro(pen, fonts, int(data.products.size()));
}

void drawEmpty(const StockListData& data, Pen& pen, const ReportFonts& fonts)
{
    GridLayout layout = sheetLayout(QStringLiteral("    Árulista"), data.worker);
    // sheetLayout has already copied first into next, so this switches the heading rule off in
    // first alone.
    layout.first.headingRule = false;
    GridPrinter grid(pen, fonts, layout, int(data.products.size()));
    grid.start();
    for (const KeszletRekord& p : data.products) {
        grid.beginRow();
        nameAndUnit(grid, p, fonts);
        if (data.ArJel) grid.cell(150, padLeft(boxForm(p.Egysegar), 8), fonts.number, 9);
        grid.endRow();
    }
    tetelSzam(pen, fonts, int(data.products.size()));
}

void drawShopping(const StockListData& data, Pen& pen, const ReportFonts& fonts)
{
    // Filtered before drawing because GridPrinter needs the row count in advance, and the item
    // count at the end must match the listed products.
    QList<KeszletRekord> listed;
    for (const KeszletRekord& p : data.products)
        if (belowMinimum(p)) listed.append(p);
    GridPrinter grid(pen, fonts, shoppingLayout(data.worker), int(listed.size()));
    grid.start();
    for (const KeszletRekord& p : listed) {
        grid.beginRow();
        nameAndUnit(grid, p, fonts);
        grid.cell(66, bareNumber(p.Maradvany), fonts.number, 8);
        grid.endRow();
    }
    tetelSzam(pen, fonts, int(listed.size()));
}

StockListData readData(const DataRoot& root, StockList kind, const QList<int>& recNumbers,
                       const QString& worker)
{
    StockListData data;
    data.worker = worker;
    auto all = readProductsExact(root);
    if (!all) throw Aborted{{FileReadCode, QStringLiteral("A keszlet.dat nem olvasható.")}};
    // Record numbers count from 1: record 1 is at(0). With 40 records, a 0 or 41 stops the whole
    // printout instead of dropping a row.
    for (int rec : recNumbers) {
        if (rec < 1 || rec > all->size())
            throw Aborted{{FileReadCode,
                           QStringLiteral("A keszlet.dat %1. tétele nem olvasható.").arg(rec)}};
        data.products.append(all->at(rec - 1));
    }
    // Each extra is read only for the kind that prints it, so an unreadable kiadasok.dat stops the
    // closing stock and no other list.
    if (kind == StockList::Empty) data.ArJel = readSettings(root).ArJel == 1;
    if (kind == StockList::Closing) {
        const FileResult<std::int64_t> expenses = cashTotal(root, CashBook::Kiadasok);
        if (!expenses) throw Aborted{{FileReadCode, QStringLiteral("A kiadasok.dat nem olvasható.")}};
        data.expenses = *expenses;
    }
    return data;
}

} // namespace

bool belowMinimum(const KeszletRekord& product) { return product.Maradvany < product.Minimum; }

void drawStockList(StockList kind, const StockListData& data, Pen& pen, const ReportFonts& fonts)
{
    switch (kind) {
    case StockList::Opening: return drawOpening(data, pen, fonts);
    case StockList::Closing: return drawClosing(data, pen, fonts);
    case StockList::Empty: return drawEmpty(data, pen, fonts);
    case StockList::Shopping: return drawShopping(data, pen, fonts);
    }
}

PrintResult printStockList(const DataRoot& root, StockList kind, const QList<int>& recNumbers,
                           const QString& worker, ReportDevice& device)
{
    // Reading inside the callback lets an Aborted from readData end the job like one thrown while
    // drawing. The captures are references, so the callback must not outlive this call.
    return runGridReport(device, [&](Pen& pen, const ReportFonts& fonts) {
        drawStockList(kind, readData(root, kind, recNumbers, worker), pen, fonts);
    });
}

} // namespace pultavo::print
