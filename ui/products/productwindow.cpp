/*
 * Builds the parts the product windows share and finds rows in their lists by record number.
 * Nothing is kept here: the caller passes in the window, list or layout. The record number lives
 * as text in a column, so selecting and reading back need the same column index.
 */
#include "productwindow.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace pultavo::ui {

void addCloseAction(QMenuBar* bar, QDialog* window)
{
    QAction* bezar = bar->addAction(QStringLiteral("&Bezár"));
    bezar->setObjectName(QStringLiteral("mnuBezar"));
    QObject::connect(bezar, &QAction::triggered, window, &QDialog::accept);
}

QTreeWidget* newProductList(QWidget* parent, const QStringList& headings)
{
    auto* list = new QTreeWidget(parent);
    list->setObjectName(QStringLiteral("productList"));
    list->setRootIsDecorated(false);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setHeaderLabels(headings);
    list->header()->setStretchLastSection(false);
    return list;
}

void selectRecord(QTreeWidget& list, int recNo, int recColumn)
{
    for (int row = 0; row < list.topLevelItemCount(); ++row) {
        QTreeWidgetItem* item = list.topLevelItem(row);
        // With recNo 0 the first row matches at once. An empty list, or a number no row has,
        // leaves the current item as it was.
        if (recNo == 0 || item->text(recColumn).toInt() == recNo) {
            list.setCurrentItem(item);
            return;
        }
    }
}

int selectedRecord(const QTreeWidget& list, int recColumn)
{
    const QTreeWidgetItem* item = list.currentItem();
    // Text that is not a number also gives 0, the same answer as no current row.
    return item ? item->text(recColumn).toInt() : 0;
}

QLabel* addCountRow(QVBoxLayout* layout, QWidget* window)
{
    auto* caption = new QLabel(QStringLiteral("Tétel:"), window);
    auto* count = new QLabel(window);
    count->setObjectName(QStringLiteral("lbTetelNo"));
    auto* row = new QHBoxLayout;
    row->addWidget(caption);
    row->addWidget(count);
    row->addStretch();
    layout->addLayout(row);
    return count;
}

} // namespace pultavo::ui
