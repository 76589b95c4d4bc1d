#include "startup.h"
#include "core/journal.h"
#include "core/paths.h"

#include "support/scripteddialogs.h"
#include "support/testenv.h"

#include <QFile>
#include <QProcess>
#include <QTest>

using namespace pultavo;

namespace {

// What a closing that died before its commit point leaves behind: the
// start-up recovery removes it.
QString strayStagedFile() { return journal::stagedPath(dataRoot().inWorkingDir(QStringLiteral("keszlet.dat"))); }

} // namespace

class TestStartup : public QObject {
    Q_OBJECT
private slots:
    // A second start must not run the recovery: the staged files it would
    // remove may be the first program's closing in progress.
    void recoveryWaitsForTheLock()
    {
        test::TestEnv env;
        test::TestEnv::writeBytes(strayStagedFile(), "staged");
        QProcess first;
        first.start(QStringLiteral(INSTANCELOCK_HELPER), {env.programDir(), env.workingDir()});
        QVERIFY(first.waitForReadyRead(10000));
        QCOMPARE(first.readLine().trimmed(), QByteArray("locked"));

        {
            test::ScriptedDialogs dialogs;
            dialogs.expectMessage(Answer::Ok);
            QVERIFY(!app::openDataFolders());
            QVERIFY(dialogs.last().message.text.startsWith(QStringLiteral("A program már fut")));
        }
        QCOMPARE(test::TestEnv::bytes(strayStagedFile()), QByteArray("staged"));

        first.closeWriteChannel();
        QVERIFY(first.waitForFinished(10000));
        const std::unique_ptr<DataFolderLock> lock = app::openDataFolders();
        QVERIFY(lock);
        QVERIFY(!QFile::exists(strayStagedFile()));
    }

    void failedRecoveryStopsTheStart()
    {
        test::TestEnv env;
        // A journal that cannot be read is left alone, and the start stops.
        test::TestEnv::writeBytes(dataRoot().inWorkingDir(QStringLiteral("zaras.naplo")), "garbled");
        test::ScriptedDialogs dialogs;
        dialogs.expectMessage(Answer::Ok);
        QVERIFY(!app::openDataFolders());
        const QString text = dialogs.last().message.text;
        QVERIFY2(text.startsWith(QStringLiteral("Egy félbeszakadt mentés (napi zárás vagy mester jelszó) "
                                                "befejezése nem sikerült.")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("zaras.naplo")), qPrintable(text));
        QCOMPARE(dialogs.last().message.title, QStringLiteral("HIBA!"));
        QCOMPARE(test::TestEnv::bytes(dataRoot().inWorkingDir(QStringLiteral("zaras.naplo"))), QByteArray("garbled"));
    }
};

QTEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
