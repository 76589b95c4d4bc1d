// The chain as a venue and the owner use it: the main window sends each
// completed closing beside the worker (with the cash book as it stood
// before the closing emptied the expenses) and says in its status line what
// waits; "Küldés a központba" tells the result; the central report shows,
// prints and exports its lists.

#include "support/chainfixture.h"
#include "support/startfixture.h"

#include "chain/report.h"
#include "chain/sending.h"
#include "core/cashfile.h"
#include "core/paths.h"
#include "core/settings.h"
#include "support/csvrecords.h"
#include "support/pg/pgserver.h"
#include "support/recordedreport.h"
#include "support/pdfwords.h"
#include "support/printintopdf.h"
#include "print/session.h"
#include "ui/chain/centralreportwindow.h"
#include "ui/chain/centralsender.h"
#include "ui/closing/shifttablemodel.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace pultavo;
using namespace pultavo::test;

namespace {

// findChild searches the whole tree below the window and gives null when no action has that object
// name. The callers trigger the result at once, so a renamed action stops the test there.
QAction* action(QWidget& w, const char* name) { return w.findChild<QAction*>(QString::fromLatin1(name)); }

// Reads through the model with the default display role, so the tests compare the text the user
// sees, such as "10 200 Ft", and not the number behind it.
QString cellText(ui::ShiftTableModel* model, int row, int column)
{
    return model->data(model->index(row, column)).toString();
}

} // namespace

// Each slot builds its own StartFixture, and those that need a database also build a TestChain
// under a name used nowhere else in the class. The server's connection data is the one thing the
// slots share.
class TestChainWindows : public QObject {
    Q_OBJECT
private:
    // Filled once by initTestCase() and then just read. The slots hand it to TestChain or take its
    // port.
    PgServer server_;

private slots:
    // Qt Test runs this before the other slots, and a failure here keeps them from running. So no
    // later slot meets an empty server_.
    void initTestCase()
    {
        // The server is started outside this program, by the ctest fixture. The optional is empty
        // when the test is run by hand without it, and the message then says how to run it.
        const std::optional<PgServer> s = fixtureServer();
        QVERIFY2(s, "no test server: run through ctest (fixture pg_server_start)");
        server_ = *s;
    }

    void closingIsSentBesideTheWorker()
    {
        // The fixture comes first in each slot, before anything is written below dataRoot() and
        // before a window is made.
        StartFixture f;
        TestChain chain(server_, QStringLiteral("mainwindow"));
        QVERIFY(chain.ready());
        const chain::CentralSettings venue = chain.venue(QStringLiteral("bar_a"), QStringLiteral("A bár"));
        // The settings must be on disk before f.open() below, so that the main window knows its
        // central server when the closing is done.
        QVERIFY(chain::writeCentralSettings(dataRoot(), venue));
        // Sör goes from 10 to 7, so 3 are sold at 350, which makes 1050. Bor stays at 5 and adds
        // nothing, so the whole turnover of the closing is 1050.
        f.writeProducts({Product{QStringLiteral("Sör"), 10, 0, 10, 7, 3, 350, 1050},
                         Product{QStringLiteral("Bor"), 5, 0, 5, 5, 0, 900, 0}});
        QVERIFY(!appendCashEntry(dataRoot(), CashBook::Kiadasok, CashEntry{QStringLiteral("2026.03.05"), 1500, QStringLiteral("Jég")}).failed());
        // With KiadasDel set to 1 the closing empties the expenses. Without it the later check
        // could not tell a cash book read before the closing from one read after it.
        QVERIFY(updateSettings(dataRoot(), [](BeallitasRekord& r) { r.KiadasDel = 1; }));
        // The answers are queued before the closing starts and are used up in order: first Yes to
        // the question, then the input box is cancelled.
        f.dialogs.expectMessage(Answer::Yes).expectInput(std::nullopt);
        ui::Start& w = f.open();
        f.type("txNapok", QStringLiteral("1"));
        // Enter in the days box is what sets off the closing. The scripted dialogs are answered
        // while this call runs.
        f.enter("txNapok");
        QVERIFY(w.zarasKesz());
        QCOMPARE(cashEntryCount(dataRoot(), CashBook::Kiadasok), 0); // the closing emptied the expenses
        // The sending runs beside the window, so the database may be asked about the closing only
        // after the sender has come to rest.
        w.centralSender()->waitUntilIdle();

        // The file name carries the worker, then month, day, hour and minute: Pista, 03.05, 22:07.
        // It is also the key by which the rows are found in the central table.
        const QString name = QStringLiteral("Pista03052207.zar");
        QCOMPARE(chain.scalar(QStringLiteral("SELECT count(*) FROM pultavo.closing WHERE file_name = ?"), {name}).toInt(), 1);
        // The local book is empty by now, yet the centre has the 1500 of the ice. This proves that
        // the expenses were taken before the closing cleared them.
        QCOMPARE(chain.scalar(QStringLiteral("SELECT expenses FROM pultavo.closing WHERE file_name = ?"), {name}).toInt(), 1500);
        // The column holds the amount in the raw whole-number form of the currency type, so the
        // expected 1050 goes through cur() and raw() and is not compared as plain forints.
        QCOMPARE(chain.scalar(QStringLiteral("SELECT sales FROM pultavo.closing WHERE file_name = ?"), {name}).toLongLong(),
                 cur(1050).raw());
        const auto* status = w.findChild<QLabel*>(QStringLiteral("lbKozpont"));
        QVERIFY(status);
        // Just the beginning is compared, because the text goes on inside the bracket with
        // something this test doesn't fix.
        QVERIFY2(status->text().startsWith(QStringLiteral("Központ: minden zárás elküldve (")), qPrintable(status->text()));
    }

