#include "centralsettings.h"

#include "core/dialogs.h"
#include "core/fileops.h"
#include "core/inifile.h"
#include "core/paths.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace pultavo::chain {

namespace {

const QString Section = QStringLiteral("Kozpont");

QString key(const char* name) { return Section + u'/' + QLatin1String(name); }

} // namespace

bool CentralSettings::configured() const { return reachable() && !venue.trimmed().isEmpty(); }

bool CentralSettings::reachable() const
{
    return !host.trimmed().isEmpty() && !database.trimmed().isEmpty() && !user.trimmed().isEmpty();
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
    if (ok && port > 0 && port < 65536) s.port = port;
    s.database = ini.value(key("Adatbazis")).toString().trimmed();
    s.user = ini.value(key("Felhasznalo")).toString().trimmed();
    s.password = ini.value(key("Jelszo")).toString();
    s.venue = ini.value(key("Egyseg")).toString().trimmed();
    s.tls = ini.value(key("TLS")).toString().trimmed() == u"1";
    const QString ca = ini.value(key("Tanusitvany")).toString().trimmed();
    if (!ca.isEmpty()) s.caCertificate = QDir(root.programDir()).absoluteFilePath(ca);
    return s;
}

FileStatus narrowPasswordFile(const DataRoot& root)
{
    const QString path = settingsFile(root);
    const std::optional<QFileDevice::Permissions> permissions = permissionsOf(path);
    constexpr QFileDevice::Permissions Others = QFileDevice::ReadGroup | QFileDevice::ReadOther
                                                | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    if (!permissions || !(*permissions & Others) || readCentralSettings(root).password.isEmpty()) return {};
    const FileResult<QByteArray> bytes = readWhole(path);
    if (!bytes) return bytes.error();
    return replaceFile(path, *bytes, OwnerOnly);
}

QString exposedPasswordText(const DataRoot& root, const FileError& error)
{
    return QStringLiteral("A központi jelszót tartalmazó ") + settingsFile(root) + Crlf
           + QStringLiteral("mások számára is olvasható, és a program nem tudta csak a tulajdonosára szűkíteni:") + Crlf
           + error.text() + Crlf + Crlf
           + QStringLiteral("Amíg így van, a program nem küld a központba. Állítsd a fájl jogait 600-ra (chmod 600)!")
           + Crlf;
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
        {QStringLiteral("Tanusitvany"), s.caCertificate.trimmed()},
    };
    // Written beside with the owner's rights only, then renamed into place:
    // the password is never readable by others, not even for a moment.
    return setIniValues(settingsFile(root), Section, values, OwnerOnly);
}

} // namespace pultavo::chain
