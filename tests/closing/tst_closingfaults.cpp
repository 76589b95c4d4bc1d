// The closing is all or nothing: whichever file operation fails, whether the
// disk stops working or the process dies at any instant, the four files it
// changes end up exactly as before the closing or exactly as after it.

#include "support/closingfixture.h"

#include "support/failingfileops.h"
#include "support/scripteddialogs.h"
#include "support/testenv.h"
#include "core/journal.h"
#include "closing/dailyclosing.h"
#include "core/cashfile.h"
#include "core/fileops.h"
#include "core/paths.h"
#include "core/productfile.h"
#include "stock/barcodes.h"
#include "stock/sidefiles.h"

#include <QDir>
#include <QDirIterator>
#include <QMap>
#include <QTemporaryDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>

#include <cerrno>
#include <cstring>
#include <functional>

#include <sys/wait.h>
#include <unistd.h>

using namespace pultavo;
using namespace pultavo::test;

namespace {

const QString NotChanged = QStringLiteral("A zárás nem sikerült, az adatok nem változtak.");
const QString NotFinished = QStringLiteral("A zárás rögzítve, de nem fejeződött be.");

// A disk that stops working: every change from the Nth on fails.
FailingFileOps::Rule brokenFrom(int n)
{
    return [n](const FailingFileOps::Call& call) -> std::optional<FailingFileOps::Mode> {
        if (call.isRead() || call.number < n) return std::nullopt;
        return FailingFileOps::Mode::Fail;
    };
}

// The lasting faults the tests below name: the call fails however often it is tried.
FailingFileOps::Rule faultNamed(const QString& name)
{
    using Call = FailingFileOps::Call;
    std::function<bool(const Call&)> matches;
    if (name == QStringLiteral("journal folder")) // the journal's entry cannot be made durable
        matches = [](const Call& c) {
            return c.operation == QStringLiteral("syncDir") && c.path == dataRoot().workingDir()
                   && closingJournal(dataRoot()).exists();
        };
    else if (name == QStringLiteral("expenses")) // the expenses cannot be removed
        matches = [](const Call& c) {
            return c.operation == QStringLiteral("remove") && c.path == dataRoot().inWorkingDir(QString::fromLatin1(KiadasokDat));
        };
    else if (name == QStringLiteral("log")) // the day's intakes cannot be appended
        matches = [](const Call& c) {
            return c.operation == QStringLiteral("writeAt") && c.path == intakeLogPath(dataRoot());
        };
    else {
        const QString target = name == QStringLiteral("sheet") ? productFilePath(dataRoot()) : csaposClosingFile();
        matches = [target](const Call& c) { return c.operation == QStringLiteral("rename") && c.path == target; };
    }
    return [matches](const Call& call) -> std::optional<FailingFileOps::Mode> {
        if (!matches(call)) return std::nullopt;
        return FailingFileOps::Mode::Fail;
    };
}

struct CleanRun {
    ClosingFiles after;
    QStringList operations; // the changes of the run, in order
    int reads = 0;
    QString workingDir, closingFile; // where that run's files lay
};

// The closing of the typical day without any fault, in a world of its own.
CleanRun cleanRun()
{
    TestEnv env;
    seedTypicalDay();
    FailingFileOps counter;
    ScriptedDialogs dialogs;
    dialogs.expectMessage(Answer::Yes).expectInput(QString());
    if (!closing::dailyClosing(csaposInput()).zarasKesz) return {};
    return {captureClosingFiles(csaposClosingFile()), counter.log(), counter.reads(), dataRoot().workingDir(),
            csaposClosingFile()};
}

// The position of the first line of the log equal to `line`, -1 when none.
int positionOf(const QStringList& operations, const QString& line) { return int(operations.indexOf(line)); }


// The position of the first rename of a file, by its name.
int renameOf(const QStringList& operations, const QString& name)
{
    for (int i = 0; i < operations.size(); ++i)
        if (operations[i].startsWith(QStringLiteral("rename ")) && operations[i].endsWith(u'/' + name))
            return i;
    return -1;
}

struct FaultyRun {
    closing::DailyClosingResult result;
    QList<Asked> asked;
};

// A closing answered Yes and an empty date; a failure report, if one comes, is acknowledged.
FaultyRun closeDayAcknowledgingFailure()
{
    ScriptedDialogs dialogs;
    dialogs.expectMessage(Answer::Yes).expectInput(QString()).expectMessage(Answer::Ok);
    FaultyRun run;
    run.result = closing::dailyClosing(csaposInput());
    run.asked = dialogs.asked();
    dialogs.clear();
    return run;
}

QString failureText(const FaultyRun& run)
{
    return run.asked.size() == 3 ? run.asked[2].message.text : QString();
}

QString at(int n, const QString& what) { return QStringLiteral("call %1: %2").arg(n).arg(what); }

// Where the next start leaves the files of a closing that reported `run`:
// done means after; refused with nothing changed means before; recorded but
// not finished means after, once the recovery has run. Empty when so.
QString judgeAfterRecovery(const QString& label, const FaultyRun& run, const ClosingFiles& before,
                           const ClosingFiles& after)
{
    const QString report = failureText(run);
    if (!recoverJournals(dataRoot())) return label + QStringLiteral(": the recovery failed");
    const ClosingFiles now = captureClosingFiles(csaposClosingFile());
    const bool notChanged = !run.result.zarasKesz && report.startsWith(NotChanged);
    if (!notChanged && !run.result.zarasKesz && !report.startsWith(NotFinished))
        return label + QStringLiteral(": unexpected report ") + report;
    if (now != (notChanged ? before : after))
        return label + QStringLiteral(": ") + now.describe() + (notChanged ? QStringLiteral(" (reported unchanged)")
                                                                           : QStringLiteral(" (reported made)"));
    if (run.result.sheetChanged == notChanged) return label + QStringLiteral(": sheetChanged is wrong");
    if (!leftoverClosingFiles().isEmpty()) return label + QStringLiteral(": ") + leftoverClosingFiles().join(u' ');
    return QString();
}

} // namespace

class TestClosingFaults : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void oneFailingOperationAtEveryStep();
    void diskStopsWorkingAtEveryStep();
    void processDiesAtEveryStep_data();
    void processDiesAtEveryStep();
    void pendingClosingIsFinishedAtTheNextRequest();
    void startTellsWhichClosingItFinished();
    void closingThatCannotStartIsTakenBack_data();
    void closingThatCannotStartIsTakenBack();
    void expensesRecordedMeanwhileSurvive_data();
    void expensesRecordedMeanwhileSurvive();
    void aCommandFinishesTheClosingBeforeItsChange_data();
    void aCommandFinishesTheClosingBeforeItsChange();
    void aRenameWithItsBarcodeKeepsTheRolledRows_data();
    void aRenameWithItsBarcodeKeepsTheRolledRows();
    void processDiesDuringRecovery_data();
    void processDiesDuringRecovery();
    void unreadableSheetIsNotClosed();
    void garbledJournalIsLeftAlone_data();
    void garbledJournalIsLeftAlone();
    void recoveryNeverOverwritesAClosingFile();
    void finishedJournalLeavesNewExpensesAlone();
    void strayStagedFilesAreRemovedWithoutJournal();
    void journalReadsBackAnyFolderName_data();
    void journalReadsBackAnyFolderName();
    void failingReadAtEveryStep_data();
    void failingReadAtEveryStep();
    void callTakingEffectButFailingAtEveryStep();
    void journalTakingItsNameButReportingFailureCompletes();
    void cleanClosingSyncsBeforeItCommits();
    void cleanClosingSyncsOnlyWhatItWrote();
    void stuckClosingLetsTheWorkerLeave();
    void failedJournalWriteNamesItsReason();
    void copiedFolderRecoversOnItself();
    void journalNamingAFileOutsideIsRefused_data();
    void journalNamingAFileOutsideIsRefused();

