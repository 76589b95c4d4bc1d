#pragma once
// The cash book files of the working directory: kiadasok.dat and bevetele.dat
// (PenzTetel, 64 bytes) and Elvitel.dat (SzamlaTetel, 94 bytes). Entries are
// appended, blanked in place, rewritten in place; a file is deleted whole.

#include "records.h"

#include <QList>
#include <optional>

namespace pultavo {

enum class CashBook { Kiadasok, Bevetele, Elvitel };

// One entry, whichever layout its file has.
struct CashEntry {
    QString Datum;
    std::int32_t Osszeg = 0;
    QString Leiras; // with its padding to the file's width
};

namespace cashfile {
QString path(CashBook book);
int recordLength(CashBook book);
int leirasWidth(CashBook book);
int count(CashBook book);
std::optional<CashEntry> read(CashBook book, int n);
QList<CashEntry> readAll(CashBook book);
bool append(CashBook book, const CashEntry& entry);
bool blank(CashBook book, int n);
// Replaces Osszeg and Leiras of record n, keeps its Datum.
bool rewrite(CashBook book, int n, std::int32_t osszeg, const QString& leiras);
// Removes the file; a missing file is a failure.
bool removeFile(CashBook book);
// Sum of the amounts above zero.
std::int64_t positiveTotal(CashBook book);
// Sum of every amount.
std::int64_t plainTotal(CashBook book);
} // namespace cashfile

// The amount of an entry box: LazaSzam rounded to a whole number, halves to
// even; nothing when it lies outside the 32-bit range.
std::optional<std::int32_t> cashAmount(const QString& text);

} // namespace pultavo
