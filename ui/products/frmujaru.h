#pragma once
// frmUjAru: adding new products, at the end of the sheet or before the
// product selected on the main window. Stays open for the next product.

#include "stock/newproduct.h"

#include <QDialog>

class QComboBox;
class QKeyEvent;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace pultavo::ui {

class frmUjAru : public QDialog {
    Q_OBJECT
public:
    // kijeloltTetel: the main window's selected record (0 for none).
    explicit frmUjAru(int kijeloltTetel, QWidget* parent = nullptr);

signals:
    // A product was stored as record kijeloltTetel, which is the selected
    // record from now on (a further product before the selected row goes
    // before this one). The window stays open for the next product.
    void productStored(int kijeloltTetel);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void setUpPlacement();
    void onOption0Clicked();
    void onStore();
    void focusBox(stock::NewProductBox box);
    QWidget* nextOnEnter(QWidget* from) const;
    stock::NewProductEntry entry() const;

    int kijeloltTetel_;

    QLineEdit* txMegnevezes_ = nullptr;
    QComboBox* cmbEgyseg_ = nullptr;
    QLineEdit* txVetelezes_ = nullptr;
    QLineEdit* txEgysar_ = nullptr;
    QLineEdit* txMinimum_ = nullptr;
    QRadioButton* opHelyzet0_ = nullptr;
    QRadioButton* opHelyzet1_ = nullptr;
    QPushButton* cmdFelvitel_ = nullptr;
    QPushButton* Command1_ = nullptr;
};

} // namespace pultavo::ui
