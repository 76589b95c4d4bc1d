#include "barcodeswindow.h"

#include "productwindow.h"

#include "stock/barcodes.h"
#include "ui/common/helpwindow.h"
#include "ui/common/windowlook.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace pultavo::ui {

namespace {

constexpr int WidthTwips = 9600;
constexpr int HeightTwips = 7800;
// The captions in buildControls and the texts in fill follow this order, so a new column has to be
// added in all three places. ColRec holds the record number as text, by which a row is found again
// after a refill.
enum Column { ColName, ColUnit, ColCodes, ColRec, ColumnCount };

} // namespace

BarcodesWindow::BarcodesWindow(int recNo, const QString& code, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Vonalkódok"));
    buildControls();
    addHelpKey(this, QStringLiteral("vonalkodok.htm"));
    fill(recNo);
    txCode_->setText(code);
    placeCentred(this, WidthTwips, HeightTwips);
    txCode_->setFocus();
}

void BarcodesWindow::buildControls()
{
    auto* menuBar = new QMenuBar(this);
    addCloseAction(menuBar, this);

    products_ = newProductList(this, {QStringLiteral("Megnevezés"), QStringLiteral("Egys."),
                                      QStringLiteral("Vonalkódok"), QStringLiteral("rec")});
    products_->header()->setSectionResizeMode(ColCodes, QHeaderView::Stretch);
    connect(products_, &QTreeWidget::currentItemChanged, this, &BarcodesWindow::showCodes);

    codes_ = new QListWidget(this);
    codes_->setObjectName(QStringLiteral("codeList"));
    txCode_ = new QLineEdit(this);
    txCode_->setObjectName(QStringLiteral("txCode"));
    txCode_->setMaxLength(stock::LongestBarcode + 2);
    txCode_->setToolTip(QStringLiteral("Olvasd be vagy írd be a vonalkódot, majd ENTER."));
    connect(txCode_, &QLineEdit::returnPressed, this, &BarcodesWindow::assignCode);
    assign_ = new QPushButton(QStringLiteral("&Hozzárendelés"), this);
    assign_->setObjectName(QStringLiteral("cmdAssign"));
    connect(assign_, &QPushButton::clicked, this, &BarcodesWindow::assignCode);
    remove_ = new QPushButton(QStringLiteral("Kód &törlése"), this);
    remove_->setObjectName(QStringLiteral("cmdRemove"));
    connect(remove_, &QPushButton::clicked, this, &BarcodesWindow::removeCode);
    // Enter in the code box assigns; it must not also press a button.
    for (QPushButton* b : {assign_, remove_}) b->setAutoDefault(false);

    auto* side = new QGridLayout;
    side->addWidget(new QLabel(QStringLiteral("Vonalkód:"), this), 0, 0);
    side->addWidget(txCode_, 1, 0);
    side->addWidget(assign_, 2, 0);
    side->addWidget(new QLabel(QStringLiteral("A termék kódjai:"), this), 3, 0);
    side->addWidget(codes_, 4, 0);
    side->addWidget(remove_, 5, 0);
    auto* row = new QHBoxLayout;
    row->addWidget(products_, 3);
    row->addLayout(side, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(menuBar);
    layout->addLayout(row);
}

void BarcodesWindow::fill(int recNo)
{
    products_->clear();
    const std::optional<QList<stock::ProductCodes>> list = stock::productCodes();
    // With no list to read the tree stays empty, and no product is selected.
    if (!list) return;
    for (const stock::ProductCodes& p : *list) {
        auto* item = new QTreeWidgetItem(
            QStringList{p.name, p.unit, p.codes.join(QStringLiteral(", ")), QString::number(p.recNo)});
        item->setTextAlignment(ColRec, Qt::AlignRight | Qt::AlignVCenter);
        products_->addTopLevelItem(item);
    }
    // The codes column stretches over the remaining width, so the others are fitted to their
    // texts, once the rows are in.
    for (int c = ColName; c < ColumnCount; ++c)
        if (c != ColCodes) products_->resizeColumnToContents(c);
    selectRecord(*products_, recNo, ColRec);
    // Called outright, because selecting raises no currentItemChanged when the list has no rows.
    showCodes();
}

int BarcodesWindow::selectedRecNo() const { return selectedRecord(*products_, ColRec); }

QString BarcodesWindow::selectedName() const
{
    const QTreeWidgetItem* item = products_->currentItem();
    return item ? item->text(ColName) : QString();
}

void BarcodesWindow::showCodes()
{
    codes_->clear();
    const QTreeWidgetItem* item = products_->currentItem();
    // Splitting an empty text would give one empty entry, which would look like a code that can be
    // removed.
    if (!item || item->text(ColCodes).isEmpty()) return;
    // Undoes the join made in fill ("123, 456" gives two rows), so both separators must stay the
    // same and no code may contain it.
    codes_->addItems(item->text(ColCodes).split(QStringLiteral(", ")));
    codes_->setCurrentRow(0);
}

void BarcodesWindow::assignCode()
{
    if (txCode_->text().trimmed().isEmpty()) return;
    // Trimming serves only the test for an empty box; the text goes on as typed.
    const stock::AssignOutcome outcome = stock::assignBarcode(txCode_->text(), selectedName());
    if (outcome == stock::AssignOutcome::Assigned) {
        txCode_->clear();
        // The record number is read before fill clears the list, so the same product is selected
        // again.
        fill(selectedRecNo());
    } else {
        // A refused code stays in the box but selected, so the next scan replaces it.
        txCode_->selectAll();
    }
    txCode_->setFocus();
}

// Enter assigns the typed code wherever the focus is, so also after the
// product was chosen in the list; the code box's own Enter has done so
// already, and a focused button takes Enter as its press.
void BarcodesWindow::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (!enter) {
        QDialog::keyPressEvent(event);
        return;
    }
    QWidget* focus = focusWidget();
    if (auto* button = qobject_cast<QPushButton*>(focus)) button->click();
    else if (focus != txCode_) assignCode();
}

void BarcodesWindow::removeCode()
{
    const QListWidgetItem* code = codes_->currentItem();
    if (!code) return;
    // The text has to be read before fill, since refilling deletes the item that code points to.
    if (stock::unassignBarcode(code->text())) fill(selectedRecNo());
    txCode_->setFocus();
}

} // namespace pultavo::ui
