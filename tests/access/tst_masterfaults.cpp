// Storing and resetting the master password writes record 1 of users.dat
// and biztfile.dat together: whichever file call fails, or wherever the
// process dies, both files are as they were before the command or as a
// clean run leaves them (after the start-up recovery), and a failure is
// reported.

#include "access/access.h"
#include "access/setupcommands.h"
#include "core/paths.h"
#include "access/users.h"
#include "core/instancelock.h"
#include "core/journal.h"
#include "support/failingfileops.h"
#include "support/scripteddialogs.h"
#include "support/testenv.h"
#include "support/userfixture.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QTest>

#include <sys/wait.h>
#include <unistd.h>

using namespace pultavo;
using namespace pultavo::test;

namespace {

struct PasswordFiles {
    QByteArray users;
    QByteArray bizt;
    bool operator==(const PasswordFiles&) const = default;
};

PasswordFiles capture() { return {TestEnv::bytes(usersPath()), TestEnv::bytes(access::biztPath(dataRoot()))}; }

QString describe(const PasswordFiles& f)
{
    return QStringLiteral("users.dat %1 bytes, biztfile.dat %2 bytes")
        .arg(f.users.size())
        .arg(f.bizt.size());
}

// Files other than the password files and the installation's settings:
// staged copies or a journal left behind.
QStringList leftovers()
{
    QStringList found;
    for (const QString& dir : {dataRoot().programDir(), dataRoot().systemDir()})
        for (const QString& name : QDir(dir).entryList(QDir::Files))
            if (name != QStringLiteral("users.dat") && name != QStringLiteral("biztfile.dat")
                && name != QStringLiteral("Pultavo.ini"))
                found << name;
    return found;
}

enum class Command { Store, Reset };

// The starting point: an administrator, two users, and the safety copy of
// the administrator record. A store starts from the reset state (the store
// button is enabled only then).
void seed(Command command)
{
    const FelhasznaloRekord admin = command == Command::Store ? user("Admin", 979) : user("Fonok", 4321);
    writeUsers(QList<FelhasznaloRekord>{admin, user("Anna", 1, {1, 1, 0, 0, 0, 0, 0}), user("Bela", 2)});
    TestEnv::writeBytes(access::biztPath(dataRoot()), admin.toBytes());
}

// Runs the command; true when it reports success.
bool run(Command command, ScriptedDialogs& dialogs)
{
    if (command == Command::Store) {
        dialogs.expectMessage(Answer::Ok);
        return access::storeMaster({QStringLiteral("Fonok2"), QStringLiteral("8642"), QStringLiteral("8642")}).stored;
    }
    dialogs.expectPassword(QStringLiteral("4321")).expectMessage(Answer::Ok);
    return access::resetMaster();
}

} // namespace

Q_DECLARE_METATYPE(Command)
Q_DECLARE_METATYPE(FailingFileOps::Mode)

class TestMasterFaults : public QObject {
    Q_OBJECT

private slots:
    void init() { access::promptState() = access::PromptState{}; }

    void everyFileCallFails_data()
    {
        QTest::addColumn<Command>("command");
        QTest::newRow("store") << Command::Store;
        QTest::newRow("reset") << Command::Reset;
    }
    void everyFileCallFails()
    {
        QFETCH(Command, command);
        // A clean run counts the file calls and gives the state after.
        int total = 0;
        PasswordFiles after;
        {
            TestEnv env;
            seed(command);
            FailingFileOps counting;
            ScriptedDialogs dialogs;
            QVERIFY(run(command, dialogs));
            total = counting.calls();
            after = capture();
        }
        QVERIFY(total >= 2);
        bool sawBefore = false, sawAfter = false;
        for (int n = 1; n <= total; ++n) {
            TestEnv env;
            seed(command);
            const PasswordFiles before = capture();
            QVERIFY(before != after);
            bool done = false;
            QString told, text;
            {
                FailingFileOps ops(n);
                ScriptedDialogs dialogs;
                done = run(command, dialogs);
                told = dialogs.last().message.title;
                text = dialogs.last().message.text;
            }
            const PasswordFiles now = capture();
            const QString where = QStringLiteral("call %1 of %2: %3").arg(n).arg(total).arg(describe(now));
            QVERIFY2(now == before || now == after, qPrintable(where));
            // Reported as it is: success only with both files written, a
            // Hungarian error otherwise.
            QCOMPARE(done, now == after);
            QCOMPARE(told, done ? QStringLiteral("! Rendben !") : QStringLiteral("! HIBA !"));
            (now == before ? sawBefore : sawAfter) = true;
            // The next start finishes a change whose journal was written.
            const bool pending = masterJournal(dataRoot()).exists();
            // The message tells which: nothing changed, or finished at the next start.
            if (!done)
                QCOMPARE(text.endsWith(QStringLiteral("A változást a program a következő indításkor befejezi.")),
                         pending);
            QVERIFY(recoverJournals(dataRoot()));
            QCOMPARE(capture(), pending ? after : now);
            QVERIFY2(leftovers().isEmpty(), qPrintable(where + u' ' + leftovers().join(u' ')));
        }
        QVERIFY(sawBefore);
    }

