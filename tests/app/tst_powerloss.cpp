// The data-changing commands besides the daily closing, the products and the
// cash book (whose loops are their own): the settings and users, the
// options of Pultavo.ini, the deletions, the side files (and a rename that
// carries them), the handed-in cash,
// the backup and the restore. The process is killed, or the power fails, at
// each change a command makes (or right after it ended). After the next
// start the data are as they were or as the whole command left them, a
// command that reported success left nothing a power cut could take away,
// no work file stays behind, and every archive in the backup folder is whole.

#include "app/startup.h"

#include "access/access.h"
#include "backup/backup.h"
#include "closing/archivedelete.h"
#include "closing/handedin.h"
#include "core/dialogs.h"
#include "core/records.h"
#include "intake/intakelog.h"
#include "access/setupcommands.h"
#include "stock/barcodes.h"
#include "stock/parlevels.h"
#include "stock/rowentry.h"
#include "core/productfile.h"

#include "support/builders.h"
#include "support/failingfileops.h"
#include "support/testenv.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QTest>

#include <functional>

using namespace pultavo;
using namespace pultavo::test;

namespace {

// The user of a run: Yes to every question, the first item of a list, an
// empty master-password box (none is set); whether an error was shown.
class Consenting : public Dialogs {
public:
    Consenting() { setDialogs(this); }
    ~Consenting() override { setDialogs(nullptr); }
    bool errorShown = false;

