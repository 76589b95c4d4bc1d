/*
 * Serves log records to a table view through a list of indexes. The records stay in file order in
 * records_, while order_ says which record each row shows; sorting rearranges order_ alone. Cell
 * texts, export values and the record number are looked up through order_ on request, so both
 * lists must be of equal length and change inside a model reset.
 */
#include "intakemodel.h"

#include "core/oledate.h"
#include "ui/common/collation.h"
#include "ui/common/listexport.h"

#include <numeric>

namespace pultavo::ui {

namespace {

struct Column {
    const char16_t* header;
    Qt::Alignment alignment;
};

// Indexed by column number, so the entries must keep the order of the column constants in intake.
constexpr Column Columns[intake::ColumnCount] = {
    {u"Megnevezés", Qt::AlignLeft}, {u"Egység", Qt::AlignLeft}, {u"Vételezve", Qt::AlignRight},
    {u"Dátum", Qt::AlignLeft},      {u"Rec", Qt::AlignRight},
};

bool validColumn(int column) { return column >= 0 && column < intake::ColumnCount; }

} // namespace

IntakeModel::IntakeModel(QObject* parent) : QAbstractTableModel(parent) {}

void IntakeModel::setRecords(intake::LogRecords records)
{
    beginResetModel();
    records_ = std::move(records);
    order_.resize(records_.size());
    // Row n starts out showing record n: three records give 0, 1, 2.
    std::iota(order_.begin(), order_.end(), 0);
    endResetModel();
}

void IntakeModel::sortBy(int column)
{
    beginResetModel();
    intake::sortOrder(records_, order_, column, cellLess);
    endResetModel();
}

QString IntakeModel::text(int row, int column) const
{
    // A row out of range gives an empty text, so callers such as the printout need no check of
    // their own.
    if (row < 0 || row >= order_.size()) return {};
    const int i = order_.at(row);
    // The record number follows the file position, not the row: if row 0 shows index 4 after a
    // sort, its number is still 5.
    return intake::cellText(records_.at(i), i + 1, column);
}

int IntakeModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a cell, and cells of a table have no children.
    return parent.isValid() ? 0 : int(order_.size());
}

int IntakeModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : intake::ColumnCount;
}

QVariant IntakeModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !validColumn(index.column())) return {};
    if (role == Qt::DisplayRole) return text(index.row(), index.column());
    if (role == Qt::TextAlignmentRole) return int(Columns[index.column()].alignment | Qt::AlignVCenter);
    // The row is checked here because, unlike text(), this branch reads order_ directly.
    if (role == ExportValueRole && index.row() < order_.size()) return exportValue(records_.at(order_.at(index.row())), index.column());
    return {};
}

// The stored quantity, and the day with its time when it has one.
QVariant IntakeModel::exportValue(const VetelezesRekord& record, int column)
{
    if (column == intake::ColVetelezve) return qlonglong(record.Vetelezes.raw());
    if (column != intake::ColDatum) return {};
    const QDate day = oleDateToDate(record.VetelezesDatum);
    if (!day.isValid()) return {};
    const QTime time = oleDateToTime(record.VetelezesDatum);
    // Midnight counts as having no time, so such a record exports a plain date.
    return time == QTime(0, 0) ? QVariant(day) : QVariant(QDateTime(day, time));
}

QVariant IntakeModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || !validColumn(section)) return {};
    if (role == Qt::DisplayRole) return QString::fromUtf16(Columns[section].header);
    if (role == Qt::TextAlignmentRole) return int(Columns[section].alignment | Qt::AlignVCenter);
    return {};
}

} // namespace pultavo::ui
