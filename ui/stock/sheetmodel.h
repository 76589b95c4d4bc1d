#pragma once
// The rows of the stock sheet for ListView1: twelve column texts a row,
// replaced in one go by every load.

#include "stock/sheet.h"

#include <QAbstractTableModel>

namespace pultavo::ui {

class SheetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit SheetModel(QObject* parent = nullptr);

    void setRows(QList<sheet::Row> rows);
    const QList<sheet::Row>& rows() const { return rows_; }
    // The text of a cell; empty outside the sheet.
    QString text(int row, int column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QList<sheet::Row> rows_;
};

} // namespace pultavo::ui
