/*
 * Turns a manifest into indented JSON and reads it back, and works out the latest closing day from
 * archive paths alone. Writer and reader share the kind text and the format number, and their
 * field names must stay in step. The reader gives a whole manifest or nothing.
 */
#include "manifest.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace pultavo::backup {

namespace {
const QString Kind = QStringLiteral("Pultavo adatmentés");
constexpr int FormatVersion = 1;
} // namespace

QByteArray toJson(const Manifest& m)
{
    QJsonArray files;
    for (const ManifestFile& f : m.files)
        files.append(QJsonObject{{QStringLiteral("path"), f.path},
                                 {QStringLiteral("size"), f.size},
                                 {QStringLiteral("sha256"), QString::fromLatin1(f.sha256)}});
    // An invalid lastClosing goes out as an empty string, which reads back as an invalid date.
    // Qt::ISODate carries no milliseconds, so a created time that has them does not compare equal
    // after a round trip.
    const QJsonObject root{
        {QStringLiteral("kind"), Kind},
        {QStringLiteral("format"), FormatVersion},
        {QStringLiteral("version"), m.version},
        {QStringLiteral("created"), m.created.toString(Qt::ISODate)},
        {QStringLiteral("lastClosing"), m.lastClosing.isValid() ? m.lastClosing.toString(Qt::ISODate) : QString()},
        {QStringLiteral("products"), m.products},
        {QStringLiteral("installation"), m.installation},
        {QStringLiteral("venue"), m.venue},
        {QStringLiteral("files"), files},
    };
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

std::optional<Manifest> manifestFromJson(const QByteArray& json)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) return std::nullopt;
    const QJsonObject root = doc.object();
    // A missing kind reads as an empty string and a missing format as 0, so both are refused here.
    if (root.value(QStringLiteral("kind")).toString() != Kind
        || root.value(QStringLiteral("format")).toInt() != FormatVersion)
        return std::nullopt;
    Manifest m;
    m.version = root.value(QStringLiteral("version")).toString();
    m.created = QDateTime::fromString(root.value(QStringLiteral("created")).toString(), Qt::ISODate);
    m.lastClosing = QDate::fromString(root.value(QStringLiteral("lastClosing")).toString(), Qt::ISODate);
    m.products = root.value(QStringLiteral("products")).toInt();
    m.installation = root.value(QStringLiteral("installation")).toString();
    m.venue = root.value(QStringLiteral("venue")).toString();
    if (!m.created.isValid() || !root.value(QStringLiteral("files")).isArray()) return std::nullopt;
    for (const QJsonValue& v : root.value(QStringLiteral("files")).toArray()) {
        const QJsonObject f = v.toObject();
        const QJsonValue size = f.value(QStringLiteral("size"));
        const QString sha = f.value(QStringLiteral("sha256")).toString();
        // One bad entry refuses the whole manifest. An element that is no object becomes an empty
        // one and fails on its size; 64 is the length of a SHA-256 in hex.
        if (!size.isDouble() || size.toDouble() < 0 || sha.size() != 64) return std::nullopt;
        m.files.append(ManifestFile{f.value(QStringLiteral("path")).toString(), qint64(size.toDouble()),
                                    sha.toLatin1()});
    }
    return m;
}

QDate lastClosingOf(const QStringList& paths)
{
    QDate last;
    for (const QString& path : paths) {
        const QStringList parts = path.split(u'/');
        if (parts.size() != 3 || !parts.at(2).endsWith(QLatin1String(".zar"), Qt::CaseInsensitive)) continue;
        // The name ends in month, day, hour and minute.
        const QString digits = parts.at(2).chopped(4).right(8);
        // For Anna03012200.zar under 2026 the digits are 03012200, which gives 1 March 2026; hour
        // and minute play no part. Text that is no number becomes 0, the date is then invalid and
        // the path is passed over.
        const QDate day(parts.at(1).toInt(), digits.left(2).toInt(), digits.mid(2, 2).toInt());
        if (day.isValid() && (!last.isValid() || day > last)) last = day;
    }
    return last;
}

} // namespace pultavo::backup
