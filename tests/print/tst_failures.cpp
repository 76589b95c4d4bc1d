// The printer that fails: no printer, PrintNum past the end, a failure
// while drawing. The grid reports show NyomtatoHiba, the line reports return
// the failure; in every case the job is cancelled and nothing is sent. The
// printer choice and the font state that outlast a report.

#include "printfixture.h"

#include "core/hibauzenet.h"
#include "print/cashlist.h"
#include "print/intakelist.h"
#include "print/stocklists.h"
#include "print/turnover.h"

#include "core/cashfile.h"
#include "support/failingfileops.h"
#include "support/scripteddialogs.h"
#include "support/testenv.h"

#include <QTest>
#include <functional>
#include <memory>

using namespace pultavo;
using namespace pultavo::print;
using namespace pultavo::test;

namespace {

using Report = std::function<PrintResult(RecordingDevice&)>;

// Every report family with a fixture large enough for two pages.
QList<std::pair<QString, Report>> reports(const QList<int>& recs)
{
    // Sixty equal rows force a second page, since a grid page holds 57. The amounts are raw
    // multiples of Currency::Scale, one for nyito and two for fogyas; the other figures keep their
    // defaults.
    TurnoverInput turnover;
    turnover.shown.kind = closing::ViewKind::Single;
    closing::ProductRow sor;
    sor.name = QStringLiteral("Sör");
    sor.nyito = Currency::fromRaw(Currency::Scale);
    sor.fogyas = Currency::fromRaw(2 * Currency::Scale);
    for (int i = 0; i < 60; ++i) turnover.shown.rows << sor;
    turnover.shown.napok = 1;
    IntakeListInput intake;
    // The quantity is finished text, padded on the left to nine characters, in the same form as
    // intakeInput in tst_reports.cpp builds it.
    for (int i = 0; i < 60; ++i) intake.rows << IntakeRow{QStringLiteral("Kóla"), QStringLiteral("db"),
                                                          QStringLiteral("     1,00"), QStringLiteral("2026.03.05")};
    // The two empty strings are the totals, which these tests do not look at.
    CashListInput cash{CashList::Expenses, QStringList(60, QStringLiteral("2026.03.05   100 tej")), {}, {}};
    const QString worker = QStringLiteral("Csapos");
    // The lambdas capture by value, so they stay usable after this function's locals are gone. The
    // names are more than labels: isLineReport and printNumPastTheEnd compare them, so a renamed
    // entry must be renamed there too. Each call gets its device from the test, which can then run
    // the same report on a clean and on a failing one.
    return {
        {"nyito", [=](RecordingDevice& d) { return printStockList(dataRoot(), StockList::Opening, recs, worker, d); }},
        {"zaro", [=](RecordingDevice& d) { return printStockList(dataRoot(), StockList::Closing, recs, worker, d); }},
        {"ures", [=](RecordingDevice& d) { return printStockList(dataRoot(), StockList::Empty, recs, worker, d); }},
        {"beszerzendo",
         [=](RecordingDevice& d) { return printStockList(dataRoot(), StockList::Shopping, recs, worker, d); }},
        {"egy zaras", [=](RecordingDevice& d) { return printSingleClosing(turnover, d); }},
        {"forgalom", [=](RecordingDevice& d) { return tobbNapPrint(turnover, d); }},
        {"vetelezesek", [=](RecordingDevice& d) { return printIntakeList(intake, d); }},
        {"kiadasok", [=](RecordingDevice& d) { return printCashList(cash, d); }},
    };
}

// Every other name counts as a grid report, so a new line report in reports() has to be added here
// for checkFailureMessage to expect the right box.
bool isLineReport(const QString& name) { return name == u"vetelezesek" || name == u"kiadasok"; }

// Counts in step with the device's failAt: a report made to fail at call 40 must leave 39 here.
// Other kinds, such as Font, are left out, or the two numberings would drift apart.
int drawingCalls(const RecordingDevice& d)
{
    int n = 0;
    for (const DrawCall& c : d.calls())
        n += c.kind == DrawCall::Text || c.kind == DrawCall::Line || c.kind == DrawCall::NewPage
             || c.kind == DrawCall::End;
    return n;
}

// Joins description, code and hint with Crlf; code 482, for instance, gives "Hibakód száma : 482"
// as the middle part. The wording is spelled out here, so a change in the program's text shows up
// as a failure.
QString hibaText(const QString& description, int code)
{
    return description + Crlf + QStringLiteral("Hibakód száma : ") + QString::number(code) + Crlf
           + QStringLiteral(" Ellenőrízze a nyomtatót.");
}

// The one message of a failed report: the printer error box of a grid
// report, the run-time error message of a line report.
void checkFailureMessage(const ScriptedDialogs& dialogs, const QString& name, const QString& description, int code)
{
    const MessageRequest& shown = dialogs.last().message;
    QCOMPARE(shown.buttons, Buttons::Ok);
    // The two boxes differ in their titles too, by nothing but the blanks: single ones around "H I
    // B A" for a line report, double ones for a grid report. The comparison is exact.
    if (isLineReport(name)) {
        QCOMPARE(shown.text, hibaUzenetText(FailureCode{code, description}));
        QCOMPARE(shown.title, QStringLiteral("! H I B A ! "));
    } else {
        QCOMPARE(shown.text, hibaText(description, code));
        QCOMPARE(shown.title, QStringLiteral("!  H I B A  ! "));
    }
}

} // namespace

