/*
 * Checks how amounts and dates become text and how typed text becomes amounts and dates again.
 * Amounts run through the tables as qint64 counts of ten-thousandths, and the test bodies wrap
 * them in Currency just before the call, so an expected value is exact. Each _data slot fills a
 * table that the slot of the same name then reads one row at a time with QFETCH. The formatting
 * tests concentrate on rounding and on zero, the reading tests on what is refused and why. The
 * tests share no state and can run in any order.
 */
#include "core/numtext.h"

#include <QTest>
#include <limits>

using namespace pultavo;

namespace {
// As an amount this is 922 337 203 685 477,5807. Min lies one ten-thousandth further from zero, so
// its magnitude does not fit in qint64 and code under test cannot simply negate it.
constexpr qint64 Max = std::numeric_limits<qint64>::max();
constexpr qint64 Min = std::numeric_limits<qint64>::min();
// Takes ten-thousandths, not whole units: raw(r(3)) is three, raw(3) is 0.0003.
Currency raw(qint64 r) { return Currency::fromRaw(r); }
// A value in ten-thousandths: r(1234, 5000) is 1234.5.
qint64 r(qint64 whole, qint64 tenThousandths = 0) { return whole * Currency::Scale + tenThousandths; }
} // namespace

// QtTest runs the private slots, calling X_data before X and X once per row; a slot without a
// _data partner runs once. Several slots carry the name of the function they test and hide it
// inside the class, which is why those calls are written with pultavo:: in front.
class TestNumText : public QObject {
    Q_OBJECT
private slots:
    // The pattern column is an int because the enum is cast on the way in and cast back in the
    // test body. Row names start with the pattern's text, so a failure shows which format broke.
    void formatNumber_data()
    {
        QTest::addColumn<int>("pattern");
        QTest::addColumn<qint64>("value");
        QTest::addColumn<QString>("expected");
        const int grouped2 = int(Pattern::Grouped2);
        QTest::newRow("### ##0.00: groups") << grouped2 << r(1234, 5000) << "1 234,50";
        QTest::newRow("### ##0.00: zero") << grouped2 << r(0) << "0,00";
        // The minus stands before the whole r(). Written as r(-1234, 5000) the fraction would be
        // added towards zero and give -1233.5.
        QTest::newRow("### ##0.00: negative") << grouped2 << -r(1234, 5000) << "-1 234,50";
        QTest::newRow("### ##0.00: below 1") << grouped2 << r(0, 5000) << "0,50";
        // r(1, 50) is 1.0050, exactly half a cent above 1.00, and must go up. The next row,
        // 1.0049, must go down, and -1.0050 must go away from zero to -1,01.
        QTest::newRow("### ##0.00: half up") << grouped2 << r(1, 50) << "1,01";
        QTest::newRow("### ##0.00: below half") << grouped2 << r(1, 49) << "1,00";
        QTest::newRow("### ##0.00: negative half away") << grouped2 << -r(1, 50) << "-1,01";
        // 999.9950 rounds to 1000.00, so the digits have to be grouped after rounding; grouping
        // 999 first would lose the separator.
        QTest::newRow("### ##0.00: carry into thousands") << grouped2 << r(999, 9950) << "1 000,00";
        // -0.0049 rounds to 0.00. The sign has to be decided from the rounded value, or the text
        // would be -0,00.
        QTest::newRow("### ##0.00: negative to zero, no minus") << grouped2 << -r(0, 49) << "0,00";
        QTest::newRow("### ##0.00: millions") << grouped2 << r(1234567, 8900) << "1 234 567,89";
        // The fraction ,5807 rounds to ,58. Adding half a cent (50) to this raw value before
        // dividing would overflow qint64, so the row guards the rounding method as well as the
        // grouping.
        QTest::newRow("### ##0.00: largest") << grouped2 << Max << "922 337 203 685 477,58";
        QTest::newRow("### ##0.00: smallest") << grouped2 << Min << "-922 337 203 685 477,58";
        // This pattern and the one in the next row are separate enum values but must give the same
        // text as Grouped2, including the 0 before the comma for amounts below one.
        QTest::newRow("### ##0.#0: as ### ##0.00") << int(Pattern::Grouped2Hash) << r(0, 4) << "0,00";
        QTest::newRow("# ### ##0.00: as ### ##0.00") << int(Pattern::Grouped2Print) << r(12345) << "12 345,00";
        const int noInt2 = int(Pattern::NoInt2);
        // Here an integer part of zero is left out, so 0.5 is ,50 and zero is ,00. A negative
        // amount below one still keeps its minus, as in -,25.
        QTest::newRow("### ###.#0: below 1") << noInt2 << r(0, 5000) << ",50";
        QTest::newRow("### ###.#0: zero") << noInt2 << r(0) << ",00";
        QTest::newRow("### ###.#0: groups") << noInt2 << r(1234, 5000) << "1 234,50";
        // 0.9950 rounds to 1.00 and so gains an integer digit: whether to leave the integer part
        // out depends on the rounded value.
        QTest::newRow("### ###.#0: rounds up to 1") << noInt2 << r(0, 9950) << "1,00";
        QTest::newRow("### ###.#0: negative below 1") << noInt2 << -r(0, 2500) << "-,25";
        const int wholeGrouped = int(Pattern::WholeGrouped);
        QTest::newRow("### ### ###: groups") << wholeGrouped << r(10000) << "10 000";
        QTest::newRow("### ### ###: zero is empty") << wholeGrouped << r(0) << "";
        // Empty text follows from the rounded value, not from an exact zero: 0.4999 rounds to 0
        // and gives nothing, while 0.5000 rounds to 1 and is shown.
        QTest::newRow("### ### ###: rounds to zero") << wholeGrouped << r(0, 4999) << "";
        QTest::newRow("### ### ###: negative rounds to zero") << wholeGrouped << -r(0, 4999) << "";
        QTest::newRow("### ### ###: half up") << wholeGrouped << r(0, 5000) << "1";
        QTest::newRow("### ### ###: negative half away") << wholeGrouped << -r(2, 5000) << "-3";
        QTest::newRow("### ### ###: millions") << wholeGrouped << r(1234567) << "1 234 567";
        // Unlike the blank patterns, this one shows a zero as 0. The commas in the pattern mark
        // groups, yet the separator written is a space.
        const int thousands = int(Pattern::WholeThousands);
        QTest::newRow("###,###,##0: zero") << thousands << r(0) << "0";
        QTest::newRow("###,###,##0: groups by space") << thousands << r(4000) << "4 000";
        QTest::newRow("###,###,##0: negative") << thousands << -r(1500) << "-1 500";
        QTest::newRow("###,###,##0: half up") << thousands << r(999, 5000) << "1 000";
        QTest::newRow("###,###,##0: negative to zero") << thousands << -r(0, 4000) << "0";
        const int plain2 = int(Pattern::Plain2);
        QTest::newRow("###0.00: no groups") << plain2 << r(1234, 5000) << "1234,50";
        QTest::newRow("###0.00: zero") << plain2 << r(0) << "0,00";
        QTest::newRow("###0.00: half up") << plain2 << r(0, 50) << "0,01";
        // 12.3450 is a tie in the third decimal, so it goes away from zero to -12,35.
        QTest::newRow("###0.00: negative") << plain2 << -r(12, 3450) << "-12,35";
        const int wholeBlank = int(Pattern::WholeBlank);
        QTest::newRow("######: no groups") << wholeBlank << r(123456) << "123456";
        // Same zero rule as WholeGrouped but without separators: both 0 and 0.4999 give empty
        // text, and 2.5 gives 3.
        QTest::newRow("######: zero is empty") << wholeBlank << r(0) << "";
        QTest::newRow("######: rounds to zero") << wholeBlank << r(0, 4999) << "";
        QTest::newRow("######: half up") << wholeBlank << r(2, 5000) << "3";
        QTest::newRow("######: negative") << wholeBlank << -r(1234) << "-1234";
        const int spaced = int(Pattern::WholeSpacedBlank);
        QTest::newRow("# ### ###: groups") << spaced << r(1234567) << "1 234 567";
        QTest::newRow("# ### ###: zero is empty") << spaced << r(0) << "";
        // 999 and 1000 sit on either side of the first separator; a leading space before 999 would
        // show a group opened too early.
        QTest::newRow("# ### ###: 999") << spaced << r(999) << "999";
        QTest::newRow("# ### ###: 1000") << spaced << r(1000) << "1 000";
    }
    void formatNumber()
    {
        QFETCH(int, pattern);
        QFETCH(qint64, value);
        QFETCH(QString, expected);
        QCOMPARE(pultavo::formatNumber(raw(value), Pattern(pattern)), expected);
    }

