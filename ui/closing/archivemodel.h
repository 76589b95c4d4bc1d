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

    void setRows(closing::ViewKind kind, QList<closing::ProductRow> rows);
    void clear() { setRows(kind_, {}); }
    const QList<closing::ProductRow>& rows() const { return rows_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    closing::ViewKind kind_ = closing::ViewKind::Full;
    QList<closing::ProductRow> rows_;
};

} // namespace pultavo::ui
