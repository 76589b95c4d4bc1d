// The daily closing with what follows it, at the application layer: each
// test builds its session from scripted dialogs, a file layer and a fixed
// clock, and no window is opened.

#include "app/dailyclosing.h"
#include "app/session.h"
#include "backup/archivenames.h"
#include "chain/centralsettings.h"
#include "core/fileops.h"
#include "core/paths.h"

#include "support/closingfixture.h"
#include "support/failingfileops.h"
#include "support/scripteddialogs.h"
#include "support/testenv.h"
#include "support/zipentries.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace pultavo;
using namespace pultavo::test;

namespace {

// The name of the root's archive of a time, as the backup names it.
QString archiveOf(const DataRoot& root, const QDateTime& when)
{
    const auto installation = backup::installationOf(root);
    return installation ? backup::archiveName(*installation, when) : QString();
}


access::LoginState worker(const QString& name) { return access::LoginState{name, 1, 979}; }

// The venue belongs to a chain, so the closing notes its cash book totals.
void joinChain(const DataRoot& root)
{
    chain::CentralSettings settings;
    settings.host = QStringLiteral("127.0.0.1");
    settings.database = QStringLiteral("pultavo");
    settings.user = QStringLiteral("bar");
    settings.venue = QStringLiteral("Sarok");
    QVERIFY(chain::writeCentralSettings(root, settings));
}

// The worker confirms the closing and takes today's date.
void scriptClosing(ScriptedDialogs& dialogs) { dialogs.expectMessage(Answer::Yes).expectInput(QString()); }

enum Venue { OnItsOwn, InChain };

// A typical day closed by Csapos through a session of its own: scripted
// dialogs (the confirmation answered as told, then today's date), a file
// layer that logs every change and fails as a test sets it.
struct Day {
    TestEnv env;
    ScriptedDialogs dialogs;
    FailingFileOps files;
    explicit Day(Venue venue, Answer confirmation = Answer::Yes)
    {
        seedTypicalDay();
        if (venue == InChain) joinChain(env.root());
        dialogs.expectMessage(confirmation);
        if (confirmation == Answer::Yes) dialogs.expectInput(QString());
    }
    app::Session session() { return app::Session(env.root(), dialogs, files, env.clock(), worker(QStringLiteral("Csapos"))); }
    app::DailyClosingOutcome close() { return app::dailyClosingWithBackup(session(), {QStringLiteral("1"), env.clock().today()}); }
};

QString backupFolderOf(const DataRoot& root) { return root.inProgramDir(QStringLiteral("Mentes")); }

QStringList archivesIn(const DataRoot& root)
{
    return QDir(backupFolderOf(root)).entryList({QStringLiteral("Pultavo-*.zip")}, QDir::Files);
}

} // namespace

class TestDailyClosing : public QObject {
    Q_OBJECT
private slots:
    void closingMakesItsBackupAndChainRecord();
    void backupHoldsTheChainLineOfTheClosing();
    void backupHoldsTheFilesAsTheClosingLeftThem();
    void failedBackupIsToldAndTheClosingStays();
    void refusedClosingMakesNoBackup();
    void twoSessionsOnTwoRoots();
};

void TestDailyClosing::closingMakesItsBackupAndChainRecord()
{
    Day day(InChain);
    const app::DailyClosingOutcome outcome = day.close();

    QVERIFY(outcome.closing.zarasKesz);
    QVERIFY(QFile::exists(csaposClosingFile()));
    // The expenses as they were before the closing emptied them (1000 + 2000).
    QCOMPARE(TestEnv::bytes(day.env.root().inProgramDir(QString::fromLatin1(KozpontPenztarTxt))),
             QByteArray("2026\tCsapos03052207.zar\t3000\t0\t0\n"));
    const QString archive = archiveOf(day.env.root(), QDateTime(QDate(2026, 3, 5), QTime(22, 7)));
    QCOMPARE(archivesIn(day.env.root()), QStringList{archive});
    QCOMPARE(outcome.backupPath, backupFolderOf(day.env.root()) + u'/' + archive);
    QVERIFY(outcome.backupProblem.isEmpty());
    QVERIFY(outcome.sendWanted);
    QCOMPARE(outcome.statusText(), QStringLiteral("Napi zárás kész: 2026/Csapos03052207.zar; mentés: %1")
                                       .arg(QDir::toNativeSeparators(outcome.backupPath)));
    // The closing, the chain's line and the backup went through the
    // session's file layer.
    for (const QString& file : {QStringLiteral("Csapos03052207.zar"), QStringLiteral("kozpont-penztar.txt"), archive})
        QVERIFY2(!day.files.log().filter(file).isEmpty(), qPrintable(file));
}

