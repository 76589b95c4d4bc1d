/*
 * Lists the products with their stock figures and edits the par level and pack size of the current
 * row in two boxes. A change of row runs showLevel, which copies the row's texts into the boxes;
 * store sends the boxes with the product's name to the stock logic. When that succeeds, fill reads
 * the list again and returns to the same record, so the row shows what was stored. When it is
 * refused, the list is left alone and the box concerned gets the focus.
 */
#include "parlevelswindow.h"

#include "productwindow.h"

#include "core/numtext.h"
#include "stock/parlevels.h"
#include "ui/common/helpwindow.h"
#include "ui/common/windowlook.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace pultavo::ui {

namespace {

constexpr int WidthTwips = 10200;
constexpr int HeightTwips = 7800;
constexpr int NumberWidth = 9;
// The captions in buildControls and the texts in fill follow this order. From ColStock on the
// columns are aligned right, so a text column belongs before it.
enum Column { ColName, ColUnit, ColStock, ColMinimum, ColPar, ColPack, ColRec, ColumnCount };

// The member pointer picks the par level or the pack size; a product without a level gives an
// empty text. The box form matters because showLevel puts these cells into the edit boxes
// unchanged.
QString levelText(const std::optional<stock::ParLevel>& level, Currency stock::ParLevel::*field)
{
    return level ? boxForm((*level).*field) : QString();
}

} // namespace

ParLevelsWindow::ParLevelsWindow(int recNo, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Rendelési szintek"));
    buildControls();
    addHelpKey(this, QStringLiteral("rendelesiszintek.htm"));
    fill(recNo);
    placeCentred(this, WidthTwips, HeightTwips);
    txSzint_->setFocus();
}

void ParLevelsWindow::buildControls()
{
    auto* menuBar = new QMenuBar(this);
    addCloseAction(menuBar, this);

    products_ = newProductList(this, {QStringLiteral("Megnevezés"), QStringLiteral("Egys."),
                                      QStringLiteral("Készlet"), QStringLiteral("Minimum"), QStringLiteral("Szint"),
                                      QStringLiteral("Kiszerelés"), QStringLiteral("rec")});
    products_->header()->setSectionResizeMode(ColName, QHeaderView::Stretch);
    connect(products_, &QTreeWidget::currentItemChanged, this, &ParLevelsWindow::showLevel);

    txSzint_ = new QLineEdit(this);
    txSzint_->setObjectName(QStringLiteral("txSzint"));
    txSzint_->setToolTip(QStringLiteral("A szállítás után kívánt készlet; üresen: nincs rendelési szint."));
    txKiszereles_ = new QLineEdit(this);
    txKiszereles_->setObjectName(QStringLiteral("txKiszereles"));
    txKiszereles_->setToolTip(QStringLiteral("Egy csomag (például egy rekesz) mennyisége; üresen: bármennyi."));
    store_ = new QPushButton(QStringLiteral("&Rögzítés"), this);
    store_->setObjectName(QStringLiteral("cmdRogzites"));
    // Enter in a box would otherwise press this button too: in the first box it would store before
    // the pack size is typed, in the second it would store twice.
    store_->setAutoDefault(false);
    connect(store_, &QPushButton::clicked, this, &ParLevelsWindow::store);
    connect(txSzint_, &QLineEdit::returnPressed, this, [this] { txKiszereles_->setFocus(); });
    connect(txKiszereles_, &QLineEdit::returnPressed, this, &ParLevelsWindow::store);

    auto* boxes = new QGridLayout;
    boxes->addWidget(new QLabel(QStringLiteral("Rendelési szint:"), this), 0, 0);
    boxes->addWidget(txSzint_, 0, 1);
    boxes->addWidget(new QLabel(QStringLiteral("Kiszerelés:"), this), 0, 2);
    boxes->addWidget(txKiszereles_, 0, 3);
    boxes->addWidget(store_, 0, 4);
    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(menuBar);
    layout->addWidget(products_);
    layout->addLayout(boxes);
}

void ParLevelsWindow::fill(int recNo)
{
    products_->clear();
    const std::optional<QList<stock::ProductLevel>> list = stock::productLevels();
    // With no list to read the tree stays empty.
    if (!list) return;
    for (const stock::ProductLevel& p : *list) {
        auto* item = new QTreeWidgetItem(QStringList{
            p.name, p.unit, oszlopSzoveg(p.stock, NumberWidth), oszlopSzoveg(p.minimum, NumberWidth),
            levelText(p.level, &stock::ParLevel::par), levelText(p.level, &stock::ParLevel::pack),
            QString::number(p.recNo)});
        for (int c = ColStock; c < ColumnCount; ++c) item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        products_->addTopLevelItem(item);
    }
    // Done after the rows are in, so that the widths fit their texts; the name column stretches
    // instead.
    for (int c = ColUnit; c < ColumnCount; ++c) products_->resizeColumnToContents(c);
    selectRecord(*products_, recNo, ColRec);
    // Fills the boxes even when selecting raised no signal, as with an empty list.
    showLevel();
}

int ParLevelsWindow::selectedRecNo() const { return selectedRecord(*products_, ColRec); }

// Overwrites both boxes, so text typed but not stored is lost when another row is selected. With
// no row both become empty.
void ParLevelsWindow::showLevel()
{
    const QTreeWidgetItem* item = products_->currentItem();
    txSzint_->setText(item ? item->text(ColPar) : QString());
    txKiszereles_->setText(item ? item->text(ColPack) : QString());
    txSzint_->selectAll();
}

void ParLevelsWindow::store()
{
    const QTreeWidgetItem* item = products_->currentItem();
    const stock::ParLevelOutcome outcome =
        stock::storeParLevel({item ? item->text(ColName) : QString(), txSzint_->text(), txKiszereles_->text()});
    if (outcome.stored) {
        // The record number is read before fill clears the list. The item pointer is no longer
        // valid after this call.
        fill(selectedRecNo());
        // With the focus on the list the arrow keys lead straight to the next product.
        products_->setFocus();
        return;
    }
    // Only a refused pack size leads to the second box; any other refusal goes to the par level.
    QLineEdit* refused = outcome.focus == stock::ParLevelField::Pack ? txKiszereles_ : txSzint_;
    refused->setFocus();
    refused->selectAll();
}

} // namespace pultavo::ui
