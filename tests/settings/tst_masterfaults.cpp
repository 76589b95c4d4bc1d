// Storing and resetting the master password writes record 1 of users.dat
// and biztfile.dat together: whichever file call fails, both files are as
// they were before the command or as a clean run leaves them, and a failure
// is reported.

#include "access/access.h"
#include "access/setupcommands.h"
#include "access/users.h"
#include "support/failingfileops.h"
#include "support/scripteddialogs.h"
#include "support/testenv.h"
#include "../access/userfixture.h"

#include <QTest>

using namespace pultavo;
using namespace pultavo::test;

namespace {

struct PasswordFiles {
    QByteArray users;
    QByteArray bizt;
    bool operator==(const PasswordFiles&) const = default;
};

PasswordFiles capture() { return {TestEnv::bytes(usersPath()), TestEnv::bytes(users::biztPath())}; }

QString describe(const PasswordFiles& f)
{
    return QStringLiteral("users.dat %1 bytes, biztfile.dat %2 bytes")
        .arg(f.users.size())
        .arg(f.bizt.size());
}

enum class Command { Store, Reset };

// The starting point: an administrator, two users, and the safety copy of
// the administrator record. A store starts from the reset state (the store
// button is enabled only then).
void seed(Command command)
{
    const FelhasznaloRekord admin = command == Command::Store ? user("Admin", 979) : user("Fonok", 4321);
    writeUsers(QList<FelhasznaloRekord>{admin, user("Anna", 1, {1, 1, 0, 0, 0, 0, 0}), user("Bela", 2)});
    TestEnv::writeBytes(users::biztPath(), admin.toBytes());
}

// Runs the command; true when it reports success.
bool run(Command command, ScriptedDialogs& dialogs)
{
    if (command == Command::Store) {
        dialogs.expectMessage(Answer::Ok);
        return setup::storeMaster({QStringLiteral("Fonok2"), QStringLiteral("8642"), QStringLiteral("8642")}).stored;
    }
    dialogs.expectPassword(QStringLiteral("4321")).expectMessage(Answer::Ok);
    return setup::resetMaster();
}

} // namespace

Q_DECLARE_METATYPE(Command)

class TestMasterFaults : public QObject {
    Q_OBJECT

private slots:
    void init() { promptState() = PromptState{}; }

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
            QString told;
            {
                FailingFileOps ops(n);
                ScriptedDialogs dialogs;
                done = run(command, dialogs);
                told = dialogs.last().message.title;
            }
            const PasswordFiles now = capture();
            const QString where = QStringLiteral("call %1 of %2: %3").arg(n).arg(total).arg(describe(now));
            QVERIFY2(now == before || now == after, qPrintable(where));
            // Reported as it is: success only with both files written, a
            // Hungarian error otherwise.
            QCOMPARE(done, now == after);
            QCOMPARE(told, done ? QStringLiteral("! Rendben !") : QStringLiteral("! HIBA !"));
            (now == before ? sawBefore : sawAfter) = true;
        }
        QVERIFY(sawBefore);
    }
};

QTEST_GUILESS_MAIN(TestMasterFaults)
#include "tst_masterfaults.moc"
