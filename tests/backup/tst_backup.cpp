// A backup puts back exactly what it took, all or nothing, and refuses an
// archive that is not one of its own intact.

#include "backup/backup.h"
#include "backup/zip.h"

#include "core/fileops.h"
#include "core/inifile.h"
#include "core/settings.h"
#include "core/journal.h"
#include "core/paths.h"
#include "support/cancellingdialogs.h"
#include "support/failingfileops.h"
#include "support/scripteddialogs.h"
#include "support/testenv.h"
#include "support/zipentries.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

#include <functional>

#include <csignal>
#include <exception>
#include <new>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace pultavo;
using namespace pultavo::backup;
using namespace pultavo::test;

namespace {

// The parent folders are made first, so a path in a year folder such as 2026/ can be written in a
// fresh environment. A file already there gets the new bytes, which is how a day's changes and
// damaged archives are made.
void put(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    TestEnv::writeBytes(path, data);
}

// One stock record of 110 bytes, the name padded with spaces. Latin-1 gives one byte per letter,
// so "Sör" and "Víz" pad to the same length as "Bor" and whole records can simply be joined.
QByteArray product(const QString& name)
{
    QByteArray r = name.toLatin1().leftJustified(110, ' ');
    return r;
}

// A venue's data in all three folders.
void seedVenue()
{
    put(dataRoot().inProgramDir("Setup.dat"), QByteArray(116, '\x01'));
    put(dataRoot().inProgramDir("users.dat"), QByteArray("Admin").leftJustified(38, '\0'));
    put(dataRoot().inProgramDir("2025/Anna12302200.zar"), QByteArray(280, 'a'));
    put(dataRoot().inProgramDir("2026/Anna03012200.zar"), QByteArray(280, 'b'));
    put(dataRoot().inProgramDir("2026/Béla03042210.zar"), QByteArray(140, 'c'));
    put(dataRoot().inWorkingDir("keszlet.dat"), product("Sör") + product("Bor") + product("Víz"));
    put(dataRoot().inWorkingDir("Vetelez.dat"), QByteArray(54, 'v'));
    put(dataRoot().inWorkingDir("kiadasok.dat"), QByteArray(64, 'k'));
    put(dataRoot().inWorkingDir("Elvitel.dat"), QByteArray(94, 'e'));
    // The safety copy of this installation: users.dat's first record.
    put(dataRoot().inSystemDir("biztfile.dat"), QByteArray("Admin").leftJustified(38, '\0'));
    // The side files: barcodes, order levels, cash handed in, what went to the chain.
    put(dataRoot().inWorkingDir("vonalkod.dat"), QByteArray(64, 'b'));
    put(dataRoot().inWorkingDir("rendszint.dat"), QByteArray(64, 'r'));
    put(dataRoot().inProgramDir("atadott.dat"), QByteArray(94, 'h'));
    put(dataRoot().inProgramDir("kozpont-penztar.txt"), "2026\tAnna03012200.zar\t5000\t0\t0\n");
    put(dataRoot().inProgramDir("kozpont-allapot.txt"), "2026\tAnna03012200.zar\tab\tcd\n");
}

// Every data file with its bytes.
QMap<QString, QByteArray> snapshot()
{
    QMap<QString, QByteArray> out;
    const auto files = currentDataFiles(dataRoot());
    if (!files) qFatal("the data folders cannot be listed");
    for (const DataFile& f : *files) out.insert(f.archivePath(), TestEnv::bytes(f.diskPath(dataRoot())));
    return out;
}

// What a day after the backup changes: a new sheet, a new closing, a cash
// book file gone, the settings changed.
void changeVenue()
{
    // One change of each kind: a file overwritten, one added and one deleted. A restore therefore
    // has to replace, remove and recreate files to get back to the earlier snapshot.
    put(dataRoot().inWorkingDir("keszlet.dat"), product("Gin"));
    put(dataRoot().inProgramDir("2026/Anna03052207.zar"), QByteArray(140, 'n'));
    QFile::remove(dataRoot().inWorkingDir("Elvitel.dat"));
    put(dataRoot().inProgramDir("Setup.dat"), QByteArray(116, '\x02'));
}

// Staged, work and journal files left in the data folders.
QStringList leftovers()
{
    // The listing does not go into subfolders, so the two year folders are named one by one; a
    // test that seeds another year has to add it here. Hidden files count as well. The backup
    // folder is not looked at.
    QStringList out;
    for (const QString& folder : {dataRoot().programDir(), dataRoot().workingDir(), dataRoot().systemDir(), dataRoot().inProgramDir("2026"), dataRoot().inProgramDir("2025")})
        for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
            if (isSideFile(QDir(folder).filePath(name)) || name.endsWith(QLatin1String(".naplo"))) out << name;
    return out;
}

QByteArray archiveBytes(const Made& made) { return TestEnv::bytes(made.path); }

// The writer's result is used as present, so the entries passed in must be ones writeZip accepts.
QByteArray zipOf(const QList<ZipEntry>& entries) { return *writeZip(entries); }

// Describes the given files truthfully, except that the file at wrongSizeAt is listed one byte too
// long with its digest still right. The default of -1 matches no index, so nothing is falsified.
QByteArray manifestFor(const QList<ZipEntry>& files, qsizetype wrongSizeAt = -1)
{
    Manifest m;
    m.version = "x";
    m.created = QDateTime(QDate(2026, 3, 5), QTime(22, 7));
    for (qsizetype i = 0; i < files.size(); ++i)
        m.files.append(ManifestFile{files[i].path, files[i].data.size() + (i == wrongSizeAt ? 1 : 0),
                                    digestOf(files[i].data)});
    return toJson(m);
}

// The manifest agrees with the files in size and digest, so when such an archive is refused, the
// cause is the path or the lack of files and not a mismatch.
QByteArray archiveWith(const QList<ZipEntry>& files)
{
    return zipOf(QList<ZipEntry>{{ManifestName, manifestFor(files)}} + files);
}

// A manifest that lists files of these sizes.
QByteArray manifestListing(const QList<std::pair<QString, qint64>>& files)
{
    Manifest m;
    m.version = "x";
    m.created = QDateTime(QDate(2026, 3, 1), QTime(10, 0));
    for (const auto& [path, size] : files) m.files.append(ManifestFile{path, size, digestOf(path.toUtf8())});
    return toJson(m);
}

// Lowers the process's address space to what it uses now and `more`
// besides, as a small machine's would be.
void limitMemory(qint64 more)
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) return;
    const qint64 pages = statm.readAll().split(' ').value(0).toLongLong();
    const rlim_t limit = rlim_t(pages * ::sysconf(_SC_PAGESIZE) + more);
    const rlimit bound{limit, limit};
    ::setrlimit(RLIMIT_AS, &bound);
}

} // namespace

