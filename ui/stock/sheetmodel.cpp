#include "sheetmodel.h"

namespace pultavo::ui {

namespace {
Qt::Alignment qtAlignment(int column)
{
    switch (sheet::alignment(column)) {
    case sheet::Align::Left: return Qt::AlignLeft | Qt::AlignVCenter;
    case sheet::Align::Right: return Qt::AlignRight | Qt::AlignVCenter;
    case sheet::Align::Centre: return Qt::AlignCenter;
    }
    return Qt::AlignLeft | Qt::AlignVCenter;
}
} // namespace

SheetModel::SheetModel(QObject* parent) : QAbstractTableModel(parent) {}

void SheetModel::setRows(QList<sheet::Row> rows)
{
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

QString SheetModel::text(int row, int column) const
{
    if (row < 0 || row >= rows_.size() || column < 0 || column >= sheet::ColumnCount) return {};
    return rows_.at(row)[column];
}

int SheetModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(rows_.size());
}

int SheetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : sheet::ColumnCount;
}

QVariant SheetModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid()) return {};
    if (role == Qt::DisplayRole) return text(index.row(), index.column());
    if (role == Qt::TextAlignmentRole) return int(qtAlignment(index.column()));
    return {};
}

QVariant SheetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal) return {};
    if (role == Qt::DisplayRole) return sheet::header(section);
    if (role == Qt::TextAlignmentRole) return int(qtAlignment(section));
    return {};
}

} // namespace pultavo::ui
