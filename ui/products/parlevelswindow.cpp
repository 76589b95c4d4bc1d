/*
 * Lets the worker edit the order level, pack size and bottle weights of one product at a time.
 * fill() reads the products into the list, whose cells then serve as the source for the boxes: a
 * change of the current row runs showLevel(), which copies four cells into them. The two store
 * methods hand the product's name and the raw box texts to the stock functions, which decide
 * whether to accept them. After a success the list is read again with the same product selected;
 * after a refusal the texts stay and the focus goes to the box at fault.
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
// The order has to match both the headings in buildControls() and the texts of a row in fill(),
// which are given by position.
enum Column { ColName, ColUnit, ColStock, ColMinimum, ColPar, ColPack, ColFull, ColEmpty, ColRec, ColumnCount };

// Reads one amount, chosen by a pointer to member, from a record that may be absent. A product
// without a level therefore gets empty cells, and through showLevel() empty boxes, instead of a 0.
template <typename T>
QString fieldText(const std::optional<T>& record, Currency T::*field)
{
    return record ? boxForm((*record).*field) : QString();
}

} // namespace

ParLevelsWindow::ParLevelsWindow(int recNo, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Rendelési szintek"));
    buildControls();
    addHelpKey(this, QStringLiteral("rendelesiszintek.htm"));
    fill(recNo);
    placeCentred(this, WidthTwips, HeightTwips);
    // showLevel(), run by fill(), has already selected the text of this box, so typing replaces
    // the level shown.
    txSzint_->setFocus();
}

void ParLevelsWindow::buildControls()
{
    auto* menuBar = new QMenuBar(this);
    addCloseAction(menuBar, this);

    products_ = newProductList(this, {QStringLiteral("Megnevezés"), QStringLiteral("Egys."),
                                      QStringLiteral("Készlet"), QStringLiteral("Minimum"), QStringLiteral("Szint"),
                                      QStringLiteral("Kiszerelés"), QStringLiteral("Teli g"),
                                      QStringLiteral("Üres g"), QStringLiteral("rec")});
    products_->header()->setSectionResizeMode(ColName, QHeaderView::Stretch);
    // showLevel() writes to the four boxes, which are created only further down. That is harmless
    // while the list is empty, but rows may be added only after this method has finished.
    connect(products_, &QTreeWidget::currentItemChanged, this, &ParLevelsWindow::showLevel);

    txSzint_ = new QLineEdit(this);
    txSzint_->setObjectName(QStringLiteral("txSzint"));
    txSzint_->setToolTip(QStringLiteral("A szállítás után kívánt készlet; üresen: nincs rendelési szint."));
    txKiszereles_ = new QLineEdit(this);
    txKiszereles_->setObjectName(QStringLiteral("txKiszereles"));
    txKiszereles_->setToolTip(QStringLiteral("Egy csomag (például egy rekesz) mennyisége; üresen: bármennyi."));
    store_ = new QPushButton(QStringLiteral("&Rögzítés"), this);
    store_->setObjectName(QStringLiteral("cmdRogzites"));
    // A push button in a dialog is an auto-default button unless told otherwise, and Enter in a
    // box would press it as well. Enter is handled by the returnPressed connections instead.
    store_->setAutoDefault(false);
    connect(store_, &QPushButton::clicked, this, &ParLevelsWindow::store);
    // Enter walks through the pair: from the level to the pack size, and from there it stores. The
    // two weight boxes below work the same way with their own button.
    connect(txSzint_, &QLineEdit::returnPressed, this, [this] { txKiszereles_->setFocus(); });
    connect(txKiszereles_, &QLineEdit::returnPressed, this, &ParLevelsWindow::store);
    txTeliSuly_ = new QLineEdit(this);
    txTeliSuly_->setObjectName(QStringLiteral("txTeliSuly"));
    txTeliSuly_->setToolTip(QStringLiteral("A teli palack súlya grammban; a maradvány így is megadható: 3 + 812 g."));
    txUresSuly_ = new QLineEdit(this);
    txUresSuly_->setObjectName(QStringLiteral("txUresSuly"));
    txUresSuly_->setToolTip(QStringLiteral("Az üres palack súlya grammban; mindkettő üresen: nincs palacksúly."));
    storeWeight_ = new QPushButton(QStringLiteral("&Palacksúly rögzítése"), this);
    storeWeight_->setObjectName(QStringLiteral("cmdPalackSuly"));
    storeWeight_->setAutoDefault(false);
    connect(storeWeight_, &QPushButton::clicked, this, &ParLevelsWindow::storeWeight);
    connect(txTeliSuly_, &QLineEdit::returnPressed, this, [this] { txUresSuly_->setFocus(); });
    connect(txUresSuly_, &QLineEdit::returnPressed, this, &ParLevelsWindow::storeWeight);

    auto* boxes = new QGridLayout;
    boxes->addWidget(new QLabel(QStringLiteral("Rendelési szint:"), this), 0, 0);
    boxes->addWidget(txSzint_, 0, 1);
    boxes->addWidget(new QLabel(QStringLiteral("Kiszerelés:"), this), 0, 2);
    boxes->addWidget(txKiszereles_, 0, 3);
    boxes->addWidget(store_, 0, 4);
    boxes->addWidget(new QLabel(QStringLiteral("Teli palack (g):"), this), 1, 0);
    boxes->addWidget(txTeliSuly_, 1, 1);
    boxes->addWidget(new QLabel(QStringLiteral("Üres palack (g):"), this), 1, 2);
    boxes->addWidget(txUresSuly_, 1, 3);
    boxes->addWidget(storeWeight_, 1, 4);
    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(menuBar);
    layout->addWidget(products_);
    layout->addLayout(boxes);
}

void ParLevelsWindow::fill(int recNo)
{
    products_->clear();
    const std::optional<QList<stock::ProductLevel>> list = stock::productLevels();
    // Without a product list the table stays empty, and the selecting of a row is skipped.
    if (!list) return;
    for (const stock::ProductLevel& p : *list) {
        // The item is made without a parent; addTopLevelItem() hands it to the list, which deletes
        // it on the next clear().
        auto* item = new QTreeWidgetItem(QStringList{
            p.name, p.unit, oszlopSzoveg(p.stock, NumberWidth), oszlopSzoveg(p.minimum, NumberWidth),
            fieldText(p.level, &stock::ParLevel::par), fieldText(p.level, &stock::ParLevel::pack),
            fieldText(p.weight, &stock::BottleWeight::full), fieldText(p.weight, &stock::BottleWeight::empty),
            QString::number(p.recNo)});
        for (int c = ColStock; c < ColumnCount; ++c) item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        products_->addTopLevelItem(item);
    }
    // The name column is left out because it stretches over the width the others leave.
    for (int c = ColUnit; c < ColumnCount; ++c) products_->resizeColumnToContents(c);
    selectRecord(*products_, recNo, ColRec);
    // Called directly as well as by the signal: when no row matches recNo the selection brings no
    // new current item, and the boxes still have to be set.
    showLevel();
}

int ParLevelsWindow::selectedRecNo() const { return selectedRecord(*products_, ColRec); }

void ParLevelsWindow::showLevel()
{
    const QTreeWidgetItem* item = products_->currentItem();
    // Without a current item the boxes are emptied.
    txSzint_->setText(item ? item->text(ColPar) : QString());
    txKiszereles_->setText(item ? item->text(ColPack) : QString());
    txTeliSuly_->setText(item ? item->text(ColFull) : QString());
    txUresSuly_->setText(item ? item->text(ColEmpty) : QString());
    txSzint_->selectAll();
}

void ParLevelsWindow::store()
{
    const QTreeWidgetItem* item = products_->currentItem();
    // With no product selected the name passed is empty, and it is left to storeParLevel() to
    // answer that.
    const stock::ParLevelOutcome outcome =
        stock::storeParLevel({item ? item->text(ColName) : QString(), txSzint_->text(), txKiszereles_->text()});
    if (outcome.stored) {
        // The record number is read before fill() clears the list, since the selection is gone
        // afterwards. Reading everything again shows the level in its stored form.
        fill(selectedRecNo());
        products_->setFocus();
        return;
    }
    // Only Pack leads to the pack box; with another field named, the level box gets the focus. The
    // list is not refilled here, so the typed texts remain to be corrected.
    QLineEdit* refused = outcome.focus == stock::ParLevelField::Pack ? txKiszereles_ : txSzint_;
    refused->setFocus();
    refused->selectAll();
}

void ParLevelsWindow::storeWeight()
{
    const QTreeWidgetItem* item = products_->currentItem();
    const stock::BottleWeightOutcome outcome = stock::storeBottleWeight(
        dataRoot(), {item ? item->text(ColName) : QString(), txTeliSuly_->text(), txUresSuly_->text()});
    if (outcome.stored) {
        // As in store(), the selected record number is taken before the list is cleared.
        fill(selectedRecNo());
        products_->setFocus();
        return;
    }
    // Only Empty leads to the empty bottle's box; otherwise the full bottle's box gets the focus.
    QLineEdit* refused = outcome.focus == stock::BottleWeightField::Empty ? txUresSuly_ : txTeliSuly_;
    refused->setFocus();
    refused->selectAll();
}

} // namespace pultavo::ui
