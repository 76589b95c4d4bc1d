// The new-product window: opening state, the insert-position options,
// storing through the controls, refusals and closing.

#include "support/productfixture.h"
#include "support/controltree.h"
#include "support/scripteddialogs.h"
#include "support/testenv.h"
#include "ui/products/frmujaru.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QTest>

using namespace pultavo;
using namespace pultavo::test;

namespace {

// Drives the new-product dialog with mouse clicks and key events and checks what ends up in the
// product and unit files, on the dialog and in the prompts it raises. A test first writes the
// files and picks a selected record number, then constructs Window, which shows the dialog and
// waits until it is active. Each store the dialog reports is counted there and its record number
// is written back into the test's own variable, so the test sees the selection move. Answers to
// expected prompts are queued before the action that raises them.
QList<KeszletRekord> threeProducts()
{
    return {product("Első", 1, 0), product("Második", 2, 0), product("Harmadik", 3, 0)};
}

// A window with its controls, shown and active, counting the stores it
// reports; kijelolt follows the record each store reports as selected.
struct Window {
    // Refers to the test's own variable, which therefore has to be declared before the Window and
    // outlive it.
    int& kijelolt;
    int storesReported = 0;
    ui::frmUjAru dialog;

    explicit Window(int& selected) : kijelolt(selected), dialog(selected)
    {
        // The slot captures this, so the object must stay where it was built; the connection ends
        // with the dialog, which is a member and goes away together with it.
        QObject::connect(&dialog, &ui::frmUjAru::productStored, [this](int stored) {
            ++storesReported;
            kijelolt = stored;
        });
        // The wait for activation matters because QApplication::focusWidget() is null while no
        // window is active, and several tests send their keys to whatever it returns.
        dialog.show();
        dialog.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
    }
    // Looks the control up by object name and type together; a wrong name or type gives null.
    template <typename T> T* get(const char* name) { return dialog.findChild<T*>(name); }
    QLineEdit* box(const char* name) { return get<QLineEdit>(name); }
    // 0 is the option to insert before the selected row; every other number gives the one that
    // stores at the end.
    QRadioButton* option(int n) { return get<QRadioButton>(n == 0 ? "opHelyzet0" : "opHelyzet1"); }

    // Replaces the whole content of a box. The explicit Backspace is what clears it when text is
    // empty, since typeText then sends no key at all. Keys go straight to the given widget, so the
    // focus does not have to be there and is not moved by typing.
    void type(const char* name, const QString& text)
    {
        // Wrapping the literal in a QByteArray compares the characters, not the two pointers. The
        // unit is typed into the combo's inner line edit, which has to be fetched through the
        // combo.
        QLineEdit* edit = name == QByteArray("cmbEgyseg") ? get<QComboBox>(name)->lineEdit() : box(name);
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        typeText(edit, text);
    }
    // keyClicks takes ASCII only; accented letters go as key events with their text.
    static void typeText(QWidget* widget, const QString& text)
    {
        for (QChar c : text) {
            if (c.unicode() < 128) {
                QTest::keyClick(widget, char(c.unicode()));
            } else {
                // A line edit inserts the text carried by the event, so the key code can stay
                // unknown; the press enters the letter and the release only completes the pair.
                QTest::sendKeyEvent(QTest::Press, widget, Qt::Key_unknown, QString(c), {});
                QTest::sendKeyEvent(QTest::Release, widget, Qt::Key_unknown, QString(c), {});
            }
        }
    }
    // Leaves the unit as it is. Without a minimum argument that box is emptied, so nothing from an
    // earlier product remains in it.
    void fill(const QString& name, const QString& quantity, const QString& price,
              const QString& minimum = QString())
    {
        type("txMegnevezes", name);
        type("txVetelezes", quantity);
        type("txEgysar", price);
        type("txMinimum", minimum);
    }
    void click(const char* name) { QTest::mouseClick(get<QPushButton>(name), Qt::LeftButton); }
    // Clicks where the option reacts: on its indicator.
    void clickOption(int n)
    {
        QRadioButton* button = option(n);
        QStyleOptionButton opt;
        opt.initFrom(button);
        // A radio button reacts only over its indicator and caption. The centre of the widget,
        // where mouseClick aims by default, can lie beyond the caption when the layout has
        // stretched the button, so the style is asked where the indicator is.
        const QRect hit = button->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &opt, button);
        QTest::mouseClick(button, Qt::LeftButton, {}, hit.center());
    }
};

