#pragma once
// Closing files: one .zar file of ZarasRekord per daily closing, in the folder
// of the year inside the program directory, named after the worker, the
// closing month and day and the clock's hour and minute.

#include "core/fileops.h"
#include "core/paths.h"
#include "core/records.h"

#include <QDate>
#include <QList>
#include <QStringList>
#include <QTime>
#include <optional>

namespace pultavo::closingfiles {

// The folder of a year: program directory / the four-digit year. Nothing for
// a year text that is not four digits (so no text can lead outside).
std::optional<QString> yearFolder(const DataRoot& root, const QString& yearText);
QString yearFolder(const DataRoot& root, int year);

// Whether a worker name can be part of a file name: not empty after
// trimming, no path separators, no characters that a file name cannot hold,
// not "." or "..".
bool isFileableWorker(const QString& worker);
// worker + MMdd + HHmm + ".zar"; nothing when the worker cannot be filed.
std::optional<QString> fileName(const QString& worker, const QDate& closingDate, const QTime& clock);

// Every "*.zar" file of the year's folder, in directory order; a missing folder lists nothing.
QStringList list(const DataRoot& root, const QString& yearText);
// The same, telling a folder that cannot be listed (a year text that names
// no folder, a file in the folder's place, a folder that cannot be read)
// from one that holds no closing: nothing for the former.
std::optional<QStringList> listChecked(const DataRoot& root, const QString& yearText);

struct ParsedName {
    QString dolgozo;   // "Dolgozó"
    QString datum;     // "Dátum": year.MM.dd.
    QString fajlnev;   // "Fájlnév"
};
// A name as the daily closing writes it (worker, eight digits, ".zar") gives
// the worker as everything in front of the eight digits, spaces and digits
// kept, and the date from the digits. Any other name is scanned character by
// character: those after "9" in code order make the worker, the rest the
// digits.
ParsedName parse(const QString& fileName, const QString& yearText);

// The worker part of a name as the daily closing writes it; nothing for a
// name of another form.
std::optional<QString> writtenWorker(const QString& fileName);

// Whether the file belongs to the worker. For a name as the daily closing
// writes it: its worker part equals the trimmed worker name, without regard
// to letter case (so "Esti" does not take the closings of "Estike"). For a
// name of another form: its first characters equal the trimmed name. A
// worker without a name has no closings.
bool belongsTo(const QString& fileName, const QString& worker);

// The records of a closing file as they lie on the disk, whole records only;
// a failure when the file is missing or cannot be read. Never creates it.
FileResult<QByteArray> readImage(const QString& filePath);

// The fields that the turnover views and the sales summary read, taken
// straight from a record's bytes (ZarasRekord::Size of them): a year of
// closings is summed without decoding the texts nobody looks at.
namespace field {
inline constexpr int NameWidth = 30;
inline constexpr int FogyasOffset = 78;
inline constexpr int EgysegarOffset = 86;
inline constexpr int ErtekOffset = 94;
inline constexpr int NapokOffset = 138;
Currency currencyAt(const char* record, int offset);
std::int16_t napok(const char* record);
} // namespace field

int count(const QString& filePath);
std::optional<ZarasRekord> read(const QString& filePath, int n);
QList<ZarasRekord> readAll(const QString& filePath);

} // namespace pultavo::closingfiles
