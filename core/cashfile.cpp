#include "cashfile.h"

#include "fileops.h"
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
CashEntry toEntry(const Rec& rec)
{
    return CashEntry{rec.Datum, rec.Osszeg, rec.Leiras};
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

template <typename Rec>
TypedRecordFile<Rec> fileOf(CashBook book)
{
    return TypedRecordFile<Rec>(cashfile::path(book));
}

template <typename Rec>
std::optional<CashEntry> readAs(CashBook book, int n)
{
    const auto rec = fileOf<Rec>(book).read(n);
    if (!rec) return std::nullopt;
    return toEntry(*rec);
}

template <typename Rec>
QList<CashEntry> readAllAs(CashBook book)
{
    QList<CashEntry> out;
    for (const Rec& rec : fileOf<Rec>(book).readAll()) out.append(toEntry(rec));
    return out;
}

template <typename Rec>
bool writeAs(CashBook book, int n, const CashEntry& entry)
{
    return fileOf<Rec>(book).write(n, toRecord<Rec>(entry));
}

bool isInvoiceBook(CashBook book) { return book == CashBook::Elvitel; }

bool writeEntry(CashBook book, int n, const CashEntry& entry)
{
    return isInvoiceBook(book) ? writeAs<SzamlaTetel>(book, n, entry)
                               : writeAs<PenzTetel>(book, n, entry);
}

// Rounds to the nearest whole number, halves to the even neighbour, whatever
// rounding mode the process happens to be in.
double roundHalfEven(double value)
{
    const int saved = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double rounded = std::nearbyint(value);
    std::fesetround(saved);
    return rounded;
}

} // namespace

namespace cashfile {

QString path(CashBook book)
{
    switch (book) {
    case CashBook::Kiadasok: return inWorkingDir(QString::fromLatin1(files::Kiadasok));
    case CashBook::Bevetele: return inWorkingDir(QString::fromLatin1(files::Bevetele));
    case CashBook::Elvitel: break;
    }
    return inWorkingDir(QString::fromLatin1(files::Elvitel));
}

int recordLength(CashBook book) { return isInvoiceBook(book) ? SzamlaTetel::Size : PenzTetel::Size; }

int leirasWidth(CashBook book)
{
    return isInvoiceBook(book) ? SzamlaTetel::LeirasWidth : PenzTetel::LeirasWidth;
}

int count(CashBook book) { return RecordFile(path(book), recordLength(book)).count(); }

std::optional<CashEntry> read(CashBook book, int n)
{
    return isInvoiceBook(book) ? readAs<SzamlaTetel>(book, n) : readAs<PenzTetel>(book, n);
}

QList<CashEntry> readAll(CashBook book)
{
    return isInvoiceBook(book) ? readAllAs<SzamlaTetel>(book) : readAllAs<PenzTetel>(book);
}

bool append(CashBook book, const CashEntry& entry) { return writeEntry(book, count(book) + 1, entry); }

// A blanked record: Datum ten spaces, Osszeg 0, Leiras all spaces (empty
// texts are padded with spaces when stored).
bool blank(CashBook book, int n)
{
    if (n < 1 || n > count(book)) return false;
    return writeEntry(book, n, CashEntry{});
}

bool rewrite(CashBook book, int n, std::int32_t osszeg, const QString& leiras)
{
    std::optional<CashEntry> entry = read(book, n);
    if (!entry) return false;
    entry->Osszeg = osszeg;
    entry->Leiras = leiras;
    return writeEntry(book, n, *entry);
}

bool removeFile(CashBook book)
{
    const QString file = path(book);
    if (!QFileInfo(file).isFile()) return false;
    return pultavo::removeFile(file);
}

std::int64_t positiveTotal(CashBook book)
{
    std::int64_t total = 0;
    for (const CashEntry& e : readAll(book))
        if (e.Osszeg > 0) total += e.Osszeg;
    return total;
}

std::int64_t plainTotal(CashBook book)
{
    std::int64_t total = 0;
    for (const CashEntry& e : readAll(book)) total += e.Osszeg;
    return total;
}

} // namespace cashfile