// The caption while no existing record is selected; with one, its name stands in parentheses after
// "kijelölt".
const QString Option0 = QStringLiteral("Rögzítés a kijelölt sor elé");

} // namespace

// Qt Test runs a slot once per row of the slot with the same name plus _data, and each run builds
// its own environment and window.
class TestUjAruWindow : public QObject {
    Q_OBJECT
private slots:
    void controls();
    void opening_data();
    void opening();
    void option0WithoutSelection_data();
    void option0WithoutSelection();
    void option0WithSelectionAsksNothing();
    void firstProduct();
    void twoProductsBeforeTheSelectedRow();
    void refusals_data();
    void refusals();
    void vissza();
    void unitTypedKeepsItsCase_data();
    void unitTypedKeepsItsCase();
    void tabOrder();
    void enterWalksToRogzites();
    void enterOnVisszaCloses();
    void typingAfterEnterReplaces();
};

void TestUjAruWindow::controls()
{
    TestEnv env;
    ScriptedDialogs dialogs;
    QVERIFY(appendUnit(dataRoot(), "liter"));
    QVERIFY(appendUnit(dataRoot(), "db"));
    QVERIFY(appendUnit(dataRoot(), "üveg"));
    int kijelolt = 0;
    Window w(kijelolt);
    QVERIFY(matchesGolden(w.dialog, QStringLiteral(GOLDEN_DIR "/frmUjaru.txt")));
    QCOMPARE(w.box("txMegnevezes")->maxLength(), 30);
    auto* unit = w.get<QComboBox>("cmbEgyseg");
    QVERIFY(unit->isEditable());
    QCOMPARE(unit->currentText(), QStringLiteral("liter"));
    QStringList listed;
    for (int i = 0; i < unit->count(); ++i) listed.append(unit->itemText(i));
    // The combo keeps the order in which the units were appended, and the first of them is the one
    // shown at opening.
    QCOMPARE(listed, (QStringList{"liter", "db", "üveg"}));
    for (const char* name : {"txVetelezes", "txEgysar", "txMinimum"}) {
        QVERIFY2(w.box(name), name);
        QVERIFY2(w.box(name)->text().isEmpty(), name);
    }
    QCOMPARE(w.get<QPushButton>("cmdFelvitel")->text(), QStringLiteral("&Rögzítés"));
    QCOMPARE(w.get<QPushButton>("Command1")->text(), QStringLiteral("&Vissza"));
    QCOMPARE(w.option(1)->text(), QStringLiteral("Rögzítés a végére"));
    QStringList labels;
    for (const QLabel* label : w.dialog.findChildren<QLabel*>()) labels.append(label->text());
    for (const char* caption : {"Megnevezés:", "Egység:", "Mennyiség:", "Eladási Egységár:", "Minimum:"})
        QVERIFY2(labels.contains(QString::fromUtf8(caption)), caption);
    QCOMPARE(w.dialog.focusWidget(), w.box("txMegnevezes"));
}

void TestUjAruWindow::opening_data()
{
    QTest::addColumn<bool>("products");
    QTest::addColumn<int>("kijelolt");
    QTest::addColumn<bool>("option0Enabled");
    QTest::addColumn<bool>("option0Checked");
    QTest::addColumn<QString>("option0Caption");
    // Whether the first option is enabled depends on the file holding products, and whether it is
    // checked depends on the selected record existing. With three products, 2 is a real row, while
    // 0 and 4 are not: the option is then enabled but unchecked, and its caption names no product.
    QTest::newRow("empty file") << false << 0 << false << false << Option0;
    QTest::newRow("empty file, stale selection") << false << 2 << false << false << Option0;
    QTest::newRow("no row selected") << true << 0 << true << false << Option0;
    QTest::newRow("row 2 selected") << true << 2 << true << true
                                    << QStringLiteral("Rögzítés a kijelölt (Második) sor elé");
    QTest::newRow("selection beyond the end") << true << 4 << true << false << Option0;
}

