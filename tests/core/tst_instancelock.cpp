#include "core/instancelock.h"
#include "core/paths.h"

#include "support/scripteddialogs.h"
#include "support/testenv.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace pultavo;

namespace {

// The helper program holding (or trying to hold) the lock of some folders.
class OtherProgram {
public:
    explicit OtherProgram(const QStringList& folders)
    {
        process_.start(QStringLiteral(INSTANCELOCK_HELPER), folders);
    }
    ~OtherProgram()
    {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished();
        }
    }
    // The helper's first line: "locked", "in use ..." or "not possible ...".
    QString firstLine()
    {
        while (!process_.canReadLine())
            if (!process_.waitForReadyRead(10000)) return QStringLiteral("(no answer)");
        return QString::fromLocal8Bit(process_.readLine()).trimmed();
    }
    // Ends the helper as a program ends: it lets the lock go.
    int finish()
    {
        process_.closeWriteChannel();
        process_.waitForFinished(10000);
        return process_.exitCode();
    }
    // Ends it as a crash would: the lock file stays behind.
    void kill()
    {
        process_.kill();
        process_.waitForFinished(10000);
    }

private:
    QProcess process_;
};

QString lockFile(const QString& folder) { return folder + u'/' + QString::fromLatin1(LockFileName); }

// Every file below a folder with its size and time: what "untouched" means.
QStringList snapshot(const QString& folder)
{
    QStringList out;
    QDirIterator it(folder, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        out.append(QStringLiteral("%1 %2 %3").arg(info.filePath()).arg(info.size())
                       .arg(info.lastModified().toMSecsSinceEpoch()));
    }
    out.sort();
    return out;
}

} // namespace

class TestInstanceLock : public QObject {
    Q_OBJECT
private slots:
    void secondProgramIsRefusedUntilTheFirstEnds()
    {
        QTemporaryDir program, work;
        const QStringList folders{program.path(), work.path()};
        OtherProgram first(folders);
        QCOMPARE(first.firstLine(), QStringLiteral("locked"));
        QVERIFY(QFile::exists(lockFile(program.path())));
        QVERIFY(QFile::exists(lockFile(work.path())));

        // A third program fails too, and so does this one.
        OtherProgram second(folders);
        QVERIFY(second.firstLine().startsWith(QStringLiteral("in use ")));
        QCOMPARE(second.finish(), 2);
        const LockAttempt refused = lockFolders(folders);
        QCOMPARE(refused.status, LockAttempt::Status::InUse);
        QVERIFY(!refused.lock);

        QCOMPARE(first.finish(), 0);
        QVERIFY(!QFile::exists(lockFile(program.path())));
        QVERIFY(!QFile::exists(lockFile(work.path())));
        const LockAttempt taken = lockFolders(folders);
        QCOMPARE(taken.status, LockAttempt::Status::Locked);
        QVERIFY(taken.lock);
    }

    // Either folder held by another program is enough to refuse.
    void anyHeldFolderRefuses_data()
    {
        QTest::addColumn<int>("held");
        QTest::newRow("program directory") << 0;
        QTest::newRow("working directory") << 1;
    }
    void anyHeldFolderRefuses()
    {
        QFETCH(int, held);
        QTemporaryDir program, work;
        const QStringList folders{program.path(), work.path()};
        OtherProgram other({folders[held]});
        QCOMPARE(other.firstLine(), QStringLiteral("locked"));

        const LockAttempt refused = lockFolders(folders);
        QCOMPARE(refused.status, LockAttempt::Status::InUse);
        QCOMPARE(refused.folder, QDir(folders[held]).canonicalPath());
        // All or none: the free folder's lock is not kept either.
        QVERIFY(!QFile::exists(lockFile(folders[1 - held])));
    }