    void processDiesAtEveryCall_data()
    {
        QTest::addColumn<Command>("command");
        QTest::addColumn<FailingFileOps::Mode>("mode");
        QTest::addColumn<bool>("powerLoss");
        QTest::newRow("store, killed") << Command::Store << FailingFileOps::Mode::Die << false;
        QTest::newRow("store, torn write") << Command::Store << FailingFileOps::Mode::DieTorn << false;
        QTest::newRow("store, power cut") << Command::Store << FailingFileOps::Mode::Die << true;
        QTest::newRow("store, power cut in a write") << Command::Store << FailingFileOps::Mode::DieTorn << true;
        QTest::newRow("reset, killed") << Command::Reset << FailingFileOps::Mode::Die << false;
        QTest::newRow("reset, torn write") << Command::Reset << FailingFileOps::Mode::DieTorn << false;
        QTest::newRow("reset, power cut") << Command::Reset << FailingFileOps::Mode::Die << true;
        QTest::newRow("reset, power cut in a write") << Command::Reset << FailingFileOps::Mode::DieTorn << true;
    }
    void processDiesAtEveryCall()
    {
        QFETCH(Command, command);
        QFETCH(FailingFileOps::Mode, mode);
        QFETCH(bool, powerLoss);
        int total = 0;
        PasswordFiles after;
        {
            TestEnv env;
            seed(command);
            FailingFileOps counting;
            ScriptedDialogs dialogs;
            QVERIFY(run(command, dialogs));
            total = counting.calls();
            after = capture();
        }
        bool sawBefore = false, sawAfter = false;
        for (int n = 1; n <= total; ++n) {
            TestEnv env;
            seed(command);
            const PasswordFiles before = capture();
            const pid_t child = ::fork();
            QVERIFY(child >= 0);
            if (child == 0) {
                FailingFileOps ops(n, mode);
                ops.setPowerLoss(powerLoss);
                ScriptedDialogs dialogs;
                const bool done = run(command, dialogs);
                dialogs.clear();
                ::_exit(done ? 0 : 3);
            }
            int status = 0;
            QCOMPARE(::waitpid(child, &status, 0), child);
            QVERIFY(WIFEXITED(status));
            QCOMPARE(WEXITSTATUS(status), FailingFileOps::DiedExitCode);
            // The next start: recovery first, then the files are read.
            QVERIFY(recoverJournals(dataRoot()));
            const PasswordFiles now = capture();
            const QString where = QStringLiteral("killed at call %1 of %2: %3").arg(n).arg(total).arg(describe(now));
            QVERIFY2(now == before || now == after, qPrintable(where));
            QVERIFY2(leftovers().isEmpty(), qPrintable(where + u' ' + leftovers().join(u' ')));
            (now == before ? sawBefore : sawAfter) = true;
        }
        QVERIFY(sawBefore);
        QVERIFY(sawAfter);
    }

    // A read that fails or falls short while the master password is
    // changed (users.dat, biztfile.dat) changes nothing, and says so.
    void failingReadChangesNothing_data()
    {
        QTest::addColumn<Command>("command");
        QTest::addColumn<FailingFileOps::Mode>("mode");
        QTest::newRow("store, read error") << Command::Store << FailingFileOps::Mode::ReadError;
        QTest::newRow("store, short read") << Command::Store << FailingFileOps::Mode::ShortRead;
        QTest::newRow("reset, read error") << Command::Reset << FailingFileOps::Mode::ReadError;
        QTest::newRow("reset, short read") << Command::Reset << FailingFileOps::Mode::ShortRead;
    }
    void failingReadChangesNothing()
    {
        QFETCH(Command, command);
        QFETCH(FailingFileOps::Mode, mode);
        // What a clean run leaves: a command that reports success on a
        // failed read must have left exactly that, every user kept.
        PasswordFiles after;
        {
            TestEnv env;
            seed(command);
            ScriptedDialogs dialogs;
            QVERIFY(run(command, dialogs));
            after = capture();
        }
        bool sawFailure = false;
        for (int n = 1;; ++n) {
            TestEnv env;
            seed(command);
            const PasswordFiles before = capture();
            bool done = false;
            int reads = 0;
            QString text;
            {
                // The reads of the password files (the prompt's among them).
                int counted = 0;
                FailingFileOps ops([&](const FailingFileOps::Call& call) -> std::optional<FailingFileOps::Mode> {
                    if (!call.isRead() || !call.path.endsWith(QLatin1String(".dat"))) return std::nullopt;
                    return ++counted == n ? std::optional(mode) : std::nullopt;
                });
                ScriptedDialogs dialogs;
                done = run(command, dialogs);
                dialogs.clear();
                reads = counted;
                text = dialogs.asked().isEmpty() ? QString() : dialogs.last().message.text;
            }
            if (reads < n) {
                QVERIFY(done);
                break;
            }
            const QString where = QStringLiteral("read %1: %2").arg(n).arg(describe(capture()));
            if (!done) {
                sawFailure = true;
                QVERIFY2(capture() == before, qPrintable(where));
                QVERIFY2(!text.isEmpty(), qPrintable(where + QStringLiteral(": not told")));
            } else {
                QVERIFY2(capture() == after, qPrintable(where + QStringLiteral(": reported done")));
            }
            QVERIFY2(!masterJournal(dataRoot()).exists(), qPrintable(where));
        }
        QVERIFY(sawFailure);
    }

