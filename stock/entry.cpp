#include "entry.h"

#include "core/dialogs.h"
#include "core/numtext.h"
#include "core/oledate.h"
#include "core/settings.h"

#include <initializer_list>
#include <utility>

namespace pultavo::entry {

namespace {

// The first of these boxes whose text is a number too large to store.
Box firstTooLarge(std::initializer_list<std::pair<Box, const Number*>> boxes)
{
    for (const auto& [box, number] : boxes)
        if (number->tooLarge) return box;
    return Box::None;
}

void takeIfNumber(Currency& field, const Number& number)
{
    if (number.value) field = *number.value;
}

// A price or consumption in the value box's computation while pricing: 0
// when its lenient reading is 0, otherwise its strict conversion (0 when
// that fails).
Currency pricingOperand(const QString& text)
{
    if (lazaSzam(text) == 0) return Currency();
    return strictCurrency(text).value_or(Currency());
}

} // namespace

QString tooLargeText() { return QStringLiteral("A beírt szám túl nagy, így nem rögzíthető!"); }
QString tooLargeTitle() { return QStringLiteral("! HIBA !"); }

Number readNumber(const QString& text)
{
    Number n;
    n.value = strictCurrency(text);
    n.tooLarge = !n.value && isStrictNumberForm(text);
    return n;
}

Boxes boxesFrom(const KeszletRekord& rec)
{
    Boxes b;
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

bool coffeeRule(const QString& megnevezes, std::int16_t kave)
{
    return kave != 0 && megnevezes.trimmed().toUpper() == QStringLiteral("KÁVÉ");
}

bool coffeeRuleNow(const QString& megnevezes)
{
    return coffeeRule(megnevezes, readSettings().Kave);
}

// ---- Count entry ------------------------------------------------------------

CountCheck checkCount(const Boxes& boxes, bool coffee)
{
    const Number total = readNumber(boxes.keszlet);
    const Number remainder = readNumber(boxes.maradvany);
    CountCheck c;
    c.total = total.orZero();
    c.remainder = remainder.orZero();
    c.tooLarge = firstTooLarge({{Box::Keszlet, &total}, {Box::Maradvany, &remainder}});
    c.askRemainder = c.tooLarge == Box::None && !coffee && c.total < c.remainder;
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

CountResult applyCount(Boxes& boxes, const CountCheck& check, bool coffee)
{
    if (check.tooLarge != Box::None) return {CountOutcome::TooLarge, check.tooLarge};
    const std::optional<Currency> consumption =
        coffee ? Currency::checkedSub(check.remainder, check.total)
               : Currency::checkedSub(check.total, check.remainder);
    if (!consumption) return {CountOutcome::TooLarge, Box::Maradvany};
    boxes.fogyott = boxForm(*consumption);

    const double price = lazaSzam(boxes.egysar);
    if (price == 0) return {CountOutcome::NoPrice, Box::None};
    if (price > 0) {
        // The value of a count is computed in floating point and rounded to
        // four decimals on its way into the box.
        const Number exactPrice = readNumber(boxes.egysar);
        if (exactPrice.tooLarge) return {CountOutcome::TooLarge, Box::Egysar};
        const double value = strictDouble(boxes.fogyott).value_or(0) * exactPrice.orZero().toDouble();
        const std::optional<QString> text = boxForm(value);
        if (!text) return {CountOutcome::TooLarge, Box::Maradvany};
        boxes.eladottErtek = *text;
    }
    return {CountOutcome::Save, Box::None};
}

// ---- Consumption entry ------------------------------------------------------

ConsumptionCheck checkConsumption(const Boxes& boxes, bool coffee)
{
    const Number consumption = readNumber(boxes.fogyott);
    const Number remainder = readNumber(boxes.maradvany);
    ConsumptionCheck c;
    c.consumption = consumption.orZero();
    c.remainder = remainder.value;
    c.tooLarge = firstTooLarge({{Box::Fogyott, &consumption}, {Box::Maradvany, &remainder}});
    c.askConsumption =
        c.tooLarge == Box::None && !coffee && (!c.remainder || *c.remainder < c.consumption);
    return c;
}

QString consumptionQuestion()
{
    return QStringLiteral("A FOGYÁS több mint a ") + Crlf + Crlf + QStringLiteral("MARADVÁNY???") + Crlf;
}

QString consumptionQuestionTitle() { return QStringLiteral(" FIGYELEM "); }

Box applyConsumption(Boxes& boxes, const ConsumptionCheck& check, bool coffee)
{
    if (check.tooLarge != Box::None) return check.tooLarge;
    if (!check.remainder) return Box::None; // a remainder box without a number stays as it is
    const std::optional<Currency> remainder =
        coffee ? Currency::checkedAdd(*check.remainder, check.consumption)
               : Currency::checkedSub(*check.remainder, check.consumption);
    if (!remainder) return Box::Fogyott;
    boxes.maradvany = boxForm(*remainder);
    return Box::None;
}

// ---- Direct consumption -----------------------------------------------------

Box applyDirectConsumption(Boxes& boxes)
{
    const Number consumption = readNumber(boxes.fogyott);
    const Number price = readNumber(boxes.egysar);
    if (const Box big = firstTooLarge({{Box::Fogyott, &consumption}, {Box::Egysar, &price}}); big != Box::None)
        return big;
    const std::optional<Currency> value = Currency::checkedMul(consumption.orZero(), price.orZero());
    if (!value) return Box::Fogyott;
    boxes.eladottErtek = boxForm(*value);
    return Box::None;
}

// ---- Intake entry -----------------------------------------------------------

Box applyIntake(Boxes& boxes)
{
    const Number intake = readNumber(boxes.vetelezes);
    const Number opening = readNumber(boxes.nyitoKeszlet);
    const Number remainder = readNumber(boxes.maradvany);
    if (const Box big = firstTooLarge({{Box::Vetelezes, &intake}, {Box::NyitoKeszlet, &opening},
                                       {Box::Maradvany, &remainder}});
        big != Box::None)
        return big;
    const std::optional<Currency> total = Currency::checkedAdd(opening.orZero(), intake.orZero());
    if (!total) return Box::Vetelezes;
    std::optional<Currency> newRemainder;
    if (remainder.value) {
        newRemainder = Currency::checkedAdd(*remainder.value, intake.orZero());
        if (!newRemainder) return Box::Vetelezes;
    }
    boxes.keszlet = boxForm(*total);
    if (newRemainder) boxes.maradvany = boxForm(*newRemainder);
    return Box::None;
}

std::optional<QString> valueWhilePricing(const QString& egysar, const QString& fogyott)
{
    const std::optional<Currency> value = Currency::checkedMul(pricingOperand(egysar), pricingOperand(fogyott));
    if (!value) return std::nullopt;
    return boxForm(*value);
}

// ---- Saves ------------------------------------------------------------------

SaveKind saveKind(const KeszletRekord& stored, const Boxes& boxes)
{
    const Number intake = readNumber(boxes.vetelezes);
    return intake.value && *intake.value == stored.Vetelezes ? SaveKind::Row : SaveKind::Intake;
}

SaveResult recordToSave(const KeszletRekord& stored, const Boxes& boxes, SaveKind kind,
                        const QDate& intakeDate)
{
    SaveResult result;
    const bool intake = kind == SaveKind::Intake;

    const Number egysar = readNumber(boxes.egysar);
    const Number ertek = readNumber(boxes.eladottErtek);
    const Number fogyott = readNumber(boxes.fogyott);
    const Number keszlet = readNumber(boxes.keszlet);
    const Number maradvany = readNumber(boxes.maradvany);
    const Number minimum = intake ? Number{} : readNumber(boxes.minimum);
    const Number nyito = readNumber(boxes.nyitoKeszlet);
    const Number vetelezes = readNumber(boxes.vetelezes);
    result.tooLarge = firstTooLarge({{Box::Egysar, &egysar}, {Box::EladottErtek, &ertek},
                                     {Box::Fogyott, &fogyott}, {Box::Keszlet, &keszlet},
                                     {Box::Maradvany, &maradvany}, {Box::Minimum, &minimum},
                                     {Box::NyitoKeszlet, &nyito}, {Box::Vetelezes, &vetelezes}});
    if (result.tooLarge != Box::None) return result;

    KeszletRekord rec = stored;
    takeIfNumber(rec.Egysegar, egysar);
    takeIfNumber(rec.Ertek, ertek);
    takeIfNumber(rec.Fogyas, fogyott);
    takeIfNumber(rec.Osszesen, keszlet);
    takeIfNumber(rec.Maradvany, maradvany);
    takeIfNumber(rec.NyitoKeszlet, nyito);
    rec.Megnevezes = boxes.megnevezes;
    rec.Vetelezes = vetelezes.orZero();
    if (intake) rec.VetelezesDatum = toOleDate(intakeDate);
    else takeIfNumber(rec.Minimum, minimum); // an intake save never stores the minimum
    result.record = rec;
    return result;
}

} // namespace pultavo::entry