// Runs the list from reports() through each kind of failure, one new device and one new dialog
// script per report, so that calls and messages of one report cannot be taken for those of the
// next.
class TestFailures : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        // The environment comes first because the settings and products below are written to its
        // dataRoot(). QTest calls init before every data row, so each row starts with 60 products
        // and the same settings.
        env_ = std::make_unique<TestEnv>();
        // Printer choice and font outlast a report within the process; without this a test would
        // inherit them from the one before.
        resetSession();
        writeSettings(0, 0);
        recs_ = writeProducts(60);
    }
    // Drops the environment before the next init builds its own, so two never exist at once; QTest
    // calls this after a failed test as well.
    void cleanup() { env_.reset(); }

    void printNumPastTheEnd_data();
    void printNumPastTheEnd();
    void noPrinterInstalled();
    void failureWhileDrawing_data();
    void failureWhileDrawing();
    void unreadableRecord();
    void unreadableExpenses();
    void printerChoiceLastsTheRun();
    void fontStateCarriesOver();

private:
    std::unique_ptr<TestEnv> env_;
    QList<int> recs_;
};

// PrintNum counts from 0 and the message from 1: PrintNum 2 is reported as the 3rd printer, -1 as
// the 0th. With an empty printer list the message names no number at all.
void TestFailures::printNumPastTheEnd_data()
{
    QTest::addColumn<int>("printNum");
    QTest::addColumn<int>("installed");
    QTest::addColumn<QString>("description");
    QTest::newRow("PrintNum 2 of two printers") << 2 << 2 << "A beállított 3. nyomtató nincs telepítve.";
    QTest::newRow("negative PrintNum") << -1 << 2 << "A beállított 0. nyomtató nincs telepítve.";
    QTest::newRow("no printer at all") << 0 << 0 << "Nincs telepített nyomtató.";
}

void TestFailures::printNumPastTheEnd()
{
    QFETCH(int, printNum);
    QFETCH(int, installed);
    QFETCH(QString, description);
    writeSettings(0, std::int16_t(printNum));
    for (const auto& [name, report] : reports(recs_)) {
        if (name == u"kiadasok") continue; // chooses no printer of its own
        RecordingDevice device;
        // Keeps the first printers of the device's list; 0 leaves the list empty.
        device.installed = device.installed.mid(0, installed);
        ScriptedDialogs dialogs;
        dialogs.expectMessage(Answer::Ok);
        const PrintResult result = report(device);
        QVERIFY2(!result.printed && result.failure, qPrintable(name));
        QCOMPARE(result.failure->code, 68);
        QCOMPARE(result.failure->description, description);
        // The choice of printer fails before anything reaches the device, so not even a font call
        // may be recorded.
        QVERIFY2(device.calls().isEmpty(), qPrintable(name + ": " + device.listing()));
        checkFailureMessage(dialogs, name, description, 68);
    }
}

