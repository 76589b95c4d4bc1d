// The settings window's commands: users added, changed and deleted, the
// master password stored and reset, the options under the master-password
// rule, the colours, the printer tab and the closing question.

#include "access/access.h"
#include "access/login.h"
#include "access/setupcommands.h"
#include "access/users.h"
#include "core/settings.h"
#include "support/scripteddialogs.h"
#include "support/testenv.h"
#include "support/userfixture.h"

#include <QFile>
#include <QFileInfo>
#include <QTest>

using namespace pultavo;
using namespace pultavo::test;

// Drives the access commands directly, with no window: each test writes small password or settings
// files into a fresh environment, queues the answers the dialogs will give, calls a command and
// then compares return values, the dialogs asked and the raw file bytes. Login state and prompt
// state are global, so init() puts them back before each test and each data row. Answers must be
// queued before the command that uses them, in the order its dialogs appear. Refusals are checked
// by showing that the files kept their bytes, successes mostly by reading the records back or
// logging in with them.
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(access::SetupBox)

namespace {

// Same number as the password in the "Fonok:4321" fixtures, so a login state carrying it counts as
// the holder of the master password. Change both together, along with the typed "4321" answers.
constexpr std::int32_t Master = 4321;
const QString ErrorTitle = QStringLiteral("! HIBA !");
const QString Wrong = QStringLiteral("Érvénytelen jelszó, próbáld újra!");
// An uneven mix of ones and zeros, so rights stored in reverse order or not at all would not
// compare equal.
const access::Jogok SomeRights = {1, 0, 1, 0, 0, 1, 0};

// Adds the tail that the refusals of addUser and storeMaster carry. The wrong-password box and the
// confirmations come without it, so those tests pass their text to checkMessage as it is.
QString checkText(const QString& line)
{
    return line + QStringLiteral("\r\n\r\nEllenőrízd...\r\n");
}

// Sets the global login state directly instead of going through attemptLogin, so a test can pair a
// record with a password that differs from the one in the users file.
void logInAs(std::int16_t record, std::int32_t password)
{
    access::loginState() = access::LoginState{QStringLiteral("Valaki"), record, password};
}

QString settingsPath() { return dataRoot().inProgramDir(QStringLiteral("Setup.dat")); }
// Raw bytes rather than parsed records: a comparison before and after a command also notices
// changes in parts of the file the test does not read back.
QByteArray usersBytes() { return TestEnv::bytes(usersPath()); }
QByteArray biztBytes() { return TestEnv::bytes(access::biztPath(dataRoot())); }

// Reduces the user list to name and record pairs, which QCOMPARE can compare with a literal list.
// The administrator's record 1 does not appear in it, so the numbers start at 2.
QList<std::pair<QString, int>> listed()
{
    QList<std::pair<QString, int>> out;
    for (const access::UserLine& l : access::userList()) out.append({l.nev, l.rec});
    return out;
}

// The kind is compared first, since the message fields only mean something for a message box. A
// failing QCOMPARE returns from this helper alone: the calling test is marked failed but runs on.
void checkMessage(const Asked& asked, const QString& text, const QString& title, Icon icon)
{
    QCOMPARE(asked.kind, Asked::Message);
    QCOMPARE(asked.message.text, text);
    QCOMPARE(asked.message.title, title);
    QCOMPARE(asked.message.buttons, Buttons::Ok);
    QCOMPARE(asked.message.icon, icon);
}

} // namespace

// Qt Test runs a _data slot once, before init() of its first row, while init() and cleanup()
// surround each row. Data slots therefore run while env_ is null and must only build table cells,
// not touch files.
class TestSetupCommands : public QObject {
    Q_OBJECT
    std::unique_ptr<TestEnv> env_;

private slots:
    // The environment comes first, then the global states are overwritten, so nothing a former
    // test logged in or prompted for carries over. Tests start as record 1 with the master
    // password and call logInAs again if they need somebody else.
    void init()
    {
        env_ = std::make_unique<TestEnv>();
        access::promptState() = access::PromptState{};
        logInAs(1, Master);
    }
    // Runs after a failed test too. Dropping the environment here, not by the assignment in
    // init(), means the old one is gone before the next is built.
    void cleanup() { env_.reset(); }

