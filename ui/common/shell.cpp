#include "shell.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStringList>
#include <QUrl>

namespace pultavo::ui {

namespace {
Shell desktopShell;
Shell* current = &desktopShell;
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
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

Shell& shell() { return *current; }

void setShell(Shell* s) { current = s ? s : &desktopShell; }

} // namespace pultavo::ui
