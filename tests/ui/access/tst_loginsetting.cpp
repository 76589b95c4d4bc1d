// A missing or broken AlapJelszo in Pultavo.ini: a login that needs the
// default password is refused with a message that names the file and the
// setting, not with the plain failure message; logins that do not need it
// go on as before. The file is never made anew.

#include "access/access.h"
#include "access/login.h"
#include "core/installation.h"
#include "support/scripteddialogs.h"
#include "support/testenv.h"
#include "ui/access/frmlogin.h"
#include "support/userfixture.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace pultavo;
using namespace pultavo::test;

// Lets the enum be stored in a test-data column and fetched back with QFETCH; the macro has to
// stand at global scope.
Q_DECLARE_METATYPE(access::LoginOutcome)

namespace {

// A marker compared by value and not written to disk. It differs from an empty array, for which
// setUpIni would write an empty file.
const QByteArray NoIni = "<no ini>";
enum class Told { Nothing, Failure, Installation };

// Asks dataRoot() on each call, so the path follows the data folder in force at that moment.
QString iniPath() { return dataRoot().inProgramDir(QString::fromLatin1(PultavoIni)); }

void setUpIni(const QByteArray& contents)
{
    // Removing first makes the NoIni case hold whatever the environment has already put there;
    // when no file exists, remove just returns false and that is ignored.
    QFile::remove(iniPath());
    if (contents != NoIni) TestEnv::writeBytes(iniPath(), contents);
}

} // namespace

// Comes after the unnamed namespace is closed, because the macro specialises a Qt template at
// global scope.
Q_DECLARE_METATYPE(Told)

class TestLoginSetting : public QObject {
    Q_OBJECT
private slots:
    void login_data()
    {
        QTest::addColumn<QStringList>("users");
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<access::LoginOutcome>("outcome");
        QTest::addColumn<Told>("told");

        const QStringList none;
        const QStringList staff{"Admin:4321", "Pista:5"};
        // The section and the key are there but the value is no number, so this is the broken
        // setting as opposed to the missing file.
        const QByteArray letters = "[Belepes]\nAlapJelszo=abc\n";
        const QByteArray sound = "[Belepes]\nAlapJelszo=979\n";
        const auto F = access::LoginOutcome::Failure;
        const auto S = access::LoginOutcome::Success;

        QTest::newRow("no ini, no users, empty boxes") << none << NoIni << "" << "" << F << Told::Installation;
        // Even 979, the value the sound file holds, is refused here: without the file there is
        // nothing to compare the typed password with.
        QTest::newRow("no ini, no users, 979 typed") << none << NoIni << "Admin" << "979" << F << Told::Installation;
        QTest::newRow("letters, no users, empty boxes") << none << letters << "" << "" << F << Told::Installation;
        QTest::newRow("no ini, users, empty password") << staff << NoIni << "Pista" << "" << F << Told::Installation;
        QTest::newRow("letters, users, empty password") << staff << letters << "" << "" << F << Told::Installation;
        // A typed password does not need the default: the user's own works,
        // a wrong one gets the usual answer.
        QTest::newRow("no ini, users, own password") << staff << NoIni << "Pista" << "5" << S << Told::Nothing;
        QTest::newRow("no ini, users, wrong password") << staff << NoIni << "Pista" << "6" << F << Told::Failure;
        // The counterpart with a readable setting: 978 is simply not 979, so the plain failure
        // message is due and not the one about the installation.
        QTest::newRow("sound ini, no users, wrong password") << none << sound << "Admin" << "978" << F << Told::Failure;
    }
    void login()
    {
        QFETCH(QStringList, users);
        QFETCH(QByteArray, ini);
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(access::LoginOutcome, outcome);
        QFETCH(Told, told);
        TestEnv env;
        setUpIni(ini);
        if (!users.isEmpty()) writeUsers(users);

        ScriptedDialogs dialogs; // a message not told for fails the test
        // The answer is queued before the attempt, because the message is shown and answered while
        // attemptLogin is still running.
        if (told != Told::Nothing) dialogs.expectMessage(Answer::Ok);
        access::LoginBoxes boxes{name, password};
        QCOMPARE(access::attemptLogin(boxes), outcome);
        // Exactly one message for a refused login and none for a successful one, so a refusal
        // cannot show both the installation text and the plain one.
        QCOMPARE(dialogs.asked().size(), told == Told::Nothing ? 0 : 1);
        if (told == Told::Failure) {
            QCOMPARE(dialogs.last().message.text, QStringLiteral("Érvénytelen belépés, próbáld újra!"));
            QCOMPARE(dialogs.last().message.icon, Icon::None);
        }
        if (told == Told::Installation) {
            // The expected text is built from the same reading of the setting, so this proves
            // which problem was reported; the two checks after it make sure that the text really
            // names the setting and the file.
            QCOMPARE(dialogs.last().message.text, describeProblem(readAlapJelszo(dataRoot())));
            QVERIFY(dialogs.last().message.text.contains(QStringLiteral("AlapJelszo")));
            QVERIFY(dialogs.last().message.text.contains(QDir::toNativeSeparators(iniPath())));
            QCOMPARE(dialogs.last().message.icon, Icon::Critical);
        }
        if (told != Told::Nothing) {
            QCOMPARE(dialogs.last().message.title, QStringLiteral("Belépés..."));
            QCOMPARE(dialogs.last().message.buttons, Buttons::Ok);
        }
        // Never made anew.
        QCOMPARE(QFile::exists(iniPath()), ini != NoIni);
    }

    // The window shows the message and stays open for another try, which
    // succeeds once the file is put right.
    void windowTellsAndLetsTheUserTryAgain()
    {
        TestEnv env;
        setUpIni(NoIni);
        ScriptedDialogs dialogs;
        // Two answers for two clicks: the refusal first, then the notice about changing the master
        // password that follows the successful login.
        dialogs.expectMessage(Answer::Ok).expectMessage(Answer::Ok);
        ui::frmLogin login;
        login.show();
        auto* name = login.findChild<QLineEdit*>(QStringLiteral("txtUserName"));
        // Both boxes are still empty, so this login depends on the default password.
        QTest::mouseClick(login.findChild<QPushButton*>("cmdOK"), Qt::LeftButton);

        // The checks through this reference all come before the second click, which brings another
        // message.
        const MessageRequest& shown = dialogs.last().message;
        QCOMPARE(shown.text, QStringLiteral("Érvénytelen belépés: a belépéshez az alapjelszó (AlapJelszo) "
                                            "kellene, de nem olvasható.\r\nHiányzik a telepítés "
                                            "beállításfájlja:\r\n")
                                 + QDir::toNativeSeparators(iniPath())
                                 + QStringLiteral("\r\nÁllítsd helyre a fájlt a telepítőből, vagy írd bele "
                                                  "a [Belepes] részbe: AlapJelszo=<szám>"));
        QCOMPARE(shown.title, QStringLiteral("Belépés..."));
        QVERIFY(login.isVisible());
        QCOMPARE(login.focusWidget(), name);

        // Puts the setting in place while the window stays open; the second click, with the boxes
        // still empty, succeeds only if the setting is read again for each attempt.
        env.setAlapJelszo(QStringLiteral("979"));
        QTest::mouseClick(login.findChild<QPushButton*>("cmdOK"), Qt::LeftButton);
        QCOMPARE(dialogs.last().message.text, QStringLiteral("Változtasd meg a beállításokban a mester jelszót!"));
        QCOMPARE(login.result(), QDialog::Accepted);
    }
};

QTEST_MAIN(TestLoginSetting)
#include "tst_loginsetting.moc"
