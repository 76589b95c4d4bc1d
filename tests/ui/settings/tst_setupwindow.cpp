// frmSetup through its controls: the opening state, colours, options and
// the venue-name question, users and the master password, the printer tab.

#include "access/access.h"
#include "access/login.h"
#include "access/users.h"
#include "core/settings.h"
#include "support/controltree.h"
#include "support/scripteddialogs.h"
#include "support/testenv.h"
#include "ui/settings/frmsetup.h"
#include "support/userfixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QToolTip>
#include <QTreeWidget>

using namespace pultavo;
using namespace pultavo::test;

namespace {

// Works the settings window through its own controls, then checks what it shows, what it stored
// and which questions it asked. Window wraps the dialog, finds controls by object name and records
// the calls that would reach the main window. init gives each test a new data folder and login
// state. Settings and users have to be written before a Window is built, because the dialog shows
// them as it opens. ScriptedDialogs gives its answers in the order they were queued, so they are
// queued before the click that needs them.
const QStringList Printers = {QStringLiteral("Pult-HP"), QStringLiteral("Iroda PDF"), QStringLiteral("Raktár")};
// printerNumberShown picks the second entry by its index, so the order matters.
const QStringList Fonts = {QStringLiteral("DejaVu Sans"), QStringLiteral("DejaVu Sans Mono")};

// The window with the calls it made to the main window.
struct Window {
    // Requests to repaint the main window, counted.
    int looks = 0;
    QStringList captions;
    // Has to stay the last member: its callbacks write to looks and captions, which are therefore
    // built before it and destroyed after it.
    ui::frmSetup dialog;

    // The callbacks hold this, so a Window must stay where it was built and not be copied.
    Window()
        : dialog({[this] { ++looks; }, [this](const QString& c) { captions << c; }}, Printers, Fonts)
    {
        dialog.show();
        // The tests that ask for the focus widget need the window active.
        dialog.activateWindow();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    }
    // A wrong name or type ends the whole run with the name printed, so callers use the result
    // without a null check.
    template <typename T> T* get(const char* name)
    {
        T* w = dialog.findChild<T*>(QString::fromLatin1(name));
        if (!w) qFatal("no control %s", name);
        return w;
    }
    QLineEdit* box(const char* name) { return get<QLineEdit>(name); }
    QPushButton* button(const char* name) { return get<QPushButton>(name); }
    // Tab 1 is the users, 2 the master password, 3 the printer. A box on a hidden tab can't take
    // the focus, so switch before typing there.
    void showTab(int n) { get<QTabWidget>("SSTab1")->setCurrentIndex(n); }
    void click(const char* name) { QTest::mouseClick(button(name), Qt::LeftButton); }
    // Sends each character as a key event carrying its text, so input limits apply as they do for
    // a person, which setText would bypass. Letters such as "ű" or "é" need no key code this way.
    // What the box already holds stays: "Sarok" followed by " Két" gives "Sarok Két".
    void type(const char* name, const QString& text)
    {
        QLineEdit* edit = box(name);
        edit->setFocus();
        for (QChar c : text) {
            QTest::sendKeyEvent(QTest::Press, edit, Qt::Key_unknown, QString(c), {});
            QTest::sendKeyEvent(QTest::Release, edit, Qt::Key_unknown, QString(c), {});
        }
    }
    // Types a name and the password twice into a tab's three boxes and
    // presses the tab's store button.
    void store(const char* const (&boxes)[3], const char* button, const QString& name, const QString& password)
    {
        // The boxes come as name, password, repeat, and should be empty, since type adds to their
        // content.
        type(boxes[0], name);
        type(boxes[1], password);
        type(boxes[2], password);
        click(button);
    }
    // The users tab's password boxes begin with "txJelszo", the master tab's with "txtJelszo"; one
    // letter decides which tab is filled.
    void addUser(const QString& name, const QString& password)
    {
        store({"txtUser2", "txJelszo", "txJelszo2"}, "cmdFelhasznaloRogzit", name, password);
    }
    void storeMaster(const QString& name, const QString& password)
    {
        store({"txtUser", "txtJelszo", "txtJelszo2"}, "cmdMesterRogzit", name, password);
    }
    // Gives each row as name and record number, so "Anna:2" is Anna in record 2. The strings for
    // writeUsers look alike but hold name and password. The master, record 1, is not in the list.
    QStringList listed()
    {
        QStringList out;
        auto* list = get<QTreeWidget>("ListView1");
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            out << list->topLevelItem(i)->text(0) + u':' + list->topLevelItem(i)->text(1);
        return out;
    }
    // Takes the row in the list, counted from 0, not the record number: row 0 is record 2.
    void clickUser(int row)
    {
        auto* list = get<QTreeWidget>("ListView1");
        const QRect r = list->visualItemRect(list->topLevelItem(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
    }
};

} // namespace

// A test that needs somebody other than the administrator logged in overwrites the login state
// itself, before it opens the window.
class TestSetupWindow : public QObject {
    Q_OBJECT
    std::unique_ptr<TestEnv> env_;

private slots:
    void init()
    {
        env_ = std::make_unique<TestEnv>();
        // The prompt and login states are global and would carry over from the test before, so a
        // new data folder alone is not enough.
        access::promptState() = access::PromptState{};
        // Record 1 with password 979, the same pair a master reset writes back.
        access::loginState() = access::LoginState{QStringLiteral("Admin"), 1, 979};
    }
    // Runs after a failed test too, so the old folder is gone before init makes the next.
    void cleanup() { env_.reset(); }

