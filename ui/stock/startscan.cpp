// Start: a barcode scanned anywhere in the window, and the windows of the
// barcodes, the par levels and the order sheet.

#include "start.h"

#include "entryrow.h"
#include "sheetmodel.h"
#include "sheetview.h"

#include "app/menucommands.h"
#include "core/dialogs.h"
#include "stock/barcodes.h"
#include "stock/sheet.h"
#include "ui/products/barcodeswindow.h"
#include "ui/products/ordersheetwindow.h"
#include "ui/products/parlevelswindow.h"

#include <QLabel>
#include <QLineEdit>

namespace pultavo::ui {

// A scan chooses its product's row as a click on it does and puts the
// focus where the count (or in intake mode the intake) is typed. It stores
// nothing: the worker types the figure and presses Enter.
void Start::scanned(const QString& code)
{
    const stock::ScanResult found = stock::lookupBarcode(code);
    if (found.status == stock::ScanResult::Unreadable) {
        showError(QStringLiteral("A vonalkódok nem olvashatók!"));
        return;
    }
    if (found.status == stock::ScanResult::Unknown) {
        if (stock::offerToAssignBarcode(found.code)) openBarcodes(found.code);
        return;
    }
    for (int row = 0; row < model_->rowCount(); ++row) {
        if (model_->recNo(row) != found.recNo) continue;
        ListView1->selectRowQuietly(row);
        rowChosen(row);
        const stock::EntryBox box = entryRow_->intakeMode() ? stock::EntryBox::Vetelezes : stock::EntryBox::Maradvany;
        entryRow_->focusBox(box);
        // The focus may have been there already: the figure typed next replaces the box's.
        entryRow_->box(box)->selectAll();
        return;
    }
}

// Under the right for new products, as the products themselves.
void Start::openBarcodes(const QString& code)
{
    if (!app::mayOpen(session_, access::GuardedWindow::Barcodes)) return;
    BarcodesWindow window(kijeloltTetel_, code, this);
    runModal(window);
}

void Start::openParLevels()
{
    if (!app::mayOpen(session_, access::GuardedWindow::ParLevels)) return;
    ParLevelsWindow window(kijeloltTetel_, this);
    runModal(window);
}

void Start::openOrderSheet()
{
    OrderSheetWindow window(session_.workerName(), this);
    runModal(window);
}

} // namespace pultavo::ui
