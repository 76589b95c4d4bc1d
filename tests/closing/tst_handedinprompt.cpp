// The handed-in cash asked after a completed closing: off, the closing's
// dialogs are exactly the confirmation and the date; on, the amount is
// asked, recorded with the expected cash, the worker and the closing's file
// name, or skipped; a record that cannot be written is told and the closing
// stays done.

#include "support/cancellingdialogs.h"
#include "support/closingfixture.h"

#include "support/failingfileops.h"
#include "support/scripteddialogs.h"
#include "support/testenv.h"
#include "closing/handedin.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

#include <cerrno>

using namespace pultavo;
using namespace pultavo::test;

Q_DECLARE_METATYPE(pultavo::test::FailingFileOps::Mode)

namespace {

// Sör: 6 sold at 300 (1800), Bor: 1 at 1000; expenses 1000 + 2000: 2800 − 3000.
void seedDay()
{
    writeProducts({plainProduct(QStringLiteral("Sör"), 10, 4, 300), plainProduct(QStringLiteral("Bor"), 3, 2, 1000)});
    writeExpenses(2);
    writeSettings(1); // the expenses go with the closing: the expected cash is taken before
    loginAsAdmin();
}

// A closing record stores the bare file name, so the directory part is dropped before it is
// compared with r.fileName.
QString fileName() { return QFileInfo(csaposClosingFile()).fileName(); }

// The worker of a closing with the cash handed in: Yes to the question,
// today for the date, 100 handed in, OK to every message; the errors told.
class Worker : public CancellingDialogs {
public:
    Worker() { setDialogs(this); }
    ~Worker() override { setDialogs(nullptr); }
    QStringList errors;

    Answer message(const MessageRequest& request) override
    {
        if (request.buttons == Buttons::YesNo) return Answer::Yes;
        if (request.title.contains(QLatin1String("HIBA"))) errors.append(request.text);
        return Answer::Ok;
    }
    std::optional<QString> input(const QString& prompt, const QString&, const QString&) override
    {
        return prompt.startsWith(QStringLiteral("Átadott")) ? QStringLiteral("100") : QString();
    }
};

// A fault of failingFrom(); the option's own file is read as it is: its
// failure is a matter of the option.
FailingFileOps::Rule failing(int n, FailingFileOps::Mode mode, bool lasting)
{
    return [rule = failingFrom(n, mode, lasting)](const FailingFileOps::Call& call) -> std::optional<FailingFileOps::Mode> {
        if (call.path.endsWith(QLatin1String(PultavoIni))) return std::nullopt;
        return rule(call);
    };
}

} // namespace

class TestHandedInPrompt : public QObject {
    Q_OBJECT

private slots:
    void offAsksNothingMore();
    void answers_data();
    void answers();
    void aFailedRecordLeavesTheClosingDone_data();
    void aFailedRecordLeavesTheClosingDone();
    void unreadableSettingStopsTheClosing();
    void everyFailingCallKeepsTheExpectationTrue_data();
    void everyFailingCallKeepsTheExpectationTrue();
    void failureBeforeTheRunRefusesTheClosing();
};

void TestHandedInPrompt::offAsksNothingMore()
{
    // Declared first and therefore destroyed last: the scripted dialogs go before the environment
    // the closing ran in.
    TestEnv env;
    seedDay();
    ScriptedDialogs dialogs;
    // The script follows the order in which the closing asks: Yes to the confirmation, then an
    // empty text for the date. The setting for the cash question is not touched here, so this also
    // covers its default.
    dialogs.expectMessage(Answer::Yes).expectInput(QString());
    QVERIFY(closing::dailyClosing(csaposInput()).zarasKesz);
    QCOMPARE(dialogs.asked().size(), 2);
    // With the question off, not even an empty record file is created.
    QVERIFY(!QFileInfo::exists(closing::handedInPath(dataRoot())));
}