private:
    CleanRun clean_;
};

void TestClosingFaults::initTestCase()
{
    clean_ = cleanRun();
    QVERIFY(clean_.after.closingFile.has_value());
    // Staging, journal and apply each take several operations.
    QVERIFY(clean_.operations.size() > 10);
}

void TestClosingFaults::oneFailingOperationAtEveryStep()
{
    bool sawFailure = false, sawSuccess = false;
    for (int n = 1; n <= clean_.operations.size(); ++n) {
        TestEnv env;
        seedTypicalDay();
        const ClosingFiles before = captureClosingFiles(csaposClosingFile());
        FaultyRun run;
        {
            FailingFileOps ops(n, FailingFileOps::Mode::Fail);
            run = closeDayAcknowledgingFailure();
        }
        const ClosingFiles now = captureClosingFiles(csaposClosingFile());
        QCOMPARE(run.result.sheetChanged, run.result.zarasKesz);
        if (run.result.zarasKesz) {
            QVERIFY2(now == clean_.after, qPrintable(at(n, now.describe())));
            QVERIFY2(run.asked.size() == 2, qPrintable(at(n, failureText(run))));
            sawSuccess = true;
        } else {
            QVERIFY2(now == before, qPrintable(at(n, now.describe())));
            QVERIFY2(failureText(run).startsWith(NotChanged + Crlf + Crlf + QStringLiteral("Hibás fájl: ")),
                     qPrintable(at(n, failureText(run))));
            QCOMPARE(run.asked[2].message.title, QStringLiteral("! HIBA !"));
            QCOMPARE(run.asked[2].message.icon, Icon::Exclamation);
            sawFailure = true;
        }
        QVERIFY(recoverJournals(dataRoot()));
        QVERIFY2(captureClosingFiles(csaposClosingFile()) == now, qPrintable(at(n, "recovery changed the files")));
        QVERIFY2(leftoverClosingFiles().isEmpty(), qPrintable(at(n, leftoverClosingFiles().join(u' '))));
    }
    QVERIFY(sawFailure);
    QVERIFY(sawSuccess);
}

void TestClosingFaults::diskStopsWorkingAtEveryStep()
{
    bool sawNotChanged = false, sawPending = false, sawCompleted = false;
    for (int n = 1; n <= clean_.operations.size(); ++n) {
        TestEnv env;
        seedTypicalDay();
        const ClosingFiles before = captureClosingFiles(csaposClosingFile());
        FaultyRun run;
        {
            FailingFileOps ops(brokenFrom(n));
            run = closeDayAcknowledgingFailure();
        }
        const QString report = failureText(run);
        const ClosingFiles now = captureClosingFiles(csaposClosingFile());
        bool committed = true;
        if (run.result.zarasKesz) {
            QVERIFY2(now == clean_.after && report.isEmpty(), qPrintable(at(n, now.describe())));
            sawCompleted = true;
        } else if (report.startsWith(NotChanged)) {
            QVERIFY2(now == before, qPrintable(at(n, now.describe())));
            committed = false;
            sawNotChanged = true;
        } else {
            QVERIFY2(report.startsWith(NotFinished), qPrintable(at(n, report)));
            QVERIFY(closingJournal(dataRoot()).exists());
            sawPending = true;
        }
        QCOMPARE(run.result.sheetChanged, committed);
        // The next start, on a disk that works again.
        QVERIFY(recoverJournals(dataRoot()));
        const ClosingFiles recovered = captureClosingFiles(csaposClosingFile());
        QVERIFY2(recovered == (committed ? clean_.after : before), qPrintable(at(n, recovered.describe())));
        QVERIFY2(leftoverClosingFiles().isEmpty(), qPrintable(at(n, leftoverClosingFiles().join(u' '))));
    }
    QVERIFY(sawNotChanged);
    QVERIFY(sawPending);
    QVERIFY(sawCompleted);
}

void TestClosingFaults::processDiesAtEveryStep_data()
{
    QTest::addColumn<FailingFileOps::Mode>("mode");
    QTest::addColumn<bool>("powerCut");
    QTest::newRow("killed") << FailingFileOps::Mode::Die << false;
    QTest::newRow("killed in the middle of a write") << FailingFileOps::Mode::DieTorn << false;
    QTest::newRow("power cut") << FailingFileOps::Mode::Die << true;
    QTest::newRow("power cut in the middle of a write") << FailingFileOps::Mode::DieTorn << true;
}

void TestClosingFaults::processDiesAtEveryStep()
{
    QFETCH(FailingFileOps::Mode, mode);
    QFETCH(bool, powerCut);
    bool sawBefore = false, sawAfter = false;
    const int total = int(clean_.operations.size());
    for (int n = 1; n <= total + 1; ++n) {
        TestEnv env;
        seedTypicalDay();
        const ClosingFiles before = captureClosingFiles(csaposClosingFile());
        const quint64 logInode = inodeOf(intakeLogPath(dataRoot()));
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            FailingFileOps ops(n, mode);
            ops.setPowerLoss(powerCut);
            ScriptedDialogs dialogs;
            dialogs.expectMessage(Answer::Yes).expectInput(QString());
            const bool done = closing::dailyClosing(csaposInput()).zarasKesz;
            // The power goes right after a run that ended.
            if (powerCut) ops.cutPower();
            ::_exit(done ? 0 : 3);
        }
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY(WIFEXITED(status));
        const int code = WEXITSTATUS(status);
        // Only a run past its last operation lives to the end.
        QCOMPARE(code, n <= total ? FailingFileOps::DiedExitCode : 0);

        QVERIFY(recoverJournals(dataRoot()));
        const ClosingFiles now = captureClosingFiles(csaposClosingFile());
        QVERIFY2(now == before || now == clean_.after, qPrintable(at(n, now.describe())));
        if (code == 0) QVERIFY(now == clean_.after);
        // The log is appended to in place, never replaced.
        QCOMPARE(inodeOf(intakeLogPath(dataRoot())), logInode);
        (now == before ? sawBefore : sawAfter) = true;
        QVERIFY2(leftoverClosingFiles().isEmpty(), qPrintable(at(n, leftoverClosingFiles().join(u' '))));
    }
    QVERIFY(sawBefore);
    QVERIFY(sawAfter);
}