std::optional<std::int32_t> cashAmount(const QString& text)
{
    const double rounded = roundHalfEven(lazaSzam(text));
    if (!std::isfinite(rounded)) return std::nullopt;
    if (rounded < double(std::numeric_limits<std::int32_t>::min())
        || rounded > double(std::numeric_limits<std::int32_t>::max()))
        return std::nullopt;
    return std::int32_t(rounded);
}

} // namespace pultavo

// The operations that tell why they failed.

namespace pultavo {

namespace {

template <typename Rec>
QList<CashEntry> decodeAs(const QByteArray& all)
{
    QList<CashEntry> out;
    for (const Rec& rec : TypedRecordFile<Rec>::decode(all)) out.append(toEntry(rec));
    return out;
}

QList<CashEntry> decodeEntries(CashBook book, const QByteArray& all)
{
    return isInvoiceBook(book) ? decodeAs<SzamlaTetel>(all) : decodeAs<PenzTetel>(all);
}

QByteArray entryBytes(CashBook book, const CashEntry& entry)
{
    return isInvoiceBook(book) ? toRecord<SzamlaTetel>(entry).toBytes() : toRecord<PenzTetel>(entry).toBytes();
}

RecordFile rawFile(CashBook book) { return RecordFile(cashfile::path(book), cashfile::recordLength(book)); }

// Writes record n; when that fails, the record's old bytes are put back (or,
// for an append, the file is cut back to its old length), so that a write
// torn or left unsynced does not stay behind a reported failure.
Hiba writeRestoring(CashBook book, int n, const QByteArray& bytes)
{
    const RecordFile file = rawFile(book);
    const QString path = file.path();
    errno = 0;
    if (!file.open()) return fileHiba(path, errno);
    const qint64 oldSize = QFileInfo(path).size();
    const std::optional<QByteArray> old = file.read(n);
    errno = 0;
    if (file.write(n, bytes)) return {};
    const Hiba hiba = fileHiba(path, errno);
    if (old) {
        if (file.read(n) != old) writeInPlace(path, qint64(n - 1) * file.recordLength(), *old);
    } else if (QFileInfo(path).size() != oldSize) {
        fileOps().truncate(path, oldSize) && fileOps().syncFile(path);
    }
    return hiba;
}

} // namespace

namespace cashfile {

Entries readAllChecked(CashBook book)
{
    const RecordFile file = rawFile(book);
    errno = 0;
    const std::optional<QByteArray> all = file.readAllExact();
    if (!all) return {{}, fileHiba(file.path(), errno)};
    return {decodeEntries(book, *all), {}};
}

Record readChecked(CashBook book, int n)
{
    const RecordFile file = rawFile(book);
    errno = 0;
    if (!file.open()) return {std::nullopt, fileHiba(file.path(), errno)};
    if (n < 1 || n > file.count()) return {std::nullopt, hibaOf(Failure::OutOfRange)};
    errno = 0;
    const std::optional<QByteArray> bytes = file.read(n);
    if (!bytes) return {std::nullopt, fileHiba(file.path(), errno)};
    return {decodeEntries(book, *bytes).value(0), {}};
}

Hiba appendChecked(CashBook book, const CashEntry& entry)
{
    const RecordFile file = rawFile(book);
    errno = 0;
    if (!file.open()) return fileHiba(file.path(), errno);
    return writeRestoring(book, file.count() + 1, entryBytes(book, entry));
}

Hiba blankChecked(CashBook book, int n)
{
    const Record current = readChecked(book, n);
    if (!current.entry) return current.hiba;
    return writeRestoring(book, n, entryBytes(book, CashEntry{}));
}

Hiba rewriteChecked(CashBook book, int n, std::int32_t osszeg, const QString& leiras)
{
    Record current = readChecked(book, n);
    if (!current.entry) return current.hiba;
    current.entry->Osszeg = osszeg;
    current.entry->Leiras = leiras;
    return writeRestoring(book, n, entryBytes(book, *current.entry));
}

Hiba removeFileChecked(CashBook book)
{
    const QString file = path(book);
    if (!QFileInfo(file).isFile()) return fileHiba(file, ENOENT);
    errno = 0;
    if (!pultavo::removeFile(file)) return fileHiba(file, errno);
    return {};
}

} // namespace cashfile

} // namespace pultavo
