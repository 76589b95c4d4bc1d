/*
 * Lays out a row of text boxes that together hold one product's fields, and turns certain keys
 * pressed in them into signals or focus moves. A caller fills the row with load() or setBoxes()
 * and reads it back with boxes(); in between, a change of price recomputes the value box from the
 * price and the consumption. The intake check box shows or hides three boxes and their captions.
 * valueStale_ records whether the last recomputation gave no value, and load() resets it for a new
 * set of texts.
 */
#include "entryrow.h"

#include "ui/common/focus.h"
#include "ui/common/twips.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

namespace pultavo::ui {

using stock::EntryBox;

namespace {

// Places within the row, in twips: the captions over the boxes, the boxes under them.
constexpr int CaptionY = 0;
constexpr int CaptionHeight = 270;
// The boxes begin where the captions end, at 270, so the row needs 270 + 360 = 630 twips of
// height.
constexpr int BoxY = 270;
constexpr int BoxHeight = 360;

// At the scale of the row's font (ui/common/twips.h).
void placeTwips(QWidget* widget, int x, int y, int width, int height)
{
    // The scale comes from the parent's font, so a widget must be made as a child of the row
    // before it is placed here.
    const double scale = fontScale(widget->parentWidget()->font());
    widget->setGeometry(twipsToPixels(scaledTwips(x, scale)), twipsToPixels(scaledTwips(y, scale)),
                        twipsToPixels(scaledTwips(width, scale)), twipsToPixels(scaledTwips(height, scale)));
}

QFont numberBoxFont(const QFont& base)
{
    QFont f = base;
    f.setBold(true);
    f.setPointSizeF(9.75);
    return f;
}

} // namespace

EntryRow::EntryRow(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("EntryRow"));
    buildBoxes();
    connectBoxes();
}

QLineEdit* EntryRow::newBox(const char* name, int x, int width)
{
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QString::fromUtf8(name));
    placeTwips(edit, x, BoxY, width, BoxHeight);
    return edit;
}

void EntryRow::buildBoxes()
{
    // Each place begins a little after the last one ends: the name box takes 120 to 3120 and the
    // unit starts at 3180, 60 twips on. Widening a box means moving everything to its right,
    // captions included.
    txMegnevezes = newBox("txMegnevezes", 120, 3000);
    txEgyseg = newBox("txEgyseg", 3180, 900);
    txNyitoKeszlet = newBox("txNyitoKeszlet", 4140, 1200);
    // It shares its place with txNyitoKeszlet, which does not get in the way because it is hidden
    // below.
    txVetelezes = newBox("txVetelezes", 4140, 1200);
    chkVetelezes = new QCheckBox(QStringLiteral("Vételezés"), this);
    chkVetelezes->setObjectName(QStringLiteral("chkVetelezes"));
    chkVetelezes->setToolTip(QStringLiteral("Vételezéshez kipipálni."));
    // Nothing in this class enables the box again; that is left to the holder of intakeCheck().
    chkVetelezes->setEnabled(false);
    placeTwips(chkVetelezes, 5400, BoxY, 1300, BoxHeight);
    placeTwips(new QLabel(QStringLiteral("Maradvány"), this), 6750, CaptionY, 1300, CaptionHeight);
    txMaradvany = newBox("txMaradvany", 6750, 1300);
    placeTwips(new QLabel(QStringLiteral("Fogyás"), this), 8110, CaptionY, 1300, CaptionHeight);
    txFogyott = newBox("txFogyott", 8110, 1300);
    txFogyott->setToolTip(QStringLiteral("ENTER: maradványból levon,   F1: csak egységárral szoroz!"));
    txEgysar = newBox("txEgysar", 9470, 1300);
    txEgysar->setAlignment(Qt::AlignRight);
    txMinimum = newBox("txMinimum", 10830, 1300);
    txMinimum->setToolTip(QStringLiteral("Minimum készlet"));
    // Intake mode's boxes carry their names, shown and hidden with them.
    txVetelezes->setToolTip(QStringLiteral("Az időszak teljes vételezése: az eddigi és a most érkezett "
                                           "mennyiség együtt. ENTER: hozzáadja a maradványhoz."));
    txEgysar->setToolTip(QStringLiteral("Eladási egységár"));
    const struct {
        const char* name;
        const char* text;
        int x;
    } captions[] = {{"lbVetelezes", "Mennyiség", 4140}, {"lbEgysar", "Egységár", 9470}, {"lbMinimum", "Minimum", 10830}};
    for (const auto& c : captions) {
        auto* label = new QLabel(QString::fromUtf8(c.text), this);
        label->setObjectName(QString::fromLatin1(c.name));
        placeTwips(label, c.x, CaptionY, 1300, CaptionHeight);
        // Hidden explicitly, or the label would appear together with the row when that is first
        // shown.
        label->hide();
        intakeCaptions_.append(label);
    }
    for (QLineEdit* b : {txNyitoKeszlet, txVetelezes, txMaradvany, txFogyott, txEgysar, txMinimum})
        b->setFont(numberBoxFont(b->font()));

    // Holders the user never sees.
    txKeszlet = newBox("txKeszlet", 0, 0);
    txEladottErtek = newBox("txEladottErtek", 0, 0);
    // A hidden QLineEdit keeps its text and still emits textChanged, so boxes(), setBoxes() and
    // priceChanged() work the same outside intake mode.
    for (QLineEdit* hidden : {txNyitoKeszlet, txVetelezes, txEgysar, txMinimum, txKeszlet, txEladottErtek})
        hidden->hide();
}