class TestBackup : public QObject {
    Q_OBJECT
private slots:
    void archiveHoldsEveryDataFileWithItsManifest();
    void roundTripIsByteExact();
    void restoreKilledAtEveryFileCall_data();
    void restoreKilledAtEveryFileCall();
    void badArchivesAreRefused_data();
    void badArchivesAreRefused();
    void refusedRestoreChangesNothing();
    void hostileArchiveIsRefusedInBoundedMemory_data();
    void hostileArchiveIsRefusedInBoundedMemory();
    void backupMissingAFileFails_data();
    void backupMissingAFileFails();
    void restoreThatCannotSeeAFileChangesNothing_data();
    void restoreThatCannotSeeAFileChangesNothing();
    void unreadableRemovalFinishesAtTheNextStart();
    void commandsTellTheTruthWhateverCallFails_data();
    void commandsTellTheTruthWhateverCallFails();
    void fullDiskLeavesNoArchive_data();
    void fullDiskLeavesNoArchive();
    void rotation_data();
    void rotation();
    void restoreCommand();
    void restoreListsThisInstallationsArchives();
    void nextBackupRemovesWhatAKilledOneLeft();
    void backupKilledInAnotherFolder_data();
    void backupKilledInAnotherFolder();
    void reminder_data();
    void reminder();
    void backupFolderSetting();
    void archiveLeavesTheCentralPasswordOut();
    void restoreKeepsTheInstallationsSettings_data();
    void restoreKeepsTheInstallationsSettings();
    void restoreLeavesAnotherInstallationsSafetyCopy();
};

void TestBackup::archiveHoldsEveryDataFileWithItsManifest()
{
    TestEnv env;
    seedVenue();
    const Made made = makeBackup(dataRoot(), *backupFolder(dataRoot()));
    QVERIFY2(made.ok, qPrintable(made.problem));
    const auto installation = installationOf(dataRoot());
    QVERIFY(installation);
    QCOMPARE(QFileInfo(made.path).fileName(),
             QStringLiteral("Pultavo-%1-20260305-220700.zip").arg(installation->id));
    QCOMPARE(QFileInfo(made.path).absolutePath(), QDir(env.programDir()).filePath("Mentes"));
    const auto entries = zipEntries(archiveBytes(made));
    QVERIFY(entries);
    const QMap<QString, QByteArray> before = snapshot();
    QCOMPARE(entries->size(), before.size() + 1);
    for (auto it = before.begin(); it != before.end(); ++it) QCOMPARE(entries->value(it.key()), it.value());
    QVERIFY(entries->contains("program/Pultavo.ini"));
    QVERIFY(entries->contains("program/2026/Béla03042210.zar"));
    QVERIFY(entries->contains("rendszer/biztfile.dat"));
    for (const char* side : {"munka/vonalkod.dat", "munka/rendszint.dat", "program/atadott.dat",
                             "program/kozpont-penztar.txt", "program/kozpont-allapot.txt"})
        QVERIFY2(entries->contains(QString::fromLatin1(side)), side);
    const auto manifest = manifestFromJson(entries->value(ManifestName));
    QVERIFY(manifest);
    QCOMPARE(manifest->created, QDateTime(QDate(2026, 3, 5), QTime(22, 7)));
    QVERIFY(!manifest->version.isEmpty());
    QCOMPARE(manifest->products, 3);
    QCOMPARE(manifest->lastClosing, QDate(2026, 3, 4));
    const ManifestFile keszlet = *std::find_if(manifest->files.begin(), manifest->files.end(),
                                               [](const ManifestFile& f) { return f.path == "munka/keszlet.dat"; });
    QCOMPARE(keszlet.size, 330);
    QCOMPARE(keszlet.sha256, digestOf(before.value("munka/keszlet.dat")));
    // The list of archives shows what is inside.
    const QList<ArchiveInfo> listed = listArchives(*backupFolder(dataRoot()));
    QCOMPARE(listed.size(), 1);
    QCOMPARE(listed.first().products, 3);
    QCOMPARE(listed.first().lastClosing, QDate(2026, 3, 4));
    QVERIFY(describe(listed.first()).contains(QStringLiteral("utolsó zárás: 2026.03.04.")));
}

void TestBackup::roundTripIsByteExact()
{
    TestEnv env;
    seedVenue();
    const QMap<QString, QByteArray> before = snapshot();
    const Made made = makeBackup(dataRoot(), *backupFolder(dataRoot()));
    QVERIFY(made.ok);
    changeVenue();
    QVERIFY(snapshot() != before);
    const Checked checked = verifyArchive(archiveBytes(made));
    QVERIFY2(checked.verified, qPrintable(checked.problem));
    QCOMPARE(restoreFiles(dataRoot(), *checked.verified), Restored::Completed);
    QCOMPARE(snapshot(), before);
    QVERIFY(!QFileInfo::exists(dataRoot().inProgramDir("2026/Anna03052207.zar")));
    // The files that hold passwords, and the archive holding them, stay their owner's.
    for (const QString& secret : {dataRoot().inProgramDir("users.dat"), dataRoot().inProgramDir("Pultavo.ini"), made.path})
        QCOMPARE(permissionsOf(secret).value() & 0x0077, QFileDevice::Permissions{});
    QCOMPARE(leftovers(), QStringList());
}

void TestBackup::restoreKilledAtEveryFileCall_data()
{
    QTest::addColumn<FailingFileOps::Mode>("mode");
    QTest::addColumn<bool>("powerCut");
    QTest::newRow("killed") << FailingFileOps::Mode::Die << false;
    QTest::newRow("killed in the middle of a write") << FailingFileOps::Mode::DieTorn << false;
    QTest::newRow("power cut") << FailingFileOps::Mode::Die << true;
    QTest::newRow("power cut in the middle of a write") << FailingFileOps::Mode::DieTorn << true;
}

// Whenever the process dies, the next start leaves the data as it was or
// as the archive holds it, never a mix, and no staged file behind.
void TestBackup::restoreKilledAtEveryFileCall()
{
    QFETCH(FailingFileOps::Mode, mode);
    QFETCH(bool, powerCut);
    int total = 0;
    QMap<QString, QByteArray> restored;
    {
        TestEnv env;
        seedVenue();
        const Made made = makeBackup(dataRoot(), *backupFolder(dataRoot()));
        changeVenue();
        FailingFileOps counter;
        QCOMPARE(restoreFiles(dataRoot(), *verifyArchive(archiveBytes(made)).verified), Restored::Completed);
        total = counter.calls();
        restored = snapshot();
    }
    QVERIFY(total > 10);
    bool sawBefore = false, sawAfter = false;
    for (int n = 1; n <= total + 1; ++n) {
        TestEnv env;
        seedVenue();
        const Made made = makeBackup(dataRoot(), *backupFolder(dataRoot()));
        QVERIFY(made.ok);
        QCOMPARE(snapshot(), restored);
        changeVenue();
        const QMap<QString, QByteArray> before = snapshot();
        const Verified verified = *verifyArchive(archiveBytes(made)).verified;
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            FailingFileOps ops(n, mode);
            ops.setPowerLoss(powerCut);
            const Restored result = restoreFiles(dataRoot(), verified);
            if (powerCut) ops.cutPower();
            ::_exit(result == Restored::Completed ? 0 : 3);
        }
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY(WIFEXITED(status));
        QCOMPARE(WEXITSTATUS(status), n <= total ? FailingFileOps::DiedExitCode : 0);
        QVERIFY(recoverJournals(dataRoot()));
        const QMap<QString, QByteArray> now = snapshot();
        QVERIFY2(now == before || now == restored, qPrintable(QStringLiteral("call %1: a mix").arg(n)));
        if (n > total) QVERIFY(now == restored);
        (now == before ? sawBefore : sawAfter) = true;
        QVERIFY2(leftovers().isEmpty(), qPrintable(QStringLiteral("call %1: ").arg(n) + leftovers().join(u' ')));
    }
    QVERIFY(sawBefore);
    QVERIFY(sawAfter);
}