void TestUjAruWindow::opening()
{
    QFETCH(bool, products);
    QFETCH(int, kijelolt);
    QFETCH(bool, option0Enabled);
    QFETCH(bool, option0Checked);
    QFETCH(QString, option0Caption);
    TestEnv env;
    ScriptedDialogs dialogs;
    if (products) writeProducts(threeProducts());
    Window w(kijelolt);
    QCOMPARE(w.option(0)->isEnabled(), option0Enabled);
    QCOMPARE(w.option(0)->isChecked(), option0Checked);
    // Exactly one of the two options is chosen at opening.
    QCOMPARE(w.option(1)->isChecked(), !option0Checked);
    QCOMPARE(w.option(0)->text(), option0Caption);
}

void TestUjAruWindow::option0WithoutSelection_data()
{
    QTest::addColumn<int>("kijelolt");
    QTest::newRow("nothing selected") << 0;
    QTest::newRow("selection beyond the end") << 4;
}

// Before-the-selected-row is refused when there is no row to go before, and
// the end is chosen again.
void TestUjAruWindow::option0WithoutSelection()
{
    QFETCH(int, kijelolt);
    TestEnv env;
    writeProducts(threeProducts());
    ScriptedDialogs dialogs;
    // The prompt comes up and is answered inside the click below, so its answer has to be waiting
    // beforehand.
    dialogs.expectMessage(Answer::Ok);
    Window w(kijelolt);
    w.clickOption(0);

    QCOMPARE(dialogs.asked().size(), 1);
    const MessageRequest& asked = dialogs.last().message;
    QCOMPARE(asked.text, QStringLiteral("Nem lett kijelölve tétel sor!\r\nÍgy csak a végére rögzíthető..."));
    QCOMPARE(asked.title, QStringLiteral("!  Figyelem  ! "));
    QCOMPARE(asked.buttons, Buttons::Ok);
    QCOMPARE(asked.icon, Icon::None);
    QVERIFY(w.option(1)->isChecked());
    QVERIFY(!w.option(0)->isChecked());

    // And a product then stored goes to the end.
    w.fill("Új", "1", "10");
    w.click("cmdFelvitel");
    QCOMPARE(productNames(), (QStringList{"Első", "Második", "Harmadik", "Új"}));
}

void TestUjAruWindow::option0WithSelectionAsksNothing()
{
    TestEnv env;
    writeProducts(threeProducts());
    ScriptedDialogs dialogs; // any prompt fails the test
    // With record 3 selected the window opens with the first option already checked. The end is
    // therefore chosen first, so that the click on option 0 is a real change and not a click on a
    // checked button.
    int kijelolt = 3;
    Window w(kijelolt);
    w.clickOption(1);
    QVERIFY(w.option(1)->isChecked());
    w.clickOption(0);
    QVERIFY(w.option(0)->isChecked());
    QVERIFY(dialogs.asked().isEmpty());
}

