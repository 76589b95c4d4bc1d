#include "centralsettings.h"

#include "core/fileops.h"
#include "core/inifile.h"
#include "core/paths.h"


namespace pultavo::chain {

namespace {

const QString Section = QStringLiteral("Kozpont");

} // namespace

bool CentralSettings::configured() const
{
    return !host.trimmed().isEmpty() && !database.trimmed().isEmpty() && !user.trimmed().isEmpty()
           && !venue.trimmed().isEmpty();
}

QString settingsFile(const DataRoot& root) { return root.inProgramDir(QString::fromLatin1(PultavoIni)); }

FileResult<CentralSettings> readCentralSettings(const DataRoot& root)
{
    const FileResult<IniSettings> ini = readIniFile(settingsFile(root));
    if (!ini) return ini.error();
    const auto text = [&ini](const char* name) {
        return ini->value(Section, QLatin1String(name)).value_or(QString());
    };
    CentralSettings s;
    s.host = text("Kiszolgalo").trimmed();
    bool ok = false;
    const int port = text("Port").trimmed().toInt(&ok);
    if (ok && port > 0 && port < 65536) s.port = port;
    s.database = text("Adatbazis").trimmed();
    s.user = text("Felhasznalo").trimmed();
    s.password = text("Jelszo");
    s.venue = text("Egyseg").trimmed();
    s.tls = text("TLS").trimmed() == u"1";
    return s;
}

FileStatus writeCentralSettings(const DataRoot& root, const CentralSettings& s)
{
    const IniValues values = {
        {QStringLiteral("Kiszolgalo"), s.host.trimmed()},
        {QStringLiteral("Port"), QString::number(s.port)},
        {QStringLiteral("Adatbazis"), s.database.trimmed()},
        {QStringLiteral("Felhasznalo"), s.user.trimmed()},
        {QStringLiteral("Jelszo"), s.password},
        {QStringLiteral("Egyseg"), s.venue.trimmed()},
        {QStringLiteral("TLS"), s.tls ? QStringLiteral("1") : QStringLiteral("0")},
    };
    // Written beside with the owner's rights only, then renamed into place:
    // the password is never readable by others, not even for a moment.
    return setIniValues(settingsFile(root), Section, values, OwnerOnly);
}

} // namespace pultavo::chain
