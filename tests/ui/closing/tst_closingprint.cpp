// The closings window's "&Nyomtatás": what ListView1 shows goes to the
// single-closing report after a click in the closings list and to the
// turnover report after a turnover view; a printer that cannot be chosen
// shows the printer error box and nothing is printed.

#include "support/archivefixture.h"

#include "access/access.h"
#include "core/settings.h"
#include "ui/closing/zarasfrm.h"

#include "support/recordedreport.h"
#include "support/scripteddialogs.h"
#include "support/testenv.h"

#include <QAction>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

using namespace pultavo;
using namespace pultavo::test;

namespace {

// PrintNum counts printers from 0. It is stored before the window and the report are set up in
// each test that prints. A failed update marks the test as failed but leaves only this function.
void writeSettings(std::int16_t printNum)
{
    QVERIFY(updateSettings(dataRoot(), [&](BeallitasRekord& r) {
        r.AlapNyomtato = 0;
        r.PrintNum = printNum;
        r.BetuTipusSzoveg = QStringLiteral("Arial");
        r.BetuTipusSzam = QStringLiteral("Courier New");
    }));
}

// Column 2 of ListView2 holds the closing's file name, matched whole. The rectangle of an item is
// in viewport coordinates, so the click goes to the viewport and not to the tree widget itself.
void clickClosing(QWidget* w, const QString& fileName)
{
    auto* list = w->findChild<QTreeWidget*>(QStringLiteral("ListView2"));
    const QList<QTreeWidgetItem*> found = list->findItems(fileName, Qt::MatchExactly, 2);
    QVERIFY(!found.isEmpty());
    QTreeWidgetItem* item = found.first();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
}

// Triggers the action directly, without opening a menu; the slots connected to it in this thread
// have run when the call returns.
void printMenu(QWidget* w) { w->findChild<QAction*>(QStringLiteral("mnuPrint"))->trigger(); }

QString lbErtek(QWidget* w) { return w->findChild<QLabel*>(QStringLiteral("lbErtek"))->text(); }

// A whole number as the reports print it: digits in groups of three.
qint64 printedWhole(const QString& text)
{
    // "1 750,-Ft" becomes "1750" and gives 1750. Text that is still not a whole number after the
    // removal, such as a column heading, gives 0 and so adds nothing to a sum.
    QString digits = text;
    digits.remove(u' ').remove(QStringLiteral(",-Ft"));
    return digits.toLongLong();
}

// The texts placed on one line of the page (y), by their x.
QMap<QString, QString> lineAt(const QStringList& placed, const QString& y)
{
    // An entry reads like 106.00 39.00 "6,00": x, y, then the text in quotes. For y "39.00" this
    // one is stored as "106.00" -> "6,00". If two texts share an x, the later one stays; an x with
    // no text reads as an empty string.
    QMap<QString, QString> line;
    for (const QString& p : placed)
        if (p.section(u' ', 1, 1) == y) line.insert(p.section(u' ', 0, 0), p.section(u'"', 1, 1));
    return line;
}

// The closings window, already on screen, since the tests click at item positions that need a laid
// out view. A window that is not exposed in time only logs a warning. Declared last among the
// locals of a test, it is destroyed before the report and the dialogs.
struct Window {
    Window()
    {
        window.show();
        if (!QTest::qWaitForWindowExposed(&window)) qWarning("the closings window was not exposed");
    }
    ui::ZarasFrm window;
};

} // namespace

class TestClosingPrint : public QObject {
    Q_OBJECT

    std::unique_ptr<TestEnv> env_;

private slots:
    // Runs before every test function and every data row, so each starts with the same three
    // closings and the same worker. Together they hold Sör 3 + 1 + 2 = 6 and Bor 2.5 over 1 + 1 +
    // 2 = 4 days; the last argument of Cili's sale is the two days.
    void init()
    {
        env_ = std::make_unique<TestEnv>();
        access::loginState().BelepettDolgozo = QStringLiteral("Csapos");
        writeClosing("2026", "Anna03012200.zar", {sold("Sör", 3, 350), sold("Bor", 2.5, 500)});
        writeClosing("2026", "Bela03022200.zar", {sold("Sör", 1, 350)});
        writeClosing("2026", "Cili03042200.zar", {sold("Sör", 2, 350, 2)});
    }
    // The old environment is gone before the next init() builds one; assigning over it there would
    // have the two overlap for a moment.
    void cleanup() { env_.reset(); }

    void menuItem()
    {
        Window w;
        QAction* item = w.window.findChild<QAction*>(QStringLiteral("mnuPrint"));
        QVERIFY(item);
        QCOMPARE(item->text(), QStringLiteral("&Nyomtatás"));
    }

