#pragma once
// The lines of a cash book list, built from the records without touching a
// file: one line per live entry (amount above zero), in record order, each
// line keeping its record number beside its text. The records stay as read;
// an entry is decoded and its line made when it is asked for, so a book of
// many thousand entries opens at the cost of reading it.

#include "core/cashfile.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace pultavo::cashbook {

struct CashLine {
    QString text;
    int rec = 0;
};

// Date (10), 4 spaces, amount right-aligned in 7 (longer ones as they are),
// 2 spaces, description padded to its field width, 6 spaces, record number.
QString listLine(const CashEntry& entry, int rec, int descriptionWidth);

// The lines of the live entries of a book.
class CashLines {
public:
    CashLines() = default;
    explicit CashLines(CashRecords records);

    qsizetype size() const { return live_.size(); }
    bool isEmpty() const { return live_.isEmpty(); }
    // Line i (0-based) of the list.
    CashLine operator[](qsizetype i) const { return {text(i), rec(i)}; }
    QString text(qsizetype i) const;
    int rec(qsizetype i) const;
    // The entry line i shows (i within 0 … size() − 1), decoded.
    CashEntry entry(qsizetype i) const { return records_.at(live_.at(i)); }
    // The sum of the listed amounts.
    std::int64_t total() const { return total_; }

private:
    CashRecords records_; // every record, in order
    QList<int> live_;     // the listed entries' indexes into records_
    std::int64_t total_ = 0;
};

struct Listing {
    CashLines lines;
    std::int64_t total = 0;  // the positive total
    bool hasRecords = false; // the file has records, live or not
};

Listing buildListing(CashRecords records);

// The day of the week of a line's date (its first 10 characters), nothing
// when they are not a date.
std::optional<QString> dayName(const QString& line);

} // namespace pultavo::cashbook
