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

std::optional<std::int64_t> amountOf(const QString& text)
{
    bool ok = false;
    const std::int64_t n = text.toLongLong(&ok);
    return ok ? std::optional<std::int64_t>(n) : std::nullopt;
}

// The lines of a side file; nothing when it is there and cannot be read.
std::optional<QList<QStringList>> readLines(const QString& path)
{
    QList<QStringList> out;
    if (!QFileInfo::exists(path)) return out;
    const auto bytes = fileOps().read(path);
    if (!bytes) return std::nullopt;
    for (const QString& line : QString::fromUtf8(*bytes).split(u'\n', Qt::SkipEmptyParts))
        out.append(line.split(u'\t'));
    return out;
}

} // namespace

QString encodeName(const QString& fileName) { return QString::fromLatin1(QUrl::toPercentEncoding(fileName)); }

std::optional<QString> decodeName(const QString& text)
{
    const QString name = QUrl::fromPercentEncoding(text.toLatin1());
    if (name.isEmpty() || name.contains(u'/') || name.contains(u'\\') || name == u"." || name == u"..")
        return std::nullopt;
    return name;
}

CashTotals cashTotalsNow()
{
    return {cashfile::plainTotal(CashBook::Kiadasok), cashfile::plainTotal(CashBook::Bevetele),
            cashfile::plainTotal(CashBook::Elvitel)};
}

std::optional<CashTotals> cashBeforeClosing()
{
    if (!readCentralSettings().configured()) return std::nullopt;
    return cashTotalsNow();
}

void afterClosing(const std::optional<CashTotals>& before, const ClosingKey& closing)
{
    // A line that cannot be written leaves the closing without its cash
    // book totals in the central store; the closing itself stands.
    if (before && !closing.fileName.isEmpty()) recordClosingCash(closing, *before);
}

QString cashFilePath() { return inProgramDir(QStringLiteral("kozpont-penztar.txt")); }

bool recordClosingCash(const ClosingKey& closing, const CashTotals& t)
{
    const QString path = cashFilePath();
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
        const auto last = fileOps().read(path, end - 1, 1);
        if (last && *last != "\n") bytes.prepend('\n');
    }
    return fileOps().writeAt(path, end, bytes) && fileOps().syncFile(path);
}

QHash<ClosingKey, CashTotals> readClosingCash()
{
    QHash<ClosingKey, CashTotals> out;
    for (const QStringList& f : readLines(cashFilePath()).value_or(QList<QStringList>())) {
        if (f.size() != 5) continue;
        const auto year = yearOf(f.at(0));
        const auto name = decodeName(f.at(1));
        const auto e = amountOf(f.at(2)), r = amountOf(f.at(3)), i = amountOf(f.at(4));
        if (!year || !name || !e || !r || !i) continue;
        out.insert({*year, *name}, {*e, *r, *i});
    }
    return out;
}

QString statePath() { return inProgramDir(QStringLiteral("kozpont-allapot.txt")); }

std::optional<SentState> readSentState()
{
    const auto lines = readLines(statePath());
    if (!lines) return std::nullopt;
    SentState state;
    for (const QStringList& f : *lines) {
        if (f.size() != 4) continue;
        const auto year = yearOf(f.at(0));
        const auto name = decodeName(f.at(1));
        const QByteArray sha = QByteArray::fromHex(f.at(2).toLatin1());
        const QByteArray extras = QByteArray::fromHex(f.at(3).toLatin1());
        if (!year || !name || sha.size() != 32 || extras.size() != 32) continue;
        state.insert({*year, *name}, {sha, extras});
    }
    return state;
}

bool writeSentState(const SentState& state)
{
    QList<ClosingKey> keys = state.keys();
    std::sort(keys.begin(), keys.end(), [](const ClosingKey& a, const ClosingKey& b) {
        return a.year != b.year ? a.year < b.year : a.fileName < b.fileName;
    });
    QByteArray bytes;
    for (const ClosingKey& k : keys) {
        const Fingerprint& f = state.value(k);
        bytes += QStringLiteral("%1\t%2\t%3\t%4\n")
                     .arg(k.year)
                     .arg(encodeName(k.fileName), QString::fromLatin1(f.sha256.toHex()),
                          QString::fromLatin1(f.extras.toHex()))
                     .toUtf8();
    }
    return bool(replaceFile(statePath(), bytes));
}

} // namespace pultavo::chain
