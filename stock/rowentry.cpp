#include "rowentry.h"

#include "access/access.h"
#include "core/dialogs.h"
#include "core/journal.h"
#include "core/numtext.h"
#include "core/productfile.h"
#include "stock/bottleweights.h"
#include "stock/sidefiles.h"

namespace pultavo::stock {

namespace {

EntryResult unchanged(const EntryRequest& request)
{
    EntryResult r;
    r.boxes = request.boxes;
    return r;
}

bool shown(EntryBox box, bool intakeMode)
{
    switch (box) {
    case EntryBox::Megnevezes:
    case EntryBox::Egyseg:
    case EntryBox::Maradvany:
    case EntryBox::Fogyott: return true;
    case EntryBox::Vetelezes:
    case EntryBox::Egysar:
    case EntryBox::Minimum: return intakeMode;
    case EntryBox::None:
    case EntryBox::NyitoKeszlet:
    case EntryBox::Keszlet:
    case EntryBox::EladottErtek: break;
    }
    return false;
}

void focusOn(EntryResult& r, EntryBox box)
{
    r.focus = EntryFocus::Box;
    r.focusBox = box;
}

// Names the refused box to the user and gives it the focus back; a box the
// user cannot see leaves the focus in the remainder box.
EntryResult refuse(const EntryRequest& request, const Refusal& refusal, const EntryBoxes& boxes)
{
    showError(refusalText(refusal));
    EntryResult r;
    r.boxes = boxes;
    focusOn(r, shown(refusal.box, request.intakeMode) ? refusal.box : EntryBox::Maradvany);
    return r;
}

EntryResult refuse(const EntryRequest& request, const Refusal& refusal)
{
    return refuse(request, refusal, request.boxes);
}

EntryResult failed(const EntryRequest& request, const QString& text)
{
    showError(text);
    return unchanged(request);
}

// Writes the record a save of this kind builds from the boxes; the boxes are
// cleared afterwards and the focus goes where the next entry is typed.
EntryResult store(const EntryRequest& request, const BoxValues& values, const StoredProduct& stored, SaveKind kind)
{
    if (request.valueStale) return refuse(request, {EntryBox::Egysar, EntryFault::TooLarge});
    const SaveResult built = recordToSave(stored.record, request.boxes, values, kind, request.intakeDate);
    if (built.refused) return refuse(request, built.refused);
    // A new name carries the product's barcodes and par level with it.
    if (const FileStatus saved = writeProductWithSides(dataRoot(), stored, *built.record); !saved) {
        // A write that could not be taken back may be on the disk: a retry
        // would then count an intake twice.
        if (saved.error().mayHaveTakenEffect)
            return failed(request, QStringLiteral("A tétel mentése nem sikerült!") + Crlf
                                       + saved.error().text() + Crlf
                                       + QStringLiteral("Az új adatok ennek ellenére tárolódhattak: nézd meg "
                                                        "a sort, mielőtt újra rögzíted!"));
        return failed(request, QStringLiteral("A tétel mentése nem sikerült!") + Crlf
                                   + QStringLiteral("A beírt adatok megmaradtak, próbáld újra!"));
    }
    EntryResult r;
    r.boxes = clearedBoxes(request.boxes);
    r.written = built.record;
    r.released = true;
    focusOn(r, request.intakeMode ? EntryBox::Vetelezes : EntryBox::Maradvany);
    return r;
}

// The held row as it lies in the file, read once for the whole save. A
// closing left half done is finished before the row is read: the row then
// saved is the rolled one, never an older one written over it.
std::optional<StoredProduct> readHeld(const EntryRequest& request)
{
    if (const FileStatus pending = finishPendingClosingBefore(dataRoot(), productFilePath(dataRoot())); !pending) {
        showError(QStringLiteral("Egy korábbi zárás még nem fejeződött be, így a tétel nem rögzíthető!") + Crlf
                  + pending.error().text());
        return std::nullopt;
    }
    const FileResult<StoredProduct> stored = readStoredProduct(dataRoot(), request.kijeloltTetel);
    if (!stored) showError(QStringLiteral("A kijelölt tétel nem olvasható, így nem rögzíthető!"));
    return stored.optional();
}

// The row save from the boxes' values as the command read them.
EntryResult saveRow(const EntryRequest& request, const BoxValues& values)
{
    if (!request.held) return unchanged(request);
    if (!access::jogEllenorzes(access::TetelModositas, QStringLiteral("Jelszó kérés módosításhoz"))) return unchanged(request);
    const std::optional<StoredProduct> stored = readHeld(request);
    if (!stored) return unchanged(request);
    // A refused intake box is named by the save itself.
    if (values.vetelezes.fault != EntryFault::None) return store(request, values, *stored, SaveKind::Row);
    return store(request, values, *stored, saveKind(stored->record, values));
}

} // namespace

std::optional<EntryBoxes> chooseRow(int recNo)
{
    if (recNo <= 0) return std::nullopt;
    const std::optional<KeszletRekord> stored = readProduct(dataRoot(), recNo).optional();
    if (!stored) return std::nullopt;
    return boxesFrom(*stored);
}

EntryBoxes clearedBoxes(const EntryBoxes& boxes)
{
    EntryBoxes b;
    b.egyseg = boxes.egyseg;
    b.minimum = boxes.minimum;
    return b;
}

namespace {

// What one Enter in a counting box does besides the steps all of them share:
// what it makes of its box's text first (none: the text as typed; a result:
// the command stops there), its check, the warning that check may raise,
// what a "no" to it leaves, and the box's own step once the worker goes on.
template <typename Check> struct CountingBox {
    std::optional<EntryResult> (*prepare)(const EntryRequest& request, EntryBoxes& boxes);
    Check (*check)(const BoxValues& values, bool coffee);
    std::optional<MessageRequest> (*warning)(const Check& check);
    EntryResult (*declined)(const EntryRequest& request, const Check& check);
    EntryResult (*apply)(const EntryRequest& request, EntryBoxes boxes, BoxValues& values, const Check& check,
                         bool coffee);
};

// An Enter in a counting box: nothing without a chosen row; each box read
// once, the coffee rule looked up once; a refused box named, the box's
// warning asked, then the box's step.
template <typename Check> EntryResult countingEntry(const EntryRequest& request, const CountingBox<Check>& box)
{
    if (request.kijeloltTetel <= 0) return unchanged(request);
    EntryBoxes b = request.boxes;
    if (box.prepare)
        if (std::optional<EntryResult> stopped = box.prepare(request, b)) return *stopped;
    BoxValues values = readBoxes(b);
    const bool coffee = coffeeRuleNow(b.megnevezes);
    const Check check = box.check(values, coffee);
    if (check.refused) return refuse(request, check.refused);
    if (const std::optional<MessageRequest> warning = box.warning(check);
        warning && dialogs().message(*warning) != Answer::Yes)
        return box.declined(request, check);
    return box.apply(request, b, values, check, coffee);
}

// A remainder typed by weight ("3 + 812 g") is counted as the bottles it makes.
std::optional<EntryResult> remainderByWeight(const EntryRequest& request, EntryBoxes& boxes)
{
    const RemainderText remainder = remainderFromWeight(dataRoot(), boxes.megnevezes, boxes.maradvany);
    if (remainder.refused) {
        showError(*remainder.refused);
        EntryResult r = unchanged(request);
        focusOn(r, EntryBox::Maradvany);
        return r;
    }
    boxes.maradvany = remainder.text;
    return std::nullopt;
}

std::optional<MessageRequest> remainderWarning(const CountCheck& check)
{
    if (!check.askRemainder) return std::nullopt;
    return MessageRequest{remainderQuestion(check.total, check.remainder), remainderQuestionTitle(), Buttons::YesNo,
                          Icon::Exclamation, std::nullopt};
}

// A "no" to a remainder above the total puts the total into the remainder box.
EntryResult remainderDeclined(const EntryRequest& request, const CountCheck& check)
{
    EntryResult r = unchanged(request);
    r.boxes.maradvany = boxForm(check.total);
    focusOn(r, EntryBox::Maradvany);
    return r;
}

// What the count computes goes into the values and, formatted once, into the
// boxes; with a price the row is saved.
EntryResult applyCounted(const EntryRequest& request, EntryBoxes b, BoxValues& values, const CountCheck& check,
                         bool coffee)
{
    const CountResult counted = applyCount(b, values, check, coffee);
    if (counted.outcome == CountOutcome::Refused) return refuse(request, counted.refused);
    const bool valueFresh = values.egysarLaza > 0;
    if (counted.outcome == CountOutcome::NoPrice) {
        EntryResult r;
        r.boxes = b;
        if (request.intakeMode) focusOn(r, EntryBox::Egysar);
        return r;
    }
    EntryRequest save = request;
    save.boxes = b;
    if (valueFresh) save.valueStale = false;
    EntryResult r = saveRow(save, values);
    r.valueFresh = valueFresh;
    if (r.focus == EntryFocus::Box && !r.saved()) return r; // a refused box keeps the focus
    // The row is selected again without loading it: the boxes stay empty
    // until the worker moves in the list.
    r.reselectRow = true;
    if (request.intakeMode) focusOn(r, EntryBox::Vetelezes);
    else r.focus = EntryFocus::List;
    return r;
}

std::optional<MessageRequest> consumptionWarning(const ConsumptionCheck& check)
{
    if (!check.askConsumption) return std::nullopt;
    return MessageRequest{consumptionQuestion(), consumptionQuestionTitle(), Buttons::YesNo, Icon::Question,
                          Answer::No};
}

EntryResult consumptionDeclined(const EntryRequest& request, const ConsumptionCheck&) { return unchanged(request); }

EntryResult applyConsumed(const EntryRequest& request, EntryBoxes b, BoxValues&, const ConsumptionCheck& check,
                          bool coffee)
{
    if (const Refusal refused = applyConsumption(b, check, coffee)) return refuse(request, refused);
    EntryResult r;
    r.boxes = b;
    focusOn(r, EntryBox::Maradvany);
    return r;
}

constexpr CountingBox<CountCheck> RemainderBox{&remainderByWeight, &checkCount, &remainderWarning,
                                               &remainderDeclined, &applyCounted};
constexpr CountingBox<ConsumptionCheck> ConsumptionBox{nullptr, &checkConsumption, &consumptionWarning,
                                                       &consumptionDeclined, &applyConsumed};

} // namespace

EntryResult countEntry(const EntryRequest& request) { return countingEntry(request, RemainderBox); }

EntryResult consumptionEntry(const EntryRequest& request) { return countingEntry(request, ConsumptionBox); }

EntryResult directConsumption(const EntryRequest& request)
{
    if (!request.held) return unchanged(request);
    EntryBoxes b = request.boxes;
    if (const Refusal refused = applyDirectConsumption(b)) return refuse(request, refused);
    EntryRequest save = request;
    save.boxes = b;
    save.valueStale = false;
    EntryResult r = rowSave(save);
    r.valueFresh = true;
    return r;
}

EntryResult intakeEntry(const EntryRequest& request)
{
    EntryBoxes b = request.boxes;
    if (const Refusal refused = applyIntake(b)) return refuse(request, refused);
    EntryResult r;
    r.boxes = b;
    focusOn(r, EntryBox::Maradvany);
    return r;
}

EntryResult rowSave(const EntryRequest& request) { return saveRow(request, readBoxes(request.boxes)); }

EntryResult intakeSave(const EntryRequest& request)
{
    if (!request.held) return unchanged(request);
    const std::optional<StoredProduct> stored = readHeld(request);
    if (!stored) return unchanged(request);
    return store(request, readBoxes(request.boxes), *stored, SaveKind::Intake);
}

} // namespace pultavo::stock
