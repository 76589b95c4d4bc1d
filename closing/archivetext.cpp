/*
 * Turns the numbers of the archive's views into the strings that the list, the labels and the
 * exports show, keeping nothing between calls. cellText settles the columns that read alike in all
 * views, then passes the rest to singleCell or turnoverCell. cellValue mirrors that choice with
 * numbers, so a change to which cells go blank has to be made in both. shownTexts and exportTitle
 * share periodText for the label's dates.
 */
#include "archivetext.h"

#include "shifttext.h"

#include "closingfiles.h"
#include "core/numtext.h"
#include "core/oledate.h"

namespace pultavo::closing {

namespace {

QString grouped(Currency value) { return rightAligned(formatNumber(value, Pattern::Grouped2Hash)); }
QString price(Currency value) { return rightAligned(formatNumber(value, Pattern::NoInt2)); }
QString ifNotZero(Currency value, const QString& text) { return value.isZero() ? blankCell() : text; }

QString singleCell(const ProductRow& row, int column)
{
    switch (column) {
    case ColNyito: return row.nyito.isZero() ? rightAligned(QStringLiteral("0")) : grouped(row.nyito);
    case ColVetelezes: return ifNotZero(row.vetelezes, grouped(row.vetelezes));
    // The date hangs on vetelezes, not on itself: with that at zero vetelezesDatum carries no
    // meaning, so it is not converted.
    case ColDatum: return row.vetelezes.isZero() ? blankCell() : shortDate(oleDateToDate(row.vetelezesDatum));
    case ColOsszesen: return ifNotZero(row.osszesen, grouped(row.osszesen));
    case ColMarad: return grouped(row.maradvany);
    case ColFogyas: return ifNotZero(row.fogyas, grouped(row.fogyas));
    case ColErtek: {
        // A missing value counts as zero and so gives a blank cell, unlike turnoverValue, which
        // recomputes it.
        const Currency ertek = row.ertek.value_or(Currency());
        return ifNotZero(ertek, price(ertek));
    }
    default: return blankCell();
    }
}

// The value of a turnover row is not right-aligned; one beyond the Currency
// range is still shown, from floating point.
QString turnoverValue(const ProductRow& row)
{
    // An empty ertek means the product would not fit a Currency, so fogyas and egysegar are
    // multiplied as doubles; this test must come before *row.ertek is read below.
    if (!row.ertek) return formatNumber(row.fogyas.toDouble() * row.egysegar.toDouble(), Pattern::NoInt2);
    return ifNotZero(*row.ertek, formatNumber(*row.ertek, Pattern::NoInt2));
}

QString turnoverCell(const ProductRow& row, int column)
{
    switch (column) {
    case ColFogyas: return ifNotZero(row.fogyas, boxForm(row.fogyas));
    case ColErtek: return turnoverValue(row);
    default: return blankCell(); // the stock columns
    }
}

std::optional<Currency> shownIfNotZero(Currency value)
{
    if (value.isZero()) return std::nullopt;
    return value;
}

} // namespace

QString archiveColumnHeader(int column)
{
    static const char* const Headers[ColumnCount] = {"Megnevezés", "Nyitó", "Vételezés", "Dátum", "Összesen",
                                                     "Marad", "Fogyás", "Egys.ár", "Érték", "rec"};
    // The range test comes before the index, so -1 or ColumnCount gives an empty string instead of
    // a read outside the array.
    return column >= 0 && column < ColumnCount ? QString::fromUtf8(Headers[column]) : QString();
}

QString blankCell() { return QStringLiteral(" "); }

QString rightAligned(const QString& text)
{
    // Five characters get four in front, nine or more stay whole, and an empty text stays empty
    // rather than becoming a cell of blanks.
    return text.size() >= 1 && text.size() <= 8 ? padLeft(text, 9) : text;
}

QString cellText(ViewKind kind, const ProductRow& row, int column)
{
    switch (column) {
    case ColMegnevezes: return row.name;
    case ColEgysar: return ifNotZero(row.egysegar, price(row.egysegar));
    case ColRec: return QString::number(row.rec);
    default: return kind == ViewKind::Single ? singleCell(row, column) : turnoverCell(row, column);
    }
}

std::optional<Currency> cellValue(ViewKind kind, const ProductRow& row, int column)
{
    const bool single = kind == ViewKind::Single;
    switch (column) {
    // The opening and remaining stock keep a zero as a number because their cells show it; the
    // columns that go blank at zero return nothing through shownIfNotZero.
    case ColNyito: return single ? std::optional<Currency>(row.nyito) : std::nullopt;
    case ColVetelezes: return single ? shownIfNotZero(row.vetelezes) : std::nullopt;
    case ColOsszesen: return single ? shownIfNotZero(row.osszesen) : std::nullopt;
    case ColMarad: return single ? std::optional<Currency>(row.maradvany) : std::nullopt;
    case ColFogyas: return shownIfNotZero(row.fogyas);
    case ColEgysar: return shownIfNotZero(row.egysegar);
    // A turnover value beyond the Currency range has a text in cellText but no number here.
    case ColErtek: return row.ertek ? shownIfNotZero(*row.ertek) : std::nullopt;
    default: return std::nullopt;
    }
}

QString dateText(const ClosingEntry& entry)
{
    // Year 2026 with the digits "03052207" gives "2026.03.05."; the hour and minute are left out.
    return closingDatum(QStringLiteral("%1").arg(entry.year, 4, 10, QLatin1Char('0')), entry.digits);
}

QString periodText(const Period& period)
{
    switch (period.kind) {
    case Period::Kind::Closing: return period.first ? dateText(*period.first) : QString();
    case Period::Kind::Range:
        // The closing taken last stands in front. An end that is not set leaves its side empty,
        // but the dash stays.
        return (period.last ? dateText(*period.last) : QString()) + QStringLiteral(" - ")
            + (period.first ? dateText(*period.first) : QString());
    case Period::Kind::Blank: break;
    }
    return QString(10, u' ');
}

QString daysText(const std::optional<int>& napok) { return napok ? QString::number(*napok) : QString(); }

QString valueText(Currency total) { return ftLabel(total); }

QString stockValueText(Currency total)
{
    const QString text = formatNumber(total, Pattern::WholeGrouped);
    return text.isEmpty() ? QStringLiteral("0,-Ft") : text + QStringLiteral(",-Ft");
}

QString shortageCaption(Shortage shortage)
{
    // None would get the shortage caption too, so the caption cannot tell whether the sign is
    // shown.
    return shortage == Shortage::Surplus ? QStringLiteral("Többlet!") : QStringLiteral("HIÁNY!");
}

ShownTexts shownTexts(const Shown& shown)
{
    ShownTexts t;
    if (shown.label2) t.label2 = periodText(*shown.label2);
    t.napok = daysText(shown.napok);
    if (shown.ertek) t.ertek = valueText(*shown.ertek);
    if (shown.keszletertek) t.keszletertek = stockValueText(*shown.keszletertek);
    return t;
}

namespace {

// The first and the last day of the closings, whatever order they were summed in.
QString daysOf(const QList<ClosingEntry>& closings)
{
    std::optional<QDate> first, last;
    for (const ClosingEntry& entry : closings) {
        const std::optional<QDate> day = entry.date();
        if (!day) continue;
        // The first dated entry sets both ends, so testing first alone tells below whether there
        // is a day at all.
        if (!first || *day < *first) first = day;
        if (!last || *day > *last) last = day;
    }
    if (!first) return QString();
    const QString from = first->toString(QStringLiteral("yyyy.MM.dd."));
    return *first == *last ? from : from + QStringLiteral(" – ") + last->toString(QStringLiteral("yyyy.MM.dd."));
}

} // namespace

QString exportTitle(const Shown& shown, const QList<ClosingEntry>& summed, const QString& worker)
{
    // simplified() reduces the ten blanks of a blank period to nothing, so the title then stands
    // without a label.
    const QString label = shown.label2 ? periodText(*shown.label2).simplified() : QString();
    switch (shown.kind) {
    case ViewKind::Single: return label.isEmpty() ? QStringLiteral("Zárás") : QStringLiteral("Zárás ") + label;
    case ViewKind::Full: return label.isEmpty() ? QStringLiteral("Forgalom") : QStringLiteral("Forgalom ") + label;
    case ViewKind::Selected: {
        QStringList names;
        for (const ClosingEntry& entry : summed) names.append(closingWhen(entry) + u' ' + entry.worker);
        return names.isEmpty() ? QStringLiteral("Kijelölt zárások forgalma")
                               : QStringLiteral("Kijelölt zárások forgalma: ") + names.join(QStringLiteral(", "));
    }
    case ViewKind::Worker: {
        const QString days = daysOf(summed);
        return QStringLiteral("Forgalom – ") + worker + (days.isEmpty() ? QString() : QStringLiteral(", ") + days);
    }
    }
    return QString();
}

} // namespace pultavo::closing
