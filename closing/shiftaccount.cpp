#include "shiftaccount.h"

#include "closingfiles.h"

#include <QCollator>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <algorithm>
#include <vector>

namespace pultavo::closing {

namespace {

// A missing value or a sum that would overflow leaves the total as it was: one unusable amount is
// left out and the rest still adds up.
void addTo(Currency& total, const std::optional<Currency>& value)
{
    if (!value) return;
    if (const std::optional<Currency> sum = Currency::checkedAdd(total, *value)) total = *sum;
}

// What should be there less what is accounted for. With Osszesen 20, Maradvany 5 and Fogyas 12 the
// quantity is 3, a shortage; with Maradvany 9 it is -1, a surplus. A balanced record, or one whose
// sums overflow, gives nothing; if just the multiplication by the price overflows, the quantity is
// still reported, without a value.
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

// Inserting replaces, so the last record of a repeated name stays. The map points into `records`,
// which must outlive it and stay unchanged.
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
    // Quantity and value start out empty and are filled in if the subtraction works. A remainder
    // of 10 followed by an opening of 7 gives 3; followed by 12 it gives -2.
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
    // Names are compared untrimmed, which is stricter than the match by name: a difference in
    // padding merely sends the pair down the slower path.
    if (a.size() != b.size()) return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a.at(i).Megnevezes != b.at(i).Megnevezes) return false;
    return true;
}

// A break arises when the earlier closing's remainder is not the later one's opening stock. It is
// valued at the later closing's price.
void changed(ShiftYear& year, int before, int after, const ZarasRekord& old, const ZarasRekord& r)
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
void compare(ShiftYear& year, int before, int after, const QList<ZarasRekord>& earlier, const QList<ZarasRekord>& later)
{
    using Kind = ContinuityBreak::Kind;
    // Saves building two hash tables for the usual pair. A name held twice is here compared at
    // both of its places.
    if (sameProducts(earlier, later)) {
        for (qsizetype i = 0; i < later.size(); ++i) changed(year, before, after, earlier.at(i), later.at(i));
        return;
    }
    const ByName previous = byName(earlier), current = byName(later);
    for (const ZarasRekord& r : later) {
        const QString name = r.Megnevezes.trimmed();
        // The map holds the address of the name's last record, so for a name at places 2 and 7
        // only the record at 7 passes.
        if (current.value(name) != &r) continue; // a name held twice counts once
        // A product the earlier closing lacks is a break only if it opens with stock; opening at
        // zero, it continues nothing and loses nothing.
        if (const ZarasRekord* old = previous.value(name)) changed(year, before, after, *old, r);
        else if (!r.NyitoKeszlet.isZero())
            year.breaks.append(breakOf(Kind::New, before, after, name, Currency(), r.NyitoKeszlet, r.Egysegar));
    }
    for (const ZarasRekord& r : earlier) {
        const QString name = r.Megnevezes.trimmed();
        // Passed over are the earlier records of a repeated name, products still listed, and those
        // that ended with nothing left to carry over.
        if (previous.value(name) != &r || current.contains(name) || r.Maradvany.isZero()) continue;
        year.breaks.append(breakOf(Kind::Gone, before, after, name, r.Maradvany, Currency(), r.Egysegar));
    }
}

QCollator hungarian()
{
    QCollator collator{QLocale(QLocale::Hungarian, QLocale::Hungary)};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Digits compare as numbers: "2 dl" comes before "10 dl", which plain text order would turn
    // round.
    collator.setNumericMode(true);
    return collator;
}

// Turns months 1 to 12 into places 0 to 11; a missing or impossible month gives -1, which callers
// must test before indexing.
int monthIndex(const ClosingFacts& c) { return c.month && *c.month >= 1 && *c.month <= 12 ? *c.month - 1 : -1; }

