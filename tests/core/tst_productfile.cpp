// keszlet.dat and its operations, the intake log and the unit list.

#include "core/paths.h"
#include "core/productfile.h"
#include "filefixture.h"

#include <QFileInfo>
#include <QTest>

using namespace pultavo;
using namespace pultavo::test;

// Qt Test runs init() and cleanup() around each test and each data row, so no file carries over
// from one to the next. Starting files are written as raw bytes rather than by the operations
// under test, and results are often compared as raw bytes too, so a fault shared by a writer and
// its reader cannot cancel out.
class TestProductFile : public QObject {
    Q_OBJECT

    std::unique_ptr<TestEnv> env_;
    // The work file that both a deletion and a whole replacement go through. After a successful
    // deletion it must be gone.
    static QString work() { return dataRoot().inWorkingDir(QStringLiteral("keszletx.dat")); }
    // Bypasses appendProduct() and replaceProducts(), so a fault in those cannot spoil the
    // starting state.
    static void givenProducts(const QStringList& names) { TestEnv::writeBytes(productFilePath(dataRoot()), productImage(names)); }
    // Gives a plain bool so that it can stand beside removeProduct(...).ok() in one conditional
    // expression.
    static bool replaceWithFour()
    {
        return replaceProducts(dataRoot(), {product("A"), product("new"), product("B"), product("C")}).ok();
    }
    static QStringList productNames() { return namesIn(TestEnv::bytes(productFilePath(dataRoot()))); }

private slots:
    void init() { env_ = std::make_unique<TestEnv>(); }
    void cleanup() { env_.reset(); }

    void productFileLiesInWorkingDirectory()
    {
        QCOMPARE(productFilePath(dataRoot()), env_->workingDir() + QStringLiteral("/keszlet.dat"));
        QCOMPARE(intakeLogPath(dataRoot()), env_->workingDir() + QStringLiteral("/Vetelez.dat"));
    }

    // The reads come before the check of the files, since a missing file comes into being by being
    // read.
    void missingFilesReadAsEmptyAndExistAfterwards()
    {
        QCOMPARE(productCount(dataRoot()), 0);
        QVERIFY(readProducts(dataRoot()).isEmpty());
        QVERIFY(readIntakeLog(dataRoot()).isEmpty());
        QVERIFY(readUnits(dataRoot()).isEmpty());
        for (const char* name : {"keszlet.dat", "Vetelez.dat", "Egysegek.dat"}) {
            const QFileInfo info(dataRoot().inWorkingDir(QString::fromLatin1(name)));
            // The name goes into the failure message, as the loop would not otherwise tell which
            // file was wrong.
            QVERIFY2(info.isFile() && info.size() == 0, name);
        }
    }

    // A product record takes 110 bytes, so 225 bytes are two records and a rest of 5, which must
    // be neither counted nor read.
    void fileOf225BytesHoldsTwoProducts()
    {
        TestEnv::writeBytes(productFilePath(dataRoot()), productImage({"A", "B"}) + QByteArray(5, 'x'));
        QCOMPARE(productCount(dataRoot()), 2);
        const QList<KeszletRekord> all = readProducts(dataRoot());
        QCOMPARE(all.size(), 2);
        // Comparing toBytes() covers the whole record, not just its name.
        QCOMPARE(all[1].toBytes(), product("B").toBytes());
    }

    // Product numbers start at 1, so 2 is "B", the record at byte 110. The neighbours must survive
    // the write.
    void readAndWriteRowByNumber()
    {
        givenProducts({"A", "B", "C"});
        QCOMPARE(readProduct(dataRoot(), 2).optional().value().toBytes(), product("B").toBytes());
        QVERIFY(writeProduct(dataRoot(), 2, product("X")));
        QCOMPARE(productNames(), QStringList({"A", "X", "C"}));
        QCOMPARE(readProduct(dataRoot(), 2).optional().value().toBytes(), product("X").toBytes());
    }

