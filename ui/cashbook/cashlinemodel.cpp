#include "cashlinemodel.h"

namespace pultavo::ui {

CashLineModel::CashLineModel(QObject* parent) : QAbstractListModel(parent) {}

void CashLineModel::setLines(cashbook::CashLines lines)
{
    beginResetModel();
    lines_ = std::move(lines);
    endResetModel();
}

int CashLineModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(lines_.size());
}

QVariant CashLineModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= lines_.size()) return {};
    if (role == Qt::DisplayRole) return lines_.text(index.row());
    if (role == RecordRole) return lines_.rec(index.row());
    return {};
}

} // namespace pultavo::ui