    // A new installation, the way its owner goes: the built-in
    // administrator logs in, a worker waits for the master password (the
    // first one would otherwise take record 2 after a blank record 1), and
    // once it is stored the worker is added and the administrator still
    // gets in.
    void firstWorkerWaitsForTheMasterPassword()
    {
        ScriptedDialogs dialogs;
        // Three boxes in order: the reminder at the first login, the refusal of addUser, and the
        // confirmation of storeMaster. The later successful addUser and the two logins show none.
        dialogs.expectMessage(Answer::Ok).expectMessage(Answer::Ok).expectMessage(Answer::Ok);
        // Left with empty boxes: as long as no master password is stored, that is enough to get
        // in, with the reminder.
        access::LoginBoxes first;
        QCOMPARE(access::attemptLogin(first), access::LoginOutcome::SuccessWithReminder);
        QVERIFY(!access::masterIsSet());

        const access::SetupResult refused = access::addUser({"Kati", "12", "12"}, SomeRights);
        QVERIFY(!refused.stored);
        QCOMPARE(refused.focus, access::SetupBox::Master);
        checkMessage(dialogs.last(),
                     checkText(QStringLiteral("Előbb add meg a mester jelszót a Mester jelszó lapon!\r\n"
                                              "Amíg nincs mester jelszó, az első dolgozó felvétele után Admin "
                                              "névvel nem lehetne többé belépni.")),
                     ErrorTitle, Icon::Exclamation);
        QCOMPARE(usersBytes(), QByteArray());

        QVERIFY(access::storeMaster({"Admin", "2468", "2468"}).stored);
        QVERIFY(access::addUser({"Kati", "12", "12"}, SomeRights).stored);
        // Comparing whole records covers name, password and rights at once, and reading number 2
        // shows that the worker did not land on the administrator's place.
        QCOMPARE(access::readUser(dataRoot(), 2).toBytes(), user("Kati", 12, SomeRights).toBytes());
        QCOMPARE(listed(), (QList<std::pair<QString, int>>{{"Kati", 2}}));

        // Both logins go through the users file just written: the administrator must be found in
        // record 1 and the worker in record 2.
        access::LoginBoxes admin{QStringLiteral("Admin"), QStringLiteral("2468")};
        QCOMPARE(access::attemptLogin(admin), access::LoginOutcome::Success);
        QCOMPARE(access::loginState().AktualisFelhasznalo, std::int16_t(1));
        access::LoginBoxes kati{QStringLiteral("Kati"), QStringLiteral("12")};
        QCOMPARE(access::attemptLogin(kati), access::LoginOutcome::Success);
        QCOMPARE(access::loginState().AktualisFelhasznalo, std::int16_t(2));
    }

    // Blanks around the name are dropped before storing. The login below types the bare name,
    // which would not match if "  Kati " had been written as given.
    void nameIsStoredWithoutItsBlanks()
    {
        ScriptedDialogs dialogs;
        // Each fixture entry is name:password, and its place in the list gives the record number,
        // counted from 1. The user added next therefore gets record 2.
        writeUsers(QStringList{"Admin:4321"});
        QVERIFY(access::addUser({"  Kati ", "7", "7"}, {}).stored);
        QCOMPARE(access::readUser(dataRoot(), 2).Nev, QStringLiteral("Kati"));
        access::LoginBoxes boxes{QStringLiteral("Kati"), QStringLiteral("7")};
        QCOMPARE(access::attemptLogin(boxes), access::LoginOutcome::Success);
        QCOMPARE(access::loginState().AktualisFelhasznalo, std::int16_t(2));
    }

