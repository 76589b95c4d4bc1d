/*
 * Finds texts that do not fit their place, in item views by painting and in window controls by
 * measuring. For a view, spies stand in for its delegate and each column's own, pass the painting
 * on and compare the cell's width with the delegate's size hint. All spies write to one shared
 * result, and the delegates are put back before it is returned. For a window nothing is painted:
 * each caption's size in the control's font is held against the rectangle the control leaves for
 * it.
 */
#include "cuttexts.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyledItemDelegate>

#include <memory>
#include <vector>

namespace pultavo::test {

namespace {

struct Painted {
    QStringList cut;
    int cells = 0; // of the column asked about, or of all
};

// Paints through the view's own delegate and notes each cell painted
// narrower than that delegate's size hint for it.
class CutSpy : public QStyledItemDelegate {
public:
    CutSpy(QAbstractItemDelegate* own, int column, Painted& painted)
        : own_(own), column_(column), painted_(painted)
    {
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        own_->paint(painter, option, index);
        // The cell is painted by now, so the view looks the same; cells of other columns are only
        // left out of the count and the check.
        if (column_ >= 0 && index.column() != column_) return;
        ++painted_.cells;
        // The comparison is strict: a cell 80 wide that needs 80 passes, while one 79 wide in row
        // 2, column 1 is noted as "2,1: text (79 < 80)".
        const int needed = own_->sizeHint(option, index).width();
        if (option.rect.width() < needed)
            painted_.cut.append(QStringLiteral("%1,%2: %3 (%4 < %5)")
                                    .arg(index.row())
                                    .arg(index.column())
                                    .arg(index.data().toString())
                                    .arg(option.rect.width())
                                    .arg(needed));
    }

private:
    QAbstractItemDelegate* own_;
    int column_;
    Painted& painted_;
};

} // namespace

QStringList cutTexts(QAbstractItemView& view, int column)
{
    Painted painted;
    // The view's delegate and any of a column's own are watched alike.
    QPointer<QAbstractItemDelegate> own = view.itemDelegate();
    CutSpy spy(own, column, painted);
    view.setItemDelegate(&spy);
    std::vector<std::pair<int, QPointer<QAbstractItemDelegate>>> columnOwn;
    // Held by pointer because the view keeps each spy's address, which must not move when the
    // vector grows.
    std::vector<std::unique_ptr<CutSpy>> columnSpies;
    // Without a model there are no columns to watch and nothing gets painted, which the check at
    // the end reports.
    const int columns = view.model() ? view.model()->columnCount() : 0;
    for (int c = 0; c < columns; ++c) {
        if (QAbstractItemDelegate* d = view.itemDelegateForColumn(c)) {
            columnOwn.emplace_back(c, d);
            columnSpies.push_back(std::make_unique<CutSpy>(d, column, painted));
            view.setItemDelegateForColumn(c, columnSpies.back().get());
        }
    }
    // grab() paints before it returns, so the result is complete here and the delegates can go
    // back.
    view.viewport()->grab();
    // The view does not own its delegates and the spies end with this function, so it must not be
    // left pointing at them.
    for (const auto& [c, d] : columnOwn) view.setItemDelegateForColumn(c, d);
    view.setItemDelegate(own);
    // A column with nothing painted could not show a cut text: that is no pass.
    if (painted.cells == 0) painted.cut.append(QStringLiteral("no cell painted"));
    return painted.cut;
}

namespace {

// The room a control gives its caption.
QRect captionRoom(const QWidget& control)
{
    // A label's unset indent is -1 and counts as 0: contents 100 wide with a margin of 2 leave 96,
    // and an indent of 5 leaves 91.
    if (const auto* label = qobject_cast<const QLabel*>(&control))
        return label->contentsRect().adjusted(label->margin() + qMax(0, label->indent()), 0, -label->margin(), 0);
    // The control must be a label or a button, which is all that cutCaptions() collects.
    const auto* button = qobject_cast<const QAbstractButton*>(&control);
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    option.icon = button->icon();
    // Check boxes and radio buttons lose the room of their indicator; any other button is measured
    // as a push button.
    const QStyle::SubElement element = qobject_cast<const QCheckBox*>(button)      ? QStyle::SE_CheckBoxContents
                                       : qobject_cast<const QRadioButton*>(button) ? QStyle::SE_RadioButtonContents
                                                                                   : QStyle::SE_PushButtonContents;
    return button->style()->subElementRect(element, &option, button);
}

} // namespace

QStringList cutCaptions(const QWidget& window)
{
    QStringList cut;
    QList<const QWidget*> controls;
    // A wrapping label may break its text over several lines, so the width of one line says
    // nothing about it.
    for (const QLabel* l : window.findChildren<QLabel*>())
        if (!l->wordWrap() && !l->text().isEmpty()) controls.append(l);
    for (const QAbstractButton* b : window.findChildren<QAbstractButton*>())
        if (!b->text().isEmpty()) controls.append(b);
    for (const QWidget* c : std::as_const(controls)) {
        // Controls that lie in an item view or a menu are the view's to show.
        if (!c->isVisibleTo(&window) || qobject_cast<const QAbstractItemView*>(c->parentWidget())) continue;
        // Labels and buttons share the "text" property, so no cast is needed. The mnemonic mark
        // takes no room: "&Save" is measured as "Save".
        const QString text = c->property("text").toString().remove(u'&');
        const QRect room = captionRoom(*c);
        const QFontMetrics metrics = c->fontMetrics();
        if (metrics.horizontalAdvance(text) > room.width() || metrics.height() > room.height())
            cut.append(c->objectName() + QStringLiteral(": ") + text);
    }
    return cut;
}

} // namespace pultavo::test
