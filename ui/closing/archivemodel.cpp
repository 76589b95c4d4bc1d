/*
 * Serves the product rows of one closing view to a table, working out text, alignment, colour and
 * export value when the view asks for them. The rows are read through the view's kind, so
 * setRows() changes both inside one model reset; a new kind over old rows would show wrong cells.
 */
#include "archivemodel.h"

#include "closing/archivetext.h"
#include "ui/common/listexport.h"

#include <QColor>

namespace pultavo::ui {

namespace {
// Numbers come padded on the left; the name and the date read from the left.
Qt::Alignment alignment(int column)
{
    const bool left = column == closing::ColMegnevezes || column == closing::ColDatum;
    return (left ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter;
}
} // namespace

ArchiveModel::ArchiveModel(QObject* parent) : QAbstractTableModel(parent) {}

void ArchiveModel::setRows(closing::ViewKind kind, QList<closing::ProductRow> rows)
{
    beginResetModel();
    kind_ = kind;
    rows_ = std::move(rows);
    endResetModel();
}

// The table is flat: a valid parent is a cell, and cells have no children.
int ArchiveModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows_.size()); }

int ArchiveModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : closing::ColumnCount;
}

QVariant ArchiveModel::data(const QModelIndex& index, int role) const
{
    // A row past the end gives an empty value instead of reaching rows_.at(), which requires a
    // valid position.
    if (!index.isValid() || index.row() >= rows_.size()) return {};
    const closing::ProductRow& row = rows_.at(index.row());
    switch (role) {
    case Qt::DisplayRole: return closing::cellText(kind_, row, index.column());
    case Qt::TextAlignmentRole: return int(alignment(index.column()));
    case ExportValueRole: {
        const auto value = closing::cellValue(kind_, row, index.column());
        // A cell without a value gives an invalid QVariant, which keeps it apart from a raw value
        // of 0.
        return value ? QVariant(qlonglong(value->raw())) : QVariant();
    }
    case Qt::ForegroundRole:
        if (row.red && index.column() == closing::ColMegnevezes) return QColor(255, 0, 0);
        return {};
    default: return {};
    }
}

QVariant ArchiveModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal) return {};
    if (role == Qt::DisplayRole) return closing::archiveColumnHeader(section);
    if (role == Qt::TextAlignmentRole) return int(alignment(section));
    return {};
}

} // namespace pultavo::ui
