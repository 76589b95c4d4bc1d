#pragma once
// The count and intake entry of the main window as computations over the
// texts of its entry boxes: what a count, a consumption or an intake puts
// into the boxes, and which record a save writes. The window holds the boxes
// and asks the questions; everything it computes comes from here.
//
// A number typed that does not fit a Currency, or a result that leaves its
// range, is never rounded or wrapped: the step reports the box that holds
// it, and the window refuses the input.

#include "core/currency.h"
#include "core/records.h"

#include <QDate>
#include <QString>
#include <optional>

namespace pultavo::entry {

// The entry boxes, each holding one field of the selected record as text.
struct Boxes {
    QString megnevezes;   // txMegnevezes
    QString egyseg;       // txEgyseg
    QString nyitoKeszlet; // txNyitoKeszlet
    QString vetelezes;    // txVetelezes
    QString keszlet;      // txKeszlet (Osszesen)
    QString maradvany;    // txMaradvany
    QString fogyott;      // txFogyott
    QString egysar;       // txEgysar
    QString eladottErtek; // txEladottErtek
    QString minimum;      // txMinimum
};

enum class Box {
    None, Megnevezes, Egyseg, NyitoKeszlet, Vetelezes, Keszlet,
    Maradvany, Fogyott, Egysar, EladottErtek, Minimum
};

// The refusal of a number too large to be stored.
QString tooLargeText();  // "A beírt szám túl nagy, így nem rögzíthető!"
QString tooLargeTitle(); // "! HIBA !"

// A box's text read by the strict conversion.
struct Number {
    std::optional<Currency> value; // nothing when not a number or too large
    bool tooLarge = false;         // a number, but beyond the Currency range
    Currency orZero() const { return value.value_or(Currency()); }
};
Number readNumber(const QString& text);

// The boxes filled from a record: numbers in box form, texts trimmed.
Boxes boxesFrom(const KeszletRekord& rec);

// The coffee rule: the Kave setting is on (not 0) and the name, trimmed and
// upper-cased, is "KÁVÉ". coffeeRuleNow reads the setting from Setup.dat.
bool coffeeRule(const QString& megnevezes, std::int16_t kave);
bool coffeeRuleNow(const QString& megnevezes);

// ---- Count entry: Enter in the remainder box --------------------------------

struct CountCheck {
    Currency total;            // txKeszlet, 0 when not a number
    Currency remainder;        // txMaradvany, 0 when not a number
    Box tooLarge = Box::None;
    bool askRemainder = false; // the remainder exceeds the total (not under the coffee rule)
};
CountCheck checkCount(const Boxes& boxes, bool coffee);
// The warning asked when the remainder exceeds the total.
QString remainderQuestion(Currency total, Currency remainder);
QString remainderQuestionTitle(); // " FIGYELEM !"

enum class CountOutcome { Save, NoPrice, TooLarge };
struct CountResult {
    CountOutcome outcome = CountOutcome::Save;
    Box tooLarge = Box::None;
};
// Consumption into txFogyott, and with a price above 0 the value into
// txEladottErtek. NoPrice: the price reads as 0, nothing is to be saved.
CountResult applyCount(Boxes& boxes, const CountCheck& check, bool coffee);

// ---- Consumption entry: Enter in the consumption box ------------------------

struct ConsumptionCheck {
    Currency consumption;                // txFogyott, 0 when not a number
    std::optional<Currency> remainder;   // txMaradvany, nothing when not a number
    Box tooLarge = Box::None;
    bool askConsumption = false;         // more consumption than remainder
};
ConsumptionCheck checkConsumption(const Boxes& boxes, bool coffee);
QString consumptionQuestion();
QString consumptionQuestionTitle(); // " FIGYELEM "
// The remainder box less the consumption (plus under the coffee rule).
// Returns the box that overflowed, Box::None on success.
Box applyConsumption(Boxes& boxes, const ConsumptionCheck& check, bool coffee);

// ---- Direct consumption: F1 in the consumption box --------------------------

// txEladottErtek = consumption × price. Returns the box that overflowed.
Box applyDirectConsumption(Boxes& boxes);

// ---- Intake entry: Enter in the intake box ----------------------------------

// txKeszlet = opening + intake; txMaradvany grows by the intake when it holds
// a number. Returns the box that overflowed.
Box applyIntake(Boxes& boxes);

// ---- The value box while the price is typed ---------------------------------

// price × consumption in box form, each counting 0 when its lenient reading
// is 0; nothing when the product leaves the Currency range.
std::optional<QString> valueWhilePricing(const QString& egysar, const QString& fogyott);

// ---- Saves ------------------------------------------------------------------

enum class SaveKind { Row, Intake };
// The row save becomes the intake save when the intake box does not hold a
// number or differs from the stored intake.
SaveKind saveKind(const KeszletRekord& stored, const Boxes& boxes);

struct SaveResult {
    std::optional<KeszletRekord> record; // nothing when refused
    Box tooLarge = Box::None;
};
// The record a save of this kind writes over `stored`. Both take every
// number box that holds a number and keep the stored field otherwise; the
// intake save stores the intake box (0 when not a number), stamps the intake
// date and never writes the minimum.
SaveResult recordToSave(const KeszletRekord& stored, const Boxes& boxes, SaveKind kind,
                        const QDate& intakeDate);

} // namespace pultavo::entry
