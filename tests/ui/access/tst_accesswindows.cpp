// The master-password prompt and the login window, driven by keys and clicks.

#include "access/access.h"
#include "access/login.h"
#include "support/controltree.h"
#include "support/scripteddialogs.h"
#include "support/testenv.h"
#include "ui/common/frmjelszokeres.h"
#include "ui/access/frmlogin.h"
#include "support/userfixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace pultavo;
using namespace pultavo::test;
using pultavo::ui::frmJelszoKeres;
using pultavo::ui::frmLogin;

Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

// The first two ways accept a dialog and the other three refuse it; the login's cancelling test
// uses just the refusing ones.
enum class Closing { OkClick, Enter, CancelClick, Escape, CloseBox };

// Ends a dialog the way a user would; okName and cancelName are its buttons.
void closeBy(QDialog& dialog, Closing how, const char* okName, const char* cancelName)
{
    // Both dialogs name their password box txtPassword, which lets one helper serve them. Enter
    // and Esc are sent to this box, as from a user typing there, and act on the dialog only when
    // the box passes them up.
    auto* box = dialog.findChild<QLineEdit*>(QStringLiteral("txtPassword"));
    switch (how) {
    case Closing::OkClick:
        QTest::mouseClick(dialog.findChild<QPushButton*>(okName), Qt::LeftButton);
        break;
    case Closing::Enter: QTest::keyClick(box, Qt::Key_Return); break;
    case Closing::CancelClick:
        QTest::mouseClick(dialog.findChild<QPushButton*>(cancelName), Qt::LeftButton);
        break;
    case Closing::Escape: QTest::keyClick(box, Qt::Key_Escape); break;
    // QDialog answers the closing of a visible dialog with reject(), so this ends like Esc.
    case Closing::CloseBox: dialog.close(); break;
    }
}

// A failing QVERIFY returns from this helper only: the failure is recorded, but the calling test
// runs on. The same holds for verifyPasswordBox.
void verifyFixedFrame(const QWidget& window)
{
    const Qt::WindowFlags flags = window.windowFlags();
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QVERIFY(flags & Qt::WindowCloseButtonHint);
}

// A password box shows one "*" for each character typed.
void verifyPasswordBox(QLineEdit* box)
{
    QVERIFY(box);
    QCOMPARE(box->echoMode(), QLineEdit::Password);
    // The box's text is put back after the check, so a caller can go on with what it held. Digits
    // are typed because both windows drop letters from this box.
    const QString before = box->text();
    box->clear();
    QTest::keyClicks(box, QStringLiteral("4321"));
    QCOMPARE(box->displayText(), QStringLiteral("****"));
    box->setText(before);
    QCOMPARE(box->font().pointSize(), 12);
    QVERIFY(box->font().bold());
}

// A login state no test here can produce by logging in: the users are numbered 1 and 2 and have
// other names. Any write to the state therefore shows up as a difference.
const access::LoginState Untouched{QStringLiteral("előző"), 9, 99};

} // namespace

// Lets a Closing travel through a test table's column. The macro specializes a Qt template, so it
// stands at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Closing)

class TestAccessWindows : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this before each test row, so no row sees the users written by another. The
    // login state outlives the environment, hence it is set back by hand.
    void init()
    {
        env_ = std::make_unique<TestEnv>();
        access::loginState() = Untouched;
    }
    // Ends the old environment before init() makes the next. Assigning over env_ would construct
    // the new one first and destroy the old one after it, whose restoring of the real world would
    // then hit the new one.
    void cleanup() { env_.reset(); }

    void promptKeepsOnlyNumbers_data();
    void promptKeepsOnlyNumbers();
    void promptClosing_data();
    void promptClosing();
    void promptLook();

    void loginWithEnter();
    void loginFailureKeepsWindowOpen();
    void loginReminder();
    void loginCancelling_data();
    void loginCancelling();
    void loginPasswordKeepsOnlyNumbers();
    void loginLook();
    void loginFirstNote_data();
    void loginFirstNote();

private:
    std::unique_ptr<TestEnv> env_;
};

