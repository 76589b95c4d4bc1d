/*
 * Decides which folders hold the program's data, and translates between full paths and short texts
 * that name a file by its folder's role. installed() gathers the executable's, home and current
 * folders and hands them to forExecutable(), which picks the root; dataRoot() keeps the running
 * program's choice in runningRoot until setDataRoot() changes it. relativePath() and
 * absolutePath() are counterparts and share the three tags. The checks on names and paths compare
 * text; the disk is consulted only through inSystemPrefix().
 */
#include "paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace pultavo {

namespace {

std::optional<DataRoot> runningRoot;

// The tags are part of the texts relativePath() gives out, so changing one makes absolutePath()
// refuse texts made before.
const QString ProgramTag = QStringLiteral("program");
const QString WorkingTag = QStringLiteral("working");
const QString SystemTag = QStringLiteral("system");

// Works on the text alone: a relative path is taken from the current folder and ".." is folded
// away, but links are not resolved, so two names for one folder through a link count as different.
QString cleaned(const QString& path) { return QDir::cleanPath(QDir(path).absolutePath()); }

// The part of `path` below `folder`; nothing when it is not below it.
std::optional<QString> below(const QString& folder, const QString& path)
{
    const QString base = cleaned(folder);
    const QString full = cleaned(path);
    // The added slash keeps a sibling out: "/d/ab/x" starts with "/d/a" but is not below it. The
    // folder itself is not below itself either.
    if (!full.startsWith(base + u'/') || full.size() == base.size() + 1) return std::nullopt;
    return full.mid(base.size() + 1);
}

} // namespace

DataRoot::DataRoot(QString programDir, QString workingDir, QString systemDir)
    : program_(std::move(programDir)), working_(std::move(workingDir)), system_(std::move(systemDir))
{
}

DataRoot DataRoot::installed(const QString& dataFolder)
{
    return forExecutable(QCoreApplication::applicationDirPath(), dataFolder, QDir::homePath(), QDir::currentPath());
}

DataRoot DataRoot::forExecutable(const QString& executableDir, const QString& dataFolder, const QString& home,
                                 const QString& current)
{
    // The stand-in for the system folder: the user's data folder of the
    // program, which lies outside the program directory.
    const QString system = home + QStringLiteral("/.local/share/Pultavo");
    // A relative name counts from `current`. An empty one must stay empty, since that is what lets
    // the next two lines choose.
    QString data = dataFolder.isEmpty() ? QString() : cleaned(QDir(current).absoluteFilePath(dataFolder));
    if (data.isEmpty() && inSystemPrefix(executableDir)) data = home + u'/' + QString::fromLatin1(DefaultDataFolder);
    // A folder installation without a named data folder: program and working directory stay
    // separate.
    if (data.isEmpty()) return DataRoot(executableDir, current, system);
    return DataRoot(data, data, system);
}

bool inSystemPrefix(const QString& executableDir)
{
    // Both parts of the layout, so that a folder installation that happens
    // to be named "bin" stays one.
    return QFileInfo(executableDir).fileName() == u"bin"
        && QFileInfo(executableDir + QStringLiteral("/../share/pultavo/Help")).isDir();
}

QString programFilesDir(const QString& executableDir)
{
    if (!inSystemPrefix(executableDir)) return executableDir;
    // "/usr/bin" gives "/usr/share/pultavo".
    return cleaned(executableDir + QStringLiteral("/../share/pultavo"));
}

QString programFilesDir() { return programFilesDir(QCoreApplication::applicationDirPath()); }

DataFolderOption dataFolderOption(const QStringList& arguments)
{
    const QString name = QStringLiteral("--adatok");
    DataFolderOption option;
    // Starts at 1, past the program's own name. The last occurrence wins: "--adatok a --adatok=b"
    // gives "b".
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == name) {
            option.given = true;
            // Another option where the folder should be is no folder.
            const bool follows = i + 1 < arguments.size() && !arguments[i + 1].startsWith(QStringLiteral("--"));
            // ++i consumes the folder, so that it is not looked at again as an argument.
            option.folder = follows ? arguments[++i] : QString();
        } else if (arguments[i].startsWith(name + u'=')) {
            option.given = true;
            option.folder = arguments[i].mid(name.size() + 1);
        }
    }
    return option;
}

