// The order sheet's amounts from the par levels and pack sizes (the minimum
// where a product has no par level), and the par levels as the window
// stores them.

#include "support/productfixture.h"

#include "stock/ordersheet.h"
#include "stock/parlevels.h"
#include "support/failingfileops.h"
#include "support/scripteddialogs.h"
#include "support/testenv.h"

#include <QTest>

using namespace pultavo;
using namespace pultavo::test;

// Checks how order quantities follow from stock, par level, pack size and minimum, and how par
// levels are saved. The quantity rows call the calculation directly, while the loading and storing
// tests go through files under dataRoot(), each after creating a TestEnv. Dialog answers are
// queued before the call that may ask for them, and file faults are set up only once the starting
// levels are written. The metatype declarations let these types stand as columns in the QTest data
// tables.
Q_DECLARE_METATYPE(pultavo::test::FailingFileOps::Mode)

Q_DECLARE_METATYPE(pultavo::KeszletRekord)
Q_DECLARE_METATYPE(std::optional<pultavo::stock::ParLevel>)
Q_DECLARE_METATYPE(QList<pultavo::stock::ParLevel>)

namespace {

// A product whose remainder was counted (consumption since the opening).
KeszletRekord counted(double total, double remainder, double minimum = 0)
{
    // product() takes the total last, whereas counted() takes it first, so the arguments swap
    // places here.
    KeszletRekord rec = product("Sör", remainder, minimum, total);
    // The consumption is what marks a product as counted: counted(12, 0) gets 12 and its stock is
    // 0, while a product with total 12, remainder 0 and no consumption set has a stock of 12.
    rec.Fogyas = cur(total - remainder);
    return rec;
}

// Returns an optional so that the value fits the same table column as a product without a level. A
// pack of 0 means no rounding to packs.
std::optional<stock::ParLevel> level(double par, double pack = 0)
{
    return stock::ParLevel{"Sör", cur(par), cur(pack)};
}

// A failed read gives an empty list here. The lists storeLevels() expects all contain Bor, so such
// a failure cannot pass for a match.
QList<stock::ParLevel> storedLevels() { return stock::readParLevels(dataRoot()).value_or(QList<stock::ParLevel>{}); }

} // namespace

class TestOrderSheet : public QObject {
    Q_OBJECT
private slots:
    void quantity_data()
    {
        QTest::addColumn<KeszletRekord>("rec");
        QTest::addColumn<std::optional<stock::ParLevel>>("lvl");
        QTest::addColumn<bool>("listed");
        // QTest checks the type of each value against its column, so amounts are written as 17.0;
        // a plain 17 would be an int and be rejected.
        QTest::addColumn<double>("quantity");
        QTest::addColumn<double>("stock");
        const std::optional<stock::ParLevel> noPar;
        QTest::newRow("below par, no pack") << counted(30, 7) << level(24) << true << 17.0 << 7.0;
        QTest::newRow("at par") << counted(30, 24) << level(24) << false << 0.0 << 24.0;
        QTest::newRow("above par") << counted(30, 25) << level(24) << false << 0.0 << 25.0;
        QTest::newRow("below par, part of a crate rounds up") << counted(30, 7) << level(48, 24) << true << 48.0 << 7.0;
        QTest::newRow("below par, whole crates exactly") << counted(30, 0) << level(48, 24) << true << 48.0 << 0.0;
        QTest::newRow("one short of a crate") << counted(30, 23) << level(24, 6) << true << 6.0 << 23.0;
        // 6 - 1.2 = 4.8 missing; 4.8 / 0.75 = 6.4, so 7 bottles, 7 × 0.75 = 5.25.
        QTest::newRow("litres in 0,75 bottles") << counted(5, 1.2) << level(6, 0.75) << true << 5.25 << 1.2;
        QTest::newRow("negative stock orders it back") << counted(5, -2) << level(4) << true << 6.0 << -2.0;
        // The stock of 0 is below the minimum of 3, yet nothing is ordered: a level that exists,
        // even 0, sets the minimum aside.
        QTest::newRow("par 0 is never ordered") << counted(5, 0, 3) << level(0) << false << 0.0 << 0.0;
        QTest::newRow("no par: below minimum, up to it") << counted(30, 2, 5) << noPar << true << 3.0 << 2.0;
        QTest::newRow("no par: at minimum is not ordered") << counted(30, 5, 5) << noPar << false << 0.0 << 5.0;
        QTest::newRow("no par, no minimum") << counted(30, 0, 0) << noPar << false << 0.0 << 0.0;
        // Nothing counted yet since the opening: the total is the stock.
        QTest::newRow("not counted yet: the total stands")
            << product("Sör", 0, 0, 12) << level(24, 6) << true << 12.0 << 12.0;
        QTest::newRow("counted to 0: the remainder stands") << counted(12, 0) << level(24, 6) << true << 24.0 << 0.0;
    }
    void quantity()
    {
        QFETCH(KeszletRekord, rec);
        QFETCH(std::optional<stock::ParLevel>, lvl);
        QFETCH(bool, listed);
        QFETCH(double, quantity);
        QFETCH(double, stock);
        QCOMPARE(stock::currentStock(rec), cur(stock));
        const std::optional<stock::OrderLine> line = stock::orderLineOf(rec, 3, lvl);
        QCOMPARE(line.has_value(), listed);
        // Rows that are not listed end here, so their quantity column is never compared.
        if (!line) return;
        QCOMPARE(line->quantity, cur(quantity));
        QCOMPARE(line->byPar, lvl.has_value());
        QCOMPARE(line->recNo, 3);
    }

