// What the program does once the worker is in, each on a session of its
// own (not the process's root): the chain's first send, the backup
// reminder, a restore.

#include "app/restore.h"
#include "app/session.h"
#include "app/startup.h"
#include "backup/backup.h"
#include "chain/centralsettings.h"
#include "core/paths.h"

#include "support/failingfileops.h"
#include "support/scripteddialogs.h"
#include "support/testenv.h"

#include <QDir>
#include <QTest>

using namespace pultavo;
using namespace pultavo::test;

namespace {

access::LoginState admin() { return access::LoginState{QStringLiteral("Admin"), 1, 979}; }

// Takes the root as an argument instead of asking for the process's one, so the tests can point at
// the venue's settings while another root is installed.
QString iniOf(const DataRoot& root) { return root.inProgramDir(QString::fromLatin1(PultavoIni)); }

} // namespace

class TestAfterLogin : public QObject {
    Q_OBJECT
private slots:
    void chainAtStart_data()
    {
        QTest::addColumn<QByteArray>("ini"); // "-": the read fails
        QTest::addColumn<bool>("send");
        QTest::addColumn<QString>("status");
        QTest::newRow("no chain") << QByteArray("[Belepes]\nAlapJelszo=979\n") << false << QString();
        QTest::newRow("in a chain") << QByteArray("[Kozpont]\nKiszolgalo=k\nAdatbazis=d\nFelhasznalo=f\nEgyseg=e\n")
                                    << true << QStringLiteral("Központ: küldés…");
        // The blank server is what counts as having left: the database name still stands in the
        // section, yet nothing is sent and the status stays empty, just as with no section at all.
        QTest::newRow("left the chain") << QByteArray("[Kozpont]\nKiszolgalo=\nAdatbazis=d\n") << false << QString();
        QTest::newRow("unreadable settings")
            << QByteArray("-") << false << QStringLiteral("Központ: a beállítás nem olvasható: ");
    }
    void chainAtStart()
    {
        QFETCH(QByteArray, ini);
        QFETCH(bool, send);
        QFETCH(QString, status);
        TestEnv process;
        TestEnv venue;
        // Constructing a TestEnv makes its root the process's, so after the second one the venue
        // would be installed. Putting the other root back here means the venue's settings can be
        // reached only through the session; code that asked for the process's root would find no
        // settings and fail the "in a chain" row.
        setDataRoot(process.root());
        ScriptedDialogs dialogs;
        const QString path = iniOf(venue.root());
        // For "-" a real file is still written, so the failure comes from the rule below and is a
        // read error, not a missing file.
        TestEnv::writeBytes(path, ini == "-" ? QByteArray("[Kozpont]\nKiszolgalo=k\n") : ini);
        FailingFileOps files([&](const FailingFileOps::Call& call) -> std::optional<FailingFileOps::Mode> {
            if (ini == "-" && call.isRead() && call.path == path) return FailingFileOps::Mode::ReadError;
            return std::nullopt;
        });
        const app::Session session(venue.root(), dialogs, files, venue.clock(), admin());

        const app::ChainAtStart start = app::chainAtStart(session);

        QCOMPARE(start.sendWanted, send);
        // The expected status is only a prefix, because the path follows it in the error case. Any
        // text starts with an empty prefix, so the second condition is needed to make an empty
        // expectation mean an empty status.
        QVERIFY2(start.status.startsWith(status) && (status.isEmpty() == start.status.isEmpty()),
                 qPrintable(start.status));
        if (ini == "-") QVERIFY(start.status.contains(QDir::toNativeSeparators(path)));
    }

    // The desktop program's session takes what the process has installed,
    // and only when a command uses it: a start that asks nothing needs no
    // dialogs yet.
    void installedSessionAsksForNothingItDoesNotUse()
    {
        // No ScriptedDialogs is built here, on purpose: the check that none are installed has to
        // hold before the session is made and again after the command has run.
        TestEnv venue;
        QVERIFY(installedDialogs() == nullptr);
        const app::Session session = app::Session::installed(admin());

        const app::ChainAtStart start = app::chainAtStart(session);

        QVERIFY(!start.sendWanted);
        QCOMPARE(start.status, QString());
        QVERIFY(installedDialogs() == nullptr);
        QCOMPARE(dataRoot(), venue.root());
    }

