// The cash book windows as a user drives them: typing an entry and
// answering the question, deleting with the Delete key and with the button,
// correcting with Alt+M, the hover totals, Escape, the revenues window
// opened from the expenses window.

#include "ui/cashbook/cashbookwindow.h"

#include "support/cashfixture.h"
#include "cashbook/cashlist.h"
#include "support/controltree.h"
#include "support/exportcsv.h"
#include "support/modalhelper.h"
#include "support/scripteddialogs.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>

using namespace pultavo;
using namespace pultavo::test;

namespace {

// The day the windows show as the current date, and so the date that newly typed entries get; it
// is a Thursday, "Csütörtök" in the day label.
const QString D = QStringLiteral("2026.03.05");

// Converts to int for the data columns. The values also appear in the row names of the Escape
// test, such as "0 tx_osszeg".
enum Which { Expenses, Revenues, Invoices };

ui::CashBookParams paramsOf(int which)
{
    switch (which) {
    case Expenses: return ui::expensesParams();
    case Revenues: return ui::revenuesParams();
    default: return ui::invoicesParams();
    }
}

// Finds a control at any depth by type and name. A missing one ends the whole run through qFatal,
// so callers can use the result without a null check.
template <typename T>
T* child(QWidget* w, const char* name)
{
    auto* c = w->findChild<T*>(QString::fromUtf8(name));
    if (!c) qFatal("no control %s", name);
    return c;
}

QLineEdit* box(QWidget* w, const char* name) { return child<QLineEdit>(w, name); }
QListView* list(QWidget* w) { return child<QListView>(w, "List1"); }
int lineCount(QListView* l) { return l->model()->rowCount(); }
QString lineText(QListView* l, int row) { return l->model()->index(row, 0).data().toString(); }
void setCurrentRow(QListView* l, int row) { l->setCurrentIndex(l->model()->index(row, 0)); }
QString label(QWidget* w, const char* name) { return child<QLabel>(w, name)->text(); }

// Adds to what the box already holds, it does not clear it first. Plain ASCII goes in as key
// presses, as a user would type it; text such as "kenyér", whose é is 233 and so not below 128, is
// inserted in one piece. Both ways respect the box's maximum length.
void type(QWidget* w, const char* name, const QString& text)
{
    QLineEdit* b = box(w, name);
    b->setFocus();
    bool ascii = true;
    for (QChar c : text) ascii = ascii && c.unicode() < 128;
    if (ascii) QTest::keyClicks(b, text);
    else b->insert(text);
}

void enter(QWidget* w) { QTest::keyClick(w, Qt::Key_Return); }

// Asks the window for its own focus widget and not the application, so the answer does not depend
// on which window is active.
QString focusName(QWidget* window)
{
    return window->focusWidget() ? window->focusWidget()->objectName() : QString();
}

QStringList lines(QWidget* w)
{
    QStringList out;
    for (int i = 0; i < lineCount(list(w)); ++i) out << lineText(list(w), i);
    return out;
}

// Sends the enter event straight to the label, so the test needs no real mouse pointer.
void hover(QWidget* w, const char* labelName)
{
    QEvent enterEvent(QEvent::Enter);
    QApplication::sendEvent(child<QLabel>(w, labelName), &enterEvent);
}

// Builds the expected list line with the program's own formatter. The description is padded to the
// book's width first, 50 by default and 80 for the invoices; rec is the record number in the file,
// not the row in the list.
QString line(const Rec& r, int rec, int width = 50)
{
    return cashbook::listLine(CashEntry{r.datum, r.osszeg, r.leiras.leftJustified(width)}, rec, width);
}

// A window shown off-screen, as the main window would open it.
struct Opened {
    // Opening reads the book, so entries and queued answers for messages shown at opening have to
    // be ready before this.
    explicit Opened(int which) : window(paramsOf(which))
    {
        window.show();
        if (!QTest::qWaitForWindowExposed(&window)) qWarning("the window was not exposed");
        window.activateWindow();
    }
    ui::CashBookWindow window;
};

} // namespace

class TestCashBookWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<TestEnv> env_;

    // Kept out of the private slots, since Qt Test would run a slot as a test; the _data functions
    // that need just the three windows call it.
    static void threeWindows()
    {
        QTest::addColumn<int>("which");
        QTest::newRow("expenses") << int(Expenses);
        QTest::newRow("revenues") << int(Revenues);
        QTest::newRow("invoices") << int(Invoices);
    }

private slots:
    void init() { env_ = std::make_unique<TestEnv>(); }
    void cleanup() { env_.reset(); }

    void parameters_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("totalCaption");
        QTest::addColumn<QString>("closeMenu");
        QTest::addColumn<QString>("closeText");
        QTest::addColumn<bool>("balance");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("tooltip");
        QTest::newRow("expenses") << int(Expenses) << "kiadasok" << "Kiadások" << "Összes kiadás:" << "mnu_bezar"
                                  << "B&ezár" << true << 50 << "Az összes kiadás törlése...";
        QTest::newRow("revenues") << int(Revenues) << "Bevetelek" << "Bevételek" << "Összes bevétel:" << "mnu_bezar"
                                  << "&Bezár" << false << 50 << "Az összes bevétel törlése...";
        QTest::newRow("invoices") << int(Invoices) << "frmElvitel" << "Számlák rögzítése" << "Összes kiadás:"
                                  << "mnuBezar" << "&Bezár" << false << 80 << "Az összes kiadás törlése...";
    }
    // Reads the parameters back from the finished window and not from the struct, so it also
    // proves that each one reaches its control.
    void parameters()
    {
        QFETCH(int, which);
        QFETCH(QString, totalCaption);
        QFETCH(QString, closeMenu);
        QFETCH(bool, balance);
        ScriptedDialogs dialogs;
        Opened o(which);
        QWidget* w = &o.window;
        QTEST(w->objectName(), "name");
        QTEST(w->windowTitle(), "caption");
        bool captionShown = false;
        // The caption is looked for by its text among all labels, so the test does not depend on
        // the name of the label that carries it.
        for (QLabel* l : w->findChildren<QLabel*>()) captionShown = captionShown || l->text() == totalCaption;
        QVERIFY(captionShown);
        QTEST(child<QAction>(w, qPrintable(closeMenu))->text(), "closeText");
        // The balance label and the menu that opens the revenues belong together: both exist in
        // the expenses window and in neither of the others.
        QCOMPARE(w->findChild<QLabel*>(QStringLiteral("lb_egyenleg")) != nullptr, balance);
        QCOMPARE(w->findChild<QAction*>(QStringLiteral("mnu_bevetelek")) != nullptr, balance);
        QTEST(box(w, "tx_leir")->maxLength(), "width");
        QTEST(child<QPushButton>(w, "cmd_torles")->toolTip(), "tooltip");
        QCOMPARE(child<QPushButton>(w, "cmd_rogzit")->text(), QStringLiteral("&Rögzítés"));
        QCOMPARE(label(w, "lb_date"), D);
        const QFont font = list(w)->font();
        QCOMPARE(font.family(), QStringLiteral("Courier New"));
        QVERIFY(font.bold());
        QCOMPARE(font.pointSizeF(), 8.25);
        QCOMPARE(child<QLabel>(w, "lb_osszes")->font().pointSizeF(), 13.5);
    }

    // Every control of the three windows against the listings kept beside the test.
    void controlListing_data() { threeWindows(); }
    // The name of the listing comes from the data row, so "expenses" is compared with
    // CashBookWindow_expenses.txt; renaming a row in threeWindows means renaming its listing too.
    void controlListing()
    {
        QFETCH(int, which);
        ScriptedDialogs dialogs;
        Opened o(which);
        QVERIFY(matchesGolden(o.window, QStringLiteral(GOLDEN_DIR "/CashBookWindow_%1.txt")
                                            .arg(QString::fromLatin1(QTest::currentDataTag()))));
    }

    void recordTypedEntry_data() { threeWindows(); }
    // Follows the keyboard path: Return in the amount box moves to the description, Return there
    // asks the question, and Yes writes the entry, empties both boxes and goes back to the amount
    // for the next one.
    void recordTypedEntry()
    {
        QFETCH(int, which);
        const ui::CashBookParams p = paramsOf(which);
        const int width = cashDescriptionWidth(p.setup.book);
        ScriptedDialogs dialogs;
        Opened o(which);
        QWidget* w = &o.window;
        type(w, "tx_osszeg", QStringLiteral("1500"));
        enter(box(w, "tx_osszeg"));
        QCOMPARE(focusName(w), QStringLiteral("tx_leir"));
        type(w, "tx_leir", QStringLiteral("kenyér"));
        // Queued before the key press, because the question is asked and answered inside the
        // handling of that key.
        dialogs.expectMessage(Answer::Yes);
        enter(box(w, "tx_leir"));
        QCOMPARE(dialogs.last().message.title, QStringLiteral(" Rögzítés !"));
        QCOMPARE(lines(w), QStringList{line({D, 1500, "kenyér"}, 1, width)});
        QCOMPARE(list(w)->currentIndex().row(), 0);
        QCOMPARE(label(w, "lb_osszes"), QStringLiteral("1 500 Ft."));
        QCOMPARE(label(w, "lb_nap"), QStringLiteral("Csütörtök"));
        // There are no revenues yet, so the balance is 0 - 1500 = -1500.
        if (which == Expenses) QCOMPARE(label(w, "lb_egyenleg"), QStringLiteral("-1 500 Ft."));
        QCOMPARE(box(w, "tx_osszeg")->text(), QString());
        QCOMPARE(box(w, "tx_leir")->text(), QString());
        QCOMPARE(focusName(w), QStringLiteral("tx_osszeg"));
        // Reads the entry back from the file, to prove that it was written and not merely listed.
        // Record numbers start at 1.
        QCOMPARE(readCashEntry(dataRoot(), p.setup.book, 1).entry->Osszeg, 1500);
    }

    void focusAfterOpening_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("focus");
        QTest::newRow("expenses: the amount box") << int(Expenses) << "tx_osszeg";
        QTest::newRow("revenues: the amount box") << int(Revenues) << "tx_osszeg";
        QTest::newRow("invoices: the list") << int(Invoices) << "List1";
    }
    void focusAfterOpening()
    {
        QFETCH(int, which);
        // One entry is enough to give the list a line, so that a selection at row 0 is possible in
        // all three windows.
        writeBook(paramsOf(which).setup.book, {{D, 100, "a"}});
        ScriptedDialogs dialogs;
        Opened o(which);
        QTEST(focusName(&o.window), "focus");
        QCOMPARE(list(&o.window)->currentIndex().row(), 0);
    }

    // A negative amount is refused before any question is asked. The typed text stays for
    // correction, the focus goes to the amount, and neither the file nor the list gains an entry.
    void refusedAmountKeepsTheBoxes()
    {
        ScriptedDialogs dialogs;
        Opened o(Expenses);
        QWidget* w = &o.window;
        type(w, "tx_osszeg", QStringLiteral("-500"));
        type(w, "tx_leir", QStringLiteral("visszajáró"));
        dialogs.expectMessage(Answer::Ok);
        QTest::mouseClick(child<QPushButton>(w, "cmd_rogzit"), Qt::LeftButton);
        QCOMPARE(dialogs.last().message.title, QStringLiteral("! HIBA !"));
        QCOMPARE(focusName(w), QStringLiteral("tx_osszeg"));
        QCOMPARE(box(w, "tx_osszeg")->text(), QStringLiteral("-500"));
        QCOMPARE(cashEntryCount(dataRoot(), CashBook::Kiadasok), 0);
        QVERIFY(lines(w).isEmpty());
    }

    void existingEntriesAndDayNameOfTheSelection()
    {
        // An entry with amount 0 is left out of the list but still holds its place in the file, so
        // the third entry is in row 1 and keeps record number 3.
        writeBook(CashBook::Kiadasok, {{D, 100, "a"}, {D, 0, "rejtett"}, {QStringLiteral("2026.03.01"), 2500, "b"}});
        writeBook(CashBook::Bevetele, {{D, 5000, "x"}, {D, -1000, "negatív"}});
        ScriptedDialogs dialogs;
        Opened o(Expenses);
        QWidget* w = &o.window;
        QCOMPARE(lines(w), QStringList({line({D, 100, "a"}, 1), line({"2026.03.01", 2500, "b"}, 3)}));
        QCOMPARE(label(w, "lb_osszes"), QStringLiteral("2 600 Ft."));
        // Negative revenues count in the balance: 5000 - 1000 - 2600 = 1400.
        QCOMPARE(label(w, "lb_egyenleg"), QStringLiteral("1 400 Ft."));
        QCOMPARE(label(w, "lb_nap"), QStringLiteral("Csütörtök"));
        QTest::keyClick(list(w), Qt::Key_Down);
        QCOMPARE(label(w, "lb_nap"), QStringLiteral("Vasárnap"));
        // The selected row is translated to the record number; taking row 1 plus one would give 2,
        // the hidden entry.
        QCOMPARE(o.window.selectedRec(), 3);
    }

    // The list exported field by field: the date a date, the amount a
    // number, a description with blanks, a ";" and quotes whole.
    void exportsTheList_data() { threeWindows(); }
    void exportsTheList()
    {
        QFETCH(int, which);
        const CashBook book = which == Expenses ? CashBook::Kiadasok
                              : which == Revenues ? CashBook::Bevetele : CashBook::Elvitel;
        // Each description tests one risk of the export: double blanks, quotes and the separator
        // in the first, a leading "=" in the last. The zero amount between them must be left out,
        // as in the list.
        writeBook(book, {{D, 1500, "Kenyér  és \"tej\"; reggel"}, {D, 0, "rejtett"}, {"2026.03.01", 25000, "=b"}});
        ScriptedDialogs dialogs;
        Opened o(which);
        const auto records = exportedCsv(o.window, dialogs);
        QVERIFY(records);
        // The dates gain a closing dot, the amounts lose their grouping, and the description loses
        // the blanks that pad it. Text that starts with "=" gets an apostrophe in front. The last
        // column holds the record numbers, 1 and 3 with the hidden entry skipped.
        QCOMPARE(*records, (QList<QStringList>{
                               {"Dátum", "Összeg", "Leírás", "rec"},
                               {"2026.03.05.", "1500", "Kenyér  és \"tej\"; reggel", "1"},
                               {"2026.03.01.", "25000", "'=b", "3"},
                           }));
    }

    // Without an expenses file both labels stay empty, even the balance, although there are
    // revenues of 5000 that it could be worked out from.
    void emptyFileShowsNoTotals()
    {
        writeBook(CashBook::Bevetele, {{D, 5000, "x"}});
        ScriptedDialogs dialogs;
        Opened o(Expenses);
        QVERIFY(lines(&o.window).isEmpty());
        QCOMPARE(label(&o.window, "lb_osszes"), QString());
        QCOMPARE(label(&o.window, "lb_egyenleg"), QString());
    }

    // Deleting one entry sets its amount to 0 in the file and removes no record, so the others
    // keep their numbers 1 and 3. The total drops from 600 to 400.
    void deleteKeyBlanksTheSelectedEntry()
    {
        writeBook(CashBook::Bevetele, {{D, 100, "a"}, {D, 200, "b"}, {D, 300, "c"}});
        ScriptedDialogs dialogs;
        Opened o(Revenues);
        QWidget* w = &o.window;
        setCurrentRow(list(w), 1);
        dialogs.expectMessage(Answer::Yes);
        QTest::keyClick(list(w), Qt::Key_Delete);
        // The question quotes the description at its full stored width of 50, blanks included.
        QVERIFY(dialogs.last().message.text.contains(QStringLiteral("b").leftJustified(50)));
        QCOMPARE(lines(w), QStringList({line({D, 100, "a"}, 1), line({D, 300, "c"}, 3)}));
        QCOMPARE(label(w, "lb_osszes"), QStringLiteral("400 Ft."));
        QCOMPARE(readCashEntry(dataRoot(), CashBook::Bevetele, 2).entry->Osszeg, 0);
    }

    // The list keeps the book as it was read: a book changed behind the
    // window's back still shows the lines read, the selection still names
    // its record, and the deletion asks about and blanks that record as the
    // file now holds it; the list then shows the file whole.
    void deleteAfterTheFileChangedBehindTheList()
    {
        writeBook(CashBook::Bevetele, {{D, 100, "a"}, {D, 200, "b"}, {D, 300, "c"}});
        ScriptedDialogs dialogs;
        Opened o(Revenues);
        QWidget* w = &o.window;
        // Three changes made past the window: record 2 gets a new amount and text, record 1 is
        // blanked and a fourth entry is added. The window is not told of any of them.
        QVERIFY(!rewriteCashEntry(dataRoot(), CashBook::Bevetele, 2, 250, QStringLiteral("b2")).failed());
        QVERIFY(!blankCashEntry(dataRoot(), CashBook::Bevetele, 1).failed());
        QVERIFY(!appendCashEntry(dataRoot(), CashBook::Bevetele, CashEntry{D, 400, QStringLiteral("d")}).failed());
        QCOMPARE(lines(w), QStringList({line({D, 100, "a"}, 1), line({D, 200, "b"}, 2), line({D, 300, "c"}, 3)}));
        // Row 1 still stands for record 2 as it was read, although record 1 no longer counts in
        // the file.
        setCurrentRow(list(w), 1);
        QCOMPARE(o.window.selectedRec(), 2);
        dialogs.expectMessage(Answer::Yes);
        QTest::keyClick(list(w), Qt::Key_Delete);
        QVERIFY(dialogs.last().message.text.contains(QStringLiteral("b2").leftJustified(50)));
        // Reading again after the deletion brings in all the outside changes at once: 1 and 2 are
        // blank, 3 and 4 remain, and 300 + 400 gives the 700 below.
        QCOMPARE(lines(w), QStringList({line({D, 300, "c"}, 3), line({D, 400, "d"}, 4)}));
        QCOMPARE(label(w, "lb_osszes"), QStringLiteral("700 Ft."));
    }

    // Deleting everything removes the file itself, where deleting one entry only blanks it. The
    // total and any typed text are cleared, but the balance keeps the value from before, 300 - 100
    // = 200, until it is worked out again.
    void deleteAllEmptiesListAndTotal()
    {
        writeBook(CashBook::Kiadasok, {{D, 100, "a"}});
        writeBook(CashBook::Bevetele, {{D, 300, "x"}});
        ScriptedDialogs dialogs;
        Opened o(Expenses);
        QWidget* w = &o.window;
        type(w, "tx_osszeg", QStringLiteral("12"));
        dialogs.expectMessage(Answer::Yes);
        QTest::mouseClick(child<QPushButton>(w, "cmd_torles"), Qt::LeftButton);
        QVERIFY(lines(w).isEmpty());
        QCOMPARE(label(w, "lb_osszes"), QString());
        QCOMPARE(label(w, "lb_egyenleg"), QStringLiteral("200 Ft.")); // not touched
        QCOMPARE(box(w, "tx_osszeg")->text(), QString());
        QVERIFY(!QFileInfo::exists(cashBookPath(dataRoot(), CashBook::Kiadasok)));
    }

    void failedDeleteAllKeepsTheList()
    {
        writeBook(CashBook::Elvitel, {{D, 100, "a"}});
        ScriptedDialogs dialogs;
        Opened o(Invoices);
        QWidget* w = &o.window;
        QFile::remove(cashBookPath(dataRoot(), CashBook::Elvitel)); // gone behind the window's back
        // Two messages in this order: the question is answered with Yes, then the failed removal
        // is reported and acknowledged.
        dialogs.expectMessage(Answer::Yes).expectMessage(Answer::Ok);
        QTest::mouseClick(child<QPushButton>(w, "cmd_torles"), Qt::LeftButton);
        QCOMPARE(dialogs.last().message.title, QStringLiteral("! H I B A ! "));
        // The list and the total are cleared only after a successful removal, so both still show
        // the entry that was read.
        QCOMPARE(lines(w).size(), 1);
        QCOMPARE(label(w, "lb_osszes"), QStringLiteral("100 Ft."));
    }

    void correctWithAltM_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("dialogName");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("heading");
        QTest::newRow("expenses") << int(Expenses) << "Modositas" << "KIADÁS Módosítás" << "KIADÁS";
        QTest::newRow("revenues") << int(Revenues) << "BevModositas" << "BEVÉTEL   Módosítás" << "BEVÉTEL";
    }
    // The correction dialog is modal: the key press below does not return until it closes. What
    // has to be seen inside it is therefore collected by the callback into local strings and
    // compared afterwards.
    void correctWithAltM()
    {
        QFETCH(int, which);
        const CashBook book = paramsOf(which).setup.book;
        writeBook(book, {{D, 100, "a"}, {QStringLiteral("2026.03.01"), 2500, "tej"}});
        ScriptedDialogs dialogs;
        Opened o(which);
        QWidget* w = &o.window;
        setCurrentRow(list(w), 1);
        QString name, caption, heading, ft, szoveg, focusAfterAmount, focusAfterText;
        // Must be registered before Alt+M is pressed, since nothing after the key press runs while
        // the dialog is open.
        onNextModal([&](QWidget* d) {
            name = d->objectName();
            caption = d->windowTitle();
            heading = child<QLabel>(d, "Label1")->text();
            ft = box(d, "txEredetiFt")->text();
            szoveg = box(d, "txEredetiSzoveg")->text();
            type(d, "txUjFt", QStringLiteral("2000"));
            enter(box(d, "txUjFt"));
            focusAfterAmount = focusName(d);
            type(d, "txUjSzoveg", QStringLiteral("kakaó"));
            enter(box(d, "txUjSzoveg"));
            focusAfterText = focusName(d);
            // The question comes from the button in the dialog, so its answer has to be queued in
            // here, before Return is pressed on that button.
            dialogs.expectMessage(Answer::Yes);
            enter(child<QPushButton>(d, "cmdModosit"));
        });
        QTest::keyClick(list(w), Qt::Key_M, Qt::AltModifier);
        QTEST(name, "dialogName");
        QTEST(caption, "caption");
        QTEST(heading, "heading");
        QCOMPARE(ft, QStringLiteral("2500"));
        // The old text is shown as stored, padded to 50, while the new one is typed without
        // padding.
        QCOMPARE(szoveg, QStringLiteral("tej").leftJustified(50));
        QCOMPARE(focusAfterAmount, QStringLiteral("txUjSzoveg"));
        QCOMPARE(focusAfterText, QStringLiteral("cmdModosit"));
        QCOMPARE(dialogs.last().message.title, QStringLiteral(" TÖRLÉS !"));
        // Only the amount and the text change; the date 2026.03.01 and record number 2 stay. The
        // total becomes 100 + 2000 = 2100.
        QCOMPARE(lines(w), QStringList({line({D, 100, "a"}, 1), line({"2026.03.01", 2000, "kakaó"}, 2)}));
        QCOMPARE(label(w, "lb_osszes"), QStringLiteral("2 100 Ft."));
    }

    // A click on a box with the old value copies it to the box for the new one, with the padding
    // taken off the text. Writing pads it to the full width again, so the file must come out byte
    // for byte the same.
    void copyingTheGreyBoxesRewritesTheSame()
    {
        writeBook(CashBook::Kiadasok, {{D, 2500, "tej"}});
        const QByteArray before = bookBytes(CashBook::Kiadasok);
        ScriptedDialogs dialogs;
        Opened o(Expenses);
        QWidget* w = &o.window;
        QString ujFt, ujSzoveg;
        onNextModal([&](QWidget* d) {
            QTest::mouseClick(box(d, "txEredetiFt"), Qt::LeftButton);
            QTest::mouseClick(box(d, "txEredetiSzoveg"), Qt::LeftButton);
            ujFt = box(d, "txUjFt")->text();
            ujSzoveg = box(d, "txUjSzoveg")->text();
            dialogs.expectMessage(Answer::Yes);
            QTest::mouseClick(child<QPushButton>(d, "cmdModosit"), Qt::LeftButton);
        });
        // Pressed in the amount box, to show that the shortcut works without the focus being in
        // the list.
        QTest::keyClick(box(w, "tx_osszeg"), Qt::Key_M, Qt::AltModifier);
        QCOMPARE(ujFt, QStringLiteral("2500"));
        QCOMPARE(ujSzoveg, QStringLiteral("tej"));
        QCOMPARE(bookBytes(CashBook::Kiadasok), before);
    }

    // No answer is queued, so a question would fail the test too: cancelling drops the typed
    // amount at once and leaves every byte of the book as it was.
    void correctionCancelledWritesNothing()
    {
        writeBook(CashBook::Kiadasok, {{D, 2500, "tej"}});
        const QByteArray before = bookBytes(CashBook::Kiadasok);
        ScriptedDialogs dialogs;
        Opened o(Expenses);
        onNextModal([&](QWidget* d) {
            type(d, "txUjFt", QStringLiteral("1"));
            QTest::mouseClick(child<QPushButton>(d, "cmdMegsem"), Qt::LeftButton);
        });
        QTest::keyClick(list(&o.window), Qt::Key_M, Qt::AltModifier);
        QCOMPARE(bookBytes(CashBook::Kiadasok), before);
        QCOMPARE(lines(&o.window).size(), 1);
    }

    void altMWithoutSelection()
    {
        // The book exists and has a record, but its amount of 0 keeps it out of the list, so there
        // is nothing to select.
        writeBook(CashBook::Kiadasok, {{"", 0, ""}});
        ScriptedDialogs dialogs;
        Opened o(Expenses);
        dialogs.expectMessage(Answer::Ok);
        QTest::keyClick(box(&o.window, "tx_osszeg"), Qt::Key_M, Qt::AltModifier);
        QCOMPARE(dialogs.last().message.title, QStringLiteral("! HIBA !"));
        QVERIFY(dialogs.last().message.text.startsWith(QStringLiteral("Nincs kijelölve a módosítani")));
    }

    void altMDoesNothingOnInvoices()
    {
        writeBook(CashBook::Elvitel, {{D, 100, "a"}});
        ScriptedDialogs dialogs; // a prompt would fail the test
        Opened o(Invoices);
        QTest::keyClick(list(&o.window), Qt::Key_M, Qt::AltModifier);
        QVERIFY(dialogs.asked().isEmpty());
        // No correction dialog may be left open either; the scripted messages would not notice
        // one.
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
    }

    void escapeClosesFromAnyControl_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("control");
        // Three windows times four controls make twelve rows, since each control may handle the
        // key itself before the window sees it.
        for (int which : {int(Expenses), int(Revenues), int(Invoices)})
            for (const char* c : {"tx_osszeg", "tx_leir", "List1", "cmd_rogzit"})
                QTest::addRow("%d %s", which, c) << which << QString::fromLatin1(c);
    }
    void escapeClosesFromAnyControl()
    {
        QFETCH(int, which);
        QFETCH(QString, control);
        writeBook(paramsOf(which).setup.book, {{D, 100, "a"}});
        ScriptedDialogs dialogs;
        Opened o(which);
        // Looked up as a plain QWidget because the name may belong to a box, the list or a button.
        QTest::keyClick(child<QWidget>(&o.window, qPrintable(control)), Qt::Key_Escape);
        QVERIFY(!o.window.isVisible());
    }

    void closeMenuCloses_data() { threeWindows(); }
    void closeMenuCloses()
    {
        QFETCH(int, which);
        ScriptedDialogs dialogs;
        Opened o(which);
        // The menu has a different name in the invoices window, so it is taken from the window's
        // parameters.
        child<QAction>(&o.window, qPrintable(paramsOf(which).closeMenuName))->trigger();
        QVERIFY(!o.window.isVisible());
    }

    void hoverTotals_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("tooltip");
        // The expenses show the revenues and the revenues show the expenses. The -5 among the
        // revenues is left out of this figure, which is 5000 and not 4995, unlike the balance,
        // where negative revenues count.
        QTest::newRow("expenses") << int(Expenses) << "Bevétel:  5 000 Ft.";
        QTest::newRow("revenues") << int(Revenues) << "Kiadások:  100 Ft.";
        QTest::newRow("invoices: the take-away entries") << int(Invoices) << "Elvitel:  700 Ft.";
    }
    void hoverTotals()
    {
        QFETCH(int, which);
        writeBook(CashBook::Kiadasok, {{D, 100, "a"}});
        writeBook(CashBook::Bevetele, {{D, 5000, "x"}, {D, -5, "y"}});
        writeBook(CashBook::Elvitel, {{D, 300, "e"}, {D, 400, "f"}});
        ScriptedDialogs dialogs;
        Opened o(which);
        QWidget* w = &o.window;
        // The tooltip is empty until the first hover: the sum is made when the pointer enters the
        // label and not when the window opens.
        QCOMPARE(child<QLabel>(w, "lb_osszes")->toolTip(), QString());
        hover(w, "lb_osszes");
        QTEST(child<QLabel>(w, "lb_osszes")->toolTip(), "tooltip");
        // The balance label was not hovered; entering the total label sets the tooltip of both.
        if (which == Expenses) QTEST(child<QLabel>(w, "lb_egyenleg")->toolTip(), "tooltip");
    }

    void revenuesOpenedFromExpensesChangeTheBalance()
    {
        writeBook(CashBook::Kiadasok, {{D, 1000, "a"}});
        ScriptedDialogs dialogs;
        Opened o(Expenses);
        QWidget* w = &o.window;
        QCOMPARE(label(w, "lb_egyenleg"), QStringLiteral("-1 000 Ft."));
        QString opened;
        // The revenues window runs while trigger() below is waiting. It records 5000 and closes
        // itself with Escape, which lets the expenses window carry on.
        onNextModal([&](QWidget* r) {
            opened = r->objectName();
            type(r, "tx_osszeg", QStringLiteral("5000"));
            type(r, "tx_leir", QStringLiteral("bevétel"));
            dialogs.expectMessage(Answer::Yes);
            enter(box(r, "tx_leir"));
            QTest::keyClick(box(r, "tx_osszeg"), Qt::Key_Escape);
        });
        child<QAction>(w, "mnu_bevetelek")->trigger();
        QCOMPARE(opened, QStringLiteral("Bevetelek"));
        // Worked out again once the revenues window has closed: 5000 - 1000 = 4000, up from -1000.
        QCOMPARE(label(w, "lb_egyenleg"), QStringLiteral("4 000 Ft."));
        QCOMPARE(readCashEntry(dataRoot(), CashBook::Bevetele, 1).entry->Osszeg, 5000);
    }

    void invoiceDescriptionOf80Characters()
    {
        ScriptedDialogs dialogs;
        Opened o(Invoices);
        QWidget* w = &o.window;
        // 81 characters, one more than fits. The last one is a y so that it would show at once if
        // the box let it through or dropped another character instead.
        const QString typed = QString(80, u'x') + QStringLiteral("y");
        type(w, "tx_osszeg", QStringLiteral("900"));
        type(w, "tx_leir", typed);
        QCOMPARE(box(w, "tx_leir")->text(), QString(80, u'x'));
        dialogs.expectMessage(Answer::Yes);
        enter(box(w, "tx_leir"));
        QCOMPARE(lines(w), QStringList{line({D, 900, QString(80, u'x')}, 1, 80)});
        QCOMPARE(readCashEntry(dataRoot(), CashBook::Elvitel, 1).entry->Leiras, QString(80, u'x'));
    }

    void unreadableFileIsReportedOnce()
    {
        // A folder with the book's name makes the read fail with an error, which is different from
        // a missing file, since that counts as an empty book.
        QVERIFY(QDir(env_->workingDir()).mkdir(QStringLiteral("bevetele.dat")));
        ScriptedDialogs dialogs;
        // Queued before the window is created, because the book is read and the error shown during
        // opening.
        dialogs.expectMessage(Answer::Ok);
        Opened o(Revenues);
        QWidget* w = &o.window;
        QCOMPARE(dialogs.asked().size(), 1);
        QCOMPARE(dialogs.last().message.title, QStringLiteral("! H I B A ! "));
        QVERIFY(lines(w).isEmpty());
        QCOMPARE(label(w, "lb_osszes"), QString());
        o.window.listaFeltoltes(); // met again: not shown again
        hover(w, "lb_osszes");
        // Neither reading the book again nor the hover may bring a second message; no further
        // answer is queued, so one would fail the test anyway.
        QCOMPARE(dialogs.asked().size(), 1);
    }
};

QTEST_MAIN(TestCashBookWindow)
#include "tst_cashbookwindow.moc"
