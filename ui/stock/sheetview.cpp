#include "sheetview.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

namespace pultavo::ui {

SheetView::SheetView(QWidget* parent) : QTableView(parent)
{
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSortingEnabled(false);
    setWordWrap(false);
    setShowGrid(false);
    setAlternatingRowColors(false);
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