    // The double overload has its own table because a double can hold more decimals and larger
    // values than Currency, and converting to Currency first would change some results.
    void formatDouble_data()
    {
        QTest::addColumn<int>("pattern");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("sum in floating point") << int(Pattern::Grouped2) << 0.1 + 0.2 << "0,30";
        // The double nearest to 1.005 lies slightly below it, so rounding the binary value would
        // give 1,00. The expected 1,01 requires rounding the decimal number as it is written.
        QTest::newRow("decimal half") << int(Pattern::Grouped2) << 1.005 << "1,01";
        QTest::newRow("negative half") << int(Pattern::WholeBlank) << -2.5 << "-3";
        // Going through four decimals would turn 2.49996 into 2.5000 and then into 3. One rounding
        // straight to a whole number gives 2.
        QTest::newRow("whole: rounded once, not via four decimals") << int(Pattern::WholeBlank) << 2.49996 << "2";
        QTest::newRow("whole: just below a half is empty") << int(Pattern::WholeBlank) << 0.49999 << "";
        // The same trap with two decimals: 1.004999 becomes 1.0050 at four decimals and would then
        // end as 1,01.
        QTest::newRow("two decimals: rounded once") << int(Pattern::Plain2) << 1.004999 << "1,00";
        QTest::newRow("two decimals: negative rounded once") << int(Pattern::Grouped2) << -1.004999 << "-1,00";
        QTest::newRow("zero") << int(Pattern::WholeBlank) << 0.0 << "";
        // 1e18 is over a thousand times the largest Currency, about 9.2e14, and must still be
        // written in full instead of being cut off or refused.
        QTest::newRow("beyond Currency, whole") << int(Pattern::WholeThousands) << 1e18 << "1 000 000 000 000 000 000";
        QTest::newRow("beyond Currency, decimals") << int(Pattern::Plain2) << -2e15 << "-2000000000000000,00";
        // NaN has no digits to show, so the result is empty text, even for a pattern that writes
        // zero as 0,00.
        QTest::newRow("not a number") << int(Pattern::Grouped2) << std::numeric_limits<double>::quiet_NaN() << "";
    }
    void formatDouble()
    {
        QFETCH(int, pattern);
        QFETCH(double, value);
        QFETCH(QString, expected);
        QCOMPARE(pultavo::formatNumber(value, Pattern(pattern)), expected);
    }