    Answer message(const MessageRequest& request) override
    {
        if (QString(request.title).remove(u' ').contains(QLatin1String("HIBA"))) errorShown = true;
        return request.buttons == Buttons::YesNo || request.buttons == Buttons::YesNoCancel ? Answer::Yes : Answer::Ok;
    }
    std::optional<QString> input(const QString&, const QString&, const QString&) override { return std::nullopt; }
    std::optional<QString> password(const QString&, const QString&) override { return QString(); }
    std::optional<std::int32_t> colour(std::int32_t) override { return std::nullopt; }
    std::optional<SaveFileAnswer> saveFile(const SaveFileRequest&) override { return std::nullopt; }
    std::optional<QStringList> openFiles(const OpenFilesRequest&) override { return std::nullopt; }
    std::optional<QString> folder(const QString&, const QString&) override { return std::nullopt; }
    std::optional<int> choose(const QString&, const QString&, const QStringList&) override { return 0; }
    using Dialogs::message;
};

void put(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    TestEnv::writeBytes(path, bytes);
}

QByteArray product(const QString& name)
{
    return ProductBuilder(name, QStringLiteral("üveg")).build().toBytes();
}

// A venue's files in all three folders.
void seedVenue()
{
    BeallitasRekord settings;
    settings.BoltNeve = QStringLiteral("Sarok");
    put(dataRoot().inProgramDir("Setup.dat"), settings.toBytes());
    FelhasznaloRekord admin;
    admin.Nev = QStringLiteral("Admin");
    put(dataRoot().inProgramDir("users.dat"), admin.toBytes());
    put(dataRoot().inProgramDir("2026/Anna03012200.zar"), QByteArray(280, 'a'));
    put(dataRoot().inProgramDir("2026/Bela03042210.zar"), QByteArray(140, 'b'));
    put(dataRoot().inWorkingDir("keszlet.dat"), product("Sör") + product("Bor"));
    VetelezesRekord intake;
    intake.Megnevezes = QStringLiteral("Sör");
    put(dataRoot().inWorkingDir("Vetelez.dat"), intake.toBytes() + intake.toBytes());
    put(dataRoot().inWorkingDir("vonalkod.dat"), stock::barcodeFileImage({{QStringLiteral("5996123456786"), "Sör"}}));
    put(dataRoot().inWorkingDir("rendszint.dat"),
        stock::parLevelFileImage({{QStringLiteral("Bor"), *Currency::fromUnits(12), *Currency::fromUnits(6)}}));
}

closing::HandedInRecord handedIn(const QString& fileName)
{
    return {2026, fileName, QStringLiteral("Anna"), Currency::fromUnits(5000), 4900, 46086.9};
}

// A command with the files it starts from; true when it reported success.
struct Command {
    std::function<void()> seed;
    std::function<bool()> run;
};

QMap<QString, Command> commands()
{
    const auto plain = [] { seedVenue(); };
    const auto withArchive = [] {
        seedVenue();
        QVERIFY(backup::makeBackup(dataRoot(), *backup::backupFolder(dataRoot())).ok);
        // The day goes on after the backup.
        put(dataRoot().inWorkingDir("keszlet.dat"), product("Gin"));
        put(dataRoot().inProgramDir("2026/Anna03052207.zar"), QByteArray(140, 'n'));
        QFile::remove(dataRoot().inWorkingDir("vonalkod.dat"));
    };
    return {
        {"settings saved", {plain, [] {
             return access::saveOptions({true, true, false, true, QStringLiteral("Új Büfé")});
         }}},
        {"user added", {[] {
             seedVenue();
             // Workers are added only after a master password.
             put(dataRoot().inProgramDir("users.dat"), FelhasznaloRekord{QStringLiteral("Admin"), 4321, {}}.toBytes());
         }, [] {
             return access::addUser({QStringLiteral("Pista"), QStringLiteral("12"), QStringLiteral("12")}, {1, 1})
                 .stored;
         }}},
        {"rights changed", {[] {
             seedVenue();
             FelhasznaloRekord pista;
             pista.Nev = QStringLiteral("Pista");
             pista.Jelszo = 12;
             put(dataRoot().inProgramDir("users.dat"), TestEnv::bytes(dataRoot().inProgramDir("users.dat"))
                                                             + pista.toBytes());
         }, [] { return access::changeRights(2, {1, 1, 1, 1, 1, 1, 1}); }}},
        {"handed-in option stored", {plain, [] { return closing::setAskHandedInCash(dataRoot(), true).ok(); }}},
        {"backup folder stored", {plain, [] {
             return backup::setBackupFolder(dataRoot(), QStringLiteral("Mentesek"));
         }}},
        {"intake log deleted", {plain, [] { return intake::deleteAll(dataRoot(), dialogs()); }}},
        {"closing deleted", {plain, [] {
             return closing::deleteCurrent(dataRoot().inProgramDir("2026/Anna03012200.zar")).refill;
         }}},
        {"barcode given", {plain, [] {
             return stock::assignBarcode(QStringLiteral("4006381333931"), QStringLiteral("Bor"))
                 == stock::AssignOutcome::Assigned;
         }}},
        {"first barcode given", {[] {
             seedVenue();
             QFile::remove(dataRoot().inWorkingDir("vonalkod.dat"));
         }, [] {
             return stock::assignBarcode(QStringLiteral("4006381333931"), QStringLiteral("Bor"))
                 == stock::AssignOutcome::Assigned;
         }}},
        {"barcode taken away", {plain, [] { return stock::unassignBarcode(QStringLiteral("5996123456786")); }}},
        {"product renamed with its codes", {plain, [] {
             stock::EntryRequest request;
             request.boxes = stock::boxesFrom(*readProduct(dataRoot(), 1));
             request.boxes.megnevezes = QStringLiteral("Dreher sör");
             request.kijeloltTetel = 1;
             request.held = true;
             return stock::rowSave(request).saved();
         }}},
        {"par level stored", {plain, [] {
             return stock::storeParLevel({QStringLiteral("Sör"), QStringLiteral("48"), QStringLiteral("24")}).stored;
         }}},
        {"handed-in cash appended", {[] {
             seedVenue();
             put(closing::handedInPath(dataRoot()), handedIn("Anna03012200.zar").toBytes());
         }, [] { return closing::appendHandedIn(dataRoot(), handedIn("Bela03042210.zar")).ok(); }}},
        {"first handed-in cash", {plain, [] {
             return closing::appendHandedIn(dataRoot(), handedIn("Bela03042210.zar")).ok();
         }}},
        {"backup made", {plain, [] {
             backup::backUpNow();
             return true;
         }}},
        {"backup restored", {withArchive, [] { return backup::restoreFromArchive(); }}},
    };
}

QString rootFolder() { return QFileInfo(dataRoot().programDir()).absolutePath(); }

bool inBackupFolder(const QString& path)
{
    const QString folder = QDir::cleanPath(*backup::backupFolder(dataRoot())) + u'/';
    return path.startsWith(folder);
}

// Every file of the three folders but the backup folder's, by its path in
// the test's root, with its bytes. The locks a killed run leaves are
// aside, and so is an empty file: a record file opened for the first time
// is made empty, and holds what a missing one holds, no record. So is the
// installation's id, made once by the first backup: no command's result.
QMap<QString, QByteArray> dataFiles()
{
    QMap<QString, QByteArray> files;
    QDirIterator it(rootFolder(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = QDir::cleanPath(it.next());
        if (path.endsWith(QLatin1String(".lock")) || inBackupFolder(path) || QFileInfo(path).size() == 0
            || path == QDir::cleanPath(dataRoot().inProgramDir(QString::fromLatin1(TelepitesTxt))))
            continue;
        files.insert(path.mid(rootFolder().size()), TestEnv::bytes(path));
    }
    return files;
}

// The archives in the backup folder; a file there that is not a whole
// archive is reported by name.
int archives(QStringList* problems)
{
    const QDir folder(*backup::backupFolder(dataRoot()));
    int count = 0;
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden)) {
        if (!backup::archiveTime(name) || !backup::verifyArchive(TestEnv::bytes(folder.filePath(name))).verified)
            problems->append(name);
        else
            ++count;
    }
    return count;
}

