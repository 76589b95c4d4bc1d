/*
 * Reads and writes the phone server's switch and port in the ini file. Reading puts the default in
 * place of a missing or malformed value, while storing refuses a bad port, both by the same
 * portOf. Storing shows its own error messages, so a caller needs only the outcome.
 */
#include "settings.h"

#include "access/access.h"
#include "core/dialogs.h"
#include "core/inifile.h"

namespace pultavo::phone {

namespace {

const QString Section = QStringLiteral("Telefon");
QString iniPath(const DataRoot& root) { return root.inProgramDir(QString::fromLatin1(PultavoIni)); }

std::optional<quint16> portOf(const QString& text)
{
    bool ok = false;
    const int port = text.trimmed().toInt(&ok);
    // Checked as an int, before the narrowing: 65536 would turn into 0 as a quint16. " 8443 "
    // passes, while "0" and an empty text do not.
    if (!ok || port < 1 || port > 65535) return std::nullopt;
    return quint16(port);
}

} // namespace

FileResult<PhoneSettings> readPhoneSettings(const DataRoot& root)
{
    const FileResult<IniSettings> ini = readIniFile(iniPath(root));
    if (!ini) return ini.error();
    PhoneSettings s;
    // Only "1" switches it on; "true" leaves it off.
    s.on = ini->value(Section, QStringLiteral("Be")).value_or(QString()).trimmed() == QStringLiteral("1");
    s.port = portOf(ini->value(Section, QStringLiteral("Port")).value_or(QString())).value_or(DefaultPort);
    return s;
}

PhoneSettingsOutcome storePhoneSettings(const DataRoot& root, const PhoneSettingsBoxes& boxes)
{
    const std::optional<quint16> port = portOf(boxes.port);
    // The port comes before the password, so nobody types a password for a value that is then
    // refused.
    if (!port) {
        showError(QStringLiteral("A port 1 és 65535 közötti egész szám legyen!"));
        return PhoneSettingsOutcome::BadPort;
    }
    if (!access::acceptedPassword(access::mesterJelszoKeres(QStringLiteral("Jelszó kérés a telefonos számoláshoz"))))
        return PhoneSettingsOutcome::Cancelled;
    const IniValues values{{QStringLiteral("Be"), boxes.on ? QStringLiteral("1") : QStringLiteral("0")},
                           {QStringLiteral("Port"), QString::number(*port)}};
    if (const FileStatus s = setIniValues(iniPath(root), Section, values); !s) {
        showError(QStringLiteral("A telefonos beállítás mentése nem sikerült!") + Crlf + s.error().text());
        return PhoneSettingsOutcome::Failed;
    }
    return PhoneSettingsOutcome::Stored;
}

} // namespace pultavo::phone