void TestClosingFaults::pendingClosingIsFinishedAtTheNextRequest()
{
    const int firstRename = renameOf(clean_.operations, QString::fromLatin1(KeszletDat));
    QVERIFY(firstRename > 0);
    TestEnv env;
    seedTypicalDay();
    {
        FailingFileOps ops(brokenFrom(firstRename + 1));
        const FaultyRun run = closeDayAcknowledgingFailure();
        QVERIFY(!run.result.zarasKesz);
        QVERIFY2(failureText(run).startsWith(NotFinished), qPrintable(failureText(run)));
    }
    ScriptedDialogs dialogs;
    dialogs.expectMessage(Answer::Ok);

    const auto result = closing::dailyClosing(csaposInput());

    QVERIFY(!result.zarasKesz);
    QVERIFY(result.sheetChanged);
    QCOMPARE(dialogs.last().message.text,
             QStringLiteral("Egy korábban félbemaradt zárás most befejeződött.\r\n\r\n"
                            "Dolgozó: Csapos\r\nZárás dátuma: 2026.03.05.\r\nRögzítve: 22:07\r\n"
                            "Fájl: 2026/Csapos03052207.zar\r\n\r\n"
                            "Ellenőrizd a készletet, és ha kell, zárj újra.\r\n"));
    QCOMPARE(dialogs.last().message.title, QStringLiteral(" NAPI ZÁRÁS "));
    QCOMPARE(dialogs.last().message.icon, Icon::Information);
    QVERIFY(captureClosingFiles(csaposClosingFile()) == clean_.after);
    QVERIFY(!closingJournal(dataRoot()).exists());
}

// The start-up recovery finishes a closing a dying run recorded, and says
// which one before anybody logs in; a start with nothing to finish says nothing.
void TestClosingFaults::startTellsWhichClosingItFinished()
{
    const int firstRename = renameOf(clean_.operations, QString::fromLatin1(KeszletDat));
    TestEnv env;
    seedTypicalDay();
    {
        FailingFileOps ops(brokenFrom(firstRename + 1));
        QVERIFY(failureText(closeDayAcknowledgingFailure()).startsWith(NotFinished));
    }
    {
        ScriptedDialogs dialogs;
        dialogs.expectMessage(Answer::Ok);
        QVERIFY(closing::recoverAtStart());
        QCOMPARE(dialogs.asked().size(), 1);
        QCOMPARE(dialogs.last().message.text,
                 QStringLiteral("A program előző futásakor félbeszakadt napi zárást a program most befejezte:"
                                "\r\n\r\nDolgozó: Csapos\r\nZárás dátuma: 2026.03.05.\r\nRögzítve: 22:07\r\n"
                                "Fájl: 2026/Csapos03052207.zar\r\n\r\n"
                                "Ez a zárás elkészült: ne zárd le újra a napot!\r\n"));
        QCOMPARE(dialogs.last().message.icon, Icon::Information);
        QVERIFY(captureClosingFiles(csaposClosingFile()) == clean_.after);
    }
    ScriptedDialogs silent;
    QVERIFY(closing::recoverAtStart());
    QVERIFY(silent.asked().isEmpty());
}

void TestClosingFaults::closingThatCannotStartIsTakenBack_data()
{
    QTest::addColumn<QString>("fault");
    QTest::newRow("the journal's folder cannot be synced") << QStringLiteral("journal folder");
    QTest::newRow("the sheet cannot be replaced") << QStringLiteral("sheet");
}

// A journal none of whose steps could be carried out is taken back, so the
// worker goes on with the sheet on disk and nothing replaces it later.
void TestClosingFaults::closingThatCannotStartIsTakenBack()
{
    QFETCH(QString, fault);
    TestEnv env;
    seedTypicalDay();
    const ClosingFiles before = captureClosingFiles(csaposClosingFile());
    FaultyRun run;
    QStringList ops;
    {
        FailingFileOps failing(faultNamed(fault));
        run = closeDayAcknowledgingFailure();
        ops = failing.log();
    }
    QVERIFY(!run.result.zarasKesz);
    QVERIFY(!run.result.sheetChanged);
    // The journal's removal is durable before its staged files go: a power
    // cut in between must not bring back a journal missing its files.
    const QString journalPath = closingJournal(dataRoot()).path();
    const int removed = positionOf(ops, QStringLiteral("remove ") + journalPath);
    const int durable = int(ops.indexOf(QStringLiteral("syncDir ") + dataRoot().workingDir(), removed));
    const int stagedGone = positionOf(ops, QStringLiteral("remove ") + stagedPath(productFilePath(dataRoot())));
    QVERIFY2(removed >= 0 && durable > removed && stagedGone > durable, qPrintable(ops.join(u'\n')));
    QVERIFY2(failureText(run).startsWith(NotChanged), qPrintable(failureText(run)));
    QVERIFY2(captureClosingFiles(csaposClosingFile()) == before,
             qPrintable(captureClosingFiles(csaposClosingFile()).describe()));
    QVERIFY2(leftoverClosingFiles().isEmpty(), qPrintable(leftoverClosingFiles().join(u' ')));

    // The worker counts again on the sheet kept; the next start keeps that.
    KeszletRekord counted = exampleProduct();
    counted.Maradvany = cur(1);
    QVERIFY(writeProduct(dataRoot(), 1, counted));
    const QByteArray sheet = TestEnv::bytes(productFilePath(dataRoot()));
    QVERIFY(recoverJournals(dataRoot()));
    QCOMPARE(TestEnv::bytes(productFilePath(dataRoot())), sheet);
}

void TestClosingFaults::expensesRecordedMeanwhileSurvive_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<bool>("hadExpenses");
    QTest::newRow("stopped at the removal") << QStringLiteral("expenses") << true;
    QTest::newRow("stopped after the removal") << QStringLiteral("log") << true;
    QTest::newRow("stopped at the closing file") << QStringLiteral("closing file") << true;
    QTest::newRow("no expenses file at the closing") << QStringLiteral("log") << false;
}

// A closing left unfinished in a running program: expenses recorded before
// it is finished belong to the next day and are not removed by it.
void TestClosingFaults::expensesRecordedMeanwhileSurvive()
{
    QFETCH(QString, fault);
    QFETCH(bool, hadExpenses);
    TestEnv env;
    seedTypicalDay();
    const QString expenses = dataRoot().inWorkingDir(QString::fromLatin1(KiadasokDat));
    if (!hadExpenses) QVERIFY(QFile::remove(expenses));
    {
        FailingFileOps failing(faultNamed(fault));
        const FaultyRun run = closeDayAcknowledgingFailure();
        QVERIFY2(failureText(run).startsWith(NotFinished), qPrintable(failureText(run)));
        QVERIFY(run.result.sheetChanged);
    }
    writeExpenses(3);
    const QByteArray recorded = TestEnv::bytes(expenses);

    QVERIFY(recoverJournals(dataRoot()));

    QCOMPARE(TestEnv::bytes(expenses), recorded);
    ClosingFiles expected = clean_.after;
    expected.kiadasok = recorded;
    const ClosingFiles now = captureClosingFiles(csaposClosingFile());
    QVERIFY2(now == expected, qPrintable(now.describe()));
    QVERIFY(leftoverClosingFiles().isEmpty());
}

