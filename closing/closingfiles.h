#pragma once
// Closing files: one .zar file of ZarasRekord per daily closing, in the folder
// of the year inside the program directory, named after the worker, the
// closing month and day and the clock's hour and minute.

#include "core/records.h"

#include <QDate>
#include <QList>
#include <QStringList>
#include <QTime>
#include <optional>

namespace pultavo::closingfiles {

// The folder of a year: program directory / the four-digit year. Nothing for
// a year text that is not four digits (so no text can lead outside).
std::optional<QString> yearFolder(const QString& yearText);
QString yearFolder(int year);

// Whether a worker name can be part of a file name: not empty after
// trimming, no path separators, no characters that a file name cannot hold,
// not "." or "..".
bool isFileableWorker(const QString& worker);
// worker + MMdd + HHmm + ".zar"; nothing when the worker cannot be filed.
std::optional<QString> fileName(const QString& worker, const QDate& closingDate, const QTime& clock);

// Every "*.zar" file of the year's folder, in directory order; a missing folder lists nothing.
QStringList list(const QString& yearText);

struct ParsedName {
    QString dolgozo;   // "Dolgozó"
    QString datum;     // "Dátum": year.MM.dd.
    QString fajlnev;   // "Fájlnév"
};
ParsedName parse(const QString& fileName, const QString& yearText);

// Whether the file belongs to the worker: its first characters equal the
// trimmed worker name, without regard to letter case.
bool belongsTo(const QString& fileName, const QString& worker);

int count(const QString& filePath);
std::optional<ZarasRekord> read(const QString& filePath, int n);
QList<ZarasRekord> readAll(const QString& filePath);

} // namespace pultavo::closingfiles
