/*
 * Keeps two tab-separated text files in the program folder: the cash book totals taken for single
 * closings, and the fingerprints of the closings the central store was last known to hold. The
 * first grows by appending, the second is replaced as a whole. Around a closing, cashBeforeClosing
 * runs first and its totals are handed to afterClosing once the closing has its file name. Reading
 * takes a missing file as empty and skips malformed lines, but passes on the failure when an
 * existing file cannot be read.
 */
#include "sidefiles.h"

#include "centralsettings.h"

#include "core/cashfile.h"
#include "core/fileops.h"
#include "core/paths.h"

#include <QFileInfo>
#include <QStringList>
#include <QUrl>
#include <algorithm>

namespace pultavo::chain {

namespace {

std::optional<int> yearOf(const QString& text)
{
    bool ok = false;
    const int year = text.toInt(&ok);
    if (!ok || year < 1 || year > 9999) return std::nullopt;
    return year;
}

// Whole numbers of 64 bits, negative ones included; text that is no number or does not fit gives
// nothing, never 0.
std::optional<std::int64_t> amountOf(const QString& text)
{
    bool ok = false;
    const std::int64_t n = text.toLongLong(&ok);
    return ok ? std::optional<std::int64_t>(n) : std::nullopt;
}

// The lines of a side file; a failure when it is there and cannot be read.
FileResult<QList<QStringList>> readLines(const QString& path)
{
    QList<QStringList> out;
    if (!QFileInfo::exists(path)) return out;
    const FileResult<QByteArray> bytes = fileOps().read(path);
    if (!bytes) return bytes.error();
    // Empty lines are dropped but empty fields stay, so the callers' checks of the field count see
    // each line as it was written.
    for (const QString& line : QString::fromUtf8(*bytes).split(u'\n', Qt::SkipEmptyParts))
        out.append(line.split(u'\t'));
    return out;
}

} // namespace

// Tabs and line ends are encoded as well, so a name cannot break the line format: "a b.txt"
// becomes "a%20b.txt".
QString encodeName(const QString& fileName) { return QString::fromLatin1(QUrl::toPercentEncoding(fileName)); }

// The checks come after decoding, so an encoded separator such as "%2F" is caught too. What passes
// is a single path component and cannot lead into another folder.
std::optional<QString> decodeName(const QString& text)
{
    const QString name = QUrl::fromPercentEncoding(text.toLatin1());
    if (name.isEmpty() || name.contains(u'/') || name.contains(u'\\') || name == u"." || name == u"..")
        return std::nullopt;
    return name;
}

FileResult<CashTotals> cashTotalsNow(const DataRoot& root)
{
    CashTotals totals;
    // The first book that cannot be read ends the loop, so the caller gets all three totals or a
    // failure, never a partly filled set.
    for (auto [book, total] : {std::pair{CashBook::Kiadasok, &totals.expenses}, {CashBook::Bevetele, &totals.revenues},
                               {CashBook::Elvitel, &totals.invoices}}) {
        const FileResult<std::int64_t> sum = cashTotal(root, book);
        if (!sum) return sum.error();
        *total = *sum;
    }
    return totals;
}

// Three outcomes: an empty optional when there is nothing to record, a failure when a cash book
// cannot be read, otherwise the totals. The caller has to tell the first two apart.
FileResult<std::optional<CashTotals>> cashBeforeClosing(const DataRoot& root)
{
    // Unread settings take no totals; the closing that follows reads the
    // same file and does not start without it.
    const FileResult<CentralSettings> settings = readCentralSettings(root);
    if (!settings || !settings->configured()) return std::optional<CashTotals>();
    const FileResult<CashTotals> now = cashTotalsNow(root);
    if (!now) return now.error();
    return std::optional<CashTotals>(*now);
}

void afterClosing(const DataRoot& root, const std::optional<CashTotals>& before, const ClosingKey& closing)
{
    // A line that cannot be written leaves the closing without its cash
    // book totals in the central store; the closing itself stands.
    if (before && !closing.fileName.isEmpty()) recordClosingCash(root, closing, *before);
}

QString cashFilePath(const DataRoot& root) { return root.inProgramDir(QString::fromLatin1(KozpontPenztarTxt)); }

FileStatus recordClosingCash(const DataRoot& root, const ClosingKey& closing, const CashTotals& t)
{
    const QString path = cashFilePath(root);
    const QString line = QStringLiteral("%1\t%2\t%3\t%4\t%5\n")
                             .arg(closing.year)
                             .arg(encodeName(closing.fileName))
                             .arg(t.expenses)
                             .arg(t.revenues)
                             .arg(t.invoices);
    const qint64 end = QFileInfo::exists(path) ? QFileInfo(path).size() : 0;
    // A line cut short by a failed write before is ended first, so that it
    // does not run into this one.
    QByteArray bytes = line.toUtf8();
    if (end > 0) {
        // Only the last byte is read: in a file of 120 bytes, the one at offset 119. An extra line
        // end would do no harm, as readLines drops empty lines.
        const auto last = fileOps().read(path, end - 1, 1);
        if (last && *last != "\n") bytes.prepend('\n');
    }
    if (const FileStatus written = fileOps().writeAt(path, end, bytes); !written) return written;
    return fileOps().syncFile(path);
}

FileResult<QHash<ClosingKey, CashTotals>> readClosingCash(const DataRoot& root)
{
    const FileResult<QList<QStringList>> lines = readLines(cashFilePath(root));
    if (!lines) return lines.error();
    QHash<ClosingKey, CashTotals> out;
    for (const QStringList& f : *lines) {
        if (f.size() != 5) continue;
        const auto year = yearOf(f.at(0));
        const auto name = decodeName(f.at(1));
        const auto e = amountOf(f.at(2)), r = amountOf(f.at(3)), i = amountOf(f.at(4));
        if (!year || !name || !e || !r || !i) continue;
        // insert replaces, so when a closing has several lines the last one written counts.
        out.insert({*year, *name}, {*e, *r, *i});
    }
    return out;
}

QString statePath(const DataRoot& root) { return root.inProgramDir(QString::fromLatin1(KozpontAllapotTxt)); }

FileResult<SentState> readSentState(const DataRoot& root)
{
    const FileResult<QList<QStringList>> lines = readLines(statePath(root));
    if (!lines) return lines.error();
    SentState state;
    for (const QStringList& f : *lines) {
        if (f.size() != 4) continue;
        const auto year = yearOf(f.at(0));
        const auto name = decodeName(f.at(1));
        const QByteArray sha = QByteArray::fromHex(f.at(2).toLatin1());
        const QByteArray extras = QByteArray::fromHex(f.at(3).toLatin1());
        // Both hashes must be 32 bytes, that is 64 hex digits. A line cut short is left out, and
        // its closing then counts as not known to be in the store.
        if (!year || !name || sha.size() != 32 || extras.size() != 32) continue;
        state.insert({*year, *name}, {sha, extras});
    }
    return state;
}

FileStatus writeSentState(const DataRoot& root, const SentState& state)
{
    QList<ClosingKey> keys = state.keys();
    // The hash hands out its keys in no fixed order; sorting makes the same state give the same
    // bytes.
    std::sort(keys.begin(), keys.end(), [](const ClosingKey& a, const ClosingKey& b) {
        return a.year != b.year ? a.year < b.year : a.fileName < b.fileName;
    });
    QByteArray bytes;
    for (const ClosingKey& k : keys) {
        const Fingerprint& f = state.value(k);
        // The three texts go in with one arg call, so the percent signs of the encoded name are
        // not taken for placeholders.
        bytes += QStringLiteral("%1\t%2\t%3\t%4\n")
                     .arg(k.year)
                     .arg(encodeName(k.fileName), QString::fromLatin1(f.sha256.toHex()),
                          QString::fromLatin1(f.extras.toHex()))
                     .toUtf8();
    }
    return replaceFile(statePath(root), bytes);
}

} // namespace pultavo::chain
