/*
 * Reads and writes the section that ties a venue to the central store. Reading starts from the
 * defaults and overlays what the file holds, so a missing file gives settings for which
 * configured() is false. Writing goes through setIniValues with the same key names, which must
 * stay equal on both sides.
 */
#include "centralsettings.h"

#include "core/fileops.h"
#include "core/inifile.h"
#include "core/paths.h"

#include <QFileInfo>
#include <QSettings>

namespace pultavo::chain {

namespace {

const QString Section = QStringLiteral("Kozpont");

// QSettings addresses a value inside a section as "Kozpont/Port".
QString key(const char* name) { return Section + u'/' + QLatin1String(name); }

} // namespace

bool CentralSettings::configured() const
{
    // Port and password are not required: the port has a default, and a login may work without a
    // password. Fields of blanks count as missing.
    return !host.trimmed().isEmpty() && !database.trimmed().isEmpty() && !user.trimmed().isEmpty()
           && !venue.trimmed().isEmpty();
}

QString settingsFile(const DataRoot& root) { return root.inProgramDir(QString::fromLatin1(PultavoIni)); }

CentralSettings readCentralSettings(const DataRoot& root)
{
    CentralSettings s;
    const QString path = settingsFile(root);
    if (!QFileInfo::exists(path)) return s;
    const QSettings ini(path, QSettings::IniFormat);
    s.host = ini.value(key("Kiszolgalo")).toString().trimmed();
    bool ok = false;
    const int port = ini.value(key("Port")).toString().trimmed().toInt(&ok);
    // A missing, non-numeric or out-of-range port, such as 70000, leaves the default 5432.
    if (ok && port > 0 && port < 65536) s.port = port;
    s.database = ini.value(key("Adatbazis")).toString().trimmed();
    s.user = ini.value(key("Felhasznalo")).toString().trimmed();
    // Not trimmed, here or when written, because blanks can belong to a password.
    s.password = ini.value(key("Jelszo")).toString();
    s.venue = ini.value(key("Egyseg")).toString().trimmed();
    // Only "1" demands TLS; a missing key or another text leaves it optional.
    s.tls = ini.value(key("TLS")).toString().trimmed() == u"1";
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
