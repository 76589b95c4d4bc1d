/*
 * Shows a stored cash book entry beside two boxes for its new amount and text, and sends the new
 * values to cashbook::modositas. The constructor builds the controls and then loads the entry, so
 * the caller must ask loaded() before calling exec. Clicking a stored value copies it into the
 * matching new box, and Enter leads from the amount to the text to the button. The dialog closes
 * as accepted only when the outcome reports a change, which is what the calling window tests.
 */
#include "correctiondialog.h"

#include "ui/common/helpwindow.h"
#include "ui/common/focus.h"
#include "ui/common/windowlook.h"
#include "ui/common/widgets.h"

#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace pultavo::ui {

namespace {

// In 0x00BBGGRR order 0x00800000 is blue 128 with no green or red. The grey has 224 in all three,
// so its byte order makes no difference.
constexpr std::uint32_t DarkBlue = 0x00800000;
constexpr std::uint32_t LightGrey = 0x00E0E0E0;


QLineEdit* box(const char* name, double points, bool bold, QWidget* parent)
{
    auto* b = new QLineEdit(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setFont(sized(b->font(), points, bold));
    return b;
}

// Base is the ground a line edit paints behind its text. The box is read-only but not disabled, so
// it still takes the clicks that eventFilter turns into a copy.
void greyGround(QLineEdit* b)
{
    QPalette p = b->palette();
    p.setColor(QPalette::Base, formColour(LightGrey));
    b->setPalette(p);
    b->setReadOnly(true);
}

} // namespace

// The controls must exist before loadOriginal, whose result goes straight into them. If nothing
// comes back, the grey boxes stay empty and loaded_ stays false.
CorrectionDialog::CorrectionDialog(CorrectionParams params, int modositandoTetel, QWidget* parent)
    : QDialog(parent), params_(std::move(params)), modositandoTetel_(modositandoTetel)
{
    setObjectName(params_.objectName);
    setWindowTitle(params_.caption);
    addHelpKey(this, QStringLiteral("penztar.htm"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    buildControls();
    const auto original = cashbook::loadOriginal(params_.book, modositandoTetel_);
    if (original) {
        txEredetiFt->setText(original->ft);
        txEredetiSzoveg->setText(original->szoveg);
        loaded_ = true;
    }
    // Fitted to the contents first, because centring needs the final size.
    adjustSize();
    centreOnScreen(this);
}

void CorrectionDialog::buildControls()
{
    auto* stored = new QGroupBox(QStringLiteral("Eredeti adatok"), this);
    Label1 = new QLabel(params_.heading, stored);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setFont(sized(Label1->font(), 17.25, true));
    QPalette lp = Label1->palette();
    lp.setColor(QPalette::WindowText, formColour(DarkBlue));
    Label1->setPalette(lp);
    txEredetiFt = box("txEredetiFt", 12, true, stored);
    txEredetiSzoveg = box("txEredetiSzoveg", 9.75, false, stored);
    greyGround(txEredetiFt);
    greyGround(txEredetiSzoveg);
    auto* storedLayout = new QVBoxLayout(stored);
    storedLayout->addWidget(Label1);
    storedLayout->addWidget(txEredetiFt);
    storedLayout->addWidget(txEredetiSzoveg);

    auto* changed = new QGroupBox(QStringLiteral("Módosított adatok"), this);
    txUjFt = box("txUjFt", 12, true, changed);
    txUjSzoveg = box("txUjSzoveg", 9.75, false, changed);
    txUjSzoveg->setMaxLength(cashbook::descriptionLength(params_.book));
    cmdModosit = new QPushButton(QStringLiteral("&Módosítás"), changed);
    cmdModosit->setObjectName(QStringLiteral("cmdModosit"));
    cmdMegsem = new QPushButton(QStringLiteral("Még&sem"), changed);
    cmdMegsem->setObjectName(QStringLiteral("cmdMegsem"));
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {cmdModosit, cmdMegsem}) {
        // Keeps the dialog from picking a button for Enter by itself; eventFilter handles that
        // key.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    auto* changedLayout = new QVBoxLayout(changed);
    changedLayout->addWidget(txUjFt);
    changedLayout->addWidget(txUjSzoveg);
    changedLayout->addLayout(buttons);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(stored);
    layout->addWidget(changed);
    // Room for 26 capital Ms: with an M 10 pixels wide, 52 of them measure 520 and half of that is
    // 260. The layout widens the other boxes along with this one.
    txEredetiSzoveg->setMinimumWidth(txEredetiSzoveg->fontMetrics().horizontalAdvance(QString(52, u'M')) / 2);

    connect(cmdModosit, &QPushButton::clicked, this, &CorrectionDialog::correct);
    connect(cmdMegsem, &QPushButton::clicked, this, &QDialog::reject);
    // Only these six controls are filtered. The casts give the braced list one common element
    // type, which it could not deduce from line edits and buttons.
    for (QWidget* w : {static_cast<QWidget*>(txEredetiFt), static_cast<QWidget*>(txEredetiSzoveg),
                       static_cast<QWidget*>(txUjFt), static_cast<QWidget*>(txUjSzoveg),
                       static_cast<QWidget*>(cmdModosit), static_cast<QWidget*>(cmdMegsem)})
        w->installEventFilter(this);
    // The new amount is the first thing to type, so it gets the focus rather than the grey boxes
    // above it.
    focusSelected(txUjFt);
}

bool CorrectionDialog::eventFilter(QObject* watched, QEvent* event)
{
    // A click on a grey box copies its text, without the surrounding spaces.
    if (event->type() == QEvent::MouseButtonPress) {
        // A stored " 1500 " arrives as "1500", replacing what was typed. The click is not used up,
        // so the grey box also handles it in the ordinary way.
        if (watched == txEredetiFt) txUjFt->setText(txEredetiFt->text().trimmed());
        else if (watched == txEredetiSzoveg) txUjSzoveg->setText(txEredetiSzoveg->text().trimmed());
    } else if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Enter is used up for all six controls, even a grey box where it does nothing. From the
        // new text it only moves to cmdModosit, so a second Enter is needed to write the
        // correction.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == txUjFt) focusSelected(txUjSzoveg);
            else if (watched == txUjSzoveg) cmdModosit->setFocus();
            else if (auto* button = qobject_cast<QPushButton*>(watched)) button->click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// When nothing changed the dialog stays open with the typed values, and the focus returns to the
// amount only if the outcome asks for it.
void CorrectionDialog::correct()
{
    const cashbook::Outcome outcome =
        cashbook::modositas(params_.book, modositandoTetel_, {txUjFt->text(), txUjSzoveg->text()});
    if (outcome.changed) accept();
    else if (outcome.focusAmount) focusSelected(txUjFt);
}

} // namespace pultavo::ui
