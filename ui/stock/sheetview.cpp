#include "sheetview.h"

#include "sheetmodel.h"

#include "stock/sheet.h"
#include "ui/common/columnwidths.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>

namespace pultavo::ui {

SheetView::SheetView(QWidget* parent) : QTableView(parent), baseFont_(font())
{
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSortingEnabled(false);
    setWordWrap(false);
    setShowGrid(false);
    setAlternatingRowColors(false);
    // Tab and Shift+Tab move between the window's controls; the arrow keys
    // move in the list.
    setTabKeyNavigation(false);
    verticalHeader()->hide();
    // Fixed row heights keep a reload of thousands of rows cheap.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
}

void SheetView::selectRowQuietly(int row)
{
    if (!model() || row < 0 || row >= model()->rowCount()) return;
    const QModelIndex index = model()->index(row, 0);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(index);
}

int SheetView::widthFor(const QString& text) const { return cellWidthFor(this, text); }

// The widths of the columns but the name column at the view's font.
QList<int> SheetView::fixedWidths(const stock::SheetRow& longest) const
{
    QList<int> widths;
    for (int c = 0; c < stock::ColumnCount; ++c)
        widths << (c == stock::ColMegnevezes
                       ? 0
                       : std::max({widthFor(stock::widestText(c)), widthFor(longest[c]),
                                   horizontalHeader()->sectionSizeHint(c)}));
    return widths;
}

stock::SheetRow SheetView::longestTexts() const
{
    const auto* sheet = qobject_cast<const SheetModel*>(model());
    return sheet ? sheet->longestTexts() : stock::SheetRow();
}

void SheetView::fitColumns()
{
    // The room for the vertical scroll bar is kept, so that the columns do
    // not move when the list grows long enough to need it.
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, verticalScrollBar());
    const int room = maximumViewportSize().width() - scrollBar;
    // The list's own font, or a smaller one where the figures would not fit
    // beside the names otherwise; never below a size still easy to read.
    QFont f = baseFont_;
    setFont(f);
    const stock::SheetRow longest = longestTexts();
    QList<int> widths = fixedWidths(longest);
    auto used = [&] {
        int sum = horizontalHeader()->sectionSizeHint(stock::ColMegnevezes);
        for (int w : widths) sum += w;
        return sum;
    };
    while (used() > room && f.pointSizeF() - 0.5 >= SmallestPointSize) {
        f.setPointSizeF(f.pointSizeF() - 0.5);
        setFont(f);
        widths = fixedWidths(longest);
    }
    int others = 0;
    for (int c = 0; c < stock::ColumnCount; ++c) {
        if (c == stock::ColMegnevezes) continue;
        setColumnWidth(c, widths.at(c));
        others += widths.at(c);
    }
    setColumnWidth(stock::ColMegnevezes,
                   qMax(horizontalHeader()->sectionSizeHint(stock::ColMegnevezes), room - others));
}

void SheetView::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    fitColumns();
}

void SheetView::mousePressEvent(QMouseEvent* event)
{
    userMoving_ = true;
    chosenNow_ = false;
    QTableView::mousePressEvent(event);
    userMoving_ = false;
    // A click on the row that is already current chooses it again.
    const QModelIndex at = indexAt(event->position().toPoint());
    if (!chosenNow_ && at.isValid() && event->button() == Qt::LeftButton) emit rowChosen(at.row());
}

void SheetView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        emit enterPressed();
        event->accept();
        return;
    }
    userMoving_ = true;
    QTableView::keyPressEvent(event);
    userMoving_ = false;
}

void SheetView::focusInEvent(QFocusEvent* event)
{
    // Gaining the focus makes the first row current when none is; the first
    // arrow key then chooses the first row instead of skipping it.
    const bool hadCurrent = currentIndex().isValid();
    QTableView::focusInEvent(event);
    if (!hadCurrent && !selectionModel()->hasSelection())
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
}

void SheetView::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    if (!userMoving_ || !current.isValid()) return;
    if (previous.isValid() && previous.row() == current.row()) return;
    chosenNow_ = true;
    emit rowChosen(current.row());
}

} // namespace pultavo::ui
