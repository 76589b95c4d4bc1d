// users.dat and biztfile.dat: the reserved administrator record, reads
// beyond the end, compaction and the owner-only permissions.

#include "access/users.h"
#include "core/journal.h"
#include "core/paths.h"
#include "filefixture.h"
#include "support/failingfileops.h"

#include <QFileInfo>
#include <QTest>

#include <sys/wait.h>
#include <unistd.h>

using namespace pultavo;
using namespace pultavo::test;

// Checks how the access functions keep users.dat and biztfile.dat: fixed-size records numbered
// from 1, where record 1 is the administrator's and has a second copy in biztfile.dat. A fresh
// TestEnv surrounds every test function and data row, so no files carry over. Tests seed a file
// with image, call an access function and compare raw bytes, so that a shifted record or a stray
// byte shows. The master tests go further and break writeMaster at successive file operations.
// After a simulated death they run recoverJournals before looking, because only then must the two
// copies agree.
Q_DECLARE_METATYPE(FailingFileOps::Mode)

class TestUsers : public QObject {
    Q_OBJECT

    std::unique_ptr<TestEnv> env_;
    QString usersDat() const { return env_->programDir() + QStringLiteral("/users.dat"); }
    // Work file of compactUsers, kept in the working folder and so apart from users.dat; it must
    // be gone after a successful compaction.
    QString xxDat() const { return env_->workingDir() + QStringLiteral("/xx.dat"); }

    // Joins the records in order with no header or separator, so record n starts at (n - 1) *
    // Size: the third begins at 2 * Size.
    static QByteArray image(const QList<FelhasznaloRekord>& recs)
    {
        QByteArray out;
        for (const auto& r : recs) out.append(r.toBytes());
        return out;
    }
    static const QByteArray& zeroRecord()
    {
        static const QByteArray zeros(FelhasznaloRekord::Size, '\0');
        return zeros;
    }

private slots:
    void init() { env_ = std::make_unique<TestEnv>(); }
    void cleanup() { env_.reset(); }

    void filesLieWhereExpected()
    {
        QCOMPARE(access::usersFilePath(dataRoot()), usersDat());
        QCOMPARE(access::biztPath(dataRoot()), env_->systemDir() + QStringLiteral("/biztfile.dat"));
    }

    // Counting is what creates the file, so userCount has to run before the size and mode are
    // looked at.
    void missingFileIsCreatedEmptyOwnerOnly()
    {
        QCOMPARE(access::userCount(dataRoot()), 0);
        QCOMPARE(QFileInfo(usersDat()).size(), 0);
        QCOMPARE(modeOf(usersDat()), 0600);
    }

    // Record 1 is reserved, so the first append skips it: the file grows from 0 to 2 records,
    // zeros first and Anna second, and the count includes the empty slot.
    void appendIntoEmptyFileLandsAtRecordTwo()
    {
        const auto anna = user("Anna", 1234, 1);
        QVERIFY(access::appendUser(dataRoot(), anna));
        QCOMPARE(access::userCount(dataRoot()), 2);
        QCOMPARE(TestEnv::bytes(usersDat()), zeroRecord() + anna.toBytes());
        QCOMPARE(modeOf(usersDat()), 0600);
    }

    void appendAfterRecordsGoesToCountPlusOne()
    {
        const auto admin = user("Admin", 979), anna = user("Anna", 1), bela = user("Bela", 2);
        TestEnv::writeBytes(usersDat(), image({admin, anna}));
        QVERIFY(access::appendUser(dataRoot(), bela));
        QCOMPARE(TestEnv::bytes(usersDat()), image({admin, anna, bela}));
    }

