#pragma once
// "Számla beolvasása": the supplier invoices chosen, each with its lines and
// the product each line books (the match, correctable: the product, the
// factor from the invoice's unit, the quantity in the product's unit), and
// "Bevételezés", which books them all at once through the application
// layer. Opened modally from the main window, or by `pultavo --szamla`.

#include "app/invoiceimport.h"
#include "app/session.h"

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace pultavo::ui {

class InvoiceImportWindow : public QDialog {
    Q_OBJECT
public:
    InvoiceImportWindow(const app::Session& session, const QStringList& files, QWidget* parent = nullptr);

private:
    struct Line {
        invoice::LineMatch match;
        bool remember = false;
    };

    void buildControls();
    void fillInvoices();
    void showLines();
    void lineChosen();
    void takeCorrection();
    void book();
    int currentInvoice() const;
    int currentLine() const;
    // Whether an invoice goes into the booking (not imported before, its original known).
    bool bookable(int invoice) const;

    app::Session session_;
    app::InvoicePreview preview_;
    QList<QList<Line>> lines_;

    QTreeWidget* lvSzamlak = nullptr;
    QTreeWidget* lvTetelek = nullptr;
    QComboBox* cmbTermek = nullptr;
    QLineEdit* txSzorzo = nullptr;
    QLineEdit* txMennyiseg = nullptr;
    QPushButton* cmdAtvesz = nullptr;
    QCheckBox* chkPenztar = nullptr;
    QLabel* lbHibak = nullptr;
    QPushButton* cmdBevetelezes = nullptr;
    QPushButton* cmdMegse = nullptr;
};

// The files after --szamla on the command line, up to the next option.
QStringList invoiceFilesOption(const QStringList& arguments);

// The file chooser (through the dialogs), then the window when files were
// chosen; `files` given: the window at once. True when something was booked.
bool importInvoiceFiles(const app::Session& session, QStringList files, QWidget* parent);

} // namespace pultavo::ui
