/*
 * Lists the closings archived in a year's folder and turns each file name into an entry with its
 * worker and digits. Entries are sorted by when they were made: the day from the file's first
 * record if it has one, else from the name. Reading a closing goes from the entry through
 * `closingPath`, which refuses names that would lead out of the year folder.
 */
#include "archivelist.h"

#include "closingfiles.h"

#include "access/users.h"
#include "core/fileops.h"
#include "core/oledate.h"
#include "core/paths.h"
#include "core/settings.h"

#include <cerrno>

namespace pultavo::closing {

namespace {

std::optional<int> plainNumber(const QString& text)
{
    // At most four characters, each from 0 to 9, so `toInt` cannot overflow and signs are refused:
    // " 07 " gives 7, "-1" gives nothing.
    const QString t = text.trimmed();
    if (t.isEmpty() || t.size() > 4) return std::nullopt;
    for (QChar c : t)
        if (c < u'0' || c > u'9') return std::nullopt;
    return t.toInt();
}

// Two digits of the digit text as a number; nothing when they are not two digits.
std::optional<int> twoDigits(const QString& digits, qsizetype at)
{
    // Past the end `mid` gives a shorter text, so digits cut short yield nothing instead of a
    // wrong number.
    const QString part = digits.mid(at, 2);
    if (part.size() != 2 || !part.at(0).isDigit() || !part.at(1).isDigit()) return std::nullopt;
    return part.toInt();
}

// Padded to four digits, as the folder is named: 987 becomes "0987".
QString yearText(int year) { return QStringLiteral("%1").arg(year, 4, 10, QLatin1Char('0')); }

} // namespace

int yearNumber(const QString& yearText)
{
    // The -1 for a text that names no year folder is refused later by `closingPath`.
    return yearFolder(dataRoot(), yearText) ? yearText.toInt() : -1;
}

namespace {

} // namespace

std::optional<QDate> ClosingEntry::date() const
{
    // The digits run month, day, hour, minute: "03151830" is 15 March, 18:30. The year is the
    // entry's own, so 29 February holds only in a leap year.
    const std::optional<int> m = twoDigits(digits, 0), d = twoDigits(digits, 2);
    if (!m || !d || !QDate::isValid(year, *m, *d)) return std::nullopt;
    return QDate(year, *m, *d);
}

std::optional<QTime> ClosingEntry::time() const
{
    const std::optional<int> h = twoDigits(digits, 4), m = twoDigits(digits, 6);
    if (!h || !m || !QTime::isValid(*h, *m, 0)) return std::nullopt;
    return QTime(*h, *m);
}

// The range is not checked: "13" gives 13, though `date()` gives nothing for it.
std::optional<int> ClosingEntry::month() const { return plainNumber(digits.mid(0, 2)); }

bool ClosingTime::operator<(const ClosingTime& b) const
{
    // Closings without a date come after all dated ones. The file name decides last, so two
    // closings of the same minute keep a fixed order.
    if (date.has_value() != b.date.has_value()) return date.has_value();
    if (date && *date != *b.date) return *date < *b.date;
    if (time != b.time) return time < b.time;
    return fileName < b.fileName;
}

ClosingTime closingTime(const ClosingEntry& entry, std::optional<double> zarasDatum)
{
    // The recorded date replaces the day alone; the time still comes from the name. With digits
    // "13450930" the name has no valid date, but a record of 6 May 2024 makes it 6 May 2024,
    // 09:30. Without a valid time midnight is used.
    std::optional<QDate> date = entry.date();
    // Zero is the date of a record that was never given one.
    if (zarasDatum && *zarasDatum > 0)
        if (const QDate made = oleDateToDate(*zarasDatum); made.isValid()) date = made;
    return ClosingTime{date, entry.time().value_or(QTime(0, 0)), entry.fileName};
}

std::optional<double> zarasDatumOf(const QString& closingFilePath)
{
    const std::optional<ZarasRekord> first = readClosingRecord(closingFilePath, 1);
    if (!first) return std::nullopt;
    return first->ZarasDatum;
}

void sortByClosingTime(const DataRoot& root, QList<ClosingEntry>& entries)
{
    // The key reads the first record of each closing's file. An entry whose path or record is not
    // to be had is sorted by its name alone.
    entries = inOrderMade(std::move(entries), [&root](const ClosingEntry& entry) {
        const std::optional<QString> path = closingPath(root, entry);
        return closingTime(entry, path ? zarasDatumOf(*path) : std::nullopt);
    });
}

ClosingEntry entryOf(int year, const QString& fileName)
{
    const ParsedClosingName p = parseClosingName(fileName, QString());
    return ClosingEntry{year, fileName, p.dolgozo, p.digits};
}

std::optional<int> Closing::napok() const
{
    // The first record speaks for the whole closing; one without records gives nothing, not 0.
    if (records.isEmpty()) return std::nullopt;
    return records.first().Napok;
}

FileStatus readClosing(const ClosingEntry& entry, Closing& into, bool forSums)
{
    into.entry = entry;
    const std::optional<QString> path = closingPath(entry);
    if (!path) {
        // `into` may still hold the records of an earlier closing; they must not stay under the
        // new entry. A name that makes no path is then reported like a missing file.
        into.records.clear();
        return FileError{FileError::Operation::Open, entry.fileName, ENOENT, QString()};
    }
    return readExistingClosing(*path, forSums ? ClosingDecode::ForSums : ClosingDecode::Whole,
                                      into.records);
}

FileResult<Closing> readClosing(const ClosingEntry& entry, bool forSums)
{
    Closing closing;
    if (const FileStatus read = readClosing(entry, closing, forSums); !read) return read.error();
    return closing;
}

ClosingsList lista2Feltoltes(const QString& yearText) { return lista2Feltoltes(dataRoot(), yearText); }

ClosingsList yearClosings(const DataRoot& root, const QString& yearText)
{
    const std::optional<QStringList> names = listClosingFilesChecked(root, yearText);
    // The flag tells a folder that could not be listed from a year without closings.
    if (!names) return ClosingsList{{}, true};
    ClosingsList list;
    list.entries.reserve(names->size());
    const int year = yearNumber(yearText);
    for (const QString& name : *names) list.entries.append(entryOf(year, name));
    return list;
}

ClosingsList lista2Feltoltes(const DataRoot& root, const QString& yearText)
{
    ClosingsList list = yearClosings(root, yearText);
    sortByClosingTime(root, list.entries);
    return list;
}

ClosingsList startUpList(const QString& yearText)
{
    ClosingsList list = lista2Feltoltes(yearText);
    if (!list.failed) return list;
    // The listing may have failed because the year's folder is not there yet, so it is made and
    // listed once more. Whether making it worked is not looked at: the second list carries its own
    // failure flag.
    if (const std::optional<QString> folder = yearFolder(dataRoot(), yearText)) (void)makeDurableDir(*folder);
    return lista2Feltoltes(yearText);
}

namespace {

std::optional<QString> closingPathIn(const DataRoot& root, const QString& yearText, const QString& fileName)
{
    const std::optional<QString> folder = yearFolder(root, yearText);
    // The name must be a plain file name: "../x.zar" or ".." would lead out of the year folder.
    if (!folder || fileName.isEmpty() || fileName == u"." || fileName == u".." || fileName.contains(u'/')
        || fileName.contains(u'\\'))
        return std::nullopt;
    return *folder + u'/' + fileName;
}

} // namespace

std::optional<QString> closingPath(const QString& yearText, const QString& fileName)
{
    return closingPathIn(dataRoot(), yearText, fileName);
}

std::optional<QString> closingPath(const ClosingEntry& entry) { return closingPath(dataRoot(), entry); }

std::optional<QString> closingPath(const DataRoot& root, const ClosingEntry& entry)
{
    // `yearText` gives four digits only for 0 to 9999; the check also stops the -1 of
    // `yearNumber`.
    if (entry.year < 0 || entry.year > 9999) return std::nullopt;
    return closingPathIn(root, yearText(entry.year), entry.fileName);
}

QList<ClosingEntry> workerClosings(const QString& yearText, const QString& worker)
{
    QList<ClosingEntry> out;
    const int year = yearNumber(yearText);
    for (const QString& name : listClosingFiles(dataRoot(), yearText))
        if (closingBelongsTo(name, worker)) out.append(entryOf(year, name));
    sortByClosingTime(dataRoot(), out);
    return out;
}

bool inMonth(const ClosingEntry& entry, const QString& monthText)
{
    const std::optional<int> month = plainNumber(monthText);
    const std::optional<int> shown = entry.month();
    // Compared as numbers, so "3" matches a closing named "03". An empty or non-numeric month text
    // matches no closing.
    return month && shown && *shown == *month;
}

QStringList workerNames()
{
    QStringList names;
    // Order and repeated names stay as the user records give them.
    for (const FelhasznaloRekord& user : access::readUsers(dataRoot())) names.append(user.Nev.trimmed());
    return names;
}

ArchiveColours windowColours()
{
    const BeallitasRekord settings = readSettings(dataRoot());
    return {settings.ZarasokAblakSzin, settings.ArulistaSzin};
}

} // namespace pultavo::closing
