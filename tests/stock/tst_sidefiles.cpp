// The side files follow the product file: a product renamed by the row save
// takes its barcodes and par level with it, a deleted product takes them
// away, and the product file and the side files change together or not at
// all, whichever file call fails.

#include "support/productfixture.h"

#include "access/access.h"
#include "core/journal.h"
#include "stock/deleteproduct.h"
#include "stock/rowentry.h"
#include "stock/sidefiles.h"
#include "support/failingfileops.h"
#include "support/scripteddialogs.h"
#include "support/testenv.h"

#include <QTest>

using namespace pultavo;
using namespace pultavo::test;

Q_DECLARE_METATYPE(pultavo::test::FailingFileOps::Mode)

namespace {

struct World {
    QByteArray products, codes, levels, weights;
    friend bool operator==(const World&, const World&) = default;
};

World world()
{
    return {TestEnv::bytes(productFilePath(dataRoot())), TestEnv::bytes(stock::barcodeFilePath(dataRoot())),
            TestEnv::bytes(stock::parLevelFilePath(dataRoot())), TestEnv::bytes(stock::bottleWeightFilePath(dataRoot()))};
}

// Sör (record 1) and Bor (record 2), with codes and levels.
void writeWorld()
{
    writeProducts({product("Sör", 10, 2, 10), product("Bor", 4, 1, 4)});
    QVERIFY(stock::replaceBarcodes(dataRoot(), {{"5901234123457", "Sör"}, {"96385074", "Bor"}, {"KV2024", "Sör"}}));
    QVERIFY(stock::replaceParLevels(dataRoot(), {{"Bor", cur(6), cur(0)}, {"Sör", cur(48), cur(24)}}));
    QVERIFY(stock::replaceBottleWeights(dataRoot(), {{"Sör", cur(880), cur(380)}, {"Bor", cur(1250), cur(450)}}));
}

// The row save of record 1 with its name box changed, as the boxes hold it.
stock::EntryRequest renameRequest(const QString& newName)
{
    stock::EntryRequest request;
    request.boxes = stock::boxesFrom(*readProduct(dataRoot(), 1));
    request.boxes.megnevezes = newName;
    request.kijeloltTetel = 1;
    request.held = true;
    return request;
}

stock::EntryResult rename(const QString& newName) { return stock::rowSave(renameRequest(newName)); }

bool deleteFirst(ScriptedDialogs& dialogs)
{
    dialogs.expectMessage(Answer::Yes);
    return stock::deleteProduct({1, true, "Sör"});
}

} // namespace

class TestSideFiles : public QObject {
    Q_OBJECT
private slots:
    void init() { access::loginState() = access::LoginState{"Admin", 1, 979}; }
    void cleanup() { access::loginState() = access::LoginState{}; }

    void renameCarriesCodesAndLevel()
    {
        TestEnv env;
        ScriptedDialogs dialogs;
        writeWorld();
        QVERIFY(rename("Dreher sör").saved());
        QCOMPARE(readProduct(dataRoot(), 1)->Megnevezes, QStringLiteral("Dreher sör"));
        const QList<stock::BarcodeEntry> codes = *stock::readBarcodes(dataRoot());
        QCOMPARE(stock::barcodesOf(codes, "Dreher sör"), (QStringList{"5901234123457", "KV2024"}));
        QCOMPARE(stock::barcodesOf(codes, "Sör"), QStringList{});
        QCOMPARE(stock::barcodesOf(codes, "Bor"), QStringList{"96385074"});
        QCOMPARE(*stock::readParLevels(dataRoot()),
                 (QList<stock::ParLevel>{{"Bor", cur(6), cur(0)}, {"Dreher sör", cur(48), cur(24)}}));
        QCOMPARE(*stock::readBottleWeights(dataRoot()),
                 (QList<stock::BottleWeight>{{"Dreher sör", cur(880), cur(380)}, {"Bor", cur(1250), cur(450)}}));
        QVERIFY(!productJournal(dataRoot()).exists());
    }

