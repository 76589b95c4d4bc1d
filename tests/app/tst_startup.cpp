#include "app/startup.h"
#include "backup/backup.h"
#include "core/journal.h"
#include "core/paths.h"
#include "export/workfiles.h"

#include "support/scripteddialogs.h"
#include "support/testenv.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <sys/wait.h>
#include <unistd.h>

using namespace pultavo;

namespace {

// What a closing that died before its commit point leaves behind: the
// start-up recovery removes it.
QString strayStagedFile() { return stagedPath(dataRoot().inWorkingDir(QStringLiteral("keszlet.dat"))); }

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

    // A backup killed before its rename leaves the archive's work file in
    // the backup folder, wherever the settings put it: the start removes it
    // and keeps the archives and the user's own files there.
    void killedBackupsWorkFileGoes_data()
    {
        QTest::addColumn<QString>("setting"); // [Mentes] Mappa; empty: the default folder
        QTest::newRow("default folder") << QString();
        QTest::newRow("folder of the settings") << QStringLiteral("../mentesek");
    }
    void killedBackupsWorkFileGoes()
    {
        QFETCH(QString, setting);
        test::TestEnv env;
        if (!setting.isEmpty()) QVERIFY(backup::setBackupFolder(dataRoot(), setting));
        const QDir folder(*backup::backupFolder(dataRoot()));
        QVERIFY(QDir().mkpath(folder.path()));
        const QStringList kept{"Pultavo-20260301-220000.zip", "Pultavo-20260305-220700-2.zip", "jegyzet.new",
                               "Pultavo-régi.zip.new"};
        const QString leftover = folder.filePath(QStringLiteral("Pultavo-20260305-220700.zip.new"));
        for (const QString& name : kept) test::TestEnv::writeBytes(folder.filePath(name), "kept");
        test::TestEnv::writeBytes(leftover, "half an archive");

        const std::unique_ptr<DataFolderLock> lock = app::openDataFolders();
        QVERIFY(lock);
        QVERIFY(!QFile::exists(leftover));
        for (const QString& name : kept) QCOMPARE(test::TestEnv::bytes(folder.filePath(name)), QByteArray("kept"));
    }

    // An export killed half way leaves its work file in the folder it
    // exported into: the start removes it there, and keeps the lists.
    void killedExportsWorkFileGoes()
    {
        test::TestEnv env;
        const QString folder = env.workingDir() + QStringLiteral("/exportok");
        QVERIFY(QDir().mkpath(folder));
        exporting::rememberExportFolder(dataRoot(), folder);
        const pid_t gone = ::fork();
        if (gone == 0) ::_exit(0);
        ::waitpid(gone, nullptr, 0);
        const QString list = folder + QStringLiteral("/lista.xlsx");
        const QString leftover = exporting::workFileOf(list).replace(
            QString::number(QCoreApplication::applicationPid()), QString::number(gone));
        test::TestEnv::writeBytes(list, "kept");
        test::TestEnv::writeBytes(leftover, "half a list");

        const std::unique_ptr<DataFolderLock> lock = app::openDataFolders();
        QVERIFY(lock);
        QVERIFY(!QFile::exists(leftover));
        QCOMPARE(test::TestEnv::bytes(list), QByteArray("kept"));
    }
};

QTEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
