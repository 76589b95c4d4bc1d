/*
 * Asks Qt for the printer names at each call and keeps nothing itself.
 */
#include "printers.h"

#include <QPrinterInfo>

namespace pultavo::ui {

QStringList installedPrinters() { return QPrinterInfo::availablePrinterNames(); }

QString defaultPrinter() { return QPrinterInfo::defaultPrinterName(); }

} // namespace pultavo::ui