    void sendByHandTellsTheResult()
    {
        StartFixture f;
        TestChain chain(server_, QStringLiteral("byhand"));
        QVERIFY(chain.ready());
        chain::CentralSettings s = chain.venue(QStringLiteral("bar_a"), QStringLiteral("A bár"));
        // The rest of the settings stays valid, so the port is the sole reason for the failure,
        // and the same record can be mended further down.
        s.port = 1; // nothing listens there
        QVERIFY(chain::writeCentralSettings(dataRoot(), s));
        ui::Start& w = f.open();
        // Opening the window already starts an attempt. No dialog is scripted for it, as a failure
        // the worker didn't ask for is told in the status line alone.
        w.centralSender()->waitUntilIdle();
        const auto* status = w.findChild<QLabel*>(QStringLiteral("lbKozpont"));
        QVERIFY(status);
        QCOMPARE(status->text(), QStringLiteral("Központ nem érhető el"));

        // The same failure asked for from the menu must answer with a message box, so one Ok is
        // queued before the trigger.
        f.dialogs.expectMessage(Answer::Ok);
        action(w, "mnuKuldesKozpontba")->trigger();
        w.centralSender()->waitUntilIdle();
        // last() is the newest dialog, so title, icon and text all belong to the send just asked
        // for. The text names host and port, which lets the owner spot a wrong setting.
        QCOMPARE(f.dialogs.last().message.title, QStringLiteral("Küldés a központba"));
        QCOMPARE(f.dialogs.last().message.icon, Icon::Exclamation);
        QVERIFY(f.dialogs.last().message.text.startsWith(QStringLiteral("A központi kiszolgáló nem érhető el: 127.0.0.1:1")));

        s.port = server_.port;
        // The window stays open while the settings change on disk. The next send reaches the
        // server, which shows that the sender doesn't hold on to the settings it started with.
        QVERIFY(chain::writeCentralSettings(dataRoot(), s));
        f.dialogs.expectMessage(Answer::Ok);
        action(w, "mnuKuldesKozpontba")->trigger();
        w.centralSender()->waitUntilIdle();
        // No closing was made in this test, so there is nothing to send. Reaching the server with
        // nothing waiting counts as success and is told with the information icon.
        QCOMPARE(f.dialogs.last().message.icon, Icon::Information);
        QVERIFY2(f.dialogs.last().message.text.startsWith(QStringLiteral("A központ naprakész.")),
                 qPrintable(f.dialogs.last().message.text));
    }