void TestHandedInPrompt::answers_data()
{
    // The two ways of giving no amount stay apart: std::nullopt is a dialog left by Escape,
    // QString() an empty text that was accepted.
    QTest::addColumn<QList<std::optional<QString>>>("typed"); // nothing: Escape
    QTest::addColumn<QStringList>("errors");
    // No value means that no record may exist afterwards; it is not the same as 0, which is a
    // record of nothing handed in.
    QTest::addColumn<std::optional<qint64>>("recorded");

    QTest::newRow("amount") << QList<std::optional<QString>>{QStringLiteral("2750")} << QStringList{}
                            << std::optional<qint64>(2750);
    // Spaces around and between the digits are ignored: " 12 500 " is recorded as 12500.
    QTest::newRow("grouped") << QList<std::optional<QString>>{QStringLiteral(" 12 500 ")} << QStringList{}
                             << std::optional<qint64>(12500);
    QTest::newRow("zero handed in") << QList<std::optional<QString>>{QStringLiteral("0")} << QStringList{}
                                    << std::optional<qint64>(0);
    QTest::newRow("escape skips") << QList<std::optional<QString>>{std::nullopt} << QStringList{}
                                  << std::optional<qint64>();
    QTest::newRow("empty skips") << QList<std::optional<QString>>{QString()} << QStringList{}
                                 << std::optional<qint64>();
    // Decimals and negative amounts are refused, each with its own error, and the question comes
    // back until the third text, 2751, is accepted.
    QTest::newRow("not an amount, asked again")
        << QList<std::optional<QString>>{QStringLiteral("2750,50"), QStringLiteral("-5"), QStringLiteral("2751")}
        << QStringList{QStringLiteral("2750,50"), QStringLiteral("-5")} << std::optional<qint64>(2751);
}

void TestHandedInPrompt::answers()
{
    QFETCH(QList<std::optional<QString>>, typed);
    QFETCH(QStringList, errors);
    QFETCH(std::optional<qint64>, recorded);
    TestEnv env;
    seedDay();
    QVERIFY(closing::setAskHandedInCash(dataRoot(), true));
    ScriptedDialogs dialogs;
    dialogs.expectMessage(Answer::Yes).expectInput(QString());
    // The refused texts come first in typed, so the first errors.size() inputs are each followed
    // by an error to acknowledge. With two errors the script goes on as input, error, input,
    // error, input.
    for (qsizetype i = 0; i < typed.size(); ++i) {
        dialogs.expectInput(typed.at(i));
        if (i < errors.size()) dialogs.expectMessage(Answer::Ok);
    }
    QVERIFY(closing::dailyClosing(csaposInput()).zarasKesz);

    const QList<Asked>& asked = dialogs.asked();
    // Entries 0 and 1 are the confirmation and the date, so the first question about the cash is
    // entry 2.
    QCOMPARE(asked.at(2).kind, Asked::Input);
    QCOMPARE(asked.at(2).prompt, QStringLiteral("Átadott készpénz (egész forint):"));
    QCOMPARE(asked.at(2).title, QStringLiteral("Átadott készpénz"));
    for (qsizetype i = 0; i < errors.size(); ++i) {
        // Errors and repeated questions alternate after entry 2: error 0 is entry 3, error 1 is
        // entry 5, and entry 4 is the question asked again between them.
        const Asked& error = asked.at(3 + 2 * i);
        QCOMPARE(error.message.title, QStringLiteral("! HIBA !"));
        QCOMPARE(error.message.text, QStringLiteral("Hibás összeg: ") + errors.at(i) + Crlf + Crlf
                                         + QStringLiteral("Egész forintot írj be, például 25000.") + Crlf);
    }
    const closing::HandedInFile file = closing::readHandedIn(dataRoot());
    QCOMPARE(file.broken, QList<int>{});
    // A skipped question leaves no record, so the row ends here, before first() is called on an
    // empty list.
    if (!recorded) {
        QVERIFY(file.records.isEmpty());
        return;
    }
    QCOMPARE(file.records.size(), 1);
    const closing::HandedInRecord& r = file.records.first();
    QCOMPARE(r.handedIn, *recorded);
    // 1800 + 1000 of sales less 3000 of expenses is -200: the expected cash is stored with its
    // sign, not cut off at zero.
    QCOMPARE(r.expected, cur(-200));
    QCOMPARE(r.worker, QStringLiteral("Csapos"));
    QCOMPARE(r.fileName, fileName());
    QCOMPARE(r.year, 2026);
}

void TestHandedInPrompt::aFailedRecordLeavesTheClosingDone_data()
{
    // Which calls on atadott.dat fail (each once), and what the worker is told.
    QTest::addColumn<QStringList>("failing");
    // Only the beginning of the message; the rest is checked by the parts it must contain.
    QTest::addColumn<QString>("told");
    QTest::addColumn<int>("records"); // in the file afterwards, the one before included

    const QString notStored = QStringLiteral("Az átadott készpénz rögzítése nem sikerült.");
    const QString mayBeStored =
        QStringLiteral("Az átadott készpénz rögzítése nem fejeződött be: az összeg tárolódhatott.");
    QTest::newRow("write fails") << QStringList{"writeAt"} << notStored << 1;
    // The record is on the disk but not synced: it is cut off again.
    QTest::newRow("sync fails, taken back") << QStringList{"syncFile"} << notStored << 1;
    // With the take-back failing too, the new record stays beside the earlier one, hence 2 records
    // and the message that the amount may have been stored.
    QTest::newRow("sync and take-back fail")
        << QStringList{"syncFile", "truncate"} << mayBeStored << 2;
}

