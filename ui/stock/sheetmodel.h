#pragma once
// The rows of the stock sheet for ListView1: the products of keszlet.dat in
// the order the list shows them. A cell's text is made when the view (or
// anyone reading the model) asks for it. A reload compares the fresh records
// with the shown ones and tells the view only about the rows that changed;
// a product added or removed, or a change that moves rows of a sorted list,
// resets the whole list.

#include "stock/sheet.h"

#include <QAbstractTableModel>

namespace pultavo::ui {

class SheetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit SheetModel(QObject* parent = nullptr);

    // Shows these products (records 1, 2, … in file order), sorted by
    // sortColumn (the record column: file order).
    void show(QList<KeszletRekord> products, int sortColumn);
    // Sorts the rows as they are shown by a column, keeping the order of
    // equal texts.
    void sortBy(int column);

    // The text of a cell; empty outside the sheet.
    QString text(int row, int column) const;
    // The record number of a row; 0 outside the sheet.
    int recNo(int row) const;
    // The record numbers of the rows, in list order.
    QList<int> recNumbers() const;
    // The longest text of each column.
    stock::SheetRow longestTexts() const { return stock::longestTexts(products_); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    void showWhole(QList<KeszletRekord> products, int sortColumn);
    void changed(const QList<int>& records);
    void indexRows();

    QList<KeszletRekord> products_; // file order
    QList<int> order_;              // row → index into products_
    QList<int> rowOf_;              // index into products_ → row
    // The column by which order_ is the sort of the records in file order,
    // as a fresh load sorts them; NoFreshSort after a sort of a sorted list.
    static constexpr int NoFreshSort = -1;
    int freshSortColumn_ = stock::ColRec;
};

} // namespace pultavo::ui
