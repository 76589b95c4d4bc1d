#pragma once
// What the product windows share: the menu entry "Bezár" that closes them,
// the list of products with the record number in a column of its own (the
// barcodes and the par levels), and the item count under a list (the
// minimum stock and the order sheet).

#include <QString>
#include <QStringList>

class QDialog;
class QLabel;
class QMenuBar;
class QTreeWidget;
class QVBoxLayout;
class QWidget;

namespace pultavo::ui {

// Adds "&Bezár" (mnuBezar), which accepts the window, to its menu bar.
void addCloseAction(QMenuBar* bar, QDialog* window);

// The product list "productList": one row a product, one selected at a
// time, nothing edited in place; the columns under these headings.
QTreeWidget* newProductList(QWidget* parent, const QStringList& headings);
// Selects the row whose record number (in `recColumn`) is `recNo`, the
// first row when `recNo` is 0; none when there is no such row.
void selectRecord(QTreeWidget& list, int recNo, int recColumn);
// The record number of the selected row; 0 when none is.
int selectedRecord(const QTreeWidget& list, int recColumn);

// Adds the row "Tétel:" with the count label (lbTetelNo) to the layout.
QLabel* addCountRow(QVBoxLayout* layout, QWidget* window);

} // namespace pultavo::ui