void TestClosingFaults::aCommandFinishesTheClosingBeforeItsChange_data()
{
    QTest::addColumn<QString>("fault");
    QTest::newRow("stopped at the removal") << QStringLiteral("expenses");
    QTest::newRow("stopped after the removal") << QStringLiteral("closing file");
}

// A closing recorded but not finished, then an expense recorded through the
// cash book in the same run: the closing is finished first, so the closed
// day's expenses go and the new one stays, alone.
void TestClosingFaults::aCommandFinishesTheClosingBeforeItsChange()
{
    QFETCH(QString, fault);
    TestEnv env;
    seedTypicalDay();
    const CashEntry expense{QStringLiteral("2026.03.06"), 700, QStringLiteral("jég")};
    const QString expenses = cashBookPath(dataRoot(), CashBook::Kiadasok);
    {
        FailingFileOps failing(faultNamed(fault));
        const FaultyRun run = closeDayAcknowledgingFailure();
        QVERIFY2(failureText(run).startsWith(NotFinished), qPrintable(failureText(run)));
        // While the closing still cannot be finished, expenses it has yet
        // to remove are not changed.
        if (fault == QStringLiteral("expenses")) {
            const QByteArray before = TestEnv::bytes(expenses);
            QVERIFY(appendCashEntry(dataRoot(), CashBook::Kiadasok, expense).failed());
            QCOMPARE(TestEnv::bytes(expenses), before);
        }
    }
    QVERIFY(!appendCashEntry(dataRoot(), CashBook::Kiadasok, expense).failed());
    QVERIFY(!closingJournal(dataRoot()).exists());

    QVERIFY(recoverJournals(dataRoot()));
    const CashRead left = readCashRecords(dataRoot(), CashBook::Kiadasok);
    QCOMPARE(left.records.size(), 1);
    QCOMPARE(left.records.at(0).Osszeg, 700);
    ClosingFiles expected = clean_.after;
    expected.kiadasok = TestEnv::bytes(cashBookPath(dataRoot(), CashBook::Kiadasok));
    const ClosingFiles now = captureClosingFiles(csaposClosingFile());
    QVERIFY2(now == expected, qPrintable(now.describe()));
}

void TestClosingFaults::aRenameWithItsBarcodeKeepsTheRolledRows_data()
{
    QTest::addColumn<bool>("blocked"); // the closing has yet to replace the product file
    QTest::newRow("stopped before the sheet") << true;
    QTest::newRow("stopped after the sheet") << false;
}

// A closing recorded but not finished, then a product renamed with its
// barcode (the product file and vonalkod.dat in one change): the change
// waits for the closing, so every row written back is the rolled one.
void TestClosingFaults::aRenameWithItsBarcodeKeepsTheRolledRows()
{
    QFETCH(bool, blocked);
    TestEnv env;
    seedTypicalDay();
    QVERIFY(stock::replaceBarcodes(dataRoot(), {{QStringLiteral("96385074"), QStringLiteral("Szóda")}}));
    const QString sheet = productFilePath(dataRoot());
    // Before the sheet: its rename fails, and so does the journal's removal
    // that would take the closing back.
    const QString journalPath = closingJournal(dataRoot()).path();
    const FailingFileOps::Rule beforeSheet = [&](const FailingFileOps::Call& c) -> std::optional<FailingFileOps::Mode> {
        if ((c.operation == QStringLiteral("rename") && c.path == sheet)
            || (c.operation == QStringLiteral("remove") && c.path == journalPath))
            return FailingFileOps::Mode::Fail;
        return std::nullopt;
    };
    const QByteArray rolled = *clean_.after.keszlet;
    KeszletRekord renamed = KeszletRekord::fromBytes(rolled.constData() + KeszletRekord::Size);
    QCOMPARE(renamed.Megnevezes.trimmed(), QStringLiteral("Szóda"));
    renamed.Megnevezes = QStringLiteral("Szódavíz");
    {
        FailingFileOps failing(blocked ? beforeSheet : faultNamed(QStringLiteral("log")));
        const FaultyRun run = closeDayAcknowledgingFailure();
        QVERIFY2(failureText(run).startsWith(NotFinished), qPrintable(failureText(run)));
        QVERIFY(closingJournal(dataRoot()).exists());
        const QByteArray before = TestEnv::bytes(sheet);
        QCOMPARE(stock::writeProductWithSides(dataRoot(), 2, renamed).ok(), !blocked);
        if (blocked) QCOMPARE(TestEnv::bytes(sheet), before);
    }
    if (blocked) QVERIFY(stock::writeProductWithSides(dataRoot(), 2, renamed));
    QVERIFY(recoverJournals(dataRoot()));

    QByteArray expected = rolled;
    expected.replace(KeszletRekord::Size, KeszletRekord::Size, renamed.toBytes());
    QCOMPARE(TestEnv::bytes(sheet), expected);
    QCOMPARE(*stock::readBarcodes(dataRoot()),
             (QList<stock::BarcodeEntry>{{QStringLiteral("96385074"), QStringLiteral("Szódavíz")}}));
    QVERIFY(QFileInfo::exists(csaposClosingFile()));
    QVERIFY(!closingJournal(dataRoot()).exists());
}

void TestClosingFaults::processDiesDuringRecovery_data()
{
    QTest::addColumn<FailingFileOps::Mode>("mode");
    QTest::newRow("an operation fails") << FailingFileOps::Mode::Fail;
    QTest::newRow("killed") << FailingFileOps::Mode::Die;
}

// The recovery of a committed closing none of whose steps was carried out,
// cut short at every operation; the recovery at the start after that ends it.
void TestClosingFaults::processDiesDuringRecovery()
{
    QFETCH(FailingFileOps::Mode, mode);
    const int firstRename = renameOf(clean_.operations, QString::fromLatin1(KeszletDat));
    QVERIFY(firstRename > 0);
    const auto leavePending = [firstRename] {
        seedTypicalDay();
        FailingFileOps ops(brokenFrom(firstRename + 1));
        const FaultyRun run = closeDayAcknowledgingFailure();
        return failureText(run).startsWith(NotFinished);
    };
    int operations = 0;
    {
        TestEnv env;
        QVERIFY(leavePending());
        FailingFileOps counter;
        QVERIFY(recoverJournals(dataRoot()));
        operations = counter.calls();
    }
    QVERIFY(operations > 5);
    for (int n = 1; n <= operations; ++n) {
        TestEnv env;
        QVERIFY(leavePending());
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            FailingFileOps ops(n, mode);
            ::_exit(recoverJournals(dataRoot()) ? 0 : 3);
        }
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY(WIFEXITED(status));

        QVERIFY2(recoverJournals(dataRoot()), qPrintable(at(n, "second recovery failed")));
        const ClosingFiles now = captureClosingFiles(csaposClosingFile());
        QVERIFY2(now == clean_.after, qPrintable(at(n, now.describe())));
        QVERIFY2(leftoverClosingFiles().isEmpty(), qPrintable(at(n, leftoverClosingFiles().join(u' '))));
    }
}

