/*
 * Keeps the connection settings of a central database in one section of the program's ini file and
 * guards the password stored there. Reading turns the section into a CentralSettings and writing
 * puts one back under the same keys. Narrowing first reads the settings to learn whether the file
 * holds a password, then replaces the file with owner-only rights. The warning text is built from
 * a FileError such as narrowing returns.
 */
#include "centralsettings.h"

#include "core/dialogs.h"
#include "core/fileops.h"
#include "core/inifile.h"
#include "core/paths.h"

#include <QDir>

namespace pultavo::chain {

namespace {

const QString Section = QStringLiteral("Kozpont");

} // namespace

bool CentralSettings::configured() const { return reachable() && !venue.trimmed().isEmpty(); }

// A value of blanks alone counts as missing. Password, port and certificate are not looked at, so
// an empty password does not make the settings unreachable.
bool CentralSettings::reachable() const
{
    return !host.trimmed().isEmpty() && !database.trimmed().isEmpty() && !user.trimmed().isEmpty();
}

QString settingsFile(const DataRoot& root) { return root.inProgramDir(QString::fromLatin1(PultavoIni)); }

FileResult<CentralSettings> readCentralSettings(const DataRoot& root)
{
    const FileResult<IniSettings> ini = readIniFile(settingsFile(root));
    if (!ini) return ini.error();
    const auto text = [&ini](const char* name) {
        // A missing key reads as empty text, the same as a key left blank.
        return ini->value(Section, QLatin1String(name)).value_or(QString());
    };
    CentralSettings s;
    s.host = text("Kiszolgalo").trimmed();
    bool ok = false;
    const int port = text("Port").trimmed().toInt(&ok);
    // An empty, non-numeric or out-of-range port, such as 70000, leaves s.port at its initial
    // value.
    if (ok && port > 0 && port < 65536) s.port = port;
    s.database = text("Adatbazis").trimmed();
    s.user = text("Felhasznalo").trimmed();
    // Kept untrimmed, as in writing, since blanks at its ends may belong to the password.
    s.password = text("Jelszo");
    s.venue = text("Egyseg").trimmed();
    s.tls = text("TLS").trimmed() == u"1";
    const QString ca = text("Tanusitvany").trimmed();
    // A relative name counts from the program directory, not the working directory; an absolute
    // path stays as it is.
    if (!ca.isEmpty()) s.caCertificate = QDir(root.programDir()).absoluteFilePath(ca);
    return s;
}

FileStatus narrowPasswordFile(const DataRoot& root)
{
    const QString path = settingsFile(root);
    const std::optional<QFileDevice::Permissions> permissions = permissionsOf(path);
    constexpr QFileDevice::Permissions Others = QFileDevice::ReadGroup | QFileDevice::ReadOther
                                                | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    // Mode 644 has read bits in this mask and goes on; 600 has none and ends here without an
    // error.
    if (!permissions || !(*permissions & Others)) return {};
    const FileResult<CentralSettings> settings = readCentralSettings(root);
    if (!settings) return settings.error();
    if (settings->password.isEmpty()) return {};
    const FileResult<QByteArray> bytes = readWhole(path);
    if (!bytes) return bytes.error();
    // The same bytes go back, so only the rights change.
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