    void readBeyondTheEndGivesNothing_data()
    {
        QTest::addColumn<int>("n");
        QTest::newRow("zero") << 0;
        // Three products are on file, so 4 is the first number without a record.
        QTest::newRow("count + 1") << 4;
        QTest::newRow("far") << 50;
    }
    void readBeyondTheEndGivesNothing()
    {
        QFETCH(int, n);
        givenProducts({"A", "B", "C"});
        QVERIFY(!readProduct(dataRoot(), n));
    }

    void appendAddsAtTheEnd()
    {
        givenProducts({"A"});
        QVERIFY(appendProduct(dataRoot(), product("B")));
        QCOMPARE(productNames(), QStringList({"A", "B"}));
    }

    void remove_data()
    {
        QTest::addColumn<int>("r");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("first") << 1 << QStringList({"B", "C"});
        QTest::newRow("middle") << 2 << QStringList({"A", "C"});
        QTest::newRow("last") << 3 << QStringList({"A", "B"});
    }
    void remove()
    {
        QFETCH(int, r);
        QFETCH(QStringList, expected);
        givenProducts({"A", "B", "C"});
        QVERIFY(removeProduct(dataRoot(), r));
        // The whole image is compared, so leftover bytes behind the two remaining records would
        // show, as would damage to either of them.
        QCOMPARE(TestEnv::bytes(productFilePath(dataRoot())), productImage(expected));
        QVERIFY(!QFileInfo::exists(work()));
    }

    void removeOfOnlyProductLeavesEmptyFile()
    {
        givenProducts({"A"});
        QVERIFY(removeProduct(dataRoot(), 1));
        // This has to come before productCount(): counting creates a missing file, which would
        // hide that the deletion had taken the file away.
        QVERIFY(QFileInfo(productFilePath(dataRoot())).isFile());
        QCOMPARE(productCount(dataRoot()), 0);
    }

    void removeOutOfRangeIsRefused_data()
    {
        QTest::addColumn<int>("r");
        QTest::newRow("zero") << 0;
        QTest::newRow("count + 1") << 4;
    }
    void removeOutOfRangeIsRefused()
    {
        QFETCH(int, r);
        givenProducts({"A", "B", "C"});
        QVERIFY(!removeProduct(dataRoot(), r));
        // A refusal must also leave the file as it was, not just report failure.
        QCOMPARE(productNames(), QStringList({"A", "B", "C"}));
    }

    void leftoverWorkCopyNeverAddsRecords()
    {
        givenProducts({"A", "B", "C"});
        // The leftover holds 4 * 110 + 4 = 444 bytes, more than the 220 the deletion writes. If
        // the work file were not cut first, old records would stay behind the new ones and end up
        // in the product file.
        TestEnv::writeBytes(work(), productImage({"old1", "old2", "old3", "old4"}) + "junk");
        QVERIFY(removeProduct(dataRoot(), 2));
        QCOMPARE(TestEnv::bytes(productFilePath(dataRoot())), productImage({"A", "C"}));
        QVERIFY(!QFileInfo::exists(work()));
    }

    void removeDropsPartialTail()
    {
        // 224 bytes: two records and 4 bytes of a third. Deleting record 1 must leave exactly 110
        // bytes, with the torn end not copied along.
        TestEnv::writeBytes(productFilePath(dataRoot()), productImage({"A", "B"}) + "torn");
        QVERIFY(removeProduct(dataRoot(), 1));
        QCOMPARE(TestEnv::bytes(productFilePath(dataRoot())), productImage({"B"}));
    }

    void replaceAllWritesTheGivenRecords()
    {
        // Three records are replaced by two, so a write over the old file without shortening it
        // would leave "C" at the end.
        givenProducts({"A", "B", "C"});
        QVERIFY(replaceProducts(dataRoot(), {product("X"), product("Y")}));
        QCOMPARE(TestEnv::bytes(productFilePath(dataRoot())), productImage({"X", "Y"}));
    }