    // Captions, names, tooltips and fonts as one listing kept beside the test.
    void controlTree()
    {
        ScriptedDialogs dialogs;
        Window w;
        QVERIFY(matchesGolden(w.dialog, QStringLiteral(GOLDEN_DIR "/frmSetup.txt")));
        QCOMPARE(w.box("txtUser2")->maxLength(), 20);
        // Ten characters still let in numbers too large for the record; passwordTooLargeIsRefused
        // covers those.
        for (const char* name : {"txJelszo", "txJelszo2", "txtJelszo", "txtJelszo2"}) {
            QCOMPARE(w.box(name)->maxLength(), 10);
            QCOMPARE(w.box(name)->echoMode(), QLineEdit::Password);
        }
    }

    // Letters disappear from the numeric password boxes; the users tab's
    // repeat box takes anything.
    void passwordBoxesKeepNumbers_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("kept");
        QTest::newRow("users tab") << "txJelszo" << "12";
        QTest::newRow("master tab") << "txtJelszo" << "12";
        QTest::newRow("master repeat") << "txtJelszo2" << "12";
        QTest::newRow("users repeat") << "txJelszo2" << "1a2";
    }
    void passwordBoxesKeepNumbers()
    {
        QFETCH(QString, box);
        QFETCH(QString, kept);
        ScriptedDialogs dialogs;
        Window w;
        // "txt" marks a master tab box; the users tab's begin with "tx" and a capital.
        w.showTab(box.startsWith(u"txt") ? 2 : 1);
        w.type(qPrintable(box), QStringLiteral("1a2"));
        QCOMPARE(w.box(qPrintable(box))->text(), kept);
    }

    // Without a master password it can be stored but not deleted. The two user buttons are off
    // because no row is picked.
    void openingWithEmptyUserFile()
    {
        ScriptedDialogs dialogs;
        Window w;
        QVERIFY(w.listed().isEmpty());
        QVERIFY(w.button("cmdMesterRogzit")->isEnabled());
        QVERIFY(!w.button("cmdMesterTorles")->isEnabled());
        QVERIFY(!w.button("cmdJogModositas")->isEnabled());
        QVERIFY(!w.button("cmdFelhasznaloTorles")->isEnabled());
    }

