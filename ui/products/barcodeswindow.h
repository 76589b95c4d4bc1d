#pragma once
// "Vonalkódok": the products with their barcodes. A code scanned or typed
// into the code box and Enter (or "Hozzárendelés") gives it to the product
// selected in the list; the codes of the selected product can be taken from
// it. The decisions are the barcode logic's (stock/barcodes.h).

#include <QDialog>

class QKeyEvent;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTreeWidget;

namespace pultavo::ui {

class BarcodesWindow : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString selectedName READ selectedName)
public:
    // Opens with the product of record `recNo` selected (the first when 0)
    // and `code` in the code box.
    explicit BarcodesWindow(int recNo = 0, const QString& code = QString(), QWidget* parent = nullptr);

    // The name of the selected product; empty when none.
    QString selectedName() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildControls();
    void fill(int recNo);
    void showCodes();
    void assignCode();
    void removeCode();
    int selectedRecNo() const;

    QTreeWidget* products_ = nullptr;
    QListWidget* codes_ = nullptr;
    QLineEdit* txCode_ = nullptr;
    QPushButton* assign_ = nullptr;
    QPushButton* remove_ = nullptr;
};

} // namespace pultavo::ui
