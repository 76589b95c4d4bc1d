#include "shifttext.h"

#include "core/numtext.h"

namespace pultavo::closing {

namespace {

ShiftCell text(const QString& t) { return ShiftCell{t, std::nullopt}; }
ShiftCell count(int n) { return ShiftCell{QString::number(n), double(n)}; }
ShiftCell money(const std::optional<Currency>& c)
{
    if (!c) return ShiftCell{QString(), std::nullopt};
    return ShiftCell{forintText(*c), c->toDouble()};
}
ShiftCell amount(Currency c) { return ShiftCell{quantityText(c), c.toDouble()}; }

ShiftTable table(QStringList headers, QList<bool> numeric)
{
    ShiftTable t;
    t.headers = std::move(headers);
    t.numeric = std::move(numeric);
    return t;
}

// closingWhen() of the year's closings, each formatted once for a table.
class When {
public:
    explicit When(const ShiftYear& year) : year_(year), texts_(year.closings.size()) {}
    const QString& operator()(int closing)
    {
        QString& text = texts_[closing];
        if (text.isEmpty()) text = closingWhen(year_.closings.at(closing).entry);
        return text;
    }

private:
    const ShiftYear& year_;
    QStringList texts_;
};

QString breakKind(ContinuityBreak::Kind kind)
{
    switch (kind) {
    case ContinuityBreak::Kind::Changed: return QStringLiteral("eltér");
    case ContinuityBreak::Kind::Gone: return QStringLiteral("törölve");
    case ContinuityBreak::Kind::New: return QStringLiteral("új");
    }
    return QString();
}

} // namespace

QString forintText(Currency amount) { return formatNumber(amount, Pattern::WholeThousands) + QStringLiteral(" Ft"); }

QString quantityText(Currency amount) { return formatNumber(amount, Pattern::Grouped2); }

QString monthName(int month)
{
    static const char* const names[] = {"január", "február", "március",    "április", "május",    "június",
                                        "július", "augusztus", "szeptember", "október", "november", "december"};
    return month >= 1 && month <= 12 ? QString::fromUtf8(names[month - 1]) : QString();
}

QString closingWhen(const ClosingEntry& entry)
{
    const std::optional<QDate> date = entry.date();
    if (!date) return entry.fileName;
    QString when = date->toString(QStringLiteral("yyyy.MM.dd."));
    if (const std::optional<QTime> time = entry.time()) when += u' ' + time->toString(QStringLiteral("HH:mm"));
    return when;
}

QString periodTitle(int year, const ShiftFilter& filter)
{
    QString title = QString::number(year) + u'.';
    if (filter.month) title += u' ' + monthName(*filter.month);
    title += QStringLiteral(" – ") + (filter.worker.isEmpty() ? QStringLiteral("minden dolgozó") : filter.worker);
    return title;
}

ShiftTable workerTable(const ShiftYear& year, const ShiftAccount& shiftAccount)
{
    Q_UNUSED(year);
    ShiftTable t = table({QStringLiteral("Dolgozó"), QStringLiteral("Zárások"), QStringLiteral("Napok"),
                     QStringLiteral("Eladási érték"), QStringLiteral("Várt készpénz"),
                     QStringLiteral("Átadott készpénz"), QStringLiteral("Készpénz különbözet"),
                     QStringLiteral("Hiány értéke"), QStringLiteral("Többlet értéke")},
                    {false, true, true, true, true, true, true, true, true});
    for (const WorkerTotals& w : shiftAccount.workers) {
        const bool recorded = w.cashCompared > 0;
        t.rows.append(QList<ShiftCell>{text(w.worker), count(w.closings), count(w.days), money(w.sales),
                       money(recorded ? std::optional(w.expected) : std::nullopt),
                       money(recorded ? std::optional(w.handedIn) : std::nullopt), money(w.cashDifference()),
                       money(w.shortageValue), money(w.surplusValue)});
        t.closings.append(w.closingIndexes);
    }
    return t;
}

ShiftTable shortageTable(const ShiftYear& year, const ShiftAccount& shiftAccount)
{
    ShiftTable t = table({QStringLiteral("Zárás"), QStringLiteral("Dolgozó"), QStringLiteral("Megnevezés"),
                     QStringLiteral("Hiány"), QStringLiteral("Egységár"), QStringLiteral("Érték")},
                    {false, false, false, true, true, true});
    When when(year);
    for (int i : shiftAccount.shortages) {
        const StockShortage& s = year.shortages.at(i);
        const ClosingFacts& c = year.closings.at(s.closing);
        t.rows.append(QList<ShiftCell>{ShiftCell{when(s.closing), double(s.closing)}, text(c.worker), text(s.product),
                       amount(s.quantity), money(s.price), money(s.value)});
        t.closings.append(QList<int>{s.closing});
    }
    return t;
}

ShiftTable breakTable(const ShiftYear& year, const ShiftAccount& shiftAccount)
{
    ShiftTable t = table({QStringLiteral("Megnevezés"), QStringLiteral("Eset"), QStringLiteral("Előző zárás"),
                     QStringLiteral("Előző dolgozó"), QStringLiteral("Maradvány"), QStringLiteral("Zárás"),
                     QStringLiteral("Dolgozó"), QStringLiteral("Nyitó"), QStringLiteral("Hiány"),
                     QStringLiteral("Érték")},
                    {false, false, false, false, true, false, false, true, true, true});
    When when(year);
    for (int i : shiftAccount.breaks) {
        const ContinuityBreak& b = year.breaks.at(i);
        const ClosingFacts& before = year.closings.at(b.before);
        const ClosingFacts& after = year.closings.at(b.after);
        t.rows.append(QList<ShiftCell>{text(b.product), text(breakKind(b.kind)), ShiftCell{when(b.before), double(b.before)},
                       text(before.worker), amount(b.remainderBefore), ShiftCell{when(b.after), double(b.after)},
                       text(after.worker), amount(b.openingAfter), amount(b.quantity), money(b.value)});
        t.closings.append(QList<int>{b.before, b.after});
    }
    return t;
}

ShiftTable problemTable(const ShiftYear& year, const ShiftAccount& shiftAccount)
{
    ShiftTable t = table({QStringLiteral("Fájl"), QStringLiteral("Hiba")}, {false, false});
    for (int i : shiftAccount.unreadable) {
        t.rows.append(QList<ShiftCell>{text(year.closings.at(i).entry.fileName),
                       text(QStringLiteral("a zárás nem olvasható, kimarad az összegekből"))});
        t.closings.append(QList<int>{i});
    }
    if (year.cashFile.unreadable) {
        t.rows.append(QList<ShiftCell>{text(year.cashFile.path), text(QStringLiteral("az átadott készpénzek fájlja nem olvasható"))});
        t.closings.append(QList<int>{});
    }
    for (int n : year.cashFile.broken) {
        t.rows.append(QList<ShiftCell>{text(year.cashFile.path),
                       text(QStringLiteral("az átadott készpénzek fájljának %1. rekordja hibás").arg(n))});
        t.closings.append(QList<int>{});
    }
    return t;
}

ShiftTable closingTable(const ShiftYear& year, const QList<int>& closings)
{
    ShiftTable t = table({QStringLiteral("Zárás"), QStringLiteral("Dolgozó"), QStringLiteral("Fájlnév"),
                     QStringLiteral("Napok"), QStringLiteral("Eladási érték"), QStringLiteral("Átadott készpénz")},
                    {false, false, false, true, true, true});
    for (int i : closings) {
        const ClosingFacts& c = year.closings.at(i);
        if (!c.readable) {
            t.rows.append(QList<ShiftCell>{ShiftCell{closingWhen(c.entry), double(i)}, text(c.worker), text(c.entry.fileName),
                           text(QStringLiteral("nem olvasható")), text(QString()), text(QString())});
        } else {
            t.rows.append(QList<ShiftCell>{ShiftCell{closingWhen(c.entry), double(i)}, text(c.worker), text(c.entry.fileName),
                           count(c.days), money(c.sales),
                           money(c.cash ? Currency::fromUnits(c.cash->handedIn) : std::nullopt)});
        }
        t.closings.append(QList<int>{i});
    }
    return t;
}

QString summaryLine(const ShiftAccount& a)
{
    int read = 0;
    for (const WorkerTotals& w : a.workers) read += w.closings;
    return QStringLiteral("Zárások: %1 beolvasva, %2 olvashatatlan   Hiányos tétel: %3   Folytonossági eltérés: %4")
        .arg(read)
        .arg(a.unreadable.size())
        .arg(a.shortages.size())
        .arg(a.breaks.size());
}

} // namespace pultavo::closing
