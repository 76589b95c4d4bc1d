// Open bottles counted by weight: the remainder from the whole bottles and
// the open one's weight, the refusals, the count entry that takes it, and the
// weights as the par-level window stores them.

#include "support/productfixture.h"

#include "access/access.h"
#include "core/numtext.h"
#include "stock/bottleweights.h"
#include "stock/rowentry.h"
#include "support/scripteddialogs.h"
#include "support/testenv.h"

#include <QTest>

using namespace pultavo;
using namespace pultavo::test;

// Checks the path a weighed count takes: readWeighedCount splits text such as "3 + 812 g" into
// whole bottles and grams, weighedRemainder turns the two into a remainder or a fault, and
// weighFaultText words the fault. The whole path is then run through countEntry against a product
// file and a stored weight list, with scripted dialogs answering for the user. Storing the weights
// and their bytes on disk are checked apart from the count. The tests share the global login
// state, set before and reset after each one, and those that touch files build a TestEnv before
// they write.
Q_DECLARE_METATYPE(std::optional<pultavo::stock::BottleWeight>)
Q_DECLARE_METATYPE(std::optional<pultavo::stock::WeighedCount>)
Q_DECLARE_METATYPE(pultavo::stock::WeighFault)
Q_DECLARE_METATYPE(QList<pultavo::stock::BottleWeight>)

namespace {

// A 0,7 l bottle of spirit: 1 212 g full, 512 g empty (700 g of contents).
const stock::BottleWeight Vodka{"Vodka", cur(1212), cur(512)};

// Takes the boxes from record 1 as stored and replaces only the remainder text, so the product
// file has to be written before this is called. The request selects the same record 1.
stock::EntryRequest countRequest(const QString& maradvany)
{
    stock::EntryRequest request;
    request.boxes = stock::boxesFrom(*readProduct(dataRoot(), 1));
    request.boxes.maradvany = maradvany;
    request.kijeloltTetel = 1;
    request.held = true;
    return request;
}

// A list that cannot be read comes back as an empty one. Every row of storesTheWeights expects at
// least the Bor record afterwards, so a failed read cannot pass for a right result there.
QList<stock::BottleWeight> storedWeights()
{
    return stock::readBottleWeights(dataRoot()).value_or(QList<stock::BottleWeight>{});
}

} // namespace

class TestBottleWeights : public QObject {
    Q_OBJECT
private slots:
    // QTest runs init and cleanup around each data row too, so a login set by one run does not
    // reach the next.
    void init() { access::loginState() = access::LoginState{"Admin", 1, 979}; }
    void cleanup() { access::loginState() = access::LoginState{}; }

