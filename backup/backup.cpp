#include "backup.h"

#include "installationsettings.h"
#include "zip.h"

#include "access/access.h"
#include "core/clock.h"
#include "core/dialogs.h"
#include "core/fileops.h"
#include "core/inifile.h"
#include "core/instancelock.h"
#include "core/journal.h"
#include "core/paths.h"
#include "core/records.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>
#include <QStorageInfo>

#include <algorithm>
#include <map>

#ifndef PULTAVO_VERSION
// Used when the build defines no version. The value is only recorded: manifestFromJson reads it
// back without judging it, so such an archive can still be restored.
#define PULTAVO_VERSION "?"
#endif

namespace pultavo::backup {

namespace {

const QString Title = QStringLiteral("Adatmentés");
const QString RestoreTitle = QStringLiteral("Visszaállítás");
constexpr int ReminderDays = 7;
// The most a manifest holds (decades of closings take a few hundred
// kilobytes), and enough of an archive's start to hold it.
constexpr qint64 ManifestMaxSize = 4 << 20;
constexpr qint64 ManifestPrefix = 8 << 20;
// The most all files of an archive hold together: what a restore keeps in
// memory at once. A venue's data is a few ten megabytes.
constexpr qint64 MaxArchiveContents = qint64(512) << 20;

QString native(const QString& path) { return QDir::toNativeSeparators(path); }

QString timeOf(const QDateTime& when) { return when.toString(QStringLiteral("yyyyMMdd-HHmmss")); }

// Gives 64 lower-case hex digits. manifestFromJson insists on that length and verifyArchive
// compares the text as it is, so another algorithm or upper case would make existing archives
// fail.
QByteArray sha256(const QByteArray& data)
{
    return QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex();
}

// Why a file could not be written there, in Hungarian.
QString writeProblem(const QString& path, qint64 size)
{
    // Runs after a write has failed and measures the free space then, so a full disk is inferred,
    // not reported by the write. A negative count means the space is unknown, and the general
    // message is used.
    const QStorageInfo storage(QFileInfo(path).absolutePath());
    if (storage.isValid() && storage.bytesAvailable() >= 0 && storage.bytesAvailable() < size)
        return QStringLiteral("nincs elég szabad hely a lemezen (%1)").arg(native(storage.rootPath()));
    return QStringLiteral("a fájl nem írható: %1").arg(native(path));
}

// Takes a file name free in the folder for an archive of this time.
QString freeName(const QString& folder, const Installation& installation, const QDateTime& when, ArchiveKind kind)
{
    const QDir dir(folder);
    const QString first = archiveName(installation, when, kind);
    QString name = first;
    // The number goes after the time, before the mark of a kind.
    const QString mark = first.mid(first.indexOf(timeOf(when)) + timeOf(when).size());
    for (int n = 2; QFileInfo::exists(dir.filePath(name)); ++n)
        name = first.chopped(mark.size()) + QStringLiteral("-%1").arg(n) + mark;
    return dir.filePath(name);
}

// The archives of a folder by name, each read back.
QList<std::pair<QString, ArchiveName>> archivesIn(const QString& folder)
{
    QList<std::pair<QString, ArchiveName>> out;
    for (const QString& file : QDir(folder).entryList({QStringLiteral("Pultavo-*.zip")}, QDir::Files))
        if (const auto name = parseArchiveName(file)) out.append({file, *name});
    return out;
}

// The work files an archive of this installation left in a folder when the
// program died writing it; the archives and every other file stay.
void removeLeftoverArchivesIn(const QString& folder, const QString& installation)
{
    const QDir dir(folder);
    for (const QString& name : dir.entryList({QStringLiteral("Pultavo-*.zip?*")}, QDir::Files | QDir::Hidden)) {
        const QString archive = name.left(name.indexOf(QLatin1String(".zip")) + 4);
        const auto parsed = parseArchiveName(archive);
        if (parsed && mayBeOurs(*parsed, installation)
            && sideFilePath(dir.filePath(archive), SideFile::Work) == dir.filePath(name))
            (void)fileOps().remove(dir.filePath(name));
    }
}

QString iniPath(const DataRoot& root) { return root.inProgramDir(QString::fromLatin1(PultavoIni)); }

// An archive's first entry is its manifest; only that is read.
qint64 manifestOnly(qsizetype index, const QString&) { return index == 0 ? ManifestMaxSize : 0; }

// The manifest's own limits: each file no larger than the file layer reads,
// all of them within what a restore holds in memory.
QString sizeProblem(const Manifest& manifest)
{
    qint64 total = 0;
    for (const ManifestFile& file : manifest.files) {
        if (file.size > MaxReadSize)
            return QStringLiteral("a(z) „%1” a leírás szerint nagyobb, mint a program bármely adatfájlja").arg(file.path);
        total += file.size;
    }
    if (total > MaxArchiveContents) return QStringLiteral("a mentés leírása szerint a fájlok együtt túl nagyok");
    return {};
}

bool isSettings(const DataFile& file)
{
    return file.root == Root::Program && file.relative == QLatin1String(PultavoIni);
}

bool isSafetyCopy(const DataFile& file)
{
    return file.root == Root::System && file.relative == QLatin1String(BiztfileDat);
}

// A file as it is now; nothing when it is missing.
FileResult<std::optional<QByteArray>> currentContents(const QString& path)
{
    if (!QFileInfo::exists(path)) return std::optional<QByteArray>();
    auto contents = readWhole(path);
    if (!contents) return contents.error();
    return std::optional<QByteArray>(std::move(*contents));
}

// The system folder is shared by every installation of the user, and the
// safety copy in it is the one the installation last storing its master
// password wrote. It is this one's when it holds this users.dat's first
// record (or is not there at all).
FileResult<bool> safetyCopyIsOurs(const DataRoot& root)
{
    const auto copy = currentContents(root.inSystemDir(QString::fromLatin1(BiztfileDat)));
    if (!copy) return copy.error();
    if (!*copy) return true;
    const auto users = currentContents(root.inProgramDir(QString::fromLatin1(UsersDat)));
    if (!users) return users.error();
    return *users && !(*copy)->isEmpty() && (*users)->left(FelhasznaloRekord::Size) == **copy;
}

// After a write reported failed: whether the archive lies whole in its
// place all the same (a rename that took effect, then reported failure).
// Anything else under its name goes.
bool wholeThere(const QString& path, const QByteArray& zip)
{
    if (const auto there = readWhole(path); there && *there == zip) {
        (void)fileOps().syncDir(QFileInfo(path).absolutePath());
        return true;
    }
    if (QFileInfo::exists(path)) (void)fileOps().remove(path);
    return false;
}

// Why the settings that name the backup folder could not be had.
QString unreadableSettings(const FileError& error)
{
    return QStringLiteral("a(z) %1 fájl nem olvasható: %2").arg(native(error.file), error.reason());
}

} // namespace

FileResult<QString> backupFolder(const DataRoot& root)
{
    const FileResult<IniSettings> ini = readIniFile(iniPath(root));
    if (!ini) return ini.error();
    const QString set = ini->value(QStringLiteral("Mentes"), QStringLiteral("Mappa")).value_or(QString()).trimmed();
    if (set.isEmpty()) return root.inProgramDir(QStringLiteral("Mentes"));
    return QDir(root.programDir()).absoluteFilePath(set);
}


bool setBackupFolder(const DataRoot& root, const QString& folder)
{
    // Through the file layer, the file's other lines kept as they are, the
    // folder written so that QSettings reads it back whatever it holds.
    return setIniValues(iniPath(root), QStringLiteral("Mentes"),
                          {{QStringLiteral("Mappa"), QDir::fromNativeSeparators(folder)}})
        .ok();
}

Snapshot takeSnapshot(const DataRoot& root)
{
    Snapshot snapshot;
    const auto installation = installationOf(root);
    if (!installation) {
        snapshot.problem = installation.error().text();
        return snapshot;
    }
    snapshot.installation = *installation;
    Manifest& manifest = snapshot.manifest;
    manifest.version = QStringLiteral(PULTAVO_VERSION);
    manifest.created = clock().now();
    manifest.installation = installation->id;
    manifest.venue = installation->venue;
    QStringList paths;
    const auto files = currentDataFiles(root);
    if (!files) {
        const FileError& error = files.error();
        const QString folder = error.operation == FileError::Operation::List ? QDir::cleanPath(error.file)
                                                                             : QFileInfo(error.file).absolutePath();
        snapshot.problem = QStringLiteral("a(z) %1 mappa nem olvasható végig, a mentés hiányos lenne (%2)")
                               .arg(native(folder), error.text());
        return snapshot;
    }
    for (const DataFile& file : *files) {
        // Read whole: a read cut short would make an archive that matches
        // its manifest and lacks the file's end.
        const auto data = readWhole(file.diskPath(root));
        if (!data) {
            snapshot.problem = QStringLiteral("a(z) %1 fájl nem olvasható").arg(native(file.diskPath(root)));
            return snapshot;
        }
        const QByteArray contents = isSettings(file) ? archivedSettings(*data) : *data;
        snapshot.entries.append(ZipEntry{file.archivePath(), contents});
        paths.append(file.archivePath());
        if (file.root == Root::Working && file.relative == QLatin1String(KeszletDat))
            manifest.products = int(data->size() / 110);
    }
    manifest.lastClosing = lastClosingOf(paths);
    snapshot.ok = true;
    return snapshot;
}

Made writeArchive(const Snapshot& snapshot, const QString& folder, ArchiveKind kind)
{
    Made made;
    if (!snapshot.ok) {
        made.problem = snapshot.problem;
        return made;
    }
    Manifest manifest = snapshot.manifest;
    for (const ZipEntry& entry : snapshot.entries)
        manifest.files.append(ManifestFile{entry.path, entry.data.size(), sha256(entry.data)});
    QList<ZipEntry> entries = snapshot.entries;
    entries.prepend(ZipEntry{ManifestName, toJson(manifest)});
    QString reason;
    const auto zip = writeZip(entries, &reason);
    if (!zip) {
        made.problem = QStringLiteral("az archívum nem készíthető el (%1)").arg(reason);
        return made;
    }
    // A backup killed half way into this folder before left its work file.
    removeLeftoverArchivesIn(folder, snapshot.installation.id);
    made.path = freeName(folder, snapshot.installation, manifest.created, kind);
    // The archive holds the passwords of users.dat and of Pultavo.ini (the
    // chain's login): its owner's only, as those files are.
    const bool written = makeDurableDir(folder) && replaceFile(made.path, *zip, OwnerOnly);
    if (!written && !wholeThere(made.path, *zip)) {
        made.problem = writeProblem(made.path, zip->size());
        return made;
    }
    made.ok = true;
    made.installation = snapshot.installation.id;
    return made;
}

Made makeBackup(const DataRoot& root, const QString& folder, ArchiveKind kind)
{
    return writeArchive(takeSnapshot(root), folder, kind);
}

void rotate(const QString& folder, const QString& installation)
{
    const QDir dir(folder);
    for (const QString& name : namesToRemove(dir.entryList({QStringLiteral("Pultavo-*.zip")}, QDir::Files),
                                             installation, clock().now()))
        removeFile(dir.filePath(name));
}

QList<ArchiveInfo> listArchives(const QString& folder)
{
    QList<ArchiveInfo> out;
    const QDir dir(folder);
    for (const auto& [file, name] : archivesIn(folder)) {
        ArchiveInfo info;
        info.path = dir.filePath(file);
        info.created = name.created;
        info.installation = name.installation;
        info.kind = name.kind;
        info.size = QFileInfo(info.path).size();
        if (const auto prefix = fileOps().read(info.path, 0, ManifestPrefix)) {
            const auto first = readZip(*prefix, manifestOnly, nullptr, true);
            if (first && first->first().path == ManifestName) {
                if (const auto manifest = manifestFromJson(first->first().data)) {
                    info.lastClosing = manifest->lastClosing;
                    info.products = manifest->products;
                    info.venue = manifest->venue;
                }
            }
        }
        out.append(info);
    }
    std::sort(out.begin(), out.end(), [](const ArchiveInfo& a, const ArchiveInfo& b) { return a.created > b.created; });
    return out;
}

QString describe(const ArchiveInfo& info)
{
    const QLocale hu(QLocale::Hungarian, QLocale::Hungary);
    const QString closing = info.lastClosing.isValid() ? info.lastClosing.toString(QStringLiteral("yyyy.MM.dd."))
                                                       : QStringLiteral("nincs");
    QString text = QStringLiteral("%1   %2   utolsó zárás: %3   %4 termék")
                       .arg(info.created.toString(QStringLiteral("yyyy.MM.dd. HH:mm")),
                            hu.formattedDataSize(info.size, 1, QLocale::DataSizeTraditionalFormat), closing)
                       .arg(info.products);
    if (!info.venue.isEmpty()) text += QStringLiteral("   ") + info.venue;
    if (info.kind == ArchiveKind::BeforeRestore) text += QStringLiteral("   (visszaállítás előtti mentés)");
    return text;
}

void removeLeftoverArchives(const DataRoot& root)
{
    // Without the setting there is no folder known to be ours to clean; the
    // login that follows tells the user about the unreadable file.
    const FileResult<QString> folder = backupFolder(root);
    if (!folder) return;
    // Only the work file of an archive of ours: the folder may be one the
    // user keeps other files in, or another installation's backups.
    const auto installation = storedInstallationId(root);
    if (installation) removeLeftoverArchivesIn(*folder, *installation);
}

std::optional<QDateTime> newestArchive(const QString& folder, const QString& installation)
{
    std::optional<QDateTime> newest;
    for (const auto& [file, name] : archivesIn(folder))
        if (mayBeOurs(name, installation) && (!newest || name.created > *newest)) newest = name.created;
    return newest;
}

Checked verifyArchive(const QByteArray& bytes)
{
    Checked checked;
    ZipProblem problem;
    const auto first = readZip(bytes, manifestOnly, &problem, true);
    if (!first) {
        checked.problem = problem.overLimitAt == 0 ? QStringLiteral("a mentés leírása olvashatatlan")
                                                   : QStringLiteral("az archívum sérült vagy csonka (%1)").arg(problem.reason);
        return checked;
    }
    if (first->first().path != ManifestName) {
        checked.problem = QStringLiteral("ez nem a Pultavo mentése (nincs benne leírás)");
        return checked;
    }
    const auto manifest = manifestFromJson(first->first().data);
    if (!manifest) {
        checked.problem = QStringLiteral("a mentés leírása olvashatatlan");
        return checked;
    }
    if (const QString tooLarge = sizeProblem(*manifest); !tooLarge.isEmpty()) {
        checked.problem = tooLarge;
        return checked;
    }
    // Each file no larger than its manifest says: an entry past that is
    // refused while it inflates, before it can fill the memory.
    const auto listedSize = [&](qsizetype index, const QString&) -> qint64 {
        if (index == 0) return ManifestMaxSize;
        return index <= manifest->files.size() ? manifest->files.at(index - 1).size : 0;
    };
    const auto entries = readZip(bytes, listedSize, &problem);
    if (!entries) {
        if (problem.overLimitAt > manifest->files.size())
            checked.problem = QStringLiteral("a mentés fájljai nem egyeznek a leírással");
        else if (problem.overLimitAt > 0)
            checked.problem = QStringLiteral("a(z) „%1” fájl nem egyezik a mentés leírásával")
                                  .arg(manifest->files.at(problem.overLimitAt - 1).path);
        else
            checked.problem = QStringLiteral("az archívum sérült vagy csonka (%1)").arg(problem.reason);
        return checked;
    }
    if (entries->size() - 1 != manifest->files.size()) {
        checked.problem = QStringLiteral("a mentés fájljai nem egyeznek a leírással");
        return checked;
    }
    Verified verified;
    verified.manifest = *manifest;
    QSet<QString> seen;
    for (qsizetype i = 1; i < entries->size(); ++i) {
        const ZipEntry& entry = entries->at(i);
        const auto file = dataFileOf(entry.path);
        if (!file || seen.contains(entry.path)) {
            // Only the kinds of file a backup writes go back: not the program,
            // a journal or another installation's file of the system folder.
            checked.problem = QStringLiteral("a mentésben a(z) „%1” nem adatfájl, vagy az adatmappákon kívülre kerülne")
                                  .arg(entry.path);
            return checked;
        }
        seen.insert(entry.path);
        const ManifestFile& listed = manifest->files.at(i - 1);
        if (listed.path != entry.path || listed.size != entry.data.size() || listed.sha256 != sha256(entry.data)) {
            checked.problem = QStringLiteral("a(z) „%1” fájl nem egyezik a mentés leírásával").arg(entry.path);
            return checked;
        }
        verified.files.append({*file, entry.data});
    }
    if (verified.files.isEmpty()) {
        checked.problem = QStringLiteral("a mentés nem tartalmaz adatfájlt");
        return checked;
    }
    checked.verified = std::move(verified);
    return checked;
}

Restored restoreFiles(const DataRoot& root, const Verified& verified, FileError* failure, QStringList* leftAlone)
{
    const auto fail = [failure](FileError error) {
        if (failure) *failure = std::move(error);
        return Restored::NotChanged;
    };
    // The safety copy lies in the system folder, which other installations
    // share: none of them may clean it up or change it meanwhile.
    const bool systemThere = QFileInfo(root.systemDir()).isDir();
    const std::unique_ptr<QLockFile> system =
        systemThere ? lockSystemFolder(root, SystemLockWait) : nullptr;
    if (systemThere && !system)
        return fail(FileError{FileError::Operation::Open, root.systemDir(), 0,
                              QStringLiteral("egy másik program használja")});
    // What is there now, known whole before anything changes: a file the
    // listing missed would stay beside the restored ones.
    const auto current = currentDataFiles(root);
    if (!current) return fail(current.error());
    const auto ours = safetyCopyIsOurs(root);
    if (!ours) return fail(ours.error());
    QList<StagedFile> staged;
    QList<JournalStep> removals, replacements;
    QSet<QString> restored;
    for (const auto& [file, archived] : verified.files) {
        const QString target = file.diskPath(root);
        restored.insert(target);
        // Another installation's safety copy stays as it is.
        if (isSafetyCopy(file) && !*ours) {
            const auto now = currentContents(target);
            if (!now) return fail(now.error());
            if (leftAlone && now->value_or(QByteArray()) != archived) leftAlone->append(target);
            continue;
        }
        QByteArray data = archived;
        if (isSettings(file)) {
            const auto now = currentContents(target);
            if (!now) return fail(now.error());
            data = restoredSettings(*now, archived);
        }
        // A folder made for the restore must outlast a power cut, as the
        // files put into it must.
        if (const FileStatus made = makeDurableDir(QFileInfo(target).absolutePath()); !made) return fail(made.error());
        const bool secret = file.relative == QLatin1String(UsersDat) || file.relative == QLatin1String(BiztfileDat)
                            || file.relative == QLatin1String(PultavoIni);
        staged.append(StagedFile{target, data, secret ? OwnerOnly : QFileDevice::Permissions{}});
        JournalStep step;
        step.kind = JournalStep::Replace;
        step.from = stagedPath(target);
        step.to = target;
        replacements.append(step);
    }
    for (const DataFile& file : *current) {
        const QString path = file.diskPath(root);
        // The settings are this machine's as much as the venue's: an archive
        // without them takes none away. Nor another installation's safety copy.
        if (restored.contains(path) || isSettings(file) || (isSafetyCopy(file) && !*ours)) continue;
        const auto contents = readWhole(path);
        if (!contents) return fail(contents.error());
        JournalStep step;
        step.kind = JournalStep::Remove;
        step.to = path;
        step.digest = digestOf(*contents);
        removals.append(step);
    }
    // The removals first: the journal's last step is a rename.
    const JournalOutcome outcome = changeThroughJournal(restoreJournal(root), staged, removals + replacements);
    if (failure) *failure = outcome.failure;
    switch (outcome.status) {
    case JournalOutcome::Completed: return Restored::Completed;
    case JournalOutcome::NotCommitted: return Restored::NotChanged;
    case JournalOutcome::NotFinished: break;
    }
    return Restored::NotFinished;
}

ClosingBackup prepareAfterClosing(const DataRoot& root)
{
    ClosingBackup pending;
    const FileResult<QString> folder = backupFolder(root);
    if (!folder) {
        pending.snapshot.problem = unreadableSettings(folder.error());
        return pending;
    }
    pending.folder = *folder;
    pending.snapshot = takeSnapshot(root);
    return pending;
}

Made finishAfterClosing(const ClosingBackup& pending)
{
    const Made made = writeArchive(pending.snapshot, pending.folder);
    if (made.ok) rotate(pending.folder, made.installation);
    return made;
}

Made afterClosing(const DataRoot& root) { return finishAfterClosing(prepareAfterClosing(root)); }

void backUpNow()
{
    const FileResult<QString> setting = backupFolder(dataRoot());
    if (!setting) {
        showError(QStringLiteral("Az adatmentés nem sikerült: %1.").arg(unreadableSettings(setting.error())));
        return;
    }
    const QString folder = *setting;
    const auto where = dialogs().choose(
        Title, QStringLiteral("Hová készüljön a mentés?"),
        {QStringLiteral("A mentési mappába (%1)").arg(native(folder)),
         QStringLiteral("Másik mappába, például pendrive-ra…")});
    if (!where) return;
    QString target = folder;
    if (*where == 1) {
        const auto chosen = dialogs().folder(QStringLiteral("A mentés helye"), QDir::homePath());
        if (!chosen) return;
        target = *chosen;
    }
    const Made made = makeBackup(dataRoot(), target);
    if (!made.ok) {
        showError(QStringLiteral("Az adatmentés nem sikerült: %1.").arg(made.problem));
        return;
    }
    if (target == folder) rotate(folder, made.installation);
    dialogs().message(QStringLiteral("A mentés elkészült:") + Crlf + native(made.path), Title, Buttons::Ok,
                      Icon::Information);
}

bool restoreFromArchive()
{
    // Putting back old data wipes out what was recorded since: the master
    // password guards it, as it guards the deletion of closings.
    if (!access::acceptedPassword(access::mesterJelszoKeres(QStringLiteral("Jelszó kérés Visszaállításhoz")))) return false;
    const FileResult<QString> setting = backupFolder(dataRoot());
    if (!setting) {
        showError(QStringLiteral("A mentés nem állítható vissza: %1.").arg(unreadableSettings(setting.error())) + Crlf
                  + QStringLiteral("Az adatok nem változtak."));
        return false;
    }
    QString folder = *setting;
    // The backup folder may be shared: another installation's archives are
    // not offered from it (a folder chosen by hand shows every archive, so
    // that a venue moved to a new machine gets its data back).
    QList<ArchiveInfo> archives = listArchives(folder);
    if (const auto installation = storedInstallationId(dataRoot()))
        archives.removeIf([&](const ArchiveInfo& info) {
            return !mayBeOurs(ArchiveName{info.created, info.installation, info.kind}, *installation);
        });
    QStringList items;
    for (const ArchiveInfo& info : archives) items.append(describe(info));
    items.append(QStringLiteral("Másik mappából…"));
    const auto picked = dialogs().choose(RestoreTitle, QStringLiteral("Melyik mentést állítod vissza?"), items);
    if (!picked) return false;
    QString path;
    if (*picked < archives.size()) {
        path = archives.at(*picked).path;
    } else {
        const auto other = dialogs().folder(QStringLiteral("A mentések mappája"), QDir::homePath());
        if (!other) return false;
        archives = listArchives(*other);
        if (archives.isEmpty()) {
            showError(QStringLiteral("A(z) %1 mappában nincs mentés.").arg(native(*other)));
            return false;
        }
        items.clear();
        for (const ArchiveInfo& info : archives) items.append(describe(info));
        const auto second = dialogs().choose(RestoreTitle, QStringLiteral("Melyik mentést állítod vissza?"), items);
        if (!second) return false;
        path = archives.at(*second).path;
    }

    const auto bytes = fileOps().read(path);
    const Checked checked = bytes ? verifyArchive(*bytes)
                                  : Checked{std::nullopt, QStringLiteral("a fájl nem olvasható")};
    if (!checked.verified) {
        showError(QStringLiteral("A mentés nem állítható vissza: %1.").arg(checked.problem) + Crlf
                  + QStringLiteral("Az adatok nem változtak."));
        return false;
    }
    if (dialogs().message(QStringLiteral("Visszaállítod a(z) %1 időpontú mentést?")
                                  .arg(checked.verified->manifest.created.toString(QStringLiteral("yyyy.MM.dd. HH:mm")))
                              + Crlf + QStringLiteral("A mostani adatokról előbb mentés készül."),
                          RestoreTitle, Buttons::YesNo, Icon::Question, Answer::No)
        != Answer::Yes)
        return false;
    const Made before = makeBackup(dataRoot(), folder, ArchiveKind::BeforeRestore);
    if (!before.ok) {
        showError(QStringLiteral("A mostani adatokról nem készült mentés (%1), ezért a visszaállítás elmaradt.")
                      .arg(before.problem));
        return false;
    }
    FileError failed;
    QStringList leftAlone;
    switch (restoreFiles(dataRoot(), *checked.verified, &failed, &leftAlone)) {
    case Restored::Completed: {
        QString text = QStringLiteral("Az adatok visszaállítva.");
        for (const QString& file : leftAlone)
            text += Crlf + QStringLiteral("A(z) %1 egy másik telepítésé, ezért nem változott, pedig a mentés másikat tartalmaz.")
                               .arg(native(file));
        dialogs().message(text, RestoreTitle, Buttons::Ok, Icon::Information);
        return true;
    }
    case Restored::NotChanged:
        showError(QStringLiteral("A visszaállítás nem sikerült (%1), az adatok nem változtak.").arg(failed.text()));
        return false;
    case Restored::NotFinished:
        showError(QStringLiteral("A visszaállítás megkezdődött, de nem fejeződött be (%1);").arg(failed.text()) + Crlf
                  + QStringLiteral("a program következő indításakor befejeződik."));
        return true;
    }
    return false;
}

void chooseBackupFolder()
{
    const FileResult<QString> folder = backupFolder(dataRoot());
    if (!folder) {
        showError(QStringLiteral("A beállítás nem olvasható: %1.").arg(unreadableSettings(folder.error())));
        return;
    }
    const auto chosen = dialogs().folder(QStringLiteral("A mentések mappája"), *folder);
    if (!chosen) return;
    if (!setBackupFolder(dataRoot(), *chosen))
        showError(QStringLiteral("A beállítás nem írható: %1").arg(native(iniPath(dataRoot()))));
}

void reminder()
{
    const FileResult<QString> setting = backupFolder(dataRoot());
    if (!setting) {
        showError(QStringLiteral("Az adatmentések nem ellenőrizhetők: %1.").arg(unreadableSettings(setting.error())));
        return;
    }
    const QString folder = *setting;
    const auto installation = storedInstallationId(dataRoot());
    const auto newest = newestArchive(folder, installation.value_or(QString()));
    const QDateTime now = clock().now();
    if (newest && newest->daysTo(now) <= ReminderDays) return;
    const QString text = newest ? QStringLiteral("Az utolsó adatmentés %1 napja készült.").arg(newest->daysTo(now))
                                : QStringLiteral("Még nem készült adatmentés.");
    if (dialogs().message(text + Crlf + QStringLiteral("Készítesz most egyet?"), Title, Buttons::YesNo,
                          Icon::Question)
        != Answer::Yes)
        return;
    const Made made = makeBackup(dataRoot(), folder);
    if (!made.ok) {
        showError(QStringLiteral("Az adatmentés nem sikerült: %1.").arg(made.problem));
        return;
    }
    rotate(folder, made.installation);
    dialogs().message(QStringLiteral("A mentés elkészült:") + Crlf + native(made.path), Title, Buttons::Ok,
                      Icon::Information);
}

} // namespace pultavo::backup