    void openingShowsTheSettings()
    {
        // Kave and ArJel both get 2 on purpose: the first shows as ticked and the second doesn't,
        // so the two boxes read the number by different rules.
        QVERIFY(updateSettings(dataRoot(), [](BeallitasRekord& r) {
            r.FoAblakHatter = 0x0000FF;
            r.MinFigyel = 1;
            r.Kave = 2;
            r.ArJel = 2;    // only 1 is on
            r.PrintNum = 2;
            r.AlapNyomtato = -1;
            r.BoltNeve = QStringLiteral("Sarok");
            r.BetuTipusSzam = QStringLiteral("DejaVu Sans Mono");
        }));
        // The first entry becomes the master in record 1, so only Anna is listed below.
        writeUsers(QStringList{"Fonok:4321", "Anna:1"});
        ScriptedDialogs dialogs;
        Window w;
        // The low byte is red, so 0x0000FF shows as pure red.
        QCOMPARE(w.get<QLabel>("lbFoAblakHatter")->palette().color(QPalette::Window), QColor(255, 0, 0));
        QVERIFY(w.get<QCheckBox>("chkMinFigyel")->isChecked());
        QVERIFY(w.get<QCheckBox>("chkKave")->isChecked());
        QVERIFY(!w.get<QCheckBox>("chkArJel")->isChecked());
        QCOMPARE(w.box("txtBoltNeve")->text(), QStringLiteral("Sarok"));
        // The stored number is shown even while the default printer is on and the list is
        // disabled.
        QCOMPARE(w.get<QLabel>("lbPrintNum")->text(), QStringLiteral("2"));
        QVERIFY(w.get<QRadioButton>("opAlapNyomtato")->isChecked());
        QVERIFY(!w.get<QComboBox>("cmbNyomtatok")->isEnabled());
        QCOMPARE(w.get<QComboBox>("ComboBetuTipus1")->currentText(), QStringLiteral("DejaVu Sans Mono"));
        // family() gives the name asked for, so this holds on a machine without the font as well.
        QCOMPARE(w.get<QLabel>("lbMinta1")->font().family(), QStringLiteral("DejaVu Sans Mono"));
        QCOMPARE(w.listed(), QStringList{"Anna:2"});
        // The reverse of openingWithEmptyUserFile: a master exists, so it can be deleted but not
        // stored over.
        QVERIFY(!w.button("cmdMesterRogzit")->isEnabled());
        QVERIFY(w.button("cmdMesterTorles")->isEnabled());
    }

    // The printers in the system's order; the box shows the last one, the
    // label the stored number until an entry is chosen.
    void printerNumberShown()
    {
        // Number 0 differs from the last entry's index 2, so the test can tell the stored number
        // from the one the box shows.
        QVERIFY(updateSettings(dataRoot(), [](BeallitasRekord& r) { r.PrintNum = 0; r.AlapNyomtato = 0; }));
        ScriptedDialogs dialogs;
        Window w;
        w.showTab(3);
        auto* printers = w.get<QComboBox>("cmbNyomtatok");
        QCOMPARE(printers->count(), 3);
        for (int i = 0; i < 3; ++i) QCOMPARE(printers->itemText(i), Printers[i]);
        QCOMPARE(printers->currentText(), QStringLiteral("Raktár"));
        QVERIFY(printers->isEnabled());
        QCOMPARE(w.get<QLabel>("lbPrintNum")->text(), QStringLiteral("0"));
        printers->setFocus();
        // One step up from index 2 gives 1. The label still read 0 before it, so merely opening
        // the window hasn't replaced the stored number.
        QTest::keyClick(printers, Qt::Key_Up);   // a keyboard choice
        QCOMPARE(w.get<QLabel>("lbPrintNum")->text(), QStringLiteral("1"));
        // Set from code, which emits no activated signal; the sample has to follow the index
        // change itself.
        w.get<QComboBox>("ComboBetuTipus0")->setCurrentIndex(1);
        QCOMPARE(w.get<QLabel>("lbMinta0")->font().family(), QStringLiteral("DejaVu Sans Mono"));
        QCOMPARE(w.get<QLabel>("lbUzenet")->text(), QString());
        w.click("cmdNyomtatoModosit");
        QCOMPARE(w.get<QLabel>("lbUzenet")->text(), QStringLiteral("A nyomtató és a betűtípusok mentve."));
        BeallitasRekord r = readSettings(dataRoot());
        QCOMPARE(r.PrintNum, std::int16_t(1));
        QCOMPARE(r.AlapNyomtato, std::int16_t(0));
        QCOMPARE(r.BetuTipusSzoveg, QStringLiteral("DejaVu Sans Mono"));
        // The default printer: the box is disabled and the choice stored.
        w.get<QRadioButton>("opAlapNyomtato")->click();
        QVERIFY(!printers->isEnabled());
        w.click("cmdNyomtatoModosit");
        // The chosen default is stored as -1, where the check above found 0 for a printer from the
        // list.
        QCOMPARE(readSettings(dataRoot()).AlapNyomtato, std::int16_t(-1));
    }

