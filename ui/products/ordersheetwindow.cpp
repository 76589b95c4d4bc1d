/*
 * Runs the dialog in which the worker settles how much of each product to order, up to the
 * printout. The constructor builds the controls first and loads the lines second, because loading
 * writes to the model, the table and the count label. From then on the amounts live in the model
 * alone: an edit in the table changes it, its dataChanged signal refreshes the count and the pack
 * note, and printing and the question on closing read it again. Nothing here writes the amounts
 * back to storage.
 */
#include "ordersheetwindow.h"

#include "ordersheetmodel.h"
#include "productwindow.h"

#include "core/dialogs.h"
#include "core/paths.h"
#include "print/ordersheet.h"
#include "ui/common/messageline.h"
#include "ui/common/helpwindow.h"
#include "ui/common/listexport.h"
#include "ui/common/windowlook.h"
#include "ui/print/printjob.h"

#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QTableView>
#include <QVBoxLayout>

namespace pultavo::ui {

namespace {

constexpr int WidthTwips = 10200;
constexpr int HeightTwips = 8400;

// The values go in by position, so a change in the order of print::OrderRow's fields has to be
// followed here.
print::OrderRow printRow(const stock::OrderLine& line)
{
    return print::OrderRow{line.name, line.unit, line.stock, line.target, line.byPar, line.pack, line.quantity};
}

} // namespace

OrderSheetWindow::OrderSheetWindow(const QString& worker, QWidget* parent) : QDialog(parent), worker_(worker)
{
    setWindowTitle(QStringLiteral("Rendelőlap"));
    buildControls();
    addHelpKey(this, QStringLiteral("rendelolap.htm"));
    load();
    rememberSize(this, QStringLiteral("Rendelolap"), WidthTwips, HeightTwips);
}

void OrderSheetWindow::buildControls()
{
    auto* menuBar = new QMenuBar(this);
    QAction* nyomtatas = menuBar->addAction(QStringLiteral("&Nyomtatás"));
    nyomtatas->setObjectName(QStringLiteral("mnuNyomtatas"));
    connect(nyomtatas, &QAction::triggered, this, &OrderSheetWindow::printSheet);
    model_ = new OrderSheetModel(this);
    list_ = new QTableView(this);
    addExportAction(menuBar, list_, QStringLiteral("Rendelőlap"));
    addCloseAction(menuBar, this);

    list_->setObjectName(QStringLiteral("orderList"));
    list_->setModel(model_);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                           | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    list_->verticalHeader()->hide();
    list_->setShowGrid(false);
    list_->setWordWrap(false);
    list_->horizontalHeader()->setSectionResizeMode(OrderSheetModel::ColName, QHeaderView::Stretch);
    list_->setToolTip(QStringLiteral("A rendelendő mennyiség átírható (0: nem rendeljük)."));
    // dataChanged carries more arguments than the slots take and Qt drops the surplus: showCount()
    // gets none, amountChanged() the first changed index.
    connect(model_, &OrderSheetModel::dataChanged, this, &OrderSheetWindow::showCount);
    connect(model_, &OrderSheetModel::dataChanged, this, &OrderSheetWindow::amountChanged);

    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(menuBar);
    layout->addWidget(list_);
    count_ = addCountRow(layout, this);
    layout->addWidget(new MessageLine(this));
}

void OrderSheetWindow::load()
{
    const FileResult<QList<stock::OrderLine>> lines = stock::loadOrderSheet(dataRoot());
    // A failed read leaves the window open with an empty list, which value_or() below supplies
    // once the error has been shown.
    if (!lines)
        showError(QStringLiteral("A rendelőlap nem készíthető el: a készlet vagy a rendelési szintek "
                                 "nem olvashatók!")
                  + Crlf + Crlf + lines.error().text());
    model_->setLines(lines.value_or(QList<stock::OrderLine>{}));
    for (int c = OrderSheetModel::ColUnit; c < OrderSheetModel::ColumnCount; ++c) list_->resizeColumnToContents(c);
    showCount();
    // With the first amount current, typing a digit opens it for editing at once (AnyKeyPressed).
    // An empty model has no such cell.
    if (model_->rowCount() > 0) list_->setCurrentIndex(model_->index(0, OrderSheetModel::ColQuantity));
    list_->setFocus();
}

// The lines still ordered (an amount above 0).
void OrderSheetWindow::showCount()
{
    int ordered = 0;
    for (const stock::OrderLine& line : model_->lines())
        if (line.quantity.raw() > 0) ++ordered;
    count_->setText(QString::number(ordered));
}

// An amount that is no whole number of packs orders the packs it needs:
// the message line tells how much they make.
void OrderSheetWindow::amountChanged(const QModelIndex& index)
{
    // With packs of 24, an amount of 30 needs 2 packs, which make 48.
    tellDone(this, model_->packNote(index.row()));
}

// accept() and reject() both end here, so one question covers the menu entry, Esc and the close
// box. It is asked only when an amount was changed, No is the default, and returning without
// QDialog::done() keeps the window open.
void OrderSheetWindow::done(int result)
{
    if (model_->changed()
        && dialogs().message(QStringLiteral("A megváltoztatott rendelési mennyiségeket a program nem tárolja.")
                                 + Crlf + QStringLiteral("Bezárod a rendelőlapot?"),
                             QStringLiteral("Rendelőlap"), Buttons::YesNo, Icon::Question, Answer::No)
               != Answer::Yes)
        return;
    QDialog::done(result);
}

void OrderSheetWindow::printSheet()
{
    QList<print::OrderRow> rows;
    // Lines with an amount of 0 are passed on too.
    for (const stock::OrderLine& line : model_->lines()) rows.append(printRow(line));
    ReportTarget target(this);
    print::printOrderSheet(rows, worker_, target.device());
}

} // namespace pultavo::ui