    // Two programs started on crossing folder sets ({A, B} and {B, A}) must
    // take the locks in one order, or each could hold the folder the other
    // needs next and both give up: the folder that stops an attempt is the
    // same whichever order the folders are given in.
    void foldersAreLockedInOneOrder_data()
    {
        QTest::addColumn<bool>("reversed");
        QTest::newRow("as given") << false;
        QTest::newRow("reversed") << true;
    }
    void foldersAreLockedInOneOrder()
    {
        QFETCH(bool, reversed);
        QTemporaryDir base;
        // "a" cannot hold a lock file (it is not there), "b" is held by another program.
        const QString missing = base.filePath(QStringLiteral("a"));
        const QString held = base.filePath(QStringLiteral("b"));
        QVERIFY(QDir().mkpath(held));
        OtherProgram other({held});
        QCOMPARE(other.firstLine(), QStringLiteral("locked"));
        const QStringList folders = reversed ? QStringList{held, missing} : QStringList{missing, held};

        const LockAttempt refused = lockFolders(folders);

        QCOMPARE(refused.status, LockAttempt::Status::NotPossible);
        QCOMPARE(QFileInfo(refused.folder).fileName(), QStringLiteral("a"));
    }

    void lockOfAKilledProgramIsTakenOver()
    {
        QTemporaryDir program, work;
        const QStringList folders{program.path(), work.path()};
        OtherProgram crashed(folders);
        QCOMPARE(crashed.firstLine(), QStringLiteral("locked"));
        crashed.kill();
        QVERIFY(QFile::exists(lockFile(program.path()))); // left behind

        LockAttempt taken = lockFolders(folders);
        QCOMPARE(taken.status, LockAttempt::Status::Locked);
        // Ours now: a further program is refused.
        OtherProgram next(folders);
        QVERIFY(next.firstLine().startsWith(QStringLiteral("in use ")));
        taken.lock.reset();
        QVERIFY(!QFile::exists(lockFile(program.path())));
    }

    // A program that runs for days keeps its lock: an old lock file whose
    // owner still runs is not stale.
    void oldLockOfARunningProgramHolds()
    {
        QTemporaryDir folder;
        OtherProgram running({folder.path()});
        QCOMPARE(running.firstLine(), QStringLiteral("locked"));
        QFile file(lockFile(folder.path()));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.setFileTime(QDateTime::currentDateTime().addDays(-3), QFileDevice::FileModificationTime));
        file.close();

