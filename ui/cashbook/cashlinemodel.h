#pragma once
// The lines of a cash book window's list. Each line's text is made when it
// is asked for (the view asks for the lines on screen); the record number of
// a line is its RecordRole. The list shows column 0, the whole line; the
// further columns hold the line's fields (date, amount, description, record
// number) for the list's export.

#include "cashbook/cashlist.h"

#include <QAbstractTableModel>

namespace pultavo::ui {

class CashLineModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int RecordRole = Qt::UserRole;
    enum Column { LineColumn = 0, DatumColumn, OsszegColumn, LeirasColumn, RecColumn, ColumnCount };

    explicit CashLineModel(QObject* parent = nullptr);

    void setLines(cashbook::CashLines lines);
    void clear() { setLines({}); }
    const cashbook::CashLines& lines() const { return lines_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QString fieldText(int row, int column) const;

    cashbook::CashLines lines_;
};

} // namespace pultavo::ui