// Each row places the unwanted character differently, and "-5x6" shows that a leading minus
// survives while the letter goes, leaving "-56".
void TestAccessWindows::promptKeepsOnlyNumbers_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::newRow("letter among digits") << "12a3" << "123";
    QTest::newRow("letters only") << "abc" << "";
    QTest::newRow("sign kept") << "-5x6" << "-56";
    QTest::newRow("decimal comma dropped") << "1,5" << "15";
    QTest::newRow("blank dropped") << "9 9" << "99";
}

void TestAccessWindows::promptKeepsOnlyNumbers()
{
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    frmJelszoKeres prompt(QStringLiteral("Jelszó kérés"));
    prompt.show();
    auto* box = prompt.findChild<QLineEdit*>(QStringLiteral("txtPassword"));
    QVERIFY(box);
    QTest::keyClicks(box, typed);
    QCOMPARE(box->text(), kept);
    // The cursor must stay at the end after a character is dropped. Were it to jump to the start
    // once the "a" of "12a3" is removed, the 3 would land in front and give "312".
    QCOMPARE(box->cursorPosition(), int(kept.size()));
    // focusWidget() tells which child has the focus within its window, so the check holds even
    // when the window system has not activated the window.
    QCOMPARE(prompt.focusWidget(), box);
}

void TestAccessWindows::promptClosing_data()
{
    QTest::addColumn<Closing>("how");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("OK button") << Closing::OkClick << true;
    QTest::newRow("Enter") << Closing::Enter << true;
    QTest::newRow("Mégsem button") << Closing::CancelClick << false;
    QTest::newRow("Esc") << Closing::Escape << false;
    QTest::newRow("close box") << Closing::CloseBox << false;
}

void TestAccessWindows::promptClosing()
{
    QFETCH(Closing, how);
    QFETCH(bool, accepted);
    // The prompt is shown with show() rather than exec(), so the test keeps control, closes it
    // itself and can still ask the object for its result afterwards.
    frmJelszoKeres prompt(QStringLiteral("Jelszó kérés"));
    prompt.show();
    QTest::keyClicks(prompt.findChild<QLineEdit*>(QStringLiteral("txtPassword")), "4321");

    closeBy(prompt, how, "OKButton", "CancelButton");

    QVERIFY(!prompt.isVisible());
    QCOMPARE(prompt.result(), accepted ? QDialog::Accepted : QDialog::Rejected);
    // The digits were typed in all five cases, so the refusing ones prove that cancelling discards
    // them. Refusal is nullopt, which a caller can tell from an accepted empty box.
    QCOMPARE(prompt.enteredText(), accepted ? std::optional<QString>("4321") : std::nullopt);
}

void TestAccessWindows::promptLook()
{
    const QString caption = QStringLiteral("Jelszó kérés Felhasználó Törléshez");
    frmJelszoKeres prompt(caption);
    prompt.show();
    QCOMPARE(prompt.windowTitle(), caption);
    QCOMPARE(prompt.palette().color(QPalette::Window), QColor(Qt::red));
    QVERIFY(prompt.autoFillBackground());
    verifyFixedFrame(prompt);
    auto* box = prompt.findChild<QLineEdit*>(QStringLiteral("txtPassword"));
    verifyPasswordBox(box);
    QCOMPARE(prompt.focusWidget(), box);
    // The label is looked up by its text and its buddy together. The buddy is what makes the
    // mnemonic in "&Mester" move the focus to the box.
    bool labelled = false;
    for (const QLabel* label : prompt.findChildren<QLabel*>())
        labelled |= label->text() == QStringLiteral("&Mester jelszó:") && label->buddy() == box;
    QVERIFY(labelled);
    auto* ok = prompt.findChild<QPushButton*>(QStringLiteral("OKButton"));
    auto* cancel = prompt.findChild<QPushButton*>(QStringLiteral("CancelButton"));
    QVERIFY(ok && cancel);
    QCOMPARE(ok->text(), QStringLiteral("OK"));
    // Being the default button is what lets Enter in the password box press OK, as promptClosing
    // relies on.
    QVERIFY(ok->isDefault());
    QCOMPARE(cancel->text(), QStringLiteral("&Mégsem"));
}

