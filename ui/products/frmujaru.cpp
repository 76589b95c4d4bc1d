#include "frmujaru.h"

#include "ui/common/helpwindow.h"
#include "ui/common/focus.h"
#include "ui/common/messageline.h"
#include "ui/common/windowlook.h"

#include <QComboBox>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QAbstractItemView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace pultavo::ui {

namespace {

constexpr int DesignedWidthTwips = 6600;
constexpr int DesignedHeightTwips = 4200;
constexpr int NameMaxLength = 30;

const QString DefaultUnit = QStringLiteral("liter");
const QString Option0Caption = QStringLiteral("Rögzítés a kijelölt sor elé");

QLineEdit* namedBox(const char* name, QWidget* parent)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

QPushButton* namedButton(QDialogButtonBox* row, const char* name, const QString& caption,
                         QDialogButtonBox::ButtonRole role)
{
    QPushButton* button = row->addButton(caption, role);
    button->setObjectName(QString::fromLatin1(name));
    // Enter in a box must not store a half-typed product.
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

} // namespace

frmUjAru::frmUjAru(int kijeloltTetel, QWidget* parent) : QDialog(parent), kijeloltTetel_(kijeloltTetel)
{
    setWindowTitle(QStringLiteral("Új termék beszerzés"));
    addHelpKey(this, QStringLiteral("foablak.htm"));
    buildControls();
    setUpPlacement();
    placeCentred(this, DesignedWidthTwips, DesignedHeightTwips);
    txMegnevezes_->setFocus();
}

void frmUjAru::buildControls()
{
    txMegnevezes_ = namedBox("txMegnevezes", this);
    txMegnevezes_->setMaxLength(NameMaxLength);
    cmbEgyseg_ = new QComboBox(this);
    cmbEgyseg_->setObjectName(QStringLiteral("cmbEgyseg"));
    cmbEgyseg_->setEditable(true);
    // Typed units stay out of the list until they are stored in the unit file.
    cmbEgyseg_->setInsertPolicy(QComboBox::NoInsert);
    // Units differing in case are units of their own: Enter must not turn a
    // typed "Db" into the stored "db".
    cmbEgyseg_->completer()->setCaseSensitivity(Qt::CaseSensitive);
    // The stored units are offered in a list under the box, never written
    // into it: a typed "l" stays "l" beside a stored "liter".
    cmbEgyseg_->completer()->setCompletionMode(QCompleter::PopupCompletion);
    // While the list is shown it takes the keys, and its Enter would only
    // close it; the Enter goes on to the next box as the box's own does.
    cmbEgyseg_->completer()->popup()->installEventFilter(this);
    txVetelezes_ = namedBox("txVetelezes", this);
    txEgysar_ = namedBox("txEgysar", this);
    txMinimum_ = namedBox("txMinimum", this);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Megnevezés:"), txMegnevezes_);
    form->addRow(QStringLiteral("Egység:"), cmbEgyseg_);
    form->addRow(QStringLiteral("Mennyiség:"), txVetelezes_);
    form->addRow(QStringLiteral("Eladási Egységár:"), txEgysar_);
    form->addRow(QStringLiteral("Minimum:"), txMinimum_);

    opHelyzet0_ = new QRadioButton(Option0Caption, this);
    opHelyzet0_->setObjectName(QStringLiteral("opHelyzet0"));
    opHelyzet1_ = new QRadioButton(QStringLiteral("Rögzítés a végére"), this);
    opHelyzet1_->setObjectName(QStringLiteral("opHelyzet1"));
    opHelyzet1_->setChecked(true);
    auto* options = new QVBoxLayout;
    options->addWidget(opHelyzet0_);
    options->addWidget(opHelyzet1_);

    // "Rögzítés" stores and the window stays open, so it is no accepting button.
    auto* buttons = new QDialogButtonBox(this);
    cmdFelvitel_ = namedButton(buttons, "cmdFelvitel", QStringLiteral("&Rögzítés"), QDialogButtonBox::ActionRole);
    Command1_ = namedButton(buttons, "Command1", QStringLiteral("&Vissza"), QDialogButtonBox::RejectRole);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(options);
    layout->addStretch();
    layout->addWidget(new MessageLine(this));
    layout->addWidget(buttons);

    connect(opHelyzet0_, &QRadioButton::clicked, this, &frmUjAru::onOption0Clicked);
    connect(cmdFelvitel_, &QPushButton::clicked, this, &frmUjAru::onStore);
    connect(Command1_, &QPushButton::clicked, this, &QDialog::accept);
}

// The units to pick from, and where the new product may go.
void frmUjAru::setUpPlacement()
{
    const stock::NewProductOpening opening = stock::newProductOpening(kijeloltTetel_);
    cmbEgyseg_->addItems(opening.units);
    cmbEgyseg_->setEditText(DefaultUnit);
    opHelyzet0_->setEnabled(opening.beforeEnabled);
    if (!opening.beforeChosen) {
        opHelyzet1_->setChecked(true);
        return;
    }
    opHelyzet0_->setChecked(true);
    opHelyzet0_->setText(opening.beforeCaption);
}

void frmUjAru::onOption0Clicked()
{
    if (!stock::chooseBeforeSelected(kijeloltTetel_)) opHelyzet1_->setChecked(true);
}

stock::NewProductEntry frmUjAru::entry() const
{
    return stock::NewProductEntry{txMegnevezes_->text(), cmbEgyseg_->currentText(),
                             txVetelezes_->text(), txEgysar_->text(), txMinimum_->text()};
}

void frmUjAru::onStore()
{
    const stock::NewProductOutcome outcome =
        stock::storeNewProduct(entry(), opHelyzet0_->isChecked(), kijeloltTetel_);
    kijeloltTetel_ = outcome.kijeloltTetel;
    txEgysar_->setText(outcome.priceBox);
    if (!outcome.stored) {
        focusBox(outcome.focus);
        return;
    }
    tellDone(this, QStringLiteral("%1 rögzítve (rec %2).").arg(txMegnevezes_->text().trimmed()).arg(kijeloltTetel_));
    txMegnevezes_->clear();
    txVetelezes_->clear();
    txEgysar_->clear();
    txMinimum_->clear();
    focusSelected(txMegnevezes_);
    emit productStored(kijeloltTetel_);
}

// Enter walks the boxes in their order and then to "Rögzítés"; on a button
// it presses the button. The buttons are no default buttons, so Enter never
// stores a product whose later boxes are still to be typed.
void frmUjAru::keyPressEvent(QKeyEvent* event)
{
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) {
        QDialog::keyPressEvent(event);
        return;
    }
    QWidget* focus = focusWidget();
    if (auto* button = qobject_cast<QPushButton*>(focus)) button->click();
    else if (QWidget* next = nextOnEnter(focus)) focusSelected(next);
}