// The backup is the last thing the closing writes: restored, it brings
// back the closing together with its cash book totals for the chain.
void TestDailyClosing::backupHoldsTheChainLineOfTheClosing()
{
    Day day(InChain);
    const app::DailyClosingOutcome outcome = day.close();
    QVERIFY(outcome.closing.zarasKesz);

    const auto entries = zipEntries(TestEnv::bytes(outcome.backupPath));
    QVERIFY(entries);
    QCOMPARE(entries->value(QStringLiteral("program/kozpont-penztar.txt")),
             QByteArray("2026\tCsapos03052207.zar\t3000\t0\t0\n"));
    QCOMPARE(entries->value(QStringLiteral("program/2026/Csapos03052207.zar")), TestEnv::bytes(csaposClosingFile()));
    QCOMPARE(entries->value(QStringLiteral("munka/keszlet.dat")),
             TestEnv::bytes(day.env.root().inWorkingDir(QString::fromLatin1(KeszletDat))));
}

// The archive is written beside the window, after the worker may already
// have counted again: it holds the files as the closing left them, and the
// status line says it is being written until it is.
void TestDailyClosing::backupHoldsTheFilesAsTheClosingLeftThem()
{
    Day day(OnItsOwn);
    const app::Session session = day.session();
    app::DailyClosingOutcome outcome = app::dailyClosing(session, {QStringLiteral("1"), day.env.clock().today()});
    QVERIFY(outcome.closing.zarasKesz);
    QVERIFY(outcome.backupPending());
    QVERIFY(archivesIn(day.env.root()).isEmpty());
    QCOMPARE(outcome.statusText(), QStringLiteral("Napi zárás kész: 2026/Csapos03052207.zar; a mentés készül…"));
    const QString sheet = day.env.root().inWorkingDir(QString::fromLatin1(KeszletDat));
    const QByteArray closed = TestEnv::bytes(sheet);
    QByteArray counted = closed;
    counted[40] = counted[40] == 'x' ? 'y' : 'x';
    TestEnv::writeBytes(sheet, counted);

    app::writeClosingBackup(outcome);

    QVERIFY(!outcome.backupPending());
    QVERIFY(outcome.backupProblem.isEmpty());
    const auto entries = zipEntries(TestEnv::bytes(outcome.backupPath));
    QVERIFY(entries);
    QCOMPARE(entries->value(QStringLiteral("munka/keszlet.dat")), closed);
    QVERIFY(outcome.statusText().endsWith(QDir::toNativeSeparators(outcome.backupPath)));
}

void TestDailyClosing::failedBackupIsToldAndTheClosingStays()
{
    Day day(OnItsOwn);
    day.dialogs.expectMessage(Answer::Ok);
    // The archive cannot be written into the backup folder.
    day.files.setRule([](const FailingFileOps::Call& call) -> std::optional<FailingFileOps::Mode> {
        if (!call.isRead() && call.path.contains(QStringLiteral("/Mentes/"))) return FailingFileOps::Mode::Fail;
        return std::nullopt;
    });
    const app::DailyClosingOutcome outcome = day.close();

    QVERIFY(outcome.closing.zarasKesz);
    QVERIFY(QFile::exists(csaposClosingFile()));
    QCOMPARE(outcome.closing.fileName, QStringLiteral("Csapos03052207.zar"));
    QVERIFY(outcome.backupPath.isEmpty());
    QVERIFY(!outcome.backupProblem.isEmpty());
    QVERIFY(archivesIn(day.env.root()).isEmpty());
    const MessageRequest& told = day.dialogs.last().message;
    QCOMPARE(told.title, QStringLiteral("! HIBA !"));
    QCOMPARE(told.text, QStringLiteral("A zárás elkészült, de az adatmentés nem: %1.").arg(outcome.backupProblem));
    QCOMPARE(outcome.statusText(), QStringLiteral("Napi zárás kész: 2026/Csapos03052207.zar; "
                                                  "az adatmentés nem sikerült: %1.")
                                       .arg(outcome.backupProblem));
    QVERIFY(outcome.sendWanted);
}

