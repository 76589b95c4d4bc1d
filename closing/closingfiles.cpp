#include "closingfiles.h"

#include "core/paths.h"
#include "core/recordfile.h"
#include "core/workername.h"

#include <QDir>
#include <QFileInfo>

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

std::optional<QString> yearFolder(const QString& yearText)
{
    if (!isFourAsciiDigits(yearText)) return std::nullopt;
    return inProgramDir(yearText);
}

QString yearFolder(int year) { return inProgramDir(QStringLiteral("%1").arg(year, 4, 10, QLatin1Char('0'))); }

// The users' maintenance applies the same rule, so the core keeps it.
bool isFileableWorker(const QString& worker) { return pultavo::isFileableWorker(worker); }

std::optional<QString> fileName(const QString& worker, const QDate& closingDate, const QTime& clock)
{
    if (!isFileableWorker(worker) || !closingDate.isValid() || !clock.isValid()) return std::nullopt;
    return worker.trimmed() + closingDate.toString(QStringLiteral("MMdd"))
        + clock.toString(QStringLiteral("HHmm")) + Extension;
}

QStringList list(const QString& yearText)
{
    const std::optional<QString> folder = yearFolder(yearText);
    if (!folder) return {};
    return QDir(*folder).entryList({QStringLiteral("*") + Extension}, QDir::Files, QDir::Unsorted);
}

// All characters but the last four are scanned (a "." ends the scan early):
// those after "9" in code order make the worker, the rest the digits, whose
// first two give the month and the next two the day.
ParsedName parse(const QString& fileName, const QString& yearText)
{
    QString worker, digits;
    const qsizetype scanned = std::max<qsizetype>(0, fileName.size() - 4);
    for (qsizetype i = 0; i < scanned; ++i) {
        const QChar c = fileName.at(i);
        if (c == u'.') break;
        (c.unicode() > u'9' ? worker : digits).append(c);
    }
    const QString datum = yearText + u'.' + digits.mid(0, 2) + u'.' + digits.mid(2, 2) + u'.';
    return ParsedName{worker, datum, fileName};
}

bool belongsTo(const QString& fileName, const QString& worker)
{
    return fileName.startsWith(worker.trimmed(), Qt::CaseInsensitive);
}

int count(const QString& filePath)
{
    if (!exists(filePath)) return 0;
    return zarFile(filePath).count();
}

std::optional<ZarasRekord> read(const QString& filePath, int n)
{
    if (!exists(filePath)) return std::nullopt;
    return zarFile(filePath).read(n);
}

QList<ZarasRekord> readAll(const QString& filePath)
{
    if (!exists(filePath)) return {};
    return zarFile(filePath).readAll();
}

} // namespace pultavo::closingfiles
