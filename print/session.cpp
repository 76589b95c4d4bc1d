/*
 * Keeps the one PrintSession of the program in a function's static variable, which
 * nyomtatoValasztas() points at the configured printer and resetSession() overwrites in place, so
 * references to it stay valid.
 */
#include "session.h"

#include "core/settings.h"

namespace pultavo::print {

PrintSession& session()
{
    static PrintSession current;
    return current;
}

void resetSession() { session() = PrintSession{}; }

std::optional<PrintFailure> nyomtatoValasztas(const ReportDevice& device, ReportFonts& fonts)
{
    const BeallitasRekord settings = readSettings(dataRoot());
    // The fonts are filled in before the printer is checked, so the caller has them even when a
    // failure is returned.
    fonts.text = settings.BetuTipusSzoveg.trimmed();
    fonts.number = settings.BetuTipusSzam.trimmed();
    if (settings.AlapNyomtato != 0) return std::nullopt;
    const QStringList installed = device.printers();
    // PrintNum counts from 0 but the message from 1: with two printers, PrintNum 2 is refused as
    // number 3.
    if (settings.PrintNum < 0 || settings.PrintNum >= installed.size()) {
        return PrintFailure{DeviceUnavailableCode,
                            installed.isEmpty()
                                ? QStringLiteral("Nincs telepített nyomtató.")
                                : QStringLiteral("A beállított %1. nyomtató nincs telepítve.")
                                      .arg(settings.PrintNum + 1)};
    }
    session().printer = installed.at(settings.PrintNum);
    return std::nullopt;
}

} // namespace pultavo::print