void TestBackup::badArchivesAreRefused_data()
{
    QTest::addColumn<QByteArray>("archive");
    QTest::addColumn<QString>("problem");

    TestEnv env;
    seedVenue();
    const QByteArray good = TestEnv::bytes(makeBackup(dataRoot(), *backupFolder(dataRoot())).path);
    QVERIFY(verifyArchive(good).verified);

    QByteArray damaged = good;
    for (qsizetype i = damaged.size() / 3; i < damaged.size() / 3 + 64; ++i) damaged[i] = char(~damaged[i]);
    QTest::newRow("damaged") << damaged << QStringLiteral("sérült vagy csonka");
    QTest::newRow("truncated") << good.left(good.size() / 2) << QStringLiteral("sérült vagy csonka");
    QTest::newRow("not a zip") << QByteArray("PK nem archívum") << QStringLiteral("sérült vagy csonka");
    QTest::newRow("foreign zip") << zipOf({{"xl/workbook.xml", "<workbook/>"}})
                                 << QStringLiteral("nem a Pultavo mentése");
    QTest::newRow("garbled manifest") << zipOf({{ManifestName, "{\"kind\": 1}"}, {"munka/keszlet.dat", "x"}})
                                      << QStringLiteral("leírása olvashatatlan");
    const QList<ZipEntry> files{{"munka/keszlet.dat", product("Sör")}, {"program/Setup.dat", QByteArray(116, 1)}};
    QByteArray otherBytes = zipOf(QList<ZipEntry>{{ManifestName, manifestFor(files)},
                                                  files[0], {"program/Setup.dat", QByteArray(116, 2)}});
    QTest::newRow("contents not as listed") << otherBytes << QStringLiteral("„program/Setup.dat” fájl nem egyezik");
    QTest::newRow("size not as listed")
        << zipOf(QList<ZipEntry>{{ManifestName, manifestFor(files, 0)}} + files)
        << QStringLiteral("„munka/keszlet.dat” fájl nem egyezik");
    QTest::newRow("file not listed")
        << zipOf(QList<ZipEntry>{{ManifestName, manifestFor(files)}} + files
                 + QList<ZipEntry>{{"munka/Vetelez.dat", "v"}})
        << QStringLiteral("nem egyeznek a leírással");
    for (const char* path : {"program/../../etc/passwd", "/etc/passwd", "program/2026/../Setup.dat",
                             "program/sub/x.zar", "munka/idegen.dat", "program/2026/.zar", "egyeb/Setup.dat",
                             "program/pultavo", "../x", "program/2026/pultavo", "munka/zaras.naplo",
                             "rendszer/masik.dat", "program/Setup.dat.fuggo"})
        QTest::addRow("path %s", path) << archiveWith({{path, "x"}}) << QStringLiteral("az adatmappákon kívülre");
    QTest::newRow("nothing inside") << archiveWith({}) << QStringLiteral("nem tartalmaz adatfájlt");
}

void TestBackup::badArchivesAreRefused()
{
    QFETCH(QByteArray, archive);
    QFETCH(QString, problem);
    const Checked checked = verifyArchive(archive);
    QVERIFY(!checked.verified);
    // The rows give a fragment of the message, so the wording around it may change without
    // breaking them.
    QVERIFY2(checked.problem.contains(problem), qPrintable(checked.problem));
}

void TestBackup::hostileArchiveIsRefusedInBoundedMemory_data()
{
    QTest::addColumn<QByteArray>("archive");
    QTest::addColumn<QString>("problem");
    constexpr quint64 TiB = quint64(1) << 40;
    const QByteArray sheet = product("Sör");
    const QByteArray listsSheet = manifestFor({{"munka/keszlet.dat", sheet}});
    QTest::newRow("manifest claiming a terabyte")
        << rawZip({{ManifestName, listsSheet, TiB}, {"munka/keszlet.dat", sheet, {}}})
        << QStringLiteral("a mentés leírása olvashatatlan");
    QTest::newRow("file claiming a terabyte")
        << rawZip({{ManifestName, listsSheet, {}}, {"munka/keszlet.dat", sheet, TiB}})
        << QStringLiteral("a(z) „munka/keszlet.dat” fájl nem egyezik");
    QTest::newRow("file not listed claiming a terabyte")
        << rawZip({{ManifestName, listsSheet, {}}, {"munka/keszlet.dat", sheet, {}}, {"munka/Vetelez.dat", "v", TiB}})
        << QStringLiteral("a mentés fájljai nem egyeznek a leírással");
    QTest::newRow("file listed and claiming a terabyte")
        << rawZip({{ManifestName, manifestListing({{"munka/keszlet.dat", qint64(TiB)}}), {}},
                   {"munka/keszlet.dat", sheet, TiB}})
        << QStringLiteral("„munka/keszlet.dat” a leírás szerint nagyobb");
    const qint64 large = qint64(200) << 20;
    QList<RawZipEntry> three{{ManifestName, manifestListing({{"munka/keszlet.dat", large},
                                                             {"munka/Vetelez.dat", large},
                                                             {"munka/kiadasok.dat", large}}), {}}};
    for (const char* path : {"munka/keszlet.dat", "munka/Vetelez.dat", "munka/kiadasok.dat"})
        three.append({QString::fromLatin1(path), "x", quint64(large)});
    QTest::newRow("files listed beyond the memory together") << rawZip(three) << QStringLiteral("együtt túl nagyok");
    QTest::newRow("a gigabyte of zeros listed as a sheet")
        << zipEndingInZeros({{ManifestName, listsSheet}}, "munka/keszlet.dat", qint64(1) << 30)
        << QStringLiteral("a(z) „munka/keszlet.dat” fájl nem egyezik");
}

