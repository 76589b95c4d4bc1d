#pragma once
// The count and intake entry of the main window as computations over the
// texts of its entry boxes: what a count, a consumption or an intake puts
// into the boxes, and which record a save writes. The window holds the boxes
// and asks the questions; everything it computes comes from here.
//
// A box that holds text but no number, a number typed that does not fit a
// Currency, or a result that leaves its range, is never counted as 0,
// rounded or wrapped: the step reports the box that holds it, and the input
// is refused. An empty box counts as 0 in the counting steps.

#include "core/currency.h"
#include "core/records.h"

#include <QDate>
#include <QString>
#include <optional>

namespace pultavo::stock {

// The entry boxes, each holding one field of the selected record as text.
struct EntryBoxes {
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

enum class EntryBox {
    None, Megnevezes, Egyseg, NyitoKeszlet, Vetelezes, Keszlet,
    Maradvany, Fogyott, Egysar, EladottErtek, Minimum
};

// Why a box's text is refused: it is no number, or a number too large to
// store. A refused box is named to the user and gets the focus back;
// nothing is computed or saved.
enum class EntryFault { None, NotANumber, TooLarge };
struct Refusal {
    EntryBox box = EntryBox::None;
    EntryFault fault = EntryFault::None;
    explicit operator bool() const { return box != EntryBox::None; }
    friend bool operator==(const Refusal&, const Refusal&) = default;
};
// The text of the "! HIBA !" message of a refusal.
QString refusalText(const Refusal& refusal);

// A box's text as a typed number (readTypedNumber): an empty box holds no
// value and is not refused.
struct EntryNumber {
    std::optional<Currency> value; // nothing when empty or refused
    EntryFault fault = EntryFault::None;
    Currency orZero() const { return value.value_or(Currency()); }
};
EntryNumber readNumber(const QString& text);

// The boxes filled from a record: numbers in box form, texts trimmed.
EntryBoxes boxesFrom(const KeszletRekord& rec);

// The number boxes read once for a whole command: each box's strict
// reading, and the price's lenient one (LazaSzam). A step that computes a
// box sets its value here and its text (formatted once) in the boxes, so
// that nothing formatted is read back.
struct BoxValues {
    EntryNumber nyitoKeszlet, vetelezes, keszlet, maradvany, fogyott, egysar, eladottErtek, minimum;
    double egysarLaza = 0;
};
BoxValues readBoxes(const EntryBoxes& boxes);

// The coffee rule: the Kave setting is on (not 0) and the name, trimmed and
// upper-cased, is "KÁVÉ". coffeeRuleNow reads the setting from Setup.dat.
bool coffeeRule(const QString& megnevezes, std::int16_t kave);
bool coffeeRuleNow(const QString& megnevezes);

// ---- Count entry: Enter in the remainder box --------------------------------

struct CountCheck {
    Currency total;            // txKeszlet, 0 when empty
    Currency remainder;        // txMaradvany, 0 when empty
    Refusal refused;           // a box of the count (remainder, total, price) refused
    bool askRemainder = false; // the remainder exceeds the total (not under the coffee rule)
};
CountCheck checkCount(const EntryBoxes& boxes, bool coffee);
CountCheck checkCount(const BoxValues& values, bool coffee);
// The warning asked when the remainder exceeds the total.
QString remainderQuestion(Currency total, Currency remainder);
QString remainderQuestionTitle(); // " FIGYELEM !"

enum class CountOutcome { Save, NoPrice, Refused };
struct CountResult {
    CountOutcome outcome = CountOutcome::Save;
    Refusal refused;
};
// Consumption into txFogyott, and with a price above 0 the value into
// txEladottErtek. NoPrice: the price reads as 0, nothing is to be saved.
CountResult applyCount(EntryBoxes& boxes, const CountCheck& check, bool coffee);
CountResult applyCount(EntryBoxes& boxes, BoxValues& values, const CountCheck& check, bool coffee);

// ---- Consumption entry: Enter in the consumption box ------------------------

struct ConsumptionCheck {
    Currency consumption;                // txFogyott, 0 when empty
    std::optional<Currency> remainder;   // txMaradvany, nothing when empty
    Refusal refused;
    bool askConsumption = false;         // more consumption than remainder
};
ConsumptionCheck checkConsumption(const EntryBoxes& boxes, bool coffee);
QString consumptionQuestion();
QString consumptionQuestionTitle(); // " FIGYELEM "
// The remainder box less the consumption (plus under the coffee rule).
// Returns the refusal of a box, none on success.
Refusal applyConsumption(EntryBoxes& boxes, const ConsumptionCheck& check, bool coffee);

// ---- Direct consumption: F1 in the consumption box --------------------------

// txEladottErtek = consumption × price.
Refusal applyDirectConsumption(EntryBoxes& boxes);

// ---- Intake entry: Enter in the intake box ----------------------------------

// txKeszlet = opening + intake; txMaradvany grows by the intake when it holds
// a number.
Refusal applyIntake(EntryBoxes& boxes);

// ---- The value box while the price is typed ---------------------------------

// price × consumption in box form, each counting 0 when its lenient reading
// is 0; nothing when the product leaves the Currency range.
std::optional<QString> valueWhilePricing(const QString& egysar, const QString& fogyott);

// ---- Saves ------------------------------------------------------------------

enum class SaveKind { Row, Intake };
// The row save becomes the intake save when the intake box is empty or
// differs from the stored intake.
SaveKind saveKind(const KeszletRekord& stored, const EntryBoxes& boxes);
SaveKind saveKind(const KeszletRekord& stored, const BoxValues& values);

struct SaveResult {
    std::optional<KeszletRekord> record; // nothing when refused
    Refusal refused;
};
// The record a save of this kind writes over `stored`. Both take every
// number box that holds a number and keep the stored field of an empty box;
// a box of text that is no number refuses the save. The intake save stores
// the intake box (0 when empty), stamps the intake date and never writes
// (nor checks) the minimum.
SaveResult recordToSave(const KeszletRekord& stored, const EntryBoxes& boxes, SaveKind kind,
                        const QDate& intakeDate);
// The same from the boxes' values as read once (the name from the boxes).
SaveResult recordToSave(const KeszletRekord& stored, const EntryBoxes& boxes, const BoxValues& values,
                        SaveKind kind, const QDate& intakeDate);

} // namespace pultavo::stock