    // Products and levels are written in different orders and Bor has no level, so matching by
    // position would give wrong amounts. The lines must follow the order of the products.
    void buildMatchesLevelsByName()
    {
        TestEnv env;
        KeszletRekord sor = counted(30, 7);
        KeszletRekord bor = counted(10, 1, 2);
        bor.Megnevezes = "Bor";
        KeszletRekord viz = counted(10, 9, 2);
        viz.Megnevezes = "Víz";
        writeProducts({sor, bor, viz});
        // Víz is 3 short of its level of 12, hence one pack of 6. Its stock of 9 is above the
        // minimum of 2, so only the level can put it on the sheet.
        QVERIFY(stock::replaceParLevels(dataRoot(), {{"Víz", cur(12), cur(6)}, {"Sör", cur(24), cur(0)}}));
        const FileResult<QList<stock::OrderLine>> lines = stock::loadOrderSheet(dataRoot());
        QVERIFY(lines);
        QCOMPARE(lines->size(), 3);
        QCOMPARE(lines->at(0).name, QStringLiteral("Sör"));
        QCOMPARE(lines->at(0).quantity, cur(17));
        QCOMPARE(lines->at(1).name, QStringLiteral("Bor"));
        QVERIFY(!lines->at(1).byPar);
        QCOMPARE(lines->at(1).quantity, cur(1));
        QCOMPARE(lines->at(2).name, QStringLiteral("Víz"));
        QCOMPARE(lines->at(2).quantity, cur(6));
        QCOMPARE(lines->at(2).recNo, 3);
    }

    void storeLevels_data()
    {
        QTest::addColumn<QString>("par");
        QTest::addColumn<QString>("pack");
        QTest::addColumn<bool>("stored");
        QTest::addColumn<int>("focus");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QList<stock::ParLevel>>("after");
        // Sör stands second so that a replaced level can be seen to keep its place. Refused rows
        // expect this same list back.
        const QList<stock::ParLevel> before{{"Bor", cur(6), cur(0)}, {"Sör", cur(24), cur(24)}};
        QTest::newRow("new level replaces the old in its place")
            << "48" << "24" << true << int(stock::ParLevelField::None) << ""
            << QList<stock::ParLevel>{{"Bor", cur(6), cur(0)}, {"Sör", cur(48), cur(24)}};
        QTest::newRow("decimal comma, no pack")
            << "12,5" << "" << true << int(stock::ParLevelField::None) << ""
            << QList<stock::ParLevel>{{"Bor", cur(6), cur(0)}, {"Sör", cur(12.5), cur(0)}};
        QTest::newRow("empty level removes it")
            << "" << "" << true << int(stock::ParLevelField::None) << "" << QList<stock::ParLevel>{{"Bor", cur(6), cur(0)}};
        QTest::newRow("letters in the level")
            << "sok" << "" << false << int(stock::ParLevelField::Par)
            << "A rendelési szint nem lehet negatív, és számnak kell lennie!" << before;
        QTest::newRow("negative level")
            << "-12" << "" << false << int(stock::ParLevelField::Par)
            << "A rendelési szint nem lehet negatív, és számnak kell lennie!" << before;
        QTest::newRow("negative pack")
            << "24" << "-6" << false << int(stock::ParLevelField::Pack)
            << "A kiszerelés nem lehet negatív, és számnak kell lennie!" << before;
        // The focus goes to the level, which is the empty field, not to the pack that was typed.
        QTest::newRow("a pack without a level")
            << "" << "6" << false << int(stock::ParLevelField::Par)
            << "Kiszerelés csak rendelési szinttel együtt adható meg!" << before;
    }
    void storeLevels()
    {
        QFETCH(QString, par);
        QFETCH(QString, pack);
        QFETCH(bool, stored);
        QFETCH(int, focus);
        QFETCH(QString, message);
        QFETCH(QList<stock::ParLevel>, after);
        TestEnv env;
        ScriptedDialogs dialogs;
        QVERIFY(stock::replaceParLevels(dataRoot(), {{"Bor", cur(6), cur(0)}, {"Sör", cur(24), cur(24)}}));
        if (!message.isEmpty()) dialogs.expectMessage(Answer::Ok);
        const stock::ParLevelOutcome outcome = stock::storeParLevel({"Sör", par, pack});
        QCOMPARE(outcome.stored, stored);
        QCOMPARE(int(outcome.focus), focus);
        if (!message.isEmpty()) QCOMPARE(dialogs.last().message.text, message);
        QCOMPARE(storedLevels(), after);
    }

