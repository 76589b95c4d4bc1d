// The cash book windows' print menus: the list lines and the totals as
// shown go to the window's printout, the last line is selected afterwards,
// and a printer that fails shows the run-time error message with nothing
// printed.

#include "ui/cashbook/cashbookwindow.h"

#include "support/cashfixture.h"
#include "cashbook/cashcommands.h"
#include "core/settings.h"
#include "support/recordedreport.h"
#include "support/scripteddialogs.h"

#include <QAction>
#include <QLabel>
#include <QListView>
#include <QTest>

using namespace pultavo;
using namespace pultavo::test;

namespace {

// Unscoped so that the values turn into int, the type of the "which" data column, without a
// metatype declaration.
enum Which { Expenses, Revenues, Invoices };

// Takes an int because the value comes from QFETCH; anything but the first two values means the
// invoices. bookOf has to pair the same values with the same books.
ui::CashBookParams paramsOf(int which)
{
    switch (which) {
    case Expenses: return ui::expensesParams();
    case Revenues: return ui::revenuesParams();
    default: return ui::invoicesParams();
    }
}

CashBook bookOf(int which)
{
    switch (which) {
    case Expenses: return CashBook::Kiadasok;
    case Revenues: return CashBook::Bevetele;
    default: return CashBook::Elvitel;
    }
}

QListView* list(QWidget* w) { return w->findChild<QListView*>(QStringLiteral("List1")); }
int lineCount(QListView* l) { return l->model()->rowCount(); }
// A row outside the list gives an invalid index and so an empty string.
QString lineText(QListView* l, int row) { return l->model()->index(row, 0).data().toString(); }
void setCurrentRow(QListView* l, int row) { l->setCurrentIndex(l->model()->index(row, 0)); }
QString label(QWidget* w, const char* name) { return w->findChild<QLabel*>(QString::fromLatin1(name))->text(); }

// The window reads its book while it is being opened, so a test has to write the entries before it
// creates an Opened.
struct Opened {
    explicit Opened(int which) : window(paramsOf(which))
    {
        window.show();
        if (!QTest::qWaitForWindowExposed(&window)) qWarning("the window was not exposed");
    }
    ui::CashBookWindow window;
};

// Hides the two-argument helper of the same name, which is why the call below is qualified with
// test::. The blanks around the shop name are deliberate input: the expected titles start with
// plain "Kispipa".
void writeBook(int which)
{
    QVERIFY(updateSettings(dataRoot(), [](BeallitasRekord& r) { r.BoltNeve = QStringLiteral("  Kispipa  "); }));
    // Monday first, Thursday last: the day label tells which line is selected.
    test::writeBook(bookOf(which), {{QStringLiteral("2026.03.02"), 1200, QStringLiteral("kenyér")},
                                    {QStringLiteral("2026.03.03"), 800, QStringLiteral("tej")},
                                    {QStringLiteral("2026.03.05"), 15000, QStringLiteral("áru")}});
}

} // namespace

class TestCashBookPrint : public QObject {
    Q_OBJECT

    std::unique_ptr<TestEnv> env_;

private slots:
    // Runs before each data row, so every row starts with its own environment and no entries from
    // the row before.
    void init() { env_ = std::make_unique<TestEnv>(); }
    void cleanup() { env_.reset(); }