// Per worker the filter takes, a value a month.
template <typename Value>
QList<WorkerMonths> byWorkerMonth(const ShiftYear& year, const QString& worker, Value value)
{
    const ShiftFilter filter{std::nullopt, worker};
    QList<WorkerMonths> out;
    // The rows are made before any closing is looked at, so a worker without usable closings still
    // gets one, and the rows follow the order of year.workers.
    for (const QString& w : year.workers)
        if (filter.worker.isEmpty() || sameWorker(w, filter.worker)) out.append(WorkerMonths{w, {}});
    for (int i = 0; i < year.closings.size(); ++i) {
        const ClosingFacts& c = year.closings.at(i);
        const int m = monthIndex(c);
        // A closing that could not be read has no sums to give, and one without a month has no
        // column to go into.
        if (!c.readable || m < 0 || !filter.takes(c)) continue;
        for (WorkerMonths& wm : out)
            if (sameWorker(wm.worker, c.worker)) addTo(wm.values[m], value(i, c));
    }
    return out;
}

} // namespace

bool sameWorker(const QString& a, const QString& b)
{
    // Views, not trimmed copies: a cut compares thousands of names.
    return QStringView(a).trimmed().compare(QStringView(b).trimmed(), Qt::CaseInsensitive) == 0;
}