    // The print mode picks the report; the rows, the labels and the worker
    // are those the window shows.
    void printsWhatTheListShows_data()
    {
        // A title may hold %1, which the test fills with the text of Label2; a title without it
        // stays as it is. totalAt is the x of the total's caption, not its y.
        QTest::addColumn<QString>("closing");
        QTest::addColumn<bool>("fullTurnover");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("days");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QString>("beerName");
        QTest::addColumn<QString>("beerCell");
        QTest::addColumn<QString>("totalAt");
        QTest::addColumn<int>("items");
        QTest::newRow("single closing of one day")
            << "Anna03012200.zar" << false << "    FORGALOM   2026.03.01." << "1" << "118.00 28.00 \"Maradvány\""
            << "12.00 39.00 \"Sör\"" << "133.00 39.00 \"    3,00\"" << "27.36" << 2;
        // A closing of more than one day has only the year in its title, where a one-day closing
        // has the full date.
        QTest::newRow("single closing of two days")
            << "Cili03042200.zar" << false << "    FORGALOM   2026." << "2" << "118.00 28.00 \"Maradvány\""
            << "12.00 39.00 \"Sör\"" << "133.00 39.00 \"    2,00\"" << "27.36" << 1;
        // Anna's closing is clicked first, so this row also proves that the later view decides the
        // report. Sör of the three closings is merged into one line of 6,00, which with Bor makes
        // two items.
        QTest::newRow("turnover after Teljes forgalom")
            << "Anna03012200.zar" << true << "    FORGALOM   %1" << "4"
            << "106.00 28.00 \"Fogyás\"" << "12.00 39.00 \"Sör\"" << "106.00 39.00 \"    6,00\"" << "40.00" << 2;
    }
    void printsWhatTheListShows()
    {
        QFETCH(QString, closing);
        QFETCH(bool, fullTurnover);
        QFETCH(QString, title);
        ScriptedDialogs dialogs;
        writeSettings(1);
        RecordedReport report;
        Window w;
        clickClosing(&w.window, closing);
        if (fullTurnover)
            QTest::mouseClick(w.window.findChild<QPushButton*>(QStringLiteral("cmdTeljesForgalom")), Qt::LeftButton);
        printMenu(&w.window);

        QVERIFY(report.device.ended());
        QCOMPARE(report.device.calls().first().text, QStringLiteral("PDF"));
        const QStringList texts = report.texts();
        // The full turnover's date range: the last closing made, then the first.
        const QString label2 = w.window.findChild<QLabel*>(QStringLiteral("Label2"))->text();
        if (fullTurnover) QCOMPARE(label2, QStringLiteral("2026.03.04. - 2026.03.01."));
        QCOMPARE(texts.value(1), title.arg(label2));
        QFETCH(QString, days);
        QCOMPARE(texts.value(2), QStringLiteral("    Dolgozó: Csapos   Napok száma: ") + days);
        const QStringList placed = report.placed(1);
        QFETCH(QString, heading);
        QVERIFY2(placed.contains(heading), qPrintable(placed.join('\n')));
        QFETCH(QString, beerName);
        QFETCH(QString, beerCell);
        QVERIFY2(placed.contains(beerName) && placed.contains(beerCell), qPrintable(placed.join('\n')));
        QFETCH(int, items);
        QVERIFY(texts.contains(QStringLiteral("Tételek száma: %1  ").arg(items)));
        // Without this, an empty label and an empty printed total would compare equal below.
        QVERIFY(!lbErtek(&w.window).trimmed().isEmpty());
        QFETCH(QString, totalAt);
        // The caption and the amount of the total are the last two texts placed. Taking everything
        // from the third field on keeps the spaces inside the quoted text.
        QCOMPARE(placed.value(placed.size() - 2).section(' ', 0, 0), totalAt);
        QCOMPARE(placed.value(placed.size() - 2).section(' ', 2), QStringLiteral("\"Eladási érték összesen: \""));
        QCOMPARE(placed.last().section(' ', 2), '"' + lbErtek(&w.window) + '"');
    }