void TestHandedInPrompt::aFailedRecordLeavesTheClosingDone()
{
    QFETCH(QStringList, failing);
    QFETCH(QString, told);
    QFETCH(int, records);
    TestEnv env;
    seedDay();
    QVERIFY(closing::setAskHandedInCash(dataRoot(), true));
    // An earlier record, written before the failures are set up so that they cannot hit it. It
    // shows that a failed append, and the cutting back after it, leave the existing contents
    // whole.
    QVERIFY(closing::appendHandedIn(dataRoot(), {2026, QStringLiteral("Anna03041200.zar"), QStringLiteral("Anna"), cur(5), 5, 0}));
    FailingFileOps ops([&](const FailingFileOps::Call& call) -> std::optional<FailingFileOps::Mode> {
        // The path is tested first, so calls on other files use up nothing. removeOne takes the
        // operation out of the list as it matches, so each named call fails once and a later one,
        // such as the reading back below, goes through.
        if (call.path == closing::handedInPath(dataRoot()) && failing.removeOne(call.operation))
            return FailingFileOps::Mode::Fail;
        return std::nullopt;
    });
    ScriptedDialogs dialogs;
    dialogs.expectMessage(Answer::Yes).expectInput(QString()).expectInput(QStringLiteral("100")).expectMessage(Answer::Ok);
    // The closing still reports success; the failed record shows only in the extra message
    // answered with Ok.
    QVERIFY(closing::dailyClosing(csaposInput()).zarasKesz);
    QVERIFY(QFileInfo::exists(csaposClosingFile()));
    const Asked& message = dialogs.last();
    QCOMPARE(message.message.title, QStringLiteral("! HIBA !"));
    QVERIFY2(message.message.text.startsWith(told), qPrintable(message.message.text));
    QVERIFY(message.message.text.contains(QStringLiteral("atadott.dat")));
    QVERIFY(message.message.text.contains(QStringLiteral("A zárás ettől még rendben megtörtént.")));
    const closing::HandedInFile file = closing::readHandedIn(dataRoot());
    QCOMPARE(file.records.size(), records);
    // No half-written record may remain either: what is in the file afterwards must be readable in
    // full.
    QCOMPARE(file.broken, QList<int>{});
}

// Whether to ask is read from Pultavo.ini: a read that fails is told and
// the closing does not start, rather than closing without the question.
void TestHandedInPrompt::unreadableSettingStopsTheClosing()
{
    TestEnv env;
    seedDay();
    QVERIFY(closing::setAskHandedInCash(dataRoot(), true));
    const ClosingFiles before = captureClosingFiles(csaposClosingFile());
    const QString ini = dataRoot().inProgramDir(QStringLiteral("Pultavo.ini"));
    ScriptedDialogs dialogs;
    dialogs.expectMessage(Answer::Yes).expectInput(QString()).expectMessage(Answer::Ok);
    FailingFileOps ops([&ini](const FailingFileOps::Call& call) -> std::optional<FailingFileOps::Mode> {
        if (call.isRead() && call.path == ini) return FailingFileOps::Mode::ReadError;
        return std::nullopt;
    });

    const closing::DailyClosingResult result = closing::dailyClosing(csaposInput());

    QVERIFY(!result.zarasKesz);
    QVERIFY(!result.sheetChanged);
    QCOMPARE(captureClosingFiles(csaposClosingFile()), before);
    const MessageRequest& told = dialogs.last().message;
    QCOMPARE(told.title, QStringLiteral("! HIBA !"));
    QCOMPARE(told.text, QStringLiteral("A zárás nem sikerült, az adatok nem változtak.\r\n\r\nHibás fájl: %1\r\n"
                                       "A rendszer válasza: írási vagy olvasási hiba a lemezen\r\n")
                            .arg(QDir::toNativeSeparators(ini)));
    QCOMPARE(ops.log(), QStringList());
}

