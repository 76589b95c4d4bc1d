#pragma once
// The imported supplier invoices ("Beolvasott számlák"), a grid report: each
// invoice with its supplier's tax number, its number, its date, the lines
// booked and the gross total in forints, in the order of the list.

#include "grid.h"

#include "core/currency.h"

#include <QList>
#include <QString>

namespace pultavo::print {

struct ImportedInvoiceRow {
    QString taxNumber;
    QString number;
    QString date; // as the list shows it
    int lines = 0;
    Currency gross;
};

void drawImportedInvoices(const QList<ImportedInvoiceRow>& rows, Pen& pen, const ReportFonts& fonts);

// The command: the printer choice, the list, the end of the document.
PrintResult printImportedInvoices(const QList<ImportedInvoiceRow>& rows, ReportDevice& device);

} // namespace pultavo::print