// The first product of an empty file; the window empties its boxes, keeps
// the unit, puts the focus on the name, tells the main window and stays open.
void TestUjAruWindow::firstProduct()
{
    TestEnv env;
    ScriptedDialogs dialogs;
    QVERIFY(appendUnit(dataRoot(), "liter"));
    int kijelolt = 0;
    Window w(kijelolt);
    // "Db" is not among the stored units, so storing the product also appends it after "liter".
    w.type("cmbEgyseg", "Db");
    w.fill("Szóda", "24", "80", "6");
    w.click("cmdFelvitel");

    QCOMPARE(productCount(dataRoot()), 1);
    const KeszletRekord rec = readProduct(dataRoot(), 1).optional().value();
    QCOMPARE(rec.Megnevezes, QStringLiteral("Szóda"));
    QCOMPARE(rec.Egyseg, QStringLiteral("Db"));
    // The typed quantity counts as received goods, not as opening stock: opening 0 plus received
    // 24 gives a total of 24, and nothing is sold yet, so the remainder is 24 too.
    QCOMPARE(rec.NyitoKeszlet.raw(), 0);
    QCOMPARE(rec.Vetelezes, cur(24));
    QCOMPARE(rec.Osszesen, cur(24));
    QCOMPARE(rec.Maradvany, cur(24));
    QCOMPARE(rec.Egysegar, cur(80));
    QCOMPARE(rec.Minimum, cur(6));
    QCOMPARE(readUnits(dataRoot()), (QStringList{"liter", "Db"}));
    // The window was opened with 0 selected; the report of the store moved it to the new record,
    // 1.
    QCOMPARE(kijelolt, 1);
    QCOMPARE(w.storesReported, 1);
    // The boxes empty for the next product; the window says what it stored.
    QCOMPARE(w.get<QLabel>("lbUzenet")->text(), QStringLiteral("Szóda rögzítve (rec 1)."));

    for (const char* name : {"txMegnevezes", "txVetelezes", "txEgysar", "txMinimum"})
        QVERIFY2(w.box(name)->text().isEmpty(), name);
    QCOMPARE(w.get<QComboBox>("cmbEgyseg")->currentText(), QStringLiteral("Db"));
    QCOMPARE(w.dialog.focusWidget(), w.box("txMegnevezes"));
    QVERIFY(w.dialog.isVisible());
    QVERIFY(!w.option(0)->isEnabled()); // the options keep their opening state
}

void TestUjAruWindow::twoProductsBeforeTheSelectedRow()
{
    TestEnv env;
    ScriptedDialogs dialogs;
    writeProducts(threeProducts());
    int kijelolt = 2;
    Window w(kijelolt);
    w.fill("Új 1", "1", "10");
    w.click("cmdFelvitel");
    w.fill("Új 2", "2", "20");
    w.click("cmdFelvitel");

    // Both go in at record 2. The first store gives Első, Új 1, Második, Harmadik and reports 2;
    // the second then pushes Új 1 down to 3, so the later product stands above the earlier one.
    QCOMPARE(productNames(), (QStringList{"Első", "Új 2", "Új 1", "Második", "Harmadik"}));
    QCOMPARE(kijelolt, 2);
    QCOMPARE(w.storesReported, 2);
    QVERIFY(w.option(0)->isChecked());
    // The caption keeps the name read at opening, although Második is record 4 by now.
    QCOMPARE(w.option(0)->text(), QStringLiteral("Rögzítés a kijelölt (Második) sor elé"));
}

void TestUjAruWindow::refusals_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("focus");
    const QString refused = QStringLiteral("\r\nÍgy nem rögzíthető!\r\n");
    // Each row has a single fault, so the message and the box that gets the focus follow from that
    // fault alone. Letters in the quantity are answered just like 0, whereas a number too large
    // has a message of its own.
    QTest::newRow("name of spaces") << "   " << "5" << "100" << "Nincs megnevezés!" + refused << "txMegnevezes";
    QTest::newRow("quantity 0") << "Sör" << "0" << "100" << "Nincs mennyiség!" + refused << "txVetelezes";
    QTest::newRow("quantity of letters") << "Sör" << "sok" << "100" << "Nincs mennyiség!" + refused << "txVetelezes";
    QTest::newRow("empty price") << "Sör" << "5" << "" << "Nincs egységár!" + refused << "txEgysar";
    QTest::newRow("quantity too large")
        << "Sör" << "99999999999999999" << "100" << "A beírt szám túl nagy!" + refused << "txVetelezes";
}

