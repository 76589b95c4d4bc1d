// A backup puts back exactly what it took, all or nothing, and refuses an
// archive that is not one of its own intact.

#include "backup/backup.h"
#include "backup/zip.h"

#include "core/fileops.h"
#include "core/journal.h"
#include "core/paths.h"
#include "support/failingfileops.h"
#include "support/scripteddialogs.h"
#include "support/testenv.h"
#include "support/zipentries.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

#include <sys/wait.h>
#include <unistd.h>

using namespace pultavo;
using namespace pultavo::backup;
using namespace pultavo::test;

namespace {

void put(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    TestEnv::writeBytes(path, data);
}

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
    put(dataRoot().inSystemDir("biztfile.dat"), QByteArray(38, 'z'));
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
    for (const DataFile& f : currentDataFiles(dataRoot())) out.insert(f.archivePath(), TestEnv::bytes(f.diskPath(dataRoot())));
    return out;
}

// What a day after the backup changes: a new sheet, a new closing, a cash
// book file gone, the settings changed.
void changeVenue()
{
    put(dataRoot().inWorkingDir("keszlet.dat"), product("Gin"));
    put(dataRoot().inProgramDir("2026/Anna03052207.zar"), QByteArray(140, 'n'));
    QFile::remove(dataRoot().inWorkingDir("Elvitel.dat"));
    put(dataRoot().inProgramDir("Setup.dat"), QByteArray(116, '\x02'));
}

// Staged, work and journal files left in the data folders.
QStringList leftovers()
{
    QStringList out;
    for (const QString& folder : {dataRoot().programDir(), dataRoot().workingDir(), dataRoot().systemDir(), dataRoot().inProgramDir("2026"), dataRoot().inProgramDir("2025")})
        for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
            if (isSideFile(QDir(folder).filePath(name)) || name.endsWith(QLatin1String(".naplo"))) out << name;
    return out;
}

QByteArray archiveBytes(const Made& made) { return TestEnv::bytes(made.path); }

QByteArray zipOf(const QList<ZipEntry>& entries) { return *writeZip(entries); }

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

QByteArray archiveWith(const QList<ZipEntry>& files)
{
    return zipOf(QList<ZipEntry>{{ManifestName, manifestFor(files)}} + files);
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
    void fullDiskLeavesNoArchive_data();
    void fullDiskLeavesNoArchive();
    void rotation_data();
    void rotation();
    void restoreCommand();
    void reminder_data();
    void reminder();
    void backupFolderSetting();
};

void TestBackup::archiveHoldsEveryDataFileWithItsManifest()
{
    TestEnv env;
    seedVenue();
    const Made made = makeBackup(dataRoot(), *backupFolder(dataRoot()));
    QVERIFY2(made.ok, qPrintable(made.problem));
    QCOMPARE(QFileInfo(made.path).fileName(), QStringLiteral("Pultavo-20260305-220700.zip"));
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
                             "program/sub/x.zar", "munka/idegen.dat", "program/2026/.zar", "egyeb/Setup.dat"})
        QTest::addRow("path %s", path) << archiveWith({{path, "x"}}) << QStringLiteral("az adatmappákon kívülre");
    QTest::newRow("nothing inside") << archiveWith({}) << QStringLiteral("nem tartalmaz adatfájlt");
}

void TestBackup::badArchivesAreRefused()
{
    QFETCH(QByteArray, archive);
    QFETCH(QString, problem);
    const Checked checked = verifyArchive(archive);
    QVERIFY(!checked.verified);
    QVERIFY2(checked.problem.contains(problem), qPrintable(checked.problem));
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
    FailingFileOps ops(failAt, FailingFileOps::Mode::Fail);
    const Made made = makeBackup(dataRoot(), *backupFolder(dataRoot()));
    if (made.ok) QSKIP("past the archive's last change");
    QVERIFY(made.problem.contains(QStringLiteral("nem írható")) || made.problem.contains(QStringLiteral("szabad hely")));
    QCOMPARE(QDir(*backupFolder(dataRoot())).entryList(QDir::Files | QDir::Hidden), QStringList());
    QCOMPARE(snapshot(), before);
}

void TestBackup::rotation_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("removed");
    QStringList daily;
    for (int d = 1; d <= 20; ++d) daily << archiveName(QDateTime(QDate(2026, 3, d), QTime(22, 0)));
    // The 14 newest days kept, and the month's newest is among them.
    QTest::newRow("twenty days of one month") << daily << daily.mid(0, 6);
    QStringList sameDay{archiveName(QDateTime(QDate(2026, 3, 5), QTime(9, 0))),
                        archiveName(QDateTime(QDate(2026, 3, 5), QTime(22, 0)))};
    QTest::newRow("two of one day") << sameDay << QStringList{sameDay.first()};
    QStringList months;
    for (int m = 0; m < 14; ++m) months << archiveName(QDateTime(QDate(2025, 1, 10).addMonths(m), QTime(22, 0)));
    months << archiveName(QDateTime(QDate(2025, 1, 20), QTime(22, 0)));
    // 15 days in 14 months: the oldest month's two fall out after 12 months
    // and 14 days are kept; its older one is no month's newest either.
    QTest::newRow("fourteen months") << months
                                     << QStringList{months.at(0)};
    QTest::newRow("other files untouched") << QStringList{"jegyzet.txt", "Pultavo-hibas.zip"} << QStringList{};
}

void TestBackup::rotation()
{
    QFETCH(QStringList, names);
    QFETCH(QStringList, removed);
    QStringList got = namesToRemove(names);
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
    QCOMPARE(newestArchive(*backupFolder(dataRoot())), std::optional<QDateTime>(QDateTime(QDate(2026, 3, 5), QTime(22, 7))));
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

QTEST_GUILESS_MAIN(TestBackup)
#include "tst_backup.moc"
