#include "installation.h"

#include "numtext.h"
#include "paths.h"

#include <QFileInfo>
#include <QSettings>

namespace pultavo {

std::optional<std::int32_t> alapJelszo()
{
    // Read afresh at every use, like every other setting of the system.
    const QString path = inProgramDir(QString::fromLatin1(files::Installation));
    if (!QFileInfo::exists(path)) return std::nullopt;
    QSettings ini(path, QSettings::IniFormat);
    const QVariant value = ini.value(QStringLiteral("Belepes/AlapJelszo"));
    if (!value.isValid()) return std::nullopt;
    return wholeNumber32(value.toString());
}

} // namespace pultavo