void TestClosingFaults::unreadableSheetIsNotClosed()
{
    TestEnv env;
    seedTypicalDay();
    // A product file that reads as nothing must not be replaced by an empty one.
    QFile::remove(productFilePath(dataRoot()));
    QVERIFY(QDir().mkpath(productFilePath(dataRoot())));
    const ClosingFiles before = captureClosingFiles(csaposClosingFile());

    const FaultyRun run = closeDayAcknowledgingFailure();

    QVERIFY(!run.result.zarasKesz);
    QCOMPARE(failureText(run), NotChanged + QStringLiteral("\r\n\r\nHibás fájl: ") + productFilePath(dataRoot())
                                   + QStringLiteral("\r\nA rendszer válasza: mappa, nem fájl\r\n"));
    QVERIFY(captureClosingFiles(csaposClosingFile()) == before);
    QVERIFY(QFileInfo(productFilePath(dataRoot())).isDir());
}

void TestClosingFaults::garbledJournalIsLeftAlone_data()
{
    QTest::addColumn<QByteArray>("from");
    QTest::addColumn<QByteArray>("to");
    QTest::newRow("no closing line") << QByteArray("VEGE\n") << QByteArray();
    QTest::newRow("a step without its fields") << QByteArray("\nuj\t") << QByteArray("\nuj");
    QTest::newRow("unknown step") << QByteArray("csere\t") << QByteArray("mozgat\t");
    QTest::newRow("a staged file moved elsewhere") << QByteArray("keszlet.dat\n") << QByteArray("users.dat\n");
    QTest::newRow("a folder the root does not have") << QByteArray("\tworking/") << QByteArray("\tmashol/");
    const QByteArray check = digestOf(QByteArray("the expenses"));
    QTest::newRow("a removal without its check") << QByteArray('\t' + check + '\n') << QByteArray("\n");
    QTest::newRow("a removal whose check is no digest") << check << check.toUpper();
}

void TestClosingFaults::garbledJournalIsLeftAlone()
{
    QFETCH(QByteArray, from);
    QFETCH(QByteArray, to);
    TestEnv env;
    seedTypicalDay();
    const QString sheet = productFilePath(dataRoot());
    const QString expenses = dataRoot().inWorkingDir(QString::fromLatin1(KiadasokDat));
    const QList<JournalStep> steps{{JournalStep::Replace, stagedPath(sheet), sheet, {}},
                            {JournalStep::Remove, {}, expenses, digestOf("the expenses")},
                            {JournalStep::Create, stagedPath(csaposClosingFile()),
                             csaposClosingFile(), {}}};
    QByteArray text = serializeJournal(dataRoot(), steps).value_or(QByteArray());
    QVERIFY(parseJournal(dataRoot(), text).steps.has_value());
    QVERIFY(text.contains(from));
    text.replace(from, to);
    TestEnv::writeBytes(closingJournal(dataRoot()).path(), text);
    TestEnv::writeBytes(steps[0].from, QByteArray("staged sheet"));
    const ClosingFiles before = captureClosingFiles(csaposClosingFile());

    QVERIFY(!recoverJournals(dataRoot()));

    QVERIFY(captureClosingFiles(csaposClosingFile()) == before);
    QCOMPARE(TestEnv::bytes(steps[0].from), QByteArray("staged sheet"));
    QCOMPARE(TestEnv::bytes(closingJournal(dataRoot()).path()), text);
}

void TestClosingFaults::recoveryNeverOverwritesAClosingFile()
{
    TestEnv env;
    seedTypicalDay();
    const QString staged = stagedPath(csaposClosingFile());
    QVERIFY(QDir().mkpath(dataRoot().programDir() + QStringLiteral("/2026")));
    TestEnv::writeBytes(csaposClosingFile(), QByteArray("the closing that was there"));
    TestEnv::writeBytes(staged, QByteArray("a staged closing"));
    TestEnv::writeBytes(closingJournal(dataRoot()).path(),
                        serializeJournal(dataRoot(), {{JournalStep::Create, staged, csaposClosingFile(), {}}}).value());

    QVERIFY(recoverJournals(dataRoot()));

    QCOMPARE(TestEnv::bytes(csaposClosingFile()), QByteArray("the closing that was there"));
    QVERIFY(leftoverClosingFiles().isEmpty());
}

void TestClosingFaults::finishedJournalLeavesNewExpensesAlone()
{
    // A closing whose every step was done but whose journal could not be
    // removed; expenses were recorded afterwards.
    TestEnv env;
    seedTypicalDay();
    const QString expenses = dataRoot().inWorkingDir(QString::fromLatin1(KiadasokDat));
    QVERIFY(QDir().mkpath(dataRoot().programDir() + QStringLiteral("/2026")));
    TestEnv::writeBytes(csaposClosingFile(), QByteArray("the closing made"));
    const QList<JournalStep> steps{
        {JournalStep::Replace, stagedPath(productFilePath(dataRoot())), productFilePath(dataRoot()), {}},
        {JournalStep::Remove, {}, expenses, digestOf(TestEnv::bytes(expenses))},
        {JournalStep::Create, stagedPath(csaposClosingFile()), csaposClosingFile(), {}}};
    TestEnv::writeBytes(closingJournal(dataRoot()).path(), serializeJournal(dataRoot(), steps).value());
    const ClosingFiles before = captureClosingFiles(csaposClosingFile());
    QVERIFY(before.kiadasok.has_value());

    QVERIFY(recoverJournals(dataRoot()));

    const ClosingFiles after = captureClosingFiles(csaposClosingFile());
    QVERIFY2(after == before, qPrintable(after.describe() + QStringLiteral(" / expected ") + before.describe()));
    QVERIFY(!closingJournal(dataRoot()).exists());
}

void TestClosingFaults::strayStagedFilesAreRemovedWithoutJournal()
{
    TestEnv env;
    seedTypicalDay();
    const QString year = dataRoot().programDir() + QStringLiteral("/2026");
    const QString other = dataRoot().programDir() + QStringLiteral("/mentes");
    QVERIFY(QDir().mkpath(year));
    QVERIFY(QDir().mkpath(other));
    TestEnv::writeBytes(year + QStringLiteral("/Esti03042200.zar"), QByteArray("kept"));
    const QStringList strays{stagedPath(productFilePath(dataRoot())),
                             stagedPath(intakeLogPath(dataRoot())),
                             closingJournal(dataRoot()).path() + QStringLiteral(".new"),
                             stagedPath(year + QStringLiteral("/Csapos03052207.zar"))};
    for (const QString& file : strays) TestEnv::writeBytes(file, QByteArray("half"));
    TestEnv::writeBytes(stagedPath(other + QStringLiteral("/x.zar")), QByteArray("not ours"));
    const ClosingFiles before = captureClosingFiles(csaposClosingFile());

    QVERIFY(recoverJournals(dataRoot()));

    for (const QString& file : strays) QVERIFY2(!QFileInfo::exists(file), qPrintable(file));
    QCOMPARE(TestEnv::bytes(year + QStringLiteral("/Esti03042200.zar")), QByteArray("kept"));
    QCOMPARE(TestEnv::bytes(stagedPath(other + QStringLiteral("/x.zar"))), QByteArray("not ours"));
    QVERIFY(captureClosingFiles(csaposClosingFile()) == before);
}