// An archive a few hundred bytes long can claim, or inflate to, any size:
// each of its files is held to what its manifest lists and to what a venue's
// data can be, so the program refuses it on a small machine too, and lists
// the backup folder's other archives beside it.
void TestBackup::hostileArchiveIsRefusedInBoundedMemory()
{
    QFETCH(QByteArray, archive);
    QFETCH(QString, problem);
    TestEnv env;
    seedVenue();
    const Made good = makeBackup(dataRoot(), *backupFolder(dataRoot()));
    QVERIFY(good.ok);
    const QString hostile = QDir(*backupFolder(dataRoot())).filePath(QStringLiteral("Pultavo-20260301-100000.zip"));
    TestEnv::writeBytes(hostile, archive);
    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        // Running out of memory ends the child plainly: the test library's
        // handlers would wait for threads the fork did not copy.
        std::set_terminate([] { ::_exit(3); });
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString&) {
            if (type == QtFatalMsg) ::_exit(4);
        });
        for (const int fatal : {SIGABRT, SIGSEGV, SIGBUS, SIGILL, SIGFPE}) std::signal(fatal, SIG_DFL);
        limitMemory(qint64(384) << 20);
        try {
            const Checked checked = verifyArchive(archive);
            if (checked.verified || !checked.problem.contains(problem)) ::_exit(1);
            const QList<ArchiveInfo> listed = listArchives(*backupFolder(dataRoot()));
            if (listed.size() != 2 || listed.first().path != good.path || listed.first().products != 3) ::_exit(2);
        } catch (const std::bad_alloc&) {
            ::_exit(5);
        }
        ::_exit(0);
    }
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    QVERIFY2(WIFEXITED(status), "the program died on the archive");
    QCOMPARE(WEXITSTATUS(status), 0);
}

// The command refuses a bad archive with its message and changes nothing,
// and leaves no backup of its own behind.
void TestBackup::refusedRestoreChangesNothing()
{
    TestEnv env;
    seedVenue();
    const Made made = makeBackup(dataRoot(), *backupFolder(dataRoot()));
    QByteArray bytes = archiveBytes(made);
    TestEnv::writeBytes(made.path, bytes.left(bytes.size() - 100));
    changeVenue();
    const QMap<QString, QByteArray> before = snapshot();
    ScriptedDialogs d;
    d.expectPassword(QString()).expectChoose(0).expectMessage(Answer::Ok);
    QVERIFY(!restoreFromArchive());
    QCOMPARE(d.asked().at(1).items.size(), 2); // the archive and "another folder"
    QCOMPARE(d.last().message.title, QStringLiteral("! HIBA !"));
    QVERIFY(d.last().message.text.startsWith(QStringLiteral("A mentés nem állítható vissza: az archívum sérült")));
    QVERIFY(d.last().message.text.endsWith(QStringLiteral("Az adatok nem változtak.")));
    QCOMPARE(snapshot(), before);
    QCOMPARE(QDir(*backupFolder(dataRoot())).entryList(QDir::Files).size(), 1);
}

// The listings and stats of the data folders that can fail: the operation,
// the path (relative to the root) and the folder a message names.
void addLookRows()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("folder");
    QTest::newRow("program folder not listed") << "list" << "program" << "program";
    QTest::newRow("year folder not listed") << "list" << "program/2026" << "program/2026";
    QTest::newRow("year folder's stat") << "stat" << "program/2025" << "program";
    QTest::newRow("closing's stat") << "stat" << "program/2026/Béla03042210.zar" << "program/2026";
    QTest::newRow("stock file's stat") << "stat" << "working/keszlet.dat" << "working";
    QTest::newRow("safety copy's stat") << "stat" << "system/biztfile.dat" << "system";
}

// Fails the listing or stat of the row's path.
void failTheRowsLook(FailingFileOps& ops)
{
    QFETCH(QString, operation);
    QFETCH(QString, path);
    const QString failing = QDir::cleanPath(dataRoot().absolutePath(path).value_or(dataRoot().programDir()));
    ops.failLooks([operation, failing](const FailingFileOps::Call& call) {
        return call.operation == operation && QDir::cleanPath(call.path) == failing;
    });
}

QString rowFolder()
{
    QFETCH(QString, folder);
    const QString absolute = folder == u"program"   ? dataRoot().programDir()
                             : folder == u"working" ? dataRoot().workingDir()
                             : folder == u"system"  ? dataRoot().systemDir()
                                                    : dataRoot().absolutePath(folder).value_or(folder);
    return QDir::toNativeSeparators(QDir::cleanPath(absolute));
}

void TestBackup::backupMissingAFileFails_data() { addLookRows(); }

// A backup that cannot see every data file would lack it: each command that
// makes one fails with the folder named and leaves no archive.
void TestBackup::backupMissingAFileFails()
{
    TestEnv env;
    seedVenue();
    const QString folder = *backupFolder(dataRoot());
    const QString other = QDir(env.programDir()).filePath("../pendrive");
    QVERIFY(QDir().mkpath(other));
    // Each command gives the text it tells the user.
    struct Command {
        const char* name;
        std::function<QString()> run;
        QString message;
    };
    const auto backUpNowTo = [other](int where) {
        return [other, where] {
            ScriptedDialogs d;
            d.expectChoose(where);
            if (where == 1) d.expectFolder(other);
            d.expectMessage(Answer::Ok);
            backUpNow();
            return d.last().message.text;
        };
    };
    const QList<Command> commands{
        {"into the backup folder", backUpNowTo(0), QStringLiteral("Az adatmentés nem sikerült: ")},
        {"into another folder", backUpNowTo(1), QStringLiteral("Az adatmentés nem sikerült: ")},
        {"after a closing",
         [] {
             const Made made = afterClosing(dataRoot());
             return made.ok ? QStringLiteral("made") : made.problem;
         },
         QString()},
    };
    for (const Command& command : commands) {
        QString text;
        {
            FailingFileOps ops;
            failTheRowsLook(ops);
            text = command.run();
        }
        QVERIFY2(text.startsWith(command.message), qPrintable(text));
        QVERIFY2(text.contains(rowFolder() + QStringLiteral(" mappa nem olvasható végig")), qPrintable(text));
        for (const QString& place : {folder, other})
            QVERIFY2(QDir(place).entryList(QDir::Files | QDir::Hidden).isEmpty(), command.name);
    }
}

void TestBackup::restoreThatCannotSeeAFileChangesNothing_data() { addLookRows(); }

// A restore that cannot tell every file there now would leave one of them
// (a closing made after the backup) beside the restored data: it stops
// before it changes anything, and says which file.
void TestBackup::restoreThatCannotSeeAFileChangesNothing()
{
    TestEnv env;
    seedVenue();
    const Made made = makeBackup(dataRoot(), *backupFolder(dataRoot()));
    QVERIFY(made.ok);
    changeVenue();
    const QMap<QString, QByteArray> before = snapshot();
    FileError failure;
    Restored result;
    {
        FailingFileOps ops;
        failTheRowsLook(ops);
        result = restoreFiles(dataRoot(), *verifyArchive(archiveBytes(made)).verified, &failure);
    }
    QCOMPARE(result, Restored::NotChanged);
    QFETCH(QString, path);
    QCOMPARE(QDir::cleanPath(failure.file), QDir::cleanPath(dataRoot().absolutePath(path).value_or(dataRoot().programDir())));
    QCOMPARE(snapshot(), before);
    QCOMPARE(leftovers(), QStringList());
}

