// The stock sheet's rows, labels and sort.

#include "support/builders.h"
#include "stock/sheet.h"

#include "core/cashfile.h"
#include "core/oledate.h"
#include "core/productfile.h"
#include "support/failingfileops.h"
#include "support/testenv.h"

#include <QTest>

using namespace pultavo;

// Checks how product records become the stock sheet: the text of each cell, the labels with the
// totals, the longest text of each column, and the sorting. Most tests build records in memory
// with product() and hand them straight to the stock functions; the load tests start from a
// TestEnv and go through loadSheet(). Sorting rearranges a list of indexes that starts as
// recordOrder(), and column() reads the cells through that list. Totals that overflow and expenses
// that cannot be read must show as such rather than as a wrong amount.
Q_DECLARE_METATYPE(pultavo::KeszletRekord)
Q_DECLARE_METATYPE(pultavo::test::FailingFileOps::Mode)

namespace {

using test::cur;
using test::ProductBuilder;

// The arguments after the name are remainder, unit price, value and intake. An intake date is set
// even when the intake is 0, so a blank date cell in a test comes from the amount and not from a
// missing date.
KeszletRekord product(const QString& name, double maradvany = 0, double egysegar = 0, double ertek = 0,
                      double vetelezes = 0)
{
    return ProductBuilder(name).remaining(maradvany).unitPrice(egysegar).value(ertek).intake(vetelezes).intakeOn(
        QDate(2026, 3, 3));
}

// A column's texts of the products in a showing order (record order when none is given).
QStringList column(const QList<KeszletRekord>& products, int c, QList<int> order = {})
{
    if (order.isEmpty()) order = stock::recordOrder(products.size());
    QStringList out;
    // Indexes count from 0 but record numbers from 1, and the number belongs to the record, not to
    // its place in the sorted list.
    for (int i : order) out << stock::cellText(products.at(i), i + 1, c);
    return out;
}

} // namespace

class TestSheet : public QObject {
    Q_OBJECT
private slots:
    void headers()
    {
        const QStringList expected = {"Megnevezés", "Egys.", "Nyitó", "Vételezés", "Dátum", "Összesen",
                                      "Marad", "Fogyás", "Egys.ár", "Érték", "Minimum", "rec"};
        for (int c = 0; c < stock::ColumnCount; ++c) QCOMPARE(stock::columnHeader(c), expected.at(c));
        QCOMPARE(stock::columnAlignment(stock::ColMegnevezes), stock::ColumnAlign::Left);
        QCOMPARE(stock::columnAlignment(stock::ColEgyseg), stock::ColumnAlign::Left);
        QCOMPARE(stock::columnAlignment(stock::ColDatum), stock::ColumnAlign::Centre);
        for (int c : {2, 3, 5, 6, 7, 8, 9, 10, 11}) QCOMPARE(stock::columnAlignment(c), stock::ColumnAlign::Right);
    }