void TestClosingFaults::journalReadsBackAnyFolderName_data()
{
    QTest::addColumn<QString>("folder");
    QTest::newRow("a tab") << QStringLiteral("Pult\tvo");
    QTest::newRow("a line break") << QStringLiteral("Pult\nvo");
    QTest::newRow("a carriage return and a percent sign") << QStringLiteral("Pult\r%09vo");
    QTest::newRow("accented letters and spaces") << QStringLiteral("Büfé  ős");
}

// A pending closing in a working folder of that name is finished by the
// recovery just as anywhere else.
void TestClosingFaults::journalReadsBackAnyFolderName()
{
    QFETCH(QString, folder);
    const int firstRename = renameOf(clean_.operations, QString::fromLatin1(KeszletDat));
    QVERIFY(firstRename > 0);
    TestEnv env;
    const QString odd = env.workingDir() + u'/' + folder;
    QVERIFY(QDir().mkpath(odd));
    setDataRoot(DataRoot(env.programDir(), odd, env.systemDir()));
    seedTypicalDay();
    {
        FailingFileOps ops(brokenFrom(firstRename + 1));
        const FaultyRun run = closeDayAcknowledgingFailure();
        QVERIFY2(failureText(run).startsWith(NotFinished), qPrintable(failureText(run)));
    }
    const auto steps = closingJournal(dataRoot()).read();
    QVERIFY(steps.ok());
    QCOMPARE(steps->first().to, productFilePath(dataRoot()));

    QVERIFY(recoverJournals(dataRoot()));

    const ClosingFiles now = captureClosingFiles(csaposClosingFile());
    QVERIFY2(now == clean_.after, qPrintable(now.describe()));
    QVERIFY(leftoverClosingFiles().isEmpty());
}

void TestClosingFaults::failingReadAtEveryStep_data()
{
    QTest::addColumn<FailingFileOps::Mode>("mode");
    QTest::newRow("read error") << FailingFileOps::Mode::ReadError;
    QTest::newRow("short read") << FailingFileOps::Mode::ShortRead;
}

// The closing reads the sheet, the expenses and its staged intakes before
// it writes from them: a read that fails or falls short never ends up as a
// shorter file on disk.
void TestClosingFaults::failingReadAtEveryStep()
{
    QFETCH(FailingFileOps::Mode, mode);
    QVERIFY(clean_.reads >= 3);
    for (int n = 1; n <= clean_.reads; ++n) {
        TestEnv env;
        seedTypicalDay();
        const ClosingFiles before = captureClosingFiles(csaposClosingFile());
        FaultyRun run;
        QString failed;
        bool planning = false; // the failed read is the first of the expenses: the closing's plan
        {
            // The settings are read for KiadasDel alone, and unread they
            // keep the expenses: a closing all the same, not the one compared.
            int reads = 0, expenseReads = 0;
            FailingFileOps ops([&](const FailingFileOps::Call& call) -> std::optional<FailingFileOps::Mode> {
                if (!call.isRead() || call.path.endsWith(QLatin1String(SetupDat))) return std::nullopt;
                if (call.path.endsWith(QLatin1String(KiadasokDat))) ++expenseReads;
                if (++reads != n) return std::nullopt;
                failed = call.path;
                planning = failed.endsWith(QLatin1String(KiadasokDat)) && expenseReads == 1;
                return mode;
            });
            run = closeDayAcknowledgingFailure();
        }
        // Expenses that cannot be read while the closing is planned stop it,
        // with its message: it would otherwise keep the closed day's expenses.
        if (planning) {
            QVERIFY2(!run.result.zarasKesz, qPrintable(at(n, QStringLiteral("closed on unread expenses"))));
            QVERIFY2(failureText(run).startsWith(NotChanged), qPrintable(at(n, failureText(run))));
        }
        // Expenses that cannot be read at their removal cannot be told from
        // ones recorded after the closing: the closing stops there and the
        // next start, reading them, finishes it (keeping them would leave
        // the closed day's expenses in the new day).
        const QString fault = judgeAfterRecovery(at(n, QStringLiteral("read ") + failed), run, before, clean_.after);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }
}

// The journal's rename to its name is the commit point: when it took
// effect but reported failure, the journal is there, complete, and the
// closing goes on to the end instead of taking back its staged files.
void TestClosingFaults::journalTakingItsNameButReportingFailureCompletes()
{
    TestEnv env;
    seedTypicalDay();
    const QString journal = closingJournal(dataRoot()).path();
    FaultyRun run;
    {
        FailingFileOps ops([&](const FailingFileOps::Call& call) -> std::optional<FailingFileOps::Mode> {
            if (call.operation == QLatin1String("rename") && call.path == journal)
                return FailingFileOps::Mode::FailAfterEffect;
            return std::nullopt;
        });
        run = closeDayAcknowledgingFailure();
    }
    QVERIFY2(run.result.zarasKesz, qPrintable(failureText(run)));
    QVERIFY(captureClosingFiles(csaposClosingFile()) == clean_.after);
    QVERIFY(recoverJournals(dataRoot()));
    QVERIFY(captureClosingFiles(csaposClosingFile()) == clean_.after);
    QVERIFY(leftoverClosingFiles().isEmpty());
}

// A change that is made but reported as failed (a rename done, then an
// error) must not lead the closing or its recovery astray: whatever the
// closing reported holds after the next start.
void TestClosingFaults::callTakingEffectButFailingAtEveryStep()
{
    bool sawFailure = false;
    for (int n = 1; n <= clean_.operations.size(); ++n) {
        TestEnv env;
        seedTypicalDay();
        const ClosingFiles before = captureClosingFiles(csaposClosingFile());
        FaultyRun run;
        {
            FailingFileOps ops(n, FailingFileOps::Mode::FailAfterEffect);
            run = closeDayAcknowledgingFailure();
        }
        sawFailure = sawFailure || !run.result.zarasKesz;
        const QString fault = judgeAfterRecovery(at(n, clean_.operations[n - 1]), run, before, clean_.after);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }
    QVERIFY(sawFailure);
}

