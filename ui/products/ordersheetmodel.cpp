#include "ordersheetmodel.h"

#include "core/dialogs.h"
#include "core/numtext.h"
#include "print/ordersheet.h"
#include "ui/common/listexport.h"

namespace pultavo::ui {

namespace {

constexpr int NumberWidth = 9;

const char16_t* const Headers[OrderSheetModel::ColumnCount] = {
    u"Megnevezés", u"Egys.", u"Készlet", u"Szint", u"Jel", u"Kiszerelés", u"Rendelés", u"Csomag",
};

} // namespace

OrderSheetModel::OrderSheetModel(QObject* parent) : QAbstractTableModel(parent) {}

void OrderSheetModel::setLines(QList<stock::OrderLine> lines)
{
    beginResetModel();
    lines_ = std::move(lines);
    made_ = lines_;
    endResetModel();
}

QString OrderSheetModel::packNote(int row) const
{
    if (row < 0 || row >= lines_.size()) return QString();
    const stock::OrderLine& line = lines_.at(row);
    const std::optional<std::int64_t> packs = print::packsOf(line.quantity, line.pack);
    const std::optional<Currency> whole = stock::inPacks(line.quantity, line.pack);
    if (!packs || !whole || *whole == line.quantity) return QString();
    return QStringLiteral("%1: %2 %3 nem egész csomag; a rendelés %4 csomag × %5 %3 = %6 %3.")
        .arg(line.name, boxForm(line.quantity), line.unit, QString::number(*packs), boxForm(line.pack),
             boxForm(*whole));
}

// A table has no child rows, so a valid parent has none.
int OrderSheetModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(lines_.size()); }

int OrderSheetModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

// The number behind a cell, or nothing for the text columns and for cells that stay empty.
std::optional<Currency> OrderSheetModel::figure(const stock::OrderLine& line, int column) const
{
    switch (column) {
    case ColStock: return line.stock;
    case ColTarget: return line.target;
    // A pack size of 0 or less means there is none, so the cell is empty instead of showing 0.
    case ColPack: return line.pack.raw() > 0 ? std::optional(line.pack) : std::nullopt;
    case ColQuantity: return line.quantity;
    case ColPacks: {
        // The packs are worked out on each call and stored nowhere, so they follow an edited
        // amount by themselves.
        const std::optional<std::int64_t> packs = print::packsOf(line.quantity, line.pack);
        return packs ? Currency::fromUnits(*packs) : std::nullopt;
    }
    default: break;
    }
    return std::nullopt;
}

QVariant OrderSheetModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= lines_.size()) return {};
    const stock::OrderLine& line = lines_.at(index.row());
    const int column = index.column();
    const std::optional<Currency> value = figure(line, column);
    switch (role) {
    case Qt::DisplayRole:
        if (column == ColName) return line.name;
        if (column == ColUnit) return line.unit;
        // A level that is the minimum (no par level) is marked.
        if (column == ColMark) return line.byPar ? QString() : QStringLiteral("*");
        if (!value) return QString();
        return column == ColPacks ? QString::number(value->roundedUnits()) : oszlopSzoveg(*value, NumberWidth);
    case Qt::EditRole:
        return column == ColQuantity ? QVariant(boxForm(line.quantity)) : QVariant();
    case NumberRole:
        return value ? QVariant(value->toDouble()) : QVariant();
    case ExportValueRole:
        return value ? QVariant(qlonglong(value->raw())) : QVariant();
    case Qt::TextAlignmentRole:
        return int((column <= ColUnit ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
    case Qt::ToolTipRole:
        if ((column == ColTarget || column == ColMark) && !line.byPar)
            return QStringLiteral("Nincs rendelési szintje: a minimum készletig rendelve.");
        if (column == ColPacks || column == ColQuantity) {
            const QString note = packNote(index.row());
            if (!note.isEmpty()) return note;
        }
        break;
    default: break;
    }
    return {};
}

QVariant OrderSheetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount) return {};
    if (role == Qt::DisplayRole) return QString::fromUtf16(Headers[section]);
    if (role == Qt::TextAlignmentRole)
        return int((section <= ColUnit ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
    return {};
}

Qt::ItemFlags OrderSheetModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.isValid() && index.column() == ColQuantity) f |= Qt::ItemIsEditable;
    return f;
}

bool OrderSheetModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || index.column() != ColQuantity || index.row() >= lines_.size())
        return false;
    const TypedNumber typed = readTypedNumber(value.toString());
    // Checked before anything is written, so a refused text leaves the line untouched and sends no
    // signal.
    if (typed.refused() || typed.value.raw() < 0) {
        showError(QStringLiteral("A rendelendő mennyiség 0 vagy annál nagyobb szám lehet!"));
        return false;
    }
    lines_[index.row()].quantity = typed.value;
    // The range runs from the amount to the packs, columns 5 to 6, because the packs are derived
    // from the amount; announcing the amount alone would leave an old pack count on screen.
    emit dataChanged(index, this->index(index.row(), ColPacks));
    return true;
}

} // namespace pultavo::ui
