/*
 * Names, lists and reads the closing files in the year folders. A year text passes through
 * yearFolder before it becomes part of a path, and parseClosingName and closingBelongsTo both ask
 * writtenWorker whether a name has the exact form or needs a looser reading. Contents come either
 * as bytes that readExistingClosing decodes, with failures reported, or through the record calls
 * at the end, which first check that the file exists.
 */
#include "closingfiles.h"

#include "core/paths.h"
#include "core/recordfile.h"
#include "core/workername.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>

namespace pultavo::closing {

namespace {

const QString Extension = QStringLiteral(".zar");

bool isFourAsciiDigits(const QString& text)
{
    if (text.size() != 4) return false;
    // Compared by code, so digits of other scripts are refused, as is a four-character text such
    // as "../a".
    for (QChar c : text)
        if (c < u'0' || c > u'9') return false;
    return true;
}

// Callers check that the file exists first: closing files are only read
// here, and a missing one must stay missing.
TypedRecordFile<ZarasRekord> zarFile(const QString& filePath)
{
    return TypedRecordFile<ZarasRekord>(filePath);
}

bool exists(const QString& filePath) { return QFileInfo(filePath).isFile(); }

} // namespace

std::optional<QString> yearFolder(const DataRoot& root, const QString& yearText)
{
    if (!isFourAsciiDigits(yearText)) return std::nullopt;
    return root.inProgramDir(yearText);
}

QString yearFolder(const DataRoot& root, int year)
{
    return root.inProgramDir(QStringLiteral("%1").arg(year, 4, 10, QLatin1Char('0')));
}

// The users' maintenance applies the same rule, so the core keeps it.
bool isFileableWorker(const QString& worker) { return pultavo::isFileableWorker(worker); }

std::optional<QString> closingFileName(const QString& worker, const QDate& closingDate, const QTime& clock)
{
    if (!isFileableWorker(worker) || !closingDate.isValid() || !clock.isValid()) return std::nullopt;
    // Kati closing on 5 March at 22:07 becomes "Kati03052207.zar"; the year is not part of the
    // name.
    return worker.trimmed() + closingDate.toString(QStringLiteral("MMdd"))
        + clock.toString(QStringLiteral("HHmm")) + Extension;
}

QList<int> closingYears(const DataRoot& root)
{
    QList<int> out;
    const QDir program(root.programDir());
    for (const QString& name : program.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        if (isFourAsciiDigits(name)) out.append(name.toInt());
    return out;
}

QStringList listClosingFiles(const DataRoot& root, const QString& yearText)
{
    return listClosingFilesChecked(root, yearText).value_or(QStringList());
}

std::optional<QStringList> listClosingFilesChecked(const DataRoot& root, const QString& yearText)
{
    const std::optional<QString> folder = yearFolder(root, yearText);
    if (!folder) return std::nullopt;
    const QFileInfo info(*folder);
    // Tested before the checks below, which would otherwise report a missing folder as a failure.
    if (!info.exists()) return QStringList();
    if (!info.isDir() || !info.isReadable() || !info.isExecutable()) return std::nullopt;
    // Qt matches name filters without regard to case unless told otherwise, so ".ZAR" is listed
    // too, in line with writtenWorker.
    return QDir(*folder).entryList({QStringLiteral("*") + Extension}, QDir::Files, QDir::Unsorted);
}

std::optional<QString> writtenWorker(const QString& closingFileName)
{
    constexpr qsizetype Digits = 8;
    const qsizetype stem = closingFileName.size() - Extension.size();
    // The length test comes first because the loop starts at stem - Digits, which would be
    // negative for a short name. Eight digits alone still pass, with an empty worker.
    if (stem < Digits || !closingFileName.endsWith(Extension, Qt::CaseInsensitive)) return std::nullopt;
    for (qsizetype i = stem - Digits; i < stem; ++i)
        if (closingFileName.at(i) < u'0' || closingFileName.at(i) > u'9') return std::nullopt;
    // Only the last eight digits are cut: "Kati203052207.zar" gives "Kati2".
    return closingFileName.left(stem - Digits);
}

// A name the daily closing wrote splits at its last eight digits. Any other
// name is scanned: all characters but the last four (a "." ends the scan
// early), those after "9" in code order making the worker, the rest the
// digits, whose first two give the month and the next two the day.
ParsedClosingName parseClosingName(const QString& closingFileName, const QString& yearText)
{
    QString worker, digits;
    if (const std::optional<QString> written = writtenWorker(closingFileName)) {
        worker = *written;
        digits = closingFileName.mid(written->size(), 8);
    } else {
        // A name shorter than four characters scans nothing. "Kati0305.zar" gives the worker
        // "Kati" and the digits "0305"; a space comes before "9" in code order and so lands in the
        // digits.
        const qsizetype scanned = std::max<qsizetype>(0, closingFileName.size() - 4);
        for (qsizetype i = 0; i < scanned; ++i) {
            const QChar c = closingFileName.at(i);
            if (c == u'.') break;
            (c.unicode() > u'9' ? worker : digits).append(c);
        }
    }
    return ParsedClosingName{worker, closingDatum(yearText, digits), closingFileName, digits};
}

QString closingDatum(const QString& yearText, const QString& digits)
{
    // mid() past the end gives an empty text, so short digits leave gaps: "03" in 2026 gives
    // "2026.03..". Nothing here checks that the date exists.
    return yearText + u'.' + digits.mid(0, 2) + u'.' + digits.mid(2, 2) + u'.';
}

bool closingBelongsTo(const QString& closingFileName, const QString& worker)
{
    const QString name = worker.trimmed();
    // Every text starts with the empty one, so without this an unnamed worker would match any name
    // that reaches the prefix test below.
    if (name.isEmpty()) return false;
    if (const std::optional<QString> written = writtenWorker(closingFileName))
        return written->compare(name, Qt::CaseInsensitive) == 0;
    return closingFileName.startsWith(name, Qt::CaseInsensitive);
}

FileResult<QByteArray> readExistingClosingBytes(const QString& filePath)
{
    // A closing file is only ever read here, never made.
    return zarFile(filePath).raw().readAllExisting();
}

FileStatus readExistingClosing(const QString& filePath, ClosingDecode decode, QList<ZarasRekord>& into)
{
    // Cleared before the read, so a failure cannot leave the previous closing's records in the
    // list.
    into.clear();
    const FileResult<QByteArray> bytes = readExistingClosingBytes(filePath);
    if (!bytes) return bytes.error();
    into.reserve(bytes->size() / ZarasRekord::Size);
    SharedTexts shared(bytes->size() / ZarasRekord::Size);
    // Stops at the last whole record: bytes for two and a half records give two.
    for (qsizetype off = 0; off + ZarasRekord::Size <= bytes->size(); off += ZarasRekord::Size) {
        const char* record = bytes->constData() + off;
        into.append(decode == ClosingDecode::Whole ? ZarasRekord::fromBytes(record, shared)
                                            : ZarasRekord::fromBytesForSums(record, shared));
    }
    return {};
}

FileResult<QList<ZarasRekord>> readExistingClosing(const QString& filePath, ClosingDecode decode)
{
    QList<ZarasRekord> records;
    if (const FileStatus read = readExistingClosing(filePath, decode, records); !read) return read.error();
    return records;
}

int closingRecordCount(const QString& filePath)
{
    if (!exists(filePath)) return 0;
    return zarFile(filePath).count();
}

std::optional<ZarasRekord> readClosingRecord(const QString& filePath, int n)
{
    // A missing file and a failed read both come back as nothing.
    if (!exists(filePath)) return std::nullopt;
    return zarFile(filePath).read(n).optional();
}

QList<ZarasRekord> readClosingRecords(const QString& filePath)
{
    if (!exists(filePath)) return {};
    return zarFile(filePath).readAll();
}

} // namespace pultavo::closing
