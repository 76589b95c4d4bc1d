#include "workfiles.h"

#include "core/fileops.h"
#include "core/inifile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <csignal>
#include <limits>
#include <unistd.h>

namespace pultavo::exporting {

namespace {

const QString Section = QStringLiteral("Exportalas");
const QString Key = QStringLiteral("UtolsoMappa");

// The process id in a leftover's name ("(\d+)" of the patterns below).
const QRegularExpression WorkFileName(QStringLiteral("^.+\\.pultavo-(\\d+)\\.new$"));
const QRegularExpression ScratchName(QStringLiteral("^pultavo-export-(\\d+)-.+$"));

QString ownPid() { return QString::number(QCoreApplication::applicationPid()); }

// Whether the process that made a leftover may still be writing it. Our
// own id cannot be: one export at a time, and none while this runs.
bool inUse(const QRegularExpressionMatch& match)
{
    if (!match.hasMatch()) return true;
    bool ok = false;
    const qint64 pid = match.captured(1).toLongLong(&ok);
    if (!ok || pid <= 0 || pid > std::numeric_limits<pid_t>::max()) return true;
    if (pid == QCoreApplication::applicationPid()) return false;
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

QString iniPath(const DataRoot& root) { return root.inProgramDir(QString::fromLatin1(PultavoIni)); }

} // namespace

QString workFileOf(const QString& target) { return target + QStringLiteral(".pultavo-") + ownPid() + QStringLiteral(".new"); }

QString scratchFolderTemplate()
{
    return QDir::temp().filePath(QStringLiteral("pultavo-export-") + ownPid() + QStringLiteral("-XXXXXX"));
}

namespace {

// The temporary folder is shared with every user: only a real folder of
// our own is removed, never what a link of that name leads to.
void removeScratchFolders()
{
    const QDir temp = QDir::temp();
    const auto filter = QDir::Dirs | QDir::Hidden | QDir::NoSymLinks | QDir::NoDotAndDotDot;
    for (const QFileInfo& folder : temp.entryInfoList({QStringLiteral("pultavo-export-*")}, filter))
        if (folder.ownerId() == ::getuid() && !inUse(ScratchName.match(folder.fileName())))
            QDir(folder.filePath()).removeRecursively();
}

} // namespace

void removeLeftovers(const QString& folder, FileOps& files)
{
    removeScratchFolders();
    if (folder.isEmpty()) return;
    const QDir dir(folder);
    for (const QString& name : dir.entryList({QStringLiteral("*.pultavo-*.new")}, QDir::Files | QDir::Hidden | QDir::System))
        if (!inUse(WorkFileName.match(name))) (void)files.remove(dir.filePath(name));
}

std::optional<QString> lastExportFolder(const DataRoot& root)
{
    // Unread, no folder is known to be ours to clean: its leftovers wait for
    // the next export into it, and the commands that need Pultavo.ini tell
    // the failure.
    const FileResult<IniSettings> ini = readIniFile(iniPath(root));
    const QString folder = ini ? ini->value(Section, Key).value_or(QString()) : QString();
    return folder.isEmpty() ? std::nullopt : std::optional(folder);
}

void rememberExportFolder(const DataRoot& root, const QString& folder)
{
    const QString absolute = QFileInfo(folder).absoluteFilePath();
    if (lastExportFolder(root) == absolute) return;
    // Not remembered, a leftover waits for the next export into that folder.
    (void)setIniValues(iniPath(root), Section, {{Key, absolute}});
}

void removeLeftoversAtStart(const DataRoot& root, FileOps& files)
{
    removeLeftovers(lastExportFolder(root).value_or(QString()), files);
}

} // namespace pultavo::exporting
