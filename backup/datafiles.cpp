/*
 * Maps the venue's data files between their places on disk and their paths in an archive.
 * currentDataFiles walks the three folders and gives each file it finds as a root and a relative
 * path, from which archivePath and diskPath build the two full forms. dataFileOf goes the other
 * way, testing an archive path against the same name lists and name checks, so a file that is
 * collected can also be recognised again.
 */
#include "datafiles.h"

#include "core/fileops.h"
#include "core/paths.h"

#include <cerrno>

#include <QDir>

namespace pultavo::backup {

namespace {

// These keys are the first part of the paths stored in archives: with a changed key, dataFileOf
// would refuse the paths of archives already made.
const QString ProgramKey = QStringLiteral("program");
const QString WorkingKey = QStringLiteral("munka");
const QString SystemKey = QStringLiteral("rendszer");

QString folderOf(const DataRoot& data, Root root)
{
    switch (root) {
    case Root::Program: return data.programDir();
    case Root::Working: return data.workingDir();
    case Root::System: return data.systemDir();
    }
    return {};
}

QString keyOf(Root root)
{
    switch (root) {
    case Root::Program: return ProgramKey;
    case Root::Working: return WorkingKey;
    case Root::System: return SystemKey;
    }
    return {};
}

// A file of the names in the folder: one whose stat fails is not taken
// for missing (ENOENT alone is), or the backup would go without it.
FileStatus addExisting(QList<DataFile>& out, const DataRoot& data, Root root, const QStringList& names)
{
    const QDir dir(folderOf(data, root));
    for (const QString& name : names) {
        const auto info = fileOps().stat(dir.filePath(name));
        if (!info && info.error().code != ENOENT) return info.status();
        // The name is taken from the list, not from the disk, so its spelling is the one
        // dataFileOf looks for. A folder of that name is passed over without a failure.
        if (info && info->isFile) out.append(DataFile{root, name});
    }
    return {};
}

// The names of a folder that pass `wanted`, each a file or a folder as
// `folders` asks, in name order; a listing or stat that fails is a failure.
FileResult<QStringList> entriesOf(const QString& folder, bool folders, bool (*wanted)(const QString&))
{
    auto names = fileOps().list(folder);
    if (!names) return names.error();
    QStringList out;
    for (const QString& name : *names) {
        if (!wanted(name)) continue;
        const auto info = fileOps().stat(QDir(folder).filePath(name));
        // Unlike in addExisting, ENOENT is a failure here too: the name was just listed, so a file
        // that vanished in between stops the whole collection.
        if (!info) return info.error();
        if (folders ? info->isDir : info->isFile) out.append(name);
    }
    out.sort();
    return out;
}

} // namespace

QString DataFile::archivePath() const { return keyOf(root) + u'/' + relative; }

QString DataFile::diskPath(const DataRoot& data) const { return QDir(folderOf(data, root)).filePath(relative); }

FileResult<QList<DataFile>> currentDataFiles(const DataRoot& root)
{
    QList<DataFile> out;
    if (FileStatus added = addExisting(out, root, Root::Program, programDataFiles()); !added) return added.error();
    const auto years = entriesOf(root.programDir(), true, isYearFolderName);
    if (!years) return years.error();
    for (const QString& year : *years) {
        const auto closings = entriesOf(root.inProgramDir(year), false, isClosingFileName);
        if (!closings) return closings.error();
        // The year goes into the relative path, so archivePath gives three parts, as dataFileOf
        // expects of a closing.
        for (const QString& name : *closings) out.append(DataFile{Root::Program, year + u'/' + name});
    }
    if (FileStatus added = addExisting(out, root, Root::Working, workingDataFiles()); !added) return added.error();
    if (FileStatus added = addExisting(out, root, Root::System, systemDataFiles()); !added) return added.error();
    return out;
}

std::optional<DataFile> dataFileOf(const QString& archivePath)
{
    // Empty parts are kept, so "/munka/keszlet.dat" splits into "", "munka" and "keszlet.dat" and
    // is refused: three parts must begin with the program key. The comparisons are case-sensitive.
    const QStringList parts = archivePath.split(u'/');
    if (parts.size() == 2) {
        const QString& name = parts.at(1);
        if (parts.at(0) == ProgramKey && programDataFiles().contains(name)) return DataFile{Root::Program, name};
        if (parts.at(0) == WorkingKey && workingDataFiles().contains(name)) return DataFile{Root::Working, name};
        if (parts.at(0) == SystemKey && systemDataFiles().contains(name)) return DataFile{Root::System, name};
        return std::nullopt;
    }
    if (parts.size() == 3 && parts.at(0) == ProgramKey && isYearFolderName(parts.at(1)) && isClosingFileName(parts.at(2)))
        return DataFile{Root::Program, parts.at(1) + u'/' + parts.at(2)};
    return std::nullopt;
}

} // namespace pultavo::backup