    // A name cut to 30 characters is the name the side files get.
    void renameToALongNameUsesTheStoredName()
    {
        TestEnv env;
        ScriptedDialogs dialogs;
        writeWorld();
        QVERIFY(rename("Soproni Óvatos Duhaj IPA 0,5 literes üveges").saved());
        const QString stored = readProduct(dataRoot(), 1)->Megnevezes;
        QCOMPARE(stored.size(), 30);
        QCOMPARE(stock::productNameOfBarcode(*stock::readBarcodes(dataRoot()), "KV2024"), std::optional<QString>(stored));
    }

    void deleteTakesCodesAndLevelAway()
    {
        TestEnv env;
        ScriptedDialogs dialogs;
        writeWorld();
        QVERIFY(deleteFirst(dialogs));
        QCOMPARE(productCount(dataRoot()), 1);
        QCOMPARE(*stock::readBarcodes(dataRoot()), (QList<stock::BarcodeEntry>{{"96385074", "Bor"}}));
        QCOMPARE(*stock::readParLevels(dataRoot()), (QList<stock::ParLevel>{{"Bor", cur(6), cur(0)}}));
        QCOMPARE(*stock::readBottleWeights(dataRoot()), (QList<stock::BottleWeight>{{"Bor", cur(1250), cur(450)}}));
    }

    // Two products of one name share its codes: renaming or deleting one of
    // them leaves the codes with the other.
    void nameStillCarriedKeepsItsCodes()
    {
        TestEnv env;
        ScriptedDialogs dialogs;
        writeProducts({product("Sör", 10, 2, 10), product("Sör", 4, 1, 4), product("Sör", 1, 1, 1)});
        QVERIFY(stock::replaceBarcodes(dataRoot(), {{"5901234123457", "Sör"}}));
        const QByteArray codes = TestEnv::bytes(stock::barcodeFilePath(dataRoot()));
        QVERIFY(rename("Csapolt sör").saved());
        QCOMPARE(TestEnv::bytes(stock::barcodeFilePath(dataRoot())), codes);
        dialogs.expectMessage(Answer::Yes);
        QVERIFY(stock::deleteProduct({2, true, "Sör"}));
        QCOMPARE(*stock::readBarcodes(dataRoot()), (QList<stock::BarcodeEntry>{{"5901234123457", "Sör"}}));
    }

    // A save that keeps the name, and a product without codes or level,
    // write the product file alone, in place, as they always did.
    void saveWithoutSideChangeWritesInPlace()
    {
        TestEnv env;
        ScriptedDialogs dialogs;
        writeWorld();
        FailingFileOps counting;
        stock::EntryRequest request;
        request.boxes = stock::boxesFrom(*readProduct(dataRoot(), 2));
        request.boxes.maradvany = "3";
        request.kijeloltTetel = 2;
        request.held = true;
        QVERIFY(stock::rowSave(request).saved());
        QCOMPARE(counting.log(), (QStringList{"writeAt " + productFilePath(dataRoot()), "syncFile " + productFilePath(dataRoot())}));
    }