        QCOMPARE(lockFolders({folder.path()}).status, LockAttempt::Status::InUse);
        // The owner's lock file is there, and nothing else was left behind.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList({QString::fromLatin1(LockFileName)}));
    }

    void oneFolderWhenProgramAndWorkingDirectoryCoincide()
    {
        test::TestEnv env;
        QCOMPARE(dataFolders(dataRoot()), QStringList({QDir(env.programDir()).canonicalPath(),
                                             QDir(env.workingDir()).canonicalPath()}));
        // The same folder under another spelling is one folder.
        setDataRoot(DataRoot(env.programDir(), env.programDir() + QStringLiteral("/../program/"), env.systemDir()));
        QCOMPARE(dataFolders(dataRoot()), QStringList({QDir(env.programDir()).canonicalPath()}));
        const LockAttempt taken = lockFolders(dataFolders(dataRoot()));
        QCOMPARE(taken.status, LockAttempt::Status::Locked);
        QCOMPARE(QDir(env.programDir()).entryList({QStringLiteral("*.lock")}, QDir::Files | QDir::Hidden),
                 QStringList({QString::fromLatin1(LockFileName)}));
        QVERIFY(!QFile::exists(lockFile(env.workingDir())));
    }

    // A folder reached through a symbolic link is the folder it leads to:
    // one lock, and a program holding it under one spelling keeps out a
    // program starting under the other.
    void folderReachedThroughALinkIsOneFolder()
    {
        test::TestEnv env;
        const QString link = QFileInfo(env.programDir()).absolutePath() + QStringLiteral("/link");
        QVERIFY(QFile::link(env.programDir(), link));
        setDataRoot(DataRoot(env.programDir(), link, env.systemDir()));
        QCOMPARE(dataFolders(dataRoot()), QStringList({QDir(env.programDir()).canonicalPath()}));
        const LockAttempt first = lockFolders({env.programDir()});
        QCOMPARE(first.status, LockAttempt::Status::Locked);
        const LockAttempt second = lockFolders({link});
        QCOMPARE(second.status, LockAttempt::Status::InUse);
    }

    void folderThatCannotHoldALockFile()
    {
        QTemporaryDir root;
        const QString notAFolder = root.path() + QStringLiteral("/file");
        test::TestEnv::writeBytes(notAFolder, "x");
        const LockAttempt attempt = lockFolders({root.path() + QStringLiteral("/missing"), notAFolder});
        QCOMPARE(attempt.status, LockAttempt::Status::NotPossible);
        QVERIFY(!attempt.lock);
    }

    // The start of a second program: a message naming the folder, nothing
    // touched in the data folders.
    void secondStartSaysWhyAndTouchesNothing()
    {
        test::TestEnv env;
        test::TestEnv::writeBytes(env.workingDir() + QStringLiteral("/keszlet.dat"), QByteArray(110, 'a'));
        OtherProgram first({env.programDir(), env.workingDir()});
        QCOMPARE(first.firstLine(), QStringLiteral("locked"));
        const QStringList before = snapshot(env.programDir() + QStringLiteral("/.."));

        test::ScriptedDialogs dialogs;
        dialogs.expectMessage(Answer::Ok);
        QVERIFY(!lockDataFolders(dataRoot()));
        const MessageRequest& asked = dialogs.last().message;
        QCOMPARE(asked.text, QStringLiteral("A program már fut ezekkel az adatokkal:\r\n")
                                 + QDir::toNativeSeparators(QDir(env.programDir()).canonicalPath())
                                 + QStringLiteral("\r\nEgyszerre csak egy példánya dolgozhat rajtuk, ez most kilép."));
        QCOMPARE(asked.title, QStringLiteral("! HIBA !"));
        QCOMPARE(asked.buttons, Buttons::Ok);
        QCOMPARE(asked.icon, Icon::Critical);
        QCOMPARE(snapshot(env.programDir() + QStringLiteral("/..")), before);
    }

    void startWithoutAFolderToLockSaysWhich()
    {
        test::TestEnv env;
        const QString gone = env.workingDir() + QStringLiteral("/gone");
        setDataRoot(DataRoot(env.programDir(), gone, env.systemDir()));
        test::ScriptedDialogs dialogs;
        dialogs.expectMessage(Answer::Ok);
        QVERIFY(!lockDataFolders(dataRoot()));
        QCOMPARE(dialogs.last().message.text,
                 QStringLiteral("Az adatmappát nem lehet lefoglalni:\r\n") + QDir::toNativeSeparators(gone)
                     + QStringLiteral("\r\nNem hozható létre benne a Pultavo.lock fájl (nincs írási jog, "
                                      "vagy a mappa nem létezik).\r\nA program most kilép."));
        QCOMPARE(dialogs.last().message.title, QStringLiteral("! HIBA !"));
        // The program directory's lock was let go with the failure.
        QVERIFY(!QFile::exists(lockFile(env.programDir())));
    }

    void startLocksBothFoldersForTheRun()
    {
        test::TestEnv env;
        std::unique_ptr<DataFolderLock> lock = lockDataFolders(dataRoot());
        QVERIFY(lock);
        OtherProgram second({env.workingDir()});
        QVERIFY(second.firstLine().startsWith(QStringLiteral("in use ")));
        OtherProgram third({env.programDir()});
        QVERIFY(third.firstLine().startsWith(QStringLiteral("in use ")));
        lock.reset();
        QVERIFY(!QFile::exists(lockFile(env.programDir())));
        QVERIFY(!QFile::exists(lockFile(env.workingDir())));
    }
};

QTEST_GUILESS_MAIN(TestInstanceLock)
#include "tst_instancelock.moc"