void TestAccessWindows::loginWithEnter()
{
    // An entry reads name:password, and its place in the list is the user's number: Pista comes
    // second, so the login below must report user 2 with password 5.
    writeUsers(QStringList{"Admin:4321", "Pista:5"});
    ScriptedDialogs dialogs; // a successful login without the reminder asks nothing
    frmLogin login;
    login.show();
    QTest::keyClicks(login.findChild<QLineEdit*>(QStringLiteral("txtUserName")), "Pista");
    auto* password = login.findChild<QLineEdit*>(QStringLiteral("txtPassword"));
    QTest::keyClicks(password, "5");
    QTest::keyClick(password, Qt::Key_Return);

    QCOMPARE(login.result(), QDialog::Accepted);
    QVERIFY(!login.isVisible());
    QCOMPARE(access::loginState().BelepettDolgozo, QStringLiteral("Pista"));
    QCOMPARE(int(access::loginState().AktualisFelhasznalo), 2);
    QCOMPARE(int(access::loginState().AktualisJelszo), 5);
}

void TestAccessWindows::loginFailureKeepsWindowOpen()
{
    writeUsers(QStringList{"Admin:4321", "Pista:5"});
    ScriptedDialogs dialogs;
    // Queued before the click, because the message is asked and answered while the click is still
    // being handled.
    dialogs.expectMessage(Answer::Ok);
    frmLogin login;
    login.show();
    auto* name = login.findChild<QLineEdit*>(QStringLiteral("txtUserName"));
    auto* password = login.findChild<QLineEdit*>(QStringLiteral("txtPassword"));
    QTest::keyClicks(name, "Pista");
    QTest::keyClicks(password, "6");
    QTest::mouseClick(login.findChild<QPushButton*>("cmdOK"), Qt::LeftButton);

    const MessageRequest& shown = dialogs.last().message;
    QCOMPARE(shown.text, QStringLiteral("Érvénytelen belépés, próbáld újra!"));
    QCOMPARE(shown.title, QStringLiteral("Belépés..."));
    QCOMPARE(shown.buttons, Buttons::Ok);
    QVERIFY(login.isVisible());
    // After a failure the name is focused and fully selected, so the next key typed there replaces
    // it. The login state still holds the 9 set in init().
    QCOMPARE(login.focusWidget(), name);
    QCOMPARE(name->selectedText(), QStringLiteral("Pista"));
    QCOMPARE(access::loginState().AktualisFelhasznalo, Untouched.AktualisFelhasznalo);

    // Another try is allowed.
    password->clear();
    // The name box still holds Pista, so the password alone is retyped. No second message is
    // scripted, since this login succeeds without one.
    QTest::keyClicks(password, "5");
    QTest::mouseClick(login.findChild<QPushButton*>("cmdOK"), Qt::LeftButton);
    QCOMPARE(login.result(), QDialog::Accepted);
    QCOMPARE(int(access::loginState().AktualisFelhasznalo), 2);
}

// No users are written and nothing is typed before OK. The password box starts empty in such a
// world, as loginPasswordKeepsOnlyNumbers shows, so the 979 found in it afterwards was filled in
// by the window. It is the AlapJelszo that TestEnv writes, and logging in with it brings the
// reminder.
void TestAccessWindows::loginReminder()
{
    ScriptedDialogs dialogs;
    dialogs.expectMessage(Answer::Ok);
    frmLogin login;
    login.show();
    QTest::mouseClick(login.findChild<QPushButton*>("cmdOK"), Qt::LeftButton);

    QCOMPARE(dialogs.asked().size(), 1);
    const MessageRequest& shown = dialogs.last().message;
    QCOMPARE(shown.text, QStringLiteral("Változtasd meg a beállításokban a mester jelszót!"));
    QCOMPARE(shown.title, QStringLiteral("Belépés..."));
    QCOMPARE(shown.buttons, Buttons::Ok);
    QCOMPARE(login.result(), QDialog::Accepted);
    QCOMPARE(login.findChild<QLineEdit*>(QStringLiteral("txtUserName"))->text(), QStringLiteral("Admin"));
    QCOMPARE(login.findChild<QLineEdit*>(QStringLiteral("txtPassword"))->text(), QStringLiteral("979"));
    QCOMPARE(access::loginState().BelepettDolgozo, QStringLiteral("Admin"));
    QCOMPARE(int(access::loginState().AktualisFelhasznalo), 1);
}