// The removal of a closing made after the backup cannot read the closing
// to check it: the restore does not report done over it, and the next
// start finishes it.
void TestBackup::unreadableRemovalFinishesAtTheNextStart()
{
    TestEnv env;
    seedVenue();
    const QMap<QString, QByteArray> backedUp = snapshot();
    QVERIFY(makeBackup(dataRoot(), *backupFolder(dataRoot())).ok);
    env.clock().set(QDateTime(QDate(2026, 3, 6), QTime(8, 0)));
    changeVenue();
    const QString later = dataRoot().inProgramDir("2026/Anna03052207.zar");
    ScriptedDialogs d;
    d.expectPassword(QString()).expectChoose(0).expectMessage(Answer::Yes).expectMessage(Answer::Ok);
    {
        // Readable while the restore is planned, no more once its journal is written.
        int reads = 0;
        FailingFileOps ops([&](const FailingFileOps::Call& call) -> std::optional<FailingFileOps::Mode> {
            if (call.isRead() && call.path == later && ++reads > 2) return FailingFileOps::Mode::ReadError;
            return std::nullopt;
        });
        QVERIFY(restoreFromArchive()); // the data is no longer what the windows show
    }
    QVERIFY2(d.last().message.text.contains(QStringLiteral("nem fejeződött be")), qPrintable(d.last().message.text));
    QVERIFY(d.last().message.text.contains(QStringLiteral("következő indításakor befejeződik")));
    QVERIFY(recoverJournals(dataRoot()));
    QCOMPARE(snapshot(), backedUp);
}

namespace {

// Answers whatever a command asks, as a user going along would: the master
// password once, the first item of a list once, Yes to a question; it
// cancels a repeated prompt, so that a failing read cannot loop. Keeps the
// last message's text.
class GoingAlong : public CancellingDialogs {
public:
    GoingAlong() { setDialogs(this); }
    ~GoingAlong() override { setDialogs(nullptr); }
    QString last;
    Answer message(const MessageRequest& request) override
    {
        last = request.text;
        return request.buttons == Buttons::YesNo ? Answer::Yes : Answer::Ok;
    }
    std::optional<QString> password(const QString&, const QString&) override
    {
        return passwords_++ == 0 ? std::optional<QString>(QString()) : std::nullopt;
    }
    std::optional<int> choose(const QString&, const QString&, const QStringList&) override
    {
        return choices_++ == 0 ? std::optional<int>(0) : std::nullopt;
    }

private:
    int passwords_ = 0;
    int choices_ = 0;
};

// The data files an archive holds.
QMap<QString, QByteArray> filesOf(const Verified& verified)
{
    QMap<QString, QByteArray> out;
    for (const auto& [file, data] : verified.files) out.insert(file.archivePath(), data);
    return out;
}

} // namespace

void TestBackup::commandsTellTheTruthWhateverCallFails_data()
{
    QTest::addColumn<bool>("restore");         // the restore, or "Mentés most"
    QTest::addColumn<bool>("reads");           // the Nth read goes wrong, or the Nth change
    QTest::addColumn<bool>("forGood");         // and every one after it
    QTest::addColumn<FailingFileOps::Mode>("mode");
    for (const bool restore : {false, true}) {
        const char* command = restore ? "restore" : "backup";
        QTest::addRow("%s, a change fails", command) << restore << false << false << FailingFileOps::Mode::Fail;
        QTest::addRow("%s, changes fail for good", command) << restore << false << true << FailingFileOps::Mode::Fail;
        QTest::addRow("%s, a change fails after it took effect", command)
            << restore << false << false << FailingFileOps::Mode::FailAfterEffect;
        QTest::addRow("%s, a read fails", command) << restore << true << false << FailingFileOps::Mode::ReadError;
        QTest::addRow("%s, reads fail for good", command) << restore << true << true << FailingFileOps::Mode::ReadError;
        QTest::addRow("%s, a read falls short", command) << restore << true << false << FailingFileOps::Mode::ShortRead;
    }
}

// Whichever file call of the command fails, once or from then on, what it
// tells the user holds: a backup reported made is there and whole, one
// reported failed left none; a restore reported done or to be finished
// has the archive's data (after the next start), one reported failed left
// the data as it was.
void TestBackup::commandsTellTheTruthWhateverCallFails()
{
    QFETCH(bool, restore);
    QFETCH(bool, reads);
    QFETCH(bool, forGood);
    QFETCH(FailingFileOps::Mode, mode);
    QMap<QString, QByteArray> backedUp;
    const auto seed = [&] {
        seedVenue();
        backedUp = snapshot();
        if (!restore) return;
        QVERIFY(makeBackup(dataRoot(), *backupFolder(dataRoot())).ok);
        changeVenue();
    };
    const auto run = [&] {
        GoingAlong user;
        restore ? (void)restoreFromArchive() : backUpNow();
        return user.last;
    };
    int total = 0;
    {
        TestEnv env;
        seed();
        env.clock().set(QDateTime(QDate(2026, 3, 6), QTime(8, 0)));
        FailingFileOps counter;
        QVERIFY(!run().isEmpty());
        total = reads ? counter.reads() : counter.calls();
    }
    QVERIFY(total > 3);
    bool sawFailure = false;
    for (int n = 1; n <= total; ++n) {
        TestEnv env;
        seed();
        env.clock().set(QDateTime(QDate(2026, 3, 6), QTime(8, 0)));
        const QMap<QString, QByteArray> before = snapshot();
        const QStringList archivesBefore = QDir(*backupFolder(dataRoot())).entryList(QDir::Files);
        QString text;
        {
            FailingFileOps ops([&](const FailingFileOps::Call& call) -> std::optional<FailingFileOps::Mode> {
                if (call.isRead() != reads || (forGood ? call.number < n : call.number != n)) return std::nullopt;
                return mode;
            });
            text = run();
        }
        const QString at = QStringLiteral("call %1: %2").arg(n).arg(text);
        if (restore) {
            const bool done = text == QStringLiteral("Az adatok visszaállítva.");
            const bool toFinish = text.contains(QStringLiteral("nem fejeződött be"));
            if (done) QVERIFY2(snapshot() == backedUp, qPrintable(at));
            QVERIFY2(recoverJournals(dataRoot()), qPrintable(at));
            QVERIFY2(snapshot() == (done || toFinish ? backedUp : before), qPrintable(at));
            sawFailure = sawFailure || !done;
        } else {
            const bool made = text.startsWith(QStringLiteral("A mentés elkészült"));
            QStringList whole;
            const QDir folder(*backupFolder(dataRoot()));
            for (const QString& name : folder.entryList(QDir::Files)) {
                const Checked checked = verifyArchive(TestEnv::bytes(folder.filePath(name)));
                if (archivesBefore.contains(name) || !archiveTime(name)) continue;
                QVERIFY2(checked.verified && filesOf(*checked.verified) == before, qPrintable(at + u' ' + name));
                whole.append(name);
            }
            QVERIFY2(whole.size() == (made ? 1 : 0), qPrintable(at + u' ' + whole.join(u' ')));
            QVERIFY2(made || text.startsWith(QStringLiteral("Az adatmentés nem sikerült")), qPrintable(at));
            QCOMPARE(snapshot(), before);
            sawFailure = sawFailure || !made;
        }
        QVERIFY2(recoverJournals(dataRoot()) && leftovers().isEmpty(), qPrintable(at + u' ' + leftovers().join(u' ')));
    }
    QVERIFY(sawFailure);
}

