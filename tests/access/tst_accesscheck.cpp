// The access check and the master-password prompt state.

#include "access/access.h"
#include "access/openings.h"
#include "support/scripteddialogs.h"
#include "support/testenv.h"
#include "support/userfixture.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

using namespace pultavo;
using namespace pultavo::test;

using Jogok = std::array<std::int16_t, FelhasznaloRekord::JogokSzama>;
// Test columns travel as QVariant, so types Qt does not know itself are declared here. The alias
// Jogok also keeps the comma of std::array's arguments out of the macro.
Q_DECLARE_METATYPE(Jogok)
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {
const QString Caption = QStringLiteral("Jelszó kérés kiadásokhoz");
const QString WrongText = QStringLiteral("Érvénytelen jelszó, próbáld újra!");
// wrongPasswordStopsGuardedCommand() types this number as the literal "4321", so the two have to
// change together.
constexpr std::int32_t Master = 4321;

// Sets the login state directly, without a login. Records count from 1, so 2 is the second user
// handed to writeUsers(). Neither the name nor the password 0 belongs to a user written here, so
// what a check finds comes from the record number.
void logInAs(std::int16_t record)
{
    access::loginState() = access::LoginState{QStringLiteral("Valaki"), record, 0};
}
} // namespace

// The login and prompt states are globals shared with the code under test. A test writes the users
// it needs, sets the state, scripts the answers and then looks at both the result and what was
// asked.
class TestAccessCheck : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        // QTest calls init() before each data row, not just once for a test function, so no users
        // carry over from row to row. The prompt state would otherwise keep the last row's result;
        // the login state is left to the tests that depend on it.
        env_ = std::make_unique<TestEnv>();
        access::promptState() = access::PromptState{};
    }
    // The assignment in init() builds the new environment before it destroys the old one. Letting
    // go of it here keeps two environments from existing at once.
    void cleanup() { env_.reset(); }

    void adminIsNeverPrompted_data();
    void adminIsNeverPrompted();
    void userRights_data();
    void userRights();
    void changedRightsCountAtOnce();
    void nobodyLoggedInHoldsNoRight_data();
    void nobodyLoggedInHoldsNoRight();
    void masterPrompt_data();
    void masterPrompt();
    void unreadableUserFileAcceptsNoPassword_data();
    void unreadableUserFileAcceptsNoPassword();
    void promptResultHandling_data();
    void promptResultHandling();
    void wrongPasswordStopsGuardedCommand();
    void guardedWindows_data();
    void guardedWindows();

private:
    std::unique_ptr<TestEnv> env_;
};

// No row gives record 1 a right that counts: 2, -1, 0 and 7 are not 1, and the last row has no
// record 1 at all. Passing can then come from nothing but being logged in as record 1.
void TestAccessCheck::adminIsNeverPrompted_data()
{
    QTest::addColumn<QList<FelhasznaloRekord>>("records");
    QTest::newRow("no rights in record 1") << QList{user("Admin", Master)};
    QTest::newRow("odd values in record 1") << QList{user("Admin", Master, {2, -1, 0, 7, 2, -1, 0})};
    QTest::newRow("empty file") << QList<FelhasznaloRekord>{};
}

void TestAccessCheck::adminIsNeverPrompted()
{
    QFETCH(QList<FelhasznaloRekord>, records);
    writeUsers(records);
    logInAs(1);
    ScriptedDialogs dialogs; // any prompt fails the test
    // Relies on the rights being numbered without gaps from UjAru to BelepSetupba.
    for (int jog = access::UjAru; jog <= access::BelepSetupba; ++jog)
        QVERIFY2(access::jogEllenorzes(jog, Caption), qPrintable(QString::number(jog)));
    QVERIFY(dialogs.asked().isEmpty());
}

void TestAccessCheck::userRights_data()
{
    QTest::addColumn<Jogok>("jogok");
    QTest::addColumn<int>("jog");
    QTest::addColumn<bool>("prompted");
    // A right's number is its index in the array: element 5 is KiadasokMegtekint, so the next row
    // asks for 6 and finds 0.
    const Jogok expensesOnly{0, 0, 0, 0, 0, 1, 0};
    QTest::newRow("right 5 held") << expensesOnly << int(access::KiadasokMegtekint) << false;
    QTest::newRow("right 6 not held") << expensesOnly << int(access::BelepSetupba) << true;
    // In this row and the next the whole array holds the odd value, so the outcome does not hang
    // on which element is read. A check for "not zero" would wrongly let both through.
    QTest::newRow("value 2 is no right") << Jogok{2, 2, 2, 2, 2, 2, 2} << int(access::TetelTorles) << true;
    QTest::newRow("value -1 is no right") << Jogok{-1, -1, -1, -1, -1, -1, -1} << int(access::UjAru) << true;
    // The seven rights have the indexes 0 to 6. Index 7 has to count as not held, even for a user
    // with all of them, and must not be read from beyond the array.
    QTest::newRow("unknown right index") << Jogok{1, 1, 1, 1, 1, 1, 1} << 7 << true;
}

