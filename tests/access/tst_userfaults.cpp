// The in-place changes of users.dat under failing file calls: a failure that
// is reported leaves the file as it was, or says that it may not have; and a
// check that could not read the users refuses rather than pass unseen.

#include "access/access.h"
#include "access/login.h"
#include "access/setupcommands.h"
#include "access/users.h"
#include "support/failingfileops.h"
#include "support/scripteddialogs.h"
#include "support/testenv.h"
#include "support/userfixture.h"

#include <QTest>

using namespace pultavo;
using namespace pultavo::test;

namespace {

const access::Jogok SomeRights = {1, 0, 1, 0, 0, 1, 0};
const QString Unchanged = QStringLiteral("A felhasználók és a jelszavak változatlanok maradtak.");
const QString MayBeStored = QStringLiteral("A változás ennek ellenére tárolódhatott: nézd meg a felhasználók "
                                           "listáját, mielőtt újra próbálod!");

enum class Change { Add, Rights };

// Runs the change through its command, its failure message expected when
// `failing`; true when it reports success.
bool run(Change change, ScriptedDialogs& dialogs, bool failing)
{
    if (change == Change::Rights) dialogs.expectPassword(QStringLiteral("4321"));
    if (failing) dialogs.expectMessage(Answer::Ok);
    if (change == Change::Add) return access::addUser({"Cili", "55", "55"}, SomeRights).stored;
    return access::changeRights(2, SomeRights);
}

bool isUsersSync(const FailingFileOps::Call& call)
{
    return call.operation == QLatin1String("syncFile") && call.path.endsWith(QLatin1String("users.dat"));
}

} // namespace

Q_DECLARE_METATYPE(Change)

class TestUserFaults : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        access::promptState() = access::PromptState{};
        access::loginState() = access::LoginState{QStringLiteral("Fonok"), 1, 4321};
    }

    // The sync after the in-place write fails. When the old bytes can be put
    // back the file is as it was and the message says so (a retry then
    // works); when even that fails the message says the change may be there.
    void failingSyncOfAnInPlaceWrite_data()
    {
        QTest::addColumn<Change>("change");
        QTest::addColumn<bool>("takeBackFails");
        QTest::newRow("add, taken back") << Change::Add << false;
        QTest::newRow("add, not taken back") << Change::Add << true;
        QTest::newRow("rights, taken back") << Change::Rights << false;
        QTest::newRow("rights, not taken back") << Change::Rights << true;
    }
    void failingSyncOfAnInPlaceWrite()
    {
        QFETCH(Change, change);
        QFETCH(bool, takeBackFails);
        TestEnv env;
        writeUsers(QStringList{"Fonok:4321", "Anna:11", "Bela:2"});
        const QByteArray before = TestEnv::bytes(usersPath());
        QString text;
        {
            int usersSyncs = 0;
            FailingFileOps ops([&](const FailingFileOps::Call& call) -> std::optional<FailingFileOps::Mode> {
                if (!isUsersSync(call)) return std::nullopt;
                if (++usersSyncs == 1 || takeBackFails) return FailingFileOps::Mode::Fail;
                return std::nullopt;
            });
            ScriptedDialogs dialogs;
            QVERIFY(!run(change, dialogs, true));
            QCOMPARE(dialogs.last().message.title, QStringLiteral("! HIBA !"));
            text = dialogs.last().message.text;
        }
        if (takeBackFails) {
            QVERIFY2(text.endsWith(MayBeStored), qPrintable(text));
            return;
        }
        QVERIFY2(text.endsWith(Unchanged), qPrintable(text));
        QCOMPARE(TestEnv::bytes(usersPath()), before);
        // Nothing of the failed try stands in the way of the next.
        ScriptedDialogs dialogs;
        QVERIFY(run(change, dialogs, false));
        QCOMPARE(access::readUsers(dataRoot()).size(), change == Change::Add ? 4 : 3);
    }

    // A read failure of users.dat while the name is checked: the check could
    // not see the names, so a duplicate must not get in; the refusal says why.
    void duplicateCheckThatCannotReadRefuses_data()
    {
        QTest::addColumn<FailingFileOps::Mode>("mode");
        QTest::newRow("read error") << FailingFileOps::Mode::ReadError;
        QTest::newRow("short read") << FailingFileOps::Mode::ShortRead;
    }
    void duplicateCheckThatCannotReadRefuses()
    {
        QFETCH(FailingFileOps::Mode, mode);
        TestEnv env;
        writeUsers(QStringList{"Fonok:4321", "Pista:11"});
        const QByteArray before = TestEnv::bytes(usersPath());
        FailingFileOps ops([mode](const FailingFileOps::Call& call) -> std::optional<FailingFileOps::Mode> {
            if (call.isRead() && call.path.endsWith(QLatin1String("users.dat"))) return mode;
            return std::nullopt;
        });
        ScriptedDialogs dialogs;
        dialogs.expectMessage(Answer::Ok);
        const access::SetupResult r = access::addUser({"Pista", "12", "12"}, {});
        QVERIFY(!r.stored);
        QCOMPARE(r.focus, access::SetupBox::Name);
        const QString text = dialogs.last().message.text;
        QVERIFY2(text.startsWith(QStringLiteral("A felhasználók nem olvashatók, a név nem ellenőrizhető!\r\n")),
                 qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("users.dat")), qPrintable(text));
        QCOMPARE(TestEnv::bytes(usersPath()), before);
    }
};

QTEST_GUILESS_MAIN(TestUserFaults)
#include "tst_userfaults.moc"
