#pragma once
// The system's printers (CUPS on Linux): the installed ones by name in the
// system's order, and the default one.

#include <QString>
#include <QStringList>

namespace pultavo::ui {

QStringList installedPrinters();
// Empty when the system has no default printer.
QString defaultPrinter();

} // namespace pultavo::ui