    // The file's layout: 30 characters of name, then the level and the pack
    // as Currency (× 10 000, little-endian).
    void recordLayout()
    {
        // 24 × 10 000 = 240 000 = 0x03A980, stored as 80 A9 03; 0.75 gives 7 500 = 0x1D4C, stored
        // as 4C 1D. 30 bytes of name and 8 for each amount make 46.
        const QByteArray bytes = stock::ParLevel{"Sör", cur(24), cur(0.75)}.toBytes();
        QCOMPARE(bytes.size(), 46);
        QCOMPARE(bytes.left(4), QByteArray("S\xF6r "));
        QCOMPARE(bytes.mid(30, 8), QByteArray::fromHex("80A9030000000000"));
        QCOMPARE(bytes.mid(38, 8), QByteArray::fromHex("4C1D000000000000"));
        QCOMPARE(stock::ParLevel::fromBytes(bytes.constData()), (stock::ParLevel{"Sör", cur(24), cur(0.75)}));
    }

    // Every file call failing in turn, once or for good (a change, a read
    // failing or falling short): the levels stay as they were and the user
    // is told, or the change is whole on the disk (Bor behind the level
    // changed, so that a read cut short would lose it).
    void failedCallChangesNothing_data() { addFailingRows(true, true); }
    // An undisturbed save first counts the file calls (only the reads for modes other than Fail),
    // then the save is repeated that many times with the nth call failing. Each round must leave
    // the file byte for byte as it was before or after that save.
    void failedCallChangesNothing()
    {
        QFETCH(FailingFileOps::Mode, mode);
        QFETCH(bool, lasting);
        const bool reads = mode != FailingFileOps::Mode::Fail;
        TestEnv env;
        QVERIFY(stock::replaceParLevels(dataRoot(), {{"Sör", cur(24), cur(24)}, {"Bor", cur(6), cur(0)}}));
        const QByteArray before = TestEnv::bytes(stock::parLevelFilePath(dataRoot()));
        int calls = 0;
        {
            FailingFileOps counting;
            QVERIFY(stock::storeParLevel({"Sör", "48", "24"}).stored);
            calls = reads ? counting.reads() : counting.calls();
        }
        const QByteArray after = TestEnv::bytes(stock::parLevelFilePath(dataRoot()));
        bool refused = false;
        for (int n = 1; n <= calls; ++n) {
            // The levels are reset before the fault is set up, so n counts from the save itself
            // and every round starts from the same levels.
            QVERIFY(stock::replaceParLevels(dataRoot(), {{"Sör", cur(24), cur(24)}, {"Bor", cur(6), cur(0)}}));
            FailingFileOps failing(failingFrom(n, mode, lasting));
            ScriptedDialogs dialogs;
            dialogs.expectMessage(Answer::Ok);
            const bool stored = stock::storeParLevel({"Sör", "48", "24"}).stored;
            const QByteArray seen = TestEnv::bytes(stock::parLevelFilePath(dataRoot()));
            const QString where = QStringLiteral("call %1").arg(n);
            if (stored) {
                QVERIFY2(seen == after, qPrintable(where));
                dialogs.clear();
                continue;
            }
            refused = true;
            QVERIFY2(!dialogs.asked().isEmpty(), qPrintable(where + QStringLiteral(": refused silently")));
            // The exact text is required only in Fail mode; for the read modes it is enough that
            // something was shown.
            if (!reads)
                QCOMPARE(dialogs.last().message.text,
                         QStringLiteral("A rendelési szint mentése nem sikerült!\r\nA rendelési szintek változatlanok maradtak."));
            QVERIFY2(seen == before, qPrintable(where));
        }
        // Without a single refusal the faults never upset the save, and the loop would have proved
        // little.
        QVERIFY(refused);
    }
};

QTEST_GUILESS_MAIN(TestOrderSheet)
#include "tst_ordersheet.moc"