void TestFailures::noPrinterInstalled()
{
    // With -1 the system's default printer is wanted, not a numbered one. Here the cash book list
    // takes part too: without any printer it fails with code 68 like the others.
    writeSettings(-1, 0);
    for (const auto& [name, report] : reports(recs_)) {
        RecordingDevice device;
        device.installed.clear();
        ScriptedDialogs dialogs;
        dialogs.expectMessage(Answer::Ok);
        const PrintResult result = report(device);
        QVERIFY2(!result.printed && result.failure && result.failure->code == 68, qPrintable(name));
        QVERIFY2(device.calls().isEmpty(), qPrintable(name));
    }
}

// failAt is the number of the drawing call that fails, counted from 1. The end of the document has
// a different number in each report, so 0 stands for it and the test works it out from a clean
// run.
void TestFailures::failureWhileDrawing_data()
{
    QTest::addColumn<int>("failAt");
    QTest::newRow("the first text") << 1;
    QTest::newRow("a grid line") << 3;
    QTest::newRow("on the first page's rows") << 40;
    QTest::newRow("at the page break of the line reports") << 60;
    QTest::newRow("at the end of the document") << 0;
}

void TestFailures::failureWhileDrawing()
{
    QFETCH(int, failAt);
    for (const auto& [name, report] : reports(recs_)) {
        // The failing call lies within every report: the whole report has more.
        RecordingDevice clean;
        {
            // Lives in its own block so that this script is gone before the one for the failing
            // run is made. It expects nothing: a clean run shows no message.
            ScriptedDialogs none;
            QVERIFY(report(clean).printed);
        }
        // Guards the data rows: if a report became shorter than failAt, the failure would never
        // happen and the checks below would test nothing.
        QVERIFY2(drawingCalls(clean) > failAt, qPrintable(name));

        RecordingDevice device;
        // For failAt 0 the count of the clean run is the number of its last drawing call.
        device.failAt = failAt > 0 ? failAt : drawingCalls(clean);
        ScriptedDialogs dialogs;
        dialogs.expectMessage(Answer::Ok);
        const PrintResult result = report(device);
        QVERIFY2(!result.printed && result.failure, qPrintable(name));
        QCOMPARE(result.failure->code, 482);
        QCOMPARE(result.failure->description, QStringLiteral("A nyomtató nem válaszol."));
        QVERIFY2(device.cancelled() && !device.ended(), qPrintable(name));
        // The failing call itself is not recorded and none follows it: failAt 60 leaves 59.
        QCOMPARE(drawingCalls(device), device.failAt - 1);
        checkFailureMessage(dialogs, name, QStringLiteral("A nyomtató nem válaszol."), 482);
    }
}

void TestFailures::unreadableRecord()
{
    RecordingDevice device;
    ScriptedDialogs dialogs;
    dialogs.expectMessage(Answer::Ok);
    // Record 61 is one past the 60 that init wrote, while record 1 can be read. Still no drawing
    // call is recorded, so a list with a gap is never begun on paper.
    const PrintResult result = printStockList(dataRoot(), StockList::Closing, {1, 61}, QStringLiteral("Csapos"), device);
    QVERIFY(!result.printed);
    QCOMPARE(dialogs.last().message.text, hibaText(QStringLiteral("A keszlet.dat 61. tétele nem olvasható."), 57));
    QVERIFY(device.cancelled() && !device.ended());
    QCOMPARE(drawingCalls(device), 0);
}

