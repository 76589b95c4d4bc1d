/*
 * Holds a ShiftTable as a Qt table model and sorts, copies and measures such tables for their
 * views. setTable swaps in a whole table; data and headerData then answer from it by role, with
 * text to show, a value to sort by, or a raw value with its kind and decimals for an export.
 * ShiftSortModel reorders rows only in the proxy, so shownTable maps each row of the view back to
 * the model to copy what is on screen.
 */
#include "shifttablemodel.h"

#include "ui/common/columnwidths.h"
#include "ui/common/listexport.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QLocale>
#include <QTableView>

#include <algorithm>

namespace pultavo::ui {

ShiftTableModel::ShiftTableModel(QObject* parent) : QAbstractTableModel(parent) {}

void ShiftTableModel::setTable(closing::ShiftTable table)
{
    // The swap stays between the two reset calls: rows and columns may both change, and views and
    // the proxy must drop their old indexes.
    beginResetModel();
    table_ = std::move(table);
    endResetModel();
}

int ShiftTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(table_.rows.size());
}

int ShiftTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(table_.headers.size());
}

QVariant ShiftTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= table_.rows.size()) return {};
    const QList<closing::ShiftCell>& row = table_.rows.at(index.row());
    // A row may be shorter than the headers; its missing cells read as empty.
    if (index.column() >= row.size()) return {};
    const closing::ShiftCell& cell = row.at(index.column());
    switch (role) {
    case Qt::DisplayRole: return cell.text;
    // lessThan tells numbers from texts by the type of this variant.
    case Qt::UserRole: return cell.number ? QVariant(*cell.number) : QVariant(cell.text);
    case ExportValueRole:
        // A date goes before an amount; a cell with neither exports as empty.
        if (cell.when.isValid()) return cell.when;
        return cell.value ? QVariant(qlonglong(cell.value->raw())) : QVariant();
    case Qt::TextAlignmentRole:
        return int(Qt::AlignVCenter | (table_.numeric.value(index.column()) ? Qt::AlignRight : Qt::AlignLeft));
    default: return {};
    }
}

QVariant ShiftTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal) return {};
    if (role == Qt::DisplayRole) return table_.headers.value(section);
    if (role != ExportKindRole && role != ExportDecimalsRole) return {};
    // The column's kind and places as its cells give them, for an export.
    for (const QList<closing::ShiftCell>& row : table_.rows) {
        // The first cell with a value decides for the whole column, so short rows and cells
        // without one are passed over.
        const closing::ShiftCell* cell = section < row.size() ? &row.at(section) : nullptr;
        if (!cell || !cell->value) continue;
        if (role == ExportDecimalsRole) return cell->places;
        return int(cell->money ? exporting::Cell::Money : exporting::Cell::Number);
    }
    return {};
}

const ShiftTableModel* shiftModelOf(const QAbstractItemView& view)
{
    const auto* proxy = qobject_cast<const QSortFilterProxyModel*>(view.model());
    return qobject_cast<const ShiftTableModel*>(proxy ? proxy->sourceModel() : view.model());
}

closing::ShiftTable shownTable(const QAbstractItemView& view)
{
    const ShiftTableModel* source = shiftModelOf(view);
    if (!source) return {};
    const closing::ShiftTable& table = source->table();
    closing::ShiftTable shown = table;
    // The copy keeps the table's other fields; rows and closings are refilled in step, so one
    // index serves both.
    shown.rows.clear();
    shown.closings.clear();
    const QAbstractItemModel* model = view.model();
    const auto* proxy = qobject_cast<const QSortFilterProxyModel*>(model);
    for (int r = 0; r < model->rowCount(); ++r) {
        // With source row 4 sorted to the top, r = 0 gives row = 4.
        const int row = proxy ? proxy->mapToSource(proxy->index(r, 0)).row() : r;
        shown.rows.append(table.rows.at(row));
        shown.closings.append(table.closings.value(row));
    }
    return shown;
}

void sizeColumnsFor(QTableView& view, const QList<const closing::ShiftTable*>& tables)
{
    const int columns = view.model() ? view.model()->columnCount() : 0;
    for (int c = 0; c < columns; ++c) {
        WidestCell widest(&view);
        for (const closing::ShiftTable* table : tables)
            for (const QList<closing::ShiftCell>& row : table->rows)
                if (c < row.size()) widest.add(row.at(c).text);
        view.setColumnWidth(c, std::max(widest.width(), view.horizontalHeader()->sectionSizeHint(c)));
    }
}

ShiftSortModel::ShiftSortModel(QObject* parent)
    : QSortFilterProxyModel(parent), collator_(QLocale(QLocale::Hungarian, QLocale::Hungary))
{
    collator_.setCaseSensitivity(Qt::CaseInsensitive);
    // Digits inside texts compare as numbers: "2. műszak" comes before "10. műszak".
    collator_.setNumericMode(true);
    setSortRole(Qt::UserRole);
}

bool ShiftSortModel::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    const QVariant a = left.data(Qt::UserRole), b = right.data(Qt::UserRole);
    const bool an = a.typeId() == QMetaType::Double, bn = b.typeId() == QMetaType::Double;
    if (an && bn) return a.toDouble() < b.toDouble();
    // Empty against 12 gives true and 12 against empty gives false, so the order stays consistent.
    if (an != bn) return bn; // an empty or text cell before a number
    return collator_.compare(a.toString(), b.toString()) < 0;
}

} // namespace pultavo::ui
