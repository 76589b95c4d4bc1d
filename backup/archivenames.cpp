/*
 * Builds archive names, reads them back and decides which archives the rotation drops.
 * installationOf supplies the id and venue that archiveName puts into a name, and parseArchiveName
 * takes the name apart again for archiveTime and namesToRemove. The two must agree on the format:
 * a name the parser does not know is never rotated.
 */
#include "archivenames.h"

#include "core/records.h"

#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>

#include <map>

namespace pultavo::backup {

namespace {

const QString BeforeRestoreMark = QStringLiteral("-visszaallitas-elott");
constexpr int KeptDays = 14;
constexpr int KeptMonths = 12;

bool isId(const QString& text)
{
    static const QRegularExpression id(QStringLiteral("^[0-9a-f]{8}$"));
    return id.match(text).hasMatch();
}

// The venue's name as a file name may hold it anywhere: the letters without
// their accents and the digits.
QString nameForFiles(const QString& venue)
{
    QString out;
    // Form D splits é into e and a combining accent, which this test drops along with spaces and
    // signs: "Kék Bár 2" becomes "KekBar2".
    for (const QChar c : venue.normalized(QString::NormalizationForm_D))
        if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')) out.append(c);
    return out.left(30);
}

QString timeText(const QDateTime& when) { return when.toString(QStringLiteral("yyyyMMdd-HHmmss")); }

} // namespace

FileResult<QString> storedInstallationId(const DataRoot& root)
{
    const QString file = root.inProgramDir(QString::fromLatin1(TelepitesTxt));
    if (!QFileInfo::exists(file)) return QString();
    const auto text = readWhole(file);
    if (!text) return text.error();
    const QString id = QString::fromLatin1(text->trimmed());
    // Unusable contents count as no id, and installationOf then writes a new one over them.
    return isId(id) ? id : QString();
}

FileResult<Installation> installationOf(const DataRoot& root)
{
    Installation installation;
    // Read as it lies: a backup must not make an empty Setup.dat.
    const QString setup = root.inProgramDir(QString::fromLatin1(SetupDat));
    if (QFileInfo::exists(setup)) {
        // A failed or short read only leaves the venue empty; the id alone can fail the call.
        QByteArray record = fileOps().read(setup, 0, BeallitasRekord::Size).value_or(QByteArray());
        if (record.size() == BeallitasRekord::Size)
            installation.venue = BeallitasRekord::fromBytes(record.constData()).BoltNeve.trimmed();
    }
    const auto stored = storedInstallationId(root);
    if (!stored) return stored.error();
    installation.id = *stored;
    if (!installation.id.isEmpty()) return installation;
    // 32 random bits in hex, padded because isId wants eight digits: 2a71 becomes 00002a71.
    installation.id = QString::number(QRandomGenerator::system()->generate(), 16).rightJustified(8, u'0');
    const QString file = root.inProgramDir(QString::fromLatin1(TelepitesTxt));
    // Stored before it is handed out: an id that was not kept would differ at the next call, and
    // its archives would no longer count as this installation's.
    if (FileStatus made = replaceFile(file, installation.id.toLatin1() + '\n'); !made) return made.error();
    return installation;
}

QString archiveName(const Installation& installation, const QDateTime& when, ArchiveKind kind)
{
    const QString venue = nameForFiles(installation.venue);
    return QStringLiteral("Pultavo-") + (venue.isEmpty() ? QString() : venue + u'-') + installation.id + u'-'
           + timeText(when) + (kind == ArchiveKind::BeforeRestore ? BeforeRestoreMark : QString())
           + QStringLiteral(".zip");
}

std::optional<ArchiveName> parseArchiveName(const QString& fileName)
{
    static const QRegularExpression older(QStringLiteral("^Pultavo-(\\d{8}-\\d{6})(-\\d+)?\\.zip$"));
    // The venue is optional because archiveName leaves it out when no usable character remains;
    // the "-2" that freeName adds is accepted and dropped.
    static const QRegularExpression named(QStringLiteral(
        "^Pultavo-(?:[A-Za-z0-9]+-)?([0-9a-f]{8})-(\\d{8}-\\d{6})(?:-\\d+)?(-visszaallitas-elott)?\\.zip$"));
    ArchiveName name;
    QString time;
    if (const auto match = older.match(fileName); match.hasMatch()) {
        time = match.captured(1);
    } else if (const auto match = named.match(fileName); match.hasMatch()) {
        name.installation = match.captured(1);
        time = match.captured(2);
        if (!match.captured(3).isEmpty()) name.kind = ArchiveKind::BeforeRestore;
    } else {
        return std::nullopt;
    }
    name.created = QDateTime::fromString(time, QStringLiteral("yyyyMMdd-HHmmss"));
    // The patterns check digits only: 20261340 has the shape of a date but is none.
    if (!name.created.isValid()) return std::nullopt;
    return name;
}

std::optional<QDateTime> archiveTime(const QString& fileName)
{
    const auto name = parseArchiveName(fileName);
    if (!name) return std::nullopt;
    return name->created;
}

bool mayBeOurs(const ArchiveName& name, const QString& installation)
{
    return name.installation.isEmpty() || name.installation == installation;
}

QStringList namesToRemove(const QStringList& names, const QString& installation, const QDateTime& now)
{
    // Sorted newest first, so the first archive met for a day or a month below is its newest.
    std::map<QDateTime, QString, std::greater<>> byTime;
    QStringList remove;
    for (const QString& fileName : names) {
        const auto name = parseArchiveName(fileName);
        if (!name || name->installation != installation) continue;
        // daysTo counts midnights passed: an archive made before a restore on 1 March stays on the
        // 15th (14) and goes on the 16th (15).
        if (name->kind == ArchiveKind::Regular) byTime.emplace(name->created, fileName);
        else if (name->created.daysTo(now) > KeptBeforeRestoreDays) remove.append(fileName);
    }
    QSet<QString> keep;
    QSet<QDate> days;
    QSet<int> months;
    for (const auto& [when, name] : byTime) {
        const QDate day = when.date();
        if (!days.contains(day) && days.size() < KeptDays) {
            days.insert(day);
            keep.insert(name);
        }
        // March 2026 gives 202603, so the same month of two years stays apart. An archive whose
        // day got no slot above can still be kept here as its month's newest.
        const int month = day.year() * 100 + day.month();
        if (!months.contains(month) && months.size() < KeptMonths) {
            months.insert(month);
            keep.insert(name);
        }
    }
    for (const auto& [when, name] : byTime)
        if (!keep.contains(name)) remove.append(name);
    return remove;
}

} // namespace pultavo::backup