// The message, the focus in the box at fault, nothing stored, the boxes kept.
void TestUjAruWindow::refusals()
{
    QFETCH(QString, name);
    QFETCH(QString, quantity);
    QFETCH(QString, price);
    QFETCH(QString, text);
    QFETCH(QString, focus);
    TestEnv env;
    ScriptedDialogs dialogs;
    dialogs.expectMessage(Answer::Ok);
    int kijelolt = 0;
    Window w(kijelolt);
    w.fill(name, quantity, price);
    w.click("cmdFelvitel");

    QCOMPARE(dialogs.asked().size(), 1);
    const MessageRequest& asked = dialogs.last().message;
    QCOMPARE(asked.text, text);
    QCOMPARE(asked.title, QStringLiteral("! HIBA !"));
    QCOMPARE(asked.icon, Icon::Exclamation);
    QCOMPARE(asked.buttons, Buttons::Ok);
    QCOMPARE(w.dialog.focusWidget()->objectName(), focus);
    QCOMPARE(productCount(dataRoot()), 0);
    QVERIFY(readUnits(dataRoot()).isEmpty());
    QCOMPARE(w.storesReported, 0);
    QCOMPARE(w.get<QLabel>("lbUzenet")->text(), QString());
    QCOMPARE(kijelolt, 0);
    // The rejected entry stays as typed, for example "sok", so the worker can correct it.
    QCOMPARE(w.box("txVetelezes")->text(), quantity);
}

void TestUjAruWindow::vissza()
{
    TestEnv env;
    ScriptedDialogs dialogs;
    int kijelolt = 0;
    Window w(kijelolt);
    // All required boxes are filled, so the empty file afterwards shows that leaving discards the
    // entry and not that it was refused.
    w.fill("Félbehagyott", "1", "10");
    w.click("Command1");
    QVERIFY(!w.dialog.isVisible());
    QCOMPARE(productCount(dataRoot()), 0);
    QCOMPARE(w.storesReported, 0);
}

void TestUjAruWindow::unitTypedKeepsItsCase_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("enterInTheCombo");
    QTest::newRow("capital first letter") << "Db" << false;
    // An editable combo by default completes and matches without regard to case, which could turn
    // "Db" into the stored "db", "d" into "db" or "l" into "liter". Enter is the key that would
    // settle such a match, hence the rows that press it.
    QTest::newRow("capital first letter, Enter") << "Db" << true;
    QTest::newRow("prefix of a stored unit, Enter") << "d" << true;
    QTest::newRow("prefix of the unit shown at opening, Enter") << "l" << true;
}

// A unit typed differs from a stored one by its case or length: it is stored
// as typed and becomes a unit of its own.
void TestUjAruWindow::unitTypedKeepsItsCase()
{
    QFETCH(QString, typed);
    QFETCH(bool, enterInTheCombo);
    TestEnv env;
    ScriptedDialogs dialogs;
    QVERIFY(appendUnit(dataRoot(), "liter"));
    QVERIFY(appendUnit(dataRoot(), "db"));
    int kijelolt = 0;
    Window w(kijelolt);
    w.type("cmbEgyseg", typed);
    if (enterInTheCombo) QTest::keyClick(w.get<QComboBox>("cmbEgyseg")->lineEdit(), Qt::Key_Return);
    // Checked before the other boxes are filled, so a change of the unit shows up here and not
    // only in the stored record.
    QCOMPARE(w.get<QComboBox>("cmbEgyseg")->currentText(), typed);
    w.fill("Szóda", "24", "80");
    w.click("cmdFelvitel");
    QCOMPARE(readProduct(dataRoot(), 1).optional().value().Egyseg, typed);
    QCOMPARE(readUnits(dataRoot()), (QStringList{"liter", "db", typed}));
}

namespace {
// Gives an empty name when nothing has the focus, so a comparison fails with a readable list.
QString focusName() { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(); }
// The stops Enter makes after the name box. Tab shares only the first four, because the
// insert-position options come before the button.
const QStringList BoxesThenButton = {"cmbEgyseg", "txVetelezes", "txEgysar", "txMinimum", "cmdFelvitel"};
} // namespace

void TestUjAruWindow::tabOrder()
{
    TestEnv env;
    ScriptedDialogs dialogs;
    writeProducts(threeProducts());
    // A selected row makes the first option the checked one, and Tab stops only at the checked
    // button of a radio group, so opHelyzet0 is visited and opHelyzet1 is not.
    int kijelolt = 2;
    Window w(kijelolt);
    QStringList visited;
    // Eight steps make one full round: four boxes, one option, two buttons and back to the name,
    // where the focus was at opening.
    for (int i = 0; i < 8; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << focusName();
    }
    QCOMPARE(visited, (BoxesThenButton.first(4)
                       + QStringList{"opHelyzet0", "cmdFelvitel", "Command1", "txMegnevezes"}));
}

