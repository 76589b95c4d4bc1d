#pragma once
// The lines of a cash book window's list. Each line's text is made when it
// is asked for (the view asks for the lines on screen); the record number of
// a line is its RecordRole.

#include "cashbook/cashlist.h"

#include <QAbstractListModel>

namespace pultavo::ui {

class CashLineModel : public QAbstractListModel {
    Q_OBJECT
public:
    static constexpr int RecordRole = Qt::UserRole;

    explicit CashLineModel(QObject* parent = nullptr);

    void setLines(cashbook::CashLines lines);
    void clear() { setLines({}); }
    const cashbook::CashLines& lines() const { return lines_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    cashbook::CashLines lines_;
};

} // namespace pultavo::ui