    void printsTheListAsShown_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("menuText");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("footer");
        // The footer is a pattern: %1 is filled with the total as the window shows it, %2 with the
        // balance, which only the expenses have.
        QTest::newRow("expenses") << int(Expenses) << "mnu_print" << "&Nyomtatás" << "Kispipa  KIADÁSOK"
                                  << "Összes kiadás: %1      Egyenleg: %2";
        QTest::newRow("revenues") << int(Revenues) << "mnu_print" << "&Nyomtatás" << "Kispipa  BEVÉTELEK"
                                  << "Összes bevétel: %1";
        // The invoices differ in more than the book: another menu name and text, a title without
        // the shop name, and a footer that ends in blanks after the total.
        QTest::newRow("invoices") << int(Invoices) << "mnuPrint" << "&Nyomtat" << "BÜFÉ  SZÁMLÁK"
                                  << "Összes kiadás: %1     ";
    }
    void printsTheListAsShown()
    {
        QFETCH(int, which);
        QFETCH(QString, menu);
        ScriptedDialogs dialogs;
        writeBook(which);
        RecordedReport report;
        Opened o(which);
        QAction* item = o.window.findChild<QAction*>(menu);
        QVERIFY(item);
        QTEST(item->text(), "menuText");
        QCOMPARE(lineCount(list(&o.window)), 3);
        // Starts on Monday's line, so that the move to the last line after printing shows both in
        // the row and in the day label.
        setCurrentRow(list(&o.window), 0);
        const QString mondayName = label(&o.window, "lb_nap");
        item->trigger();

        QVERIFY(report.device.ended());
        const QStringList texts = report.texts();
        QCOMPARE(texts.value(0), QStringLiteral("1. Oldal    2026.03.05"));
        QTEST(texts.value(1), "title");
        for (int i = 0; i < 3; ++i) QVERIFY(texts.contains(lineText(list(&o.window), i)));
        QFETCH(QString, footer);
        // An empty total would let the footer check pass without proving that an amount is
        // printed; here the label stands for 1200 + 800 + 15000 = 17000.
        QVERIFY(!label(&o.window, "lb_osszes").isEmpty());
        // arg() replaces the lowest numbered placeholder left, so this call fills %1 and the next
        // one, for the expenses, fills %2.
        footer = footer.arg(label(&o.window, "lb_osszes"));
        if (which == Expenses) footer = footer.arg(label(&o.window, "lb_egyenleg"));
        QCOMPARE(texts.last(), footer);

        // The last line stays selected and the day label follows it.
        QCOMPARE(list(&o.window)->currentIndex().row(), 2);
        // The expected day is worked out from the text of the last line, 2026.03.05, and not from
        // the label itself.
        QCOMPARE(label(&o.window, "lb_nap"), *cashbook::selectedDayName(lineText(list(&o.window), 2)));
        QVERIFY(label(&o.window, "lb_nap") != mondayName);
    }

    // Nothing reaches the paper; the message names the failure.
    void failingPrinterShowsHibaUzenet_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<bool>("unreachable");
        QTest::addColumn<QString>("text");
        QTest::newRow("expenses, printer unreachable")
            << int(Expenses) << true << "A kívánt eszköz nem elérhető.\r\nPR. Hibakód :     68\r\n";
        QTest::newRow("invoices, fails while drawing")
            << int(Invoices) << false
            << "Ismeretlen hiba.\r\nA hiba fajtálya:  A nyomtató nem válaszol.PR. Hibakód :     482\r\n";
    }
    void failingPrinterShowsHibaUzenet()
    {
        QFETCH(int, which);
        QFETCH(bool, unreachable);
        ScriptedDialogs dialogs;
        writeBook(which);
        RecordedReport report;
        // The two rows fail at different stages: an unreachable device fails before a job exists,
        // the other one accepts the job and breaks off during drawing. failAt is set for both but
        // only matters once drawing begins.
        report.device.unreachable = unreachable;
        report.device.failAt = 5;
        Opened o(which);
        dialogs.expectMessage(Answer::Ok);
        o.window.findChild<QAction*>(paramsOf(which).printMenuName)->trigger();
        // Nothing pending means that the queued answer was used, so the message did appear.
        QCOMPARE(dialogs.pending(), 0);
        QCOMPARE(dialogs.last().message.title, QStringLiteral("! H I B A ! "));
        QTEST(dialogs.last().message.text, "text");
        QVERIFY(!report.device.ended());
        // A job that had begun must be cancelled; with an unreachable printer there is none to
        // cancel, so the flag is the opposite of unreachable.
        QCOMPARE(report.device.cancelled(), !unreachable);
        // The selection goes to the last line, row 2 of 0 to 2, even though printing failed.
        QCOMPARE(list(&o.window)->currentIndex().row(), 2);
    }

    // No book is written, so the list has no lines, yet one page with the header and the footer
    // still comes out. The footer takes the total label as it stands, even if it is empty.
    void emptyListPrintsHeaderAndFooter()
    {
        ScriptedDialogs dialogs;
        RecordedReport report;
        Opened o(Revenues);
        o.window.findChild<QAction*>(QStringLiteral("mnu_print"))->trigger();
        QVERIFY(report.device.ended());
        QCOMPARE(report.device.pages(), 1);
        QCOMPARE(report.texts().last(), QStringLiteral("Összes bevétel: ") + label(&o.window, "lb_osszes"));
        // With no rows there is no last line to select, so the current index stays invalid and its
        // row is -1.
        QCOMPARE(list(&o.window)->currentIndex().row(), -1);
    }
};

QTEST_MAIN(TestCashBookPrint)
#include "tst_cashbookprint.moc"
