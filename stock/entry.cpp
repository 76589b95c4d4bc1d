#include "entry.h"

#include "core/dialogs.h"
#include "core/numtext.h"
#include "core/oledate.h"
#include "core/settings.h"

#include <initializer_list>
#include <utility>

namespace pultavo::entry {

namespace {

// The first of these boxes whose text is refused.
Refusal firstRefused(std::initializer_list<std::pair<Box, const Number*>> boxes)
{
    for (const auto& [box, number] : boxes)
        if (number->fault != Fault::None) return {box, number->fault};
    return {};
}

// A result that left the Currency range, reported against the box typed.
Refusal overflow(Box box) { return {box, Fault::TooLarge}; }

// The caption a box is known by on the window.
QString boxName(Box box)
{
    switch (box) {
    case Box::None: break;
    case Box::Megnevezes: return QStringLiteral("Megnevezés");
    case Box::Egyseg: return QStringLiteral("Egység");
    case Box::NyitoKeszlet: return QStringLiteral("Nyitó készlet");
    case Box::Vetelezes: return QStringLiteral("Vételezés");
    case Box::Keszlet: return QStringLiteral("Készlet");
    case Box::Maradvany: return QStringLiteral("Maradvány");
    case Box::Fogyott: return QStringLiteral("Fogyás");
    case Box::Egysar: return QStringLiteral("Egységár");
    case Box::EladottErtek: return QStringLiteral("Eladott érték");
    case Box::Minimum: return QStringLiteral("Minimum");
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

void takeIfNumber(Currency& field, const Number& number)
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

QString refusalText(const Refusal& refusal)
{
    if (refusal.fault == Fault::TooLarge) return QStringLiteral("A beírt szám túl nagy, így nem rögzíthető!");
    return withArticle(boxName(refusal.box)) + QStringLiteral(" mezőben nem szám áll!") + Crlf
         + QStringLiteral("Így nem rögzíthető!");
}

Number readNumber(const QString& text)
{
    const TypedNumber typed = readTypedNumber(text);
    Number n;
    switch (typed.kind) {
    case TypedNumber::Kind::Empty: break;
    case TypedNumber::Kind::Number: n.value = typed.value; break;
    case TypedNumber::Kind::NotANumber: n.fault = Fault::NotANumber; break;
    case TypedNumber::Kind::TooLarge: n.fault = Fault::TooLarge; break;
    }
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
    return coffeeRule(megnevezes, readSettings(dataRoot()).Kave);
}

// ---- Count entry ------------------------------------------------------------

CountCheck checkCount(const Boxes& boxes, bool coffee)
{
    const Number total = readNumber(boxes.keszlet);
    const Number remainder = readNumber(boxes.maradvany);
    const Number price = readNumber(boxes.egysar);
    CountCheck c;
    c.total = total.orZero();
    c.remainder = remainder.orZero();
    c.refused = firstRefused({{Box::Maradvany, &remainder}, {Box::Keszlet, &total}, {Box::Egysar, &price}});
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

CountResult applyCount(Boxes& boxes, const CountCheck& check, bool coffee)
{
    if (check.refused) return {CountOutcome::Refused, check.refused};
    const std::optional<Currency> consumption =
        coffee ? Currency::checkedSub(check.remainder, check.total)
               : Currency::checkedSub(check.total, check.remainder);
    if (!consumption) return {CountOutcome::Refused, overflow(Box::Maradvany)};
    boxes.fogyott = boxForm(*consumption);

    const double price = lazaSzam(boxes.egysar);
    if (price == 0) return {CountOutcome::NoPrice, {}};
    if (price > 0) {
        // The value of a count is computed in floating point and rounded to
        // four decimals on its way into the box.
        const Number exactPrice = readNumber(boxes.egysar);
        if (exactPrice.fault != Fault::None) return {CountOutcome::Refused, {Box::Egysar, exactPrice.fault}};
        const double value = consumption->toDouble() * exactPrice.orZero().toDouble();
        const std::optional<QString> text = boxForm(value);
        if (!text) return {CountOutcome::Refused, overflow(Box::Maradvany)};
        boxes.eladottErtek = *text;
    }
    return {CountOutcome::Save, {}};
}

// ---- Consumption entry ------------------------------------------------------

ConsumptionCheck checkConsumption(const Boxes& boxes, bool coffee)
{
    const Number consumption = readNumber(boxes.fogyott);
    const Number remainder = readNumber(boxes.maradvany);
    ConsumptionCheck c;
    c.consumption = consumption.orZero();
    c.remainder = remainder.value;
    c.refused = firstRefused({{Box::Fogyott, &consumption}, {Box::Maradvany, &remainder}});
    c.askConsumption = !c.refused && !coffee && (!c.remainder || *c.remainder < c.consumption);
    return c;
}

QString consumptionQuestion()
{
    return QStringLiteral("A FOGYÁS több mint a ") + Crlf + Crlf + QStringLiteral("MARADVÁNY???") + Crlf;
}

QString consumptionQuestionTitle() { return QStringLiteral(" FIGYELEM "); }

Refusal applyConsumption(Boxes& boxes, const ConsumptionCheck& check, bool coffee)
{
    if (check.refused) return check.refused;
    if (!check.remainder) return {}; // an empty remainder box stays as it is
    const std::optional<Currency> remainder =
        coffee ? Currency::checkedAdd(*check.remainder, check.consumption)
               : Currency::checkedSub(*check.remainder, check.consumption);
    if (!remainder) return overflow(Box::Fogyott);
    boxes.maradvany = boxForm(*remainder);
    return {};
}

// ---- Direct consumption -----------------------------------------------------

Refusal applyDirectConsumption(Boxes& boxes)
{
    const Number consumption = readNumber(boxes.fogyott);
    const Number price = readNumber(boxes.egysar);
    if (const Refusal refused = firstRefused({{Box::Fogyott, &consumption}, {Box::Egysar, &price}})) return refused;
    const std::optional<Currency> value = Currency::checkedMul(consumption.orZero(), price.orZero());
    if (!value) return overflow(Box::Fogyott);
    boxes.eladottErtek = boxForm(*value);
    return {};
}

// ---- Intake entry -----------------------------------------------------------

Refusal applyIntake(Boxes& boxes)
{
    const Number intake = readNumber(boxes.vetelezes);
    const Number opening = readNumber(boxes.nyitoKeszlet);
    const Number remainder = readNumber(boxes.maradvany);
    if (const Refusal refused = firstRefused({{Box::Vetelezes, &intake}, {Box::NyitoKeszlet, &opening},
                                              {Box::Maradvany, &remainder}}))
        return refused;
    const std::optional<Currency> total = Currency::checkedAdd(opening.orZero(), intake.orZero());
    if (!total) return overflow(Box::Vetelezes);
    std::optional<Currency> newRemainder;
    if (remainder.value) {
        newRemainder = Currency::checkedAdd(*remainder.value, intake.orZero());
        if (!newRemainder) return overflow(Box::Vetelezes);
    }
    boxes.keszlet = boxForm(*total);
    if (newRemainder) boxes.maradvany = boxForm(*newRemainder);
    return {};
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
    result.refused = firstRefused({{Box::Maradvany, &maradvany}, {Box::Fogyott, &fogyott},
                                   {Box::Vetelezes, &vetelezes}, {Box::Egysar, &egysar},
                                   {Box::Minimum, &minimum}, {Box::Keszlet, &keszlet},
                                   {Box::EladottErtek, &ertek}, {Box::NyitoKeszlet, &nyito}});
    if (result.refused) return result;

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
