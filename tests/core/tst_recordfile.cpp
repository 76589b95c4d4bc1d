// The rules every record file follows, and the file layer under them.

#include "core/fileops.h"
#include "core/recordfile.h"
#include "support/failingfileops.h"
#include "filefixture.h"

#include <QFileInfo>
#include <QTest>

using namespace pultavo;
using namespace pultavo::test;

// Runs RecordFile and the file layer below it against real files and judges them mostly by the
// bytes left on disk. A test typically plants raw bytes with TestEnv::writeBytes, makes one call
// and compares the whole file, so damage outside the touched record shows too. Qt Test calls init
// before and cleanup after each test run, so file() is valid only in between, while env_ is set. A
// FailingFileOps is not passed to the call under test, so it has to be constructed before that
// call to log or fail its steps.
class TestRecordFile : public QObject {
    Q_OBJECT

    // Records of 10 bytes, each a repeated letter, easy to tell apart.
    static QByteArray rec(char c) { return QByteArray(10, c); }
    QString file() const { return env_->workingDir() + QStringLiteral("/r.dat"); }
    std::unique_ptr<TestEnv> env_;

private slots:
    void init() { env_ = std::make_unique<TestEnv>(); }
    void cleanup() { env_.reset(); }

    void missingFileIsCreatedEmptyWhenCounted()
    {
        RecordFile rf(file(), 10);
        QVERIFY(!QFileInfo::exists(file()));
        QCOMPARE(rf.count(), 0);
        QVERIFY(QFileInfo(file()).isFile());
        QCOMPARE(QFileInfo(file()).size(), 0);
    }

    // Large reads reuse the memory of the last one once its reader has let
    // it go: a read held meanwhile keeps its own bytes, a reader that
    // changes what it read changes nothing another holds, and a shorter
    // file after a longer one reads as its own length.
    void largeReadsKeepTheirOwnBytes()
    {
        const QString a = env_->workingDir() + QStringLiteral("/a.dat");
        const QString b = env_->workingDir() + QStringLiteral("/b.dat");
        // Both sizes are whole numbers of 10-byte records, 600,000 and 500,001. The second is
        // shorter, so memory reused at its old length would show as extra bytes at the end.
        const QByteArray bytesA(6'000'000, 'a'), bytesB(5'000'010, 'b');
        TestEnv::writeBytes(a, bytesA);
        TestEnv::writeBytes(b, bytesB);
        const RecordFile fileA(a, 10), fileB(b, 10);
        QByteArray heldA = fileA.readAll();
        const QByteArray firstB = fileB.readAll();
        QCOMPARE(heldA, bytesA);
        QCOMPARE(firstB, bytesB);
        heldA[0] = 'x';
        const QByteArray againA = fileA.readAll();
        QCOMPARE(againA, bytesA);
        QCOMPARE(firstB, bytesB);
        QCOMPARE(heldA.at(0), 'x');
        // Gives up the first read's bytes, so their memory may serve the next read. firstB and
        // againA are still held and must come through it unchanged.
        heldA.clear();
        const FileResult<QByteArray> secondB = fileB.readAllExact();
        QVERIFY(secondB);
        QCOMPARE(*secondB, firstB);
        QCOMPARE(againA, bytesA);
    }

    void missingFileReadsAsNoRecords()
    {
        RecordFile rf(file(), 10);
        // Reading is enough to create the missing file, as the last check shows; a caller cannot
        // use a read to find out whether the file existed.
        QVERIFY(!rf.read(1));
        QVERIFY(rf.readAll().isEmpty());
        QVERIFY(QFileInfo(file()).isFile());
    }

