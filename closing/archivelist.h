#pragma once
// The closings window's lists: the closings of the shown year as the list
// ListView2 shows them, the closings of one worker, and where a listed file
// lies.

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace pultavo::archive {

// A row of ListView2: "Dolgozó", "Dátum", "Fájlnév".
struct ListEntry {
    QString dolgozo;
    QString datum;
    QString fajlnev;
    bool operator==(const ListEntry&) const = default;
};

struct ClosingsList {
    QList<ListEntry> entries;
    // The year's folder could not be listed (a year text that names no
    // folder, or a folder that cannot be read); a missing folder is no failure.
    bool failed = false;
};

// Lista2Feltoltes: the "*.zar" files of the year's folder, in directory order.
ClosingsList lista2Feltoltes(const QString& yearText);

// The list at the window's start-up: a folder that cannot be listed is made
// (through the file layer) and listed once more.
ClosingsList startUpList(const QString& yearText);

// The path of a closing of the shown year; nothing when the year names no
// folder or the name is not a plain file name, so that no text reaches
// outside the year's folder.
std::optional<QString> closingPath(const QString& yearText, const QString& fileName);

// The file names of the year's closings that belong to the worker, in directory order.
QStringList workerClosings(const QString& yearText, const QString& worker);

// Whether a "Dátum" (year.MM.dd.) falls in the month of the month box: the
// box must hold a whole number, and the date's month must read as the same.
bool inMonth(const QString& datum, const QString& monthText);

// The trimmed names of the users in users.dat, in record order: the items
// of the window's worker box, read afresh at each call.
QStringList workerNames();

// The window's colours from the settings (0x00BBGGRR): its background and
// its product list's.
struct Colours {
    std::int32_t window = 0;
    std::int32_t list = 0;
};
Colours windowColours();

} // namespace pultavo::archive
