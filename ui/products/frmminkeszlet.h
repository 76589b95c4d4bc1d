#pragma once
// frmMinKeszlet: the products at or below their minimum stock, for reordering.
// Read-only; opened modally from the main window.

#include <QDialog>

class QLabel;
class QTreeWidget;

namespace pultavo::ui {

class frmMinKeszlet : public QDialog {
    Q_OBJECT
public:
    explicit frmMinKeszlet(QWidget* parent = nullptr);

private:
    void buildControls();
    void fillList();

    QTreeWidget* list_ = nullptr;
    QLabel* count_ = nullptr;
};

} // namespace pultavo::ui