    // The amounts here are padded on the left to 9 characters, the value column to 11, and longer
    // text is kept whole: 1 234,50 has 8 characters and gets one space, 123 456,78 has 10 and gets
    // none. A blank amount is 9 spaces, not an empty string.
    void cellText_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("remainder 1234.5, one leading space") << int(stock::ColMarad) << 1234.5 << " 1 234,50";
        QTest::newRow("ten characters unpadded") << int(stock::ColMarad) << 123456.78 << "123 456,78";
        QTest::newRow("value width 11") << int(stock::ColErtek) << 12345.0 << "  12 345,00";
        QTest::newRow("zero opening blank") << int(stock::ColNyito) << 0.0 << "         ";
        QTest::newRow("fraction rounding to zero blank") << int(stock::ColMarad) << 0.004 << "         ";
        // The same 0.004 leaves the remainder blank but prints as 0,00 here: the consumption is
        // blank only at exactly zero, the remainder as soon as it rounds to zero.
        QTest::newRow("consumption 0.004 not blank") << int(stock::ColFogyas) << 0.004 << "     0,00";
        QTest::newRow("consumption exactly zero blank") << int(stock::ColFogyas) << 0.0 << "         ";
        QTest::newRow("negative remainder") << int(stock::ColMarad) << -2.0 << "    -2,00";
        QTest::newRow("minimum") << int(stock::ColMinimum) << 5.0 << "     5,00";
    }
    void cellText()
    {
        QFETCH(int, column);
        QFETCH(double, value);
        QFETCH(QString, expected);
        KeszletRekord r = product(QStringLiteral("Sör"));
        // Maps a column to the field behind it. Only the columns used in the data rows are filled
        // in and the rest stay null, so a row for another column needs its entry here first.
        Currency* fields[stock::ColumnCount] = {};
        fields[stock::ColNyito] = &r.NyitoKeszlet;
        fields[stock::ColMarad] = &r.Maradvany;
        fields[stock::ColFogyas] = &r.Fogyas;
        fields[stock::ColErtek] = &r.Ertek;
        fields[stock::ColMinimum] = &r.Minimum;
        *fields[column] = cur(value);
        QCOMPARE(stock::rowTexts(r, 1)[column], expected);
    }

    // The date follows the intake as shown: 0.004 rounds to zero, so both cells are blank, while
    // -1 shows and brings its date. A blank date is a single space, not an empty string.
    void intakeAndDateColumns_data()
    {
        QTest::addColumn<double>("intake");
        QTest::addColumn<QString>("intakeText");
        QTest::addColumn<QString>("date");
        QTest::newRow("intake shows its date") << 5.0 << "     5,00" << "2026.03.03";
        QTest::newRow("no intake, no date") << 0.0 << "         " << " ";
        QTest::newRow("intake rounding to zero, no date") << 0.004 << "         " << " ";
        QTest::newRow("negative intake shows its date") << -1.0 << "    -1,00" << "2026.03.03";
    }
    void intakeAndDateColumns()
    {
        QFETCH(double, intake);
        const stock::SheetRow row = stock::rowTexts(product(QStringLiteral("Bor"), 0, 0, 0, intake), 1);
        QTEST(row[stock::ColVetelezes], "intakeText");
        QTEST(row[stock::ColDatum], "date");
    }

    void nameUnitAndRecord()
    {
        KeszletRekord r = product(QStringLiteral("  Kávé  "));
        r.Egyseg = QStringLiteral(" adag ");
        const stock::SheetRow row = stock::rowTexts(r, 7);
        QCOMPARE(row[stock::ColMegnevezes], QStringLiteral("Kávé"));
        QCOMPARE(row[stock::ColEgyseg], QStringLiteral("adag"));
        // The record number is right-aligned to 5 characters; 123456 is longer and is shown in
        // full.
        QCOMPARE(row[stock::ColRec], QStringLiteral("    7"));
        QCOMPARE(stock::rowTexts(r, 12345)[stock::ColRec], QStringLiteral("12345"));
        QCOMPARE(stock::rowTexts(r, 123456)[stock::ColRec], QStringLiteral("123456"));
    }

    // The widths of the columns follow the longest texts, found from the
    // largest and the most negative figures without formatting every cell.
    void longestTexts()
    {
        // The extremes are spread over the records: A has the highest price, B the most negative
        // remainder, C the largest one, and only D, the last, has an intake and so a date.
        QList<KeszletRekord> products = {product("A", 5, 100), product("B", -123456.5, 2), product("C", 1234567, 3),
                                         product("D", 0, 0, 0, 4)};
        products[0].Egyseg = QStringLiteral("üveg");
        const stock::SheetRow longest = stock::longestTexts(products);
        QCOMPARE(longest[stock::ColMarad], QStringLiteral("1 234 567,00"));
        QCOMPARE(longest[stock::ColEgysar], QStringLiteral("   100,00"));
        QCOMPARE(longest[stock::ColEgyseg], QStringLiteral("üveg"));
        QCOMPARE(longest[stock::ColDatum], QStringLiteral("2026.03.03"));
        QCOMPARE(longest[stock::ColRec], QStringLiteral("    4"));
        for (int c = 0; c < stock::ColumnCount; ++c) {
            if (c == stock::ColMegnevezes) continue;
            // Formats every cell of the column and compares lengths only, since different texts
            // can share the longest length.
            qsizetype widest = 0;
            for (qsizetype i = 0; i < products.size(); ++i)
                widest = qMax(widest, stock::cellText(products.at(i), int(i + 1), c).size());
            QCOMPARE(longest[c].size(), widest);
        }
        // With C reduced to 3 the largest remainder is 5, and the most negative one, 11 characters
        // long, now has the longest text. Looking at the largest figure alone would make the
        // column too narrow.
        products[2].Maradvany = cur(3);
        QCOMPARE(stock::longestTexts(products)[stock::ColMarad], QStringLiteral("-123 456,50"));
    }

    void labels_data()
    {
        QTest::addColumn<QList<KeszletRekord>>("products");
        QTest::addColumn<qint64>("kiadas");
        QTest::addColumn<QStringList>("expected"); // tetelNo, vetelezesDb, ertek, keszletertek, kiadas, leadott

        QTest::newRow("empty sheet") << QList<KeszletRekord>{} << qint64(0)
                                     << QStringList{"0", "", "0,-Ft", "0,-Ft", "0 Ft.", "0 Ft."};
        QTest::newRow("empty sheet with expenses")
            << QList<KeszletRekord>{} << qint64(1500)
            << QStringList{"0", "", "0,-Ft", "0,-Ft", "1 500 Ft.", "-1 500 Ft."};
        QTest::newRow("sales less expenses")
            << QList<KeszletRekord>{product("A", 0, 0, 6000), product("B", 0, 0, 4000)} << qint64(4000)
            << QStringList{"2", "", "10 000,-Ft", "0,-Ft", "4 000 Ft.", "6 000 Ft."};
        // The two labels treat fractions differently: 0.6 shows as 0 in the value total but rounds
        // to 1 in the amount to hand in.
        QTest::newRow("a fraction of a forint")
            << QList<KeszletRekord>{product("A", 0, 0, 0.6)} << qint64(0)
            << QStringList{"1", "", "0,-Ft", "0,-Ft", "0 Ft.", "1 Ft."};
        // A negative total shows as 0 in the value label, yet the -500 is carried in full into the
        // amount to hand in.
        QTest::newRow("negative sales")
            << QList<KeszletRekord>{product("A", 0, 0, -500)} << qint64(0)
            << QStringList{"1", "", "0,-Ft", "0,-Ft", "0 Ft.", "-500 Ft."};
        QTest::newRow("negative remainder subtracts")
            << QList<KeszletRekord>{product("A", -2, 350), product("B", 10, 100)} << qint64(0)
            << QStringList{"2", "", "0,-Ft", "300,-Ft", "0 Ft.", "0 Ft."};
        QTest::newRow("stock worth less than nothing")
            << QList<KeszletRekord>{product("A", -2, 350)} << qint64(0)
            << QStringList{"1", "", "0,-Ft", "-700,-Ft", "0 Ft.", "0 Ft."};
        QTest::newRow("stock value grouped")
            << QList<KeszletRekord>{product("A", 1234.5, 1000)} << qint64(0)
            << QStringList{"1", "", "0,-Ft", "1 234 500,-Ft", "0 Ft.", "0 Ft."};
        // Only A and E count: B has no intake, C's is negative and D's 0.004 rounds to zero. E's
        // 0.5 adds a whole 1, since products are counted and not units.
        QTest::newRow("products with a positive intake")
            << QList<KeszletRekord>{product("A", 0, 0, 0, 5), product("B", 0, 0, 0, 0),
                                    product("C", 0, 0, 0, -3), product("D", 0, 0, 0, 0.004),
                                    product("E", 0, 0, 0, 0.5)}
            << qint64(0) << QStringList{"5", "2", "0,-Ft", "0,-Ft", "0 Ft.", "0 Ft."};
    }
    void labels()
    {
        QFETCH(QList<KeszletRekord>, products);
        QFETCH(qint64, kiadas);
        QFETCH(QStringList, expected);
        const stock::Sheet s = stock::buildSheet(products, kiadas);
        QCOMPARE(s.products, products);
        const stock::SheetLabels& l = s.labels;
        QCOMPARE(QStringList({l.tetelNo, l.vetelezesDb, l.ertek, l.keszletertek, l.kiadas, l.leadott}), expected);
        QVERIFY(!s.totalsOverflowed);
    }

    // A total beyond the Currency range is shown as such, never as the sum
    // of the rows that happened to fit; the rows themselves are all listed.
    void overflowingTotals_data()
    {
        QTest::addColumn<qint64>("ertekRaw");     // the huge row's Ertek
        QTest::addColumn<qint64>("maradvanyRaw"); // its Maradvany (price 3)
        QTest::addColumn<QStringList>("labels");  // lbErtek, lbKészletérték, lbKiadas, lbLeadott
        const qint64 max = std::numeric_limits<std::int64_t>::max();
        // The 50 of product A is 500 000 raw, so adding max - 10 passes the limit. The amount to
        // hand in depends on this sum and is lost with it; the stock value, 1 × 100 + 2 × 100 =
        // 300, stays.
        QTest::newRow("sum of values") << max - 10 << qint64(0)
                                       << QStringList{"túl nagy", "300,-Ft", "500 Ft.", "túl nagy"};
        // Half the range times the price of 3 is 1.5 times the range. Only the stock value is
        // lost; 50 + 70 = 120 and 120 - 500 = -380 are still shown.
        QTest::newRow("a row's stock value") << qint64(0) << max / 2
                                             << QStringList{"120,-Ft", "túl nagy", "500 Ft.", "-380 Ft."};
        QTest::newRow("both") << max - 10 << max / 2
                              << QStringList{"túl nagy", "túl nagy", "500 Ft.", "túl nagy"};
    }
    void overflowingTotals()
    {
        QFETCH(qint64, ertekRaw);
        QFETCH(qint64, maradvanyRaw);
        KeszletRekord huge = product(QStringLiteral("Nagy"));
        huge.Ertek = Currency::fromRaw(ertekRaw);
        huge.Maradvany = Currency::fromRaw(maradvanyRaw);
        huge.Egysegar = cur(3);
        // The huge row stands between two ordinary ones, so a total must stay marked as too large
        // even though another row follows.
        const stock::Sheet s = stock::buildSheet({product("A", 1, 100, 50), huge, product("B", 2, 100, 70)}, 500);
        QVERIFY(s.totalsOverflowed);
        QCOMPARE(s.products.size(), 3);
        QCOMPARE(s.labels.tetelNo, QStringLiteral("3"));
        const stock::SheetLabels& l = s.labels;
        QTEST(QStringList({l.ertek, l.keszletertek, l.kiadas, l.leadott}), "labels");
    }

    // The closing is due exactly when lbErtek shows an amount.
    void closingDue_data()
    {
        QTest::addColumn<QList<double>>("values");
        QTest::addColumn<bool>("due");
        QTest::newRow("no sales") << QList<double>{0, 0} << false;
        QTest::newRow("below one forint") << QList<double>{0.5} << false;
        QTest::newRow("negative") << QList<double>{-300} << false;
        QTest::newRow("one forint") << QList<double>{0.5, 0.5} << true;
        QTest::newRow("an amount") << QList<double>{1050} << true;
        // Each value fits, 9e14 × 10 000 = 9e18 raw against a limit of about 9.22e18, but the two
        // together do not. A total too large to show still makes the closing due.
        QTest::newRow("too large to compute") << QList<double>{9e14, 9e14} << true;
    }
    void closingDue()
    {
        QFETCH(QList<double>, values);
        QList<KeszletRekord> products;
        for (double v : values) {
            KeszletRekord r;
            r.Megnevezes = QStringLiteral("Sör");
            r.Ertek = Currency::fromRaw(std::int64_t(v * Currency::Scale));
            products << r;
        }
        const stock::Sheet s = stock::buildSheet(products, 0);
        QTEST(s.closingDue, "due");
        QCOMPARE(s.closingDue, s.labels.ertek != QStringLiteral("0,-Ft"));
    }

    void loadReadsTheFiles()
    {
        test::TestEnv env;
        QVERIFY(appendProduct(dataRoot(), product("Sör", 10, 450, 900)));
        QVERIFY(appendProduct(dataRoot(), product("Bor", 3, 1000, 0, 2)));
        CashEntry expense;
        expense.Datum = QStringLiteral("2026.03.05");
        expense.Osszeg = 300;
        expense.Leiras = QStringLiteral("jég");
        QVERIFY((!appendCashEntry(dataRoot(), CashBook::Kiadasok, expense).failed()));
        const stock::Sheet s = stock::loadSheet();
        QCOMPARE(column(s.products, stock::ColMegnevezes), QStringList({"Sör", "Bor"}));
        QCOMPARE(column(s.products, stock::ColRec), QStringList({"    1", "    2"}));
        QCOMPARE(s.labels.ertek, QStringLiteral("900,-Ft"));
        // 10 × 450 + 3 × 1000 = 7 500.
        QCOMPARE(s.labels.keszletertek, QStringLiteral("7 500,-Ft"));
        QCOMPARE(s.labels.vetelezesDb, QStringLiteral("1"));
        QCOMPARE(s.labels.kiadas, QStringLiteral("300 Ft."));
        QCOMPARE(s.labels.leadott, QStringLiteral("600 Ft."));
    }

    // Expenses that cannot be read show no figure, neither for themselves
    // nor for the amount to hand in that follows from them; the tip says why.
    void unreadableExpensesShowNoFigure_data() { test::addReadFaultRows(); }
    // The products stay readable, so the value total must still appear; only the two figures that
    // rest on the expenses give way to the unreadable label.
    void unreadableExpensesShowNoFigure()
    {
        QFETCH(test::FailingFileOps::Mode, mode);
        test::TestEnv env;
        QVERIFY(appendProduct(dataRoot(), product("Sör", 10, 450, 900)));
        // With two entries, a read that falls short could still bring back one, and a total of 300
        // would then be a wrong figure.
        for (int i = 0; i < 2; ++i)
            QVERIFY(!appendCashEntry(dataRoot(), CashBook::Kiadasok, CashEntry{"2026.03.05", 300, "jég"}).failed());
        // Decides for each file call: reads of the expenses file get the fault, and nullopt lets
        // the rest through. It is set up after the files are written, so preparing them is not
        // disturbed.
        test::FailingFileOps ops([mode](const test::FailingFileOps::Call& call) -> std::optional<test::FailingFileOps::Mode> {
            if (call.isRead() && call.path.endsWith(QLatin1String(KiadasokDat))) return mode;
            return std::nullopt;
        });
        const stock::Sheet s = stock::loadSheet();
        QCOMPARE(s.labels.ertek, QStringLiteral("900,-Ft"));
        QCOMPARE(s.labels.kiadas, stock::unreadableLabel());
        QCOMPARE(s.labels.leadott, stock::unreadableLabel());
        QVERIFY2(s.labels.kiadasFailure.startsWith(QStringLiteral("A kiadások nem olvashatók: "))
                     && s.labels.kiadasFailure.contains(QLatin1String(KiadasokDat)),
                 qPrintable(s.labels.kiadasFailure));
    }

    // Files that do not exist yet count as empty, not as unreadable, so zeros appear instead of
    // the unreadable label.
    void loadOfMissingFiles()
    {
        test::TestEnv env;
        const stock::Sheet s = stock::loadSheet();
        QVERIFY(s.products.isEmpty());
        QCOMPARE(s.labels.tetelNo, QStringLiteral("0"));
        QCOMPARE(s.labels.leadott, QStringLiteral("0 Ft."));
    }

    void sortByName()
    {
        QList<KeszletRekord> products;
        // Plain letter order would put Csoki before Cukor, as s comes before u, so this pair shows
        // that cs is sorted as a letter of its own. Alma is stored ahead of alma and must stay
        // ahead of it.
        const QStringList names = {"bor", "Alma", "Ásványvíz", "Cukor", "Csoki", "alma", "Zsemle", "Zab"};
        for (const QString& name : names) products.append(product(name));
        QList<int> order = stock::recordOrder(products.size());
        stock::sortOrder(products, order, stock::ColMegnevezes);
        // Case does not count, equal names keep their order, and the
        // Hungarian alphabet puts "cs" after "c" and "zs" after "z".
        QCOMPARE(column(products, stock::ColMegnevezes, order),
                 QStringList({"Alma", "alma", "Ásványvíz", "bor", "Cukor", "Csoki", "Zab", "Zsemle"}));
        QCOMPARE(column(products, stock::ColRec, order).first(), QStringLiteral("    2"));
    }

    void sortByNumberColumnIsNumeric()
    {
        QList<KeszletRekord> products;
        // P1 and P5 both hold 5 and must keep their order. As plain text 100 would come before 12
        // and 5; by value the order is 0, 5, 5, 12, 100, 1234.5.
        const QList<double> remainders = {100, 5, 0, 1234.5, 12, 5};
        for (int i = 0; i < remainders.size(); ++i)
            products.append(product(QStringLiteral("P%1").arg(i), remainders.at(i)));
        QList<int> order = stock::recordOrder(products.size());
        stock::sortOrder(products, order, stock::ColMarad);
        QCOMPARE(column(products, stock::ColMegnevezes, order), QStringList({"P2", "P1", "P5", "P4", "P0", "P3"}));
        // Starts from the list the previous sort left, so getting back to P0 to P5 shows that the
        // record number alone decides.
        stock::sortOrder(products, order, stock::ColRec);
        QCOMPARE(column(products, stock::ColMegnevezes, order), QStringList({"P0", "P1", "P2", "P3", "P4", "P5"}));
    }
};

QTEST_GUILESS_MAIN(TestSheet)
#include "tst_sheet.moc"
