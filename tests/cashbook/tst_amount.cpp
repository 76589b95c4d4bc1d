// The whole-number check of a typed cash amount.

#include "cashbook/amount.h"

#include <QTest>

using namespace pultavo::cashbook;

// The test table keeps its cells as QVariant, so both enums must be metatypes before addColumn and
// QFETCH can carry them.
Q_DECLARE_METATYPE(AmountProblem)
Q_DECLARE_METATYPE(AmountRule)

class TestAmount : public QObject {
    Q_OBJECT
private slots:
    // Each refused row expects the value 0, so a refusal must not hand on digits it read before it
    // met the problem, such as the 12 of "12Ft".
    void check_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<AmountRule>("rule");
        QTest::addColumn<AmountProblem>("problem");
        QTest::addColumn<int>("value");
        const auto E = AmountRule::NewEntry;
        const auto C = AmountRule::Correction;
        QTest::newRow("plain") << "1500" << E << AmountProblem::None << 1500;
        QTest::newRow("blanks at the ends") << "  42 " << E << AmountProblem::None << 42;
        QTest::newRow("plus sign") << "+7" << E << AmountProblem::None << 7;
        QTest::newRow("one") << "1" << E << AmountProblem::None << 1;
        // This is the greatest 32-bit signed number; the row with 2147483648 holds the other side
        // of the limit.
        QTest::newRow("largest") << "2147483647" << E << AmountProblem::None << 2147483647;
        QTest::newRow("leading zeros") << "000120" << E << AmountProblem::None << 120;
        QTest::newRow("empty") << "" << E << AmountProblem::Empty << 0;
        QTest::newRow("blanks only") << "   " << E << AmountProblem::Empty << 0;
        QTest::newRow("zero") << "0" << E << AmountProblem::Zero << 0;
        // The sign alone does not make an amount negative: -0 is refused as zero.
        QTest::newRow("minus zero") << "-0" << E << AmountProblem::Zero << 0;
        QTest::newRow("negative") << "-500" << E << AmountProblem::Negative << 0;
        QTest::newRow("letters") << "abc" << E << AmountProblem::NotWhole << 0;
        QTest::newRow("digits then letters") << "12Ft" << E << AmountProblem::NotWhole << 0;
        QTest::newRow("decimal comma") << "12,5" << E << AmountProblem::NotWhole << 0;
        QTest::newRow("decimal point") << "12.5" << E << AmountProblem::NotWhole << 0;
        // Blanks between digits are dropped before the number is read, so "1 500" gives 1500. A
        // comma is no grouping mark: "12,5" stays refused.
        QTest::newRow("thousands grouped by a space") << "1 500" << E << AmountProblem::None << 1500;
        QTest::newRow("millions grouped") << " 2 000 000 " << E << AmountProblem::None << 2000000;
        QTest::newRow("grouped by a no-break space") << QStringLiteral("12\u00a0345") << E << AmountProblem::None << 12345;
        QTest::newRow("grouped, negative") << "-1 500" << E << AmountProblem::Negative << 0;
        QTest::newRow("grouped, too large") << "2 147 483 648" << E << AmountProblem::TooLarge << 0;
        QTest::newRow("grouped, with a fraction") << "1 500,5" << E << AmountProblem::NotWhole << 0;
        QTest::newRow("grouped, with letters") << "1 500 Ft" << E << AmountProblem::NotWhole << 0;
        QTest::newRow("exponent") << "1e3" << E << AmountProblem::NotWhole << 0;
        QTest::newRow("lone sign") << "-" << E << AmountProblem::NotWhole << 0;
        QTest::newRow("one above the largest") << "2147483648" << E << AmountProblem::TooLarge << 0;
        // Thirty digits do not fit 64 bits either, yet the answer must be TooLarge and not
        // NotWhole.
        QTest::newRow("thirty digits") << QString(30, u'9') << E << AmountProblem::TooLarge << 0;
        // Amounts that a 64-bit reading would wrap to a small one.
        QTest::newRow("20 digits, 2^64 + 1500") << "18446744073709553116" << E << AmountProblem::TooLarge << 0;
        // The low 32 bits of this number are 1500, so a reading narrowed without a range check
        // would accept it as 1500.
        QTest::newRow("19 digits, 2^63 + 1500") << "9223372036854777308" << E << AmountProblem::TooLarge << 0;
        // A correction may empty an entry, so an empty box and a zero both pass as 0 here, while
        // the other refusals stay as for a new entry.
        QTest::newRow("correction: empty is 0") << "" << C << AmountProblem::None << 0;
        QTest::newRow("correction: zero") << "0" << C << AmountProblem::None << 0;
        QTest::newRow("correction: amount") << "2000" << C << AmountProblem::None << 2000;
        QTest::newRow("correction: negative") << "-5" << C << AmountProblem::Negative << 0;
        QTest::newRow("correction: letters") << "abc" << C << AmountProblem::NotWhole << 0;
        QTest::newRow("correction: too large") << "99999999999" << C << AmountProblem::TooLarge << 0;
    }
    // Runs one row through checkAmount, then holds the three views of the result together:
    // problem, value and ok() must agree.
    void check()
    {
        QFETCH(QString, text);
        QFETCH(AmountRule, rule);
        QFETCH(AmountProblem, problem);
        const AmountCheck got = checkAmount(text, rule);
        QCOMPARE(got.problem, problem);
        // QTEST compares with the column of that name and needs the same type, hence the cast to
        // int.
        QTEST(int(got.value), "value");
        QCOMPARE(got.ok(), problem == AmountProblem::None);
        // A problem without a text would leave the user with an empty message, and a text for None
        // would report a good amount.
        QCOMPARE(amountProblemText(problem).isEmpty(), problem == AmountProblem::None);
    }
};

QTEST_GUILESS_MAIN(TestAmount)
#include "tst_amount.moc"