void TestBackup::fullDiskLeavesNoArchive_data()
{
    QTest::addColumn<int>("failAt");
    for (int n = 1; n <= 5; ++n) QTest::addRow("change %d fails", n) << n;
}

void TestBackup::fullDiskLeavesNoArchive()
{
    QFETCH(int, failAt);
    TestEnv env;
    seedVenue();
    const QMap<QString, QByteArray> before = snapshot();
    QVERIFY(installationOf(dataRoot())); // made by an earlier backup
    FailingFileOps ops(failAt, FailingFileOps::Mode::Fail);
    const Made made = makeBackup(dataRoot(), *backupFolder(dataRoot()));
    if (made.ok) QSKIP("past the archive's last change");
    QVERIFY(made.problem.contains(QStringLiteral("nem írható")) || made.problem.contains(QStringLiteral("szabad hely")));
    QCOMPARE(QDir(*backupFolder(dataRoot())).entryList(QDir::Files | QDir::Hidden), QStringList());
    QCOMPARE(snapshot(), before);
}

// This installation and another that saves into the same folder.
const Installation Ours{QStringLiteral("3f9c2a71"), QStringLiteral("Kisbár")};
const Installation Theirs{QStringLiteral("0b7e55d2"), QStringLiteral("Nagybár")};

QString ourArchive(const QDate& day, const QTime& time, ArchiveKind kind = ArchiveKind::Regular)
{
    return archiveName(Ours, QDateTime(day, time), kind);
}

void TestBackup::rotation_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("removed");
    QStringList daily;
    for (int d = 1; d <= 20; ++d) daily << ourArchive(QDate(2026, 3, d), QTime(22, 0));
    // The 14 newest days kept, and the month's newest is among them.
    QTest::newRow("twenty days of one month") << daily << daily.mid(0, 6);
    QStringList sameDay{ourArchive(QDate(2026, 3, 5), QTime(9, 0)), ourArchive(QDate(2026, 3, 5), QTime(22, 0))};
    QTest::newRow("two of one day") << sameDay << QStringList{sameDay.first()};
    QStringList months;
    for (int m = 0; m < 14; ++m) months << ourArchive(QDate(2025, 1, 10).addMonths(m), QTime(22, 0));
    months << ourArchive(QDate(2025, 1, 20), QTime(22, 0));
    // 15 days in 14 months: the oldest month's two fall out after 12 months
    // and 14 days are kept; its older one is no month's newest either.
    QTest::newRow("fourteen months") << months
                                     << QStringList{months.at(0)};
    QTest::newRow("other files untouched") << QStringList{"jegyzet.txt", "Pultavo-hibas.zip"} << QStringList{};
    // A folder two installations save into: each rotates its own alone.
    QStringList shared = daily;
    for (int d = 1; d <= 20; ++d) shared << archiveName(Theirs, QDateTime(QDate(2026, 3, d), QTime(23, 0)));
    QTest::newRow("another installation's archives untouched") << shared << daily.mid(0, 6);
    QStringList older;
    for (int d = 1; d <= 20; ++d) older << QStringLiteral("Pultavo-202603%1-220000.zip").arg(d, 2, 10, QChar(u'0'));
    QTest::newRow("an older version's archives untouched") << older << QStringList{};
    // The data as it was before a restore outlives the day's later backups,
    // for 14 days.
    const QString beforeRestore = ourArchive(QDate(2026, 3, 20), QTime(9, 0), ArchiveKind::BeforeRestore);
    const QString oldBeforeRestore = ourArchive(QDate(2026, 3, 6), QTime(9, 0), ArchiveKind::BeforeRestore);
    QTest::newRow("made before a restore")
        << QStringList{beforeRestore, ourArchive(QDate(2026, 3, 20), QTime(22, 0)), oldBeforeRestore}
        << QStringList{oldBeforeRestore};
}

void TestBackup::rotation()
{
    QFETCH(QStringList, names);
    QFETCH(QStringList, removed);
    QStringList got = namesToRemove(names, Ours.id, QDateTime(QDate(2026, 3, 21), QTime(10, 0)));
    got.sort();
    removed.sort();
    QCOMPARE(got, removed);
}

// Restore from the list: a backup of the current data first, then the data
// of the archive, byte for byte.
void TestBackup::restoreCommand()
{
    TestEnv env;
    seedVenue();
    const QMap<QString, QByteArray> first = snapshot();
    QVERIFY(makeBackup(dataRoot(), *backupFolder(dataRoot())).ok);
    env.clock().set(QDateTime(QDate(2026, 3, 6), QTime(8, 0)));
    changeVenue();
    const QMap<QString, QByteArray> changed = snapshot();
    ScriptedDialogs d;
    d.expectPassword(QString()).expectChoose(0).expectMessage(Answer::Yes).expectMessage(Answer::Ok);
    QVERIFY(restoreFromArchive());
    QCOMPARE(d.asked().first().title, QStringLiteral("Jelszó kérés Visszaállításhoz"));
    QCOMPARE(d.asked().at(1).title, QStringLiteral("Visszaállítás"));
    QVERIFY(d.asked().at(1).items.first().startsWith(QStringLiteral("2026.03.05. 22:07")));
    QCOMPARE(d.asked().at(2).message.buttons, Buttons::YesNo);
    QCOMPARE(d.asked().at(2).message.defaultButton, std::optional<Answer>(Answer::No));
    QCOMPARE(d.last().message.text, QStringLiteral("Az adatok visszaállítva."));
    QCOMPARE(snapshot(), first);
    // The data as it was before the restore is in the newest archive.
    const QList<ArchiveInfo> archives = listArchives(*backupFolder(dataRoot()));
    QCOMPARE(archives.size(), 2);
    const Checked saved = verifyArchive(TestEnv::bytes(archives.first().path));
    QVERIFY(saved.verified);
    QMap<QString, QByteArray> inside;
    for (const auto& [file, data] : saved.verified->files) inside.insert(file.archivePath(), data);
    QCOMPARE(inside, changed);
}

