/*
 * Lists the supplier invoices already imported and prints them. The constructor builds the table
 * and the menu, then reads the stored list from the session's root and adds one row per invoice.
 * The same invoices are kept in imported_, in row order, because printing takes the gross amount
 * from there and the other columns from the cells. Row and index must therefore stay in step.
 */
#include "importedinvoiceswindow.h"

#include "core/dialogs.h"
#include "core/numtext.h"
#include "invoice/sidefiles.h"
#include "print/importedinvoices.h"
#include "ui/print/printjob.h"
#include "ui/common/listexport.h"
#include "ui/common/messageline.h"

#include "ui/common/helpwindow.h"

#include <QAction>
#include <QHeaderView>
#include <QMenuBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace pultavo::ui {

ImportedInvoicesWindow::ImportedInvoicesWindow(const app::Session& session, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmBeolvasottSzamlak"));
    setWindowTitle(QStringLiteral("Beolvasott számlák"));
    addHelpKey(this, QStringLiteral("szamla.htm"));
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QMenuBar(this);
    layout->setMenuBar(bar);
    QAction* back = bar->addAction(QStringLiteral("&Vissza"));
    back->setObjectName(QStringLiteral("mnuVissza"));
    // Nothing can be edited here, so going back simply accepts the dialog.
    connect(back, &QAction::triggered, this, &QDialog::accept);

    ListView1 = new QTreeWidget(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setRootIsDecorated(false);
    ListView1->setHeaderLabels({"Szállító adószáma", "Számlaszám", "Kelt", "Tételek", "Bruttó (Ft)"});
    // The columns follow their contents, so rows added later still widen them.
    ListView1->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    layout->addWidget(ListView1);
    layout->addWidget(new MessageLine(this));
    QAction* print = bar->addAction(QStringLiteral("&Nyomtat"));
    print->setObjectName(QStringLiteral("mnuPrint"));
    connect(print, &QAction::triggered, this, &ImportedInvoicesWindow::printList);
    addExportAction(bar, ListView1, windowTitle());
    // A fixed size in pixels; this window does not store the size it is left at.
    resize(700, 450);

    // Read last, when the controls are complete, so that a failure still leaves a usable window.
    const FileResult<QList<invoice::ImportedInvoice>> imported = invoice::readImported(session.root());
    if (!imported) {
        // The constructor carries on to a normal end after this message: the window then opens
        // with an empty table, and printing it gives no rows.
        session.dialogs().message(errorMessage(QStringLiteral("A beolvasott számlák listája nem olvasható: %1")
                                                   .arg(imported.error().text())));
        return;
    }
    // Filled in the order the rows are added below. Sorting the table without sorting this list
    // would print amounts beside the wrong invoices.
    imported_ = *imported;
    for (const invoice::ImportedInvoice& r : imported_) {
        // Passing the table as parent appends the row and hands its ownership to the table.
        auto* item = new QTreeWidgetItem(ListView1, {r.taxNumber, r.number, shortDate(r.date),
                                                     QString::number(r.linesBooked),
                                                     QString::number(r.grossForints.roundedUnits())});
        // Columns 3 and 4 hold the line count and the gross amount, aligned right as figures.
        item->setTextAlignment(3, Qt::AlignRight);
        item->setTextAlignment(4, Qt::AlignRight);
    }
}

// The list in the order it shows, the cells as shown.
void ImportedInvoicesWindow::printList()
{
    QList<print::ImportedInvoiceRow> rows;
    for (int i = 0; i < ListView1->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = ListView1->topLevelItem(i);
        // The line count survives the way back from text because QString::number writes plain
        // digits without grouping. The gross comes from imported_ as the stored amount, since the
        // cell holds it rounded to whole units.
        rows.append({item->text(0), item->text(1), item->text(2), item->text(3).toInt(),
                     imported_.at(i).grossForints});
    }
    ReportTarget target(this);
    print::printImportedInvoices(rows, target.device());
}

} // namespace pultavo::ui
