/*
 * Chooses by section and key which settings cross between an ini file and its archived copy; both
 * functions work on text alone and touch no file.
 */
#include "installationsettings.h"

#include "core/inifile.h"

#include <QString>
#include <utility>

namespace pultavo::backup {

namespace {

const QString CentralSection = QStringLiteral("Kozpont");
const QString PasswordKey = QStringLiteral("Jelszo");

// The venue's keys, by section.
const std::pair<QString, QString> VenueKeys[] = {
    {QStringLiteral("Belepes"), QStringLiteral("AlapJelszo")},
    {QStringLiteral("Elszamolas"), QStringLiteral("AtadottKeszpenz")},
};

} // namespace

QByteArray archivedSettings(const QByteArray& text)
{
    // Without the key the bytes go back exactly as they came, with no trip through QString.
    if (!IniSettings::parse(text).value(CentralSection, PasswordKey)) return text;
    return iniTextWithValues(QString::fromUtf8(text), CentralSection, {{PasswordKey, QString()}}).toUtf8();
}

QByteArray restoredSettings(const std::optional<QByteArray>& current, const QByteArray& archived)
{
    if (!current) return archived;
    const IniSettings fromArchive = IniSettings::parse(archived);
    QString text = QString::fromUtf8(*current);
    // Each pass edits the text left by the one before. A key the archive lacks keeps its current
    // value.
    for (const auto& [section, key] : VenueKeys)
        if (const auto value = fromArchive.value(section, key)) text = iniTextWithValues(text, section, {{key, *value}});
    return text.toUtf8();
}

} // namespace pultavo::backup