void TestAccessCheck::userRights()
{
    QFETCH(Jogok, jogok);
    QFETCH(int, jog);
    QFETCH(bool, prompted);
    writeUsers({user("Admin", Master), user("Pista", 5, jogok)});
    logInAs(2);
    ScriptedDialogs dialogs;
    // An empty optional is a cancelled prompt, so a check that has to ask ends in false. That is
    // why goOn is compared with the opposite of prompted below.
    if (prompted) dialogs.expectPassword(std::nullopt);

    const bool goOn = access::jogEllenorzes(jog, Caption);

    QCOMPARE(goOn, !prompted);
    if (prompted) {
        QCOMPARE(dialogs.asked().size(), 1);
        QCOMPARE(dialogs.last().title, Caption);
        QCOMPARE(access::promptState().JelszoKeresCim, Caption);
    }
}

void TestAccessCheck::nobodyLoggedInHoldsNoRight_data()
{
    QTest::addColumn<int>("jog");
    for (int jog = access::UjAru; jog <= access::BelepSetupba; ++jog) QTest::addRow("right %d", jog) << jog;
}

// With nobody logged in (record 0) no right is held, whatever the records
// hold: every guarded command asks for the master password.
void TestAccessCheck::nobodyLoggedInHoldsNoRight()
{
    QFETCH(int, jog);
    // Both records hold all the rights, so a check that fell back on either of them for record 0
    // would let the command through and fail the test.
    const Jogok all{1, 1, 1, 1, 1, 1, 1};
    writeUsers({user("Admin", Master, all), user("Pista", 5, all)});
    access::loginState() = access::LoginState{};
    ScriptedDialogs dialogs;
    dialogs.expectPassword(std::nullopt);
    QVERIFY(!access::jogEllenorzes(jog, Caption));
    QCOMPARE(dialogs.asked().size(), 1);
    QCOMPARE(dialogs.last().title, Caption);
}

// The login state stays as it is between the two checks while users.dat is rewritten. The second
// check passing without a prompt shows that the rights come from the file at the time of the
// check, not from the login.
void TestAccessCheck::changedRightsCountAtOnce()
{
    writeUsers({user("Admin", Master), user("Pista", 5)});
    logInAs(2);
    {
        // The block ends this script before the second one starts. The second has no answer
        // prepared, so a prompt there fails the test.
        ScriptedDialogs dialogs;
        dialogs.expectPassword(std::nullopt);
        QVERIFY(!access::jogEllenorzes(access::KiadasokMegtekint, Caption));
    }
    writeUsers({user("Admin", Master), user("Pista", 5, {0, 0, 0, 0, 0, 1, 0})});
    ScriptedDialogs dialogs;
    QVERIFY(access::jogEllenorzes(access::KiadasokMegtekint, Caption));
}

// The users are given as name:password, record 1 first. The entry is weighed as a number and an
// empty one counts as 0: it is wrong against 4321 but accepted against a stored 0. A file without
// records behaves as if the master password were 0.
void TestAccessCheck::masterPrompt_data()
{
    QTest::addColumn<QStringList>("users");
    QTest::addColumn<std::optional<QString>>("typed");
    QTest::addColumn<int>("expected");
    const QStringList withMaster{"Admin:4321", "Pista:5"};
    QTest::newRow("right password") << withMaster << std::optional<QString>("4321") << int(access::Elfogadva);
    QTest::newRow("wrong password") << withMaster << std::optional<QString>("4322") << int(access::Hibas);
    QTest::newRow("empty entry, master set") << withMaster << std::optional<QString>("") << int(access::Hibas);
    QTest::newRow("lone sign") << withMaster << std::optional<QString>("-") << int(access::Hibas);
    // The optional without a value is Cancel; the one holding "" in the rows around it is OK
    // pressed on an empty box. The two must give different results.
    QTest::newRow("cancelled") << withMaster << std::optional<QString>() << int(access::Megszakitva);
    QTest::newRow("zero master, empty entry")
        << QStringList{"Admin:0", "Pista:5"} << std::optional<QString>("") << int(access::Elfogadva);
    QTest::newRow("no master record, empty entry")
        << QStringList{} << std::optional<QString>("") << int(access::Elfogadva);
    QTest::newRow("no master record, 0 typed")
        << QStringList{} << std::optional<QString>("0") << int(access::Elfogadva);
    // 2^32 would wrap round to the stored 0 if it were cut to 32 bits.
    QTest::newRow("too large for 32 bits")
        << QStringList{"Admin:0"} << std::optional<QString>("4294967296") << int(access::Hibas);
}

