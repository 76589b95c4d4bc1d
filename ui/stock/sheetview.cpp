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

void SheetView::setModel(QAbstractItemModel* model)
{
    QTableView::setModel(model);
    // The header shows neither cells nor the chosen row (its sections are
    // not highlighted), yet repaints for every change of the selection and
    // of the current row: a count selects its row anew.
    if (QItemSelectionModel* selection = selectionModel()) {
        disconnect(selection, &QItemSelectionModel::selectionChanged, horizontalHeader(), nullptr);
        disconnect(selection, &QItemSelectionModel::currentChanged, horizontalHeader(), nullptr);
    }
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
    const stock::SheetRow longest = longestTexts();
    stock::SheetRow shapes;
    for (int c = 0; c < stock::ColumnCount; ++c) shapes[c] = shapeOf(longest[c]);
    if (fitted_ && fitted_->room == room && fitted_->longestShapes == shapes && fitted_->widths == columnWidths())
        return;
    // The list's own font, or a smaller one where the figures would not fit
    // beside the names otherwise; never below a size still easy to read.
    QFont f = baseFont_;
    if (font() != f) setFont(f);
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
    fitted_ = Fit{room, shapes, columnWidths()};
}

QList<int> SheetView::columnWidths() const
{
    QList<int> widths;
    for (int c = 0; c < stock::ColumnCount; ++c) widths << columnWidth(c);
    return widths;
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

// The focus moves between the list and the boxes at every count. The item
// view's own handling would repaint the whole list each time (and make the
// first row current on gaining the focus, which the list does not want:
// with no row current, the first arrow key chooses the first row instead
// of skipping it); only what shows the focus is repainted.
void SheetView::focusInEvent(QFocusEvent* event)
{
    Q_UNUSED(event);
    setAttribute(Qt::WA_InputMethodEnabled, false); // nothing in the list is edited
    repaintFocusShown();
}

void SheetView::focusOutEvent(QFocusEvent* event)
{
    Q_UNUSED(event);
    repaintFocusShown();
}

void SheetView::repaintFocusShown()
{
    update(QRegion(rect()).subtracted(contentsRect()));
    QRegion rows;
    const auto addRow = [&](int row) {
        rows += QRect(0, rowViewportPosition(row), viewport()->width(), rowHeight(row));
    };
    if (currentIndex().isValid()) addRow(currentIndex().row());
    if (selectionModel())
        for (const QModelIndex& index : selectionModel()->selectedRows()) addRow(index.row());
    viewport()->update(rows);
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
