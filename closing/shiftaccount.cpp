#include "shiftaccount.h"

#include "closingfiles.h"

#include <QCollator>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QLocale>
#include <algorithm>

namespace pultavo::shift {

namespace {

void addTo(Currency& total, const std::optional<Currency>& value)
{
    if (!value) return;
    if (const std::optional<Currency> sum = Currency::checkedAdd(total, *value)) total = *sum;
}

// Time order: the date and clock of the name; names that tell none after
// them, by name.
bool earlier(const archive::ClosingEntry& a, const archive::ClosingEntry& b)
{
    const auto da = a.date(), db = b.date();
    if (da.has_value() != db.has_value()) return da.has_value();
    if (da && *da != *db) return *da < *db;
    const QTime ta = a.time().value_or(QTime(0, 0)), tb = b.time().value_or(QTime(0, 0));
    if (ta != tb) return ta < tb;
    return a.fileName < b.fileName;
}

std::optional<StockShortage> shortageOf(const ZarasRekord& r, int closing)
{
    const std::optional<Currency> accounted = Currency::checkedAdd(r.Maradvany, r.Fogyas);
    const std::optional<Currency> quantity =
        accounted ? Currency::checkedSub(r.Osszesen, *accounted) : std::nullopt;
    if (!quantity || quantity->isZero()) return std::nullopt;
    return StockShortage{closing, r.Megnevezes.trimmed(), *quantity, r.Egysegar,
                         Currency::checkedMul(*quantity, r.Egysegar)};
}

using ByName = QHash<QString, const ZarasRekord*>;

ByName byName(const QList<ZarasRekord>& records)
{
    ByName map;
    map.reserve(records.size());
    for (const ZarasRekord& r : records) map.insert(r.Megnevezes.trimmed(), &r);
    return map;
}

ContinuityBreak breakOf(ContinuityBreak::Kind kind, int before, int after, const QString& product,
                        Currency remainder, Currency opening, Currency price)
{
    ContinuityBreak b{kind, before, after, product, remainder, opening, {}, price, std::nullopt};
    if (const std::optional<Currency> q = Currency::checkedSub(remainder, opening)) {
        b.quantity = *q;
        b.value = Currency::checkedMul(*q, price);
    }
    return b;
}

// Whether two closings list the same names in the same order, as closings
// next to each other nearly always do.
bool sameProducts(const QList<ZarasRekord>& a, const QList<ZarasRekord>& b)
{
    if (a.size() != b.size()) return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a.at(i).Megnevezes != b.at(i).Megnevezes) return false;
    return true;
}

void changed(Year& year, int before, int after, const ZarasRekord& old, const ZarasRekord& r)
{
    if (old.Maradvany != r.NyitoKeszlet)
        year.breaks.append(breakOf(ContinuityBreak::Kind::Changed, before, after, r.Megnevezes.trimmed(),
                                   old.Maradvany, r.NyitoKeszlet, r.Egysegar));
}

// The breaks between two closings next to each other: the later closing's
// products in its order, then those of the earlier one that are gone. When
// both list the same names in the same order each product meets its own
// place; otherwise products meet by name (a name held twice by its last
// record).
void compare(Year& year, int before, int after)
{
    using Kind = ContinuityBreak::Kind;
    const QList<ZarasRekord>& earlier = year.records.at(before);
    const QList<ZarasRekord>& later = year.records.at(after);
    if (sameProducts(earlier, later)) {
        for (qsizetype i = 0; i < later.size(); ++i) changed(year, before, after, earlier.at(i), later.at(i));
        return;
    }
    const ByName previous = byName(earlier), current = byName(later);
    for (const ZarasRekord& r : later) {
        const QString name = r.Megnevezes.trimmed();
        if (current.value(name) != &r) continue; // a name held twice counts once
        if (const ZarasRekord* old = previous.value(name)) changed(year, before, after, *old, r);
        else if (!r.NyitoKeszlet.isZero())
            year.breaks.append(breakOf(Kind::New, before, after, name, Currency(), r.NyitoKeszlet, r.Egysegar));
    }
    for (const ZarasRekord& r : earlier) {
        const QString name = r.Megnevezes.trimmed();
        if (previous.value(name) != &r || current.contains(name) || r.Maradvany.isZero()) continue;
        year.breaks.append(breakOf(Kind::Gone, before, after, name, r.Maradvany, Currency(), r.Egysegar));
    }
}

void findBreaks(Year& year)
{
    int before = -1;
    for (int i = 0; i < year.closings.size(); ++i) {
        const ClosingFacts& c = year.closings.at(i);
        if (!c.readable) {
            before = -1;
            continue;
        }
        if (c.records == 0) continue;
        if (before >= 0) compare(year, before, i);
        before = i;
    }
}

QCollator hungarian()
{
    QCollator collator{QLocale(QLocale::Hungarian, QLocale::Hungary)};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(true);
    return collator;
}

int monthIndex(const ClosingFacts& c) { return c.month && *c.month >= 1 && *c.month <= 12 ? *c.month - 1 : -1; }

// Per worker the filter takes, a value a month.
template <typename Value>
QList<WorkerMonths> byWorkerMonth(const Year& year, const QString& worker, Value value)
{
    const Filter filter{std::nullopt, worker};
    QList<WorkerMonths> out;
    for (const QString& w : year.workers)
        if (filter.worker.isEmpty() || sameWorker(w, filter.worker)) out.append(WorkerMonths{w, {}});
    for (int i = 0; i < year.closings.size(); ++i) {
        const ClosingFacts& c = year.closings.at(i);
        const int m = monthIndex(c);
        if (!c.readable || m < 0 || !filter.takes(c)) continue;
        for (WorkerMonths& wm : out)
            if (sameWorker(wm.worker, c.worker)) addTo(wm.values[m], value(i, c));
    }
    return out;
}

} // namespace

