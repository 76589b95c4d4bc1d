/*
 * Turns the lists of a central report into tables of cells. Each table function sets up its
 * columns through table(), then appends one row for each element, in the order the list already
 * has; nothing is sorted here. A cell pairs the text shown with an optional number, and the small
 * helpers at the top keep the two in step. Each row also gets an entry in the table's closings.
 */
#include "reporttext.h"

namespace pultavo::chain {

namespace {

using closing::ShiftCell;

ShiftCell text(const QString& t) { return ShiftCell{t, std::nullopt}; }
// Written without digit grouping: 1234 shows as "1234" and carries 1234.0.
ShiftCell count(int n) { return ShiftCell{QString::number(n), double(n)}; }
ShiftCell money(Currency c) { return ShiftCell{closing::forintText(c), c.toDouble()}; }
ShiftCell amount(Currency c) { return ShiftCell{closing::quantityText(c), c.toDouble()}; }

// The two lists go by position: one flag for each header, in the order in which the rows append
// their cells.
closing::ShiftTable table(QStringList headers, QList<bool> numeric)
{
    closing::ShiftTable t;
    t.headers = std::move(headers);
    t.numeric = std::move(numeric);
    return t;
}

// Only 0 is caught here; any other value goes to monthName as a month number.
QString monthText(int month) { return month == 0 ? QStringLiteral("(ismeretlen)") : closing::monthName(month); }

} // namespace

QString periodTitle(const ReportFilter& f)
{
    QString title = QString::number(f.year) + u'.';
    // A month outside 1 to 12, 0 among them, leaves the year alone: 2026 with 0 gives "2026."
    if (f.month >= 1 && f.month <= 12) title += u' ' + closing::monthName(f.month);
    return title;
}

closing::ShiftTable turnoverTable(const CentralReport& report)
{
    // The month column is not flagged numeric, as it shows a name, though its cells carry a
    // number.
    closing::ShiftTable t = table({QStringLiteral("Egység"), QStringLiteral("Hónap"), QStringLiteral("Zárások"),
                            QStringLiteral("Napok"), QStringLiteral("Forgalom")},
                           {false, false, true, true, true});
    for (const VenueMonth& m : report.turnover) {
        // The month sorts by its number, not by its name.
        t.rows.append({text(m.venue), ShiftCell{monthText(m.month), double(m.month)}, count(m.closings), count(m.days),
                       money(m.sales)});
        // The entry is empty but still needed: closings keeps one element for each row, so an
        // index into one fits the other.
        t.closings.append(QList<int>());
    }
    return t;
}

closing::ShiftTable venueTable(const CentralReport& report)
{
    closing::ShiftTable t = table({QStringLiteral("Egység"), QStringLiteral("Zárások"), QStringLiteral("Napok"),
                            QStringLiteral("Forgalom"), QStringLiteral("Hiány értéke"), QStringLiteral("Többlet értéke")},
                           {false, true, true, true, true, true});
    // The chain's sums are kept as one more VenueTotals, so their row is formatted just as a
    // venue's.
    VenueTotals all{QStringLiteral("Összesen"), 0, 0, Currency(), Currency(), Currency()};
    for (const VenueTotals& v : report.venues) {
        t.rows.append({text(v.venue), count(v.closings), count(v.days), money(v.sales), money(v.shortage),
                       money(v.surplus)});
        t.closings.append(QList<int>());
        all.closings += v.closings;
        all.days += v.days;
        all.sales = all.sales + v.sales;
        all.shortage = all.shortage + v.shortage;
        all.surplus = all.surplus + v.surplus;
    }
    // With one venue the totals would only repeat its row, and with none they would be a row of
    // zeros. Two venues with 3 and 4 closings get a third row with 7.
    if (report.venues.size() > 1) {
        t.rows.append({text(all.venue), count(all.closings), count(all.days), money(all.sales), money(all.shortage),
                       money(all.surplus)});
        t.closings.append(QList<int>());
    }
    return t;
}

closing::ShiftTable productTable(const CentralReport& report)
{
    closing::ShiftTable t = table({QStringLiteral("Helyezés"), QStringLiteral("Megnevezés"), QStringLiteral("Fogyás"),
                            QStringLiteral("Érték"), QStringLiteral("Egységek")},
                           {true, false, true, true, true});
    // Raised before use, so the first product is 1. Products of equal value still get different
    // places, by their order in the list.
    int place = 0;
    for (const TopProduct& p : report.products) {
        t.rows.append({count(++place), text(p.name), amount(p.fogyas), money(p.ertek), count(p.venues)});
        t.closings.append(QList<int>());
    }
    return t;
}

closing::ShiftTable shortageTable(const CentralReport& report)
{
    closing::ShiftTable t = table({QStringLiteral("Egység"), QStringLiteral("Dolgozó"), QStringLiteral("Zárások"),
                            QStringLiteral("Hiány értéke"), QStringLiteral("Többlet értéke")},
                           {false, false, true, true, true});
    // A worker of two venues has a row for each, and no totals row follows.
    for (const VenueWorker& w : report.shortages) {
        t.rows.append({text(w.venue), text(w.worker), count(w.closings), money(w.shortage), money(w.surplus)});
        t.closings.append(QList<int>());
    }
    return t;
}

} // namespace pultavo::chain