// The next start: the folders locked, what a dying run left finished or undone.
bool nextStart()
{
    Consenting user;
    return app::openDataFolders() != nullptr && !user.errorShown;
}

} // namespace

class TestPowerLoss : public QObject {
    Q_OBJECT
private slots:
    void init() { access::loginState() = access::LoginState{QStringLiteral("Admin"), 1, 0}; }
    void cleanup() { access::loginState() = access::LoginState{}; }

    void everyCommandOutlivesADyingRun_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<FailingFileOps::Mode>("mode");
        QTest::addColumn<bool>("powerLoss");
        const QList<std::tuple<const char*, FailingFileOps::Mode, bool>> ways{
            {"killed", FailingFileOps::Mode::Die, false},
            {"power cut", FailingFileOps::Mode::Die, true},
            {"power cut in a write", FailingFileOps::Mode::DieTorn, true},
        };
        for (const QString& command : commands().keys())
            for (const auto& [way, mode, powerLoss] : ways)
                QTest::addRow("%s, %s", qPrintable(command), way) << command << mode << powerLoss;
    }
    void everyCommandOutlivesADyingRun()
    {
        QFETCH(QString, command);
        QFETCH(FailingFileOps::Mode, mode);
        QFETCH(bool, powerLoss);
        const Command c = commands().value(command);
        // The files before and after the command run through.
        QMap<QString, QByteArray> before, after;
        int archivesBefore = 0, archivesAfter = 0;
        {
            TestEnv env;
            c.seed();
            before = dataFiles();
            QStringList problems;
            archivesBefore = archives(&problems);
            Consenting user;
            QVERIFY(c.run());
            QVERIFY(!user.errorShown);
            after = dataFiles();
            archivesAfter = archives(&problems);
            QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u' ')));
        }
        QVERIFY(before != after || archivesAfter != archivesBefore);
        bool sawBefore = false;
        for (int n = 1;; ++n) {
            TestEnv env;
            c.seed();
            const int code = FailingFileOps::runDying(n, mode, powerLoss, [&] {
                Consenting user;
                const bool done = c.run();
                return done && !user.errorShown;
            });
            const QString where = QStringLiteral("died at change %1").arg(n);
            QVERIFY2(code == 0 || code == FailingFileOps::DiedExitCode, qPrintable(where));
            QVERIFY2(nextStart(), qPrintable(where));
            const QMap<QString, QByteArray> now = dataFiles();
            QStringList problems;
            const int kept = archives(&problems);
            QVERIFY2(problems.isEmpty(), qPrintable(where + u' ' + problems.join(u' ')));
            if (code == 0) {
                // Reported done: the whole change outlived the power cut that followed.
                QVERIFY2(now == after, qPrintable(where + u' ' + QStringList(now.keys()).join(u' ')));
                QCOMPARE(kept, archivesAfter);
                QVERIFY2(n > 1, "no change was ever cut");
                break;
            }
            QVERIFY2(now == before || now == after, qPrintable(where + u' ' + QStringList(now.keys()).join(u' ')));
            QVERIFY2(kept >= archivesBefore && kept <= archivesAfter, qPrintable(where));
            sawBefore = sawBefore || now == before;
        }
        QVERIFY(sawBefore);
    }
};

QTEST_GUILESS_MAIN(TestPowerLoss)
#include "tst_powerloss.moc"
