/*
 * Turns cash records into fixed-width bytes and back, and reads and extends the file that holds
 * them. Writing goes through toBytes() and RecordFile; reading cuts the file into slices and hands
 * each to fromBytes(), where the validity checks are made. The yes/no option lives in a separate
 * ini file, so switching it touches no record.
 */
#include "handedin.h"

#include "core/fieldbytes.h"
#include "core/fileops.h"
#include "core/inifile.h"
#include "core/fixedtext.h"
#include "core/paths.h"
#include "core/recordfile.h"

#include <QFileInfo>
#include <limits>

namespace pultavo::closing {

namespace {

constexpr int FileNameWidth = 40;
constexpr int WorkerWidth = 28;
// Marks an expected amount that could not be computed, so that a real zero stays distinct from it.
constexpr std::int64_t NoExpected = std::numeric_limits<std::int64_t>::min();

const QString Section = QStringLiteral("Elszamolas");
const QString Key = QStringLiteral("AtadottKeszpenz");

QString iniPath(const DataRoot& root) { return root.inProgramDir(QString::fromLatin1(PultavoIni)); }

} // namespace

// The order and widths here fix the offsets fromBytes() reads: 2 + 40 + 28 puts expected at 70,
// then 78 and 86, ending at 94. Nothing is validated on this side.
QByteArray HandedInRecord::toBytes() const
{
    QByteArray bytes;
    bytes.reserve(Size);
    appendNumber(bytes, qint16(year));
    bytes.append(encodeFixed(fileName, FileNameWidth));
    bytes.append(encodeFixed(worker, WorkerWidth));
    appendNumber(bytes, expected ? expected->raw() : NoExpected);
    appendNumber(bytes, qint64(handedIn));
    appendNumber(bytes, recorded);
    return bytes;
}

// The caller must supply Size readable bytes, as no length is checked here. An empty worker is
// accepted.
std::optional<HandedInRecord> HandedInRecord::fromBytes(const char* data)
{
    HandedInRecord r;
    r.year = numberAt<qint16>(data);
    r.fileName = decodeFixed(data + 2, FileNameWidth);
    r.worker = decodeFixed(data + 42, WorkerWidth);
    const qint64 expected = numberAt<qint64>(data + 70);
    if (expected != NoExpected) r.expected = Currency::fromRaw(expected);
    r.handedIn = numberAt<qint64>(data + 78);
    r.recorded = numberAt<double>(data + 86);
    if (r.year < 1 || r.year > 9999 || r.fileName.isEmpty() || r.fileName.contains(u'/')
        || r.fileName.contains(u'\\') || r.handedIn < 0)
        return std::nullopt;
    return r;
}

QString handedInPath(const DataRoot& root) { return root.inProgramDir(QString::fromLatin1(AtadottDat)); }

HandedInFile readHandedIn(const DataRoot& root)
{
    HandedInFile file;
    const QString path = handedInPath(root);
    file.path = path;
    if (!QFileInfo::exists(path)) return file;
    const FileResult<QByteArray> bytes = fileOps().read(path);
    if (!bytes) {
        file.unreadable = true;
        return file;
    }
    int number = 0;
    qsizetype off = 0;
    // Only whole records are decoded: with 200 bytes the loop takes offsets 0 and 94 and stops at
    // 188, and the 12 bytes left are reported as broken record 3.
    for (; off + HandedInRecord::Size <= bytes->size(); off += HandedInRecord::Size) {
        ++number;
        if (const std::optional<HandedInRecord> r = HandedInRecord::fromBytes(bytes->constData() + off))
            file.records.append(*r);
        else
            file.broken.append(number);
    }
    if (off < bytes->size()) file.broken.append(number + 1);
    return file;
}

FileStatus appendHandedIn(const DataRoot& root, const HandedInRecord& record)
{
    // After the last whole record, put back as it was when the write fails.
    return RecordFile(handedInPath(root), HandedInRecord::Size).append(record.toBytes());
}

// Nothing comes back when either the conversion of the expenses or the subtraction leaves the
// range of Currency.
std::optional<Currency> expectedCash(Currency salesValue, std::int64_t expenses)
{
    const std::optional<Currency> kiadas = Currency::fromUnits(expenses);
    return kiadas ? Currency::checkedSub(salesValue, *kiadas) : std::nullopt;
}

FileResult<bool> askHandedInCash(const DataRoot& root)
{
    const FileResult<IniSettings> ini = readIniFile(iniPath(root));
    if (!ini) return ini.error();
    // Only the value 1 switches the question on. A read failure is returned as an error, so
    // callers must tell it from a plain false.
    return ini->intValue(Section, Key, 0) == 1;
}

FileStatus setAskHandedInCash(const DataRoot& root, bool on)
{
    return setIniValues(iniPath(root), Section, {{Key, on ? QStringLiteral("1") : QStringLiteral("0")}});
}

std::optional<std::int64_t> readForints(const QString& text)
{
    QString digits = text.trimmed();
    digits.remove(u' ');
    // Fifteen digits always fit in 64 bits, so the conversion below cannot overflow.
    if (digits.isEmpty() || digits.size() > 15) return std::nullopt;
    // A sign, a decimal mark or a digit of another script refuses the whole text; "12 500" has
    // lost its blank by now and gives 12500.
    for (QChar c : digits)
        if (c < u'0' || c > u'9') return std::nullopt;
    return digits.toLongLong();
}

} // namespace pultavo::closing
