#pragma once
// What the venue's data is, file by file: the program folder's settings,
// users and year folders of closings, the working folder's stock and cash
// book files and the system folder's safety copy. Each file is named in an
// archive by its folder's key and its path relative to that folder
// ("program/2026/Anna03012200.zar", "munka/keszlet.dat", "rendszer/biztfile.dat").

#include "core/fileops.h"
#include "core/paths.h"

#include <QList>
#include <QString>
#include <optional>

namespace pultavo::backup {

enum class Root { Program, Working, System };

struct DataFile {
    Root root = Root::Program;
    QString relative; // "Setup.dat", "2026/Anna03012200.zar"
    // The path in an archive: the root's key, "/", the relative path.
    QString archivePath() const;
    // The file on disk in a data root.
    QString diskPath(const DataRoot& root) const;
    bool operator==(const DataFile&) const = default;
};

// The data files the root holds now, in a fixed order (program, working,
// system; the year folders in name order). A failure when a folder cannot
// be listed or a file's stat fails: a list that silently misses files
// would make a backup without them, or a restore that leaves them.
FileResult<QList<DataFile>> currentDataFiles(const DataRoot& root);

// An archive path back as a data file; nothing for a path that would land
// anywhere else than a data file of the three folders (an unknown root, a
// folder other than a year, "..", an absolute path, a name that is not a
// data file's).
std::optional<DataFile> dataFileOf(const QString& archivePath);

} // namespace pultavo::backup