// A backup folder two installations share: the list offers this one's
// archives (and an older version's, which name none), with the venue, and
// marks the one made before a restore; a folder chosen by hand offers all.
void TestBackup::restoreListsThisInstallationsArchives()
{
    TestEnv env;
    seedVenue();
    QVERIFY(updateSettings(dataRoot(), [](BeallitasRekord& r) { r.BoltNeve = QStringLiteral("Kisbár"); }).ok());
    const Made ours = makeBackup(dataRoot(), *backupFolder(dataRoot()));
    QVERIFY(ours.ok);
    QVERIFY(QFileInfo(ours.path).fileName().startsWith(QStringLiteral("Pultavo-Kisbar-")));
    const QDir folder(*backupFolder(dataRoot()));
    const QByteArray bytes = archiveBytes(ours);
    TestEnv::writeBytes(folder.filePath(archiveName(Theirs, QDateTime(QDate(2026, 3, 5), QTime(23, 0)))), bytes);
    TestEnv::writeBytes(folder.filePath(QStringLiteral("Pultavo-20260301-220000.zip")), bytes);
    env.clock().set(QDateTime(QDate(2026, 3, 6), QTime(8, 0)));
    {
        ScriptedDialogs d;
        d.expectPassword(QString()).expectChoose(0).expectMessage(Answer::Yes).expectMessage(Answer::Ok);
        QVERIFY(restoreFromArchive());
        const QStringList items = d.asked().at(1).items;
        QCOMPARE(items.size(), 3); // this one's, the older version's, "another folder"
        QVERIFY2(items.first().startsWith(QStringLiteral("2026.03.05. 22:07")), qPrintable(items.first()));
        QVERIFY2(items.first().contains(QStringLiteral("Kisbár")), qPrintable(items.first()));
        QVERIFY(items.at(1).startsWith(QStringLiteral("2026.03.01. 22:00")));
    }
    ScriptedDialogs d;
    d.expectPassword(QString()).expectChoose(std::nullopt);
    QVERIFY(!restoreFromArchive());
    const QStringList items = d.asked().at(1).items;
    QCOMPARE(items.size(), 4);
    QVERIFY2(items.first().startsWith(QStringLiteral("2026.03.06. 08:00")), qPrintable(items.first()));
    QVERIFY2(items.first().endsWith(QStringLiteral("(visszaállítás előtti mentés)")), qPrintable(items.first()));
    ScriptedDialogs other;
    other.expectPassword(QString()).expectChoose(4 - 1).expectFolder(folder.path()).expectChoose(std::nullopt);
    QVERIFY(!restoreFromArchive());
    QCOMPARE(other.asked().at(3).items.size(), 4); // every archive of the folder, the other venue's too
}

// A backup killed while it wrote into a folder left its work file there;
// the next backup into that folder removes it, and nothing else.
void TestBackup::nextBackupRemovesWhatAKilledOneLeft()
{
    TestEnv env;
    seedVenue();
    const QString other = QDir(env.programDir()).filePath("../pendrive");
    QVERIFY(QDir().mkpath(other));
    const auto installation = installationOf(dataRoot());
    QVERIFY(installation);
    const QString killed = archiveName(*installation, QDateTime(QDate(2026, 3, 1), QTime(10, 0))) + ".new";
    const QStringList kept{archiveName(Theirs, QDateTime(QDate(2026, 3, 1), QTime(10, 0))) + ".new",
                           archiveName(*installation, QDateTime(QDate(2026, 3, 1), QTime(10, 0))), "jegyzet.new"};
    for (const QString& name : kept + QStringList{killed}) TestEnv::writeBytes(QDir(other).filePath(name), "x");
    ScriptedDialogs d;
    d.expectChoose(1).expectFolder(other).expectMessage(Answer::Ok);
    backUpNow();
    QVERIFY2(d.last().message.text.startsWith(QStringLiteral("A mentés elkészült")), qPrintable(d.last().message.text));
    QVERIFY(!QFileInfo::exists(QDir(other).filePath(killed)));
    for (const QString& name : kept) QVERIFY2(QFileInfo::exists(QDir(other).filePath(name)), qPrintable(name));
}

void TestBackup::backupKilledInAnotherFolder_data() { addDyingRows(); }

// A backup to a pendrive killed at any file call, or cut off by a power cut:
// the data stays as it was, what it reported made is whole, and the next
// backup into that folder leaves only whole archives there.
void TestBackup::backupKilledInAnotherFolder()
{
    QFETCH(FailingFileOps::Mode, mode);
    QFETCH(bool, powerLoss);
    const auto intoOther = [] { return makeBackup(dataRoot(), QDir(dataRoot().programDir()).filePath("../pendrive")); };
    int total = 0;
    {
        TestEnv env;
        seedVenue();
        QVERIFY(installationOf(dataRoot()));
        FailingFileOps counter;
        QVERIFY(intoOther().ok);
        total = counter.calls();
    }
    QVERIFY(total > 3);
    for (int n = 1; n <= total + 1; ++n) {
        TestEnv env;
        seedVenue();
        QVERIFY(installationOf(dataRoot()));
        const QMap<QString, QByteArray> before = snapshot();
        const int exit = FailingFileOps::runDying(n, mode, powerLoss, [&] { return intoOther().ok; });
        QCOMPARE(exit, n <= total ? FailingFileOps::DiedExitCode : 0);
        QCOMPARE(snapshot(), before);
        env.clock().set(QDateTime(QDate(2026, 3, 6), QTime(8, 0)));
        QVERIFY(intoOther().ok);
        const QDir folder(QDir(dataRoot().programDir()).filePath("../pendrive"));
        for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden)) {
            const Checked checked = verifyArchive(TestEnv::bytes(folder.filePath(name)));
            QVERIFY2(archiveTime(name) && checked.verified && filesOf(*checked.verified) == before,
                     qPrintable(QStringLiteral("call %1: %2").arg(n).arg(name)));
        }
    }
}

void TestBackup::reminder_data()
{
    QTest::addColumn<int>("daysOld"); // -1: no archive
    QTest::addColumn<QString>("text");
    QTest::newRow("none") << -1 << QStringLiteral("Még nem készült adatmentés.\r\nKészítesz most egyet?");
    QTest::newRow("eight days") << 8 << QStringLiteral("Az utolsó adatmentés 8 napja készült.\r\nKészítesz most egyet?");
    QTest::newRow("seven days") << 7 << QString();
    QTest::newRow("today") << 0 << QString();
}

void TestBackup::reminder()
{
    QFETCH(int, daysOld);
    QFETCH(QString, text);
    TestEnv env;
    seedVenue();
    if (daysOld >= 0) {
        env.clock().set(QDateTime(QDate(2026, 3, 5).addDays(-daysOld), QTime(22, 7)));
        QVERIFY(makeBackup(dataRoot(), *backupFolder(dataRoot())).ok);
        env.clock().set(QDateTime(QDate(2026, 3, 5), QTime(22, 7)));
    }
    ScriptedDialogs d;
    if (!text.isEmpty()) d.expectMessage(Answer::Yes).expectMessage(Answer::Ok);
    backup::reminder();
    if (text.isEmpty()) {
        QVERIFY(d.asked().isEmpty());
        return;
    }
    QCOMPARE(d.asked().first().message.text, text);
    QCOMPARE(d.asked().first().message.buttons, Buttons::YesNo);
    QCOMPARE(newestArchive(*backupFolder(dataRoot()), installationOf(dataRoot())->id), std::optional<QDateTime>(QDateTime(QDate(2026, 3, 5), QTime(22, 7))));
}

