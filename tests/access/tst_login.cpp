// The login decision: defaults filled into the boxes, the built-in
// administrator of an empty user file, the recorded users, the reminder.

#include "access/access.h"
#include "access/login.h"
#include "support/scripteddialogs.h"
#include "support/testenv.h"
#include "support/userfixture.h"

#include <QFile>
#include <QTest>

using namespace pultavo;
using namespace pultavo::test;

// Lets QTest carry the outcome as a column value. The macro specialises a Qt template, so it
// stands outside the namespaces.
Q_DECLARE_METATYPE(access::LoginOutcome)

namespace {
// Marks the "alap" column: no Pultavo.ini at all.
const QString NoIni = QStringLiteral("<no ini>");
// Values that no row below expects after a login, so a failed try that wrote any of them would
// show.
const access::LoginState Untouched{QStringLiteral("előző"), 9, 99};

// An empty alap is still passed on as a setting, while NoIni takes the whole file away; the two
// are separate cases.
void setUpAlapJelszo(TestEnv& env, const QString& alap)
{
    if (alap == NoIni)
        QFile::remove(dataRoot().inProgramDir(QString::fromLatin1(PultavoIni)));
    else
        env.setAlapJelszo(alap);
}
} // namespace

// QTest runs attempt and firstLoginNote once for each row of their _data slots. Every run builds
// its own TestEnv, so no test depends on the files of another.
class TestLogin : public QObject {
    Q_OBJECT
private slots:
    void attempt_data();
    void attempt();
    void missingUserFileIsCreated();
    void firstLoginNote_data();
    void firstLoginNote();
    void administratorMissingIsToldTheWayIn();
};

// A users entry is "name:password", and its place in the list is its record number, from 1.
// nameAfter and passwordAfter are what the boxes hold after the try. The last three columns are
// read on success only; failure rows fill them with "", 0 and 0.
void TestLogin::attempt_data()
{
    QTest::addColumn<QStringList>("users");
    QTest::addColumn<QString>("alap");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("password");
    QTest::addColumn<access::LoginOutcome>("outcome");
    QTest::addColumn<QString>("nameAfter");
    QTest::addColumn<QString>("passwordAfter");
    QTest::addColumn<QString>("dolgozo");
    QTest::addColumn<int>("felhasznalo");
    QTest::addColumn<int>("jelszo");

    const auto S = access::LoginOutcome::Success;
    const auto R = access::LoginOutcome::SuccessWithReminder;
    const auto F = access::LoginOutcome::Failure;
    const QStringList none;
    const QStringList defaultMaster{"Admin:979"};
    const QStringList changedMaster{"Admin:4321"};
    const QStringList staff{"Admin:4321", "Kovács Éva:12", "Pista:0"};

    QTest::newRow("empty file, empty boxes")
        << none << "979" << "" << "" << R << "Admin" << "979" << "Admin" << 1 << 979;
    // The name is compared by case, yet the empty password box is still filled with 979 before the
    // refusal.
    QTest::newRow("empty file, lower-case name")
        << none << "979" << "admin" << "" << F << "admin" << "979" << "" << 0 << 0;
    // Blanks around the built-in administrator's name are forgiven but kept in the box and the
    // login state, and no reminder comes. A recorded user's name with a blank after it is refused
    // further down.
    QTest::newRow("empty file, blanks around the name")
        << none << "979" << " Admin " << "979" << S << " Admin " << "979" << " Admin " << 1 << 979;
    QTest::newRow("empty file, wrong password")
        << none << "979" << "Admin" << "978" << F << "Admin" << "978" << "" << 0 << 0;
    // 979 + 2^32 would wrap round to 979 if it were cut to 32 bits.
    QTest::newRow("empty file, password too large")
        << none << "979" << "Admin" << "4294968275" << F << "Admin" << "4294968275" << "" << 0 << 0;
    // The reminder follows the configured default, here 1234, and not a fixed 979.
    QTest::newRow("empty file, other default password")
        << none << "1234" << "" << "" << R << "Admin" << "1234" << "Admin" << 1 << 1234;
    QTest::newRow("record 1 holds the default password")
        << defaultMaster << "979" << "" << "" << R << "Admin" << "979" << "Admin" << 1 << 979;
    // The boxes are filled with Admin and 979 as before, but record 1 holds 4321, so the default
    // opens nothing.
    QTest::newRow("changed master, empty boxes")
        << changedMaster << "979" << "" << "" << F << "Admin" << "979" << "" << 0 << 0;
    QTest::newRow("changed master typed")
        << changedMaster << "979" << "Admin" << "4321" << S << "Admin" << "4321" << "Admin" << 1 << 4321;
    QTest::newRow("user with exact name")
        << staff << "979" << "Kovács Éva" << "12" << S << "Kovács Éva" << "12" << "Kovács Éva" << 2 << 12;
    QTest::newRow("user name in lower case")
        << staff << "979" << "kovács éva" << "12" << F << "kovács éva" << "12" << "" << 0 << 0;
    QTest::newRow("user name with a blank after it")
        << staff << "979" << "Kovács Éva " << "12" << F << "Kovács Éva " << "12" << "" << 0 << 0;
    QTest::newRow("password 0 typed")
        << staff << "979" << "Pista" << "0" << S << "Pista" << "0" << "Pista" << 3 << 0;
    // An empty password box means the default, not 0: it becomes 979, which is not Pista's
    // password. A user with password 0 has to type it.
    QTest::newRow("password 0 left empty")
        << staff << "979" << "Pista" << "" << F << "Pista" << "979" << "" << 0 << 0;
    // Records 2 and 3 are equal, and the expected number is 2.
    QTest::newRow("first matching record wins")
        << QStringList{"Admin:4321", "Pista:5", "Pista:5"} << "979" << "Pista" << "5" << S
        << "Pista" << "5" << "Pista" << 2 << 5;
    QTest::newRow("reminder goes by name and password, not record")
        << QStringList{"Főnök:1", "Admin:979"} << "979" << "" << "" << R
        << "Admin" << "979" << "Admin" << 2 << 979;
    // With no default to fill in, the password box stays empty and the login is refused, even for
    // an empty user file.
    QTest::newRow("default password not set, empty file")
        << none << "" << "" << "" << F << "Admin" << "" << "" << 0 << 0;
    QTest::newRow("no installation settings, empty file")
        << none << NoIni << "Admin" << "" << F << "Admin" << "" << "" << 0 << 0;
    // An empty password must not be read as 0 here, or it would open the record whose password is
    // 0.
    QTest::newRow("default password not set, zero master")
        << QStringList{"Admin:0"} << "" << "Admin" << "" << F << "Admin" << "" << "" << 0 << 0;
}

