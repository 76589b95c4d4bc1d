#include "datafiles.h"

#include "core/paths.h"

#include <QDir>
#include <QRegularExpression>

namespace pultavo::backup {

namespace {

const QString ProgramKey = QStringLiteral("program");
const QString WorkingKey = QStringLiteral("munka");
const QString SystemKey = QStringLiteral("rendszer");

QStringList programFiles()
{
    return {QString::fromLatin1(SetupDat),    QString::fromLatin1(UsersDat),
            QString::fromLatin1(PultavoIni), QString::fromLatin1(AtadottDat),
            QString::fromLatin1(KozpontPenztarTxt), QString::fromLatin1(KozpontAllapotTxt)};
}

QStringList workingFiles()
{
    return {QString::fromLatin1(KeszletDat), QString::fromLatin1(VetelezDat),
            QString::fromLatin1(EgysegekDat), QString::fromLatin1(KiadasokDat),
            QString::fromLatin1(BeveteleDat), QString::fromLatin1(ElvitelDat),
            QString::fromLatin1(VonalkodDat), QString::fromLatin1(RendszintDat),
            QString::fromLatin1(PalackSulyDat)};
}

QStringList systemFiles() { return {QString::fromLatin1(BiztfileDat)}; }

bool isYear(const QString& name)
{
    static const QRegularExpression year(QStringLiteral("^[0-9]{4}$"));
    return year.match(name).hasMatch();
}

// A closing's file name: no folder sign, no leading dot, ".zar" at the end.
bool isClosingName(const QString& name)
{
    return name.size() > 4 && name.endsWith(QLatin1String(".zar"), Qt::CaseInsensitive)
           && !name.contains(u'/') && !name.contains(u'\\') && !name.startsWith(u'.');
}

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

void addExisting(QList<DataFile>& out, const DataRoot& data, Root root, const QStringList& names)
{
    const QDir dir(folderOf(data, root));
    for (const QString& name : names)
        if (QFileInfo(dir.filePath(name)).isFile()) out.append(DataFile{root, name});
}

} // namespace

QString DataFile::archivePath() const { return keyOf(root) + u'/' + relative; }

QString DataFile::diskPath(const DataRoot& data) const { return QDir(folderOf(data, root)).filePath(relative); }

QList<DataFile> currentDataFiles(const DataRoot& root)
{
    QList<DataFile> out;
    addExisting(out, root, Root::Program, programFiles());
    const QDir program(root.programDir());
    for (const QString& year : program.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        if (!isYear(year)) continue;
        const QDir folder(program.filePath(year));
        for (const QString& name : folder.entryList({QStringLiteral("*.zar")}, QDir::Files, QDir::Name))
            if (isClosingName(name)) out.append(DataFile{Root::Program, year + u'/' + name});
    }
    addExisting(out, root, Root::Working, workingFiles());
    addExisting(out, root, Root::System, systemFiles());
    return out;
}

std::optional<DataFile> dataFileOf(const QString& archivePath)
{
    const QStringList parts = archivePath.split(u'/');
    if (parts.size() == 2) {
        const QString& name = parts.at(1);
        if (parts.at(0) == ProgramKey && programFiles().contains(name)) return DataFile{Root::Program, name};
        if (parts.at(0) == WorkingKey && workingFiles().contains(name)) return DataFile{Root::Working, name};
        if (parts.at(0) == SystemKey && systemFiles().contains(name)) return DataFile{Root::System, name};
        return std::nullopt;
    }
    if (parts.size() == 3 && parts.at(0) == ProgramKey && isYear(parts.at(1)) && isClosingName(parts.at(2)))
        return DataFile{Root::Program, parts.at(1) + u'/' + parts.at(2)};
    return std::nullopt;
}

} // namespace pultavo::backup
