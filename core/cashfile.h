#pragma once
// The cash book files of the working directory: kiadasok.dat and bevetele.dat
// (PenzTetel, 64 bytes) and Elvitel.dat (SzamlaTetel, 94 bytes). Entries are
// appended, blanked in place, rewritten in place; a file is deleted whole.

#include "hibauzenet.h"
#include "paths.h"
#include "recordfile.h"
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

QString cashBookPath(const DataRoot& root, CashBook book);
int cashRecordLength(CashBook book);
int cashDescriptionWidth(CashBook book);
int cashEntryCount(const DataRoot& root, CashBook book);

// Sum of every amount (the plain total); the failure when the file is there
// and cannot be read whole, which must never pass for a smaller sum.
FileResult<std::int64_t> cashTotal(const DataRoot& root, CashBook book);

// A book's records as read, each decoded when it is asked for: a window
// lists a screenful of a book of many thousand entries, so opening it costs
// the read of the file and no more.
class CashRecords {
public:
    CashRecords() = default;
    // The whole records of the book's bytes (a partial tail is left out).
    CashRecords(CashBook book, QByteArray bytes);
    qsizetype size() const { return records_.size(); }
    bool isEmpty() const { return records_.isEmpty(); }
    CashBook book() const { return book_; }
    // Record number i + 1, decoded.
    CashEntry at(qsizetype i) const;
    // Its amount alone, read where it lies.
    std::int32_t amountAt(qsizetype i) const;

private:
    CashBook book_ = CashBook::Kiadasok;
    RecordBytes records_;
};

// An entry as its book stores it.
QByteArray cashEntryBytes(CashBook book, const CashEntry& entry);

// The operations tell why they failed (a FailureCode whose code is 0 when all went
// well). A change that failed leaves the file as it was, as far as the disk
// lets it be put back.
struct CashRead {
    CashRecords records;
    FailureCode failure;
};
CashRead readCashRecords(const DataRoot& root, CashBook book);

// The sums of a book's amounts, read without decoding its texts.
struct CashTotals {
    std::int64_t plain = 0;    // every amount
    std::int64_t positive = 0; // the amounts above zero
    bool hasRecords = false;
    FailureCode failure;
};
CashTotals readCashTotals(const DataRoot& root, CashBook book);

struct CashRecord {
    std::optional<CashEntry> entry;
    FailureCode failure;
};
// A record number outside the file is a value out of range.
CashRecord readCashEntry(const DataRoot& root, CashBook book, int n);

FailureCode appendCashEntry(const DataRoot& root, CashBook book, const CashEntry& entry);
// Blanks record n: Datum ten spaces, Osszeg 0, Leiras all spaces.
FailureCode blankCashEntry(const DataRoot& root, CashBook book, int n);
// Replaces Osszeg and Leiras of record n, keeps its Datum.
FailureCode rewriteCashEntry(const DataRoot& root, CashBook book, int n, std::int32_t osszeg, const QString& leiras);
// Removes the file; a missing file is a file not found.
FailureCode removeCashFile(const DataRoot& root, CashBook book);

// The amount of an entry box: LazaSzam rounded to a whole number, halves to
// even; nothing when it lies outside the 32-bit range.
std::optional<std::int32_t> cashAmount(const QString& text);

} // namespace pultavo