void EntryRow::connectBoxes()
{
    connect(txMaradvany, &QLineEdit::returnPressed, this, &EntryRow::countEntered);
    connect(txFogyott, &QLineEdit::returnPressed, this, &EntryRow::consumptionEntered);
    connect(txVetelezes, &QLineEdit::returnPressed, this, &EntryRow::intakeEntered);
    connect(txEgysar, &QLineEdit::textChanged, this, &EntryRow::priceChanged);
    connect(txEgysar, &QLineEdit::returnPressed, this, [this] { focusSelected(txMaradvany); });
    connect(txMegnevezes, &QLineEdit::returnPressed, this, [this] { focusSelected(txFogyott); });
    connect(chkVetelezes, &QCheckBox::toggled, this, &EntryRow::intakeModeChanged);
    for (QLineEdit* b : {txVetelezes, txEgysar, txMaradvany, txFogyott}) b->installEventFilter(this);
}

// The number boxes select their whole text when they gain the focus, so that
// typing replaces it (deferred, since a mouse click places the cursor after);
// in the remainder box Right goes to the consumption box and Down to the list.
bool EntryRow::eventFilter(QObject* watched, QEvent* event)
{
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (!edit) return false;
    if (event->type() == QEvent::FocusIn) {
        // With the box as the timer's context, the call is dropped if the box is deleted first.
        QTimer::singleShot(0, edit, &QLineEdit::selectAll);
        return false;
    }
    if (event->type() != QEvent::KeyPress || edit != txMaradvany) return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Right) {
        // Returning true keeps the key from the box, so Right does not move the cursor within the
        // remainder.
        txFogyott->setFocus();
        return true;
    }
    if (key == Qt::Key_Down) {
        emit downFromRemainder();
        return true;
    }
    return false;
}

stock::EntryBoxes EntryRow::boxes() const
{
    // The texts are matched to the fields by position, and all are QStrings, so a swapped pair
    // would compile unnoticed.
    return {txMegnevezes->text(), txEgyseg->text(),  txNyitoKeszlet->text(), txVetelezes->text(),
            txKeszlet->text(),    txMaradvany->text(), txFogyott->text(),    txEgysar->text(),
            txEladottErtek->text(), txMinimum->text()};
}

void EntryRow::setBoxes(const stock::EntryBoxes& b)
{
    txMegnevezes->setText(b.megnevezes);
    txEgyseg->setText(b.egyseg);
    txNyitoKeszlet->setText(b.nyitoKeszlet);
    txVetelezes->setText(b.vetelezes);
    txKeszlet->setText(b.keszlet);
    txMaradvany->setText(b.maradvany);
    // The consumption is set before the price, so that the priceChanged() set off by the next line
    // works with the new consumption and not the previous one.
    txFogyott->setText(b.fogyott);
    txEgysar->setText(b.egysar);
    txEladottErtek->setText(b.eladottErtek);
    txMinimum->setText(b.minimum);
}

void EntryRow::load(const stock::EntryBoxes& b)
{
    setBoxes(b);
    // Cleared after setBoxes(), since the price set there may run priceChanged() and mark the
    // value stale.
    valueStale_ = false;
}

void EntryRow::clearAll()
{
    load(stock::EntryBoxes{});
}

QLineEdit* EntryRow::box(EntryBox box) const
{
    switch (box) {
    case EntryBox::None: return nullptr;
    case EntryBox::Megnevezes: return txMegnevezes;
    case EntryBox::Egyseg: return txEgyseg;
    case EntryBox::NyitoKeszlet: return txNyitoKeszlet;
    case EntryBox::Vetelezes: return txVetelezes;
    case EntryBox::Keszlet: return txKeszlet;
    case EntryBox::Maradvany: return txMaradvany;
    case EntryBox::Fogyott: return txFogyott;
    case EntryBox::Egysar: return txEgysar;
    case EntryBox::EladottErtek: return txEladottErtek;
    case EntryBox::Minimum: return txMinimum;
    }
    return nullptr;
}

void EntryRow::focusBox(EntryBox b)
{
    focusSelected(box(b));
}

bool EntryRow::intakeMode() const { return chkVetelezes->isChecked(); }

void EntryRow::intakeModeChanged(bool on)
{
    for (QLineEdit* b : {txVetelezes, txMinimum, txEgysar}) b->setVisible(on);
    for (QLabel* caption : intakeCaptions_) caption->setVisible(on);
    if (on) txVetelezes->setFocus();
}

// The value box follows the price as it is typed.
void EntryRow::priceChanged()
{
    const std::optional<QString> value = stock::valueWhilePricing(txEgysar->text(), txFogyott->text());
    // Without a value the box keeps its earlier text, and the flag says that it no longer follows
    // the price; the next price that gives a value clears the flag.
    valueStale_ = !value;
    if (value) txEladottErtek->setText(*value);
}

} // namespace pultavo::ui
