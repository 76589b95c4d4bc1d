#pragma once
// Backups of the venue's data: a zip archive with a manifest, written after
// each completed daily closing and by hand, kept in the backup folder with
// rotation (the last 14 days and the last 12 months), verified against its
// manifest and restored all-or-nothing through the journal.

#include "archivenames.h"
#include "datafiles.h"
#include "manifest.h"
#include "zip.h"

#include "core/fileops.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace pultavo::backup {

// The backup folder: [Mentes] Mappa in Pultavo.ini, by default the folder
// Mentes in the program folder; the failure when Pultavo.ini is there and
// cannot be read.
FileResult<QString> backupFolder(const DataRoot& root);
// Sets it in Pultavo.ini (rewritten whole through the file layer).
bool setBackupFolder(const DataRoot& root, const QString& folder);

// An archive of the data files the root holds now.
struct Made {
    bool ok = false;
    QString path;
    QString problem;      // in Hungarian, for the user
    QString installation; // the id of the installation that made it
};
// Removes first the work files a killed backup of this installation left
// in the folder.
Made makeBackup(const DataRoot& root, const QString& folder, ArchiveKind kind = ArchiveKind::Regular);

// A backup in two halves. The data files read as they stand: quick, on the
// thread of the command that changed them, so that the archive holds them
// exactly as that command left them.
struct Snapshot {
    bool ok = false;
    QString problem; // in Hungarian, when not ok
    Installation installation;
    Manifest manifest;        // without the files' digests yet
    QList<ZipEntry> entries;  // the files' contents, as archived
};
Snapshot takeSnapshot(const DataRoot& root);
// Then the digests, the compression and the archive written into the
// folder: slow with a long history, and free of every data file, so it
// may run beside the windows (on another thread) while they go on.
Made writeArchive(const Snapshot& snapshot, const QString& folder, ArchiveKind kind = ArchiveKind::Regular);

// Removes from the folder what namesToRemove() picks of this installation's.
void rotate(const QString& folder, const QString& installation);

// An archive as the restore lists it.
struct ArchiveInfo {
    QString path;
    QDateTime created;
    qint64 size = 0;
    QDate lastClosing;
    int products = 0;
    QString installation; // empty for an older version's archive
    QString venue;        // as the manifest names it
    ArchiveKind kind = ArchiveKind::Regular;
};
// The archives of a folder, newest first (those whose manifest cannot be
// read are listed with their name's time alone).
QList<ArchiveInfo> listArchives(const QString& folder);
QString describe(const ArchiveInfo& info);
// The newest time of an archive in a folder that may be this
// installation's; nothing when there is none.
std::optional<QDateTime> newestArchive(const QString& folder, const QString& installation);

// An archive checked against its manifest, its files ready to be put back.
struct Verified {
    Manifest manifest;
    QList<std::pair<DataFile, QByteArray>> files;
};
struct Checked {
    std::optional<Verified> verified;
    QString problem; // in Hungarian, naming what is wrong
};
Checked verifyArchive(const QByteArray& bytes);

// Puts the files back all-or-nothing: the data files not in the archive
// are removed, the others replaced, through the restore journal.
enum class Restored { Completed, NotChanged, NotFinished };
// A file of the data folders that cannot be listed, stat'ed or read whole
// stops it before anything changes (NotChanged); a step that fails after
// the journal is written leaves it to the next start (NotFinished).
// Pultavo.ini keeps this machine's settings (installationsettings.h) and is
// never removed; a safety copy of another installation in the shared system
// folder stays, named in `leftAlone` when the archive's copy differs.
Restored restoreFiles(const DataRoot& root, const Verified& verified, FileError* failure = nullptr,
                      QStringList* leftAlone = nullptr);

// The commands, on the running program's data root, with their questions
// and messages through the dialog seam.
// After a completed daily closing: an archive into the backup folder and
// the rotation. The caller tells a failure; the closing stands. In two
// halves, as above: the snapshot with the folder, then the archive and the
// rotation (which may run on another thread).
struct ClosingBackup {
    Snapshot snapshot;
    QString folder;
};
ClosingBackup prepareAfterClosing(const DataRoot& root);
Made finishAfterClosing(const ClosingBackup& pending);
Made afterClosing(const DataRoot& root);
// "Mentés most": into the backup folder or a folder the user chooses.
void backUpNow();
// "Visszaállítás…": true when the data was replaced (the windows reload).
bool restoreFromArchive();
// "Mentési mappa…": the folder chooser, then the setting stored.
void chooseBackupFolder();
// At start: when the newest archive is older than 7 days or there is
// none, says so and offers to make one.
void reminder();

// At start, after the recovery: the work file of an archive that a killed
// backup left in the backup folder (Pultavo-20260305-220700.zip.new) is
// removed; the archives and every other file there stay.
void removeLeftoverArchives(const DataRoot& root);

} // namespace pultavo::backup