    void countIgnoresPartialTail_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("bytes");
        QTest::addColumn<int>("records");
        QTest::newRow("empty") << 110 << 0 << 0;
        QTest::newRow("less than one") << 110 << 109 << 0;
        QTest::newRow("exactly one") << 110 << 110 << 1;
        // 2 * 110 = 220, so 5 bytes are left over and the count is 2. The last row is one byte
        // short of two records (2 * 116 = 232) and counts 1.
        QTest::newRow("225 bytes of products") << 110 << 225 << 2;
        QTest::newRow("three users") << 38 << 114 << 3;
        QTest::newRow("settings with a tail") << 116 << 231 << 1;
    }
    void countIgnoresPartialTail()
    {
        QFETCH(int, length);
        QFETCH(int, bytes);
        QFETCH(int, records);
        TestEnv::writeBytes(file(), QByteArray(bytes, 'x'));
        QCOMPARE(RecordFile(file(), length).count(), records);
    }

    void readAllIgnoresPartialTail()
    {
        TestEnv::writeBytes(file(), rec('a') + rec('b') + "tail");
        QCOMPARE(RecordFile(file(), 10).readAll(), rec('a') + rec('b'));
    }

    void readGivesRecordNOnly_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<QByteArray>("expected"); // empty: nothing
        QTest::newRow("first") << 1 << rec('a');
        QTest::newRow("last") << 3 << rec('c');
        QTest::newRow("zero") << 0 << QByteArray();
        QTest::newRow("negative") << -1 << QByteArray();
        // Record 4 would start at offset 30, where only the four bytes of "tail" remain; a partial
        // record is no record, not a short one.
        QTest::newRow("partial tail") << 4 << QByteArray();
        QTest::newRow("far beyond") << 100 << QByteArray();
    }
    void readGivesRecordNOnly()
    {
        QFETCH(int, n);
        QFETCH(QByteArray, expected);
        TestEnv::writeBytes(file(), rec('a') + rec('b') + rec('c') + "tail");
        const auto got = RecordFile(file(), 10).read(n);
        // An empty expected value means that read must return nothing. In the other branch
        // value_or turns a missing record into a failed comparison instead of an access to an
        // empty optional.
        if (expected.isEmpty())
            QVERIFY(!got);
        else
            QCOMPARE(got.value_or(QByteArray()), expected);
    }

    void writeRewritesOnlyItsRecord()
    {
        TestEnv::writeBytes(file(), rec('a') + rec('b') + rec('c'));
        // Record n starts at (n - 1) * 10, so record 2 is bytes 10 to 19.
        QVERIFY(RecordFile(file(), 10).write(2, rec('X')));
        QCOMPARE(TestEnv::bytes(file()), rec('a') + rec('X') + rec('c'));
    }

    void writeAtCountPlusOneAppends()
    {
        TestEnv::writeBytes(file(), rec('a') + rec('b'));
        RecordFile rf(file(), 10);
        // With two records, 3 is the only number past the end that may be written. The append
        // through the same object must then see three records and land at offset 30.
        QVERIFY(rf.write(3, rec('c')));
        QVERIFY(rf.append(rec('d')));
        QCOMPARE(TestEnv::bytes(file()), rec('a') + rec('b') + rec('c') + rec('d'));
    }

    void appendOverwritesPartialTail()
    {
        TestEnv::writeBytes(file(), rec('a') + "torn");
        // The 14 bytes hold one whole record, so the append goes to offset 10, over "torn", and
        // the file ends at 20 bytes. Appending at the physical end would shift the new record off
        // its boundary.
        QVERIFY(RecordFile(file(), 10).append(rec('b')));
        QCOMPARE(TestEnv::bytes(file()), rec('a') + rec('b'));
    }

    void refusedWritesLeaveFileAlone_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<QByteArray>("record");
        // Two records are planted, so 3 would still be an append, but 4 would leave a gap.
        QTest::newRow("beyond count + 1") << 4 << rec('X');
        QTest::newRow("far beyond") << 1000 << rec('X');
        QTest::newRow("record zero") << 0 << rec('X');
        QTest::newRow("short record") << 1 << QByteArray(9, 'X');
        // The number 3 would be a valid append here, so only the length of 11 can cause the
        // refusal; the 9-byte row likewise uses an existing record.
        QTest::newRow("long record") << 3 << QByteArray(11, 'X');
    }
    void refusedWritesLeaveFileAlone()
    {
        QFETCH(int, n);
        QFETCH(QByteArray, record);
        const QByteArray before = rec('a') + rec('b');
        TestEnv::writeBytes(file(), before);
        QVERIFY(!RecordFile(file(), 10).write(n, record));
        QCOMPARE(TestEnv::bytes(file()), before);
    }

    void replaceAllLeavesOnlyTheNewImage()
    {
        TestEnv::writeBytes(file(), rec('a') + rec('b') + rec('c'));
        RecordFile rf(file(), 10);
        // The new image is shorter, 20 bytes after 30, so nothing of the third old record may
        // remain.
        QVERIFY(rf.replaceAll(rec('z') + rec('y')));
        QCOMPARE(TestEnv::bytes(file()), rec('z') + rec('y'));
        QVERIFY(!QFileInfo::exists(file() + QStringLiteral(".new")));
        // 15 bytes are not a whole number of 10-byte records; the image is refused and the
        // previous one stays.
        QVERIFY(!rf.replaceAll(QByteArray(15, 'q')));
        QCOMPARE(TestEnv::bytes(file()), rec('z') + rec('y'));
    }

    void replaceIsNotSpoiledByLeftoverWorkFile()
    {
        TestEnv::writeBytes(file(), rec('a'));
        // The leftover is 30 bytes and the new image 10. Written over without being cut first, it
        // would carry 20 stale bytes into the data file.
        TestEnv::writeBytes(file() + QStringLiteral(".new"), rec('j') + rec('j') + rec('j'));
        QVERIFY(RecordFile(file(), 10).replaceAll(rec('b')));
        QCOMPARE(TestEnv::bytes(file()), rec('b'));
    }

    // The replacement goes: work file cut, written, synced, renamed, folder synced.
    void replaceSyncsBeforeRenaming()
    {
        TestEnv::writeBytes(file(), rec('a'));
        FailingFileOps ops;
        QVERIFY(replaceFile(file(), rec('b')));
        const QString work = file() + QStringLiteral(".new");
        // Syncing the work file before the rename keeps the real name from pointing at content
        // that has not reached the disk; syncing the folder afterwards makes the rename itself
        // last.
        const QStringList expected = {
            QStringLiteral("truncate ") + work,
            QStringLiteral("writeAt ") + work,
            QStringLiteral("syncFile ") + work,
            QStringLiteral("rename ") + work + QStringLiteral(" -> ") + file(),
            QStringLiteral("syncDir ") + env_->workingDir(),
        };
        QCOMPARE(ops.log(), expected);
    }

    void failedReplaceKeepsOldFileAndNoWorkFile_data()
    {
        // Calls are counted from 1 in the order replaceSyncsBeforeRenaming expects. The fifth,
        // syncDir, has no row: by then the rename has put the new bytes in place, so the old file
        // could not be expected.
        QTest::addColumn<int>("failAt");
        QTest::newRow("truncate") << 1;
        QTest::newRow("write") << 2;
        QTest::newRow("sync") << 3;
        QTest::newRow("rename") << 4;
    }
    void failedReplaceKeepsOldFileAndNoWorkFile()
    {
        QFETCH(int, failAt);
        TestEnv::writeBytes(file(), rec('a'));
        FailingFileOps ops(failAt);
        QVERIFY(!replaceFile(file(), rec('b')));
        QCOMPARE(TestEnv::bytes(file()), rec('a'));
        QVERIFY(!QFileInfo::exists(file() + QStringLiteral(".new")));
    }

    void inPlaceWriteIsSynced()
    {
        FailingFileOps ops;
        QVERIFY(writeInPlace(file(), 0, rec('a')));
        QCOMPARE(ops.log(), QStringList({QStringLiteral("writeAt ") + file(), QStringLiteral("syncFile ") + file()}));
        // The second call of an in-place write is its sync. A failure there must fail the whole
        // write, since the bytes may not be on the disk.
        ops.failAt(2);
        QVERIFY(!writeInPlace(file(), 10, rec('b')));
    }

    void removeFileOfMissingFileFails()
    {
        QVERIFY(!removeFile(file()));
        TestEnv::writeBytes(file(), rec('a'));
        QVERIFY(removeFile(file()));
        QVERIFY(!QFileInfo::exists(file()));
    }

    void ownerOnlyFileIsCreatedWithExactlyThosePermissions()
    {
        RecordFile rf(file(), 10, OwnerOnly);
        // Counting is what creates the file, so the mode can be checked only afterwards. 0600 is
        // octal: read and write for the owner, nothing for group or others.
        QCOMPARE(rf.count(), 0);
        QCOMPARE(modeOf(file()), 0600);
    }

    void replacedFileGetsItsPermissionsEvenOverLeftoverWorkFile()
    {
        const QString work = file() + QStringLiteral(".new");
        TestEnv::writeBytes(work, rec('j'));
        // Gives the leftover mode 0646. The rename carries the work file's mode to the final name,
        // so reusing it without setting permissions would leave the data open to others.
        QFile::setPermissions(work, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                        | QFileDevice::ReadOther | QFileDevice::WriteOther);
        QVERIFY(RecordFile(file(), 10, OwnerOnly).replaceAll(rec('b')));
        QCOMPARE(modeOf(file()), 0600);
        QCOMPARE(TestEnv::bytes(file()), rec('b'));
    }

    void makeDirCreatesParents()
    {
        const QString dir = env_->workingDir() + QStringLiteral("/a/b/c");
        QVERIFY(fileOps().makeDir(dir));
        QVERIFY(QFileInfo(dir).isDir());
        // A folder that already exists counts as success, so callers need not check first.
        QVERIFY(fileOps().makeDir(dir));
    }
};

QTEST_GUILESS_MAIN(TestRecordFile)
#include "tst_recordfile.moc"
