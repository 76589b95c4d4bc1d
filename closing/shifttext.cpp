/*
 * Turns a worked-out shift account into tables of cells, which pair a Hungarian text with the
 * number it sorts by and the value an export stores. The small cell makers at the top fix how a
 * text, count, sum of money, quantity or closing time looks, and the table builders put rows
 * together from them. An account holds indexes into the year's lists, so a builder needs the very
 * year the account was cut from. Builders add to rows and closings in step, one entry each per
 * row, so that the same position in both lists means the same row.
 */
#include "shifttext.h"

#include "core/numtext.h"

namespace pultavo::closing {

namespace {

// A closing's time, sorted by its place in the year.
ShiftCell closingCell(const QString& shown, const ClosingEntry& entry, int closing)
{
    // The index serves as the sort number because the year's closings stand in the order they were
    // made. A closing whose name tells no date therefore still sorts into its place, though its
    // text is a file name and its time is invalid.
    return ShiftCell{shown, double(closing), std::nullopt, 0, false, closingDateTime(entry)};
}

// The cells of the year's closings (closingWhen() and the time), each made
// once for a table: a table lists a closing in many rows.
class When {
public:
    // Keeps a reference to the year, which must outlive this object, and one empty slot per
    // closing. The slots are never added to or removed later, so an index into the year's closings
    // is also the index of its slot.
    explicit When(const ShiftYear& year) : year_(year), cells_(year.closings.size()) {}
    const ShiftCell& operator()(int closing)
    {
        // Taken by reference so that the cell made below stays in its slot; the next row naming
        // this closing skips the formatting.
        std::optional<ShiftCell>& cell = cells_[closing];
        if (!cell) {
            const ClosingEntry& entry = year_.closings.at(closing).entry;
            cell = closingCell(closingWhen(entry), entry, closing);
        }
        return *cell;
    }

private:
    const ShiftYear& year_;
    QList<std::optional<ShiftCell>> cells_;
};

QString breakKind(ContinuityBreak::Kind kind)
{
    // There is no default branch, so a compiler can warn when a new kind is added without a text.
    // The empty string after the switch serves only a value outside the enumeration.
    switch (kind) {
    case ContinuityBreak::Kind::Changed: return QStringLiteral("eltér");
    case ContinuityBreak::Kind::Gone: return QStringLiteral("törölve");
    case ContinuityBreak::Kind::New: return QStringLiteral("új");
    }
    return QString();
}

} // namespace

ShiftCell textCell(const QString& t) { return ShiftCell{t, std::nullopt, std::nullopt, 0, false, {}}; }

ShiftCell orderedTextCell(const QString& t, double order)
{
    return ShiftCell{t, order, std::nullopt, 0, false, {}};
}

ShiftCell countCell(int n) { return ShiftCell{QString::number(n), double(n), Currency::fromUnits(n), 0, false, {}}; }

ShiftCell moneyCell(const std::optional<Currency>& c)
{
    // Nothing becomes a cell without number or value, which keeps an unknown amount apart from a
    // real zero: a zero amount goes on to the line below and gets a money cell.
    if (!c) return textCell(QString());
    // Only the text is rounded to whole forints. Sorting and export use the amount itself, so two
    // cells that read the same can still sort apart.
    return ShiftCell{forintText(*c), c->toDouble(), c, 0, true, {}};
}

ShiftCell amountCell(Currency c) { return ShiftCell{quantityText(c), c.toDouble(), c, 2, false, {}}; }

ShiftTable shiftTable(QStringList headers, QList<bool> numeric)
{
    ShiftTable t;
    t.headers = std::move(headers);
    t.numeric = std::move(numeric);
    return t;
}

QString forintText(Currency amount) { return formatNumber(amount, Pattern::WholeThousands) + QStringLiteral(" Ft"); }

QString quantityText(Currency amount) { return formatNumber(amount, Pattern::Grouped2); }

QString monthName(int month)
{
    static const char* const names[] = {"január", "február", "március",    "április", "május",    "június",
                                        "július", "augusztus", "szeptember", "október", "november", "december"};
    // The range is tested before the array is indexed: 1 reads names[0], 12 reads names[11], and 0
    // or 13 gives an empty string.
    return month >= 1 && month <= 12 ? QString::fromUtf8(names[month - 1]) : QString();
}

QString closingWhen(const ClosingEntry& entry)
{
    const std::optional<QDate> date = entry.date();
    if (!date) return entry.fileName;
    QString when = date->toString(QStringLiteral("yyyy.MM.dd."));
    // A name with a date but no time shows the date alone, while closingDateTime() gives midnight
    // for it.
    if (const std::optional<QTime> time = entry.time()) when += u' ' + time->toString(QStringLiteral("HH:mm"));
    return when;
}

QDateTime closingDateTime(const ClosingEntry& entry)
{
    const std::optional<QDate> date = entry.date();
    if (!date) return {};
    return QDateTime(*date, entry.time().value_or(QTime(0, 0)), Qt::UTC);
}

QString periodTitle(int year, const ShiftFilter& filter)
{
    QString title = QString::number(year) + u'.';
    if (filter.month) title += u' ' + monthName(*filter.month);
    // With year 2026, no month and no worker the title becomes "2026. – minden dolgozó".
    title += QStringLiteral(" – ") + (filter.worker.isEmpty() ? QStringLiteral("minden dolgozó") : filter.worker);
    return title;
}

ShiftTable workerTable(const ShiftYear& year, const ShiftAccount& shiftAccount)
{
    Q_UNUSED(year);
    ShiftTable t = shiftTable({QStringLiteral("Dolgozó"), QStringLiteral("Zárások"), QStringLiteral("Napok"),
                     QStringLiteral("Eladási érték"), QStringLiteral("Várt készpénz"),
                     QStringLiteral("Átadott készpénz"), QStringLiteral("Készpénz különbözet"),
                     QStringLiteral("Hiány értéke"), QStringLiteral("Többlet értéke")},
                    {false, true, true, true, true, true, true, true, true});
    for (const WorkerTotals& w : shiftAccount.workers) {
        // When no record could be compared, the two sums are totals of nothing, so both cells stay
        // blank instead of showing zero. A worker can have handed-in records and still get blanks
        // here, if the expected cash is known for none of them.
        const bool recorded = w.cashCompared > 0;
        t.rows.append(QList<ShiftCell>{textCell(w.worker), countCell(w.closings), countCell(w.days), moneyCell(w.sales),
                       moneyCell(recorded ? std::optional(w.expected) : std::nullopt),
                       moneyCell(recorded ? std::optional(w.handedIn) : std::nullopt), moneyCell(w.cashDifference()),
                       moneyCell(w.shortageValue), moneyCell(w.surplusValue)});
        t.closings.append(w.closingIndexes);
    }
    return t;
}

ShiftTable shortageTable(const ShiftYear& year, const ShiftAccount& shiftAccount)
{
    ShiftTable t = shiftTable({QStringLiteral("Zárás"), QStringLiteral("Dolgozó"), QStringLiteral("Megnevezés"),
                     QStringLiteral("Hiány"), QStringLiteral("Egységár"), QStringLiteral("Érték")},
                    {false, false, false, true, true, true});
    // One cache for the whole table, since a closing with several short products appears in as
    // many rows.
    When when(year);
    for (int i : shiftAccount.shortages) {
        const StockShortage& s = year.shortages.at(i);
        const ClosingFacts& c = year.closings.at(s.closing);
        t.rows.append(QList<ShiftCell>{when(s.closing), textCell(c.worker), textCell(s.product),
                       amountCell(s.quantity), moneyCell(s.price), moneyCell(s.value)});
        t.closings.append(QList<int>{s.closing});
    }
    return t;
}

ShiftTable breakTable(const ShiftYear& year, const ShiftAccount& shiftAccount)
{
    ShiftTable t = shiftTable({QStringLiteral("Megnevezés"), QStringLiteral("Eset"), QStringLiteral("Előző zárás"),
                     QStringLiteral("Előző dolgozó"), QStringLiteral("Maradvány"), QStringLiteral("Zárás"),
                     QStringLiteral("Dolgozó"), QStringLiteral("Nyitó"), QStringLiteral("Hiány"),
                     QStringLiteral("Érték")},
                    {false, false, false, false, true, false, false, true, true, true});
    When when(year);
    for (int i : shiftAccount.breaks) {
        const ContinuityBreak& b = year.breaks.at(i);
        const ClosingFacts& before = year.closings.at(b.before);
        const ClosingFacts& after = year.closings.at(b.after);
        // A remainder of 10 followed by an opening of 8 gives a quantity of 2, stock missing; an
        // opening of 12 gives -2.
        t.rows.append(QList<ShiftCell>{textCell(b.product), textCell(breakKind(b.kind)), when(b.before),
                       textCell(before.worker), amountCell(b.remainderBefore), when(b.after),
                       textCell(after.worker), amountCell(b.openingAfter), amountCell(b.quantity), moneyCell(b.value)});
        // Both closings stand behind the row, the earlier one first.
        t.closings.append(QList<int>{b.before, b.after});
    }
    return t;
}

ShiftTable problemTable(const ShiftYear& year, const ShiftAccount& shiftAccount)
{
    ShiftTable t = shiftTable({QStringLiteral("Fájl"), QStringLiteral("Hiba")}, {false, false});
    for (int i : shiftAccount.unreadable) {
        t.rows.append(QList<ShiftCell>{textCell(year.closings.at(i).entry.fileName),
                       textCell(QStringLiteral("a zárás nem olvasható, kimarad az összegekből"))});
        t.closings.append(QList<int>{i});
    }
    // The cash file's troubles come from the year and not from the account, so they are listed
    // whatever month or worker is chosen. No closing belongs to them, hence the empty list that
    // keeps closings in step with rows.
    if (year.cashFile.unreadable) {
        t.rows.append(QList<ShiftCell>{textCell(year.cashFile.path), textCell(QStringLiteral("az átadott készpénzek fájlja nem olvasható"))});
        t.closings.append(QList<int>{});
    }
    for (int n : year.cashFile.broken) {
        t.rows.append(QList<ShiftCell>{textCell(year.cashFile.path),
                       textCell(QStringLiteral("az átadott készpénzek fájljának %1. rekordja hibás").arg(n))});
        t.closings.append(QList<int>{});
    }
    return t;
}

ShiftTable closingTable(const ShiftYear& year, const QList<int>& closings)
{
    ShiftTable t = shiftTable({QStringLiteral("Zárás"), QStringLiteral("Dolgozó"), QStringLiteral("Fájlnév"),
                     QStringLiteral("Napok"), QStringLiteral("Eladási érték"), QStringLiteral("Átadott készpénz")},
                    {false, false, false, true, true, true});
    for (int i : closings) {
        const ClosingFacts& c = year.closings.at(i);
        // Worker and file name are still known for an unreadable closing. The note takes the days
        // column, and the sums stay blank because zeros would look like real figures.
        if (!c.readable) {
            t.rows.append(QList<ShiftCell>{closingCell(closingWhen(c.entry), c.entry, i), textCell(c.worker), textCell(c.entry.fileName),
                           textCell(QStringLiteral("nem olvasható")), textCell(QString()), textCell(QString())});
        } else {
            t.rows.append(QList<ShiftCell>{closingCell(closingWhen(c.entry), c.entry, i), textCell(c.worker), textCell(c.entry.fileName),
                           countCell(c.days), moneyCell(c.sales),
                           moneyCell(c.cash ? Currency::fromUnits(c.cash->handedIn) : std::nullopt)});
        }
        t.closings.append(QList<int>{i});
    }
    return t;
}

QString summaryLine(const ShiftAccount& a)
{
    int read = 0;
    // Each worker's row counts its own closings, so rows of 20 and 11 give 31 read.
    for (const WorkerTotals& w : a.workers) read += w.closings;
    return QStringLiteral("Zárások: %1 beolvasva, %2 olvashatatlan   Hiányos tétel: %3   Folytonossági eltérés: %4")
        .arg(read)
        .arg(a.unreadable.size())
        .arg(a.shortages.size())
        .arg(a.breaks.size());
}

} // namespace pultavo::closing
