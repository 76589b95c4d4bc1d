// The count and intake entry computations over the entry boxes' texts.

#include "support/builders.h"
#include "stock/entry.h"

#include "core/numtext.h"
#include "core/oledate.h"
#include "core/settings.h"
#include "support/testenv.h"

#include <QTest>

using namespace pultavo;

// Checks the arithmetic and the refusals behind the entry boxes, working on their texts alone
// without a window. For a count or a consumption, a check function first reads the boxes and says
// whether to ask the user, then an apply function writes the results back into the texts or
// returns a refusal naming the box and the fault. Both steps must get the same coffee flag, since
// it turns the calculation round. At the end saveKind and recordToSave turn the boxes into a
// record. The types declared here are columns of the data tables, which QFETCH can read only as
// metatypes.
Q_DECLARE_METATYPE(pultavo::stock::EntryBox)
Q_DECLARE_METATYPE(pultavo::stock::EntryFault)
Q_DECLARE_METATYPE(pultavo::stock::CountOutcome)

namespace {

using test::cur;
using test::countedExample;

// Seventeen nines are well formed but beyond what Currency holds, about 922 337 203 685 477, so
// reading them gives TooLarge and not NotANumber.
const QString TooBig = QStringLiteral("99999999999999999");

// The value box starts with 777 and the consumption box empty. A row that expects these back shows
// that the calculation did not write to the box.
stock::EntryBoxes countBoxes(const QString& keszlet, const QString& maradvany, const QString& egysar)
{
    stock::EntryBoxes b;
    b.megnevezes = QStringLiteral("Sör");
    b.keszlet = keszlet;
    b.maradvany = maradvany;
    b.egysar = egysar;
    b.eladottErtek = QStringLiteral("777");
    return b;
}

// The record the boxes are compared with: opening 10, intake 5, total 15, consumption 11, price
// 300 and minimum 2. Its intake date of 1 March lies before the save date used below, so a new
// date stamp can be told from the old one.
KeszletRekord stored()
{
    return countedExample(QStringLiteral("Sör"), QDate(2026, 3, 1));
}

} // namespace

