// Start: opening the cash book windows and the intake log.

#include "start.h"

#include "access/openings.h"
#include "ui/cashbook/cashbookwindow.h"
#include "ui/intake/frmvetelezesek.h"
#include "ui/invoice/importedinvoiceswindow.h"
#include "ui/invoice/invoiceimportwindow.h"

namespace pultavo::ui {

void Start::openExpenses()
{
    // The right is asked before the window is built, so a refusal leaves without side effects. The
    // parameters passed to CashBookWindow decide whether it shows expenses or invoices.
    if (!access::mayOpen(access::GuardedWindow::CashBook)) return;
    CashBookWindow window(expensesParams(), this);
    runModal(window);
}

void Start::openInvoices()
{
    CashBookWindow window(invoicesParams(), this);
    runModal(window);
}

void Start::openInvoiceImport(const QStringList& files)
{
    // The menu entry passes no files. activated() follows whatever came of the import.
    importInvoiceFiles(session_, files, this);
    activated();
}

void Start::openImportedInvoices()
{
    ImportedInvoicesWindow window(session_, this);
    runModal(window);
}

void Start::openIntakeLog()
{
    frmVetelezesek window(this);
    runModal(window);
}

} // namespace pultavo::ui