void TestBackup::backupFolderSetting()
{
    TestEnv env;
    const QByteArray ini = TestEnv::bytes(dataRoot().inProgramDir("Pultavo.ini"));
    QVERIFY(setBackupFolder(dataRoot(), "/media/pendrive/mentes"));
    QCOMPARE(*backupFolder(dataRoot()), QStringLiteral("/media/pendrive/mentes"));
    // A comma would make a list of the setting, and a semicolon a comment.
    QVERIFY(setBackupFolder(dataRoot(), "/media/mentés, régi; 2"));
    QCOMPARE(*backupFolder(dataRoot()), QStringLiteral("/media/mentés, régi; 2"));
    QVERIFY(setBackupFolder(dataRoot(), "masik"));
    QCOMPARE(*backupFolder(dataRoot()), QDir(env.programDir()).filePath("masik"));
    const QByteArray now = TestEnv::bytes(dataRoot().inProgramDir("Pultavo.ini"));
    QVERIFY(now.startsWith(ini)); // the other settings kept as they were
    QCOMPARE(now.count("Mappa="), 1);
}

namespace {

QString iniPath() { return dataRoot().inProgramDir("Pultavo.ini"); }

void setIni(const QString& section, const IniValues& values) { QVERIFY(setIniValues(iniPath(), section, values).ok()); }

std::optional<QString> iniValue(const QString& section, const QString& key)
{
    const auto ini = readIniFile(iniPath());
    return ini ? ini->value(section, key) : std::nullopt;
}

// A chain venue's settings: the central connection with its password, a
// backup folder of this machine, the venue's default password and shift account.
void seedSettings()
{
    setIni("Kozpont", {{"Kiszolgalo", "kozpont.example"}, {"Port", "5432"}, {"Felhasznalo", "bar"}, {"Jelszo", "titok"}});
    setIni("Mentes", {{"Mappa", "Mentes"}});
    setIni("Belepes", {{"AlapJelszo", "979"}});
    setIni("Elszamolas", {{"AtadottKeszpenz", "1"}});
}

} // namespace

// An archive is carried about (a pendrive, a mail): it leaves the central
// password out and keeps every other setting.
void TestBackup::archiveLeavesTheCentralPasswordOut()
{
    TestEnv env;
    seedVenue();
    seedSettings();
    const Made made = makeBackup(dataRoot(), *backupFolder(dataRoot()));
    QVERIFY(made.ok);
    const Checked checked = verifyArchive(archiveBytes(made));
    QVERIFY2(checked.verified, qPrintable(checked.problem));
    const QByteArray archived = zipEntries(archiveBytes(made))->value("program/Pultavo.ini");
    const IniSettings inside = IniSettings::parse(archived);
    QCOMPARE(inside.value("Kozpont", "Jelszo"), std::optional<QString>(QString()));
    QCOMPARE(inside.value("Kozpont", "Port"), std::optional<QString>("5432"));
    QCOMPARE(inside.value("Belepes", "AlapJelszo"), std::optional<QString>("979"));
    QCOMPARE(TestEnv::bytes(iniPath()).count("titok"), 1); // the file itself keeps it
}

void TestBackup::restoreKeepsTheInstallationsSettings_data()
{
    QTest::addColumn<bool>("archiveHasSettings");
    QTest::newRow("archive with the settings") << true;
    QTest::newRow("archive without them") << false;
}

// After the backup the server moved, the password and the backup folder
// changed, and so did the venue's own settings: a restore brings back the
// venue's and keeps this machine's.
void TestBackup::restoreKeepsTheInstallationsSettings()
{
    QFETCH(bool, archiveHasSettings);
    TestEnv env;
    seedVenue();
    seedSettings();
    const Made made = makeBackup(dataRoot(), *backupFolder(dataRoot()));
    QVERIFY(made.ok);
    Verified verified = *verifyArchive(archiveBytes(made)).verified;
    if (!archiveHasSettings)
        verified.files.removeIf([](const auto& file) { return file.first.relative == QLatin1String("Pultavo.ini"); });
    setIni("Kozpont", {{"Port", "6543"}, {"Jelszo", "uj titok"}});
    setIni("Mentes", {{"Mappa", "/media/pendrive"}});
    setIni("Belepes", {{"AlapJelszo", "111"}});
    setIni("Elszamolas", {{"AtadottKeszpenz", "0"}});

    QCOMPARE(restoreFiles(dataRoot(), verified), Restored::Completed);

    QCOMPARE(iniValue("Kozpont", "Port"), std::optional<QString>("6543"));
    QCOMPARE(iniValue("Kozpont", "Jelszo"), std::optional<QString>("uj titok"));
    QCOMPARE(iniValue("Kozpont", "Kiszolgalo"), std::optional<QString>("kozpont.example"));
    QCOMPARE(iniValue("Mentes", "Mappa"), std::optional<QString>("/media/pendrive"));
    QCOMPARE(iniValue("Belepes", "AlapJelszo"), std::optional<QString>(archiveHasSettings ? "979" : "111"));
    QCOMPARE(iniValue("Elszamolas", "AtadottKeszpenz"), std::optional<QString>(archiveHasSettings ? "1" : "0"));
    if (archiveHasSettings) QCOMPARE(permissionsOf(iniPath()).value() & 0x0077, QFileDevice::Permissions{});
}

// The system folder is shared by every installation of the user: a safety
// copy another installation wrote there since the backup stays, and the
// restore says that the archive holds another.
void TestBackup::restoreLeavesAnotherInstallationsSafetyCopy()
{
    TestEnv env;
    seedVenue();
    QVERIFY(makeBackup(dataRoot(), *backupFolder(dataRoot())).ok);
    env.clock().set(QDateTime(QDate(2026, 3, 6), QTime(8, 0)));
    const QByteArray theirs = QByteArray("Masik").leftJustified(38, '\0');
    put(dataRoot().inSystemDir("biztfile.dat"), theirs);
    ScriptedDialogs d;
    d.expectPassword(QString()).expectChoose(0).expectMessage(Answer::Yes).expectMessage(Answer::Ok);
    QVERIFY(restoreFromArchive());
    QCOMPARE(TestEnv::bytes(dataRoot().inSystemDir("biztfile.dat")), theirs);
    QVERIFY2(d.last().message.text.startsWith(QStringLiteral("Az adatok visszaállítva.")), qPrintable(d.last().message.text));
    QVERIFY2(d.last().message.text.contains(QDir::toNativeSeparators(dataRoot().inSystemDir("biztfile.dat"))
                                            + QStringLiteral(" egy másik telepítésé")),
             qPrintable(d.last().message.text));
    // Nor does an archive without a safety copy remove theirs.
    Verified without = *verifyArchive(TestEnv::bytes(listArchives(*backupFolder(dataRoot())).last().path)).verified;
    without.files.removeIf([](const auto& file) { return file.first.relative == QLatin1String("biztfile.dat"); });
    QCOMPARE(restoreFiles(dataRoot(), without), Restored::Completed);
    QCOMPARE(TestEnv::bytes(dataRoot().inSystemDir("biztfile.dat")), theirs);
}

// Runs the tests on a QCoreApplication, so no display is needed. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestBackup)
#include "tst_backup.moc"