    // A read of the products going wrong in a rename, once or at every read
    // from then on: the rename is made whole, with the codes and the level
    // following the new name, or refused with nothing changed. A name that
    // could not be read is never taken for one without codes.
    void failingReadRenamesWholeOrNotAtAll_data() { addFailingRows(false, true); }
    void failingReadRenamesWholeOrNotAtAll()
    {
        QFETCH(FailingFileOps::Mode, mode);
        QFETCH(bool, lasting);
        TestEnv env;
        writeWorld();
        const World before = world();
        int reads = 0;
        {
            const stock::EntryRequest request = renameRequest("Dreher sör");
            FailingFileOps counting;
            ScriptedDialogs dialogs;
            QVERIFY(stock::rowSave(request).saved());
            reads = counting.reads();
        }
        const World after = world();
        bool sawRefused = false;
        for (int n = 1; n <= reads; ++n) {
            writeWorld();
            const stock::EntryRequest request = renameRequest("Dreher sör");
            bool saved = false;
            int told = 0;
            {
                FailingFileOps failing(failingFrom(n, mode, lasting));
                ScriptedDialogs dialogs;
                dialogs.expectMessage(Answer::Ok); // the failure's message, when one is shown
                saved = stock::rowSave(request).saved();
                told = int(dialogs.asked().size());
                dialogs.clear();
            }
            const World seen = world();
            const QString where = QStringLiteral("read %1 of %2").arg(n).arg(reads);
            if (saved) {
                QVERIFY2(seen == after, qPrintable(where + QStringLiteral(": saved without its codes and level")));
                continue;
            }
            QVERIFY2(seen == before, qPrintable(where + QStringLiteral(": refused, changed")));
            QVERIFY2(told == 1, qPrintable(where + QStringLiteral(": refused silently")));
            sawRefused = true;
        }
        QVERIFY(sawRefused);
    }

    // Every change of a rename or a delete failing in turn: afterwards (and
    // after the start-up recovery, which finishes a change that reached its
    // journal) the three files are all as before or all as after.
    void failureLeavesAllOrNothing_data()
    {
        QTest::addColumn<bool>("deleting");
        QTest::addColumn<bool>("lasting"); // every change from the failing one on fails too
        QTest::newRow("rename, one change fails") << false << false;
        QTest::newRow("rename, the disk stops writing") << false << true;
        QTest::newRow("delete, one change fails") << true << false;
        QTest::newRow("delete, the disk stops writing") << true << true;
    }
    void failureLeavesAllOrNothing()
    {
        QFETCH(bool, deleting);
        QFETCH(bool, lasting);
        TestEnv env;
        QString told; // the failure's message of the last run
        auto run = [&] {
            ScriptedDialogs dialogs;
            if (deleting) dialogs.expectMessage(Answer::Yes);
            dialogs.expectMessage(Answer::Ok); // the failure's message, when one is shown
            const bool done = deleting ? stock::deleteProduct({1, true, "Sör"}) : rename("Dreher sör").saved();
            told = dialogs.asked().isEmpty() || dialogs.last().kind != Asked::Message
                           || dialogs.last().message.buttons != Buttons::Ok
                       ? QString()
                       : dialogs.last().message.text;
            dialogs.clear();
            return done;
        };
        writeWorld();
        const World before = world();
        int changes = 0;
        {
            FailingFileOps counting;
            QVERIFY(run());
            changes = counting.calls();
        }
        const World after = world();
        QVERIFY(after.codes != before.codes && after.levels != before.levels && after.weights != before.weights);
        for (int n = 1; n <= changes; ++n) {
            writeWorld();
            bool done = false;
            {
                FailingFileOps failing(failingFrom(n, FailingFileOps::Mode::Fail, lasting));
                done = run();
            }
            const World seen = world();
            const QString where = QString("change %1: %2").arg(n).arg(told);
            // A failure told as such left nothing changed, now or at the next start.
            const bool unchanged = !done && !told.contains(QStringLiteral("tárolódhattak"))
                                   && !told.contains(QStringLiteral("befejezi"));
            QVERIFY2(!done || seen == after, qPrintable(where + " reported done"));
            QVERIFY2(done || !told.isEmpty(), qPrintable(where + " failed silently"));
            QVERIFY2(!unchanged || seen == before, qPrintable(where + " reported unchanged"));
            const bool pending = productJournal(dataRoot()).exists();
            QVERIFY2(!unchanged || !pending, qPrintable(where + " reported unchanged, left its journal"));
            QVERIFY(recoverJournals(dataRoot()));
            const World recovered = world();
            QVERIFY2(recovered == (pending ? after : seen), qPrintable(where + " recovered"));
        }
    }
};

QTEST_GUILESS_MAIN(TestSideFiles)
#include "tst_sidefiles.moc"