// The order of the syncs of a clean closing: each staged file, the
// journal's work file and their folders are durable (one sync of each
// folder for its entries and files) before the journal takes its name, the
// journal's entry before its first step, and the earlier steps (the log's
// appended bytes with them) before the last one.
void TestClosingFaults::cleanClosingSyncsBeforeItCommits()
{
    const QStringList& ops = clean_.operations;
    const QString journalPath = clean_.workingDir + QStringLiteral("/zaras.naplo");
    const QString journalWork = sideFilePath(journalPath, SideFile::Work);
    const int commit = positionOf(ops, QStringLiteral("rename %1 -> %2").arg(journalWork, journalPath));
    QVERIFY2(commit > 0, qPrintable(ops.join(u'\n')));

    const QString sheet = clean_.workingDir + u'/' + QString::fromLatin1(KeszletDat);
    const QString log = clean_.workingDir + u'/' + QString::fromLatin1(VetelezDat);
    const QString yearFolder = QFileInfo(clean_.closingFile).absolutePath();
    for (const QString& written : {stagedPath(sheet), stagedPath(log),
                                   stagedPath(clean_.closingFile), journalWork}) {
        const int last = int(ops.lastIndexOf(QRegularExpression(QStringLiteral("^(writeAt|truncate) ")
                                                                + QRegularExpression::escape(written) + u'$'),
                                             commit));
        const int synced = int(ops.indexOf(QStringLiteral("syncFile ") + written, last));
        const int folderSynced = int(ops.indexOf(QStringLiteral("syncDir ") + QFileInfo(written).absolutePath(), synced));
        QVERIFY2(last >= 0 && synced > last && folderSynced > synced && folderSynced < commit, qPrintable(written));
    }

    const int sheetReplaced = positionOf(ops, QStringLiteral("rename %1 -> %2").arg(stagedPath(sheet), sheet));
    QVERIFY(sheetReplaced > commit);
    const int journalDurable = int(ops.indexOf(QStringLiteral("syncDir ") + clean_.workingDir, commit));
    QVERIFY(journalDurable > commit && journalDurable < sheetReplaced);

    const int last = positionOf(ops, QStringLiteral("rename %1 -> %2").arg(stagedPath(clean_.closingFile),
                                                                            clean_.closingFile));
    QVERIFY(last > sheetReplaced);
    const int logAppended = int(ops.lastIndexOf(QStringLiteral("writeAt ") + log, last));
    QVERIFY(logAppended > commit);
    const int earlierDurable = int(ops.indexOf(QStringLiteral("syncFile ") + log, logAppended));
    QVERIFY(earlierDurable > sheetReplaced && earlierDurable < last);
    // The staged log goes only once the bytes it holds are durable in the log.
    const int stagedLogRemoved = positionOf(ops, QStringLiteral("remove ") + stagedPath(log));
    QVERIFY(stagedLogRemoved > earlierDurable && stagedLogRemoved < last);
    // The new year folder's entry is durable in the program folder before the commit.
    const int folderMade = positionOf(ops, QStringLiteral("makeDir ") + yearFolder);
    QVERIFY2(folderMade >= 0, qPrintable(ops.join(u'\n')));
    const int folderDurable = int(ops.indexOf(QStringLiteral("syncDir ") + QFileInfo(yearFolder).absolutePath(), folderMade));
    QVERIFY2(folderDurable > folderMade && folderDurable < commit, qPrintable(ops.join(u'\n')));
    const int lastDurable = int(ops.indexOf(QStringLiteral("syncDir ") + yearFolder, last));
    const int journalRemoved = positionOf(ops, QStringLiteral("remove ") + journalPath);
    QVERIFY(lastDurable > last && journalRemoved > lastDurable);
}

// Every wait for the disk of a clean closing into an existing year folder,
// in order, each a flush of one named file or folder (never of the whole
// file system, which would wait for what other programs wrote): the staged
// files and the journal's work file, then their folders, before the
// commit; the commit; the appended log and its folder; the last step; the
// journal's removal. (The year's first closing adds one for its new folder.)
void TestClosingFaults::cleanClosingSyncsOnlyWhatItWrote()
{
    TestEnv env;
    seedTypicalDay();
    const QString year = QFileInfo(csaposClosingFile()).absolutePath();
    QVERIFY(QDir().mkpath(year));
    FailingFileOps counter;
    ScriptedDialogs dialogs;
    dialogs.expectMessage(Answer::Yes).expectInput(QString());
    QVERIFY(closing::dailyClosing(csaposInput()).zarasKesz);
    QStringList syncs;
    for (const QString& line : counter.log())
        if (line.startsWith(QLatin1String("sync"))) syncs.append(line);
    const QString working = dataRoot().workingDir() + u'/';
    const QString sheet = working + QString::fromLatin1(KeszletDat);
    const QString log = working + QString::fromLatin1(VetelezDat);
    const QString closingFile = csaposClosingFile();
    const QString file = QStringLiteral("syncFile "), folder = QStringLiteral("syncDir ");
    QCOMPARE(syncs, QStringList({file + stagedPath(sheet), file + stagedPath(log), file + stagedPath(closingFile),
                                 file + sideFilePath(working + QStringLiteral("zaras.naplo"), SideFile::Work),
                                 folder + dataRoot().workingDir(), folder + year, folder + dataRoot().workingDir(),
                                 file + log, folder + dataRoot().workingDir(), folder + year,
                                 folder + dataRoot().workingDir()}));
}

// A log that cannot be written (an immutable Vetelez.dat, say): the closing
// is recorded but cannot be finished. The worker is told which file and
// why, may leave the program, and a count entered meanwhile survives the
// recovery that finishes the closing once the file can be written.
void TestClosingFaults::stuckClosingLetsTheWorkerLeave()
{
    TestEnv env;
    seedTypicalDay();
    const QString reason = QStringLiteral("írási vagy olvasási hiba a lemezen");
    const QString expectedLines = QStringLiteral("Hibás fájl: ") + QDir::toNativeSeparators(intakeLogPath(dataRoot()))
                                  + QStringLiteral("\r\nA rendszer válasza: ") + reason + QStringLiteral("\r\n");
    KeszletRekord counted = exampleProduct();
    {
        FailingFileOps failing(faultNamed(QStringLiteral("log")));
        const FaultyRun run = closeDayAcknowledgingFailure();
        QVERIFY(!run.result.zarasKesz);
        QVERIFY(run.result.mayLeave);
        QCOMPARE(failureText(run), NotFinished + QStringLiteral("\r\n\r\n") + expectedLines
                                       + QStringLiteral("\r\nA program következő indításakor vagy a következő "
                                                        "zárás kérésekor befejeződik; a program addig is "
                                                        "bezárható.\r\n"));

        // The worker counts on the rolled sheet, then asks to close again
        // (as leaving with sales on the sheet does): still stuck, may leave.
        counted = *readProduct(dataRoot(), 1);
        counted.Maradvany = cur(1);
        counted.Fogyas = cur(3);
        QVERIFY(writeProduct(dataRoot(), 1, counted));
        ScriptedDialogs dialogs;
        dialogs.expectMessage(Answer::Ok);
        const auto again = closing::dailyClosing(csaposInput());
        QVERIFY(!again.zarasKesz);
        QVERIFY(again.mayLeave);
        QCOMPARE(dialogs.last().message.text,
                 QStringLiteral("Egy korábbi zárás befejezése most sem sikerült.\r\n\r\n") + expectedLines
                     + QStringLiteral("\r\nA zárás rögzítve van: a program bezárható, a következő "
                                      "indításkor befejeződik.\r\n"));
        QCOMPARE(dialogs.last().message.title, QStringLiteral("! HIBA !"));
        // And the start-up says the same.
        FileError failure;
        QVERIFY(!recoverJournals(dataRoot(), &failure));
        QCOMPARE(failure.file, intakeLogPath(dataRoot()));
        QCOMPARE(failure.reason(), reason);
    }
    QVERIFY(recoverJournals(dataRoot()));
    ClosingFiles expected = clean_.after;
    QByteArray sheet = *expected.keszlet;
    sheet.replace(0, KeszletRekord::Size, counted.toBytes());
    expected.keszlet = sheet;
    const ClosingFiles now = captureClosingFiles(csaposClosingFile());
    QVERIFY2(now == expected, qPrintable(now.describe()));
}