void TestLogin::attempt()
{
    QFETCH(QStringList, users);
    QFETCH(QString, alap);
    QFETCH(QString, name);
    QFETCH(QString, password);
    QFETCH(access::LoginOutcome, outcome);
    QFETCH(QString, nameAfter);
    QFETCH(QString, passwordAfter);
    TestEnv env;
    setUpAlapJelszo(env, alap);
    // Rows without users write no file at all; the login itself creates the empty one.
    if (!users.isEmpty()) writeUsers(users);
    // The login state is shared by the whole process, so a success in an earlier row would
    // otherwise still stand here.
    access::loginState() = Untouched;

    // A failure and the default-password reminder are told, a plain success is not.
    ScriptedDialogs dialogs;
    // The answer has to be queued before the try, since the message comes up inside attemptLogin.
    if (outcome != access::LoginOutcome::Success) dialogs.expectMessage(Answer::Ok);

    access::LoginBoxes boxes{name, password};
    QCOMPARE(access::attemptLogin(boxes), outcome);
    if (outcome != access::LoginOutcome::Success) QCOMPARE(dialogs.last().message.title, QStringLiteral("Belépés..."));

    // The boxes go in and come out: defaults filled in stay visible after a refusal too, so they
    // are checked before the outcomes part.
    QCOMPARE(boxes.name, nameAfter);
    QCOMPARE(boxes.password, passwordAfter);
    const access::LoginState& state = access::loginState();
    if (outcome == access::LoginOutcome::Failure) {
        // A failed try leaves the login state alone.
        QCOMPARE(state.BelepettDolgozo, Untouched.BelepettDolgozo);
        QCOMPARE(state.AktualisFelhasznalo, Untouched.AktualisFelhasznalo);
        QCOMPARE(state.AktualisJelszo, Untouched.AktualisJelszo);
        return;
    }
    QFETCH(QString, dolgozo);
    QFETCH(int, felhasznalo);
    QFETCH(int, jelszo);
    QCOMPARE(state.BelepettDolgozo, dolgozo);
    // QCOMPARE wants both sides of one type, hence the casts to int.
    QCOMPARE(int(state.AktualisFelhasznalo), felhasznalo);
    QCOMPARE(int(state.AktualisJelszo), jelszo);
}

