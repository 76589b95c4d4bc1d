#pragma once
// A list of the shift account window: a table of the account, each cell's
// text shown, numbers aligned right. Every row is in the model, so that an
// export reads the list whole; Qt::UserRole gives the value a cell sorts
// by, and ShiftSortModel sorts texts in Hungarian order, numbers by value.

#include "closing/shifttext.h"

#include <QAbstractTableModel>
#include <QCollator>
#include <QSortFilterProxyModel>

class QAbstractItemView;
class QTableView;

namespace pultavo::ui {

class ShiftTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ShiftTableModel(QObject* parent = nullptr);

    void setTable(closing::ShiftTable table);
    const closing::ShiftTable& table() const { return table_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    closing::ShiftTable table_;
};

// A list view's table: its model (through the sorting proxy, when there is
// one) and the rows in the order the view shows them, for a printout.
const ShiftTableModel* shiftModelOf(const QAbstractItemView& view);
closing::ShiftTable shownTable(const QAbstractItemView& view);

// Sizes each column of the view for its header and the widest text the
// column holds in any of these tables (the lists that a change of the
// filter may show), so that no switch needs to lay out the rows again.
void sizeColumnsFor(QTableView& view, const QList<const closing::ShiftTable*>& tables);

class ShiftSortModel : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit ShiftSortModel(QObject* parent = nullptr);

protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    QCollator collator_;
};

} // namespace pultavo::ui
