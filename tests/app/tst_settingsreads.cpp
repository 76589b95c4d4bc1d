// Every reader of Pultavo.ini reads it through the file layer: a read that
// fails is the failure, naming the file, never the value a missing key
// would give.

#include "backup/backup.h"
#include "chain/centralsettings.h"
#include "closing/handedin.h"
#include "core/installation.h"
#include "core/inifile.h"
#include "core/paths.h"
#include "export/workfiles.h"
#include "core/windowsizes.h"

#include "support/failingfileops.h"
#include "support/testenv.h"

#include <QDir>
#include <QTest>
#include <functional>

using namespace pultavo;
using namespace pultavo::test;

// What a reader gave: the file named in its failure, empty when it read a value.
using Reader = std::function<QString(const DataRoot&)>;
// Lets QTest keep a Reader in a data column and QFETCH take it back out. The macro has to stand at
// global scope, so it comes before the unnamed namespace.
Q_DECLARE_METATYPE(Reader)

namespace {

// Drops the value that was read, so readers with different result types all fit the one Reader
// signature.
template <typename T> QString failedFile(const FileResult<T>& result)
{
    return result ? QString() : result.error().file;
}

} // namespace

class TestSettingsReads : public QObject {
    Q_OBJECT
private slots:
    void failedReadIsAFailure_data()
    {
        QTest::addColumn<Reader>("reader");
        // This reader gives a struct instead of a FileResult, so the row checks problem and reason
        // itself. Another problem or another wording yields an empty string, which fails the last
        // comparison of the test.
        QTest::newRow("AlapJelszo") << Reader([](const DataRoot& root) {
            const AlapJelszoSetting s = readAlapJelszo(root);
            return s.problem == AlapJelszoSetting::Problem::FileUnreadable
                           && s.reason == QStringLiteral("írási vagy olvasási hiba a lemezen")
                       ? s.file
                       : QString();
        });
        QTest::newRow("handed-in cash") << Reader(
            [](const DataRoot& root) { return failedFile(closing::askHandedInCash(root)); });
        QTest::newRow("backup folder") << Reader(
            [](const DataRoot& root) { return failedFile(backup::backupFolder(root)); });
        QTest::newRow("window sizes") << Reader(
            [](const DataRoot& root) { return failedFile(storedWindowSize(root, QStringLiteral("Start"))); });
        QTest::newRow("central store") << Reader(
            [](const DataRoot& root) { return failedFile(chain::readCentralSettings(root)); });
    }
    // Runs each reader twice on the same file, first with reads working and then with reads of the
    // ini failing, so the injected error is the one difference between the two results.
    void failedReadIsAFailure()
    {
        QFETCH(Reader, reader);
        TestEnv env;
        const QString ini = env.root().inProgramDir(QString::fromLatin1(PultavoIni));
        TestEnv::writeBytes(ini,
                            "[Belepes]\nAlapJelszo=979\n[Elszamolas]\nAtadottKeszpenz=1\n[Mentes]\nMappa=/media/m\n"
                            "[Kozpont]\nKiszolgalo=k\nAdatbazis=d\nFelhasznalo=f\nEgyseg=e\n");
        // Without this pass a reader that fails on a good file too would go unnoticed. The bytes
        // above hold no size for the "Start" window, so that row also shows that a missing key is
        // no failure.
        QVERIFY(reader(env.root()).isEmpty());
        // Only reads of this exact path fail; nullopt lets other calls through. The lambda holds
        // ini by reference, so ini must be declared before files and outlive it.
        FailingFileOps files([&ini](const FailingFileOps::Call& call) -> std::optional<FailingFileOps::Mode> {
            if (call.isRead() && call.path == ini) return FailingFileOps::Mode::ReadError;
            return std::nullopt;
        });
        // A reader that fell back to a default would give an empty string here instead of the
        // path.
        QCOMPARE(reader(env.root()), ini);
    }

    // The last export folder unread is no folder: nothing is cleaned there.
    void unreadExportFolderIsNone()
    {
        TestEnv env;
        const QString ini = env.root().inProgramDir(QString::fromLatin1(PultavoIni));
        QVERIFY(setIniValues(ini, QStringLiteral("Exportalas"), {{QStringLiteral("UtolsoMappa"), env.workingDir()}}));
        // Shows that the stored folder can be read, so the nullopt below comes from the failed
        // read and not from a missing key.
        QCOMPARE(exporting::lastExportFolder(env.root()), std::optional<QString>(env.workingDir()));
        FailingFileOps files([&ini](const FailingFileOps::Call& call) -> std::optional<FailingFileOps::Mode> {
            if (call.isRead() && call.path == ini) return FailingFileOps::Mode::ReadError;
            return std::nullopt;
        });
        QCOMPARE(exporting::lastExportFolder(env.root()), std::nullopt);
    }

    // The backup after a closing tells why it could not find its folder and
    // writes nothing anywhere.
    void backupWithoutItsSettingIsNotMade()
    {
        TestEnv env;
        const QString ini = env.root().inProgramDir(QString::fromLatin1(PultavoIni));
        FailingFileOps files([&ini](const FailingFileOps::Call& call) -> std::optional<FailingFileOps::Mode> {
            if (call.isRead() && call.path == ini) return FailingFileOps::Mode::ReadError;
            return std::nullopt;
        });
        const backup::Made made = backup::afterClosing(env.root());
        QVERIFY(!made.ok);
        // The text carries the path with native separators and the same disk error reason that the
        // AlapJelszo row expects.
        QCOMPARE(made.problem, QStringLiteral("a(z) %1 fájl nem olvasható: írási vagy olvasási hiba a lemezen")
                                   .arg(QDir::toNativeSeparators(ini)));
        // The failed read is not expected in this log either, so an entry means that the backup
        // went on to another file call.
        QCOMPARE(files.log(), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestSettingsReads)
#include "tst_settingsreads.moc"
