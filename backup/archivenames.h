#pragma once
// The names of the archives. A backup folder may be shared by several
// installations (two venues' machines saving to one network folder or
// pendrive), so a name carries the installation that made it: the venue's
// name for the eye and a random id made once for the program,
// Pultavo-Kisbar-3f9c2a71-20260305-220700.zip. The archive made just before
// a restore is marked (…-220700-visszaallitas-elott.zip): it is kept apart
// from the rotation. Archives of older versions (Pultavo-20260305-220700.zip)
// carry no installation.

#include "core/fileops.h"
#include "core/paths.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

namespace pultavo::backup {

struct Installation {
    QString id;    // eight hex digits
    QString venue; // the venue's name (Setup.dat), may be empty
};
// This installation: its id (telepites.txt in the program folder, made at
// random the first time it is needed; no data file, so neither an archive
// nor a restore touches it) and the venue's name. A failure when the id's
// file cannot be read or written.
FileResult<Installation> installationOf(const DataRoot& root);
// The id alone, as it is stored; empty when none is yet. Never writes.
FileResult<QString> storedInstallationId(const DataRoot& root);

enum class ArchiveKind {
    Regular,       // after a closing or by hand: rotated
    BeforeRestore, // the data as it was before a restore: kept apart
};

struct ArchiveName {
    QDateTime created;
    QString installation; // empty for an archive of an older version
    ArchiveKind kind = ArchiveKind::Regular;
};

// The name of this installation's archive made at a time (without the
// number that tells two of one second apart).
QString archiveName(const Installation& installation, const QDateTime& when, ArchiveKind kind = ArchiveKind::Regular);
// An archive's name read back; nothing for another file's name.
std::optional<ArchiveName> parseArchiveName(const QString& fileName);
// When an archive of that name was made; nothing for another file's name.
std::optional<QDateTime> archiveTime(const QString& fileName);
// Whether an archive of that name may be this installation's: its own, or
// one of an older version, which carries none.
bool mayBeOurs(const ArchiveName& name, const QString& installation);

// How long an archive made before a restore is kept at least.
constexpr int KeptBeforeRestoreDays = 14;

// Of the file names given, those the rotation removes: of this
// installation's regular archives all but the newest of each of the last
// 14 days and of each of the last 12 months that have archives; of its
// archives made before a restore those older than 14 days. Another
// installation's archives, an older version's and other files stay.
QStringList namesToRemove(const QStringList& names, const QString& installation, const QDateTime& now);

} // namespace pultavo::backup