    // Covers numbers on both sides of the file: 3 with two records, 1 with none, and 0, which lies
    // before the first record because numbering starts at 1.
    void readBeyondTheEndIsAllZeros_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<int>("n");
        QTest::newRow("empty file, master record") << QByteArray() << 1;
        QTest::newRow("past the last user") << image({user("Admin", 979), user("Anna", 5, 1)}) << 3;
        QTest::newRow("record zero") << image({user("Admin", 979)}) << 0;
    }
    void readBeyondTheEndIsAllZeros()
    {
        QFETCH(QByteArray, contents);
        QFETCH(int, n);
        TestEnv::writeBytes(usersDat(), contents);
        const FelhasznaloRekord r = access::readUser(dataRoot(), n);
        QVERIFY(r.Nev.isEmpty());
        QCOMPARE(r.Jelszo, 0);
        for (std::int16_t right : r.Jogok) QCOMPARE(right, std::int16_t(0));
    }

    void readAndWriteByNumber()
    {
        const auto admin = user("Admin", 979), anna = user("Anna", 1), bela = user("Bela", 2, 1);
        TestEnv::writeBytes(usersDat(), image({admin, anna}));
        QCOMPARE(access::readUser(dataRoot(), 2).toBytes(), anna.toBytes());
        QVERIFY(access::writeUser(dataRoot(), 2, bela));
        // With two records, writing number 4 would leave a gap at 3, so it is refused and the
        // count below stays 2.
        QVERIFY(!access::writeUser(dataRoot(), 4, anna));
        QCOMPARE(access::readUsers(dataRoot()).size(), 2);
        QCOMPARE(access::readUsers(dataRoot()).at(1).toBytes(), bela.toBytes());
    }

    void compactMovesLaterUsersDown_data()
    {
        QTest::addColumn<int>("k");
        QTest::addColumn<QList<int>>("kept");
        // k counts from 1, while kept holds list indexes from 0: removing k = 2 drops index 1 and
        // leaves 0, 2 and 3.
        QTest::newRow("second of four") << 2 << QList<int>{0, 2, 3};
        QTest::newRow("last") << 4 << QList<int>{0, 1, 2};
        // Record 1 can be removed like the others, and Anna then moves into the administrator's
        // place; a caller that must keep the administrator has to check k itself.
        QTest::newRow("the administrator") << 1 << QList<int>{1, 2, 3};
    }
    void compactMovesLaterUsersDown()
    {
        QFETCH(int, k);
        QFETCH(QList<int>, kept);
        const QList<FelhasznaloRekord> all = {user("Admin", 979), user("Anna", 1), user("Bela", 2), user("Cili", 3)};
        TestEnv::writeBytes(usersDat(), image(all));
        QVERIFY(access::compactUsers(dataRoot(), k));
        QList<FelhasznaloRekord> expected;
        for (int i : kept) expected.append(all[i]);
        QCOMPARE(TestEnv::bytes(usersDat()), image(expected));
        QVERIFY(!QFileInfo::exists(xxDat()));
        QCOMPARE(modeOf(usersDat()), 0600);
    }

    void compactOutOfRangeIsRefused()
    {
        const QByteArray before = image({user("Admin", 979), user("Anna", 1)});
        TestEnv::writeBytes(usersDat(), before);
        // The valid range is 1 to the record count, here 2, so 0 and 3 lie just outside it.
        QVERIFY(!access::compactUsers(dataRoot(), 0));
        QVERIFY(!access::compactUsers(dataRoot(), 3));
        QCOMPARE(TestEnv::bytes(usersDat()), before);
    }

    void compactIgnoresLeftoverWorkFile()
    {
        const auto admin = user("Admin", 979), anna = user("Anna", 1), bela = user("Bela", 2);
        TestEnv::writeBytes(usersDat(), image({admin, anna, bela}));
        // The leftover is longer than the two records of the result and ends in an odd byte, so
        // appending to it or overwriting it without truncating would show in the comparison.
        TestEnv::writeBytes(xxDat(), image({user("Old", 7), user("Old", 8), user("Old", 9)}) + "x");
        // Others may read the leftover; if its mode were carried over into users.dat, the check
        // for 0600 below would fail.
        QFile::setPermissions(xxDat(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
        QVERIFY(access::compactUsers(dataRoot(), 2));
        QCOMPARE(TestEnv::bytes(usersDat()), image({admin, bela}));
        QCOMPARE(modeOf(usersDat()), 0600);
    }

    void writeMasterWritesBothCopies()
    {
        const auto anna = user("Anna", 1), bela = user("Bela", 2);
        TestEnv::writeBytes(usersDat(), image({user("Admin", 979), anna, bela}));
        // With the system folder gone, writeMaster has to create it before it can write
        // biztfile.dat.
        QDir(env_->systemDir()).removeRecursively();
        const auto master = user("Főnök", 4321);
        QVERIFY(access::writeMaster(dataRoot(), master));
        QCOMPARE(TestEnv::bytes(usersDat()), image({master, anna, bela}));
        QCOMPARE(TestEnv::bytes(access::biztPath(dataRoot())), master.toBytes());
        QCOMPARE(modeOf(access::biztPath(dataRoot())), 0600);
        QCOMPARE(access::readUser(dataRoot(), 1).Nev, QStringLiteral("Főnök"));
    }

    void writeMasterIntoEmptyFile()
    {
        const auto master = user("Admin", 555);
        QVERIFY(access::writeMaster(dataRoot(), master));
        QCOMPARE(TestEnv::bytes(usersDat()), master.toBytes());
        QCOMPARE(modeOf(usersDat()), 0600);
        // A second store replaces the copy's record 1, never adds one.
        const auto changed = user("Admin", 556);
        QVERIFY(access::writeMaster(dataRoot(), changed));
        QCOMPARE(TestEnv::bytes(access::biztPath(dataRoot())), changed.toBytes());
    }

    // The two copies of the master record change together: wherever the
    // process dies, the recovery at the next start leaves both old or both new.
    void writeMasterIsAllOrNothing_data()
    {
        QTest::addColumn<FailingFileOps::Mode>("mode");
        QTest::newRow("killed") << FailingFileOps::Mode::Die;
        QTest::newRow("torn write") << FailingFileOps::Mode::DieTorn;
    }

    // A first undisturbed run counts the file operations. The loop then repeats the write once per
    // operation and dies at the n-th, in a child process so that the test itself lives on: a total
    // of 10 would mean ten children, n = 1 to 10.
    void writeMasterIsAllOrNothing()
    {
        QFETCH(FailingFileOps::Mode, mode);
        const auto admin = user("Admin", 979), anna = user("Anna", 1), master = user("Admin", 4321);
        const auto seed = [&] {
            TestEnv::writeBytes(usersDat(), image({admin, anna}));
            TestEnv::writeBytes(access::biztPath(dataRoot()), admin.toBytes());
        };
        seed();
        int total = 0;
        {
            FailingFileOps counter;
            QVERIFY(access::writeMaster(dataRoot(), master));
            total = counter.calls();
        }
        QVERIFY(total > 6);
        bool sawOld = false, sawNew = false;
        for (int n = 1; n <= total; ++n) {
            env_.reset(); // the old world goes before the new one is set up
            env_ = std::make_unique<TestEnv>();
            seed();
            const pid_t child = ::fork();
            QVERIFY(child >= 0);
            if (child == 0) {
                // _exit ends the child without destructors or exit handlers, so it does not tear
                // down the TestEnv that the parent still has to examine. Codes 0 and 3 mean that
                // writeMaster returned, which fails the parent's check because the n-th operation
                // should have ended the process.
                FailingFileOps ops(n, mode);
                ::_exit(access::writeMaster(dataRoot(), master) ? 0 : 3);
            }
            int status = 0;
            QCOMPARE(::waitpid(child, &status, 0), child);
            QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == FailingFileOps::DiedExitCode);

            QVERIFY(recoverJournals(dataRoot()));
            const QByteArray nowUsers = TestEnv::bytes(usersDat());
            const QByteArray nowBizt = TestEnv::bytes(access::biztPath(dataRoot()));
            // The files are compared as a pair: one new and the other old sets neither flag and
            // fails the check.
            const bool old = nowUsers == image({admin, anna}) && nowBizt == admin.toBytes();
            const bool changed = nowUsers == image({master, anna}) && nowBizt == master.toBytes();
            QVERIFY2(old || changed, qPrintable(QStringLiteral("call %1").arg(n)));
            (old ? sawOld : sawNew) = true;
            if (changed) {
                QCOMPARE(modeOf(usersDat()), 0600);
                QCOMPARE(modeOf(access::biztPath(dataRoot())), 0600);
            }
            // Recovery has to use up the journal, or the next start would find the change still
            // pending.
            QVERIFY(!masterJournal(dataRoot()).exists());
        }
        // Both outcomes must occur, which shows that the loop died at points before and after the
        // change became final.
        QVERIFY(sawOld);
        QVERIFY(sawNew);
    }

    // A failure that leaves nothing to finish changes neither copy.
    void writeMasterFailureChangesNeither()
    {
        const auto admin = user("Admin", 979);
        TestEnv::writeBytes(usersDat(), admin.toBytes());
        TestEnv::writeBytes(access::biztPath(dataRoot()), admin.toBytes());
        FailingFileOps ops(1);
        for (int n = 1; n < 40; ++n) {
            ops.failAt(n);
            // Two cases are passed over: a success has rightly changed the files, and a failure
            // that left a journal can still be completed by the recovery. Once n is beyond the
            // last file operation nothing fails, so the remaining passes are skipped too.
            if (access::writeMaster(dataRoot(), user("Admin", 1)) || masterJournal(dataRoot()).exists()) continue;
            QCOMPARE(TestEnv::bytes(usersDat()), admin.toBytes());
            QCOMPARE(TestEnv::bytes(access::biztPath(dataRoot())), admin.toBytes());
        }
    }

    // Every write leaves the password files owner-only, whatever they had.
    void passwordFilesAreOwnerOnlyAfterEveryWrite_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("write") << QStringLiteral("write");
        QTest::newRow("append") << QStringLiteral("append");
        QTest::newRow("compact") << QStringLiteral("compact");
        QTest::newRow("master") << QStringLiteral("master");
    }

    void passwordFilesAreOwnerOnlyAfterEveryWrite()
    {
        QFETCH(QString, command);
        TestEnv::writeBytes(usersDat(), image({user("Admin", 979), user("Anna", 1)}));
        TestEnv::writeBytes(access::biztPath(dataRoot()), user("Admin", 979).toBytes());
        // This is mode 0644, so a write that merely keeps the old mode fails the check.
        const auto open = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                          | QFileDevice::ReadOther;
        QVERIFY(QFile::setPermissions(usersDat(), open));
        QVERIFY(QFile::setPermissions(access::biztPath(dataRoot()), open));
        if (command == QStringLiteral("write")) QVERIFY(access::writeUser(dataRoot(), 2, user("Bela", 2)));
        if (command == QStringLiteral("append")) QVERIFY(access::appendUser(dataRoot(), user("Bela", 2)));
        if (command == QStringLiteral("compact")) QVERIFY(access::compactUsers(dataRoot(), 2));
        if (command == QStringLiteral("master")) QVERIFY(access::writeMaster(dataRoot(), user("Admin", 5)));
        QCOMPARE(modeOf(usersDat()), 0600);
        // Only the master command is expected to rewrite biztfile.dat; after the others its mode
        // is not checked.
        if (command == QStringLiteral("master")) QCOMPARE(modeOf(access::biztPath(dataRoot())), 0600);
    }
};

QTEST_GUILESS_MAIN(TestUsers)
#include "tst_users.moc"
