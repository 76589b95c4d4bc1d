/*
 * Tests a money type that counts ten-thousandths in a signed 64-bit integer, so raw 10000 is one
 * unit. Most cases are tables of raw inputs and expected raw results, which keeps the comparisons
 * exact. They run through sums, products, conversion from double and from decimal digits, and
 * rounding; halves go away from zero in all of them. A result outside the 64-bit range must be
 * refused, by an empty optional from the checked functions and by a CurrencyOverflow from the
 * operators. The tests share no state, so their order does not matter.
 */
#include "core/currency.h"

#include <QTest>
#include <limits>

using pultavo::Currency;
using pultavo::CurrencyOverflow;

namespace {
// As an amount this is 922337203685477.5807, the largest one that can be held.
constexpr qint64 Max = std::numeric_limits<qint64>::max();
constexpr qint64 Min = std::numeric_limits<qint64>::min();
// Takes the count as it is, without scaling: raw(1000) is 0.1, whereas Currency::fromUnits(1) has
// the raw value 10000.
Currency raw(std::int64_t r) { return Currency::fromRaw(r); }
} // namespace

class TestCurrency : public QObject {
    Q_OBJECT
private slots:
    void sumsAreExact()
    {
        // 0.1 + 0.2 is exactly 0.3, unlike in binary floating point.
        QCOMPARE((raw(1000) + raw(2000)).raw(), 3000);
        QCOMPARE((raw(1000) - raw(2500)).raw(), -1500);
        // The sum also relies on a default Currency being zero. Ten times 0.1 must give exactly 1,
        // where adding doubles ends at 0.9999999999999999.
        Currency total;
        for (int i = 0; i < 10; ++i) total += raw(1000);
        QCOMPARE(total, Currency::fromUnits(1).value());
    }

    // Multiplying two raw values applies the scale twice, so the product is divided by 10000 once
    // and rounded there. For 12.5 x 430 that is 125000 x 4300000 / 10000 = 53750000, or 5375.
    void productRounds_data()
    {
        QTest::addColumn<qint64>("a");
        QTest::addColumn<qint64>("b");
        QTest::addColumn<qint64>("expected");
        QTest::newRow("exact: 2.5 x 3") << qint64(25000) << qint64(30000) << qint64(75000);
        QTest::newRow("price of 12.5 units at 430") << qint64(125000) << qint64(4300000) << qint64(53750000);
        // 0.0001 x 0.5 = 0.00005: half, away from zero.
        QTest::newRow("half up") << qint64(1) << qint64(5000) << qint64(1);
        // -1 x 5000 / 10000 is -0.5, which goes to -1. Adding a half and rounding down would give
        // 0 instead.
        QTest::newRow("half down when negative") << qint64(-1) << qint64(5000) << qint64(-1);
        QTest::newRow("below half") << qint64(1) << qint64(4999) << qint64(0);
        // Integer division that rounds down would give -1 here; -0.4999 has to become 0.
        QTest::newRow("below half negative") << qint64(-1) << qint64(4999) << qint64(0);
        // 1.2345 x 0.3333 = 0.41145885 -> 0.4115
        QTest::newRow("four decimals") << qint64(12345) << qint64(3333) << qint64(4115);
        QTest::newRow("negative times negative") << qint64(-12345) << qint64(-3333) << qint64(4115);
        QTest::newRow("remainder -2 at 350") << qint64(-20000) << qint64(3500000) << qint64(-7000000);
    }
    void productRounds()
    {
        QFETCH(qint64, a);
        QFETCH(qint64, b);
        QFETCH(qint64, expected);
        QCOMPARE((raw(a) * raw(b)).raw(), expected);
        // The factors are swapped as well, so each row also checks that their order makes no
        // difference to the rounding.
        QCOMPARE(Currency::checkedMul(raw(b), raw(a))->raw(), expected);
    }

    void largeProductIsExactBeforeRounding()
    {
        // 900 000 000 x 10 000 = 9e12: the intermediate raw product (9e12 x 1e8)
        // is far beyond 64 bits.
        const Currency a = Currency::fromUnits(900000000).value();
        const Currency b = Currency::fromUnits(10000).value();
        // The raw factors are 9e12 and 1e8. Their product 9e20 exceeds the 64-bit limit of about
        // 9.2e18, but the scaled result 9e16 fits, so only the final value may be judged for
        // overflow.
        QCOMPARE((a * b), Currency::fromUnits(9000000000000).value());
    }

