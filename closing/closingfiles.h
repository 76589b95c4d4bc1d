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

namespace pultavo::closing {

// The folder of a year: program directory / the four-digit year. Nothing for
// a year text that is not four digits (so no text can lead outside).
std::optional<QString> yearFolder(const DataRoot& root, const QString& yearText);
QString yearFolder(const DataRoot& root, int year);

// Whether a worker name can be part of a file name: not empty after
// trimming, no path separators, no characters that a file name cannot hold,
// not "." or "..".
bool isFileableWorker(const QString& worker);
// worker + MMdd + HHmm + ".zar"; nothing when the worker cannot be filed.
std::optional<QString> closingFileName(const QString& worker, const QDate& closingDate, const QTime& clock);

// The years that have a folder in the program directory (four-digit
// names), in order.
QList<int> closingYears(const DataRoot& root);

// Every "*.zar" file of the year's folder, in directory order; a missing folder lists nothing.
QStringList listClosingFiles(const DataRoot& root, const QString& yearText);
// The same, telling a folder that cannot be listed (a year text that names
// no folder, a file in the folder's place, a folder that cannot be read)
// from one that holds no closing: nothing for the former.
std::optional<QStringList> listClosingFilesChecked(const DataRoot& root, const QString& yearText);

struct ParsedClosingName {
    QString dolgozo;   // "Dolgozó"
    QString datum;     // "Dátum": year.MM.dd.
    QString fajlnev;   // "Fájlnév"
    QString digits;    // the digit text: MMddHHmm for a name the closing wrote
};
// A name as the daily closing writes it (worker, eight digits, ".zar") gives
// the worker as everything in front of the eight digits, spaces and digits
// kept, and the date from the digits. Any other name is scanned character by
// character: those after "9" in code order make the worker, the rest the
// digits.
ParsedClosingName parseClosingName(const QString& closingFileName, const QString& yearText);
// "Dátum" of a name in a year: the year, then the first two and the next
// two characters of the digit text, each followed by ".".
QString closingDatum(const QString& yearText, const QString& digits);

// The worker part of a name as the daily closing writes it; nothing for a
// name of another form.
std::optional<QString> writtenWorker(const QString& closingFileName);

// Whether the file belongs to the worker. For a name as the daily closing
// writes it: its worker part equals the trimmed worker name, without regard
// to letter case (so "Esti" does not take the closings of "Estike"). For a
// name of another form: its first characters equal the trimmed name. A
// worker without a name has no closings.
bool closingBelongsTo(const QString& closingFileName, const QString& worker);

// How much of each record to decode: all of it, or what the sums read
// (ZarasRekord::fromBytesForSums).
enum class ClosingDecode { Whole, ForSums };

// Every whole record of a closing file, through the record layer; a failure
// when the file is missing or cannot be read to its last whole record.
// Never creates the file.
FileResult<QList<ZarasRekord>> readExistingClosing(const QString& filePath, ClosingDecode decode = ClosingDecode::Whole);
// The same into a list kept by the caller, which keeps its room from one
// closing to the next when a year of closings is read; on a failure the list
// is left empty.
FileStatus readExistingClosing(const QString& filePath, ClosingDecode decode, QList<ZarasRekord>& into);
// The same records undecoded, for a reader that decodes only as far as it
// needs: ZarasRekord::Size bytes a record.
FileResult<QByteArray> readExistingClosingBytes(const QString& filePath);

int closingRecordCount(const QString& filePath);
std::optional<ZarasRekord> readClosingRecord(const QString& filePath, int n);
QList<ZarasRekord> readClosingRecords(const QString& filePath);

} // namespace pultavo::closing
