/*
 * Reads and changes the three cash books as files of fixed-length records, with one path through
 * the code for two layouts. The CashBook value picks the file's path, record length and record
 * type. Whole-book readers take the file in one read, then sum or decode from those bytes. Append,
 * blank and rewrite run finishPendingClosingBefore first, then write a single record by its
 * number, counted from 1. No state is kept between calls, so each works from the file as it finds
 * it.
 */
#include "cashfile.h"

#include "fileops.h"
#include "journal.h"
#include "numtext.h"
#include "paths.h"
#include "recordfile.h"

#include <QFileInfo>

#include <cerrno>
#include <cfenv>
#include <cmath>
#include <limits>

namespace pultavo {

namespace {

// The two layouts differ only in the width of Leiras; each book is handled
// through the record type of its file.
template <typename Rec>
CashEntry toEntry(Rec&& rec)
{
    // The texts are moved out of rec even when it is passed as an lvalue, so only hand over a
    // record that is no longer needed, as decodeAs does.
    return CashEntry{std::move(rec.Datum), rec.Osszeg, std::move(rec.Leiras)};
}

template <typename Rec>
Rec toRecord(const CashEntry& entry)
{
    Rec rec;
    rec.Datum = entry.Datum;
    rec.Osszeg = entry.Osszeg;
    rec.Leiras = entry.Leiras;
    return rec;
}

bool isInvoiceBook(CashBook book) { return book == CashBook::Elvitel; }

template <typename Rec> CashEntry decodeAs(const char* data) { return toEntry(Rec::fromBytes(data)); }

RecordFile rawFile(const DataRoot& root, CashBook book)
{
    return RecordFile(cashBookPath(root, book), cashRecordLength(book));
}

// Writes record n; a failed write is taken back by the record file, so
// that a torn or unsynced write does not stay behind a reported failure.
FailureCode writeRestoring(const RecordFile& file, int n, const QByteArray& bytes)
{
    if (const FileStatus opened = file.open(); !opened) return fileFailureCode(opened.error());
    const FileStatus written = file.write(n, bytes);
    return written ? FailureCode{} : fileFailureCode(written.error());
}

// Rounds to the nearest whole number, halves to the even neighbour, whatever
// rounding mode the process happens to be in.
double roundHalfEven(double value)
{
    // nearbyint follows the current rounding mode, so it is set for this one call and then put
    // back: 2.5 gives 2, 3.5 gives 4.
    const int saved = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double rounded = std::nearbyint(value);
    std::fesetround(saved);
    return rounded;
}

} // namespace

QString cashBookPath(const DataRoot& root, CashBook book)
{
    switch (book) {
    case CashBook::Kiadasok: return root.inWorkingDir(QString::fromLatin1(KiadasokDat));
    case CashBook::Bevetele: return root.inWorkingDir(QString::fromLatin1(BeveteleDat));
    // Leaves the switch for the return below, so that every path through the function returns a
    // value.
    case CashBook::Elvitel: break;
    }
    return root.inWorkingDir(QString::fromLatin1(ElvitelDat));
}

int cashRecordLength(CashBook book) { return isInvoiceBook(book) ? SzamlaTetel::Size : PenzTetel::Size; }

int cashDescriptionWidth(CashBook book)
{
    return isInvoiceBook(book) ? SzamlaTetel::LeirasWidth : PenzTetel::LeirasWidth;
}

int cashEntryCount(const DataRoot& root, CashBook book) { return rawFile(root, book).count(); }

CashRecords::CashRecords(CashBook book, QByteArray bytes)
    : book_(book), records_(std::move(bytes), cashRecordLength(book))
{
}

CashEntry CashRecords::at(qsizetype i) const
{
    const char* data = records_.record(i);
    // The bytes do not tell their layout; book_ must be the book they were read from.
    return isInvoiceBook(book_) ? decodeAs<SzamlaTetel>(data) : decodeAs<PenzTetel>(data);
}

// cashAmountOf gets no book, so the amount has to lie at the same place in both layouts.
std::int32_t CashRecords::amountAt(qsizetype i) const { return cashAmountOf(records_.record(i)); }

QByteArray cashEntryBytes(CashBook book, const CashEntry& entry)
{
    return isInvoiceBook(book) ? toRecord<SzamlaTetel>(entry).toBytes() : toRecord<PenzTetel>(entry).toBytes();
}

namespace {

// The sums of the whole records of a book's bytes.
CashTotals totalsOf(CashBook book, const QByteArray& all)
{
    const CashRecords records(book, all);
    CashTotals totals;
    // Tells an empty book from one whose amounts cancel out. Amounts 500, -200 and 300 give plain
    // 600 and positive 800.
    totals.hasRecords = !records.isEmpty();
    for (qsizetype i = 0; i < records.size(); ++i) {
        const std::int32_t osszeg = records.amountAt(i);
        totals.plain += osszeg;
        if (osszeg > 0) totals.positive += osszeg;
    }
    return totals;
}

} // namespace

FileResult<std::int64_t> cashTotal(const DataRoot& root, CashBook book)
{
    const auto all = rawFile(root, book).readAllExact();
    if (!all) return all.error();
    return totalsOf(book, *all).plain;
}

CashTotals readCashTotals(const DataRoot& root, CashBook book)
{
    const auto all = rawFile(root, book).readAllExact();
    // The zero sums here mean nothing; a caller must look at failure before taking the book for
    // empty.
    if (!all) return {0, 0, false, fileFailureCode(all.error())};
    return totalsOf(book, *all);
}

CashRead readCashRecords(const DataRoot& root, CashBook book)
{
    const auto all = rawFile(root, book).readAllExact();
    if (!all) return {CashRecords(book, {}), fileFailureCode(all.error())};
    return {CashRecords(book, *all), {}};
}


CashRecord readCashEntry(const DataRoot& root, CashBook book, int n)
{
    const RecordFile file = rawFile(root, book);
    if (const FileStatus opened = file.open(); !opened) return {std::nullopt, fileFailureCode(opened.error())};
    // Checked after the open, so a file that cannot be opened reports its own error. With 3
    // records, 1 to 3 pass while 0 and 4 are out of range.
    if (n < 1 || n > file.count()) return {std::nullopt, failureCodeOf(Failure::OutOfRange)};
    const auto bytes = file.read(n);
    if (!bytes) return {std::nullopt, fileFailureCode(bytes.error())};
    const CashRecords one(book, *bytes);
    // The bytes hold just record n, hence index 0. If they are less than a whole record, a default
    // entry is returned instead of decoding past their end.
    return {one.isEmpty() ? CashEntry{} : one.at(0), {}};
}

FailureCode appendCashEntry(const DataRoot& root, CashBook book, const CashEntry& entry)
{
    // Must precede the count below, so that the new record's number comes from the file as this
    // step leaves it. If it fails, nothing is appended.
    if (const FileStatus pending = finishPendingClosingBefore(root, cashBookPath(root, book)); !pending) return fileFailureCode(pending.error());
    const RecordFile file = rawFile(root, book);
    if (const FileStatus opened = file.open(); !opened) return fileFailureCode(opened.error());
    return writeRestoring(file, file.count() + 1, cashEntryBytes(book, entry));
}

// A blanked record: Datum ten spaces, Osszeg 0, Leiras all spaces (empty
// texts are padded with spaces when stored).
FailureCode blankCashEntry(const DataRoot& root, CashBook book, int n)
{
    if (const FileStatus pending = finishPendingClosingBefore(root, cashBookPath(root, book)); !pending) return fileFailureCode(pending.error());
    // Read only to prove that record n exists and is readable; its contents are dropped.
    const CashRecord current = readCashEntry(root, book, n);
    if (!current.entry) return current.failure;
    return writeRestoring(rawFile(root, book), n, cashEntryBytes(book, CashEntry{}));
}

FailureCode rewriteCashEntry(const DataRoot& root, CashBook book, int n, std::int32_t osszeg, const QString& leiras)
{
    if (const FileStatus pending = finishPendingClosingBefore(root, cashBookPath(root, book)); !pending) return fileFailureCode(pending.error());
    // The stored record is the base of the new one, which is how Datum survives the rewrite.
    CashRecord current = readCashEntry(root, book, n);
    if (!current.entry) return current.failure;
    current.entry->Osszeg = osszeg;
    current.entry->Leiras = leiras;
    return writeRestoring(rawFile(root, book), n, cashEntryBytes(book, *current.entry));
}

FailureCode removeCashFile(const DataRoot& root, CashBook book)
{
    if (const FileStatus pending = finishPendingClosingBefore(root, cashBookPath(root, book)); !pending) return fileFailureCode(pending.error());
    const QString file = cashBookPath(root, book);
    // A folder under this name is refused here too, with the same ENOENT.
    if (!QFileInfo(file).isFile())
        return fileFailureCode(FileError{FileError::Operation::Remove, file, ENOENT, QString()});
    const FileStatus removed = pultavo::removeFile(file);
    return removed ? FailureCode{} : fileFailureCode(removed.error());
}

std::optional<std::int32_t> cashAmount(const QString& text)
{
    const double rounded = roundHalfEven(lazaSzam(text));
    // NaN compares false with both limits, so the range test alone would let it through to the
    // cast.
    if (!std::isfinite(rounded)) return std::nullopt;
    // Tested after rounding, since the cast is undefined outside the range: 2147483647.4 rounds
    // down and fits, 2147483647.5 rounds to 2147483648 and gives nothing.
    if (rounded < double(std::numeric_limits<std::int32_t>::min())
        || rounded > double(std::numeric_limits<std::int32_t>::max()))
        return std::nullopt;
    return std::int32_t(rounded);
}

} // namespace pultavo