    // The first store makes the system folder. A power cut right after the
    // store reported success must find the folder, with the safety copy in
    // it, as users.dat finds its new master.
    void firstStoreOutlivesAPowerCut()
    {
        TestEnv env;
        QVERIFY(QDir(dataRoot().systemDir()).removeRecursively());
        writeUsers(QList<FelhasznaloRekord>{user("Admin", 979), user("Anna", 1)});
        {
            FailingFileOps ops;
            ScriptedDialogs dialogs;
            QVERIFY(run(Command::Store, dialogs));
            ops.cutPower();
        }
        const QByteArray master = user("Fonok2", 8642).toBytes();
        QCOMPARE(TestEnv::bytes(usersPath()).left(FelhasznaloRekord::Size), master);
        QCOMPARE(TestEnv::bytes(access::biztPath(dataRoot())), master);
    }

    // Another installation of the user holds the shared system folder while
    // it changes its safety copy: this one's start leaves that change's
    // staged file alone, and its own store waits, then refuses, unchanged.
    void systemFolderHeldByAnotherInstallation()
    {
        TestEnv env;
        seed(Command::Store);
        const PasswordFiles before = capture();
        const QString othersStaged = access::biztPath(dataRoot()) + QStringLiteral(".fuggo");
        TestEnv::writeBytes(othersStaged, user("Masik", 77).toBytes());
        {
            const std::unique_ptr<QLockFile> other = lockSystemFolder(dataRoot(), 0);
            QVERIFY(other);
            QVERIFY(recoverJournals(dataRoot()));
            QVERIFY(QFileInfo::exists(othersStaged));
            ScriptedDialogs dialogs;
            dialogs.expectMessage(Answer::Ok);
            QVERIFY(!access::storeMaster({QStringLiteral("Fonok2"), QStringLiteral("8642"), QStringLiteral("8642")})
                         .stored);
            QCOMPARE(dialogs.last().message.title, QStringLiteral("! HIBA !"));
            QCOMPARE(capture(), before);
            QVERIFY(QFileInfo::exists(othersStaged));
        }
        // Let go of, the folder is this start's to clean up again.
        QVERIFY(recoverJournals(dataRoot()));
        QVERIFY(!QFileInfo::exists(othersStaged));
    }

    // A change of the master password left by a dying run, whose recovery
    // fails again now (its rename fails): a new store must not write over
    // the files that journal still names, or the next start could no longer
    // finish it. The store refuses; the next start finishes the old change.
    void storeOverAJournalThatCannotBeRecovered()
    {
        TestEnv env;
        seed(Command::Store);
        const QString users = usersPath(), bizt = access::biztPath(dataRoot());
        const QByteArray pendingUsers = user("Regi", 1111).toBytes() + TestEnv::bytes(users).mid(FelhasznaloRekord::Size);
        const QByteArray pendingBizt = user("Regi", 1111).toBytes();
        TestEnv::writeBytes(stagedPath(users), pendingUsers);
        TestEnv::writeBytes(stagedPath(bizt), pendingBizt);
        const Journal master = masterJournal(dataRoot());
        const QByteArray journal = serializeJournal(dataRoot(), {{JournalStep::Replace, stagedPath(users), users, {}, 0},
                                                                 {JournalStep::Replace, stagedPath(bizt), bizt, {}, 0}})
                                       .value();
        TestEnv::writeBytes(master.path(), journal);
        const PasswordFiles before = capture();
        {
            FailingFileOps ops([&](const FailingFileOps::Call& call) -> std::optional<FailingFileOps::Mode> {
                if (call.operation == QLatin1String("rename") && call.path == users) return FailingFileOps::Mode::Fail;
                return std::nullopt;
            });
            ScriptedDialogs dialogs;
            QVERIFY(!run(Command::Store, dialogs));
        }
        QCOMPARE(capture(), before);
        QCOMPARE(TestEnv::bytes(stagedPath(users)), pendingUsers);
        QCOMPARE(TestEnv::bytes(stagedPath(bizt)), pendingBizt);
        QCOMPARE(TestEnv::bytes(master.path()), journal);
        QVERIFY(recoverJournals(dataRoot()));
        QCOMPARE(capture(), (PasswordFiles{pendingUsers, pendingBizt}));
    }
};

QTEST_GUILESS_MAIN(TestMasterFaults)
#include "tst_masterfaults.moc"