    // The box form writes as many decimals as the value needs, up to four, with no group
    // separators and no trailing zeros: 12.5000 is 12,5 and 3.0000 is 3.
    void boxForm_data()
    {
        QTest::addColumn<qint64>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("12,5") << r(12, 5000) << "12,5";
        QTest::newRow("3") << r(3) << "3";
        QTest::newRow("0") << r(0) << "0";
        QTest::newRow("-0,25") << -r(0, 2500) << "-0,25";
        // r(1, 1) is 10001 ten-thousandths. The zeros between the comma and the last digit must
        // stay, or 1,0001 would read as 1,1.
        QTest::newRow("four decimals") << r(1, 1) << "1,0001";
        QTest::newRow("no grouping") << r(1234567) << "1234567";
        QTest::newRow("smallest") << Min << "-922337203685477,5808";
    }
    void boxForm()
    {
        QFETCH(qint64, value);
        QFETCH(QString, expected);
        QCOMPARE(pultavo::boxForm(raw(value)), expected);
        // The box form always reads back as the same value.
        QCOMPARE(strictCurrency(expected), std::optional<Currency>(raw(value)));
    }

    // The double overload returns an optional because a double may lie outside the range of
    // Currency: 1e300 gives nullopt. Other values are rounded to four decimals first, so 1.23456
    // becomes 1,2346 and -0.00004 becomes 0 with no minus.
    void boxFormOfDouble()
    {
        QCOMPARE(pultavo::boxForm(12.5), std::optional<QString>(QStringLiteral("12,5")));
        QCOMPARE(pultavo::boxForm(1.23456), std::optional<QString>(QStringLiteral("1,2346")));
        QCOMPARE(pultavo::boxForm(-0.00004), std::optional<QString>(QStringLiteral("0")));
        QCOMPARE(pultavo::boxForm(1e300), std::nullopt);
    }