    void readsTheTypedForm_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<stock::WeighedCount>>("count");
        // The expected result for text that is not in the weighed form. A plain "3,5" belongs
        // here: it is a number, but carries no weight.
        const std::optional<stock::WeighedCount> none;
        QTest::newRow("whole and open") << "3 + 812 g" << std::optional(stock::WeighedCount{cur(3), cur(812)});
        QTest::newRow("no blanks, capital G") << "3+812G" << std::optional(stock::WeighedCount{cur(3), cur(812)});
        QTest::newRow("a scale's reading alone") << " 812 g " << std::optional(stock::WeighedCount{cur(0), cur(812)});
        QTest::newRow("decimal grams") << "2 + 812,5 g" << std::optional(stock::WeighedCount{cur(2), cur(812.5)});
        // 0.812 kg is 812 g: the count holds grams whichever unit was typed, and the point serves
        // as well as the comma of the row above.
        QTest::newRow("kilograms, point") << "1 + 0.812 kg" << std::optional(stock::WeighedCount{cur(1), cur(812)});
        QTest::newRow("a plain number") << "3,5" << none;
        QTest::newRow("no unit") << "3 + 812" << none;
        QTest::newRow("no whole before the plus") << "+ 812 g" << none;
        QTest::newRow("two pluses") << "1 + 2 + 812 g" << none;
        QTest::newRow("letters") << "sok g" << none;
    }
    void readsTheTypedForm()
    {
        QFETCH(QString, text);
        QFETCH(std::optional<stock::WeighedCount>, count);
        QCOMPARE(stock::readWeighedCount(text), count);
    }

    void remainderFromTheWeights_data()
    {
        QTest::addColumn<std::optional<stock::BottleWeight>>("weight");
        QTest::addColumn<QString>("text");
        QTest::addColumn<stock::WeighFault>("fault");
        QTest::addColumn<QString>("remainder");
        const std::optional<stock::BottleWeight> vodka = Vodka;
        QTest::newRow("whole bottles only") << vodka << "3 + 512 g" << stock::WeighFault::None << "3";
        // The open bottle holds (812 - 512) / (1212 - 512) = 300 / 700 = 0,42857 of its contents,
        // which with three whole bottles makes 3,4286 at four decimals.
        QTest::newRow("an open bottle") << vodka << "3 + 812 g" << stock::WeighFault::None << "3,4286";
        // 0,0001 g of 2 g is 0,00005 of a bottle, exactly half of the smallest step a currency
        // value can hold. Cutting it off or rounding to even would give 0.
        QTest::newRow("a half rounds away from zero")
            << std::optional(stock::BottleWeight{"Bor", cur(2), cur(0)}) << "0,0001 g"
            << stock::WeighFault::None << "0,0001";
        // Both limits are included: 1212 g counts as one more whole bottle (2 + 1 = 3) and 512 g
        // as nothing. Only a weight beyond them is a fault.
        QTest::newRow("at full") << vodka << "2 + 1212 g" << stock::WeighFault::None << "3";
        QTest::newRow("at empty, the scale alone") << vodka << "512 g" << stock::WeighFault::None << "0";
        QTest::newRow("above full") << vodka << "3 + 1212,1 g" << stock::WeighFault::AboveFull << "";
        QTest::newRow("below empty") << vodka << "3 + 511 g" << stock::WeighFault::BelowEmpty << "";
        QTest::newRow("no weights set") << std::optional<stock::BottleWeight>() << "3 + 812 g"
                                        << stock::WeighFault::NoWeights << "";
        // Full minus empty is 0 here and could not serve as the divisor, so the record gives the
        // same fault as having no weights at all.
        QTest::newRow("a broken record: full not above empty")
            << std::optional(stock::BottleWeight{"Bor", cur(500), cur(500)}) << "500 g"
            << stock::WeighFault::NoWeights << "";
        // 812 g lies between the two weights, so only the count before the plus can cause the
        // refusal. The reader still accepts "2,5" and "-1"; weighedRemainder is what turns them
        // down.
        QTest::newRow("part of a bottle as the whole") << vodka << "2,5 + 812 g" << stock::WeighFault::NotWhole << "";
        QTest::newRow("fewer than no bottles") << vodka << "-1 + 812 g" << stock::WeighFault::NotWhole << "";
    }
    void remainderFromTheWeights()
    {
        QFETCH(std::optional<stock::BottleWeight>, weight);
        QFETCH(QString, text);
        QFETCH(stock::WeighFault, fault);
        QFETCH(QString, remainder);
        // The reader's result is dereferenced directly, so a text added to the table must be one
        // that readWeighedCount accepts.
        const stock::Weighed weighed = stock::weighedRemainder(*stock::readWeighedCount(text), weight);
        QCOMPARE(weighed.fault, fault);
        if (fault == stock::WeighFault::None) QCOMPARE(boxForm(weighed.remainder), remainder);
    }

    void refusalTexts()
    {
        const stock::WeighedCount heavy{cur(3), cur(1300)};
        QCOMPARE(stock::weighFaultText(stock::WeighFault::AboveFull, heavy, Vodka),
                 QStringLiteral("A nyitott palack (1300 g) nehezebb a teli palacknál (1212 g)!"));
        const stock::WeighedCount light{cur(3), cur(500.5)};
        QCOMPARE(stock::weighFaultText(stock::WeighFault::BelowEmpty, light, Vodka),
                 QStringLiteral("A nyitott palack (500,5 g) könnyebb az üres palacknál (512 g)!"));
    }

    // Enter in the remainder box with a weight stores the remainder it
    // makes, as a typed number would be stored.
    void countEntryStoresTheWeighedRemainder()
    {
        TestEnv env;
        ScriptedDialogs dialogs;
        writeProducts({product("Vodka", 5, 0, 5)});
        QVERIFY(stock::replaceBottleWeights(dataRoot(), {Vodka}));
        const stock::EntryResult r = stock::countEntry(countRequest("3 + 812 g"));
        QVERIFY(r.saved());
        QCOMPARE(readProduct(dataRoot(), 1)->Maradvany, cur(3.4286));
        QCOMPARE(readProduct(dataRoot(), 1)->Fogyas, cur(1.5714));
        QCOMPARE(dialogs.asked().size(), 0);
    }

    // A refused weight is told, the record stays and the remainder box keeps
    // the text and the focus; the count's own question still comes after a
    // weight that makes more than the total.
    void countEntryRefusesAndAsks()
    {
        TestEnv env;
        ScriptedDialogs dialogs;
        // The total is 2 here, below the 3,4286 that the second count makes, and that is what
        // brings up the question.
        writeProducts({product("Vodka", 5, 0, 2)});
        QVERIFY(stock::replaceBottleWeights(dataRoot(), {Vodka}));
        const QByteArray before = TestEnv::bytes(productFilePath(dataRoot()));
        dialogs.expectMessage(Answer::Ok);
        const stock::EntryResult refused = stock::countEntry(countRequest("3 + 1300 g"));
        QVERIFY(!refused.saved());
        QCOMPARE(dialogs.last().message.text,
                 QStringLiteral("A nyitott palack (1300 g) nehezebb a teli palacknál (1212 g)!"));
        QCOMPARE(refused.boxes.maradvany, QStringLiteral("3 + 1300 g"));
        QCOMPARE(refused.focusBox, stock::EntryBox::Maradvany);
        QCOMPARE(TestEnv::bytes(productFilePath(dataRoot())), before);

        // The refusal left the record as it was, so the same one is counted again. Yes lets the
        // count be stored although it is above the total.
        dialogs.expectMessage(Answer::Yes);
        QVERIFY(stock::countEntry(countRequest("3 + 812 g")).saved());
        QCOMPARE(dialogs.last().message.text, stock::remainderQuestion(cur(2), cur(3.4286)));
        QCOMPARE(readProduct(dataRoot(), 1)->Maradvany, cur(3.4286));
    }

    void countEntryWithoutWeightsIsRefused()
    {
        TestEnv env;
        ScriptedDialogs dialogs;
        writeProducts({product("Vodka", 5, 0, 5)});
        const QByteArray before = TestEnv::bytes(productFilePath(dataRoot()));
        dialogs.expectMessage(Answer::Ok);
        QVERIFY(!stock::countEntry(countRequest("3 + 812 g")).saved());
        QVERIFY(dialogs.last().message.text.contains(QStringLiteral("nincs megadva a teli és az üres palack súlya")));
        QCOMPARE(TestEnv::bytes(productFilePath(dataRoot())), before);
    }

    void storesTheWeights_data()
    {
        QTest::addColumn<QString>("full");
        QTest::addColumn<QString>("empty");
        QTest::addColumn<bool>("stored");
        QTest::addColumn<int>("focus");
        QTest::addColumn<QList<stock::BottleWeight>>("after");
        // Has to match the list the test stores at its start, because the refused rows expect it
        // back unchanged.
        const QList<stock::BottleWeight> before{{"Bor", cur(1250), cur(450)}, Vodka};
        const int none = int(stock::BottleWeightField::None);
        const int full = int(stock::BottleWeightField::Full);
        const int empty = int(stock::BottleWeightField::Empty);
        QTest::newRow("changed in place") << "1210" << "510,5" << true << none
                                          << QList<stock::BottleWeight>{before[0], {"Vodka", cur(1210), cur(510.5)}};
        QTest::newRow("both empty removes") << "" << "" << true << none << QList<stock::BottleWeight>{before[0]};
        // One weight without the other is refused and the focus goes to the box left empty. Only
        // two empty boxes together mean removal.
        QTest::newRow("full alone") << "1212" << "" << false << empty << before;
        QTest::newRow("empty alone") << "" << "512" << false << full << before;
        QTest::newRow("full not above empty") << "512" << "512" << false << full << before;
        QTest::newRow("not a number") << "sok" << "512" << false << full << before;
        QTest::newRow("negative empty") << "1212" << "-5" << false << empty << before;
    }
    void storesTheWeights()
    {
        QFETCH(QString, full);
        QFETCH(QString, empty);
        QFETCH(bool, stored);
        QFETCH(int, focus);
        QFETCH(QList<stock::BottleWeight>, after);
        TestEnv env;
        ScriptedDialogs dialogs;
        QVERIFY(stock::replaceBottleWeights(dataRoot(), {{"Bor", cur(1250), cur(450)}, Vodka}));
        if (!stored) dialogs.expectMessage(Answer::Ok);
        const stock::BottleWeightOutcome outcome = stock::storeBottleWeight(dataRoot(), {"Vodka", full, empty});
        QCOMPARE(outcome.stored, stored);
        QCOMPARE(int(outcome.focus), focus);
        // The whole list is read back, so a store that moved or altered the Bor record beside
        // Vodka would show as well.
        QCOMPARE(storedWeights(), after);
    }

    // The file's bytes: the name in 30 characters of the code page, then the
    // two weights as currency values.
    void recordLayout()
    {
        const QByteArray bytes = Vodka.toBytes();
        QCOMPARE(bytes.size(), stock::BottleWeight::Size);
        QCOMPARE(bytes.left(30), QByteArray("Vodka").leftJustified(30, ' '));
        // 1212 is kept as 12 120 000 ten-thousandths, hex B8EFC0, with the lowest byte first in
        // eight bytes.
        QCOMPARE(bytes.mid(30, 8), QByteArray::fromHex("c0efb80000000000"));
        // The round trip also covers the empty weight, whose bytes are not compared above.
        // fromBytes gets a bare pointer without a length, so a full record must lie behind it.
        QCOMPARE(stock::BottleWeight::fromBytes(bytes.constData()), Vodka);
    }
};

QTEST_GUILESS_MAIN(TestBottleWeights)
#include "tst_bottleweights.moc"