    void reportShownPrintedAndExported()
    {
        StartFixture f;
        TestChain chain(server_, QStringLiteral("reportwindow"));
        QVERIFY(chain.ready());
        Venue a, b;
        a.join(chain.venue(QStringLiteral("bar_a"), QStringLiteral("Tópart")));
        // The name has no year in it, so the year is passed separately. Sör goes from 20 to 10
        // with 8 sold, so 2 are missing. The turnover is 8 × 500 + 1 × 1200 = 5200.
        a.writeClosing(2026, QStringLiteral("Kati03052207.zar"),
                       {product(QStringLiteral("Sör"), 20, 10, 8, 500), product(QStringLiteral("Bor"), 5, 4, 1, 1200)});
        // send() must report one stored closing before the report is opened, or the sums below
        // would fail for a reason that has nothing to do with the window.
        QCOMPARE(a.send().stored, 1);
        b.join(chain.venue(QStringLiteral("bar_b"), QStringLiteral("Állomás")));
        // Here 30 to 20 matches the 10 sold, so this venue has no shortage. It adds 10 × 500 =
        // 5000 in another month, which gives the month filter something to leave out.
        b.writeClosing(2026, QStringLiteral("Zoli04012200.zar"), {product(QStringLiteral("Sör"), 30, 20, 10, 500)});
        QCOMPARE(b.send().stored, 1);
        // The owner's machine: its own folders, the report login.
        QVERIFY(chain::writeCentralSettings(dataRoot(), chain.reportLogin(QStringLiteral("tulaj"))));

        // The lists are filled by the time the constructor returns. The checks follow with no wait
        // and no click.
        ui::CentralReportWindow w;
        QCOMPARE(w.filter().year, 2026);
        ui::ShiftTableModel* venues = w.venueModel();
        QCOMPARE(venues->rowCount(), 3); // two venues and the chain's total
        // Állomás with 5000 stands before Tópart with 5200, so the venues are not listed by
        // falling turnover. The total comes after them.
        QCOMPARE(cellText(venues, 0, 0), QStringLiteral("Állomás"));
        QCOMPARE(cellText(venues, 1, 0), QStringLiteral("Tópart"));
        QCOMPARE(cellText(venues, 2, 0), QStringLiteral("Összesen"));
        // 5200 from Tópart and 5000 from Állomás.
        QCOMPARE(cellText(venues, 2, 3), QStringLiteral("10 200 Ft"));
        QCOMPARE(cellText(venues, 1, 4), QStringLiteral("1 000 Ft")); // two beers short at 500
        ui::ShiftTableModel* products = w.productModel();
        QCOMPARE(cellText(products, 0, 1), QStringLiteral("Sör"));
        // Sör was sold in both venues, 8 + 10 = 18, and is one row here. The 2 in column 4 is the
        // shortage of Tópart carried into the chain's sum.
        QCOMPARE(cellText(products, 0, 2), QStringLiteral("18,00"));
        QCOMPARE(cellText(products, 0, 4), QStringLiteral("2"));
        QCOMPARE(w.turnoverModel()->rowCount(), 2);
        // The later month comes first: April in row 0, before March.
        QCOMPARE(cellText(w.turnoverModel(), 0, 1), QStringLiteral("április"));
        QCOMPARE(w.shortageModel()->rowCount(), 2);

        // A month: April holds Állomás alone.
        w.findChild<QComboBox*>(QStringLiteral("monthBox"))->setCurrentIndex(4);
        // With a single venue left there is no total row, so the count falls from 3 to 1 and not
        // to 2.
        QCOMPARE(venues->rowCount(), 1);
        QCOMPARE(cellText(venues, 0, 0), QStringLiteral("Állomás"));
        // Entry 0 is the whole year. It must be set back before printing, as the printed list is
        // expected to hold Tópart and the total again.
        w.findChild<QComboBox*>(QStringLiteral("monthBox"))->setCurrentIndex(0);

        auto* tabs = w.findChild<QTabWidget*>(QStringLiteral("tabs"));
        // The print and export buttons work on the list of the chosen tab, so the tab is set
        // before either click.
        tabs->setCurrentIndex(1);
        {
            // The recorder lives just for this block, so it takes in the printing and is gone
            // before the export begins.
            RecordedReport report;
            w.findChild<QPushButton*>(QStringLiteral("printButton"))->click();
            const QStringList texts = report.texts();
            QVERIFY2(texts.contains(QStringLiteral("    KÖZPONTI KIMUTATÁS   2026.")), qPrintable(texts.join(u'|')));
            QVERIFY(texts.contains(QStringLiteral("    Egységek")));
            QVERIFY(texts.contains(QStringLiteral("Tópart")));
            QVERIFY(texts.contains(QStringLiteral("Összesen")));
        }
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("egysegek.csv"));
        // The answer holds the path and the chosen file type, and must be queued before the click
        // that opens the save dialog.
        f.dialogs.expectSaveFile(SaveFileAnswer{path, 1});
        w.findChild<QPushButton*>(QStringLiteral("exportButton"))->click();
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const std::optional<QList<QStringList>> rows = csvRecords(file.readAll());
        QVERIFY(rows);
        // The records are joined again with semicolons of the test's own, so the checks below read
        // fields in a row and don't depend on how the file separates or quotes them.
        const QString all = [&] {
            QStringList lines;
            for (const QStringList& r : *rows) lines << r.join(u';');
            return lines.join(u'\n');
        }();
        QVERIFY2(all.contains(QStringLiteral("Egység;Zárások;Napok;Forgalom;Hiány értéke;Többlet értéke")), qPrintable(all));
        // One closing on one day for Tópart. The line is cut before the amounts, so their form in
        // the file is not fixed here.
        QVERIFY2(all.contains(QStringLiteral("Tópart;1;1;")), qPrintable(all));
    }

    // The report through the real printer into a PDF: the words on the page.
    void reportPrintedIntoAPdf()
    {
        StartFixture f;
        TestChain chain(server_, QStringLiteral("reportpdf"));
        QVERIFY(chain.ready());
        Venue a;
        a.join(chain.venue(QStringLiteral("bar_a"), QStringLiteral("Tópart")));
        a.writeClosing(2026, QStringLiteral("Kati03052207.zar"),
                       {product(QStringLiteral("Sör"), 20, 10, 8, 500), product(QStringLiteral("Pálinka"), 5, 4, 1, 1200)});
        QCOMPARE(a.send().stored, 1);
        QVERIFY(chain::writeCentralSettings(dataRoot(), chain.reportLogin(QStringLiteral("tulaj"))));
        QVERIFY(useNewInstallationFaces());
        const QString path = f.env.workingDir() + QStringLiteral("/kimutatas.pdf");
        {
            // The printer redirection is made before the window and therefore destroyed after it.
            // Both are gone at the closing brace, before the PDF is read.
            const PrintIntoPdf printer(path);
            ui::CentralReportWindow w;
            // Tab 2 is the list of best products, whose heading "Legjobb termékek" is looked for
            // on the page.
            w.findChild<QTabWidget*>(QStringLiteral("tabs"))->setCurrentIndex(2);
            w.findChild<QPushButton*>(QStringLiteral("printButton"))->click();
        }
        const PdfText pdf = readPdf(path);
        QVERIFY(pdf.ok);
        QCOMPARE(pdf.pages, 1);
        QStringList words;
        for (const PdfWord& word : pdf.words) words << word.text;
        // 8 Sör at 500 give "8,00" and "4 000 Ft". The page is split into words, so a text with
        // spaces in it may be found just in the joined line, which is why both ways are tried.
        for (const char* expected : {"KÖZPONTI", "KIMUTATÁS", "2026.", "Legjobb", "termékek", "Sör", "Pálinka", "8,00", "4 000 Ft"})
            QVERIFY2(words.contains(QString::fromUtf8(expected)) || words.join(u' ').contains(QString::fromUtf8(expected)),
                     expected);
    }

    // Without a server the window tells why and shows empty lists.
    void reportWithoutServer()
    {
        StartFixture f;
        chain::CentralSettings s;
        s.host = QStringLiteral("127.0.0.1");
        s.port = 1;
        // Any filled-in values will do: the connection fails at the port, before a database or
        // user name could matter.
        s.database = s.user = s.venue = QStringLiteral("x");
        QVERIFY(chain::writeCentralSettings(dataRoot(), s));
        // Queued before the window is made, because the constructor itself runs the report and
        // shows the error.
        f.dialogs.expectMessage(Answer::Ok);
        ui::CentralReportWindow w;
        QCOMPARE(f.dialogs.last().message.title, QStringLiteral("! HIBA !"));
        QVERIFY(f.dialogs.last().message.text.startsWith(QStringLiteral("A központi kiszolgáló nem érhető el: 127.0.0.1:1")));
        // Not even a total row appears, and the summary says that no report was made, so a failure
        // can't be taken for a year without sales.
        QCOMPARE(w.venueModel()->rowCount(), 0);
        QCOMPARE(w.findChild<QLabel*>(QStringLiteral("summary"))->text(), QStringLiteral("A kimutatás nem készült el."));
    }
};

// Makes a main() with a QApplication, which widgets need. The .moc include after it is required
// because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestChainWindows)
#include "tst_chainwindows.moc"