    void overflowGivesNothing_data()
    {
        QTest::addColumn<int>("op"); // 0 add, 1 sub, 2 mul, 3 neg
        QTest::addColumn<qint64>("a");
        QTest::addColumn<qint64>("b");
        QTest::newRow("add") << 0 << Max << qint64(1);
        QTest::newRow("add negative") << 0 << Min << qint64(-1);
        QTest::newRow("sub") << 1 << Min << qint64(1);
        QTest::newRow("sub negative") << 1 << Max << qint64(-1);
        // Raw 20000 is the factor 2, so the result is twice the largest amount and still too big
        // after scaling back.
        QTest::newRow("mul") << 2 << Max << qint64(20000);
        QTest::newRow("mul negative") << 2 << Min << qint64(20000);
        // The negative range reaches one further than the positive one, so -Min would be Max + 1.
        // The second operand is not used in this row.
        QTest::newRow("neg of min") << 3 << Min << qint64(0);
    }
    void overflowGivesNothing()
    {
        QFETCH(int, op);
        QFETCH(qint64, a);
        QFETCH(qint64, b);
        std::optional<Currency> checked;
        switch (op) {
        case 0: checked = Currency::checkedAdd(raw(a), raw(b)); break;
        case 1: checked = Currency::checkedSub(raw(a), raw(b)); break;
        case 2: checked = Currency::checkedMul(raw(a), raw(b)); break;
        default: checked = Currency::checkedNeg(raw(a)); break;
        }
        // The checked function must report the overflow by an empty optional; the switch below
        // sends the same operands through the operator, which must throw.
        QVERIFY(!checked.has_value());
        switch (op) {
        case 0: QVERIFY_THROWS_EXCEPTION(CurrencyOverflow, raw(a) + raw(b)); break;
        case 1: QVERIFY_THROWS_EXCEPTION(CurrencyOverflow, raw(a) - raw(b)); break;
        case 2: QVERIFY_THROWS_EXCEPTION(CurrencyOverflow, raw(a) * raw(b)); break;
        default: QVERIFY_THROWS_EXCEPTION(CurrencyOverflow, -raw(a)); break;
        }
    }

    // Counterpart to overflowGivesNothing(): results that land exactly on a limit are valid and
    // must not be refused.
    void edgesOfTheRangeStillWork()
    {
        QCOMPARE(Currency::checkedAdd(raw(Max - 1), raw(1))->raw(), Max);
        QCOMPARE(Currency::checkedSub(raw(Min + 1), raw(1))->raw(), Min);
        QCOMPARE(Currency::checkedNeg(raw(Max))->raw(), -Max);
        // Multiplying by 1 has to return Min itself, although Min x 10000 does not fit into 64
        // bits before it is scaled back.
        QCOMPARE(Currency::checkedMul(raw(Min), raw(Currency::Scale))->raw(), Min);
    }

