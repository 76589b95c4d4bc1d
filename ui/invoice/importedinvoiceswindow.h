#pragma once
// "Beolvasott számlák": the supplier invoices imported so far (szamlak.dat),
// in the order of the imports, with the export of every list window.

#include "app/session.h"
#include "invoice/sidefiles.h"

#include <QDialog>

class QTreeWidget;

namespace pultavo::ui {

class ImportedInvoicesWindow : public QDialog {
    Q_OBJECT
public:
    explicit ImportedInvoicesWindow(const app::Session& session, QWidget* parent = nullptr);

private:
    void printList();

    QList<invoice::ImportedInvoice> imported_;
    QTreeWidget* ListView1 = nullptr;
};

} // namespace pultavo::ui
