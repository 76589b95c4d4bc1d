#pragma once
// The rows of the intake log's list: the records of Vetelez.dat in the order
// the list shows them. A record is decoded and its cell's text made when the
// view asks for it; every row and column can be read through the model.

#include "intake/intakelog.h"

#include <QAbstractTableModel>

namespace pultavo::ui {

class IntakeModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit IntakeModel(QObject* parent = nullptr);

    // Shows these records (record 1, 2, … in file order) in file order.
    void setRecords(intake::LogRecords records);
    // Sorts the rows as they are shown by a column's cells, in the
    // Hungarian order of the lists (numbers by value).
    void sortBy(int column);
    void clear() { setRecords({}); }

    QString text(int row, int column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    static QVariant exportValue(const VetelezesRekord& record, int column);
    intake::LogRecords records_; // file order
    QList<int> order_;               // row → index into records_
};

} // namespace pultavo::ui
