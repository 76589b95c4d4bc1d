// The chain as a venue and the owner use it: the main window sends each
// completed closing beside the worker (with the cash book as it stood
// before the closing emptied the expenses) and says in its status line what
// waits; "Küldés a központba" tells the result; the central report shows,
// prints and exports its lists.

#include "support/chainfixture.h"
#include "support/startfixture.h"

#include "backup/backup.h"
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
#include <QProgressBar>
#include <QTest>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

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

QString statusLine(ui::Start& w)
{
    const auto* status = w.findChild<QLabel*>(QStringLiteral("lbKozpont"));
    return status ? status->text() : QString();
}

// Settings of a server at 127.0.0.1 that has no chain: nothing listens at
// port 1, or the port given answers as the test makes it.
chain::CentralSettings nowhere(int port = 1)
{
    chain::CentralSettings s;
    s.host = QStringLiteral("127.0.0.1");
    s.port = port;
    s.database = s.user = s.venue = QStringLiteral("x");
    return s;
}

// The running program joined to the chain while its server is away:
// nothing listens at the port of its settings.
chain::CentralSettings joinWhileAway(TestChain& chain)
{
    chain::CentralSettings s = chain.venue(QStringLiteral("bar_a"), QStringLiteral("A bár"));
    s.port = 1;
    if (!chain::writeCentralSettings(dataRoot(), s)) qWarning("the settings were not written");
    return s;
}

// A closing file of the running program, written as a venue writes it.
void writeClosing(const QString& fileName, int seed)
{
    Venue venue;
    const chain::ClosingKey key = venue.writeClosing(2026, fileName, closingOf(seed));
    const QString folder = dataRoot().inProgramDir(QStringLiteral("2026"));
    QDir().mkpath(folder);
    QVERIFY(QFile::copy(venue.closingPath(key), folder + u'/' + fileName));
}

// A port of 127.0.0.1 where the system takes every connection and no one
// ever answers: the socket listens, and nothing accepts or reads.
class SilentServer {
public:
    SilentServer() : fd_(::socket(AF_INET, SOCK_STREAM, 0))
    {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof a;
        if (fd_ >= 0 && ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && ::listen(fd_, 16) == 0
            && ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &size) == 0)
            port_ = ntohs(a.sin_port);
    }
    ~SilentServer()
    {
        if (fd_ >= 0) ::close(fd_);
    }
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;
    int port() const { return port_; }

private:
    int fd_;
    int port_ = 0;
};

