/*
 * Prints a list of invoices as a ruled five-column table. A fixed layout goes to GridPrinter,
 * which needs start() first and each row's cells between beginRow() and endRow(); the item count
 * follows the last row.
 */
#include "importedinvoices.h"

namespace pultavo::print {

namespace {

GridLayout importedLayout()
{
    GridLayout layout;
    layout.left = 5;
    // Headings and cells start 2 mm right of their column's rule, as 110 gives 112, so moving a
    // rule means moving both.
    layout.rules = {5, 35, 110, 135, 155, 185};
    layout.first.title = QStringLiteral("    Beolvasott számlák");
    layout.first.headings = {{QStringLiteral("Szállító adószáma"), 7}, {QStringLiteral("Számlaszám"), 37},
                             {QStringLiteral("Kelt"), 112},             {QStringLiteral("Tételek"), 137},
                             {QStringLiteral("Bruttó (Ft)"), 157}};
    // Copied once first is filled, so continuation pages repeat its title and headings.
    layout.next = layout.first;
    return layout;
}

} // namespace

void drawImportedInvoices(const QList<ImportedInvoiceRow>& rows, Pen& pen, const ReportFonts& fonts)
{
    GridPrinter grid(pen, fonts, importedLayout(), int(rows.size()));
    grid.start();
    for (const ImportedInvoiceRow& r : rows) {
        grid.beginRow();
        grid.cell(7, r.taxNumber, fonts.text, 8);
        grid.cell(37, r.number, fonts.text, 8);
        grid.cell(112, r.date, fonts.text, 8);
        grid.cell(137, padLeft(QString::number(r.lines), 6), fonts.number, 9);
        grid.cell(157, szamCella(r.gross, Pattern::WholeThousands, 12), fonts.number, 9, true);
        grid.endRow();
    }
    tetelSzam(pen, fonts, int(rows.size()));
}

PrintResult printImportedInvoices(const QList<ImportedInvoiceRow>& rows, ReportDevice& device)
{
    return runGridReport(device, [&](Pen& pen, const ReportFonts& fonts) { drawImportedInvoices(rows, pen, fonts); });
}

} // namespace pultavo::print