void TestLogin::missingUserFileIsCreated()
{
    TestEnv env;
    // Shows that a new TestEnv has no users.dat, so the file found after the login was made by it.
    QVERIFY(!QFile::exists(usersPath()));
    ScriptedDialogs dialogs;
    dialogs.expectMessage(Answer::Ok);
    access::LoginBoxes boxes;
    QCOMPARE(access::attemptLogin(boxes), access::LoginOutcome::SuccessWithReminder);
    QVERIFY(QFile::exists(usersPath()));
    // Size 0 means that the built-in administrator was let in without being written as a record.
    QCOMPARE(QFile(usersPath()).size(), 0);
}

// The note beside the login boxes: who the administrator of a new
// installation is and where the password comes from; the way in where a
// blank record 1 keeps the administrator out; nothing otherwise.
void TestLogin::firstLoginNote_data()
{
    // An empty mentions list stands for no note at all, not for a note with unchecked words.
    QTest::addColumn<QStringList>("users");
    QTest::addColumn<QStringList>("mentions");
    QTest::newRow("new installation") << QStringList{} << QStringList{"Admin", "Pultavo.ini", "AlapJelszo", "Mester jelszó"};
    QTest::newRow("blank record 1 before a worker")
        << QStringList{"", "Kati:12"} << QStringList{"dolgozó nevével", "üresen", "Mester jelszó lapon"};
    QTest::newRow("administrator stored") << QStringList{"Admin:2468", "Kati:12"} << QStringList{};
    QTest::newRow("default password stored back") << QStringList{"Admin:979"} << QStringList{};
}

void TestLogin::firstLoginNote()
{
    QFETCH(QStringList, users);
    QFETCH(QStringList, mentions);
    TestEnv env;
    if (!users.isEmpty()) writeUsers(users);
    const QString note = access::firstLoginNote();
    // Needed beside the loop, which has nothing to check when mentions is empty and would let an
    // unwanted note pass.
    QCOMPARE(note.isEmpty(), mentions.isEmpty());
    for (const QString& word : mentions) QVERIFY2(note.contains(word), qPrintable(note));
    // The note never gives the default password away.
    QVERIFY(!note.contains(QStringLiteral("979")));
}

// An installation where a worker was added while record 1 was blank: the
// refusal tells how to get in, and that way works (a worker's login, then
// the empty master password).
void TestLogin::administratorMissingIsToldTheWayIn()
{
    TestEnv env;
    writeUsers(QStringList{"", "Kati:12"});
    ScriptedDialogs dialogs;
    // Queued in the order they are used: the message of the refusal, then an empty answer to the
    // password prompt at the end. Kati's plain success between them shows nothing.
    dialogs.expectMessage(Answer::Ok).expectPassword(QString());
    access::LoginBoxes admin;
    QCOMPARE(access::attemptLogin(admin), access::LoginOutcome::Failure);
    // Checked before the later steps put up another dialog, as last() gives the latest one.
    QCOMPARE(dialogs.last().message.text,
             QStringLiteral("Érvénytelen belépés, próbáld újra!\r\n\r\n") + access::firstLoginNote());
    access::LoginBoxes kati{QStringLiteral("Kati"), QStringLiteral("12")};
    QCOMPARE(access::attemptLogin(kati), access::LoginOutcome::Success);
    // Takes the queued empty password, which has to be accepted while record 1 is blank.
    QVERIFY(access::jogEllenorzes(access::BelepSetupba, QStringLiteral("Jelszó kérés Beállításokhoz")));
}

// Runs on a QCoreApplication, so no display is needed; the dialogs are scripted.
QTEST_GUILESS_MAIN(TestLogin)
#include "tst_login.moc"