class TestEntry : public QObject {
    Q_OBJECT
private slots:
    void readNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("isNumber");
        QTest::addColumn<double>("value");
        QTest::addColumn<stock::EntryFault>("fault");
        using F = stock::EntryFault;
        QTest::newRow("decimal comma") << "12,5" << true << 12.5 << F::None;
        // Blanks at the ends and between the groups of digits are dropped before the number is
        // read.
        QTest::newRow("grouped") << " 1 234,5 " << true << 1234.5 << F::None;
        QTest::newRow("negative") << "-0,25" << true << -0.25 << F::None;
        // An empty box has neither a value nor a fault. What it stands for is left to the
        // calculation: mostly 0, but an empty remainder or price can also mean that nothing is to
        // be changed.
        QTest::newRow("empty is no number, not refused") << "" << false << 0.0 << F::None;
        QTest::newRow("letters") << "abc" << false << 0.0 << F::NotANumber;
        QTest::newRow("a point reads as the decimal comma") << "12.5" << true << 12.5 << F::None;
        // A single point passes for the comma, but with both signs in the text it is not guessed
        // which one separates the decimals.
        QTest::newRow("point and comma") << "1.234,5" << false << 0.0 << F::NotANumber;
        QTest::newRow("beyond the range") << "99999999999999999" << false << 0.0 << F::TooLarge;
        QTest::newRow("beyond the range, negative, grouped") << "-999 999 999 999 999 999" << false << 0.0 << F::TooLarge;
        // Currency ends at 922337203685477.5807, so one more would not fit. The double in the
        // table holds this whole number exactly, since it is below 2 to the power of 53.
        QTest::newRow("largest whole that fits") << "922337203685477" << true << 922337203685477.0 << F::None;
    }
    void readNumber()
    {
        QFETCH(QString, text);
        QFETCH(bool, isNumber);
        QFETCH(double, value);
        const stock::EntryNumber n = stock::readNumber(text);
        // This has to come before the value is used: on a mismatch QCOMPARE leaves the function,
        // so an empty value is not dereferenced below.
        QCOMPARE(n.value.has_value(), isNumber);
        if (isNumber) QCOMPARE(*n.value, cur(value));
        // QTEST compares with the column of that name in the current row, so the expected value
        // needs no QFETCH.
        QTEST(n.fault, "fault");
    }

    void refusalTexts_data()
    {
        QTest::addColumn<stock::EntryBox>("box");
        QTest::addColumn<stock::EntryFault>("fault");
        QTest::addColumn<QString>("text");
        using F = stock::EntryFault;
        QTest::newRow("remainder") << stock::EntryBox::Maradvany << F::NotANumber
                                   << "A Maradvány mezőben nem szám áll!\r\nÍgy nem rögzíthető!";
        // The article changes to Az because Egységár begins with a vowel.
        QTest::newRow("price, with Az") << stock::EntryBox::Egysar << F::NotANumber
                                        << "Az Egységár mezőben nem szám áll!\r\nÍgy nem rögzíthető!";
        QTest::newRow("intake") << stock::EntryBox::Vetelezes << F::NotANumber
                                << "A Vételezés mezőben nem szám áll!\r\nÍgy nem rögzíthető!";
        // The text for a number too large names no box, so it reads the same whichever box is
        // refused.
        QTest::newRow("too large") << stock::EntryBox::Fogyott << F::TooLarge << "A beírt szám túl nagy, így nem rögzíthető!";
    }
    void refusalTexts()
    {
        QFETCH(stock::EntryBox, box);
        QFETCH(stock::EntryFault, fault);
        QTEST(stock::refusalText({box, fault}), "text");
    }

    void boxesFromRecord()
    {
        KeszletRekord r = stored();
        // The blanks around the stored name are removed on the way into the box.
        r.Megnevezes = QStringLiteral(" Sör ");
        r.Maradvany = cur(12.5);
        const stock::EntryBoxes b = stock::boxesFrom(r);
        QCOMPARE(b.megnevezes, QStringLiteral("Sör"));
        QCOMPARE(b.egyseg, QStringLiteral("üveg"));
        QCOMPARE(b.nyitoKeszlet, QStringLiteral("10"));
        QCOMPARE(b.vetelezes, QStringLiteral("5"));
        QCOMPARE(b.keszlet, QStringLiteral("15"));
        QCOMPARE(b.maradvany, QStringLiteral("12,5"));
        // The consumption is shown as stored. It is not worked out again from the total and the
        // changed remainder, which would give 15 - 12,5 = 2,5.
        QCOMPARE(b.fogyott, QStringLiteral("11"));
        QCOMPARE(b.egysar, QStringLiteral("300"));
        QCOMPARE(b.eladottErtek, QStringLiteral("3300"));
        QCOMPARE(b.minimum, QStringLiteral("2"));
    }

    void coffeeRule_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("kave");
        QTest::addColumn<bool>("applies");
        QTest::newRow("Kávé") << "Kávé" << 1 << true;
        QTest::newRow("blanks and lower case") << "  kávé " << 1 << true;
        // The setting counts as on for any value other than 0, negative ones included.
        QTest::newRow("any non-zero setting") << "KÁVÉ" << -1 << true;
        QTest::newRow("setting off") << "Kávé" << 0 << false;
        // The whole name is compared, with its accents but without regard to case or to blanks at
        // the ends, so neither Kave nor a longer name gets the rule.
        QTest::newRow("without accents") << "Kave" << 1 << false;
        QTest::newRow("longer name") << "Kávé nagy" << 1 << false;
    }
    void coffeeRule()
    {
        QFETCH(QString, name);
        QFETCH(int, kave);
        QTEST(stock::coffeeRule(name, std::int16_t(kave)), "applies");
    }

    void coffeeRuleReadsTheSettings()
    {
        test::TestEnv env;
        // In a new environment the rule is off until a setting is stored.
        QVERIFY(!stock::coffeeRuleNow(QStringLiteral("Kávé")));
        QVERIFY(updateSettings(dataRoot(), [](BeallitasRekord& r) { r.Kave = 1; }));
        // The same question gives the new answer right after the update, so coffeeRuleNow must not
        // keep a value read earlier.
        QVERIFY(stock::coffeeRuleNow(QStringLiteral("Kávé")));
    }

    void count_data()
    {
        QTest::addColumn<QString>("keszlet");
        QTest::addColumn<QString>("maradvany");
        QTest::addColumn<QString>("egysar");
        QTest::addColumn<bool>("coffee");
        QTest::addColumn<bool>("ask");
        QTest::addColumn<stock::CountOutcome>("outcome");
        QTest::addColumn<QString>("fogyott");
        QTest::addColumn<QString>("ertek");
        QTest::addColumn<stock::EntryBox>("refused");
        using O = stock::CountOutcome;
        const stock::EntryBox none = stock::EntryBox::None;
        // Consumption is total minus remainder, 10 - 7 = 3, and the value is 3 x 350 = 1050.
        QTest::newRow("total 10, remainder 7, price 350") << "10" << "7" << "350" << false << false << O::Save << "3" << "1050" << none;
        // The check only reports that a question is due. applyCount then works as after a Yes: 10
        // - 12 = -2 and -2 x 350 = -700.
        QTest::newRow("remainder above total") << "10" << "12" << "350" << false << true << O::Save << "-2" << "-700" << none;
        // For coffee the boxes are readings of a counter, so the subtraction is turned round: 1050
        // - 1000 = 50. A remainder above the total is normal here and is not asked about.
        QTest::newRow("coffee counter 1000 to 1050") << "1000" << "1050" << "100" << true << false << O::Save << "50" << "5000" << none;
        QTest::newRow("coffee counter going back") << "1000" << "990" << "100" << true << false << O::Save << "-10" << "-1000" << none;
        QTest::newRow("empty boxes count 0") << "" << "" << "350" << false << false << O::Save << "0" << "0" << none;
        // The point is read as the comma, 10 - 4,5 = 5,5, and the result is written back with a
        // comma.
        QTest::newRow("remainder typed with a point") << "10" << "4.5" << "100" << false << false << O::Save << "5,5" << "550" << none;
        // A refusal while reading comes before any writing, so both result boxes keep what they
        // had.
        QTest::newRow("remainder of letters refused") << "10" << "x" << "350" << false << false << O::Refused << "" << "777" << stock::EntryBox::Maradvany;
        QTest::newRow("remainder with point and comma refused") << "10" << "4.5,0" << "350" << false << false << O::Refused << "" << "777" << stock::EntryBox::Maradvany;
        QTest::newRow("price of letters refused") << "10" << "7" << "ár" << false << false << O::Refused << "" << "777" << stock::EntryBox::Egysar;
        // Without a price the consumption is still written, but the value box stays and the
        // outcome tells the caller not to save.
        QTest::newRow("no price: nothing to save") << "10" << "7" << "" << false << false << O::NoPrice << "3" << "777" << none;
        // The price is read leniently here and 0,5 becomes 0, which ends in the same outcome as an
        // empty box.
        QTest::newRow("price below one forint reads 0") << "10" << "7" << "0,5" << false << false << O::NoPrice << "3" << "777" << none;
        // A negative price can still be saved, but no value is worked out from it, so the old 777
        // stays.
        QTest::newRow("negative price keeps the value box") << "10" << "7" << "-5" << false << false << O::Save << "3" << "777" << none;
        QTest::newRow("decimal figures") << "10,5" << "7,25" << "300" << false << false << O::Save << "3,25" << "975" << none;
        QTest::newRow("total too large") << TooBig << "7" << "350" << false << false << O::Refused << "" << "777" << stock::EntryBox::Keszlet;
        QTest::newRow("remainder too large") << "10" << TooBig << "350" << false << false << O::Refused << "" << "777" << stock::EntryBox::Maradvany;
        // Both numbers fit but their product does not. The consumption has been written by then
        // and remains in its box, while the value box is unchanged and the refusal names the
        // remainder.
        QTest::newRow("value beyond the range") << "900000000000000" << "0" << "900000000000000" << false << false << O::Refused << "900000000000000" << "777" << stock::EntryBox::Maradvany;
    }
    void count()
    {
        QFETCH(QString, keszlet);
        QFETCH(QString, maradvany);
        QFETCH(QString, egysar);
        QFETCH(bool, coffee);
        stock::EntryBoxes b = countBoxes(keszlet, maradvany, egysar);
        // The check is taken from the boxes as typed and handed on; applyCount then changes b in
        // place, so the order cannot be turned round.
        const stock::CountCheck check = stock::checkCount(b, coffee);
        QTEST(check.askRemainder, "ask");
        const stock::CountResult result = stock::applyCount(b, check, coffee);
        QTEST(result.outcome, "outcome");
        QTEST(result.refused.box, "refused");
        // A Refusal converts to true when it holds one, and that has to agree with the outcome in
        // every row, including those that end in NoPrice.
        QCOMPARE(bool(result.refused), result.outcome == stock::CountOutcome::Refused);
        QTEST(b.fogyott, "fogyott");
        QTEST(b.eladottErtek, "ertek");
    }

    void remainderQuestionText()
    {
        // The total appears twice in the text, as the stock and as the highest remainder allowed,
        // and decimals are shown with a comma.
        QCOMPARE(stock::remainderQuestion(cur(10), cur(12.5)),
                 QStringLiteral("A maradvány nem lehet nagyobb a készletnél!\r\nKészlet: 10\r\nMaradvány: 12,5\r\n"
                                "A maradvány max. 10 lehet.\r\n        MEHET ÍGY TOVÁBB ? \r\n"
                                "Ha IGEN, a fogyás NEGATÍV lesz!\r\n"));
        QCOMPARE(stock::remainderQuestionTitle(), QStringLiteral(" FIGYELEM !"));
        QCOMPARE(stock::consumptionQuestion(), QStringLiteral("A FOGYÁS több mint a \r\n\r\nMARADVÁNY???\r\n"));
        // This title has a blank at its end and no exclamation mark, unlike the one for the
        // remainder; the comparison is exact.
        QCOMPARE(stock::consumptionQuestionTitle(), QStringLiteral(" FIGYELEM "));
    }

    void consumption_data()
    {
        QTest::addColumn<QString>("maradvany");
        QTest::addColumn<QString>("fogyott");
        QTest::addColumn<bool>("coffee");
        QTest::addColumn<bool>("ask");
        QTest::addColumn<QString>("newMaradvany");
        // Here the consumption is typed and the remainder follows from it: 7 - 2 = 5.
        QTest::newRow("remainder 7, consumption 2") << "7" << "2" << false << false << "5";
        QTest::newRow("consumption above remainder") << "3" << "5" << false << true << "-2";
        // For the question an empty remainder is below the consumption of 2, but no number is put
        // into the empty box.
        QTest::newRow("empty remainder stays") << "" << "2" << false << true << "";
        QTest::newRow("consumption typed with a point") << "7" << "2.5" << false << false << "4,5";
        QTest::newRow("empty consumption counts 0") << "7" << "" << false << false << "7";
        // A coffee counter goes up with consumption, 1000 + 50 = 1050, so it cannot run below zero
        // and the question is not needed.
        QTest::newRow("coffee counter grows") << "1000" << "50" << true << false << "1050";
        QTest::newRow("coffee never asks") << "3" << "5" << true << false << "8";
    }
    void consumption()
    {
        QFETCH(QString, maradvany);
        QFETCH(QString, fogyott);
        QFETCH(bool, coffee);
        stock::EntryBoxes b;
        b.maradvany = maradvany;
        b.fogyott = fogyott;
        const stock::ConsumptionCheck check = stock::checkConsumption(b, coffee);
        QTEST(check.askConsumption, "ask");
        // The returned refusal converts to false when the consumption was applied. Rows with a
        // question are applied too, since asking and stopping on a No are left to the caller.
        QVERIFY(!stock::applyConsumption(b, check, coffee));
        QTEST(b.maradvany, "newMaradvany");
    }

    void consumptionRefused_data()
    {
        QTest::addColumn<QString>("maradvany");
        QTest::addColumn<QString>("fogyott");
        QTest::addColumn<stock::EntryBox>("box");
        QTest::addColumn<stock::EntryFault>("fault");
        QTest::newRow("consumption too large") << "7" << TooBig << stock::EntryBox::Fogyott << stock::EntryFault::TooLarge;
        // Digits followed by letters are refused as a whole; the 2 in front is not taken.
        QTest::newRow("consumption of letters") << "7" << "2db" << stock::EntryBox::Fogyott << stock::EntryFault::NotANumber;
        QTest::newRow("remainder of letters") << "hét" << "2" << stock::EntryBox::Maradvany << stock::EntryFault::NotANumber;
    }
    void consumptionRefused()
    {
        QFETCH(QString, maradvany);
        QFETCH(QString, fogyott);
        QFETCH(stock::EntryBox, box);
        QFETCH(stock::EntryFault, fault);
        stock::EntryBoxes b;
        b.maradvany = maradvany;
        b.fogyott = fogyott;
        const stock::ConsumptionCheck check = stock::checkConsumption(b, false);
        QCOMPARE(check.refused, (stock::Refusal{box, fault}));
        QVERIFY(!check.askConsumption); // refused before any question
        // Applying a refused check hands back the same box and fault and leaves the remainder as
        // typed, so a caller that skips the first test still changes nothing.
        QCOMPARE(stock::applyConsumption(b, check, false), (stock::Refusal{box, fault}));
        QCOMPARE(b.maradvany, maradvany);
    }

    void directConsumption_data()
    {
        QTest::addColumn<QString>("fogyott");
        QTest::addColumn<QString>("egysar");
        QTest::addColumn<stock::EntryBox>("refused");
        QTest::addColumn<QString>("ertek");
        QTest::newRow("4 x 250") << "4" << "250" << stock::EntryBox::None << "1000";
        // 0,333 x 0,333 = 0,110889, kept to four decimals as 0,1109. The price is read in full
        // here, not leniently as in a count.
        QTest::newRow("rounded to four decimals") << "0,333" << "0,333" << stock::EntryBox::None << "0,1109";
        QTest::newRow("empty boxes") << "" << "" << stock::EntryBox::None << "0";
        QTest::newRow("price too large") << "4" << TooBig << stock::EntryBox::Egysar << "old";
        // When the product does not fit, the consumption box is named, although both boxes hold
        // valid numbers.
        QTest::newRow("product too large") << "900000000000000" << "900000000000000" << stock::EntryBox::Fogyott << "old";
        QTest::newRow("consumption of letters") << "négy" << "250" << stock::EntryBox::Fogyott << "old";
        QTest::newRow("points for the commas") << "4.5" << "100.5" << stock::EntryBox::None << "452,25";
    }
    void directConsumption()
    {
        stock::EntryBoxes b;
        QFETCH(QString, fogyott);
        QFETCH(QString, egysar);
        b.fogyott = fogyott;
        b.egysar = egysar;
        // A text that no calculation can give, so finding it afterwards proves that the value box
        // was left alone.
        b.eladottErtek = QStringLiteral("old");
        QTEST(stock::applyDirectConsumption(b).box, "refused");
        QTEST(b.eladottErtek, "ertek");
    }

    void intake_data()
    {
        QTest::addColumn<QString>("nyito");
        QTest::addColumn<QString>("maradvany");
        QTest::addColumn<QString>("vetelezes");
        QTest::addColumn<stock::EntryBox>("refused");
        QTest::addColumn<QString>("keszlet");
        QTest::addColumn<QString>("newMaradvany");
        // The intake is added twice: to the opening stock for the total, 10 + 6 = 16, and to the
        // remainder, 4 + 6 = 10.
        QTest::newRow("opening 10, remainder 4, intake 6") << "10" << "4" << "6" << stock::EntryBox::None << "16" << "10";
        // The total does not depend on the remainder, so it is worked out even when that box is
        // empty, and the empty box is left so.
        QTest::newRow("remainder without a number stays") << "10" << "" << "6" << stock::EntryBox::None << "16" << "";
        QTest::newRow("empty intake counts 0") << "10" << "4" << "" << stock::EntryBox::None << "10" << "4";
        QTest::newRow("intake with a point") << "10" << "4" << "2.5" << stock::EntryBox::None << "12,5" << "6,5";
        QTest::newRow("intake of letters refused") << "10" << "4" << "x" << stock::EntryBox::Vetelezes << "old" << "4";
        QTest::newRow("intake too large") << "10" << "4" << TooBig << stock::EntryBox::Vetelezes << "old" << "4";
        // The sum ends in 478 and passes the Currency limit of 922337203685477.5807. The remainder
        // would have fitted as 5 but stays at 4, so a refused intake changes neither box.
        QTest::newRow("sum too large") << "922337203685477" << "4" << "1" << stock::EntryBox::Vetelezes << "old" << "4";
    }
    void intake()
    {
        stock::EntryBoxes b;
        QFETCH(QString, nyito);
        QFETCH(QString, maradvany);
        QFETCH(QString, vetelezes);
        b.nyitoKeszlet = nyito;
        b.maradvany = maradvany;
        b.vetelezes = vetelezes;
        b.keszlet = QStringLiteral("old");
        QTEST(stock::applyIntake(b).box, "refused");
        QTEST(b.keszlet, "keszlet");
        QTEST(b.maradvany, "newMaradvany");
    }

    void valueWhilePricing_data()
    {
        QTest::addColumn<QString>("egysar");
        QTest::addColumn<QString>("fogyott");
        QTest::addColumn<QString>("value"); // "-" for no value
        QTest::newRow("350 x 3") << "350" << "3" << "1050";
        QTest::newRow("Currency product") << "0,333" << "3" << "0";  // lenient reading of 0,333 is 0
        QTest::newRow("price with decimals above one") << "1,5" << "3" << "4,5";
        QTest::newRow("price with a point") << "1.5" << "3" << "4,5";
        QTest::newRow("empty consumption") << "350" << "" << "0";
        // While a price is being typed an unreadable text gives a value of 0 and no refusal.
        QTest::newRow("price half typed") << "35x" << "3" << "0";
        // A product beyond the range gives no value at all, which the test shows as a dash to keep
        // it apart from a real 0.
        QTest::newRow("beyond the range") << "900000000000000" << "900000000000000" << "-";
    }
    void valueWhilePricing()
    {
        QFETCH(QString, egysar);
        QFETCH(QString, fogyott);
        QFETCH(QString, value);
        const std::optional<QString> got = stock::valueWhilePricing(egysar, fogyott);
        QCOMPARE(got.value_or(QStringLiteral("-")), value);
    }

    void saveKind_data()
    {
        QTest::addColumn<QString>("vetelezes");
        QTest::addColumn<bool>("intake");
        QTest::newRow("same intake") << "5" << false;
        // The intake is compared as a number, not as text, so 5,00 with blanks around it equals
        // the stored 5.
        QTest::newRow("same intake written differently") << " 5,00 " << false;
        QTest::newRow("changed intake") << "6" << true;
        // An empty box is not the same as the stored 5, so the save counts as an intake, and
        // recordToSave then stores 0.
        QTest::newRow("empty intake box") << "" << true;
        // Letters also lead to an intake save, where the intake box is read and refused. As a row
        // save the wrong text would go unnoticed.
        QTest::newRow("letters") << "öt" << true;
    }
    void saveKind()
    {
        QFETCH(QString, vetelezes);
        stock::EntryBoxes b = stock::boxesFrom(stored());
        b.vetelezes = vetelezes;
        QTEST(stock::saveKind(stored(), b) == stock::SaveKind::Intake, "intake");
    }

    void rowSaveTakesTheBoxes()
    {
        stock::EntryBoxes b = stock::boxesFrom(stored());
        // The blank at the end is there on purpose: the name is saved as typed, although boxesFrom
        // trims it for display.
        b.megnevezes = QStringLiteral("Barna sör ");
        b.egyseg = QStringLiteral("korsó");
        b.maradvany = QStringLiteral("7");
        b.fogyott = QStringLiteral("8");
        b.eladottErtek = QStringLiteral("2400");
        b.minimum = QStringLiteral("3");
        b.egysar = QString(); // empty: the stored price stays
        const stock::SaveResult r = stock::recordToSave(stored(), b, stock::SaveKind::Row, QDate(2026, 3, 5));
        QVERIFY(r.record);
        QVERIFY(!r.refused);
        QCOMPARE(r.record->Megnevezes, QStringLiteral("Barna sör "));
        // The unit typed into the box is not taken over; the record keeps its own.
        QCOMPARE(r.record->Egyseg, QStringLiteral("üveg"));
        QCOMPARE(r.record->Maradvany, cur(7));
        QCOMPARE(r.record->Fogyas, cur(8));
        QCOMPARE(r.record->Ertek, cur(2400));
        QCOMPARE(r.record->Minimum, cur(3));
        QCOMPARE(r.record->Egysegar, cur(300));
        QCOMPARE(r.record->Vetelezes, cur(5));
        // A row save leaves the intake and its date alone, although the save is made on 5 March.
        QCOMPARE(r.record->VetelezesDatum, toOleDate(QDate(2026, 3, 1)));
    }

    void intakeSaveStampsTheDate()
    {
        stock::EntryBoxes b = stock::boxesFrom(stored());
        b.vetelezes = QStringLiteral("6");
        b.minimum = QStringLiteral("9");
        // The total is set by hand as opening 10 plus intake 6, because applyIntake, which fills
        // this box, is not called here.
        b.keszlet = QStringLiteral("16");
        const stock::SaveResult r = stock::recordToSave(stored(), b, stock::SaveKind::Intake, QDate(2026, 3, 5));
        QVERIFY(r.record);
        QCOMPARE(r.record->Vetelezes, cur(6));
        QCOMPARE(r.record->Osszesen, cur(16));
        QCOMPARE(r.record->VetelezesDatum, toOleDate(QDate(2026, 3, 5)));
        QCOMPARE(r.record->Minimum, cur(2)); // the minimum typed with an intake is not stored
    }

    void intakeSaveOfAnEmptyIntakeBoxStoresZero()
    {
        stock::EntryBoxes b = stock::boxesFrom(stored());
        b.vetelezes.clear();
        const stock::SaveResult r = stock::recordToSave(stored(), b, stock::SaveKind::Intake, QDate(2026, 3, 5));
        QVERIFY(r.record);
        // An empty intake box means 0 and replaces the stored 5, whereas an empty price box in a
        // row save keeps the stored price.
        QCOMPARE(r.record->Vetelezes, Currency());
    }

    void saveRefusesABox_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<stock::EntryBox>("box");
        QTest::addColumn<stock::EntryFault>("fault");
        using F = stock::EntryFault;
        // The first column is cast to SaveKind in the test, so 0 has to remain Row and 1 Intake
        // for these rows to check what their names say.
        QTest::newRow("row: remainder too large") << 0 << "maradvany" << TooBig << stock::EntryBox::Maradvany << F::TooLarge;
        QTest::newRow("row: minimum too large") << 0 << "minimum" << TooBig << stock::EntryBox::Minimum << F::TooLarge;
        QTest::newRow("intake: intake too large") << 1 << "vetelezes" << TooBig << stock::EntryBox::Vetelezes << F::TooLarge;
        // The price is read on an intake save too, so a bad price stops it even when the intake
        // itself is good.
        QTest::newRow("intake: price too large") << 1 << "egysar" << TooBig << stock::EntryBox::Egysar << F::TooLarge;
        QTest::newRow("row: remainder of letters") << 0 << "maradvany" << "sok" << stock::EntryBox::Maradvany << F::NotANumber;
        QTest::newRow("row: minimum of letters") << 0 << "minimum" << "2db" << stock::EntryBox::Minimum << F::NotANumber;
        QTest::newRow("intake: price of letters") << 1 << "egysar" << "ár" << stock::EntryBox::Egysar << F::NotANumber;
        QTest::newRow("intake: intake of letters") << 1 << "vetelezes" << "öt" << stock::EntryBox::Vetelezes << F::NotANumber;
    }
    void saveRefusesABox()
    {
        QFETCH(int, kind);
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(stock::EntryBox, box);
        QFETCH(stock::EntryFault, fault);
        stock::EntryBoxes b = stock::boxesFrom(stored());
        // The pointers must stand in the same order as the names below, since the position of a
        // name picks the box. A field missing from the names would give the index -1.
        QString* boxes[] = {&b.maradvany, &b.minimum, &b.vetelezes, &b.egysar};
        const QStringList names = {"maradvany", "minimum", "vetelezes", "egysar"};
        *boxes[names.indexOf(field)] = text;
        const stock::SaveResult r = stock::recordToSave(stored(), b, stock::SaveKind(kind), QDate(2026, 3, 5));
        // One refused box is enough for no record to come back, so a caller cannot store a
        // half-read one.
        QVERIFY(!r.record);
        QCOMPARE(r.refused, (stock::Refusal{box, fault}));
    }

    void saveReadsAPointAsTheComma()
    {
        stock::EntryBoxes b = stock::boxesFrom(stored());
        // The point has to be accepted at saving as well as in the calculations, or a remainder
        // that was counted with could not be stored.
        b.maradvany = QStringLiteral("4.5");
        b.minimum = QStringLiteral("1.25");
        const stock::SaveResult r = stock::recordToSave(stored(), b, stock::SaveKind::Row, QDate(2026, 3, 5));
        QVERIFY(r.record);
        QCOMPARE(r.record->Maradvany, cur(4.5));
        QCOMPARE(r.record->Minimum, cur(1.25));
    }

    void intakeSaveIgnoresAMinimumTooLarge()
    {
        stock::EntryBoxes b = stock::boxesFrom(stored());
        // The same text in a row save is refused. An intake save does not read the minimum box, so
        // it goes through and the stored minimum of 2 remains.
        b.minimum = TooBig;
        const stock::SaveResult r = stock::recordToSave(stored(), b, stock::SaveKind::Intake, QDate(2026, 3, 5));
        QVERIFY(r.record);
        QCOMPARE(r.record->Minimum, cur(2));
    }
};

// No window is needed for these tests, so a QCoreApplication is enough. The include below brings
// in the moc output of the class, which must come after its declaration.
QTEST_GUILESS_MAIN(TestEntry)
#include "tst_entry.moc"