    // A colour is stored without saving anything, and recolours the main
    // window at once; the picker starts from the colour the field has, and
    // OK without a choice leaves it as it was.
    void colourStoredWithoutSaving()
    {
        // Stored as 0x00BBGGRR: the grey reads the same either way round, while 0x00FF0000 below
        // is blue.
        constexpr std::int32_t Grey = 0x00C0C0C0, Cream = 0x00E0F0FF;
        QVERIFY(updateSettings(dataRoot(), [](BeallitasRekord& r) {
            r.FoAblakHatter = Grey;
            r.ZarasokAblakSzin = Cream;
        }));
        ScriptedDialogs dialogs;
        // One answer for each click below: the grey the field already has, meaning OK without a
        // choice, then blue, green, and cancel.
        dialogs.expectColour(Grey).expectColour(0x00FF0000).expectColour(0x0000FF00).expectColour(std::nullopt);
        {
            Window w;
            w.click("cmdFoAblakHatter");
            // The colour the picker starts from is recorded as decimal text.
            QCOMPARE(dialogs.last().defaultText, QString::number(Grey));
            QCOMPARE(w.looks, 0); // no choice, nothing to repaint
            QCOMPARE(w.get<QLabel>("lbFoAblakHatter")->palette().color(QPalette::Window), QColor(0xC0, 0xC0, 0xC0));
            w.click("cmdArulistaSzin");
            QCOMPARE(w.looks, 1);
            QCOMPARE(w.get<QLabel>("lbArulistaSzin")->palette().color(QPalette::Window), QColor(0, 0, 255));
            // Read while the window is still open and before any save button is pressed, which
            // proves the colour is stored at once.
            QCOMPARE(readSettings(dataRoot()).ArulistaSzin, 0x00FF0000);
            w.click("cmdZarasokAblakSzin");
            QCOMPARE(dialogs.last().defaultText, QString::number(Cream));
            QCOMPARE(w.looks, 1); // the closings window takes it when it opens
            w.click("cmdFoAblakHatter");
            QCOMPARE(w.looks, 1); // cancelled
            w.click("cmdVissza");
            QVERIFY(!w.dialog.isVisible());
        }
        // Read again after the window is gone, to see that closing it changed none of the three
        // colours.
        const BeallitasRekord r = readSettings(dataRoot());
        QCOMPARE(r.ArulistaSzin, 0x00FF0000);
        QCOMPARE(r.ZarasokAblakSzin, 0x0000FF00);
        QCOMPARE(r.FoAblakHatter, Grey);
    }

    // Typing the venue name and leaving: No keeps the window, Yes closes it
    // and the caption shows the unsaved name, which is not stored.
    void venueNameQuestion()
    {
        ScriptedDialogs dialogs;
        // No answers the button and Yes answers Esc, so both ways out are shown to ask the same
        // question.
        dialogs.expectMessage(Answer::No).expectMessage(Answer::Yes);
        Window w;
        w.type("txtBoltNeve", QStringLiteral("Új Büfé "));
        w.click("cmdVissza");
        QCOMPARE(dialogs.last().message.title, QStringLiteral(" Figyelem "));
        QVERIFY(w.dialog.isVisible());
        QVERIFY(w.captions.isEmpty());
        QTest::keyClick(&w.dialog, Qt::Key_Escape);
        QVERIFY(!w.dialog.isVisible());
        // The space typed after the name is trimmed off in the caption.
        QCOMPARE(w.captions, QStringList{"Pultavo program - Új Büfé"});
        QCOMPARE(readSettings(dataRoot()).BoltNeve, QString());
    }

    void savedNameClosesWithoutQuestion()
    {
        // This master password equals the one init logs in with, so saving asks for none and no
        // answer is queued.
        writeUsers(QStringList{"Admin:979"});
        ScriptedDialogs dialogs;
        Window w;
        w.type("txtBoltNeve", QStringLiteral("Sarok"));
        w.get<QCheckBox>("chkKiadasDel")->setChecked(true);
        w.click("cmdModosit");
        // The name changes once more after the save, yet closing asks nothing. The caption takes
        // the new text while the file keeps "Sarok".
        w.type("txtBoltNeve", QStringLiteral(" Két"));
        w.dialog.close();
        QVERIFY(!w.dialog.isVisible());
        QCOMPARE(w.captions, QStringList{"Pultavo program - Sarok Két"});
        QCOMPARE(readSettings(dataRoot()).BoltNeve, QStringLiteral("Sarok"));
        QCOMPARE(readSettings(dataRoot()).KiadasDel, std::int16_t(1));
    }