    // Values are rounded to four decimals as their decimal notation reads, not as the binary value
    // lies. A half in the fifth decimal goes away from zero.
    void fromDouble_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<qint64>("expected");
        QTest::newRow("12.5") << 12.5 << qint64(125000);
        QTest::newRow("-0.25") << -0.25 << qint64(-2500);
        QTest::newRow("0.1") << 0.1 << qint64(1000);
        QTest::newRow("half up at 5th decimal") << 0.00005 << qint64(1);
        QTest::newRow("half away from zero, negative") << -0.00005 << qint64(-1);
        QTest::newRow("below half") << 0.000049 << qint64(0);
        // Binary 1.00005 lies just below the half; its decimal is what counts.
        QTest::newRow("decimal half, binary below") << 1.00005 << qint64(10001);
        QTest::newRow("2.675") << 2.675 << qint64(26750);
        // Doubles of this size lie about 0.000015 apart, finer than one ten-thousandth, so all
        // four decimals can still be recovered.
        QTest::newRow("large") << 123456789012.3456 << qint64(1234567890123456);
        // Too small to count is not an error: the result is zero, not an empty optional.
        QTest::newRow("tiny") << 1e-300 << qint64(0);
    }
    void fromDouble()
    {
        QFETCH(double, value);
        QFETCH(qint64, expected);
        const std::optional<Currency> c = Currency::fromDouble(value);
        QVERIFY(c.has_value());
        QCOMPARE(c->raw(), expected);
    }

    // An amount of 1e15 would need the raw value 1e19, above the limit of about 9.2e18. NaN has
    // its own row because it compares false with both limits, so a check for "too large or too
    // small" does not stop it.
    void fromDoubleRefusesOutOfRange_data()
    {
        QTest::addColumn<double>("value");
        QTest::newRow("1e15") << 1e15;
        QTest::newRow("-1e15") << -1e15;
        QTest::newRow("1e300") << 1e300;
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity();
        QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN();
    }
    void fromDoubleRefusesOutOfRange()
    {
        QFETCH(double, value);
        QVERIFY(!Currency::fromDouble(value).has_value());
    }

    // The value is digits x 10^exponent with a separate sign: "125" with -1 is 12.5. At exponent
    // -4 the digits are the raw value itself, which the two limit rows use.
    void fromDecimal_data()
    {
        QTest::addColumn<bool>("negative");
        QTest::addColumn<QString>("digits");
        QTest::addColumn<int>("exponent");
        QTest::addColumn<qint64>("expected");
        QTest::newRow("12.5") << false << "125" << -1 << qint64(125000);
        QTest::newRow("rounds 5th decimal") << false << "123455" << -5 << qint64(12346);
        QTest::newRow("negative rounds away") << true << "123455" << -5 << qint64(-12346);
        // There are more digits here than a 64-bit number can have, but the value is only 12, so
        // the length of the text must not decide about overflow.
        QTest::newRow("leading zeros") << false << "000000000000000000000012" << 0 << qint64(120000);
        QTest::newRow("far below") << false << "9" << -6 << qint64(0);
        // No digits at all count as zero, not as a failure.
        QTest::newRow("empty") << false << "" << 0 << qint64(0);
        QTest::newRow("largest") << false << "9223372036854775807" << -4 << Max;
        // This magnitude is Max + 1 and valid only with the negative sign;
        // fromDecimalRefusesOutOfRange() expects the same digits without it to be refused.
        QTest::newRow("smallest") << true << "9223372036854775808" << -4 << Min;
    }
    void fromDecimal()
    {
        QFETCH(bool, negative);
        QFETCH(QString, digits);
        QFETCH(int, exponent);
        QFETCH(qint64, expected);
        const std::string d = digits.toStdString();
        const std::optional<Currency> c = Currency::fromDecimal(negative, d, exponent);
        QVERIFY(c.has_value());
        QCOMPARE(c->raw(), expected);
    }

    void fromDecimalRefusesOutOfRange()
    {
        QVERIFY(!Currency::fromDecimal(false, "9223372036854775808", -4));
        QVERIFY(!Currency::fromDecimal(true, "9223372036854775809", -4));
        QVERIFY(!Currency::fromDecimal(false, "1", 30));
        // Max / 1000 fits as a number of units, but scaling by 10000 makes it about ten times Max.
        QVERIFY(!Currency::fromUnits(Max / 1000));
    }

    // The result keeps the raw scale whatever the number of decimals: 1.005 to two decimals is
    // 10100, not 101. As a double, 1.005 lies just below the half and would round to 1.00.
    void rounding_data()
    {
        QTest::addColumn<qint64>("rawValue");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<qint64>("expected");
        QTest::newRow("2.5 -> 3") << qint64(25000) << 0 << qint64(30000);
        QTest::newRow("-2.5 -> -3") << qint64(-25000) << 0 << qint64(-30000);
        QTest::newRow("2.4999 -> 2") << qint64(24999) << 0 << qint64(20000);
        QTest::newRow("1.005 -> 1.01") << qint64(10050) << 2 << qint64(10100);
        QTest::newRow("-1.005 -> -1.01") << qint64(-10050) << 2 << qint64(-10100);
        QTest::newRow("4 decimals unchanged") << qint64(12345) << 4 << qint64(12345);
    }
    void rounding()
    {
        QFETCH(qint64, rawValue);
        QFETCH(int, decimals);
        QFETCH(qint64, expected);
        QCOMPARE(raw(rawValue).roundedRaw(decimals), expected);
        // roundedUnits() gives whole units, so 2.5 yields 3 and has to be scaled to 30000 before
        // it can be compared.
        if (decimals == 0) QCOMPARE(raw(rawValue).roundedUnits() * Currency::Scale, expected);
    }
};

QTEST_GUILESS_MAIN(TestCurrency)
#include "tst_currency.moc"