void TestAccessWindows::loginCancelling_data()
{
    QTest::addColumn<Closing>("how");
    QTest::newRow("Mégsem button") << Closing::CancelClick;
    QTest::newRow("Esc") << Closing::Escape;
    QTest::newRow("close box") << Closing::CloseBox;
}

void TestAccessWindows::loginCancelling()
{
    QFETCH(Closing, how);
    ScriptedDialogs dialogs; // nothing is asked
    frmLogin login;
    login.show();
    // Even with a valid login typed in, cancelling logs nobody in.
    QTest::keyClicks(login.findChild<QLineEdit*>(QStringLiteral("txtPassword")), "979");

    closeBy(login, how, "cmdOK", "cmdCancel");

    QVERIFY(!login.isVisible());
    QCOMPARE(login.result(), QDialog::Rejected);
    // Compared with the state set in init(), not with an empty one: cancelling has to leave an
    // earlier login in place.
    QCOMPARE(access::loginState().BelepettDolgozo, Untouched.BelepettDolgozo);
    QCOMPARE(access::loginState().AktualisFelhasznalo, Untouched.AktualisFelhasznalo);
}

// The same rule as in the prompt: "97x9" loses its letter and the cursor ends behind the third
// digit.
void TestAccessWindows::loginPasswordKeepsOnlyNumbers()
{
    frmLogin login;
    login.show();
    auto* password = login.findChild<QLineEdit*>(QStringLiteral("txtPassword"));
    QTest::keyClicks(password, "97x9");
    QCOMPARE(password->text(), QStringLiteral("979"));
    QCOMPARE(password->cursorPosition(), 3);
    QCOMPARE(login.focusWidget(), password);
}

void TestAccessWindows::loginLook()
{
    frmLogin login;
    login.show();
    // The golden comparison comes first, while the window is as it opened; verifyPasswordBox types
    // into the box and moves its cursor.
    QVERIFY(matchesGolden(login, QStringLiteral(GOLDEN_DIR "/frmLogin.txt")));
    QCOMPARE(login.palette().color(QPalette::Window), QColor(0x00, 0xFF, 0x00));
    verifyFixedFrame(login);
    verifyPasswordBox(login.findChild<QLineEdit*>(QStringLiteral("txtPassword")));
    // The texts are joined with a blank, so digits ending one label and starting the next cannot
    // form a false match.
    QStringList labels;
    for (const QLabel* label : login.findChildren<QLabel*>()) labels << label->text();
    // The hint never gives the default password away.
    QVERIFY(!labels.join(u' ').contains(QStringLiteral("979")));
    QVERIFY(login.findChild<QPushButton*>("cmdOK")->isDefault());
}

// The note over the boxes: shown on a new installation and where the
// administrator is missing, with the text the login gives; hidden once an
// administrator is stored.
void TestAccessWindows::loginFirstNote_data()
{
    QTest::addColumn<QStringList>("users");
    QTest::addColumn<bool>("shown");
    QTest::newRow("new installation") << QStringList{} << true;
    // The empty first entry leaves the administrator's place vacant while Kati is stored in the
    // second, so having some user is not enough to hide the note.
    QTest::newRow("worker added before the administrator") << QStringList{"", "Kati:12"} << true;
    QTest::newRow("administrator stored") << QStringList{"Admin:2468", "Kati:12"} << false;
}

void TestAccessWindows::loginFirstNote()
{
    QFETCH(QStringList, users);
    QFETCH(bool, shown);
    // For the new installation writeUsers is not called at all, which leaves the folders as
    // TestEnv made them.
    if (!users.isEmpty()) writeUsers(users);
    frmLogin login;
    login.show();
    auto* note = login.findChild<QLabel*>(QStringLiteral("lbElsoBelepes"));
    QVERIFY(note);
    // isVisible() is true only when the parents are shown too, so the check needs the show()
    // above.
    QCOMPARE(note->isVisible(), shown);
    QCOMPARE(note->text(), access::firstLoginNote());
    // Text and visibility must agree: the note is empty exactly when it is hidden.
    QCOMPARE(note->text().isEmpty(), !shown);
}

// Widgets need a QApplication, which this macro creates; the guiless one would not do.
QTEST_MAIN(TestAccessWindows)
#include "tst_accesswindows.moc"