    // A user whose password is not the master password gives it first.
    void savingOptionsAsAnotherUser()
    {
        writeUsers(QStringList{"Fonok:4321", "Anna:5"});
        // Password 5 differs from the master's 4321, and that difference brings up the prompt.
        access::loginState() = access::LoginState{QStringLiteral("Anna"), 2, 5};
        ScriptedDialogs dialogs;
        // Anna's own password is tried first and refused with a message; the second click gets the
        // master's.
        dialogs.expectPassword(QStringLiteral("5")).expectMessage(Answer::Ok).expectPassword(QStringLiteral("4321"));
        Window w;
        w.get<QCheckBox>("chkMinFigyel")->setChecked(true);
        w.click("cmdModosit");
        QCOMPARE(dialogs.asked().first().title, QStringLiteral("Jelszó kérés Törléshez"));
        QCOMPARE(readSettings(dataRoot()).MinFigyel, std::int16_t(0));
        // A refused save leaves the message line empty.
        QCOMPARE(w.get<QLabel>("lbUzenet")->text(), QString());
        // The tick survived the refusal, so pressing the button again is enough to save it.
        w.click("cmdModosit");
        QCOMPARE(readSettings(dataRoot()).MinFigyel, std::int16_t(1));
        QCOMPARE(w.get<QLabel>("lbUzenet")->text(), QStringLiteral("A beállítások mentve."));
    }

    void addingUsersAndChangingRights()
    {
        ScriptedDialogs dialogs;
        // The message belongs to the refused second Anna, the password to the change of rights.
        // Adding her the first time asks nothing.
        dialogs.expectMessage(Answer::Ok).expectPassword(QStringLiteral("979"));
        writeUsers(QStringList{"Admin:979"});
        Window w;
        w.showTab(1);
        w.type("txtUser2", QStringLiteral("Anna"));
        w.type("txJelszo", QStringLiteral("12"));
        w.type("txJelszo2", QStringLiteral("12"));
        w.get<QCheckBox>("chkJog5")->setChecked(true);
        w.click("cmdFelhasznaloRogzit");
        QCOMPARE(w.listed(), QStringList{"Anna:2"});
        // The boxes keep their text after a store, so the next click sends the same name again.
        QCOMPARE(w.box("txtUser2")->text(), QStringLiteral("Anna"));
        // The rights ticked at that moment are stored with the new user.
        QVERIFY(access::readUser(dataRoot(), 2).hasRight(5));

        // The same name again is refused, the focus in the name box.
        w.click("cmdFelhasznaloRogzit");
        QVERIFY(dialogs.last().message.text.startsWith(QStringLiteral("Ez a felhasználó név már foglalt!")));
        QCOMPARE(QApplication::focusWidget(), w.box("txtUser2"));
        // The master and one Anna; the refused one added no record.
        QCOMPARE(access::userCount(dataRoot()), 2);

        // Cleared by hand, so the tick found after the click can only come from Anna's stored
        // rights.
        w.get<QCheckBox>("chkJog5")->setChecked(false);
        w.clickUser(0);
        QVERIFY(w.get<QCheckBox>("chkJog5")->isChecked());
        QVERIFY(w.button("cmdJogModositas")->isEnabled());
        w.get<QCheckBox>("chkJog0")->setChecked(true);
        w.click("cmdJogModositas");
        // Changing rights asks for the master password even from the administrator, while saving
        // the options does not.
        QCOMPARE(dialogs.last().title, QStringLiteral("Jelszó kérés Felhasználó Törléshez"));
        QVERIFY(access::readUser(dataRoot(), 2).hasRight(0));
        QVERIFY(!w.button("cmdJogModositas")->isEnabled());
    }

    // A new installation through the window: the first worker waits for
    // the master password, whose tab and name box open; once it is stored
    // the worker goes in after it, and the administrator still logs in.
    void firstWorkerAfterTheMasterPassword()
    {
        ScriptedDialogs dialogs;
        // One message for the refused worker, one for the stored master password.
        dialogs.expectMessage(Answer::Ok).expectMessage(Answer::Ok);
        Window w;
        w.showTab(1);
        w.addUser(QStringLiteral("Kati"), QStringLiteral("12"));
        QCOMPARE(dialogs.asked().size(), 1);
        QVERIFY(dialogs.last().message.text.startsWith(QStringLiteral("Előbb add meg a mester jelszót")));
        QCOMPARE(w.get<QTabWidget>("SSTab1")->currentIndex(), 2);
        QCOMPARE(QApplication::focusWidget(), w.box("txtUser"));
        QVERIFY(w.listed().isEmpty());
        // The refusal must write nothing, or the worker would take record 1, the master's place.
        QCOMPARE(access::userCount(dataRoot()), 0);

        w.storeMaster(QStringLiteral("Admin"), QStringLiteral("2468"));
        w.showTab(1);
        // Nothing is typed again: the name and password entered before the refusal are still in
        // the boxes.
        w.click("cmdFelhasznaloRogzit");
        QCOMPARE(w.listed(), QStringList{"Kati:2"});
        QCOMPARE(w.get<QLabel>("lbUzenet")->text(), QStringLiteral("Kati felvéve."));

        access::LoginBoxes admin{QStringLiteral("Admin"), QStringLiteral("2468")};
        QCOMPARE(access::attemptLogin(admin), access::LoginOutcome::Success);
        // Logging in as the administrator gives record 1, so adding Kati left the master in its
        // place.
        QCOMPARE(access::loginState().AktualisFelhasznalo, std::int16_t(1));
    }