    void reminderAsksThroughTheSession()
    {
        TestEnv process;
        TestEnv venue;
        setDataRoot(process.root());
        ScriptedDialogs installed;
        ScriptedDialogs dialogs;
        // The answers are used up in the order of the questions: Yes to the offer of a backup,
        // then Ok to the message that follows it. That is why the question is looked up below with
        // first() and not last().
        dialogs.expectMessage(Answer::Yes).expectMessage(Answer::Ok);
        FailingFileOps files;
        const app::Session session(venue.root(), dialogs, files, venue.clock(), admin());

        app::remindOfBackup(session);

        QCOMPARE(dialogs.asked().first().message.text,
                 QStringLiteral("Még nem készült adatmentés.\r\nKészítesz most egyet?"));
        QCOMPARE(installed.asked().size(), 0);
        const auto installation = backup::installationOf(venue.root());
        QVERIFY(installation);
        // Comparing the whole folder listing proves two things at once: exactly one archive was
        // made, and its name carries the time of the session's clock, 22:07 on 5 March 2026.
        QCOMPARE(QDir(venue.root().inProgramDir(QStringLiteral("Mentes"))).entryList(QDir::Files),
                 QStringList{backup::archiveName(*installation, QDateTime(QDate(2026, 3, 5), QTime(22, 7)))});
        QVERIFY(!QDir(process.root().inProgramDir(QStringLiteral("Mentes"))).exists());
    }

    void restoreReplacesTheSessionsData_data()
    {
        QTest::addColumn<bool>("confirmed");
        QTest::newRow("confirmed") << true;
        QTest::newRow("refused") << false;
    }
    void restoreReplacesTheSessionsData()
    {
        QFETCH(bool, confirmed);
        TestEnv process;
        TestEnv venue;
        setDataRoot(process.root());
        const QString sheet = venue.root().inWorkingDir(QString::fromLatin1(KeszletDat));
        TestEnv::writeBytes(sheet, QByteArray(110, 'a'));
        ScriptedDialogs dialogs;
        const app::Session session(venue.root(), dialogs, fileOps(), venue.clock(), admin());
        {
            // The scope installs the session for the backup alone. It ends with the block, so the
            // restore below has to install the session for itself, and the last check of the test
            // can see that it put the process's root back.
            const app::SessionScope scope(session);
            QVERIFY(backup::makeBackup(venue.root(), *backup::backupFolder(venue.root())).ok);
        }
        // The sheet must differ from the archived one, or a restore could not be told from doing
        // nothing: 'a' is in the archive, 'b' on the disk, and only a confirmed restore brings 'a'
        // back.
        TestEnv::writeBytes(sheet, QByteArray(110, 'b'));
        // The order is that of the command's questions: the password, the archive picked from the
        // list (index 0, the only one made), then the confirmation. A refusal ends there, so the
        // closing message is scripted for the confirmed row alone.
        dialogs.expectPassword(QString()).expectChoose(0).expectMessage(confirmed ? Answer::Yes : Answer::No);
        if (confirmed) dialogs.expectMessage(Answer::Ok);

        const app::RestoreOutcome outcome = app::restoreFromArchive(session);

        QCOMPARE(outcome.replaced, confirmed);
        QCOMPARE(TestEnv::bytes(sheet), QByteArray(110, confirmed ? 'a' : 'b'));
        if (confirmed) QCOMPARE(dialogs.last().message.text, QStringLiteral("Az adatok visszaállítva."));
        QCOMPARE(dataRoot(), process.root());
    }
};

QTEST_GUILESS_MAIN(TestAfterLogin)
#include "tst_afterlogin.moc"
