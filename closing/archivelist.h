#pragma once
// The closings of a year as values: one entry a closing file, its worker,
// date and clock time read from the file name, in the order they were
// made; the closings of one worker; and where a listed file lies.

#include "core/fileops.h"
#include "core/paths.h"
#include "core/records.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>

namespace pultavo::closing {

// A closing file of a year's folder, as its name tells it. A name the daily
// closing wrote is the worker, then month, day, hour and minute in two
// digits each; any other name is split by the scan of parseClosingName.
struct ClosingEntry {
    int year = 0;      // the folder's year
    QString fileName;  // "Fájlnév", with its extension
    QString worker;    // "Dolgozó"
    QString digits;    // the name's digit text: MMddHHmm for a name the closing wrote

    // The month and day of the name in the folder's year; nothing when they
    // make no date.
    std::optional<QDate> date() const;
    // The clock time of the name; nothing when its digits make no time.
    std::optional<QTime> time() const;
    // The month as the name gives it (the first two digits); nothing when
    // they are no whole number.
    std::optional<int> month() const;

    bool operator==(const ClosingEntry&) const = default;
};

// When a closing was made, the order in which the closings are listed and
// accounted: the computer's date its records carry (ZarasDatum, the day
// the closing ran) with the clock time of its name. The name's date is the
// day the worker entered, a day early for a closing after midnight: it
// stands in only for a closing whose records tell no date. Closings that
// tell no date at all come last; closings of one minute by file name.
struct ClosingTime {
    std::optional<QDate> date;
    QTime time;        // midnight when the name tells none
    QString fileName;
    bool operator<(const ClosingTime& b) const;
};
// zarasDatum: the ZarasDatum of the closing's records; nothing when it has
// none or they could not be read.
ClosingTime closingTime(const ClosingEntry& entry, std::optional<double> zarasDatum);
// The ZarasDatum of a closing file's first record; nothing for a file
// without records or one that cannot be read (never created by the attempt).
std::optional<double> zarasDatumOf(const QString& closingFilePath);
// The items in the order their closings were made; items of one time
// keep their order. timeOf gives an item's ClosingTime, taken once an item.
template <typename Item, typename TimeOf>
QList<Item> inOrderMade(QList<Item> items, TimeOf timeOf)
{
    QList<std::pair<ClosingTime, qsizetype>> keys;
    keys.reserve(items.size());
    for (qsizetype i = 0; i < items.size(); ++i) keys.append({timeOf(items.at(i)), i});
    std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QList<Item> sorted;
    sorted.reserve(items.size());
    for (const auto& key : keys) sorted.append(std::move(items[key.second]));
    return sorted;
}
// Orders the entries of one data root by closingTime(), reading the first
// record of each closing; entries of the same time keep their order.
void sortByClosingTime(const DataRoot& root, QList<ClosingEntry>& entries);

// The year of a year text as entries hold it: -1 for a text that is not
// four digits, which names no folder.
int yearNumber(const QString& yearText);

// The entry of a file name in a year's folder.
ClosingEntry entryOf(int year, const QString& fileName);

// A closing read through the record layer: its entry and its records in
// file order.
struct Closing {
    ClosingEntry entry;
    QList<ZarasRekord> records;
    // The days the closing covers (Napok, the same in every record);
    // nothing for a closing without records.
    std::optional<int> napok() const;
};

// Reads a listed closing; a failure when the file is missing or cannot be
// read (it is never created by the attempt). For sums, the records'
// Egyseg and Dolgozo may be left empty (ClosingDecode::ForSums).
FileResult<Closing> readClosing(const ClosingEntry& entry, bool forSums = false);
// The same into a closing kept by the caller (its records keep their room
// from one closing to the next); a failure when the closing cannot be read.
FileStatus readClosing(const ClosingEntry& entry, Closing& into, bool forSums);

struct ClosingsList {
    QList<ClosingEntry> entries;
    // The year's folder could not be listed (a year text that names no
    // folder, or a folder that cannot be read); a missing folder is no failure.
    bool failed = false;
};

// The "*.zar" files of the year's folder in directory order, for a reader
// to whom the order means nothing (nothing of the files is read).
ClosingsList yearClosings(const DataRoot& root, const QString& yearText);
// Lista2Feltoltes: the same in the order they were made (sortByClosingTime).
ClosingsList lista2Feltoltes(const QString& yearText);
// The same in another data root (the running program's is dataRoot()).
ClosingsList lista2Feltoltes(const DataRoot& root, const QString& yearText);

// The list at the window's start-up: a folder that cannot be listed is made
// (through the file layer) and listed once more.
ClosingsList startUpList(const QString& yearText);

// The path of a closing of the shown year; nothing when the year names no
// folder or the name is not a plain file name, so that no text reaches
// outside the year's folder.
std::optional<QString> closingPath(const QString& yearText, const QString& fileName);
std::optional<QString> closingPath(const ClosingEntry& entry);
std::optional<QString> closingPath(const DataRoot& root, const ClosingEntry& entry);

// The year's closings that belong to the worker, in the order they were made.
QList<ClosingEntry> workerClosings(const QString& yearText, const QString& worker);

// Whether the entry falls in the month of the month box: the box must hold
// a whole number, and the entry's month must read as the same.
bool inMonth(const ClosingEntry& entry, const QString& monthText);

// The trimmed names of the users in users.dat, in record order: the items
// of the window's worker box, read afresh at each call.
QStringList workerNames();

// The window's colours from the settings (0x00BBGGRR): its background and
// its product list's.
struct ArchiveColours {
    std::int32_t window = 0;
    std::int32_t list = 0;
};
ArchiveColours windowColours();

} // namespace pultavo::closing
