#pragma once
// The rows of the order-sheet window: one order line a row, the amount to
// order editable. Every list of the program that is exported reads its
// rows through such a model: DisplayRole gives the texts as the window shows
// them, NumberRole the figures of the number columns as plain numbers
// (nothing for a text column or an empty cell), headerData the captions.

#include "stock/ordersheet.h"

#include <QAbstractTableModel>

namespace pultavo::ui {

class OrderSheetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // ColMark holds "*" where the level is the minimum (no par level), so
    // that ColTarget stays a number.
    enum Column { ColName, ColUnit, ColStock, ColTarget, ColMark, ColPack, ColQuantity, ColPacks, ColumnCount };
    static constexpr int NumberRole = Qt::UserRole + 1;

    explicit OrderSheetModel(QObject* parent = nullptr);

    void setLines(QList<stock::OrderLine> lines);
    // The lines with the amounts as the worker settled them.
    const QList<stock::OrderLine>& lines() const { return lines_; }
    // Whether an amount differs from the one the sheet was made with.
    bool changed() const { return lines_ != made_; }
    // For an amount that is no whole number of packs: how many packs are
    // ordered and how much they make. Empty otherwise.
    QString packNote(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // A new amount: a number of 0 or more (0 takes the line off the order);
    // anything else is refused with a message and the amount stays.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

private:
    std::optional<Currency> figure(const stock::OrderLine& line, int column) const;
    QList<stock::OrderLine> lines_;
    QList<stock::OrderLine> made_;
};

} // namespace pultavo::ui
