/*
 * Presents a set of cash lines to the list view and to the export as a flat, read-only table.
 * setLines replaces the whole set at once; after that data and headerData answer from it on
 * request, with fieldText making the strings.
 */
#include "cashlinemodel.h"

#include "ui/common/listexport.h"

namespace pultavo::ui {

CashLineModel::CashLineModel(QObject* parent) : QAbstractTableModel(parent) {}

void CashLineModel::setLines(cashbook::CashLines lines)
{
    // The swap has to stay between these two calls: they make attached views drop indexes into the
    // old lines.
    beginResetModel();
    lines_ = std::move(lines);
    endResetModel();
}

int CashLineModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a cell, and cells of a table have no children.
    return parent.isValid() ? 0 : int(lines_.size());
}

int CashLineModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QString CashLineModel::fieldText(int row, int column) const
{
    // Answered before the entry is fetched, since the whole line does not need it. The row must be
    // in range; data checks that first.
    if (column == LineColumn) return lines_.text(row);
    const CashEntry entry = lines_.entry(row);
    switch (column) {
    case DatumColumn: return entry.Datum.trimmed();
    case OsszegColumn: return QString::number(entry.Osszeg);
    case LeirasColumn: return entry.Leiras.trimmed();
    case RecColumn: return QString::number(lines_.rec(row));
    default: return {};
    }
}

QVariant CashLineModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= lines_.size()) return {};
    if (role == Qt::DisplayRole) return fieldText(index.row(), index.column());
    // Gives the same record number for any column of the row.
    if (role == RecordRole) return lines_.rec(index.row());
    return {};
}

QVariant CashLineModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal) return {};
    if (role == Qt::DisplayRole) {
        switch (section) {
        case DatumColumn: return QStringLiteral("Dátum");
        case OsszegColumn: return QStringLiteral("Összeg");
        case LeirasColumn: return QStringLiteral("Leírás");
        case RecColumn: return QStringLiteral("rec");
        default: return {};
        }
    }
    // A description stays text whatever it reads as ("100", "=b").
    if (role == ExportKindRole) {
        switch (section) {
        case OsszegColumn:
        case RecColumn: return int(exporting::Cell::Number);
        case LeirasColumn: return int(exporting::Cell::Text);
        default: return {};
        }
    }
    return {};
}

} // namespace pultavo::ui
