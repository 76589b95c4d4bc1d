#pragma once
// The rows of the closings window's product list ListView1, replaced in one
// go by every view: the typed rows of the view, formatted here for the
// screen; a flagged product's name is drawn in red.

#include "closing/archiveview.h"

#include <QAbstractTableModel>

namespace pultavo::ui {

class ArchiveModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ArchiveModel(QObject* parent = nullptr);

    void setRows(archive::ViewKind kind, QList<archive::ProductRow> rows);
    void clear() { setRows(kind_, {}); }
    const QList<archive::ProductRow>& rows() const { return rows_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    archive::ViewKind kind_ = archive::ViewKind::Full;
    QList<archive::ProductRow> rows_;
};

} // namespace pultavo::ui
