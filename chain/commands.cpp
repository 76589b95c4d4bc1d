/*
 * Turns the typed box texts into connection settings, stores them and tries them against the
 * server. settingsFromBoxes does the checking: saveCentralSettings calls it itself, then asks the
 * master password and only then writes, while probeConnection takes settings that have already
 * passed it. A refused box is told at once through refuse, which also names the box to focus; the
 * probe shows nothing and returns its message instead.
 */
#include "commands.h"

#include "connection.h"
#include "schema.h"

#include "access/access.h"
#include "core/dialogs.h"


namespace pultavo::chain {

namespace {

const QString Title = QStringLiteral("Központ");

std::optional<CentralSettings> refuse(const QString& text, CentralBox box, CentralBox* focus)
{
    showError(text);
    if (focus) *focus = box;
    return std::nullopt;
}

} // namespace

std::optional<CentralSettings> settingsFromBoxes(const DataRoot& root, const CentralBoxes& b, CentralBox* focus)
{
    CentralSettings s;
    s.host = b.kiszolgalo.trimmed();
    s.database = b.adatbazis.trimmed();
    s.user = b.felhasznalo.trimmed();
    s.venue = b.egyseg.trimmed();
    s.tls = b.tls;
    s.caCertificate = b.tanusitvany.trimmed();
    if (b.jelszo.isEmpty()) {
        // An empty box keeps the stored password, which must be read to be kept.
        const FileResult<CentralSettings> stored = readCentralSettings(root);
        // Going on without the old password would let a later save overwrite it with an empty one.
        // No box is at fault, so the focus is None.
        if (!stored)
            return refuse(QStringLiteral("A tárolt beállítás nem olvasható:") + Crlf + stored.error().text(),
                          CentralBox::None, focus);
        s.password = stored->password;
    } else {
        s.password = b.jelszo;
    }
    // Port, password and TLS do not count here. The return comes before the port check, so a
    // leaving venue passes with anything in the port box and gets the default 5432.
    const bool leaving = s.host.isEmpty() && s.database.isEmpty() && s.user.isEmpty() && s.venue.isEmpty();
    if (leaving) {
        // The stored password may just have been copied in above; cleared here, it does not go
        // back into the file.
        s.password.clear();
        s.caCertificate.clear();
        return s;
    }
    if (s.host.isEmpty()) return refuse(QStringLiteral("Nincs megadva a központi kiszolgáló címe!"), CentralBox::Kiszolgalo, focus);
    bool ok = false;
    const int port = b.port.trimmed().toInt(&ok);
    // toInt clears ok for an empty box or text such as "54x2"; 70000 converts but lies above
    // 65535. Both are refused.
    if (!ok || port < 1 || port > 65535)
        return refuse(QStringLiteral("Hibás portszám: „") + b.port.trimmed() + QStringLiteral("”") + Crlf + Crlf
                          + QStringLiteral("1 és 65535 közötti egész számot írj be (általában 5432)!") + Crlf,
                      CentralBox::Port, focus);
    s.port = port;
    if (s.database.isEmpty()) return refuse(QStringLiteral("Nincs megadva a központi adatbázis neve!"), CentralBox::Adatbazis, focus);
    if (s.user.isEmpty()) return refuse(QStringLiteral("Nincs megadva a belépési név (felhasználó)!"), CentralBox::Felhasznalo, focus);
    // connectOptions() turns down such a path as well; caught here, the user is sent to the box.
    if (s.caCertificate.contains(u';'))
        return refuse(QStringLiteral("A CA-tanúsítvány útvonalában nem lehet pontosvessző (;)!"), CentralBox::Tanusitvany,
                      focus);
    return s;
}

CentralSaveResult saveCentralSettings(const DataRoot& root, const CentralBoxes& boxes)
{
    CentralSaveResult result;
    const std::optional<CentralSettings> settings = settingsFromBoxes(root, boxes, &result.focus);
    if (!settings) return result;
    // Asked after the boxes are found good, so a typing error costs no password prompt. Without an
    // accepted password nothing is written, and the result keeps stored false and focus None.
    if (!access::acceptedPassword(access::mesterJelszoKeres(QStringLiteral("Jelszó kérés a központi beállításokhoz")))) return result;
    if (const FileStatus written = writeCentralSettings(root, *settings); !written) {
        showError(QStringLiteral("A beállítás nem menthető:") + Crlf + written.error().text() + Crlf);
        return result;
    }
    result.stored = true;
    // configured() must be tested first: settings with a venue name are reachable too, and would
    // otherwise be told that they send nothing. When neither holds, the venue has left.
    const QString text =
        settings->configured()
            ? QStringLiteral("A központi kapcsolat beállításai rögzítve.") + Crlf
                  + QStringLiteral("A zárások ezentúl a központba is elmennek.") + Crlf
        : settings->reachable()
            ? QStringLiteral("A központi kapcsolat beállításai rögzítve, egység neve nélkül:") + Crlf
                  + QStringLiteral("ez a gép csak a központi kimutatást olvassa, zárást nem küld a központba.") + Crlf
            : QStringLiteral("Az egység kilépett a láncból: a zárások ezentúl csak helyben maradnak.") + Crlf;
    dialogs().message(text, Title, Buttons::Ok, Icon::Information);
    return result;
}

MessageRequest probeConnection(const CentralSettings& settings)
{
    if (!settings.reachable()) return errorMessage(QStringLiteral("Nincs megadva a központ: nincs mihez kapcsolódni."));
    ConnectFailure failure;
    std::optional<Connection> connection = Connection::open(settings, &failure);
    if (!connection) return errorMessage(failure.message(settings));
    const SchemaCheck schema = ensureSchema(connection->db());
    if (!schema.ready()) return errorMessage(schema.message());
    return MessageRequest{QStringLiteral("A kapcsolat a központtal rendben.") + Crlf + Crlf
                              + QStringLiteral("Kiszolgáló: ") + settings.host + u':' + QString::number(settings.port)
                              + Crlf + QStringLiteral("Titkosított kapcsolat (TLS): ")
                              + (connection->usesTls() ? QStringLiteral("igen") : QStringLiteral("nem")) + Crlf
                              + QStringLiteral("Az adatbázis változata: %1").arg(schema.version) + Crlf,
                          Title, Buttons::Ok, Icon::Information, std::nullopt};
}

void tellSendResult(const SendResult& result)
{
    const bool fine = allSent(result);
    dialogs().message(resultMessage(result), QStringLiteral("Küldés a központba"), Buttons::Ok,
                      fine ? Icon::Information : Icon::Exclamation);
}

} // namespace pultavo::chain