// Enter on the units offered under the unit box: a unit picked from them
// (with the arrow keys) becomes the box's text, a typed one stays as typed,
// and the focus moves on.
bool frmUjAru::eventFilter(QObject* watched, QEvent* event)
{
    QAbstractItemView* offered = cmbEgyseg_->completer() ? cmbEgyseg_->completer()->popup() : nullptr;
    if (watched != offered || event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter) return QDialog::eventFilter(watched, event);
    const QModelIndex picked = offered->currentIndex();
    offered->hide();
    if (picked.isValid()) cmbEgyseg_->setEditText(picked.data().toString());
    focusSelected(nextOnEnter(cmbEgyseg_));
    return true;
}

QWidget* frmUjAru::nextOnEnter(QWidget* from) const
{
    if (from == txMegnevezes_) return cmbEgyseg_;
    if (from == cmbEgyseg_ || from == cmbEgyseg_->lineEdit()) return txVetelezes_;
    if (from == txVetelezes_) return txEgysar_;
    if (from == txEgysar_) return txMinimum_;
    if (from == txMinimum_ || from == opHelyzet0_ || from == opHelyzet1_) return cmdFelvitel_;
    return nullptr;
}

void frmUjAru::focusBox(stock::NewProductBox box)
{
    switch (box) {
    case stock::NewProductBox::Megnevezes: focusSelected(txMegnevezes_); break;
    case stock::NewProductBox::Vetelezes: focusSelected(txVetelezes_); break;
    case stock::NewProductBox::Egysar: focusSelected(txEgysar_); break;
    case stock::NewProductBox::Minimum: focusSelected(txMinimum_); break;
    case stock::NewProductBox::None: break;
    }
}

} // namespace pultavo::ui
