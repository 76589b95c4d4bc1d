#include "paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

namespace pultavo {

namespace {
QString programOverride, workingOverride, systemOverride;
}

QString programDir()
{
    if (!programOverride.isEmpty()) return programOverride;
    return QCoreApplication::applicationDirPath();
}

QString workingDir()
{
    if (!workingOverride.isEmpty()) return workingOverride;
    return QDir::currentPath();
}

QString systemDir()
{
    if (!systemOverride.isEmpty()) return systemOverride;
    // The stand-in for the system folder: the user's data folder of the
    // program, which lies outside the program directory.
    return QDir::homePath() + QStringLiteral("/.local/share/Pultavo");
}

void setProgramDir(const QString& dir) { programOverride = dir; }
void setWorkingDir(const QString& dir) { workingOverride = dir; }
void setSystemDir(const QString& dir) { systemOverride = dir; }

QString inProgramDir(const QString& name) { return programDir() + u'/' + name; }
QString inWorkingDir(const QString& name) { return workingDir() + u'/' + name; }
QString inSystemDir(const QString& name) { return systemDir() + u'/' + name; }

} // namespace pultavo