void TestAccessCheck::masterPrompt()
{
    QFETCH(QStringList, users);
    QFETCH(std::optional<QString>, typed);
    QFETCH(int, expected);
    writeUsers(users);
    // Starts from an old title and an accepted result, so a prompt that fails to store its own
    // shows up: a leftover Elfogadva would not match the rows that expect Hibas or Megszakitva.
    access::promptState() = access::PromptState{QStringLiteral("régi"), access::Elfogadva};
    ScriptedDialogs dialogs;
    dialogs.expectPassword(typed);

    const int result = access::mesterJelszoKeres(Caption);

    QCOMPARE(result, expected);
    QCOMPARE(int(access::promptState().JelszoEredmeny), expected);
    QCOMPARE(access::promptState().JelszoKeresCim, Caption);
    QCOMPARE(dialogs.last().title, Caption);
    // While no master password is set the prompt says so, and where to set one.
    const bool masterSet = !users.isEmpty() && !users.first().endsWith(QStringLiteral(":0"));
    // Record 1 alone decides which text is due: with Admin:0 and Pista:5 the master password still
    // counts as not set, as it does with no users. Once it is set the prompt text is empty.
    QCOMPARE(dialogs.last().prompt,
             masterSet ? QString()
                       : QStringLiteral("Még nincs mester jelszó beállítva: hagyd üresen a mezőt, és nyomd meg az OK "
                                        "gombot.\r\nMester jelszót a Beállítások ablak \"Mester jelszó\" lapján, az "
                                        "\"Új jelszó Rögzítése\" gombbal lehet beállítani."));
}

// These are the entries masterPrompt_data() accepts for a zero or absent master password, so they
// would get through if an unreadable record were taken for either.
void TestAccessCheck::unreadableUserFileAcceptsNoPassword_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("empty entry") << QString();
    QTest::newRow("0 typed") << QStringLiteral("0");
}

// A users.dat that holds a record 1 which cannot be read has no zero master
// password: nothing typed opens a guarded command.
void TestAccessCheck::unreadableUserFileAcceptsNoPassword()
{
    QFETCH(QString, typed);
    // A folder in the file's place: its size reads as records that cannot be read.
    QVERIFY(QDir().mkpath(usersPath()));
    // With a size below one record the folder would read as a file without a record 1, and there
    // an empty entry is rightly accepted. The case under test cannot be set up on such a file
    // system.
    if (QFileInfo(usersPath()).size() < FelhasznaloRekord::Size) QSKIP("folders have no size on this file system");
    logInAs(2);
    ScriptedDialogs dialogs;
    // typed is a plain QString, so the empty row too is an entry confirmed with OK, not a
    // cancelled prompt. The message expected next is the one for a wrong password.
    dialogs.expectPassword(typed).expectMessage(Answer::Ok);

    QVERIFY(!access::jogEllenorzes(access::KiadasokMegtekint, Caption));

    QCOMPARE(dialogs.last().message.text, WrongText);
}

void TestAccessCheck::promptResultHandling_data()
{
    QTest::addColumn<int>("result");
    QTest::addColumn<bool>("goOn");
    QTest::addColumn<bool>("messageShown");
    QTest::addColumn<int>("stateAfter");
    // An accepted result is used up: the state goes back to Hibas, so a later command does not
    // find an old acceptance there. The other two results leave the state as it was.
    QTest::newRow("accepted") << int(access::Elfogadva) << true << false << int(access::Hibas);
    QTest::newRow("wrong") << int(access::Hibas) << false << true << int(access::Hibas);
    QTest::newRow("cancelled") << int(access::Megszakitva) << false << false << int(access::Megszakitva);
}