std::optional<QString> DataRoot::relativePath(const QString& path) const
{
    // The working folder is tried first: it may lie inside the program folder.
    const std::pair<const QString&, const QString&> folders[] = {
        {WorkingTag, working_}, {ProgramTag, program_}, {SystemTag, system_}};
    std::optional<QString> best;
    qsizetype bestDepth = -1;
    for (const auto& [tag, folder] : folders) {
        const auto rest = below(folder, path);
        // The deepest folder that holds the path names it.
        const qsizetype depth = cleaned(folder).size();
        // With program "/opt/p" and working "/opt/p/w", "/opt/p/w/keszlet.dat" lies below both;
        // depth 8 beats 6 and gives "working/keszlet.dat". The comparison is strict, so when one
        // folder plays both roles the working tag, tried first, stays.
        if (rest && depth > bestDepth) {
            best = tag + u'/' + *rest;
            bestDepth = depth;
        }
    }
    return best;
}

std::optional<QString> DataRoot::absolutePath(const QString& relative) const
{
    const qsizetype slash = relative.indexOf(u'/');
    // No slash gives -1 and a leading slash 0; both leave no tag.
    if (slash <= 0) return std::nullopt;
    const QString tag = relative.left(slash);
    // The clean check below refuses "a//b", "./a" and "a/../b", whose cleaned text differs. A
    // leading ".." survives cleaning, hence the separate tests for it.
    const QString rest = relative.mid(slash + 1);
    // Only a plain path below the folder: no climbing out, nothing absolute.
    if (rest.isEmpty() || QDir::isAbsolutePath(rest) || QDir::cleanPath(rest) != rest || rest == u".."
        || rest.startsWith(QStringLiteral("../")))
        return std::nullopt;
    if (tag == ProgramTag) return inProgramDir(rest);
    if (tag == WorkingTag) return inWorkingDir(rest);
    if (tag == SystemTag) return inSystemDir(rest);
    return std::nullopt;
}

const DataRoot& dataRoot()
{
    // Built on first use, from the current folder of that moment, and then kept, so a later change
    // of the current folder does not move the root.
    if (!runningRoot) runningRoot = DataRoot::installed();
    return *runningRoot;
}

// std::nullopt makes the next dataRoot() call build the installed root again. References from
// dataRoot() point into runningRoot, so none may be held across this call.
void setDataRoot(std::optional<DataRoot> root) { runningRoot = std::move(root); }

QStringList programDataFiles()
{
    return {QString::fromLatin1(SetupDat),          QString::fromLatin1(UsersDat),
            QString::fromLatin1(PultavoIni),        QString::fromLatin1(AtadottDat),
            QString::fromLatin1(KozpontPenztarTxt), QString::fromLatin1(KozpontAllapotTxt)};
}

QStringList workingDataFiles()
{
    return {QString::fromLatin1(KeszletDat),  QString::fromLatin1(VetelezDat),  QString::fromLatin1(EgysegekDat),
            QString::fromLatin1(KiadasokDat), QString::fromLatin1(BeveteleDat), QString::fromLatin1(ElvitelDat),
            QString::fromLatin1(VonalkodDat), QString::fromLatin1(RendszintDat), QString::fromLatin1(SzamlaparDat),
            QString::fromLatin1(SzamlakDat),  QString::fromLatin1(PalackSulyDat)};
}

QStringList systemDataFiles() { return {QString::fromLatin1(BiztfileDat)}; }

bool isYearFolderName(const QString& name)
{
    // Four digits are enough; the range is not checked, so "0000" passes too.
    static const QRegularExpression year(QStringLiteral("^[0-9]{4}$"));
    return year.match(name).hasMatch();
}

bool isClosingFileName(const QString& name)
{
    // The size test asks for at least one character before the ending; "A.ZAR" passes, as case
    // does not matter.
    return name.size() > 4 && name.endsWith(QLatin1String(".zar"), Qt::CaseInsensitive) && !name.contains(u'/')
           && !name.contains(u'\\') && !name.startsWith(u'.');
}

bool isClosingFilePath(const DataRoot& root, const QString& path)
{
    // Cleaned first, so that "2026/../x.zar" is judged as "x.zar" beside the year folder and
    // refused. For "/d/2026/a.zar" the parts are "a.zar", "2026" and "/d", and the last must be
    // the program directory itself, not a folder further up. The file need not exist.
    const QFileInfo file(cleaned(path));
    const QFileInfo year(file.absolutePath());
    return isClosingFileName(file.fileName()) && isYearFolderName(year.fileName())
           && samePath(year.absolutePath(), root.programDir());
}

bool samePath(const QString& a, const QString& b) { return cleaned(a) == cleaned(b); }

} // namespace pultavo