void TestHandedInPrompt::everyFailingCallKeepsTheExpectationTrue_data() { addFailingRows(true, true); }

// Every file call of a closing with the cash handed in going wrong in turn:
// the closing is refused, and nothing recorded, or it is made, and what is
// recorded is the true expectation (the day's sales less every expense)
// with the cash typed. A record is there unless the worker was told it
// failed, and a failure told is a record not there (unless told it may be).
void TestHandedInPrompt::everyFailingCallKeepsTheExpectationTrue()
{
    QFETCH(FailingFileOps::Mode, mode);
    QFETCH(bool, lasting);
    const bool reads = mode != FailingFileOps::Mode::Fail;
    int calls = 0;
    {
        TestEnv env;
        seedDay();
        QVERIFY(closing::setAskHandedInCash(dataRoot(), true));
        FailingFileOps counting;
        Worker worker;
        QVERIFY(closing::dailyClosing(csaposInput()).zarasKesz);
        QVERIFY(worker.errors.isEmpty());
        QCOMPARE(closing::readHandedIn(dataRoot()).records.size(), 1);
        calls = reads ? counting.reads() : counting.calls();
    }
    QVERIFY(calls > 3);
    bool sawRefused = false, sawRecorded = false;
    for (int n = 1; n <= calls; ++n) {
        TestEnv env;
        seedDay();
        QVERIFY(closing::setAskHandedInCash(dataRoot(), true));
        closing::DailyClosingResult result;
        Worker worker;
        {
            FailingFileOps ops(failing(n, mode, lasting));
            result = closing::dailyClosing(csaposInput());
        }
        const QString where = QStringLiteral("call %1: %2").arg(n).arg(worker.errors.join(u'|'));
        const closing::HandedInFile file = closing::readHandedIn(dataRoot());
        QVERIFY2(!file.unreadable && file.broken.isEmpty(), qPrintable(where));
        for (const closing::HandedInRecord& r : file.records) {
            QVERIFY2(r.expected == cur(-200), qPrintable(where + QStringLiteral(": expected %1").arg(r.expected ? r.expected->raw() : -1)));
            QCOMPARE(r.handedIn, 100);
            QCOMPARE(r.fileName, fileName());
        }
        if (!result.zarasKesz) {
            QVERIFY2(file.records.isEmpty(), qPrintable(where));
            QVERIFY2(!worker.errors.isEmpty(), qPrintable(where + QStringLiteral(": not told")));
            sawRefused = true;
            continue;
        }
        const bool told = !worker.errors.isEmpty();
        const bool mayBeStored = told && worker.errors.last().contains(QStringLiteral("tárolódhatott"));
        if (!told) QVERIFY2(file.records.size() == 1, qPrintable(where + QStringLiteral(": done, not recorded")));
        else if (!mayBeStored) QVERIFY2(file.records.isEmpty(), qPrintable(where + QStringLiteral(": told, recorded")));
        sawRecorded = sawRecorded || file.records.size() == 1;
    }
    QVERIFY(sawRefused);
    QVERIFY(sawRecorded);
}

// What the caller takes before the closing (the chain's cash book totals)
// failing: the closing is refused with its message, every file as it was.
void TestHandedInPrompt::failureBeforeTheRunRefusesTheClosing()
{
    TestEnv env;
    seedDay();
    const ClosingFiles before = captureClosingFiles(csaposClosingFile());
    closing::DailyClosingInput input = csaposInput();
    const QString revenues = dataRoot().inWorkingDir(QStringLiteral("bevetele.dat"));
    input.beforeRun = [&] { return FileStatus(FileError{FileError::Operation::Read, revenues, EIO, QString()}); };
    ScriptedDialogs dialogs;
    dialogs.expectMessage(Answer::Yes).expectInput(QString()).expectMessage(Answer::Ok);
    const closing::DailyClosingResult result = closing::dailyClosing(input);
    QVERIFY(!result.zarasKesz && !result.sheetChanged);
    QCOMPARE(captureClosingFiles(csaposClosingFile()), before);
    const MessageRequest& told = dialogs.last().message;
    QCOMPARE(told.title, QStringLiteral("! HIBA !"));
    QVERIFY2(told.text.startsWith(QStringLiteral("A zárás nem sikerült, az adatok nem változtak.")), qPrintable(told.text));
    QVERIFY(told.text.contains(QStringLiteral("bevetele.dat")));
}

QTEST_GUILESS_MAIN(TestHandedInPrompt)
#include "tst_handedinprompt.moc"
