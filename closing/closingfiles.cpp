#include "closingfiles.h"

#include "core/paths.h"
#include "core/recordfile.h"
#include "core/workername.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>

namespace pultavo::closingfiles {

namespace {

const QString Extension = QStringLiteral(".zar");

bool isFourAsciiDigits(const QString& text)
{
    if (text.size() != 4) return false;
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

std::optional<QString> fileName(const QString& worker, const QDate& closingDate, const QTime& clock)
{
    if (!isFileableWorker(worker) || !closingDate.isValid() || !clock.isValid()) return std::nullopt;
    return worker.trimmed() + closingDate.toString(QStringLiteral("MMdd"))
        + clock.toString(QStringLiteral("HHmm")) + Extension;
}

QList<int> years(const DataRoot& root)
{
    QList<int> out;
    const QDir program(root.programDir());
    for (const QString& name : program.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        if (isFourAsciiDigits(name)) out.append(name.toInt());
    return out;
}

QStringList list(const DataRoot& root, const QString& yearText)
{
    return listChecked(root, yearText).value_or(QStringList());
}

std::optional<QStringList> listChecked(const DataRoot& root, const QString& yearText)
{
    const std::optional<QString> folder = yearFolder(root, yearText);
    if (!folder) return std::nullopt;
    const QFileInfo info(*folder);
    if (!info.exists()) return QStringList();
    if (!info.isDir() || !info.isReadable() || !info.isExecutable()) return std::nullopt;
    return QDir(*folder).entryList({QStringLiteral("*") + Extension}, QDir::Files, QDir::Unsorted);
}

std::optional<QString> writtenWorker(const QString& fileName)
{
    constexpr qsizetype Digits = 8;
    const qsizetype stem = fileName.size() - Extension.size();
    if (stem < Digits || !fileName.endsWith(Extension, Qt::CaseInsensitive)) return std::nullopt;
    for (qsizetype i = stem - Digits; i < stem; ++i)
        if (fileName.at(i) < u'0' || fileName.at(i) > u'9') return std::nullopt;
    return fileName.left(stem - Digits);
}

// A name the daily closing wrote splits at its last eight digits. Any other
// name is scanned: all characters but the last four (a "." ends the scan
// early), those after "9" in code order making the worker, the rest the
// digits, whose first two give the month and the next two the day.
ParsedName parse(const QString& fileName, const QString& yearText)
{
    QString worker, digits;
    if (const std::optional<QString> written = writtenWorker(fileName)) {
        worker = *written;
        digits = fileName.mid(written->size(), 8);
    } else {
        const qsizetype scanned = std::max<qsizetype>(0, fileName.size() - 4);
        for (qsizetype i = 0; i < scanned; ++i) {
            const QChar c = fileName.at(i);
            if (c == u'.') break;
            (c.unicode() > u'9' ? worker : digits).append(c);
        }
    }
    return ParsedName{worker, datum(yearText, digits), fileName, digits};
}

QString datum(const QString& yearText, const QString& digits)
{
    return yearText + u'.' + digits.mid(0, 2) + u'.' + digits.mid(2, 2) + u'.';
}

bool belongsTo(const QString& fileName, const QString& worker)
{
    const QString name = worker.trimmed();
    if (name.isEmpty()) return false;
    if (const std::optional<QString> written = writtenWorker(fileName))
        return written->compare(name, Qt::CaseInsensitive) == 0;
    return fileName.startsWith(name, Qt::CaseInsensitive);
}

FileResult<QByteArray> readExistingBytes(const QString& filePath)
{
    if (!exists(filePath)) return FileError{FileError::Operation::Open, filePath, ENOENT, QString()};
    return zarFile(filePath).raw().readAllExact();
}

FileStatus readExisting(const QString& filePath, Decode decode, QList<ZarasRekord>& into)
{
    into.clear();
    const FileResult<QByteArray> bytes = readExistingBytes(filePath);
    if (!bytes) return bytes.error();
    into.reserve(bytes->size() / ZarasRekord::Size);
    SharedTexts shared;
    for (qsizetype off = 0; off + ZarasRekord::Size <= bytes->size(); off += ZarasRekord::Size) {
        const char* record = bytes->constData() + off;
        into.append(decode == Decode::Whole ? ZarasRekord::fromBytes(record, shared)
                                            : ZarasRekord::fromBytesForSums(record, shared));
    }
    return {};
}

FileResult<QList<ZarasRekord>> readExisting(const QString& filePath, Decode decode)
{
    QList<ZarasRekord> records;
    if (const FileStatus read = readExisting(filePath, decode, records); !read) return read.error();
    return records;
}

int count(const QString& filePath)
{
    if (!exists(filePath)) return 0;
    return zarFile(filePath).count();
}

std::optional<ZarasRekord> read(const QString& filePath, int n)
{
    if (!exists(filePath)) return std::nullopt;
    return zarFile(filePath).read(n).optional();
}

QList<ZarasRekord> readAll(const QString& filePath)
{
    if (!exists(filePath)) return {};
    return zarFile(filePath).readAll();
}

} // namespace pultavo::closingfiles
