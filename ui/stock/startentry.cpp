// Start: the count and intake entry of the selected product row.

#include "start.h"

#include "salespanel.h"
#include "sheetmodel.h"
#include "sheetview.h"

#include "access/access.h"
#include "core/dialogs.h"
#include "core/numtext.h"
#include "core/productfile.h"
#include "stock/sheet.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QTimer>

namespace pultavo::ui {

using entry::Box;

// A row clicked, or reached with the arrow keys: its product comes into the boxes.
void Start::rowChosen(int row)
{
    kijeloltTetel_ = sheet::recNumber(model_->text(row, sheet::ColRec));
    if (kijeloltTetel_ == 0) return;
    kijeloltSor_ = row;
    kijeloltNev_ = model_->text(row, sheet::ColMegnevezes);
    chkVetelezes->setEnabled(true);
    Keret1->rowChosen(kijeloltNev_);
    const std::optional<KeszletRekord> stored = productfile::read(kijeloltTetel_);
    if (!stored) {
        // The boxes must not keep another product under this record number.
        mezoDel1();
        return;
    }
    setBoxes(entry::boxesFrom(*stored));
    held_ = true;
}

// Enter in the remainder box: the consumption and value follow from the
// total and the counted remainder, and the row is saved.
void Start::countEntry()
{
    if (kijeloltTetel_ <= 0) return;
    entry::Boxes b = boxes();
    const bool coffee = entry::coffeeRuleNow(b.megnevezes);
    const entry::CountCheck check = entry::checkCount(b, coffee);
    if (refuseTooLarge(check.tooLarge)) return;
    if (check.askRemainder
        && dialogs().message(entry::remainderQuestion(check.total, check.remainder),
                             entry::remainderQuestionTitle(), Buttons::YesNo, Icon::Exclamation)
               != Answer::Yes) {
        txMaradvany->setText(boxForm(check.total));
        txMaradvany->setFocus();
        return;
    }
    const entry::CountResult result = entry::applyCount(b, check, coffee);
    if (result.outcome == entry::CountOutcome::TooLarge) {
        refuseTooLarge(result.tooLarge);
        return;
    }
    txFogyott->setText(b.fogyott);
    if (lazaSzam(b.egysar) > 0) {
        txEladottErtek->setText(b.eladottErtek);
        valueOverflow_ = false;
    }
    if (result.outcome == entry::CountOutcome::NoPrice) {
        if (intakeMode()) txEgysar->setFocus();
        return;
    }
    rowSave();
    // The row is selected again without loading it: the boxes stay empty
    // until the worker moves in the list.
    ListView1->selectRowQuietly(kijeloltSor_);
    if (intakeMode()) txVetelezes->setFocus();
    else ListView1->setFocus();
}

// Enter in the consumption box: the consumption comes off the remainder.
void Start::consumptionEntry()
{
    if (kijeloltTetel_ <= 0) return;
    entry::Boxes b = boxes();
    const bool coffee = entry::coffeeRuleNow(b.megnevezes);
    const entry::ConsumptionCheck check = entry::checkConsumption(b, coffee);
    if (refuseTooLarge(check.tooLarge)) return;
    if (check.askConsumption
        && dialogs().message(entry::consumptionQuestion(), entry::consumptionQuestionTitle(), Buttons::YesNo,
                             Icon::Question, Answer::No)
               != Answer::Yes)
        return;
    if (refuseTooLarge(entry::applyConsumption(b, check, coffee))) return;
    txMaradvany->setText(b.maradvany);
    txMaradvany->setFocus();
}

// F1 in the consumption box: the consumption times the price is saved as the
// value; the remainder is saved as it stands.
void Start::directConsumption()
{
    entry::Boxes b = boxes();
    if (refuseTooLarge(entry::applyDirectConsumption(b))) return;
    txEladottErtek->setText(b.eladottErtek);
    valueOverflow_ = false;
    rowSave();
}

// Enter in the intake box: the intake typed is added to the opening stock
// for the total and to the remainder box.
void Start::intakeEntry()
{
    entry::Boxes b = boxes();
    if (refuseTooLarge(entry::applyIntake(b))) return;
    txKeszlet->setText(b.keszlet);
    txMaradvany->setText(b.maradvany);
    txMaradvany->setFocus();
}

// "&Módosítás": saves the held product; a changed intake makes it the intake save.
void Start::rowSave()
{
    if (!held_) return;
    if (!jogEllenorzes(TetelModositas, QStringLiteral("Jelszó kérés módosításhoz"))) return;
    const std::optional<KeszletRekord> stored = productfile::read(kijeloltTetel_);
    if (stored && entry::saveKind(*stored, boxes()) == entry::SaveKind::Intake) {
        intakeSave();
        return;
    }
    store(entry::SaveKind::Row);
}

// The hidden "&Vételezés": the save that stamps the intake date.
void Start::intakeSave()
{
    store(entry::SaveKind::Intake);
}

void Start::store(entry::SaveKind kind)
{
    if (!held_) return;
    const std::optional<KeszletRekord> stored = productfile::read(kijeloltTetel_);
    if (!stored) {
        dialogs().message(QStringLiteral("A kijelölt tétel nem olvasható, így nem rögzíthető!"),
                          QStringLiteral("! HIBA !"), Buttons::Ok, Icon::Exclamation);
        return;
    }
    if (valueOverflow_ && refuseTooLarge(Box::Egysar)) return;
    const entry::SaveResult result = entry::recordToSave(*stored, boxes(), kind, DTP1->date());
    if (refuseTooLarge(result.tooLarge)) return;
    if (!productfile::write(kijeloltTetel_, *result.record)) {
        dialogs().message(QStringLiteral("A tétel mentése nem sikerült!") + Crlf
                              + QStringLiteral("A beírt adatok megmaradtak, próbáld újra!"),
                          QStringLiteral("! HIBA !"), Buttons::Ok, Icon::Exclamation);
        return;
    }
    mezoDel1();
    beolvas();
    focusAfterSave();
}

void Start::focusAfterSave()
{
    if (intakeMode()) txVetelezes->setFocus();
    else txMaradvany->setFocus();
}

void Start::mezoDel1()
{
    for (QLineEdit* b : {txMegnevezes, txNyitoKeszlet, txVetelezes, txKeszlet, txMaradvany, txFogyott, txEgysar,
                         txEladottErtek})
        b->clear();
    held_ = false;
    valueOverflow_ = false;
}

// After a product was added or deleted, or the day closed: no product is
// held and no row is selected.
void Start::releaseProduct()
{
    mezoDel1();
    txEgyseg->clear();
    txMinimum->clear();
    ListView1->selectionModel()->clear();
}

// After the product file gained or lost a row: the sheet shows it, and the
// boxes hold no product whose record number may now name another.
void Start::reloadAndRelease()
{
    beolvas();
    releaseProduct();
}

void Start::intakeModeChanged(bool on)
{
    for (QLineEdit* b : {txVetelezes, txMinimum, txEgysar}) b->setVisible(on);
    if (on) txVetelezes->setFocus();
}

bool Start::intakeMode() const { return chkVetelezes->isChecked(); }

// The value box follows the price as it is typed.
void Start::priceChanged()
{
    const std::optional<QString> value = entry::valueWhilePricing(txEgysar->text(), txFogyott->text());
    valueOverflow_ = !value;
    if (value) txEladottErtek->setText(*value);
}

// Refuses a number too large to store; true when there was one.
bool Start::refuseTooLarge(Box box)
{
    if (box == Box::None) return false;
    dialogs().message(entry::tooLargeText(), entry::tooLargeTitle(), Buttons::Ok, Icon::Exclamation);
    QLineEdit* target = boxFor(box);
    if (!target || target->isHidden()) target = txMaradvany;
    target->setFocus();
    return true;
}

QLineEdit* Start::boxFor(Box box) const
{
    switch (box) {
    case Box::None: return nullptr;
    case Box::Megnevezes: return txMegnevezes;
    case Box::Egyseg: return txEgyseg;
    case Box::NyitoKeszlet: return txNyitoKeszlet;
    case Box::Vetelezes: return txVetelezes;
    case Box::Keszlet: return txKeszlet;
    case Box::Maradvany: return txMaradvany;
    case Box::Fogyott: return txFogyott;
    case Box::Egysar: return txEgysar;
    case Box::EladottErtek: return txEladottErtek;
    case Box::Minimum: return txMinimum;
    }
    return nullptr;
}

entry::Boxes Start::boxes() const
{
    return {txMegnevezes->text(), txEgyseg->text(),  txNyitoKeszlet->text(), txVetelezes->text(),
            txKeszlet->text(),    txMaradvany->text(), txFogyott->text(),    txEgysar->text(),
            txEladottErtek->text(), txMinimum->text()};
}

// The value box is filled after the price box, whose change computes a value
// of its own: so the box ends up with the stored value.
void Start::setBoxes(const entry::Boxes& b)
{
    txMegnevezes->setText(b.megnevezes);
    txEgyseg->setText(b.egyseg);
    txNyitoKeszlet->setText(b.nyitoKeszlet);
    txVetelezes->setText(b.vetelezes);
    txKeszlet->setText(b.keszlet);
    txMaradvany->setText(b.maradvany);
    txFogyott->setText(b.fogyott);
    txEgysar->setText(b.egysar);
    txEladottErtek->setText(b.eladottErtek);
    valueOverflow_ = false;
    txMinimum->setText(b.minimum);
}

// Keys of the remainder box: Right to the consumption box, Down to the list.
bool Start::entryKey(QLineEdit* box, int key)
{
    if (box != txMaradvany) return false;
    if (key == Qt::Key_Right) {
        txFogyott->setFocus();
        return true;
    }
    if (key == Qt::Key_Down) {
        // The row whose position is KijeloltTetel, selected without loading it.
        ListView1->selectRowQuietly(kijeloltTetel_ - 1);
        ListView1->setFocus();
        return true;
    }
    return false;
}

// The number boxes select their whole text when they gain the focus, so that
// typing replaces it. Deferred, since a mouse click places the cursor after.
void Start::selectAllOnFocus(QLineEdit* box)
{
    if (box != txVetelezes && box != txEgysar && box != txMaradvany && box != txFogyott) return;
    QTimer::singleShot(0, box, &QLineEdit::selectAll);
}

} // namespace pultavo::ui