    // The columns accepted and numberForm differ just in the overflow rows, where the text is well
    // formed but the amount does not fit. For refused rows the value column is a filler that the
    // test never compares.
    void strictConversion_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<bool>("numberForm"); // a number, though perhaps too large
        QTest::addColumn<qint64>("value");
        QTest::newRow("plain") << "12" << true << true << r(12);
        QTest::newRow("decimal comma") << "12,5" << true << true << r(12, 5000);
        QTest::newRow("grouped") << "1 234,5" << true << true << r(1234, 5000);
        QTest::newRow("grouped by no-break space") << QStringLiteral("1\u00A0234") << true << true << r(1234);
        QTest::newRow("two groups") << "12 345 678" << true << true << r(12345678);
        QTest::newRow("blanks and sign") << " -3 " << true << true << -r(3);
        QTest::newRow("plus sign") << "+7" << true << true << r(7);
        QTest::newRow("no integer digit") << ",5" << true << true << r(0, 5000);
        QTest::newRow("trailing comma") << "12," << true << true << r(12);
        // 0.00005 is half of the smallest step, so it rounds away from zero to one ten-thousandth.
        // 0.000049999 falls short of the half and becomes 0, yet is still accepted.
        QTest::newRow("rounded to four decimals") << "0,00005" << true << true << r(0, 1);
        QTest::newRow("negative rounded away") << "-0,00005" << true << true << -r(0, 1);
        QTest::newRow("below half") << "0,000049999" << true << true << r(0);
        QTest::newRow("largest") << "922337203685477,5807" << true << true << Max;
        QTest::newRow("smallest") << "-922 337 203 685 477,5808" << true << true << Min;
        QTest::newRow("point refused") << "12.5" << false << false << r(0);
        QTest::newRow("letters refused") << "abc" << false << false << r(0);
        QTest::newRow("trailing letters refused") << "12a" << false << false << r(0);
        QTest::newRow("exponent refused") << "1e3" << false << false << r(0);
        QTest::newRow("empty refused") << "" << false << false << r(0);
        QTest::newRow("blanks only refused") << "   " << false << false << r(0);
        QTest::newRow("lone sign refused") << "-" << false << false << r(0);
        QTest::newRow("lone comma refused") << "," << false << false << r(0);
        QTest::newRow("two commas refused") << "1,2,3" << false << false << r(0);
        // After a separator exactly three digits must follow, and the first group may have one to
        // three digits once a separator is used. So 12 34 and 1234 567 are refused, while 1234567
        // without blanks would not break this rule.
        QTest::newRow("bad group refused") << "12 34" << false << false << r(0);
        QTest::newRow("long first group refused") << "1234 567" << false << false << r(0);
        QTest::newRow("double space refused") << "1  234" << false << false << r(0);
        QTest::newRow("space in decimals refused") << "1,234 5" << false << false << r(0);
        QTest::newRow("sign after digits refused") << "3-" << false << false << r(0);
        QTest::newRow("overflow refused") << "922337203685478" << false << true << r(0);
        // The fifth decimal is a tie, so ,58075 rounds up to ,5808, one step above Max. The range
        // therefore has to be checked after rounding, not before.
        QTest::newRow("rounding into overflow refused") << "922337203685477,58075" << false << true << r(0);
        QTest::newRow("huge refused") << QString(40, u'9') << false << true << r(0);
    }
    void strictConversion()
    {
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        QFETCH(bool, numberForm);
        QFETCH(qint64, value);
        const std::optional<Currency> c = strictCurrency(text);
        const std::optional<double> d = strictDouble(text);
        QCOMPARE(c.has_value(), accepted);
        // strictDouble must accept exactly the texts strictCurrency accepts. Forty nines would fit
        // in a double but are refused here too.
        QCOMPARE(d.has_value(), accepted);
        QCOMPARE(isStrictNumberForm(text), numberForm);
        if (accepted) {
            QCOMPARE(c->raw(), value);
            // The double must equal the rounded Currency, not the typed digits: 0,00005 has to
            // come back as 0.0001.
            QCOMPARE(*d, raw(value).toDouble());
        }
    }

    // readTypedNumber is more lenient than strictCurrency: one point may stand for the decimal
    // comma, and empty text has a kind of its own instead of being refused.
    void typedNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("kind");
        QTest::addColumn<qint64>("value");
        const int empty = int(TypedNumber::Kind::Empty);
        const int number = int(TypedNumber::Kind::Number);
        const int notANumber = int(TypedNumber::Kind::NotANumber);
        const int tooLarge = int(TypedNumber::Kind::TooLarge);
        QTest::newRow("empty counts as zero") << "" << empty << r(0);
        QTest::newRow("blanks only are empty") << "  " << empty << r(0);
        QTest::newRow("decimal comma") << "4,5" << number << r(4, 5000);
        QTest::newRow("point for the comma") << "4.5" << number << r(4, 5000);
        QTest::newRow("point with groups") << "1 234.5" << number << r(1234, 5000);
        QTest::newRow("point, no integer digit") << ".25" << number << r(0, 2500);
        QTest::newRow("negative with a point") << "-0.5" << number << -r(0, 5000);
        QTest::newRow("two points") << "1.2.3" << notANumber << r(0);
        // The point is a decimal mark here, never a group separator, so 1.234,5 has two decimal
        // marks and is not a number.
        QTest::newRow("point and comma") << "1.234,5" << notANumber << r(0);
        QTest::newRow("letters") << "abc" << notANumber << r(0);
        QTest::newRow("digits then letters") << "4db" << notANumber << r(0);
        QTest::newRow("lone point") << "." << notANumber << r(0);
        QTest::newRow("beyond the range") << "99999999999999999" << tooLarge << r(0);
        QTest::newRow("beyond the range with a point") << "99999999999999999.5" << tooLarge << r(0);
    }
    void typedNumber()
    {
        QFETCH(QString, text);
        QFETCH(int, kind);
        QFETCH(qint64, value);
        const TypedNumber n = readTypedNumber(text);
        QCOMPARE(int(n.kind), kind);
        // Checked for each kind: whatever is not a Number must carry the value zero, so a caller
        // that reads value without looking at kind gets 0.
        QCOMPARE(n.value.raw(), value);
        QCOMPARE(n.isNumber(), kind == int(TypedNumber::Kind::Number));
        // Empty is neither a number nor refused, so the two predicates are not opposites; code
        // that needs an actual number has to ask isNumber.
        QCOMPARE(n.refused(), kind == int(TypedNumber::Kind::NotANumber) || kind == int(TypedNumber::Kind::TooLarge));
    }

    // lazaSzam never refuses text. It skips blanks, reads as far as the characters form a number,
    // ignores the rest and gives 0 when no number starts the text. In 1 234,-Ft the blank is
    // skipped and the comma ends the reading, leaving 1234.
    void lazaSzam_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::newRow("amount with Ft") << "1 234,-Ft" << 1234.0;
        QTest::newRow("Ft alone") << ",-Ft" << 0.0;
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("decimal comma ends 0,5") << "0,5" << 0.0;
        // The comma is no decimal mark here: 12,5 yields 12, where strictCurrency would yield
        // 12.5. The two readers cannot be swapped for each other.
        QTest::newRow("decimal comma ends 12,5") << "12,5" << 12.0;
        QTest::newRow("point") << "12.5" << 12.5;
        QTest::newRow("blanks anywhere") << " \t1 2\r\n3 .5" << 123.5;
        QTest::newRow("sign") << "-  42" << -42.0;
        QTest::newRow("plus") << "+42" << 42.0;
        QTest::newRow("exponent") << "1.5E3" << 1500.0;
        // D works like E as the exponent letter, in either case: 25d-1 is 25 times 0.1, or 2.5. An
        // exponent letter without digits is dropped, so 7e is 7.
        QTest::newRow("D exponent, negative") << "25d-1" << 2.5;
        QTest::newRow("exponent without digits") << "7e" << 7.0;
        QTest::newRow("leading point") << ".25" << 0.25;
        QTest::newRow("letters first") << "abc12" << 0.0;
        QTest::newRow("second sign ends") << "--5" << 0.0;
        QTest::newRow("second point ends") << "1.2.3" << 1.2;
        QTest::newRow("overflow is infinite") << "1e999" << std::numeric_limits<double>::infinity();
        QTest::newRow("underflow is zero") << "1e-999" << 0.0;
    }
    void lazaSzam()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        QCOMPARE(pultavo::lazaSzam(text), value);
    }

    // wholeNumber32 judges a finished text, isNumericEntry one still being typed. A lone sign
    // passes just the second, since digits may follow, and so does 2147483648, as it checks
    // characters and not range. Blanks at the ends pass just the first.
    void wholeNumbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("whole");     // wholeNumber32 accepts
        QTest::addColumn<int>("value");
        QTest::addColumn<bool>("typing");    // isNumericEntry
        QTest::newRow("plain") << "979" << true << 979 << true;
        QTest::newRow("negative") << "-12" << true << -12 << true;
        QTest::newRow("plus") << "+12" << true << 12 << true;
        QTest::newRow("blanks at the ends") << " 979 " << true << 979 << false;
        QTest::newRow("largest") << "2147483647" << true << 2147483647 << true;
        // Written as a subtraction because 2147483648 does not fit in int, so the literal with a
        // minus in front would have a wider type.
        QTest::newRow("smallest") << "-2147483648" << true << int(-2147483647 - 1) << true;
        QTest::newRow("too large") << "2147483648" << false << 0 << true;
        QTest::newRow("far too large") << "99999999999999999999999" << false << 0 << true;
        QTest::newRow("lone minus") << "-" << false << 0 << true;
        QTest::newRow("lone plus") << "+" << false << 0 << true;
        QTest::newRow("decimal comma") << "9,5" << false << 0 << false;
        QTest::newRow("letters") << "12a" << false << 0 << false;
        QTest::newRow("inner blank") << "1 2" << false << 0 << false;
        // These are Arabic-Indic digits, which Qt's QChar::isDigit also counts as digits; both
        // functions must accept ASCII 0 to 9 alone.
        QTest::newRow("non-ASCII digits") << QStringLiteral("\u0661\u0662") << false << 0 << false;
        QTest::newRow("empty") << "" << false << 0 << false;
    }
    void wholeNumbers()
    {
        QFETCH(QString, text);
        QFETCH(bool, whole);
        QFETCH(int, value);
        QFETCH(bool, typing);
        const std::optional<std::int32_t> n = wholeNumber32(text);
        QCOMPARE(n.has_value(), whole);
        if (whole) QCOMPARE(*n, value);
        QCOMPARE(isNumericEntry(text), typing);
    }

    // Both functions pad the two-decimal text on the left to the given width and blank an exact
    // zero. They part on amounts that merely round to zero: for 0.0040 oszlopSzoveg gives nine
    // blanks, oszlopSzovegExactZero gives 0,00 after five blanks.
    void columnTexts_data()
    {
        QTest::addColumn<qint64>("value");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("fogyasColumn");
        QTest::newRow("one leading space") << r(1234, 5000) << 9 << " 1 234,50" << " 1 234,50";
        // The text has ten characters for a width of nine and is left whole: the width is a
        // minimum, and cutting would drop digits of an amount.
        QTest::newRow("ten characters unpadded") << r(123456, 7800) << 9 << "123 456,78" << "123 456,78";
        QTest::newRow("value column of 11") << r(12345) << 11 << "  12 345,00" << "  12 345,00";
        QTest::newRow("zero is blank") << r(0) << 9 << "         " << "         ";
        QTest::newRow("rounds to zero: blank, Fogyás shows it") << r(0, 40) << 9 << "         " << "     0,00";
        QTest::newRow("negative rounds to zero") << -r(0, 40) << 9 << "         " << "     0,00";
        QTest::newRow("rounds up to a cent") << r(0, 50) << 9 << "     0,01" << "     0,01";
        QTest::newRow("negative") << -r(2) << 9 << "    -2,00" << "    -2,00";
        QTest::newRow("zero width") << r(1) << 0 << "1,00" << "1,00";
    }
    void columnTexts()
    {
        QFETCH(qint64, value);
        QFETCH(int, width);
        QFETCH(QString, column);
        QFETCH(QString, fogyasColumn);
        QCOMPARE(oszlopSzoveg(raw(value), width), column);
        QCOMPARE(oszlopSzovegExactZero(raw(value), width), fogyasColumn);
    }

    // Width is a minimum here as well: 7 becomes four blanks and the digit, while 123456 passes a
    // width of 5 unchanged.
    void padLeft_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("padded");
        QTest::newRow("record 7") << "7" << 5 << "    7";
        QTest::newRow("four digits") << "1234" << 5 << " 1234";
        QTest::newRow("five digits") << "12345" << 5 << "12345";
        QTest::newRow("longer unchanged") << "123456" << 5 << "123456";
        QTest::newRow("empty") << "" << 3 << "   ";
    }
    void padLeft()
    {
        QFETCH(QString, text);
        QFETCH(int, width);
        QFETCH(QString, padded);
        QCOMPARE(pultavo::padLeft(text, width), padded);
    }

    // The two texts differ in more than their ending. ftLabel shows 0 for amounts below one,
    // negatives included, while ftTotal rounds and keeps the sign: 0.6 gives 0,-Ft but 1 Ft. and
    // -1500 gives 0,-Ft but -1 500 Ft.
    void moneyTexts_data()
    {
        QTest::addColumn<qint64>("value");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("total");
        QTest::newRow("10 000") << r(10000) << "10 000,-Ft" << "10 000 Ft.";
        QTest::newRow("zero") << r(0) << "0,-Ft" << "0 Ft.";
        QTest::newRow("a fraction of a forint") << r(0, 6000) << "0,-Ft" << "1 Ft.";
        QTest::newRow("negative") << -r(1500) << "0,-Ft" << "-1 500 Ft.";
        QTest::newRow("exactly one") << r(1) << "1,-Ft" << "1 Ft.";
        QTest::newRow("half rounds up") << r(2, 5000) << "3,-Ft" << "3 Ft.";
        QTest::newRow("negative half rounds away") << -r(2, 5000) << "0,-Ft" << "-3 Ft.";
        QTest::newRow("millions") << r(1234567, 4999) << "1 234 567,-Ft" << "1 234 567 Ft.";
    }
    void moneyTexts()
    {
        QFETCH(qint64, value);
        QFETCH(QString, label);
        QFETCH(QString, total);
        QCOMPARE(ftLabel(raw(value)), label);
        QCOMPARE(ftTotal(raw(value)), total);
    }

    // This overload takes whole forints, not ten-thousandths, so 4000 means 4 000 Ft. The smallest
    // 64-bit value is included because its magnitude cannot be formed by negating it.
    void ftTotalOfForints_data()
    {
        QTest::addColumn<qint64>("forints");
        QTest::addColumn<QString>("text");
        QTest::newRow("4 000") << qint64(4000) << "4 000 Ft.";
        QTest::newRow("0") << qint64(0) << "0 Ft.";
        QTest::newRow("-1 500") << qint64(-1500) << "-1 500 Ft.";
        QTest::newRow("smallest 64-bit") << Min << "-9 223 372 036 854 775 808 Ft.";
    }
    void ftTotalOfForints()
    {
        QFETCH(qint64, forints);
        QFETCH(QString, text);
        // qint64 is long long, while std::int64_t is plain long on some platforms; the cast
        // selects the integer overload by its exact type.
        QCOMPARE(ftTotal(std::int64_t(forints)), text);
    }

    void shortDates()
    {
        QCOMPARE(shortDate(QDate(2026, 3, 5)), QStringLiteral("2026.03.05"));
        QCOMPARE(shortDate(QDate(2026, 3, 5)).size(), 10);
        QCOMPARE(parseShortDate(QStringLiteral("2026.03.05")), std::optional<QDate>(QDate(2026, 3, 5)));
        QCOMPARE(parseShortDate(shortDate(QDate(2024, 2, 29))), std::optional<QDate>(QDate(2024, 2, 29)));
        // Seconds are cut off, not rounded: 22:07:59 stays 22:07.
        QCOMPARE(dateTimeText(QDateTime(QDate(2026, 3, 5), QTime(22, 7, 59))), QStringLiteral("2026.03.05 22:07"));
        // Every date and time of day written digit by digit as the general
        // formatter writes them.
        for (const QDate& d : {QDate(1899, 12, 30), QDate(1000, 1, 1), QDate(9999, 12, 31), QDate(999, 5, 6),
                               QDate(2024, 10, 9), QDate()})
            QCOMPARE(shortDate(d), d.toString(QStringLiteral("yyyy.MM.dd")));
        for (const QTime& t : {QTime(0, 5), QTime(9, 0), QTime(23, 59, 59, 999)})
            QCOMPARE(dateTimeText(QDate(2026, 1, 2), t),
                     QDateTime(QDate(2026, 1, 2), t).toString(QStringLiteral("yyyy.MM.dd HH:mm")));
        // An invalid date empties the whole text; the valid time is not shown by itself.
        QCOMPARE(dateTimeText(QDate(), QTime(1, 2)), QString());
    }

    // parseShortDate takes nothing but the ten-character form that shortDate writes. The row of
    // ten blanks has the right length, so a length check alone would not refuse it.
    void shortDateRefuses_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("impossible day") << "2026.02.30";
        QTest::newRow("one-digit month") << "2026.3.05";
        QTest::newRow("trailing dot") << "2026.03.05.";
        QTest::newRow("blank") << "          ";
        QTest::newRow("other separator") << "2026-03-05";
    }
    void shortDateRefuses()
    {
        QFETCH(QString, text);
        QCOMPARE(parseShortDate(text), std::nullopt);
    }

    // parseUserDate forgives what people type: blanks after dots and at the ends, one-digit months
    // and days, and one trailing dot. The year must still come first with four digits, and the day
    // must exist in the calendar.
    void userDates_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("date"); // invalid: refused
        QTest::newRow("short form") << "2026.03.05" << QDate(2026, 3, 5);
        QTest::newRow("trailing dot") << "2026.03.05." << QDate(2026, 3, 5);
        QTest::newRow("blanks after the dots") << "2026. 12. 15." << QDate(2026, 12, 15);
        QTest::newRow("one-digit parts") << "2026.3.5" << QDate(2026, 3, 5);
        QTest::newRow("blanks at the ends") << "  2026.03.05  " << QDate(2026, 3, 5);
        QTest::newRow("leap day") << "2024.02.29" << QDate(2024, 2, 29);
        QTest::newRow("impossible day") << "2026.02.30" << QDate();
        QTest::newRow("month 13") << "2026.13.01" << QDate();
        QTest::newRow("no leap day") << "2025.02.29" << QDate();
        QTest::newRow("two-digit year") << "26.03.05" << QDate();
        QTest::newRow("day first") << "05.03.2026" << QDate();
        QTest::newRow("two trailing dots") << "2026.03.05.." << QDate();
        QTest::newRow("empty") << "" << QDate();
    }
    void userDates()
    {
        QFETCH(QString, text);
        QFETCH(QDate, date);
        const std::optional<QDate> parsed = parseUserDate(text);
        // An invalid QDate in the table stands for a refusal, so its validity doubles as the
        // expected has_value.
        QCOMPARE(parsed.has_value(), date.isValid());
        if (parsed) QCOMPARE(*parsed, date);
    }
};

// Generates a main with a QCoreApplication, so no display is needed. The moc include below it is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestNumText)
#include "tst_numtext.moc"