// The journal cannot be put in place (its rename fails): the worker is told
// the journal's file and the reason of that failing call, not of whatever
// the program looked at afterwards.
void TestClosingFaults::failedJournalWriteNamesItsReason()
{
    TestEnv env;
    seedTypicalDay();
    const ClosingFiles before = captureClosingFiles(csaposClosingFile());
    const QString journalPath = closingJournal(dataRoot()).path();
    FailingFileOps failing([journalPath](const FailingFileOps::Call& call) -> std::optional<FailingFileOps::Mode> {
        if (call.operation == QStringLiteral("rename") && call.path == journalPath) return FailingFileOps::Mode::Fail;
        return std::nullopt;
    });
    failing.setErrorCode(ENOSPC);

    const FaultyRun run = closeDayAcknowledgingFailure();

    QVERIFY(!run.result.zarasKesz);
    QCOMPARE(failureText(run), NotChanged + QStringLiteral("\r\n\r\nHibás fájl: ") + QDir::toNativeSeparators(journalPath)
                                   + QStringLiteral("\r\nA rendszer válasza: nincs több hely a lemezen\r\n"));
    QVERIFY(captureClosingFiles(csaposClosingFile()) == before);
}

namespace {

// Every file below a folder, by its path below it, with its bytes.
QMap<QString, QByteArray> filesBelow(const QString& folder)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(path.mid(folder.size()), TestEnv::bytes(path));
    }
    return files;
}

void copyFolder(const QString& from, const QString& to)
{
    QDirIterator it(from, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) QDir().mkpath(to + it.next().mid(from.size()));
    const QMap<QString, QByteArray> files = filesBelow(from);
    for (auto file = files.begin(); file != files.end(); ++file) TestEnv::writeBytes(to + file.key(), file.value());
}

} // namespace

// A run killed half way through a closing, its whole folder copied (a
// backup, a move to another computer): the copy's recovery works on the
// copy alone and leaves it before or after the closing; the original keeps
// every byte, its pending journal included.
void TestClosingFaults::copiedFolderRecoversOnItself()
{
    bool sawBefore = false, sawAfter = false;
    const int total = int(clean_.operations.size());
    for (int n = 1; n <= total; ++n) {
        TestEnv env;
        seedTypicalDay();
        const ClosingFiles before = captureClosingFiles(csaposClosingFile());
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            FailingFileOps ops(n, FailingFileOps::Mode::Die);
            ScriptedDialogs dialogs;
            dialogs.expectMessage(Answer::Yes).expectInput(QString());
            closing::dailyClosing(csaposInput());
            ::_exit(0);
        }
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == FailingFileOps::DiedExitCode);

        const QString top = QFileInfo(env.programDir()).absolutePath();
        const QMap<QString, QByteArray> original = filesBelow(top);
        QTemporaryDir copy;
        copyFolder(top, copy.path());
        const DataRoot copied(copy.path() + QStringLiteral("/program"), copy.path() + QStringLiteral("/work"),
                              copy.path() + QStringLiteral("/system"));

        QVERIFY2(recoverJournals(copied), qPrintable(at(n, QStringLiteral("recovery refused"))));

        QVERIFY2(filesBelow(top) == original, qPrintable(at(n, QStringLiteral("the original changed"))));
        setDataRoot(copied);
        const ClosingFiles now = captureClosingFiles(csaposClosingFile());
        const QStringList leftovers = leftoverClosingFiles();
        setDataRoot(env.root());
        QVERIFY2(now == before || now == clean_.after, qPrintable(at(n, now.describe())));
        QVERIFY2(leftovers.isEmpty(), qPrintable(at(n, leftovers.join(u' '))));
        (now == before ? sawBefore : sawAfter) = true;
    }
    QVERIFY(sawBefore);
    QVERIFY(sawAfter);
}

void TestClosingFaults::journalNamingAFileOutsideIsRefused_data()
{
    QTest::addColumn<QByteArray>("header");
    QTest::addColumn<QString>("victimAs"); // how the journal names the victim: "absolute" or "climbing"
    QTest::newRow("an absolute path") << QByteArray("PULTAVO-NAPLO 3") << "absolute";
    QTest::newRow("a path climbing out of the working folder") << QByteArray("PULTAVO-NAPLO 3") << "climbing";
    QTest::newRow("an older journal's absolute path") << QByteArray("PULTAVO-NAPLO 2") << "absolute";
}

// A journal put together by hand to remove a file beside the data folders:
// the start refuses it with a message naming the journal and why, and the
// file, the journal and the data stay as they are.
void TestClosingFaults::journalNamingAFileOutsideIsRefused()
{
    QFETCH(QByteArray, header);
    QFETCH(QString, victimAs);
    TestEnv env;
    seedTypicalDay();
    const QString victim = QFileInfo(env.programDir()).absolutePath() + QStringLiteral("/victim.dat");
    TestEnv::writeBytes(victim, "not the program's");
    const QByteArray named = victimAs == QLatin1String("absolute") ? QFile::encodeName(victim)
                                                                    : QByteArray("working/../victim.dat");
    const QString closing = csaposClosingFile();
    const QByteArray closingNamed = header.endsWith('3')
        ? QByteArray("program/2026/") + QFile::encodeName(QFileInfo(closing).fileName())
        : QFile::encodeName(closing);
    const QByteArray text = header + "\ntorles\t" + named + '\t' + digestOf("not the program's") + "\nuj\t"
                            + closingNamed + ".fuggo\t" + closingNamed + "\nVEGE\n";
    const QString journalPath = closingJournal(dataRoot()).path();
    TestEnv::writeBytes(journalPath, text);
    const ClosingFiles before = captureClosingFiles(closing);
    ScriptedDialogs dialogs;
    dialogs.expectMessage(Answer::Ok);

    QVERIFY(!closing::recoverAtStart());

    QCOMPARE(TestEnv::bytes(victim), QByteArray("not the program's"));
    QCOMPARE(TestEnv::bytes(journalPath), text);
    QVERIFY(captureClosingFiles(closing) == before);
    QVERIFY2(dialogs.last().message.text.contains(QStringLiteral("Hibás fájl: ") + QDir::toNativeSeparators(journalPath)
                                                  + QStringLiteral("\r\nA rendszer válasza: a napló a saját "
                                                                   "adatmappáján kívüli fájlt nevez meg\r\n")),
             qPrintable(dialogs.last().message.text));
}

QTEST_GUILESS_MAIN(TestClosingFaults)
#include "tst_closingfaults.moc"