    // Closing 1 sells Sör 2, Kóla 4, Víz 5; Kóla is deleted; closing 2 sells
    // Sör 1, Víz 3. Whichever turnover the window shows, the report prints
    // Víz with 8 and its value cells add up to the total it prints.
    void deletedProductInTheTurnoverReport_data()
    {
        QTest::addColumn<QString>("view");
        QTest::newRow("full") << "full";
        QTest::newRow("selected") << "selected";
        QTest::newRow("worker") << "worker";
    }
    void deletedProductInTheTurnoverReport()
    {
        QFETCH(QString, view);
        ScriptedDialogs dialogs;
        writeSettings(1);
        writeUsers({"Admin", "Dora"});
        // Víz is third here and second in the next closing, so adding by position would put its 3
        // onto Kóla's 4. The closings from init() hold no Víz, which keeps the sum at 5 + 3 = 8
        // even in the full view.
        writeClosing("2026", "Dora03102200.zar", {sold("Sör", 2, 350), sold("Kóla", 4, 250), sold("Víz", 5, 120)});
        writeClosing("2026", "Dora03112200.zar", {sold("Sör", 1, 350), sold("Víz", 3, 120)});
        RecordedReport report;
        Window w;
        if (view == u"full") {
            QTest::mouseClick(w.window.findChild<QPushButton*>(QStringLiteral("cmdTeljesForgalom")), Qt::LeftButton);
        } else if (view == u"selected") {
            auto* list = w.window.findChild<QTreeWidget*>(QStringLiteral("ListView2"));
            for (const QString name : {"Dora03102200.zar", "Dora03112200.zar"}) {
                // The position is worked out anew for each name, as the double click before it may
                // have changed the list.
                const QPoint at = list->visualItemRect(list->findItems(name, Qt::MatchExactly, 2).first()).center();
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
                QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
            }
            QTest::mouseClick(w.window.findChild<QPushButton*>(QStringLiteral("ParancsGomb1")), Qt::LeftButton);
        } else {
            auto* combo = w.window.findChild<QComboBox*>(QStringLiteral("cmbDolgozo"));
            combo->showPopup(); // the name chosen from the list with the mouse
            QAbstractItemView* names = combo->view();
            QTRY_VERIFY(names->isVisible());
            // Row 1 is Dora, the second user written above; the check of currentText() proves that
            // the click landed on her name.
            QTest::mouseClick(names->viewport(), Qt::LeftButton, {},
                              names->visualRect(names->model()->index(1, 0)).center());
            QCOMPARE(combo->currentText(), QStringLiteral("Dora"));
        }
        printMenu(&w.window);
        QVERIFY(report.device.ended());
        const QStringList placed = report.placed(1);
        QString vizY;
        for (const QString& p : placed)
            if (p.startsWith(QStringLiteral("12.00 ")) && p.endsWith(QStringLiteral("\"Víz\""))) vizY = p.section(u' ', 1, 1);
        QVERIFY2(!vizY.isEmpty(), qPrintable(placed.join(u'\n')));
        QCOMPARE(lineAt(placed, vizY).value(QStringLiteral("106.00")), QStringLiteral("    8,00"));
        // The value cells stand at x 168.00. The sum must be above 0, or cells that were not found
        // or not readable could match a total that also reads as 0.
        qint64 values = 0;
        for (const QString& p : placed)
            if (p.startsWith(QStringLiteral("168.00 "))) values += printedWhole(p.section(u'"', 1, 1));
        QVERIFY(values > 0);
        QCOMPARE(values, printedWhole(placed.last().section(u'"', 1, 1)));
        QCOMPARE(placed.last().section(u'"', 1, 1), lbErtek(&w.window));
    }

    // Opening the window and printing before any click: the turnover report
    // of an empty list, whose title names the shown year.
    void emptyListAtStart()
    {
        ScriptedDialogs dialogs;
        writeSettings(0);
        RecordedReport report;
        Window w;
        printMenu(&w.window);
        QVERIFY(report.device.ended());
        QCOMPARE(report.texts().value(1), QStringLiteral("    FORGALOM   2026."));
        QVERIFY(report.texts().contains(QStringLiteral("Tételek száma: 0  ")));
    }

    void printerThatCannotBeChosen_data()
    {
        QTest::addColumn<QStringList>("printers");
        QTest::addColumn<int>("printNum");
        QTest::addColumn<QString>("description");
        // PrintNum 1 with a single printer points one past the end, and the message names it
        // counted from 1, as the 2nd.
        QTest::newRow("none installed") << QStringList() << 0 << "Nincs telepített nyomtató.";
        QTest::newRow("PrintNum past the end") << QStringList({"PDF"}) << 1
                                               << "A beállított 2. nyomtató nincs telepítve.";
    }
    void printerThatCannotBeChosen()
    {
        QFETCH(QStringList, printers);
        QFETCH(int, printNum);
        QFETCH(QString, description);
        ScriptedDialogs dialogs;
        writeSettings(std::int16_t(printNum));
        RecordedReport report(printers);
        Window w;
        clickClosing(&w.window, QStringLiteral("Anna03012200.zar"));
        // The answer is scripted before printing, because the error box comes up while the action
        // is still being triggered. pending() at 0 then shows that the box was really asked.
        dialogs.expectMessage(Answer::Ok);
        printMenu(&w.window);
        QCOMPARE(dialogs.pending(), 0);
        QCOMPARE(dialogs.last().message.title, QStringLiteral("!  H I B A  ! "));
        QCOMPARE(dialogs.last().message.text, description + QStringLiteral("\r\nHibakód száma : 68\r\n Ellenőrízze a nyomtatót."));
        QCOMPARE(dialogs.last().message.buttons, Buttons::Ok);
        // A job that was begun and left open would also count as not ended, so the texts are
        // checked as well.
        QVERIFY(!report.device.ended());
        QVERIFY(report.texts().isEmpty());
    }
};

// The test class is declared in this source file, so the moc output is included below for its
// slots to be found.
QTEST_MAIN(TestClosingPrint)
#include "tst_closingprint.moc"
