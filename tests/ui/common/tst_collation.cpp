// The order of list cells when a list is sorted by a column: Hungarian
// alphabetical order for texts, values for numbers.

#include "ui/common/collation.h"

#include <QTest>

using namespace pultavo::ui;

// Each data row names the smaller cell first, and order() tries the pair in both directions.
class TestCollation : public QObject {
    Q_OBJECT
private slots:
    void order_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::newRow("accented capital with its letter") << "Alma" << "Ásványvíz";
        QTest::newRow("accented before the next letter") << "Ásványvíz" << "Bor";
        QTest::newRow("accented before a later word") << "Ásványvíz" << "Termék 9";
        // In Hungarian "cs" is a letter of its own after "c", so Csoki follows Cukor although "s"
        // comes before "u".
        QTest::newRow("cs after c") << "Cukor" << "Csoki";
        // "ö" is a separate letter while "ó" ranks with "o". Were they all equal, Öntet would come
        // first by its "n".
        QTest::newRow("ö after o") << "Óra" << "Öntet";
        QTest::newRow("case does not count first") << "alma" << "Bor";
        QTest::newRow("numbers inside a name by value") << "Termék 9" << "Termék 10";
        QTest::newRow("record numbers by value") << "9" << "10";
        QTest::newRow("padded quantities by value") << "     9,00" << "    10,00";
        QTest::newRow("grouped quantities by value") << "   999,50" << " 1 000,00";
        QTest::newRow("negative before positive") << "-2" << "1";
        // A cell of spaces counts as empty.
        QTest::newRow("empty cell first") << "   " << "0";
        QTest::newRow("dates by day") << "2026.03.09" << "2026.03.10";
    }
    void order()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        // Just the sign is promised, not a size. cellLess() has to agree with it in both
        // directions, and a cell equals itself, as sorting requires.
        QVERIFY(compareCells(first, second) < 0);
        QVERIFY(compareCells(second, first) > 0);
        QVERIFY(cellLess(first, second));
        QVERIFY(!cellLess(second, first));
        QCOMPARE(compareCells(first, first), 0);
    }
};

QTEST_GUILESS_MAIN(TestCollation)
#include "tst_collation.moc"