void TestAccessCheck::promptResultHandling()
{
    QFETCH(int, result);
    QFETCH(bool, goOn);
    QFETCH(bool, messageShown);
    QFETCH(int, stateAfter);
    // The state gets the same value as the argument because mesterJelszoKeres() leaves it that
    // way: it returns the result and stores it too.
    access::promptState().JelszoEredmeny = std::int16_t(result);
    ScriptedDialogs dialogs;
    if (messageShown) dialogs.expectMessage(Answer::Ok);

    QCOMPARE(access::acceptedPassword(result), goOn);

    QCOMPARE(int(access::promptState().JelszoEredmeny), stateAfter);
    QCOMPARE(dialogs.asked().size(), messageShown ? 1 : 0);
    if (messageShown) {
        const MessageRequest& shown = dialogs.last().message;
        QCOMPARE(shown.text, WrongText);
        QCOMPARE(shown.title, QStringLiteral("HIBA!"));
        QCOMPARE(shown.buttons, Buttons::Ok);
        QCOMPARE(shown.icon, Icon::Critical);
    }
}

void TestAccessCheck::wrongPasswordStopsGuardedCommand()
{
    writeUsers({user("Admin", Master), user("Pista", 5)});
    logInAs(2);
    ScriptedDialogs dialogs;
    dialogs.expectPassword(QStringLiteral("1111")).expectMessage(Answer::Ok);
    QVERIFY(!access::jogEllenorzes(access::BelepSetupba, Caption));
    QCOMPARE(dialogs.last().message.text, WrongText);

    // A wrong entry does not block the next try: the same user, still without the right, gets
    // through with the master password.
    dialogs.expectPassword(QStringLiteral("4321"));
    QVERIFY(access::jogEllenorzes(access::BelepSetupba, Caption));
    // Hibas after a success is the used-up acceptance, as in the "accepted" row of
    // promptResultHandling_data().
    QCOMPARE(int(access::promptState().JelszoEredmeny), int(access::Hibas));
}

// Windows may share a right without sharing a caption: three go by UjAru, each with its own text,
// while the three that go by ZarasokMegtekint also have their caption in common.
void TestAccessCheck::guardedWindows_data()
{
    QTest::addColumn<access::GuardedWindow>("window");
    QTest::addColumn<int>("jog");
    QTest::addColumn<QString>("caption");
    QTest::newRow("new product") << access::GuardedWindow::NewProduct << int(access::UjAru) << "Jelszó kérés új áruhoz";
    QTest::newRow("barcodes") << access::GuardedWindow::Barcodes << int(access::UjAru) << "Jelszó kérés vonalkódokhoz";
    QTest::newRow("par levels") << access::GuardedWindow::ParLevels << int(access::UjAru) << "Jelszó kérés rendelési szintekhez";
    QTest::newRow("closings") << access::GuardedWindow::Closings << int(access::ZarasokMegtekint) << "Jelszó kérés Zárásokhoz";
    QTest::newRow("shift account") << access::GuardedWindow::ShiftAccount << int(access::ZarasokMegtekint)
                                   << "Jelszó kérés Zárásokhoz";
    QTest::newRow("central report") << access::GuardedWindow::CentralReport << int(access::ZarasokMegtekint)
                                    << "Jelszó kérés Zárásokhoz";
    QTest::newRow("cash book") << access::GuardedWindow::CashBook << int(access::KiadasokMegtekint) << "Jelszó kérés kiadásokhoz";
    QTest::newRow("settings") << access::GuardedWindow::Settings << int(access::BelepSetupba) << "Jelszó kérés Beállításokhoz";
}

// Each window opens for a user holding its right without a prompt; a user
// holding every other right is asked for the master password under the
// window's caption, and a cancelled prompt keeps the window shut.
void TestAccessCheck::guardedWindows()
{
    QFETCH(access::GuardedWindow, window);
    QFETCH(int, jog);
    QFETCH(QString, caption);
    // Two opposite sets of rights. For right 5 they are {0,0,0,0,0,1,0} and {1,1,1,1,1,0,1}, so a
    // window that checked a wrong right would ask Pista for a password and let Juli in.
    Jogok only{}, others{};
    only[jog] = 1;
    others.fill(1);
    others[jog] = 0;
    writeUsers({user("Admin", Master), user("Pista", 5, only), user("Juli", 6, others)});
    {
        logInAs(2);
        ScriptedDialogs dialogs; // any prompt fails the test
        QVERIFY(access::mayOpen(window));
    }
    logInAs(3);
    ScriptedDialogs dialogs;
    dialogs.expectPassword(std::nullopt);
    QVERIFY(!access::mayOpen(window));
    QCOMPARE(dialogs.last().title, caption);
    // Juli still lacks the right; the master password stands in for it.
    dialogs.expectPassword(QString::number(Master));
    QVERIFY(access::mayOpen(window));
}

// A QCoreApplication is enough here, since the dialogs are scripted. The .moc include below is
// needed because a Q_OBJECT class is defined in this .cpp.
QTEST_GUILESS_MAIN(TestAccessCheck)
#include "tst_accesscheck.moc"
