/*
 * Gives the application object its window icon, from a built-in resource, and desktop-file name.
 */
#include "identity.h"

#include <QGuiApplication>
#include <QIcon>

namespace pultavo::ui {

void identifyProgram()
{
    QGuiApplication::setWindowIcon(QIcon(QStringLiteral(":/pultavo.png")));
    QGuiApplication::setDesktopFileName(QStringLiteral("pultavo"));
}

} // namespace pultavo::ui
