// The minimum-stock list: which products belong and what their columns show.

#include "support/productfixture.h"
#include "stock/minstock.h"
#include "support/testenv.h"

#include <QTest>

using namespace pultavo;
using namespace pultavo::test;

class TestMinStock : public QObject {
    Q_OBJECT
private slots:
    void membership_data();
    void membership();
    void columnsOfAListedProduct();
    void rowsKeepRecordOrderAndNumbers();
    void noProductFile();
};

void TestMinStock::membership_data()
{
    QTest::addColumn<double>("maradvany");
    QTest::addColumn<double>("minimum");
    QTest::addColumn<bool>("listed");
    QTest::newRow("below the minimum") << 3.0 << 5.0 << true;
    QTest::newRow("above the minimum") << 6.0 << 5.0 << false;
    QTest::newRow("at the minimum") << 5.0 << 5.0 << true;
    QTest::newRow("nothing left, no minimum") << 0.0 << 0.0 << true;
    QTest::newRow("a fraction above") << 5.0001 << 5.0 << false;
    QTest::newRow("negative remainder") << -2.0 << 0.0 << true;
}

// The list and the start-up count apply the same test.
void TestMinStock::membership()
{
    QFETCH(double, maradvany);
    QFETCH(double, minimum);
    QFETCH(bool, listed);
    TestEnv env;
    writeProducts({product("Sör", maradvany, minimum)});

    QCOMPARE(stock::isShort(readProduct(dataRoot(), 1).optional().value()), listed);
    QCOMPARE(stock::minStockRows().size(), listed ? 1 : 0);
    QCOMPARE(stock::shortCount(), listed ? 1 : 0);
}

// Készlet is the total (opening + intake), not the remainder; a minimum of
// zero is a blank cell; names and units come trimmed; rec is not padded.
void TestMinStock::columnsOfAListedProduct()
{
    TestEnv env;
    writeProducts({product("  Kóla  ", 1, 3, 2, 10, " üveg "), product("Ásványvíz", 0, 0, 0, 0)});

    const QList<stock::MinRow> rows = stock::minStockRows();
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows[0].megnevezes, QStringLiteral("Kóla"));
    QCOMPARE(rows[0].egyseg, QStringLiteral("üveg"));
    QCOMPARE(rows[0].keszlet, QStringLiteral("    12,00"));
    QCOMPARE(rows[0].minimum, QStringLiteral("     3,00"));
    QCOMPARE(rows[0].rec, QStringLiteral("1"));
    QCOMPARE(rows[1].keszlet, QString(9, u' '));
    QCOMPARE(rows[1].minimum, QString(9, u' '));
    QCOMPARE(rows[1].rec, QStringLiteral("2"));
}

// Rows follow the file, and each carries its own record number, skipped
// records included.
void TestMinStock::rowsKeepRecordOrderAndNumbers()
{
    TestEnv env;
    QList<KeszletRekord> recs;
    for (int i = 1; i <= 12; ++i)
        recs.append(product(QStringLiteral("Termék %1").arg(i), i % 3 == 0 ? 1 : 9, 2));
    writeProducts(recs);

    QStringList names, numbers;
    for (const stock::MinRow& row : stock::minStockRows()) {
        names.append(row.megnevezes);
        numbers.append(row.rec);
    }
    QCOMPARE(names, (QStringList{"Termék 3", "Termék 6", "Termék 9", "Termék 12"}));
    QCOMPARE(numbers, (QStringList{"3", "6", "9", "12"}));
    QCOMPARE(stock::shortCount(), 4);
}

void TestMinStock::noProductFile()
{
    TestEnv env;
    QVERIFY(stock::minStockRows().isEmpty());
    QCOMPARE(stock::shortCount(), 0);
}

QTEST_GUILESS_MAIN(TestMinStock)
#include "tst_minstock.moc"