    void passwordTooLargeIsRefused()
    {
        ScriptedDialogs dialogs;
        dialogs.expectMessage(Answer::Ok);
        Window w;
        w.showTab(2);
        // One more than 2147483647, the largest signed 32-bit number. It has ten digits, so the
        // box accepts it and only storing can refuse it.
        w.storeMaster(QStringLiteral("Fonok"), QStringLiteral("2147483648"));
        QCOMPARE(dialogs.last().message.text, QStringLiteral("Hibás jelszó!        \r\n\r\nEllenőrízd...\r\n"));
        QCOMPARE(QApplication::focusWidget(), w.box("txtJelszo"));
        // Still enabled, as no master password was stored.
        QVERIFY(w.button("cmdMesterRogzit")->isEnabled());
        QCOMPARE(access::userCount(dataRoot()), 0);
    }

    void deletingRecordTwoOfThree()
    {
        writeUsers(QStringList{"Fonok:4321", "Anna:1", "Bela:2", "Cili:3"});
        ScriptedDialogs dialogs;
        dialogs.expectPassword(QStringLiteral("4321"));
        Window w;
        w.showTab(1);
        QCOMPARE(w.listed(), (QStringList{"Anna:2", "Bela:3", "Cili:4"}));
        w.clickUser(0);
        QCOMPARE(w.box("txtUser2")->text(), QStringLiteral("Anna"));
        w.click("cmdFelhasznaloTorles");
        // Record numbers are positions: with record 2 gone, Bela moves from 3 to 2 and Cili from 4
        // to 3. A number noted before a deletion may mean somebody else after it.
        QCOMPARE(w.listed(), (QStringList{"Bela:2", "Cili:3"}));
        QVERIFY(w.box("txtUser2")->text().isEmpty());
        // Nobody is picked after the deletion, so both buttons are off until the next click on a
        // row.
        QVERIFY(!w.button("cmdFelhasznaloTorles")->isEnabled());
        QVERIFY(!w.button("cmdJogModositas")->isEnabled());
    }

    // Reset, then a new master password in the same opening.
    void masterResetAndStore()
    {
        writeUsers(QStringList{"Fonok:4321"});
        ScriptedDialogs dialogs;
        // The password allows the reset; the two messages confirm the reset and the new password.
        dialogs.expectPassword(QStringLiteral("4321")).expectMessage(Answer::Ok).expectMessage(Answer::Ok);
        Window w;
        w.showTab(2);
        QVERIFY(!w.button("cmdMesterRogzit")->isEnabled());
        w.click("cmdMesterTorles");
        QCOMPARE(dialogs.last().message.text, QStringLiteral("A Mester jelszó törlve."));
        QVERIFY(w.button("cmdMesterRogzit")->isEnabled());
        QVERIFY(!w.button("cmdMesterTorles")->isEnabled());
        // A reset doesn't remove record 1 but writes Admin with 979 into it. Storing is open again
        // all the same, so the buttons don't go by the record's mere presence.
        QCOMPARE(access::readUser(dataRoot(), 1).toBytes(), user("Admin", 979).toBytes());
        w.storeMaster(QStringLiteral("Gazda"), QStringLiteral("55"));
        QCOMPARE(dialogs.last().message.text, QStringLiteral("A Mester jelszó rögzítésre került."));
        QVERIFY(!w.button("cmdMesterRogzit")->isEnabled());
        QCOMPARE(access::readUser(dataRoot(), 1).toBytes(), user("Gazda", 55).toBytes());
        // The whole file is compared, so it has to hold exactly this one record and nothing after
        // it.
        QCOMPARE(TestEnv::bytes(access::biztPath(dataRoot())), user("Gazda", 55).toBytes());
    }
};

// Creates the application object and runs each private slot as a test, apart from init, cleanup
// and the _data tables. The include below is needed because the Q_OBJECT class sits in a source
// file.
QTEST_MAIN(TestSetupWindow)
#include "tst_setupwindow.moc"