void sortHungarian(QStringList& names)
{
    // Made once for the whole sort, as setting up a collator costs far more than a comparison.
    const QCollator collator = hungarian();
    std::stable_sort(names.begin(), names.end(),
                     [&](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
}

bool ShiftFilter::takes(const ClosingFacts& closing) const
{
    // Both sides are optional: a closing whose month is unknown differs from any month asked for
    // and is refused.
    if (month && closing.month != month) return false;
    return worker.isEmpty() || sameWorker(closing.worker, worker);
}

std::optional<Currency> WorkerTotals::cashDifference() const
{
    // Nothing compared is not the same as no difference, hence no value instead of zero. Otherwise
    // a negative result means too little was handed in: 95 against an expected 100 gives -5.
    if (cashCompared == 0) return std::nullopt;
    return Currency::checkedSub(handedIn, expected);
}

namespace {

// The analysis built one closing at a time, in time order. Of the records
// only the few numbers of each ProductLine stay, and the whole records of
// the closing before, for the breaks of continuity: the closing before is
// the last readable one that held records, and after an unreadable closing
// there is none.
class Analysis {
public:
    Analysis(int yearNumber, const HandedInFile& cash)
    {
        year_.year = yearNumber;
        year_.cashFile = cash;
        // Keyed in lower case, as add() looks it up, so the letter case of a file name does not
        // matter.
        for (const HandedInRecord& r : year_.cashFile.records)
            if (r.year == yearNumber) cashByFile_.insert(r.fileName.toLower(), r); // the last record of a closing holds
    }

    // Must be called in time order, since breaks are told against the call before. An unreadable
    // closing is added as well, with an empty list of lines, so that year_.closings and
    // year_.lines keep matching positions.
    void add(const ClosingEntry& entry, const std::optional<Closing>& closing)
    {
        // The position this closing will take when appended below; shortages, breaks and metIn_
        // record it beforehand.
        const int index = int(year_.closings.size());
        ClosingFacts c;
        c.entry = entry;
        c.worker = entry.worker.trimmed();
        if (const std::optional<QDate> date = entry.date()) c.month = date->month();
        else c.month = entry.month();
        c.readable = closing.has_value();
        if (const auto cash = cashByFile_.constFind(entry.fileName.toLower()); cash != cashByFile_.constEnd())
            c.cash = *cash;
        QList<ProductLine> lines;
        if (c.readable) {
            const QList<ZarasRekord>& records = closing->records;
            c.records = int(records.size());
            c.days = closing->napok().value_or(0);
            lines.reserve(records.size());
            for (qsizetype i = 0; i < records.size(); ++i) {
                const ZarasRekord& r = records.at(i);
                addTo(c.sales, r.Ertek);
                // productAt has to run before metIn_ is used: for a new name it adds the element
                // read next.
                ProductLine line{productAt(i, r.Megnevezes.trimmed()), false, r.Fogyas, r.Ertek, Currency()};
                // If the product was last met in this very closing, the line repeats it. A new
                // product holds -1, which equals no position.
                line.repeated = metIn_[std::size_t(line.product)] == index;
                metIn_[std::size_t(line.product)] = index;
                if (std::optional<StockShortage> s = shortageOf(r, index)) {
                    line.shortage = s->quantity;
                    // shortageOf never returns a zero quantity, so whatever is not above zero is a
                    // surplus.
                    addTo(s->quantity > Currency() ? c.shortageValue : c.surplusValue, s->value);
                    year_.shortages.append(std::move(*s));
                }
                lines.append(line);
            }
            // An unreadable closing leaves the older lines in place; productAt checks the name, so
            // outdated lines cost a lookup but give no wrong number.
            lastLines_ = lines;
        }
        year_.lines.append(std::move(lines));
        // The spelling met first stands for the worker; later ones differing in letter case add no
        // further entry.
        if (!workers_.contains(c.worker, Qt::CaseInsensitive)) workers_.append(c.worker);
        year_.closings.append(std::move(c));
        if (!closing) {
            // If closing 5 is readable but empty, closing 6 is compared with 4; if 5 is
            // unreadable, 6 is compared with nothing, as what happened in between is unknown.
            before_ = -1;
        } else if (!closing->records.isEmpty()) {
            // Has to come before the two assignments below, which replace the earlier closing with
            // this one.
            if (before_ >= 0) compare(year_, before_, index, previous_, closing->records);
            before_ = index;
            previous_ = closing->records;
        }
    }

    ShiftYear finish()
    {
        // Sorted only now, when all the workers are known. The year is moved out, so finish() is
        // the last call an Analysis can take.
        sortHungarian(workers_);
        year_.workers = workers_;
        previous_.clear();
        return std::move(year_);
    }

private:
    // The number of a trimmed name: mostly the one at the same place in
    // the closing before, as the next closing lists the same products.
    int productAt(qsizetype place, const QString& name)
    {
        if (place < lastLines_.size()) {
            const int there = lastLines_.at(place).product;
            if (year_.products.at(there) == name) return there;
        }
        const auto known = numbers_.constFind(name);
        if (known != numbers_.constEnd()) return *known;
        // A product's number is its place in year_.products; that list, numbers_ and metIn_ must
        // grow together.
        const int number = int(year_.products.size());
        year_.products.append(name);
        numbers_.insert(name, number);
        metIn_.push_back(-1);
        return number;
    }

    ShiftYear year_;
    QHash<QString, HandedInRecord> cashByFile_;
    QHash<QString, int> numbers_;   // into year_.products
    QList<ProductLine> lastLines_;  // of the last readable closing
    std::vector<int> metIn_;        // by product number: the closing it was last met in
    QList<ZarasRekord> previous_;   // the records of the closing before
    // The position of the closing previous_ belongs to, or -1 when there is none to compare with.
    int before_ = -1;
    QStringList workers_;
};

// A file cut inside a record lost part of the closing: it is no closing to
// count, though its whole records could be read.
std::optional<Closing> readWhole(const QString& path, const ClosingEntry& entry)
{
    // A missing file has size 0 here and passes this test; the read below then decides.
    if (QFileInfo(path).size() % ZarasRekord::Size != 0) return std::nullopt;
    Closing closing{entry, {}};
    if (!readExistingClosing(path, ClosingDecode::ForSums, closing.records)) return std::nullopt;
    return closing;
}

} // namespace

ShiftYear analyseShifts(int yearNumber, QList<ReadClosing> closings, const HandedInFile& cash)
{
    Analysis analysis(yearNumber, cash);
    const auto timeOf = [](const ReadClosing& r) {
        const bool dated = r.closing && !r.closing->records.isEmpty();
        return closingTime(r.entry, dated ? std::optional(r.closing->records.first().ZarasDatum) : std::nullopt);
    };
    for (const ReadClosing& read : inOrderMade(std::move(closings), timeOf)) analysis.add(read.entry, read.closing);
    return analysis.finish();
}

ShiftYear loadShiftYear(const DataRoot& root, int yearNumber)
{
    const QString yearText = QStringLiteral("%1").arg(yearNumber, 4, 10, QLatin1Char('0'));
    const std::optional<QString> folder = yearFolder(root, yearText);
    Analysis analysis(yearNumber, readHandedIn(root));
    if (folder)
        for (const ClosingEntry& entry : lista2Feltoltes(root, yearText).entries) // in the order they were made
            analysis.add(entry, readWhole(*folder + u'/' + entry.fileName, entry));
    return analysis.finish();
}

ShiftAccount shiftAccount(const ShiftYear& year, const ShiftFilter& filter)
{
    ShiftAccount a;
    QHash<QString, int> rowOf;
    for (const QString& w : year.workers) {
        if (!filter.worker.isEmpty() && !sameWorker(w, filter.worker)) continue;
        rowOf.insert(w.toLower(), int(a.workers.size()));
        WorkerTotals totals;
        totals.worker = w;
        a.workers.append(std::move(totals));
    }
    // Each closing's cut once: the shortages and breaks name closings again and again.
    const ShiftFilter anyMonth{std::nullopt, filter.worker};
    std::vector<bool> taken(std::size_t(year.closings.size())), byWorker(std::size_t(year.closings.size()));
    for (qsizetype i = 0; i < year.closings.size(); ++i) {
        taken[std::size_t(i)] = filter.takes(year.closings.at(i));
        byWorker[std::size_t(i)] = anyMonth.takes(year.closings.at(i));
    }
    for (int i = 0; i < year.closings.size(); ++i) {
        const ClosingFacts& c = year.closings.at(i);
        if (!taken[std::size_t(i)]) continue;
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
        if (taken[std::size_t(year.shortages.at(i).closing)]) a.shortages.append(i);
    for (int i = 0; i < year.breaks.size(); ++i) {
        const ContinuityBreak& b = year.breaks.at(i);
        if (filter.month && year.closings.at(b.after).month != filter.month) continue;
        if (!byWorker[std::size_t(b.after)] && !byWorker[std::size_t(b.before)]) continue;
        a.breaks.append(i);
    }
    return a;
}

QList<WorkerMonths> turnoverByMonth(const ShiftYear& year, const QString& worker)
{
    return byWorkerMonth(year, worker, [](int, const ClosingFacts& c) { return std::optional<Currency>(c.sales); });
}

QList<WorkerMonths> shortageByMonth(const ShiftYear& year, const QString& worker)
{
    // Surpluses normally carry a negative value and offset shortages: 500 and -200 give 300.
    return byWorkerMonth(year, worker,
                         [](int, const ClosingFacts& c) { return Currency::checkedAdd(c.shortageValue, c.surplusValue); });
}

ProductMonths productByMonth(const ShiftYear& year, const QString& product, const QString& worker)
{
    const ShiftFilter filter{std::nullopt, worker};
    ProductMonths out;
    // The trimmed name must match exactly, letter case included; an unknown product gives a result
    // with nothing added.
    const int number = int(year.products.indexOf(product.trimmed()));
    if (number < 0) return out;
    // The product mostly stands where it stood in the closing before.
    qsizetype place = 0;
    for (int i = 0; i < year.closings.size(); ++i) {
        const ClosingFacts& c = year.closings.at(i);
        const int m = monthIndex(c);
        if (!c.readable || m < 0 || !filter.takes(c)) continue;
        const QList<ProductLine>& lines = year.lines.at(i);
        // Repeated lines are refused, so a product listed twice in a closing counts once, by its
        // first record.
        const auto first = [number](const ProductLine& line) { return line.product == number && !line.repeated; };
        // `place` comes from an earlier closing, perhaps a longer one or one without the product,
        // so the range is tested before the line is looked at.
        if (place >= lines.size() || !first(lines.at(place)))
            place = std::find_if(lines.cbegin(), lines.cend(), first) - lines.cbegin();
        if (place == lines.size()) continue;
        addTo(out.consumption[m], lines.at(place).fogyas);
        addTo(out.shortage[m], lines.at(place).shortage);
    }
    return out;
}

QStringList productNames(const ShiftYear& year)
{
    // Sorts a copy: the order of year.products is the numbering that the product lines refer to.
    QStringList names = year.products;
    sortHungarian(names);
    return names;
}

} // namespace pultavo::closing