    void intakeLogReadsWholeRecordsInOrder()
    {
        VetelezesRekord a;
        a.Megnevezes = QStringLiteral("Sör");
        a.Egyseg = QStringLiteral("üveg");
        a.Vetelezes = Currency::fromRaw(125000);
        // 5 March 2026 as an OLE date, a count of days.
        a.VetelezesDatum = 46086.0;
        VetelezesRekord b = a;
        b.Megnevezes = QStringLiteral("Bor");
        // An intake record takes 54 bytes, so this is 2 * 54 + 1 = 109 bytes and the last byte
        // belongs to no record.
        TestEnv::writeBytes(intakeLogPath(dataRoot()), a.toBytes() + b.toBytes() + "x");
        QCOMPARE(intakeLogCount(dataRoot()), 2);
        const QList<VetelezesRekord> all = readIntakeLog(dataRoot());
        QCOMPARE(all.size(), 2);
        QCOMPARE(all[0].toBytes(), a.toBytes());
        QCOMPARE(all[1].Megnevezes, QStringLiteral("Bor"));
    }

    void unitsAreAppendedAndReadTrimmed()
    {
        QVERIFY(appendUnit(dataRoot(), QStringLiteral("db")));
        QVERIFY(appendUnit(dataRoot(), QStringLiteral(" liter")));
        QVERIFY(appendUnit(dataRoot(), QStringLiteral("kilogrammos")));
        // Three units of 8 bytes each, whatever the length of the text: "db" is padded and
        // "kilogrammos" is cut to its first 8 characters. The blank in front of "liter" is gone
        // when it is read.
        QCOMPARE(QFileInfo(dataRoot().inWorkingDir(QStringLiteral("Egysegek.dat"))).size(), 24);
        QCOMPARE(readUnits(dataRoot()), QStringList({"db", "liter", "kilogram"}));
    }

    // A product file replaced through its work file keeps the permissions
    // the installation gave it.
    void replacementKeepsPermissions_data()
    {
        QTest::addColumn<bool>("whole"); // a replacement of the whole file, else a deletion
        QTest::newRow("replace whole") << true;
        QTest::newRow("delete") << false;
    }
    void replacementKeepsPermissions()
    {
        QFETCH(bool, whole);
        givenProducts({"A", "B", "C"});
        // Set after givenProducts(), on the file that is about to be replaced. Owner read and
        // write with group read make 0640, the mode expected below. A work file made with default
        // permissions could differ from that, and the rename would pass its mode on.
        QVERIFY(QFile::setPermissions(productFilePath(dataRoot()), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                               | QFileDevice::ReadGroup));
        QVERIFY(whole ? replaceWithFour() : removeProduct(dataRoot(), 2).ok());
        QCOMPARE(modeOf(productFilePath(dataRoot())), 0640);
    }

    // A symbolic link planted under the work file's name is not followed:
    // the file it points to is left alone and the product file as it was.
    void workFileIsNeverOpenedThroughALink_data() { replacementKeepsPermissions_data(); }
    // Uses the same two rows as the permission test, since deletion and whole replacement both
    // open the work file.
    void workFileIsNeverOpenedThroughALink()
    {
        QFETCH(bool, whole);
        givenProducts({"A", "B", "C"});
        const QString victim = env_->workingDir() + QStringLiteral("/elsewhere.dat");
        TestEnv::writeBytes(victim, QByteArray("not to be touched"));
        // Hides the static work() inside this function; both give the same path.
        const QString work = env_->workingDir() + QStringLiteral("/keszletx.dat");
        QVERIFY(QFile::link(victim, work));

        // The first attempt is refused because of the link, though it also clears the link away.
        QVERIFY(!(whole ? replaceWithFour() : removeProduct(dataRoot(), 2).ok()));

        QCOMPARE(TestEnv::bytes(victim), QByteArray("not to be touched"));
        QCOMPARE(TestEnv::bytes(productFilePath(dataRoot())), productImage({"A", "B", "C"}));
        QVERIFY(!QFileInfo(work).isSymLink()); // the link is gone, a retry works
        // The same operation now succeeds with an ordinary work file. The link's former target is
        // checked once more, as this is the attempt that really writes.
        QVERIFY(whole ? replaceWithFour() : removeProduct(dataRoot(), 2).ok());
        QCOMPARE(TestEnv::bytes(victim), QByteArray("not to be touched"));
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The .moc include below is
// required because a class with Q_OBJECT is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestProductFile)
#include "tst_productfile.moc"