// The closing stock list prints the expenses: unread, they are no zero.
void TestFailures::unreadableExpenses()
{
    // The file holds a proper entry of 500, so the failure comes from the read alone and not from
    // missing or malformed content.
    TestEnv::writeBytes(cashBookPath(dataRoot(), CashBook::Kiadasok),
                        cashEntryBytes(CashBook::Kiadasok, {QStringLiteral("2026.03.05"), 500, QStringLiteral("jég")}));
    // Fails only reads of kiadasok.dat. The products must stay readable, otherwise the message
    // would be about keszlet.dat.
    FailingFileOps ops([](const FailingFileOps::Call& call) -> std::optional<FailingFileOps::Mode> {
        if (call.isRead() && call.path.endsWith(QLatin1String(KiadasokDat))) return FailingFileOps::Mode::ReadError;
        return std::nullopt;
    });
    RecordingDevice device;
    ScriptedDialogs dialogs;
    dialogs.expectMessage(Answer::Ok);
    const PrintResult result = printStockList(dataRoot(), StockList::Closing, {1}, QStringLiteral("Csapos"), device);
    QVERIFY(!result.printed);
    QCOMPARE(dialogs.last().message.text, hibaText(QStringLiteral("A kiadasok.dat nem olvasható."), 57));
    QVERIFY(device.cancelled() && !device.ended());
    QCOMPARE(drawingCalls(device), 0);
}

void TestFailures::printerChoiceLastsTheRun()
{
    ScriptedDialogs dialogs;
    RecordingDevice first;
    QVERIFY(printStockList(dataRoot(), StockList::Empty, recs_, QStringLiteral("Csapos"), first).printed);
    // The first call recorded carries the name of the printer chosen, which is how this test sees
    // the choice.
    QCOMPARE(first.calls().first().text, QStringLiteral("Irodai lézer"));

    // PrintNum 1 is the second printer of the list and moves the session away from the default;
    // the reports that follow must stay there.
    writeSettings(0, 1);
    RecordingDevice second;
    QVERIFY(printStockList(dataRoot(), StockList::Empty, recs_, QStringLiteral("Csapos"), second).printed);
    QCOMPARE(second.calls().first().text, QStringLiteral("Pult nyomtató"));

    // Back to the default printer: the choice stays until a restart, for
    // the grid reports and the line reports alike.
    writeSettings(-1, 0);
    RecordingDevice third;
    QVERIFY(printStockList(dataRoot(), StockList::Empty, recs_, QStringLiteral("Csapos"), third).printed);
    QCOMPARE(third.calls().first().text, QStringLiteral("Pult nyomtató"));
    RecordingDevice cash;
    QVERIFY(printCashList({CashList::Invoices, {}, {}, {}}, cash).printed);
    QCOMPARE(cash.calls().first().text, QStringLiteral("Pult nyomtató"));

    // A fresh start is back on the system's default.
    resetSession();
    RecordingDevice restarted;
    QVERIFY(printStockList(dataRoot(), StockList::Empty, recs_, QStringLiteral("Csapos"), restarted).printed);
    QCOMPARE(restarted.calls().first().text, QStringLiteral("Irodai lézer"));
}

void TestFailures::fontStateCarriesOver()
{
    ScriptedDialogs dialogs;
    // The cash book printout sets only bold and size: the face is what the
    // closing stock left, its number font.
    RecordingDevice grid;
    QVERIFY(printStockList(dataRoot(), StockList::Closing, recs_, QStringLiteral("Csapos"), grid).printed);
    RecordingDevice cash;
    QVERIFY(printCashList({CashList::Invoices, {}, {}, {}}, cash).printed);
    // Call 0 names the printer, call 1 is the first font set. Bold and 12 points come from the
    // cash list, while Courier New is the number font that writeSettings stored and the grid
    // report left behind.
    const DrawCall font = cash.calls().at(1);
    QCOMPARE(font.kind, DrawCall::Font);
    QCOMPARE(font.font, (FontState{QStringLiteral("Courier New"), 12, true}));
    // At a fresh start the device's default face, 10 points.
    resetSession();
    RecordingDevice fresh;
    QVERIFY(printCashList({CashList::Invoices, {}, {}, {}}, fresh).printed);
    // No report has named a face since the reset, hence the empty name; size and weight are set by
    // the cash list itself as before.
    QCOMPARE(fresh.calls().at(1).font, (FontState{QString(), 12, true}));
}

QTEST_GUILESS_MAIN(TestFailures)
#include "tst_failures.moc"