    // Every refusal of the two store buttons: one "! HIBA !" box, the focus
    // named, both password files as they were.
    void refusals_data()
    {
        QTest::addColumn<bool>("master");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("repeat");
        QTest::addColumn<QString>("line");
        // A SetupBox can be a column type because of the Q_DECLARE_METATYPE near the top; the same
        // holds for the optional strings in other tables.
        QTest::addColumn<access::SetupBox>("focus");
        const QString noName = QStringLiteral("Nincs felhasználó név megadva!");
        const QString badName = QStringLiteral("A név nem kezdődhet ponttal, és nem lehet benne a következő jelek "
                                               "egyike: / \\ : * ? \" < > |");
        const QString unstorable = QStringLiteral("A név olyan betűt tartalmaz, amelyet a program nem tud tárolni!");
        const QString taken = QStringLiteral("Ez a felhasználó név már foglalt!");
        // The blanks at the end belong to the expected text, as the box is compared character for
        // character.
        const QString badPassword = QStringLiteral("Hibás jelszó!        ");
        const QString differ = QStringLiteral("A két jelszó nem egyezik!");
        using B = access::SetupBox;
        // Each row in the loop is made twice, once for addUser and once for storeMaster, since
        // both apply these checks. The prefix keeps the two tags apart in the test report. Rules
        // that hold for one command only stand after the loop.
        for (const bool master : {false, true}) {
            const char* tab = master ? "master: " : "user: ";
            // Returns the new row by reference, so the cells can be streamed into it in the order
            // of the columns above.
            auto row = [&](const char* what) -> QTestData& { return QTest::newRow(qPrintable(tab + QString::fromUtf8(what))); };
            row("empty name") << master << "" << "1" << "1" << noName << B::Name;
            row("slash") << master << "Kati/Bar" << "1" << "1" << badName << B::Name;
            row("backslash") << master << "Kati\\Bar" << "1" << "1" << badName << B::Name;
            row("colon") << master << "Kati:1" << "1" << "1" << badName << B::Name;
            row("question mark") << master << "Ki?" << "1" << "1" << badName << B::Name;
            row("leading dot") << master << ".rejtett" << "1" << "1" << badName << B::Name;
            row("dot dot") << master << ".." << "1" << "1" << badName << B::Name;
            // Three blanks do not count as a missing name: only a truly empty box gets the noName
            // text, while a name of nothing but blanks is refused as a bad one.
            row("blanks only") << master << "   " << "1" << "1" << badName << B::Name;
            row("tab character") << master << "Ka\tti" << "1" << "1" << badName << B::Name;
            // The letters A to u make 21, one over the limit. The row "20 letters" in
            // accepted_data stops at t and passes.
            row("21 letters") << master << "Abcdefghijklmnopqrstu" << "1" << "1"
                              << QStringLiteral("A név legfeljebb 20 betű lehet!") << B::Name;
            // Å has no place in code page 1250, unlike the Hungarian Ő and Ű, which accepted_data
            // stores.
            row("letter outside code page 1250") << master << QString::fromUtf8("Åsa") << "1" << "1"
                                                << unstorable << B::Name;
            // Pisti is record 2 of the fixture. storeMaster refuses the name as well, although it
            // writes record 1, because it would otherwise belong to two records.
            row("name in use") << master << "Pisti" << "1" << "1" << taken << B::Name;
            // The blanks are dropped before the comparison; otherwise a second Pisti could be
            // stored.
            row("name in use, blanks around") << master << " Pisti " << "1" << "1" << taken << B::Name;
            // One above the largest 32-bit signed number, which accepted_data shows is still
            // allowed.
            row("above 2147483647") << master << "Jani" << "2147483648" << "2147483648" << badPassword
                                    << B::Password;
            // Has as many digits as 2147483647, so counting digits would not be enough to refuse
            // it.
            row("ten nines") << master << "Jani" << "9999999999" << "9999999999" << badPassword << B::Password;
            row("below -2147483648") << master << "Jani" << "-2147483649" << "-2147483649" << badPassword
                                     << B::Password;
            row("lone sign") << master << "Jani" << "-" << "-" << badPassword << B::Password;
            row("empty password") << master << "Jani" << "" << "" << badPassword << B::Password;
            row("differ") << master << "Jani" << "12" << "13" << differ << B::Password;
            // Both texts read as the number 12, yet they are refused: the two boxes are compared
            // as typed, not as numbers.
            row("differ in a leading zero") << master << "Jani" << "12" << "012" << differ << B::Password;
        }
        QTest::newRow("user: blanks as password") << false << "Jani" << "  " << "  " << badPassword << B::Password;
        QTest::newRow("master: blanks as password") << true << "Jani" << " " << " " << badPassword << B::Password;
        // Only for addUser, since storeMaster may keep the name in record 1;
        // masterUnderTheAdministratorsOwnName covers that.
        QTest::newRow("user: the administrator's name") << false << "Fonok" << "1" << "1" << taken << B::Name;
        // 0 is what an empty prompt box stands for: no master password at all.
        QTest::newRow("master: zero") << true << "Jani" << "0" << "0"
                                      << QStringLiteral("A mester jelszó nem lehet 0: azt üres mezővel bárki megadhatná!")
                                      << B::Password;
    }
    void refusals()
    {
        QFETCH(bool, master);
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(QString, repeat);
        QFETCH(QString, line);
        QFETCH(access::SetupBox, focus);
        // Record 1 is the administrator and record 2 is Pisti, the names that the "name in use"
        // rows run into.
        writeUsers(QStringList{"Fonok:4321", "Pisti:5"});
        const QByteArray before = usersBytes();
        ScriptedDialogs dialogs;
        dialogs.expectMessage(Answer::Ok);
        const access::PasswordBoxes boxes{name, password, repeat};
        const access::SetupResult r = master ? access::storeMaster(boxes) : access::addUser(boxes, SomeRights);
        QVERIFY(!r.stored);
        QCOMPARE(r.focus, focus);
        checkMessage(dialogs.last(), checkText(line), ErrorTitle, Icon::Exclamation);
        QCOMPARE(usersBytes(), before);
        // The fixture writes the users file alone, so the second password file can only exist if
        // the refused command made it. Testing for existence also catches an empty file.
        QVERIFY(!QFileInfo::exists(access::biztPath(dataRoot())));
    }

