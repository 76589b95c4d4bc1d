#pragma once
// The cash book files of the working directory: kiadasok.dat and bevetele.dat
// (PenzTetel, 64 bytes) and Elvitel.dat (SzamlaTetel, 94 bytes). Entries are
// appended, blanked in place, rewritten in place; a file is deleted whole.

#include "hibauzenet.h"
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

// The same operations for the cash book windows, telling why they failed
// (a Hiba whose code is 0 when all went well). A change that failed leaves
// the file as it was, as far as the disk lets it be put back.
struct Entries {
    QList<CashEntry> entries; // every whole record, in order
    Hiba hiba;
};
Entries readAllChecked(CashBook book);
struct Record {
    std::optional<CashEntry> entry;
    Hiba hiba;
};
// A record number outside the file is a value out of range.
Record readChecked(CashBook book, int n);
Hiba appendChecked(CashBook book, const CashEntry& entry);
Hiba blankChecked(CashBook book, int n);
Hiba rewriteChecked(CashBook book, int n, std::int32_t osszeg, const QString& leiras);
// A missing file is a file not found.
Hiba removeFileChecked(CashBook book);
} // namespace cashfile

// The amount of an entry box: LazaSzam rounded to a whole number, halves to
// even; nothing when it lies outside the 32-bit range.
std::optional<std::int32_t> cashAmount(const QString& text);

} // namespace pultavo
