#pragma once
// The rows of the closings window's product list ListView1, replaced in one
// go by every view; a flagged product's name is drawn in red.

#include "closing/archiveview.h"

#include <QAbstractTableModel>

namespace pultavo::ui {

class ArchiveModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ArchiveModel(QObject* parent = nullptr);

    void setRows(QList<archive::Row> rows);
    void clear() { setRows({}); }
    const QList<archive::Row>& rows() const { return rows_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QList<archive::Row> rows_;
};

} // namespace pultavo::ui
