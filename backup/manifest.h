#pragma once
// The manifest of a backup, its first entry ("pultavo-mentes.json"): the
// program's version, the time, what the archive holds in brief (the last
// closing inside, the number of products) and every data file with its
// size and SHA-256.

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace pultavo::backup {

inline const QString ManifestName = QStringLiteral("pultavo-mentes.json");

struct ManifestFile {
    QString path; // as in the archive
    qint64 size = 0;
    QByteArray sha256; // hex
    bool operator==(const ManifestFile&) const = default;
};

struct Manifest {
    QString version;
    QDateTime created;
    QDate lastClosing; // null when the archive holds no closing
    int products = 0;
    QString installation; // the id of the installation that made it; empty in an older archive
    QString venue;        // the venue's name then
    QList<ManifestFile> files;
    bool operator==(const Manifest&) const = default;
};

QByteArray toJson(const Manifest& manifest);
// Nothing for a text that is not a manifest of this program.
std::optional<Manifest> manifestFromJson(const QByteArray& json);

// The day of the newest closing among archive paths ("program/2026/Anna03012200.zar").
QDate lastClosingOf(const QStringList& paths);

} // namespace pultavo::backup
