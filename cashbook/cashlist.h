#pragma once
// The lines of a cash book list, built from the records without touching a
// file: one line per live entry (amount above zero), in record order, each
// line keeping its record number beside its text.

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

struct Listing {
    QList<CashLine> lines;
    std::int64_t total = 0;  // the positive total
    bool hasRecords = false; // the file has records, live or not
};

// Date (10), 4 spaces, amount right-aligned in 7 (longer ones as they are),
// 2 spaces, description padded to its field width, 6 spaces, record number.
QString listLine(const CashEntry& entry, int rec, int leirasWidth);

// A list line back in its fields: date, amount, description (its padding
// trimmed), record number. The date and the amount hold no blank and the
// record number ends the line, so a description with blanks of its own
// reads back whole. Nothing for a line too short to be one.
std::optional<QStringList> splitListLine(const QString& line);
// The headings of those fields.
QStringList listLineHeadings();

Listing buildListing(const QList<CashEntry>& entries, int leirasWidth);

// The day of the week of a line's date (its first 10 characters), nothing
// when they are not a date.
std::optional<QString> dayName(const QString& line);

} // namespace pultavo::cashbook
