/*
 * Keeps the products in file order and lays the list's order over them as a permutation, order_,
 * so a sort moves indexes and leaves the records where they are. A reload enters at show(), which
 * either swaps the records in and signals the touched rows through changed(), or rebuilds the
 * order through showWhole(). sortBy() reorders what is already shown, and freshSortColumn_ carries
 * over to the next show() whether that order may be kept. Code that alters order_ has to run
 * indexRows() afterwards, because changed() finds its rows through rowOf_.
 */
#include "sheetmodel.h"

#include "ui/common/listexport.h"

namespace pultavo::ui {

namespace {

Qt::Alignment qtAlignment(int column)
{
    switch (stock::columnAlignment(column)) {
    case stock::ColumnAlign::Left: return Qt::AlignLeft | Qt::AlignVCenter;
    case stock::ColumnAlign::Right: return Qt::AlignRight | Qt::AlignVCenter;
    case stock::ColumnAlign::Centre: return Qt::AlignCenter;
    }
    return Qt::AlignLeft | Qt::AlignVCenter;
}

// Beyond this many changed rows one signal for the whole list is cheaper
// than one a row.
constexpr qsizetype RowSignalsAtMost = 64;

} // namespace

SheetModel::SheetModel(QObject* parent) : QAbstractTableModel(parent) {}

void SheetModel::show(QList<KeszletRekord> products, int sortColumn)
{
    if (products.size() != products_.size() || sortColumn != freshSortColumn_) {
        showWhole(std::move(products), sortColumn);
        return;
    }
    // The same products, some perhaps changed: a sorted list keeps its order
    // as long as no changed product's text in the sort column moved.
    QList<int> changedRecords;
    for (qsizetype i = 0; i < products.size(); ++i) {
        if (products.at(i) == products_.at(i)) continue;
        const int recNo = int(i + 1);
        // A record number follows from the position, which is equal on both sides here, so in
        // record order no change to a product can move its row.
        if (sortColumn != stock::ColRec &&
            stock::cellText(products.at(i), recNo, sortColumn) != stock::cellText(products_.at(i), recNo, sortColumn)) {
            showWhole(std::move(products), sortColumn);
            return;
        }
        changedRecords.append(int(i));
    }
    // The new records go in before the signals, since a view answers dataChanged by reading the
    // cells again through data().
    products_ = std::move(products);
    changed(changedRecords);
}

void SheetModel::showWhole(QList<KeszletRekord> products, int sortColumn)
{
    beginResetModel();
    products_ = std::move(products);
    order_ = stock::recordOrder(products_.size());
    // recordOrder() already gives the file order, so only another column needs a sort.
    if (sortColumn != stock::ColRec) stock::sortOrder(products_, order_, sortColumn);
    freshSortColumn_ = sortColumn;
    indexRows();
    endResetModel();
}

void SheetModel::changed(const QList<int>& records)
{
    if (records.isEmpty()) return;
    const int last = stock::ColumnCount - 1;
    if (records.size() > RowSignalsAtMost) {
        emit dataChanged(index(0, 0), index(rowCount() - 1, last));
        return;
    }
    for (int record : records) {
        const int row = rowOf_.at(record);
        emit dataChanged(index(row, 0), index(row, last));
    }
}

void SheetModel::sortBy(int column)
{
    beginResetModel();
    stock::sortOrder(products_, order_, column);
    // Sorted from a sorted order, equal texts keep that order rather than
    // the record order a fresh sort gives.
    const bool fromRecordOrder = freshSortColumn_ == stock::ColRec;
    // Sorting by column 3 and then by column 5 leaves NoFreshSort, which matches no column, so the
    // next show() rebuilds the list and equal texts return to record order.
    freshSortColumn_ = fromRecordOrder || column == stock::ColRec ? column : NoFreshSort;
    indexRows();
    endResetModel();
}

void SheetModel::indexRows()
{
    // Inverts order_: with order_ {2, 0, 1}, record index 2 is in row 0 and rowOf_ becomes {1, 2,
    // 0}.
    rowOf_.resize(order_.size());
    for (qsizetype row = 0; row < order_.size(); ++row) rowOf_[order_.at(row)] = int(row);
}

QString SheetModel::text(int row, int column) const
{
    if (row < 0 || row >= order_.size()) return {};
    const int i = order_.at(row);
    return stock::cellText(products_.at(i), i + 1, column);
}

int SheetModel::recNo(int row) const
{
    return row < 0 || row >= order_.size() ? 0 : order_.at(row) + 1;
}

QList<int> SheetModel::recNumbers() const
{
    QList<int> recs;
    recs.reserve(order_.size());
    for (int i : order_) recs.append(i + 1);
    return recs;
}

int SheetModel::rowCount(const QModelIndex& parent) const
{
    // A table's cells have no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : int(order_.size());
}

int SheetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : stock::ColumnCount;
}

QVariant SheetModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid()) return {};
    if (role == Qt::DisplayRole) return text(index.row(), index.column());
    if (role == Qt::TextAlignmentRole) return int(qtAlignment(index.column()));
    if (role == ExportValueRole && index.row() < order_.size()) {
        const auto value = stock::cellFigure(products_.at(order_.at(index.row())), index.column());
        // The export gets the figure's raw number instead of its text, and an empty value where
        // the cell has no figure.
        return value ? QVariant(qlonglong(value->raw())) : QVariant();
    }
    return {};
}

QVariant SheetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal) return {};
    if (role == Qt::DisplayRole) return stock::columnHeader(section);
    if (role == Qt::TextAlignmentRole) return int(qtAlignment(section));
    return {};
}

} // namespace pultavo::ui
