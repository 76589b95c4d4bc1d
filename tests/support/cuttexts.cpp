#include "cuttexts.h"

#include <QAbstractItemView>
#include <QPointer>
#include <QStyledItemDelegate>

namespace pultavo::test {

namespace {

// Paints through the view's own delegate and notes each cell painted
// narrower than that delegate's size hint for it.
class CutSpy : public QStyledItemDelegate {
public:
    CutSpy(QAbstractItemDelegate* own, int column) : own_(own), column_(column) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        own_->paint(painter, option, index);
        const int needed = own_->sizeHint(option, index).width();
        if ((column_ < 0 || index.column() == column_) && option.rect.width() < needed)
            cut.append(QStringLiteral("%1,%2: %3 (%4 < %5)")
                           .arg(index.row())
                           .arg(index.column())
                           .arg(index.data().toString())
                           .arg(option.rect.width())
                           .arg(needed));
    }

    mutable QStringList cut;

private:
    QAbstractItemDelegate* own_;
    int column_;
};

} // namespace

QStringList cutTexts(QAbstractItemView& view, int column)
{
    QPointer<QAbstractItemDelegate> own = view.itemDelegate();
    CutSpy spy(own, column);
    view.setItemDelegate(&spy);
    view.viewport()->grab();
    view.setItemDelegate(own);
    return spy.cut;
}

} // namespace pultavo::test