int modeOf(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
}

} // namespace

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
        chain::CentralSettings s = joinWhileAway(chain);
        ui::Start& w = f.open();
        w.centralSender()->waitUntilIdle();
        const auto* status = w.findChild<QLabel*>(QStringLiteral("lbKozpont"));
        QVERIFY(status);
        QCOMPARE(status->text(), QStringLiteral("Központ nem érhető el"));

        f.dialogs.expectMessage(Answer::Ok);
        action(w, "mnuKuldesKozpontba")->trigger();
        w.centralSender()->waitUntilIdle();
        QCOMPARE(f.dialogs.last().message.title, QStringLiteral("Küldés a központba"));
        QCOMPARE(f.dialogs.last().message.icon, Icon::Exclamation);
        QVERIFY(f.dialogs.last().message.text.startsWith(QStringLiteral("A központi kiszolgáló nem érhető el: 127.0.0.1:1")));

        s.port = server_.port;
        QVERIFY(chain::writeCentralSettings(dataRoot(), s));
        f.dialogs.expectMessage(Answer::Ok);
        action(w, "mnuKuldesKozpontba")->trigger();
        w.centralSender()->waitUntilIdle();
        QCOMPARE(f.dialogs.last().message.icon, Icon::Information);
        QVERIFY2(f.dialogs.last().message.text.startsWith(QStringLiteral("A központ naprakész.")),
                 qPrintable(f.dialogs.last().message.text));
    }

    // The server away at the start: the closing waits, and a send is tried
    // again in the background; once the server is back the status line
    // says so without a closing or a send by hand.
    void statusLineCatchesUpWhenTheServerIsBack()
    {
        StartFixture f;
        TestChain chain(server_, QStringLiteral("retry"));
        QVERIFY(chain.ready());
        chain::CentralSettings s = joinWhileAway(chain);
        writeClosing(QStringLiteral("Kati03042200.zar"), 1);
        ui::Start& w = f.open();
        w.centralSender()->waitUntilIdle();
        QCOMPARE(statusLine(w), QStringLiteral("Központ nem érhető el – 1 zárás vár küldésre"));
        QVERIFY(w.centralSender()->retryPlanned());

        s.port = server_.port; // the server is back
        QVERIFY(chain::writeCentralSettings(dataRoot(), s));
        w.centralSender()->setRetryInterval(10);
        QTRY_VERIFY2(statusLine(w).startsWith(QStringLiteral("Központ: minden zárás elküldve (")), qPrintable(statusLine(w)));
        QCOMPARE(chain.scalar(QStringLiteral("SELECT count(*) FROM pultavo.closing")).toInt(), 1);
        QVERIFY(!w.centralSender()->retryPlanned()); // nothing waits: no more tries
    }

    // A closing deleted in the closings window goes to the store (marked
    // deleted) once the window closes, and the status line says so.
    void deletionSentWhenTheClosingsWindowCloses()
    {
        StartFixture f;
        f.logInUserWithoutRights(4);
        TestChain chain(server_, QStringLiteral("deleted"));
        QVERIFY(chain.ready());
        QVERIFY(chain::writeCentralSettings(dataRoot(), chain.venue(QStringLiteral("bar_a"), QStringLiteral("A bár"))));
        writeClosing(QStringLiteral("Kati03042200.zar"), 1);
        ui::Start& w = f.open();
        w.centralSender()->waitUntilIdle();
        QCOMPARE(chain.scalar(QStringLiteral("SELECT count(*) FROM pultavo.closing WHERE deleted_at IS NULL")).toInt(), 1);

        onNextModal([](QWidget* modal) {
            // As the window's deletion does: the file goes.
            QVERIFY(QFile::remove(dataRoot().inProgramDir(QStringLiteral("2026/Kati03042200.zar"))));
            modal->close();
        });
        action(w, "mnuZarasok")->trigger();
        w.centralSender()->waitUntilIdle();
        QCOMPARE(chain.scalar(QStringLiteral("SELECT count(*) FROM pultavo.closing WHERE deleted_at IS NOT NULL")).toInt(), 1);
        QVERIFY2(statusLine(w).startsWith(QStringLiteral("Központ: minden zárás elküldve (")), qPrintable(statusLine(w)));
    }

    // A restore brings back an archive without the closing made after it:
    // the store marks that closing deleted at once, and the status line
    // tells the store as it is after the restore.
    void restoreSentAtOnce()
    {
        StartFixture f;
        f.logInUserWithoutRights();
        TestChain chain(server_, QStringLiteral("restore"));
        QVERIFY(chain.ready());
        QVERIFY(chain::writeCentralSettings(dataRoot(), chain.venue(QStringLiteral("bar_a"), QStringLiteral("A bár"))));
        writeClosing(QStringLiteral("Kati03042200.zar"), 1);
        QVERIFY(backup::makeBackup(dataRoot(), *backup::backupFolder(dataRoot())).ok);
        writeClosing(QStringLiteral("Zoli03052200.zar"), 2);
        ui::Start& w = f.open();
        w.centralSender()->waitUntilIdle();
        QCOMPARE(chain.scalar(QStringLiteral("SELECT count(*) FROM pultavo.closing WHERE deleted_at IS NULL")).toInt(), 2);

        f.dialogs.expectPassword(QStringLiteral("4321")).expectChoose(0).expectMessage(Answer::Yes).expectMessage(Answer::Ok);
        action(w, "mnuVisszaallitas")->trigger();
        QCOMPARE(f.dialogs.last().message.text, QStringLiteral("Az adatok visszaállítva."));
        w.centralSender()->waitUntilIdle();
        QCOMPARE(chain.scalar(QStringLiteral("SELECT file_name FROM pultavo.closing WHERE deleted_at IS NOT NULL")).toString(),
                 QStringLiteral("Zoli03052200.zar"));
        QVERIFY2(statusLine(w).startsWith(QStringLiteral("Központ: minden zárás elküldve (")), qPrintable(statusLine(w)));
    }

    // An installer's Pultavo.ini with the password, readable by everyone:
    // the start leaves it to its owner.
    void passwordFileNarrowedAtStart()
    {
        StartFixture f;
        chain::CentralSettings s = nowhere();
        s.password = QStringLiteral("Titok-4711");
        QVERIFY(chain::writeCentralSettings(dataRoot(), s));
        const QString ini = chain::settingsFile(dataRoot());
        QVERIFY(::chmod(QFile::encodeName(ini).constData(), 0644) == 0);
        ui::Start& w = f.open();
        QCOMPARE(modeOf(ini), 0600);
        w.centralSender()->waitUntilIdle();
        QCOMPARE(*chain::readCentralSettings(dataRoot()), s);
    }

    // A server that takes the connection and never answers: the window is
    // up at once and shows that it waits; "Leállítás" stops the wait, and
    // the query, which gives up after its connect time, tells nothing more.
    void reportAskedBesideTheWindow()
    {
        StartFixture f;
        const SilentServer silent;
        QVERIFY(silent.port() > 0);
        const chain::CentralSettings s = nowhere(silent.port());
        QVERIFY(chain::writeCentralSettings(dataRoot(), s));
        ui::CentralReportWindow w;
        QVERIFY(w.loading());
        auto* stop = w.findChild<QPushButton*>(QStringLiteral("stopButton"));
        auto* summary = w.findChild<QLabel*>(QStringLiteral("summary"));
        QVERIFY(!stop->isHidden() && stop->isEnabled());
        QVERIFY(!w.findChild<QProgressBar*>(QStringLiteral("waitBar"))->isHidden());
        QCOMPARE(summary->text(), QStringLiteral("A kimutatás készül…"));
        stop->click();
        QVERIFY(!w.loading());
        QVERIFY(stop->isHidden());
        QVERIFY(w.findChild<QProgressBar*>(QStringLiteral("waitBar"))->isHidden());
        QCOMPARE(summary->text(), QStringLiteral("A lekérdezés leállítva."));
        w.waitForQueries();
        QCOMPARE(f.dialogs.asked().size(), 0);
        QCOMPARE(summary->text(), QStringLiteral("A lekérdezés leállítva."));
        // The connection to such a server gives up in the time given.
        const chain::ReportResult r = chain::loadReport(s, {2026, 0, 50}, 2);
        QVERIFY(!r.report);
        QVERIFY2(r.problem.startsWith(QStringLiteral("A központi kiszolgáló nem érhető el: 127.0.0.1:")), qPrintable(r.problem));
    }

    void reportShownPrintedAndExported()
    {
        StartFixture f;
        TestChain chain(server_, QStringLiteral("reportwindow"));
        QVERIFY(chain.ready());
        Venue a, b;
        a.join(chain.venue(QStringLiteral("bar_a"), QStringLiteral("Tópart")));
        a.writeClosing(2026, QStringLiteral("Kati03052207.zar"),
                       {product(QStringLiteral("Sör"), 20, 10, 8, 500), product(QStringLiteral("Bor"), 5, 4, 1, 1200)});
        QCOMPARE(a.send().stored, 1);
        b.join(chain.venue(QStringLiteral("bar_b"), QStringLiteral("Állomás")));
        b.writeClosing(2026, QStringLiteral("Zoli04012200.zar"), {product(QStringLiteral("Sör"), 30, 20, 10, 500)});
        QCOMPARE(b.send().stored, 1);
        // The owner's machine: its own folders, the report login.
        QVERIFY(chain::writeCentralSettings(dataRoot(), chain.reportLogin(QStringLiteral("tulaj"))));

        ui::CentralReportWindow w;
        w.waitForQueries();
        QCOMPARE(w.filter().year, 2026);
        ui::ShiftTableModel* venues = w.venueModel();
        QCOMPARE(venues->rowCount(), 3); // two venues and the chain's total
        QCOMPARE(cellText(venues, 0, 0), QStringLiteral("Állomás"));
        QCOMPARE(cellText(venues, 1, 0), QStringLiteral("Tópart"));
        QCOMPARE(cellText(venues, 2, 0), QStringLiteral("Összesen"));
        QCOMPARE(cellText(venues, 2, 3), QStringLiteral("10 200 Ft"));
        QCOMPARE(cellText(venues, 1, 4), QStringLiteral("1 000 Ft")); // two beers short at 500
        ui::ShiftTableModel* products = w.productModel();
        QCOMPARE(cellText(products, 0, 1), QStringLiteral("Sör"));
        QCOMPARE(cellText(products, 0, 2), QStringLiteral("18,00"));
        QCOMPARE(cellText(products, 0, 4), QStringLiteral("2"));
        QCOMPARE(w.turnoverModel()->rowCount(), 2);
        QCOMPARE(cellText(w.turnoverModel(), 0, 1), QStringLiteral("április"));
        QCOMPARE(w.shortageModel()->rowCount(), 2);

        // A month: April holds Állomás alone.
        w.findChild<QComboBox*>(QStringLiteral("monthBox"))->setCurrentIndex(4);
        w.waitForQueries();
        QCOMPARE(venues->rowCount(), 1);
        QCOMPARE(cellText(venues, 0, 0), QStringLiteral("Állomás"));
        w.findChild<QComboBox*>(QStringLiteral("monthBox"))->setCurrentIndex(0);
        w.waitForQueries();

        auto* tabs = w.findChild<QTabWidget*>(QStringLiteral("tabs"));
        tabs->setCurrentIndex(1);
        {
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
        f.dialogs.expectSaveFile(SaveFileAnswer{path, 1});
        w.findChild<QPushButton*>(QStringLiteral("exportButton"))->click();
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const std::optional<QList<QStringList>> rows = csvRecords(file.readAll());
        QVERIFY(rows);
        const QString all = [&] {
            QStringList lines;
            for (const QStringList& r : *rows) lines << r.join(u';');
            return lines.join(u'\n');
        }();
        QVERIFY2(all.contains(QStringLiteral("Egység;Zárások;Napok;Forgalom;Hiány értéke;Többlet értéke")), qPrintable(all));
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
            const PrintIntoPdf printer(path);
            ui::CentralReportWindow w;
            w.waitForQueries();
            w.findChild<QTabWidget*>(QStringLiteral("tabs"))->setCurrentIndex(2);
            w.findChild<QPushButton*>(QStringLiteral("printButton"))->click();
        }
        const PdfText pdf = readPdf(path);
        QVERIFY(pdf.ok);
        QCOMPARE(pdf.pages, 1);
        QStringList words;
        for (const PdfWord& word : pdf.words) words << word.text;
        for (const char* expected : {"KÖZPONTI", "KIMUTATÁS", "2026.", "Legjobb", "termékek", "Sör", "Pálinka", "8,00", "4 000 Ft"})
            QVERIFY2(words.contains(QString::fromUtf8(expected)) || words.join(u' ').contains(QString::fromUtf8(expected)),
                     expected);
    }

    // Without a server the window tells why and shows empty lists.
    void reportWithoutServer()
    {
        StartFixture f;
        const chain::CentralSettings s = nowhere();
        QVERIFY(chain::writeCentralSettings(dataRoot(), s));
        f.dialogs.expectMessage(Answer::Ok);
        ui::CentralReportWindow w;
        w.waitForQueries();
        QCOMPARE(f.dialogs.last().message.title, QStringLiteral("! HIBA !"));
        QVERIFY(f.dialogs.last().message.text.startsWith(QStringLiteral("A központi kiszolgáló nem érhető el: 127.0.0.1:1")));
        QCOMPARE(w.venueModel()->rowCount(), 0);
        QCOMPARE(w.findChild<QLabel*>(QStringLiteral("summary"))->text(), QStringLiteral("A kimutatás nem készült el."));
    }
};

// Makes a main() with a QApplication, which widgets need. The .moc include after it is required
// because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestChainWindows)
#include "tst_chainwindows.moc"
