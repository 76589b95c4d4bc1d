/*
 * Turns the texts of the entry boxes into checked Currency values, computes the dependent boxes
 * from them and builds the record to be saved. Count and consumption entry run in two steps: a
 * check function reports a refusal or a question to ask, and the matching apply function takes
 * that check and writes the boxes. Intake and direct consumption do both in one call. saveKind
 * then picks the kind of save and recordToSave merges the boxes into the stored record. The
 * functions show no dialog themselves; they return refusals and question texts to the caller.
 */
#include "entry.h"

#include "core/dialogs.h"
#include "core/numtext.h"
#include "core/oledate.h"
#include "core/settings.h"

#include <initializer_list>
#include <utility>

namespace pultavo::stock {

namespace {

// The first of these boxes whose text is refused.
Refusal firstRefused(std::initializer_list<std::pair<EntryBox, const EntryNumber*>> boxes)
{
    // The order of the list decides which box the user is sent to when several are wrong, so
    // callers put the most relevant box first.
    for (const auto& [box, number] : boxes)
        if (number->fault != EntryFault::None) return {box, number->fault};
    return {};
}

// A result that left the Currency range, reported against the box typed.
Refusal overflow(EntryBox box) { return {box, EntryFault::TooLarge}; }

// The caption a box is known by on the window.
QString boxName(EntryBox box)
{
    switch (box) {
    case EntryBox::None: break;
    case EntryBox::Megnevezes: return QStringLiteral("Megnevezés");
    case EntryBox::Egyseg: return QStringLiteral("Egység");
    case EntryBox::NyitoKeszlet: return QStringLiteral("Nyitó készlet");
    case EntryBox::Vetelezes: return QStringLiteral("Vételezés");
    case EntryBox::Keszlet: return QStringLiteral("Készlet");
    case EntryBox::Maradvany: return QStringLiteral("Maradvány");
    case EntryBox::Fogyott: return QStringLiteral("Fogyás");
    case EntryBox::Egysar: return QStringLiteral("Egységár");
    case EntryBox::EladottErtek: return QStringLiteral("Eladott érték");
    case EntryBox::Minimum: return QStringLiteral("Minimum");
    }
    return QString();
}

// "A" or, before a vowel, "Az".
QString withArticle(const QString& name)
{
    static const QString vowels = QStringLiteral("AÁEÉIÍOÓÖŐUÚÜŰ");
    const bool vowel = !name.isEmpty() && vowels.contains(name.at(0).toUpper());
    return (vowel ? QStringLiteral("Az ") : QStringLiteral("A ")) + name;
}

// An empty box has no value and leaves the field as stored. A refused box has none either, so
// refusals must be dealt with before this is called.
void takeIfNumber(Currency& field, const EntryNumber& number)
{
    if (number.value) field = *number.value;
}

// A price or consumption in the value box's computation while pricing: 0
// when its lenient reading is 0, otherwise its typed value (0 while it is
// no number yet).
Currency pricingOperand(const QString& text)
{
    if (lazaSzam(text) == 0) return Currency();
    return readNumber(text).orZero();
}

} // namespace

// A number that is too large gets one general text without a box name, because the fault may lie
// in a computed result and not in what the box itself holds.
QString refusalText(const Refusal& refusal)
{
    if (refusal.fault == EntryFault::TooLarge) return QStringLiteral("A beírt szám túl nagy, így nem rögzíthető!");
    return withArticle(boxName(refusal.box)) + QStringLiteral(" mezőben nem szám áll!") + Crlf
         + QStringLiteral("Így nem rögzíthető!");
}

// An empty text ends with neither value nor fault. That is how later steps tell an empty box from
// a typed 0, which has a value, and from a refused text, which has a fault.
EntryNumber readNumber(const QString& text)
{
    const TypedNumber typed = readTypedNumber(text);
    EntryNumber n;
    switch (typed.kind) {
    case TypedNumber::Kind::Empty: break;
    case TypedNumber::Kind::Number: n.value = typed.value; break;
    case TypedNumber::Kind::NotANumber: n.fault = EntryFault::NotANumber; break;
    case TypedNumber::Kind::TooLarge: n.fault = EntryFault::TooLarge; break;
    }
    return n;
}

EntryBoxes boxesFrom(const KeszletRekord& rec)
{
    EntryBoxes b;
    b.megnevezes = rec.Megnevezes.trimmed();
    b.egyseg = rec.Egyseg.trimmed();
    b.nyitoKeszlet = boxForm(rec.NyitoKeszlet);
    b.vetelezes = boxForm(rec.Vetelezes);
    b.keszlet = boxForm(rec.Osszesen);
    b.maradvany = boxForm(rec.Maradvany);
    b.fogyott = boxForm(rec.Fogyas);
    b.egysar = boxForm(rec.Egysegar);
    b.eladottErtek = boxForm(rec.Ertek);
    b.minimum = boxForm(rec.Minimum);
    return b;
}

// A number box missing from this table would keep its default EntryNumber and pass for an empty
// box, without a fault. A new box therefore needs its pair here as well as its two members.
BoxValues readBoxes(const EntryBoxes& boxes)
{
    // Each number box with the value it reads as.
    static constexpr std::pair<QString EntryBoxes::*, EntryNumber BoxValues::*> NumberBoxes[] = {
        {&EntryBoxes::nyitoKeszlet, &BoxValues::nyitoKeszlet}, {&EntryBoxes::vetelezes, &BoxValues::vetelezes},
        {&EntryBoxes::keszlet, &BoxValues::keszlet},           {&EntryBoxes::maradvany, &BoxValues::maradvany},
        {&EntryBoxes::fogyott, &BoxValues::fogyott},           {&EntryBoxes::egysar, &BoxValues::egysar},
        {&EntryBoxes::eladottErtek, &BoxValues::eladottErtek}, {&EntryBoxes::minimum, &BoxValues::minimum},
    };
    BoxValues v;
    for (const auto& [text, number] : NumberBoxes) v.*number = readNumber(boxes.*text);
    v.egysarLaza = lazaSzam(boxes.egysar);
    return v;
}

// The whole name has to match: " kávé " falls under the rule, "Kávé tejjel" does not.
bool coffeeRule(const QString& megnevezes, std::int16_t kave)
{
    return kave != 0 && megnevezes.trimmed().toUpper() == QStringLiteral("KÁVÉ");
}

bool coffeeRuleNow(const QString& megnevezes)
{
    // The settings are read again on each call, so a changed Kave takes effect at the next check.
    return coffeeRule(megnevezes, readSettings(dataRoot()).Kave);
}

// ---- Count entry ------------------------------------------------------------

CountCheck checkCount(const EntryBoxes& boxes, bool coffee) { return checkCount(readBoxes(boxes), coffee); }

// Works on values already read, so one command can pass the same BoxValues on to applyCount and
// the save.
CountCheck checkCount(const BoxValues& values, bool coffee)
{
    const EntryNumber& total = values.keszlet;
    const EntryNumber& remainder = values.maradvany;
    const EntryNumber& price = values.egysar;
    CountCheck c;
    c.total = total.orZero();
    c.remainder = remainder.orZero();
    c.refused = firstRefused({{EntryBox::Maradvany, &remainder}, {EntryBox::Keszlet, &total}, {EntryBox::Egysar, &price}});
    // A refused box reads as 0 through orZero, so comparing it would raise a pointless question;
    // the refusal goes first.
    c.askRemainder = !c.refused && !coffee && c.total < c.remainder;
    return c;
}

QString remainderQuestion(Currency total, Currency remainder)
{
    return QStringLiteral("A maradvány nem lehet nagyobb a készletnél!") + Crlf
         + QStringLiteral("Készlet: ") + boxForm(total) + Crlf
         + QStringLiteral("Maradvány: ") + boxForm(remainder) + Crlf
         + QStringLiteral("A maradvány max. ") + boxForm(total) + QStringLiteral(" lehet.") + Crlf
         + QStringLiteral("        MEHET ÍGY TOVÁBB ? ") + Crlf
         + QStringLiteral("Ha IGEN, a fogyás NEGATÍV lesz!") + Crlf;
}

QString remainderQuestionTitle() { return QStringLiteral(" FIGYELEM !"); }

// The values read here are dropped on return. A caller that goes on to save from BoxValues needs
// the other overload, which keeps them in step with the boxes.
CountResult applyCount(EntryBoxes& boxes, const CountCheck& check, bool coffee)
{
    BoxValues values = readBoxes(boxes);
    return applyCount(boxes, values, check, coffee);
}

CountResult applyCount(EntryBoxes& boxes, BoxValues& values, const CountCheck& check, bool coffee)
{
    if (check.refused) return {CountOutcome::Refused, check.refused};
    // Normally a total of 10 and a remainder of 3.5 give a consumption of 6.5. Under the coffee
    // rule the subtraction is turned round, so a total of 100 and a remainder of 140 give 40. A
    // negative result is allowed, since the user may have accepted it in the question.
    const std::optional<Currency> consumption =
        coffee ? Currency::checkedSub(check.remainder, check.total)
               : Currency::checkedSub(check.total, check.remainder);
    if (!consumption) return {CountOutcome::Refused, overflow(EntryBox::Maradvany)};
    // Value and text are set together, so that a save from these values sees the new consumption
    // and not the one read earlier.
    values.fogyott = EntryNumber{*consumption, EntryFault::None};
    boxes.fogyott = boxForm(*consumption);

    const double price = values.egysarLaza;
    // The consumption box is already updated at this point, while the value box keeps its old
    // text.
    if (price == 0) return {CountOutcome::NoPrice, {}};
    // The lenient reading chooses the branch, but the strict one is multiplied. A price below 0
    // skips the block and goes on to Save with the value box unchanged.
    if (price > 0) {
        // The value of a count is computed in floating point and rounded to
        // four decimals on its way into the box.
        const EntryNumber& exactPrice = values.egysar;
        if (exactPrice.fault != EntryFault::None) return {CountOutcome::Refused, {EntryBox::Egysar, exactPrice.fault}};
        // A consumption of 6.5 at a price of 250 gives 1625. A result that does not fit a Currency
        // is reported against the remainder, the box being entered.
        const std::optional<Currency> value = Currency::fromDouble(consumption->toDouble() * exactPrice.orZero().toDouble());
        if (!value) return {CountOutcome::Refused, overflow(EntryBox::Maradvany)};
        values.eladottErtek = EntryNumber{*value, EntryFault::None};
        boxes.eladottErtek = boxForm(*value);
    }
    return {CountOutcome::Save, {}};
}

// ---- Consumption entry ------------------------------------------------------

ConsumptionCheck checkConsumption(const EntryBoxes& boxes, bool coffee)
{
    const EntryNumber consumption = readNumber(boxes.fogyott);
    const EntryNumber remainder = readNumber(boxes.maradvany);
    ConsumptionCheck c;
    c.consumption = consumption.orZero();
    // The remainder stays optional instead of becoming 0, because applyConsumption must leave an
    // empty box empty.
    c.remainder = remainder.value;
    c.refused = firstRefused({{EntryBox::Fogyott, &consumption}, {EntryBox::Maradvany, &remainder}});
    // An empty remainder raises the question too, whatever the consumption is.
    c.askConsumption = !c.refused && !coffee && (!c.remainder || *c.remainder < c.consumption);
    return c;
}

QString consumptionQuestion()
{
    return QStringLiteral("A FOGYÁS több mint a ") + Crlf + Crlf + QStringLiteral("MARADVÁNY???") + Crlf;
}

QString consumptionQuestionTitle() { return QStringLiteral(" FIGYELEM "); }

Refusal applyConsumption(EntryBoxes& boxes, const ConsumptionCheck& check, bool coffee)
{
    if (check.refused) return check.refused;
    if (!check.remainder) return {}; // an empty remainder box stays as it is
    // A remainder of 8 and a consumption of 3 leave 5, or 11 under the coffee rule. The result may
    // fall below 0 once the question has been accepted.
    const std::optional<Currency> remainder =
        coffee ? Currency::checkedAdd(*check.remainder, check.consumption)
               : Currency::checkedSub(*check.remainder, check.consumption);
    if (!remainder) return overflow(EntryBox::Fogyott);
    boxes.maradvany = boxForm(*remainder);
    return {};
}

// ---- Direct consumption -----------------------------------------------------

Refusal applyDirectConsumption(EntryBoxes& boxes)
{
    const EntryNumber consumption = readNumber(boxes.fogyott);
    const EntryNumber price = readNumber(boxes.egysar);
    if (const Refusal refused = firstRefused({{EntryBox::Fogyott, &consumption}, {EntryBox::Egysar, &price}})) return refused;
    // This multiplies in Currency, not in floating point as applyCount does. An empty consumption
    // or price counts as 0, so the value box then shows 0 and does not keep its old text.
    const std::optional<Currency> value = Currency::checkedMul(consumption.orZero(), price.orZero());
    if (!value) return overflow(EntryBox::Fogyott);
    boxes.eladottErtek = boxForm(*value);
    return {};
}

// ---- Intake entry -----------------------------------------------------------

Refusal applyIntake(EntryBoxes& boxes)
{
    // The intake box comes first in the check and is also blamed for an overflow, as it is the one
    // being typed.
    const EntryNumber intake = readNumber(boxes.vetelezes);
    const EntryNumber opening = readNumber(boxes.nyitoKeszlet);
    const EntryNumber remainder = readNumber(boxes.maradvany);
    if (const Refusal refused = firstRefused({{EntryBox::Vetelezes, &intake}, {EntryBox::NyitoKeszlet, &opening},
                                              {EntryBox::Maradvany, &remainder}}))
        return refused;
    const std::optional<Currency> total = Currency::checkedAdd(opening.orZero(), intake.orZero());
    if (!total) return overflow(EntryBox::Vetelezes);
    // Both sums are computed before a box is written, so a refusal leaves the boxes as they were.
    std::optional<Currency> newRemainder;
    if (remainder.value) {
        newRemainder = Currency::checkedAdd(*remainder.value, intake.orZero());
        if (!newRemainder) return overflow(EntryBox::Vetelezes);
    }
    boxes.keszlet = boxForm(*total);
    // With an opening of 10, an intake of 5 and a remainder of 3, the total becomes 15 and the
    // remainder 8. A second call on the same boxes gives 15 again but raises the remainder to 13,
    // so call this once per intake.
    if (newRemainder) boxes.maradvany = boxForm(*newRemainder);
    return {};
}

// Text that is no number yet counts as 0 instead of being refused, because this runs while the
// price is still being typed.
std::optional<QString> valueWhilePricing(const QString& egysar, const QString& fogyott)
{
    const std::optional<Currency> value = Currency::checkedMul(pricingOperand(egysar), pricingOperand(fogyott));
    if (!value) return std::nullopt;
    return boxForm(*value);
}

// ---- Saves ------------------------------------------------------------------

SaveKind saveKind(const KeszletRekord& stored, const EntryBoxes& boxes) { return saveKind(stored, readBoxes(boxes)); }

SaveKind saveKind(const KeszletRekord& stored, const BoxValues& values)
{
    const EntryNumber& intake = values.vetelezes;
    // With a stored intake of 5, "5" gives Row, while "6" or an empty box gives Intake. An empty
    // box does so even when the stored intake is 0, since it has no value to compare.
    return intake.value && *intake.value == stored.Vetelezes ? SaveKind::Row : SaveKind::Intake;
}

SaveResult recordToSave(const KeszletRekord& stored, const EntryBoxes& boxes, SaveKind kind,
                        const QDate& intakeDate)
{
    return recordToSave(stored, boxes, readBoxes(boxes), kind, intakeDate);
}

SaveResult recordToSave(const KeszletRekord& stored, const EntryBoxes& boxes, const BoxValues& values,
                        SaveKind kind, const QDate& intakeDate)
{
    SaveResult result;
    const bool intake = kind == SaveKind::Intake;

    const EntryNumber& egysar = values.egysar;
    const EntryNumber& ertek = values.eladottErtek;
    const EntryNumber& fogyott = values.fogyott;
    const EntryNumber& keszlet = values.keszlet;
    const EntryNumber& maradvany = values.maradvany;
    // The blank EntryNumber keeps bad text in the minimum box from refusing an intake save.
    const EntryNumber minimum = intake ? EntryNumber{} : values.minimum;
    const EntryNumber& nyito = values.nyitoKeszlet;
    const EntryNumber& vetelezes = values.vetelezes;
    // Every box the save uses as a number is checked before the record is touched, so a refusal
    // returns no half-filled record.
    result.refused = firstRefused({{EntryBox::Maradvany, &maradvany}, {EntryBox::Fogyott, &fogyott},
                                   {EntryBox::Vetelezes, &vetelezes}, {EntryBox::Egysar, &egysar},
                                   {EntryBox::Minimum, &minimum}, {EntryBox::Keszlet, &keszlet},
                                   {EntryBox::EladottErtek, &ertek}, {EntryBox::NyitoKeszlet, &nyito}});
    if (result.refused) return result;

    // Starting from the stored record keeps the fields that are not assigned below, the unit among
    // them: an edited unit box is not saved here.
    KeszletRekord rec = stored;
    takeIfNumber(rec.Egysegar, egysar);
    takeIfNumber(rec.Ertek, ertek);
    takeIfNumber(rec.Fogyas, fogyott);
    takeIfNumber(rec.Osszesen, keszlet);
    takeIfNumber(rec.Maradvany, maradvany);
    takeIfNumber(rec.NyitoKeszlet, nyito);
    rec.Megnevezes = boxes.megnevezes;
    // Unlike the other numbers, an empty intake box stores 0 and does not keep the old field. For
    // a Row save chosen by saveKind this writes back the stored value, as the two were found
    // equal.
    rec.Vetelezes = vetelezes.orZero();
    if (intake) rec.VetelezesDatum = toOleDate(intakeDate);
    else takeIfNumber(rec.Minimum, minimum); // an intake save never stores the minimum
    result.record = rec;
    return result;
}

} // namespace pultavo::stock