void TestDailyClosing::refusedClosingMakesNoBackup()
{
    Day day(OnItsOwn, Answer::No);
    const QByteArray sheet = TestEnv::bytes(day.env.root().inWorkingDir(QString::fromLatin1(KeszletDat)));
    const app::DailyClosingOutcome outcome = day.close();

    QVERIFY(!outcome.closing.zarasKesz);
    QVERIFY(!outcome.sendWanted);
    QVERIFY(outcome.statusText().isEmpty());
    QVERIFY(!QDir(backupFolderOf(day.env.root())).exists());
    QCOMPARE(TestEnv::bytes(day.env.root().inWorkingDir(QString::fromLatin1(KeszletDat))), sheet);
    QCOMPARE(day.files.calls(), 0);
}

// Each session works on its own folders with its own dialogs, clock and
// worker, one after the other in one process.
void TestDailyClosing::twoSessionsOnTwoRoots()
{
    TestEnv first;
    const FixedClock firstClock(QDateTime(QDate(2026, 3, 5), QTime(22, 7)));
    TestEnv second;
    const FixedClock secondClock(QDateTime(QDate(2026, 3, 6), QTime(23, 15)));
    ScriptedDialogs firstDialogs;
    ScriptedDialogs secondDialogs;
    FailingFileOps files;
    const app::Session anna(first.root(), firstDialogs, files, firstClock, worker(QStringLiteral("Anna")));
    const app::Session kati(second.root(), secondDialogs, files, secondClock, worker(QStringLiteral("Kati")));
    for (const app::Session* session : {&anna, &kati}) {
        const app::SessionScope scope(*session);
        seedTypicalDay();
    }
    scriptClosing(firstDialogs);
    scriptClosing(secondDialogs);

    const auto annas = app::dailyClosingWithBackup(anna, {QStringLiteral("1"), QDate(2026, 3, 5)});
    const auto katis = app::dailyClosingWithBackup(kati, {QStringLiteral("2"), QDate(2026, 3, 6)});

    QVERIFY(annas.closing.zarasKesz);
    QVERIFY(katis.closing.zarasKesz);
    QVERIFY(QFile::exists(first.root().inProgramDir(QStringLiteral("2026/Anna03052207.zar"))));
    QVERIFY(QFile::exists(second.root().inProgramDir(QStringLiteral("2026/Kati03062315.zar"))));
    QCOMPARE(QDir(first.root().inProgramDir(QStringLiteral("2026"))).entryList(QDir::Files),
             QStringList{QStringLiteral("Anna03052207.zar")});
    QCOMPARE(QDir(second.root().inProgramDir(QStringLiteral("2026"))).entryList(QDir::Files),
             QStringList{QStringLiteral("Kati03062315.zar")});
    QCOMPARE(archivesIn(first.root()), QStringList{archiveOf(first.root(), QDateTime(QDate(2026, 3, 5), QTime(22, 7)))});
    QCOMPARE(archivesIn(second.root()), QStringList{archiveOf(second.root(), QDateTime(QDate(2026, 3, 6), QTime(23, 15)))});
    QCOMPARE(firstDialogs.asked().size(), 2);
    QCOMPARE(secondDialogs.asked().size(), 2);
    // The command leaves the process as it found it.
    QCOMPARE(dataRoot(), second.root());
    QCOMPARE(&pultavo::clock(), &second.clock());
}

QTEST_GUILESS_MAIN(TestDailyClosing)
#include "tst_dailyclosing.moc"