bool sameWorker(const QString& a, const QString& b)
{
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

void sortHungarian(QStringList& names)
{
    const QCollator collator = hungarian();
    std::stable_sort(names.begin(), names.end(),
                     [&](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
}

bool Filter::takes(const ClosingFacts& closing) const
{
    if (month && closing.month != month) return false;
    return worker.isEmpty() || sameWorker(closing.worker, worker);
}

std::optional<Currency> WorkerTotals::cashDifference() const
{
    if (cashCompared == 0) return std::nullopt;
    return Currency::checkedSub(handedIn, expected);
}

Year analyse(int yearNumber, QList<ReadClosing> closings, const handedin::HandedInFile& cash)
{
    std::stable_sort(closings.begin(), closings.end(),
                     [](const ReadClosing& a, const ReadClosing& b) { return earlier(a.entry, b.entry); });
    Year year;
    year.year = yearNumber;
    year.cashFile = cash;
    QHash<QString, const handedin::HandedInRecord*> cashByFile;
    for (const handedin::HandedInRecord& r : year.cashFile.records)
        if (r.year == yearNumber) cashByFile.insert(r.fileName.toLower(), &r); // the last record of a closing holds
    year.closings.reserve(closings.size());
    year.records.reserve(closings.size());
    QStringList workers;
    for (ReadClosing& read : closings) {
        const int index = int(year.closings.size());
        ClosingFacts c;
        c.entry = read.entry;
        c.worker = read.entry.worker.trimmed();
        if (const std::optional<QDate> date = read.entry.date()) c.month = date->month();
        else c.month = read.entry.month();
        c.readable = read.closing.has_value();
        if (const handedin::HandedInRecord* r = cashByFile.value(read.entry.fileName.toLower())) c.cash = *r;
        if (c.readable) {
            const QList<ZarasRekord>& records = read.closing->records;
            c.records = int(records.size());
            c.days = read.closing->napok().value_or(0);
            for (const ZarasRekord& r : records) {
                addTo(c.sales, r.Ertek);
                if (std::optional<StockShortage> s = shortageOf(r, index)) {
                    addTo(s->quantity > Currency() ? c.shortageValue : c.surplusValue, s->value);
                    year.shortages.append(std::move(*s));
                }
            }
            year.records.append(std::move(read.closing->records));
        } else {
            year.records.append(QList<ZarasRekord>());
        }
        if (!workers.contains(c.worker, Qt::CaseInsensitive)) workers.append(c.worker);
        year.closings.append(std::move(c));
    }
    sortHungarian(workers);
    year.workers = workers;
    findBreaks(year);
    return year;
}

namespace {

// A file cut inside a record lost part of the closing: it is no closing to
// count, though its whole records could be read.
std::optional<archive::Closing> readWhole(const QString& path, const archive::ClosingEntry& entry)
{
    if (QFileInfo(path).size() % ZarasRekord::Size != 0) return std::nullopt;
    archive::Closing closing{entry, {}};
    if (!closingfiles::readExisting(path, closingfiles::Decode::ForSums, closing.records)) return std::nullopt;
    return closing;
}

} // namespace

Year loadYear(const DataRoot& root, int yearNumber)
{
    const QString yearText = QStringLiteral("%1").arg(yearNumber, 4, 10, QLatin1Char('0'));
    QList<ReadClosing> closings;
    const std::optional<QString> folder = closingfiles::yearFolder(root, yearText);
    const std::optional<QStringList> names = closingfiles::listChecked(root, yearText);
    if (folder && names)
        for (const QString& name : *names) {
            const archive::ClosingEntry entry = archive::entryOf(yearNumber, name);
            closings.append(ReadClosing{entry, readWhole(*folder + u'/' + name, entry)});
        }
    return analyse(yearNumber, std::move(closings), handedin::readHandedIn(root));
}

Account account(const Year& year, const Filter& filter)
{
    Account a;
    QHash<QString, int> rowOf;
    for (const QString& w : year.workers) {
        if (!filter.worker.isEmpty() && !sameWorker(w, filter.worker)) continue;
        rowOf.insert(w.toLower(), int(a.workers.size()));
        WorkerTotals totals;
        totals.worker = w;
        a.workers.append(std::move(totals));
    }
    for (int i = 0; i < year.closings.size(); ++i) {
        const ClosingFacts& c = year.closings.at(i);
        if (!filter.takes(c)) continue;
        WorkerTotals& w = a.workers[rowOf.value(c.worker.toLower())];
        w.closingIndexes.append(i);
        if (!c.readable) {
            a.unreadable.append(i);
            continue;
        }
        ++w.closings;
        w.days += c.days;
        addTo(w.sales, c.sales);
        addTo(w.shortageValue, c.shortageValue);
        addTo(w.surplusValue, c.surplusValue);
        if (c.cash) {
            ++w.cashRecorded;
            if (c.cash->expected) {
                ++w.cashCompared;
                addTo(w.expected, c.cash->expected);
                addTo(w.handedIn, Currency::fromUnits(c.cash->handedIn));
            }
        }
    }
    for (int i = 0; i < year.shortages.size(); ++i)
        if (filter.takes(year.closings.at(year.shortages.at(i).closing))) a.shortages.append(i);
    for (int i = 0; i < year.breaks.size(); ++i) {
        const ContinuityBreak& b = year.breaks.at(i);
        const ClosingFacts& after = year.closings.at(b.after);
        const ClosingFacts& before = year.closings.at(b.before);
        if (filter.month && after.month != filter.month) continue;
        if (!filter.worker.isEmpty() && !sameWorker(after.worker, filter.worker)
            && !sameWorker(before.worker, filter.worker))
            continue;
        a.breaks.append(i);
    }
    return a;
}

QList<WorkerMonths> turnoverByMonth(const Year& year, const QString& worker)
{
    return byWorkerMonth(year, worker, [](int, const ClosingFacts& c) { return std::optional<Currency>(c.sales); });
}

QList<WorkerMonths> shortageByMonth(const Year& year, const QString& worker)
{
    return byWorkerMonth(year, worker,
                         [](int, const ClosingFacts& c) { return Currency::checkedAdd(c.shortageValue, c.surplusValue); });
}

ProductMonths productByMonth(const Year& year, const QString& product, const QString& worker)
{
    const Filter filter{std::nullopt, worker};
    const QString name = product.trimmed();
    ProductMonths out;
    for (int i = 0; i < year.closings.size(); ++i) {
        const ClosingFacts& c = year.closings.at(i);
        const int m = monthIndex(c);
        if (!c.readable || m < 0 || !filter.takes(c)) continue;
        for (const ZarasRekord& r : year.records.at(i)) {
            if (r.Megnevezes.trimmed() != name) continue;
            addTo(out.consumption[m], r.Fogyas);
            if (const std::optional<StockShortage> s = shortageOf(r, i)) addTo(out.shortage[m], s->quantity);
            break;
        }
    }
    return out;
}

QStringList productNames(const Year& year)
{
    QStringList names;
    QSet<QString> seen;
    for (const QList<ZarasRekord>& records : year.records)
        for (const ZarasRekord& r : records) {
            const QString name = r.Megnevezes.trimmed();
            if (!seen.contains(name)) {
                seen.insert(name);
                names.append(name);
            }
        }
    sortHungarian(names);
    return names;
}

} // namespace pultavo::shift
