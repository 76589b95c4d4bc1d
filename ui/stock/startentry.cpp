// Start: the entry row's commands. Each gathers what the row holds, runs one
// command of stock/ and shows what it returned.

#include "start.h"

#include "entryrow.h"
#include "salespanel.h"
#include "sheetmodel.h"
#include "sheetview.h"

#include "stock/sheet.h"

#include <QCheckBox>
#include <QDateEdit>

namespace pultavo::ui {

// A row clicked, or reached with the arrow keys: its product comes into the boxes.
void Start::rowChosen(int row)
{
    kijeloltTetel_ = model_->recNo(row);
    if (kijeloltTetel_ == 0) return;
    kijeloltSor_ = row;
    kijeloltNev_ = model_->text(row, stock::ColMegnevezes);
    entryRow_->intakeCheck()->setEnabled(true);
    Keret1->rowChosen(kijeloltNev_);
    const std::optional<stock::EntryBoxes> chosen = app::chooseRow(session_, kijeloltTetel_);
    if (!chosen) {
        // The boxes must not keep another product under this record number.
        mezoDel1();
        return;
    }
    entryRow_->load(*chosen);
    held_ = true;
}

stock::EntryRequest Start::entryRequest() const
{
    return {entryRow_->boxes(), kijeloltTetel_, held_, entryRow_->intakeMode(), entryRow_->valueStale(),
            DTP1->date()};
}

void Start::run(app::EntryCommand command)
{
    showResult(app::runEntry(session_, command, entryRequest()));
}

void Start::showResult(const stock::EntryResult& result)
{
    entryRow_->setBoxes(result.boxes);
    if (result.valueFresh) entryRow_->markValueFresh();
    if (result.released) {
        held_ = false;
        entryRow_->markValueFresh();
        beolvas();
    }
    if (result.reselectRow) ListView1->selectRowQuietly(kijeloltSor_);
    switch (result.focus) {
    case stock::EntryFocus::Keep: break;
    case stock::EntryFocus::Box: entryRow_->focusBox(result.focusBox); break;
    case stock::EntryFocus::List: ListView1->setFocus(); break;
    }
}

void Start::mezoDel1()
{
    entryRow_->load(stock::clearedBoxes(entryRow_->boxes()));
    held_ = false;
}

// "Sor Törlés": KijeloltTetel keeps its number, which then names the product
// that followed the deleted one.
void Start::deleteRow()
{
    if (app::deleteProduct(session_, {kijeloltTetel_, held_, entryRow_->boxes().megnevezes})) reloadAndRelease();
}

// A product stored in the new-product window becomes the selected record.
void Start::productStored(int recNo)
{
    kijeloltTetel_ = recNo;
    reloadAndRelease();
}

// After a product was added or deleted, or the day closed: no product is
// held and no row is selected.
void Start::releaseProduct()
{
    entryRow_->clearAll();
    held_ = false;
    ListView1->selectionModel()->clear();
}

// After the product file gained or lost a row: the sheet shows it, and the
// boxes hold no product whose record number may now name another.
void Start::reloadAndRelease()
{
    beolvas();
    releaseProduct();
}

} // namespace pultavo::ui
