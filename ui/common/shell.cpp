#include "shell.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QUrl>

namespace pultavo::ui {

namespace {
Shell desktopShell;
Shell* current = &desktopShell;

// Whether the desktop names a program for web pages. Only asked where the
// freedesktop tools are there to tell; elsewhere the opening itself says.
bool desktopOpensWebPages()
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (tool.isEmpty()) return true;
    QProcess query;
    query.start(tool, {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("text/html")});
    if (!query.waitForFinished(3000)) return true;
    return !query.readAllStandardOutput().trimmed().isEmpty();
}
} // namespace

bool Shell::startCalculator()
{
    // The calculators of the common desktops, the most likely first.
    static const QStringList calculators = {
        QStringLiteral("gnome-calculator"), QStringLiteral("kcalc"),    QStringLiteral("galculator"),
        QStringLiteral("qalculate-gtk"),    QStringLiteral("mate-calc"), QStringLiteral("xcalc"),
    };
    for (const QString& program : calculators)
        if (QProcess::startDetached(program, {})) return true;
    return false;
}

bool Shell::openFile(const QString& path)
{
    if (!desktopOpensWebPages()) return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

Shell& shell() { return *current; }

void setShell(Shell* s) { current = s ? s : &desktopShell; }

} // namespace pultavo::ui