    // Names compared as the login compares them: another case is another name.
    void accepted_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        // Same password as Pisti on purpose: if case were ignored, the login would return record 2
        // or the name would be refused as taken, instead of record 3.
        QTest::addRow("other case") << "pisti" << "5";
        // This row and the next are the two ends of the 32-bit signed range, the neighbours of the
        // values refused above.
        QTest::addRow("largest password") << "Jani" << "2147483647";
        QTest::addRow("smallest password") << "Jani" << "-2147483648";
        QTest::addRow("accented name") << QString::fromUtf8("Őrző Ű") << "0";
        QTest::addRow("dot inside") << "K.Anna" << "12";
        QTest::addRow("20 letters") << "Abcdefghijklmnopqrst" << "20";
    }
    void accepted()
    {
        QFETCH(QString, name);
        QFETCH(QString, password);
        writeUsers(QStringList{"Fonok:4321", "Pisti:5"});
        // Nothing is queued: adding a user and logging in both succeed without a box.
        ScriptedDialogs dialogs;
        QVERIFY(access::addUser({name, password, password}, {}).stored);
        QCOMPARE(access::userCount(dataRoot()), 3);
        access::LoginBoxes boxes{name.trimmed(), password};
        QCOMPARE(access::attemptLogin(boxes), access::LoginOutcome::Success);
        QCOMPARE(access::loginState().AktualisFelhasznalo, std::int16_t(3));
    }

    // The records behind the deleted one move up, so no gap is left. With Anna's record 2 gone,
    // Bela goes from 3 to 2 and Cili from 4 to 3, while record 1 stays. A record number kept from
    // before a deletion may then point to another user.
    void deletingRecordTwoOfThreeUsers()
    {
        writeUsers(QStringList{"Fonok:4321", "Anna:1", "Bela:2", "Cili:3"});
        ScriptedDialogs dialogs;
        dialogs.expectPassword(QStringLiteral("4321"));
        QVERIFY(access::deleteUser(2));
        // The password prompt is still the last dialog asked, so a successful deletion adds no
        // message of its own.
        QCOMPARE(dialogs.last().title, QStringLiteral("Jelszó kérés Felhasználó Törléshez"));
        QCOMPARE(listed(), (QList<std::pair<QString, int>>{{"Bela", 2}, {"Cili", 3}}));
        QCOMPARE(access::readUser(dataRoot(), 1).Nev, QStringLiteral("Fonok"));
    }

    // A guarded command that is not allowed changes nothing.
    void guardedCommandsRefused_data()
    {
        QTest::addColumn<int>("command");
        // An empty optional stands for a cancelled prompt, a string for what was typed.
        QTest::addColumn<std::optional<QString>>("typed");
        QTest::addColumn<QString>("caption");
        const QString users = QStringLiteral("Jelszó kérés Felhasználó Törléshez");
        const QString reset = QStringLiteral("Jelszó kérés Törléshez");
        QTest::newRow("delete, wrong") << 0 << std::optional<QString>("1") << users;
        QTest::newRow("delete, cancelled") << 0 << std::optional<QString>() << users;
        // Changing rights asks under the same caption as deleting a user; only the reset has
        // another.
        QTest::newRow("rights, wrong") << 1 << std::optional<QString>("1") << users;
        QTest::newRow("rights, cancelled") << 1 << std::optional<QString>() << users;
        QTest::newRow("reset, wrong") << 2 << std::optional<QString>("1") << reset;
        QTest::newRow("reset, cancelled") << 2 << std::optional<QString>() << reset;
    }
    void guardedCommandsRefused()
    {
        QFETCH(int, command);
        QFETCH(std::optional<QString>, typed);
        QFETCH(QString, caption);
        writeUsers(QStringList{"Fonok:4321", "Anna:1", "Bela:2"});
        const QByteArray before = usersBytes();
        ScriptedDialogs dialogs;
        dialogs.expectPassword(typed);
        // A wrong password brings an error box after the prompt, a cancelled prompt brings nothing
        // more.
        if (typed) dialogs.expectMessage(Answer::Ok);
        // The command column: 0 deletes, 1 changes rights, 2 resets the master password. Records 2
        // and 3 exist, so only the password can stand in the way.
        const bool done = command == 0 ? access::deleteUser(2)
                        : command == 1 ? access::changeRights(2, SomeRights)
                                       : access::resetMaster();
        QVERIFY(!done);
        // The prompt is looked up as the first dialog, because after a wrong password the last one
        // is the error box.
        QCOMPARE(dialogs.asked().first().title, caption);
        if (typed) checkMessage(dialogs.last(), Wrong, QStringLiteral("HIBA!"), Icon::Critical);
        QCOMPARE(usersBytes(), before);
        QVERIFY(!QFileInfo::exists(access::biztPath(dataRoot())));
    }

    // Record 1 is the administrator's: with the right master password it is
    // still neither deleted nor given rights.
    void administratorRecordIsNotAUser_data()
    {
        QTest::addColumn<bool>("deleting");
        QTest::newRow("delete") << true;
        QTest::newRow("change rights") << false;
    }
    void administratorRecordIsNotAUser()
    {
        QFETCH(bool, deleting);
        writeUsers(QStringList{"Fonok:4321", "Anna:1"});
        const QByteArray before = usersBytes();
        ScriptedDialogs dialogs;
        // The right password is given, so the refusal comes from the record number and not from
        // the prompt. No message box is queued for it.
        dialogs.expectPassword(QStringLiteral("4321"));
        QVERIFY(!(deleting ? access::deleteUser(1) : access::changeRights(1, SomeRights)));
        QCOMPARE(usersBytes(), before);
    }

    // The administrator stores a new master password under the name he has.
    void masterUnderTheAdministratorsOwnName()
    {
        writeUsers(QStringList{"Fonok:4321", "Anna:1"});
        ScriptedDialogs dialogs;
        dialogs.expectMessage(Answer::Ok);
        // The name-in-use check must leave out record 1 here, or the administrator could not
        // change the password without also changing the name.
        QVERIFY(access::storeMaster({"Fonok", "8642", "8642"}).stored);
        // storeMaster writes the same record twice: as record 1 of the users file and as the whole
        // of the second password file.
        QCOMPARE(access::readUser(dataRoot(), 1).toBytes(), user("Fonok", 8642).toBytes());
        QCOMPARE(biztBytes(), user("Fonok", 8642).toBytes());
    }

    void changingRightsKeepsNameAndPassword()
    {
        writeUsers(QStringList{"Fonok:4321", "Anna:11", "Bela:2"});
        ScriptedDialogs dialogs;
        dialogs.expectPassword(QStringLiteral("4321"));
        QVERIFY(access::changeRights(2, SomeRights));
        QCOMPARE(access::readUser(dataRoot(), 2).toBytes(), user("Anna", 11, SomeRights).toBytes());
        // The neighbouring record is compared byte for byte, which would show a write at the wrong
        // offset or one that is too long.
        QCOMPARE(access::readUser(dataRoot(), 3).toBytes(), user("Bela", 2).toBytes());
    }

    void masterUnderAnotherName()
    {
        ScriptedDialogs dialogs;
        dialogs.expectMessage(Answer::Ok);
        // There are no users yet, so this store also creates record 1. The blank before the name
        // is dropped, as the read-back below shows.
        const access::SetupResult r = access::storeMaster({" Fonok", "2468", "2468"});
        QVERIFY(r.stored);
        checkMessage(dialogs.last(), QStringLiteral("A Mester jelszó rögzítésre került."),
                     QStringLiteral("! Rendben !"), Icon::Information);
        QCOMPARE(access::readUser(dataRoot(), 1).Nev, QStringLiteral("Fonok"));
        QCOMPARE(access::readUser(dataRoot(), 1).Jelszo, 2468);
        // The second password file holds exactly one record, a copy of the first one in the users
        // file.
        QCOMPARE(biztBytes(), usersBytes().left(FelhasznaloRekord::Size));
        QVERIFY(access::masterIsSet());

        dialogs.expectMessage(Answer::Ok).expectMessage(Answer::Ok); // the two refusals
        // Once a master password is stored, the two ways in that a new installation offers are
        // closed: empty boxes here, and below the built-in name Admin with the default 979.
        access::LoginBoxes admin{QString(), QString()};
        QCOMPARE(access::attemptLogin(admin), access::LoginOutcome::Failure);
        access::LoginBoxes adminTyped{QStringLiteral("Admin"), QStringLiteral("979")};
        QCOMPARE(access::attemptLogin(adminTyped), access::LoginOutcome::Failure);
        access::LoginBoxes boss{QStringLiteral("Fonok"), QStringLiteral("2468")};
        QCOMPARE(access::attemptLogin(boss), access::LoginOutcome::Success);
        QCOMPARE(access::loginState().AktualisFelhasznalo, std::int16_t(1));
        QVERIFY(access::isMasterPassword(QStringLiteral("2468")));
    }

    // The reset puts Admin and 979 into record 1 and into the second password file, and leaves the
    // other users in place. Login with empty boxes then works again, with the reminder, as it does
    // before a master password is first stored.
    void resetThenTheDefaultPasswordReminder()
    {
        writeUsers(QStringList{"Fonok:4321", "Anna:1"});
        ScriptedDialogs dialogs;
        dialogs.expectPassword(QStringLiteral("4321")).expectMessage(Answer::Ok);
        QVERIFY(access::resetMaster());
        checkMessage(dialogs.last(), QStringLiteral("A Mester jelszó törlve."), QStringLiteral("! Rendben !"),
                     Icon::Information);
        QCOMPARE(access::readUser(dataRoot(), 1).toBytes(), user("Admin", 979).toBytes());
        QCOMPARE(biztBytes(), user("Admin", 979).toBytes());
        QCOMPARE(access::readUser(dataRoot(), 2).Nev, QStringLiteral("Anna"));
        QVERIFY(access::masterIsSet()); // the default counts as a master password at the next opening

        dialogs.expectMessage(Answer::Ok); // the reminder
        access::LoginBoxes empty{QString(), QString()};
        QCOMPARE(access::attemptLogin(empty), access::LoginOutcome::SuccessWithReminder);
        QCOMPARE(access::loginState().AktualisFelhasznalo, std::int16_t(1));
    }

    // Without a readable AlapJelszo there is nothing to reset to: nothing is written.
    void resetWithoutDefaultPassword_data()
    {
        QTest::addColumn<QString>("alap");
        QTest::newRow("not a number") << "kilenc";
        // A number, but above 2147483647, so it does not fit the password field.
        QTest::newRow("too large") << "99999999999";
    }
    void resetWithoutDefaultPassword()
    {
        QFETCH(QString, alap);
        writeUsers(QStringList{"Fonok:4321"});
        // Changes the default the reset reads, so it must come before the command.
        env_->setAlapJelszo(alap);
        const QByteArray before = usersBytes();
        ScriptedDialogs dialogs;
        // The master password is asked for first even here; the error about the default follows
        // only after the right one.
        dialogs.expectPassword(QStringLiteral("4321")).expectMessage(Answer::Ok);
        QVERIFY(!access::resetMaster());
        QCOMPARE(dialogs.last().message.title, ErrorTitle);
        // Only the setting's name is looked for, so the rest of the wording may change without
        // breaking this test.
        QVERIFY(dialogs.last().message.text.contains(QStringLiteral("AlapJelszo")));
        QCOMPARE(usersBytes(), before);
        QVERIFY(!QFileInfo::exists(access::biztPath(dataRoot())));
    }

    // The options: no prompt for the holder of the master password; anybody
    // else gives it first.
    void optionsUnderTheMasterRule_data()
    {
        QTest::addColumn<std::int32_t>("ownPassword");
        QTest::addColumn<bool>("prompted");
        QTest::addColumn<std::optional<QString>>("typed");
        QTest::addColumn<bool>("saved");
        // What counts is the password in the login state, not the record: this row is logged in as
        // record 2 like the others, yet is not prompted because it carries 4321.
        QTest::newRow("master's own password") << Master << false << std::optional<QString>() << true;
        QTest::newRow("another password, master typed") << 5 << true << std::optional<QString>("4321") << true;
        QTest::newRow("another password, wrong") << 5 << true << std::optional<QString>("5") << false;
        QTest::newRow("another password, cancelled") << 5 << true << std::optional<QString>() << false;
    }
    void optionsUnderTheMasterRule()
    {
        QFETCH(std::int32_t, ownPassword);
        QFETCH(bool, prompted);
        QFETCH(std::optional<QString>, typed);
        QFETCH(bool, saved);
        writeUsers(QStringList{"Fonok:4321", "Anna:5"});
        logInAs(2, ownPassword);
        ScriptedDialogs dialogs;
        if (prompted) dialogs.expectPassword(typed);
        // An error box follows only a wrong password. The right one goes straight to saving, and a
        // cancel ends without a message.
        if (prompted && typed && !saved) dialogs.expectMessage(Answer::Ok);
        const access::SetupOptions options{true, false, true, true, QStringLiteral("Sarok Büfé")};
        QCOMPARE(access::saveOptions(options), saved);
        if (prompted) QCOMPARE(dialogs.asked().first().title, QStringLiteral("Jelszó kérés Törléshez"));
        // Stays at its defaults in the refused rows, where the file is compared with no bytes at
        // all. In the saved rows the three true options become 1 and the false one keeps its
        // default.
        BeallitasRekord expected;
        if (saved) {
            expected.MinFigyel = 1;
            expected.Kave = 1;
            expected.KiadasDel = 1;
            expected.BoltNeve = QStringLiteral("Sarok Büfé");
        }
        // The fields of the other tabs stay as the empty file had them: zero bytes.
        QByteArray image = expected.toBytes().replace(18, 60, QByteArray(60, '\0'));
        QCOMPARE(TestEnv::bytes(settingsPath()), saved ? image : QByteArray());
    }

    void venueNameIsCutToThirty()
    {
        ScriptedDialogs dialogs;
        writeUsers(QStringList{"Fonok:4321"});
        // The name is 31 times x and then y, 32 letters in all; 30 are kept, so neither the last x
        // nor the y may show up. No prompt is queued, since init() logged in with the master
        // password.
        QVERIFY(access::saveOptions({false, false, false, false, QString(31, u'x') + u'y'}));
        QCOMPARE(readSettings(dataRoot()).BoltNeve, QString(30, u'x'));
        QCOMPARE(TestEnv::bytes(settingsPath()).size(), BeallitasRekord::Size);
    }

    // A colour is stored the moment it is picked, its own field only; the
    // picker starts from the field's stored colour, and OK on that colour
    // (no choice) or a cancel stores nothing.
    void colours_data()
    {
        // The enum travels as an int and is cast back in the test. The offsets are the three
        // colour fields, four bytes each, at the start of the settings record.
        QTest::addColumn<int>("which");
        QTest::addColumn<int>("offset");
        QTest::newRow("main window") << int(access::SetupColour::FoAblakHatter) << 0;
        QTest::newRow("product list") << int(access::SetupColour::ArulistaSzin) << 4;
        QTest::newRow("closings window") << int(access::SetupColour::ZarasokAblakSzin) << 8;
    }
    void colours()
    {
        QFETCH(int, which);
        QFETCH(int, offset);
        // Filled with 0x20 so that a write outside the picked field, even one of zeros, changes
        // the image.
        QByteArray image(BeallitasRekord::Size, '\x20');
        // Colours are stored with the low byte first: ff 00 00 00 is 0x000000FF, or 255, the
        // colour the picker must start from.
        image.replace(offset, 4, QByteArray::fromHex("ff000000"));
        TestEnv::writeBytes(settingsPath(), image);
        // Stamped in the past, so that a rewrite of the same bytes shows.
        const QDateTime written(QDate(2020, 1, 1), QTime(12, 0));
        {
            // The time can only be set on an open file, and the braces close it again before the
            // command works on the same file.
            QFile file(settingsPath());
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(written, QFileDevice::FileModificationTime));
        }
        ScriptedDialogs dialogs;
        // Three picks in a row: the stored colour again, a new colour, and a cancel.
        dialogs.expectColour(0x000000FF).expectColour(0x00123456).expectColour(std::nullopt);
        const auto colour = access::SetupColour(which);
        QCOMPARE(access::pickColour(colour), std::nullopt);
        // The starting colour is recorded as decimal text.
        QCOMPARE(dialogs.last().defaultText, QStringLiteral("255"));
        QCOMPARE(TestEnv::bytes(settingsPath()), image);
        // Equal bytes alone would not tell a skipped write from a rewrite of the same colour; the
        // old time stamp does.
        QCOMPARE(QFileInfo(settingsPath()).lastModified(), written);
        QCOMPARE(access::pickColour(colour), std::optional<std::int32_t>(0x00123456));
        // 0x00123456 with the low byte first is 56 34 12 00. Only these four bytes of the image
        // may differ.
        image.replace(offset, 4, QByteArray::fromHex("56341200"));
        QCOMPARE(TestEnv::bytes(settingsPath()), image);
        // The next pick starts from the colour stored now; cancelled, nothing changes.
        QCOMPARE(access::pickColour(colour), std::nullopt);
        QCOMPARE(dialogs.last().defaultText, QString::number(0x00123456));
        QCOMPARE(TestEnv::bytes(settingsPath()), image);
    }

    void printerTab()
    {
        ScriptedDialogs dialogs;
        // The printer number comes as text and is stored as a number. The second font name has 35
        // letters and is cut to 30, as the venue name is.
        QVERIFY(access::savePrinter({QStringLiteral("2"), false, QStringLiteral("DejaVu Sans"), QString(35, u'M')}));
        BeallitasRekord r = readSettings(dataRoot());
        QCOMPARE(r.PrintNum, std::int16_t(2));
        QCOMPARE(r.AlapNyomtato, std::int16_t(0));
        QCOMPARE(r.BetuTipusSzoveg, QStringLiteral("DejaVu Sans"));
        QCOMPARE(r.BetuTipusSzam, QString(30, u'M'));
        QVERIFY(access::savePrinter({QStringLiteral("0"), true, QString(), QString()}));
        r = readSettings(dataRoot());
        // This yes is stored as -1, not as the 1 the options tab writes, so code reading the flag
        // must not compare it with 1.
        QCOMPARE(r.AlapNyomtato, std::int16_t(-1));
        QCOMPARE(r.PrintNum, std::int16_t(0));
    }

    void closingQuestion_data()
    {
        QTest::addColumn<bool>("edited");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<bool>("mayClose");
        // Where no question is expected the answer cell is not used; No merely fills the column.
        QTest::newRow("untouched") << false << false << false << Answer::No << true;
        QTest::newRow("typed and saved") << true << true << false << Answer::No << true;
        QTest::newRow("typed, not saved, No") << true << false << true << Answer::No << false;
        QTest::newRow("typed, not saved, Yes") << true << false << true << Answer::Yes << true;
    }
    void closingQuestion()
    {
        QFETCH(bool, edited);
        QFETCH(bool, saved);
        QFETCH(bool, asked);
        QFETCH(Answer, answer);
        QFETCH(bool, mayClose);
        ScriptedDialogs dialogs;
        if (asked) dialogs.expectMessage(answer);
        // Closing is allowed if nothing was edited, if the edit was saved, or if the question is
        // answered with Yes.
        QCOMPARE(access::mayCloseSetup(edited, saved), mayClose);
        QCOMPARE(dialogs.asked().size(), asked ? 1 : 0);
        // Without a question there is no last dialog to look at, so the checks below must be left
        // out.
        if (!asked) return;
        const MessageRequest& q = dialogs.last().message;
        QCOMPARE(q.text, QStringLiteral("Nem mentette el a vendéglátóegység nevét! \r\n"
                                        "Biztoasn bezárja a beállítások ablakot?\r\n"));
        QCOMPARE(q.title, QStringLiteral(" Figyelem "));
        QCOMPARE(q.buttons, Buttons::YesNo);
        QCOMPARE(q.icon, Icon::Question);
    }

    void mainCaption()
    {
        // Blanks around the venue name are dropped, those inside it stay. An empty name still
        // leaves the dash and the blank after it, as the next line expects.
        QCOMPARE(access::mainCaption(QStringLiteral("  Sarok Büfé ")), QStringLiteral("Pultavo program - Sarok Büfé"));
        QCOMPARE(access::mainCaption(QString()), QStringLiteral("Pultavo program - "));
    }
};

// The guiless main creates no GUI application, which is enough because the dialogs are scripted.
// The moc include after it is needed since the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestSetupCommands)
#include "tst_setupcommands.moc"