// Enter moves from box to box and then to "Rögzítés", without storing on
// the way; Enter on the button stores.
void TestUjAruWindow::enterWalksToRogzites()
{
    TestEnv env;
    ScriptedDialogs dialogs;
    int kijelolt = 0;
    Window w(kijelolt);
    w.fill("Szóda", "24", "80", "6");
    w.box("txMegnevezes")->setFocus();
    QStringList visited;
    // Five presses lead from the name to the button; the file is still empty then, and the sixth
    // press, on the button itself, stores.
    for (int i = 0; i < BoxesThenButton.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        visited << focusName();
    }
    QCOMPARE(visited, BoxesThenButton);
    QCOMPARE(productCount(dataRoot()), 0);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(productCount(dataRoot()), 1);
    QCOMPARE(readProduct(dataRoot(), 1).optional().value().Minimum, cur(6));
    QCOMPARE(focusName(), QStringLiteral("txMegnevezes"));
    QVERIFY(dialogs.asked().isEmpty());
}

void TestUjAruWindow::enterOnVisszaCloses()
{
    TestEnv env;
    ScriptedDialogs dialogs;
    int kijelolt = 0;
    Window w(kijelolt);
    w.get<QPushButton>("Command1")->setFocus();
    QTest::keyClick(w.get<QPushButton>("Command1"), Qt::Key_Return);
    QVERIFY(!w.dialog.isVisible());
}

// Typed as a worker types: text, Enter, text, Enter. Each box the program
// moves the focus into has its text selected, so "l" typed over "liter"
// is "l", and the next product's "db" over "l" is "db"; so is the box a
// refusal puts the focus in.
void TestUjAruWindow::typingAfterEnterReplaces()
{
    TestEnv env;
    ScriptedDialogs dialogs;
    int kijelolt = 0;
    Window w(kijelolt);
    // Asks for the focus widget again on every call, so each text lands wherever the previous
    // Enter led, and the order of the texts must match the walk through the boxes.
    auto typeAndEnter = [](const QString& text) {
        Window::typeText(QApplication::focusWidget(), text);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    };
    for (const char* text : {"Szoda", "l", "24", "80", "6"}) typeAndEnter(text);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); // on Rögzítés
    QCOMPARE(productCount(dataRoot()), 1);
    QCOMPARE(readProduct(dataRoot(), 1).optional().value().Egyseg, QStringLiteral("l"));

    // Starts at the name, where the first store left the focus. "x" reaches the quantity box and
    // Enter still moves on to the price: the amount is judged only when the button stores.
    for (const char* text : {"Kola", "db", "x"}) typeAndEnter(text);
    // The quantity "x" is refused and its box gets the focus, selected.
    dialogs.expectMessage(Answer::Ok);
    typeAndEnter("50");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); // minimum left empty
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(dialogs.last().message.text, QStringLiteral("Nincs mennyiség!\r\nÍgy nem rögzíthető!\r\n"));
    QCOMPARE(focusName(), QStringLiteral("txVetelezes"));
    // Without the selection this would give "x12", and the price typed next would become "5050".
    typeAndEnter("12");
    typeAndEnter("50");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); // minimum left empty
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(productCount(dataRoot()), 2);
    const KeszletRekord second = readProduct(dataRoot(), 2).optional().value();
    QCOMPARE(second.Egyseg, QStringLiteral("db"));
    QCOMPARE(second.Vetelezes, cur(12));
    QCOMPARE(second.Egysegar, cur(50));
    // Each unit is listed once and whole: a leftover "l" in front of the second would have made it
    // "ldb".
    QCOMPARE(readUnits(dataRoot()), (QStringList{"l", "db"}));
}

QTEST_MAIN(TestUjAruWindow)
#include "tst_ujaru.moc"
