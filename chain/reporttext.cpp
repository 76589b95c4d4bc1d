/*
 * Turns the lists of a finished CentralReport into ShiftTables, one row for each list entry, and
 * names the report's period. Nothing is read or sorted here: the rows keep the order the report
 * brings, and the only figures worked out are the chain's totals and the products' places.
 */
#include "reporttext.h"

namespace pultavo::chain {

namespace {

using closing::ShiftCell;

using closing::amountCell;
using closing::countCell;
using closing::moneyCell;
using closing::shiftTable;
using closing::textCell;

// The report's 0 has no month name to look up, so it is caught before monthName is asked.
QString monthText(int month) { return month == 0 ? QStringLiteral("(ismeretlen)") : closing::monthName(month); }

} // namespace

// A month outside 1..12, such as the 0 of a whole-year report, leaves the year alone: {2026, 0}
// gives "2026.".
QString periodTitle(const ReportFilter& f)
{
    QString title = QString::number(f.year) + u'.';
    if (f.month >= 1 && f.month <= 12) title += u' ' + closing::monthName(f.month);
    return title;
}

closing::ShiftTable turnoverTable(const CentralReport& report)
{
    // The flags go by position with the headings, false for text and true for numbers. A new
    // column needs a heading, a flag and a cell in each row, all at the same place.
    closing::ShiftTable t = shiftTable({QStringLiteral("Egység"), QStringLiteral("Hónap"), QStringLiteral("Zárások"),
                            QStringLiteral("Napok"), QStringLiteral("Forgalom")},
                           {false, false, true, true, true});
    for (const VenueMonth& m : report.turnover) {
        // The month sorts by its number, not by its name.
        t.rows.append({textCell(m.venue), closing::orderedTextCell(monthText(m.month), double(m.month)), countCell(m.closings), countCell(m.days),
                       moneyCell(m.sales)});
        // Kept in step with rows, one entry for each; it is empty because a row here is a sum and
        // names no single closings.
        t.closings.append(QList<int>());
    }
    return t;
}

closing::ShiftTable venueTable(const CentralReport& report)
{
    closing::ShiftTable t = shiftTable({QStringLiteral("Egység"), QStringLiteral("Zárások"), QStringLiteral("Napok"),
                            QStringLiteral("Forgalom"), QStringLiteral("Hiány értéke"), QStringLiteral("Többlet értéke")},
                           {false, true, true, true, true, true});
    VenueTotals all{QStringLiteral("Összesen"), 0, 0, Currency(), Currency(), Currency()};
    for (const VenueTotals& v : report.venues) {
        t.rows.append({textCell(v.venue), countCell(v.closings), countCell(v.days), moneyCell(v.sales), moneyCell(v.shortage),
                       moneyCell(v.surplus)});
        t.closings.append(QList<int>());
        all.closings += v.closings;
        all.days += v.days;
        all.sales = all.sales + v.sales;
        all.shortage = all.shortage + v.shortage;
        all.surplus = all.surplus + v.surplus;
    }
    // With one venue the sum would only repeat its row. Days add up across the venues too: two
    // with 30 days each show 60.
    if (report.venues.size() > 1) {
        t.rows.append({textCell(all.venue), countCell(all.closings), countCell(all.days), moneyCell(all.sales), moneyCell(all.shortage),
                       moneyCell(all.surplus)});
        t.closings.append(QList<int>());
    }
    return t;
}

closing::ShiftTable productTable(const CentralReport& report)
{
    closing::ShiftTable t = shiftTable({QStringLiteral("Helyezés"), QStringLiteral("Megnevezés"), QStringLiteral("Fogyás"),
                            QStringLiteral("Érték"), QStringLiteral("Egységek")},
                           {true, false, true, true, true});
    int place = 0;
    // The place is the position in the list, so this relies on the products arriving with the
    // highest value first; equal values still get different places.
    for (const TopProduct& p : report.products) {
        t.rows.append({countCell(++place), textCell(p.name), amountCell(p.fogyas), moneyCell(p.ertek), countCell(p.venues)});
        t.closings.append(QList<int>());
    }
    return t;
}

closing::ShiftTable shortageTable(const CentralReport& report)
{
    closing::ShiftTable t = shiftTable({QStringLiteral("Egység"), QStringLiteral("Dolgozó"), QStringLiteral("Zárások"),
                            QStringLiteral("Hiány értéke"), QStringLiteral("Többlet értéke")},
                           {false, false, true, true, true});
    for (const VenueWorker& w : report.shortages) {
        t.rows.append({textCell(w.venue), textCell(w.worker), countCell(w.closings), moneyCell(w.shortage), moneyCell(w.surplus)});
        t.closings.append(QList<int>());
    }
    return t;
}

} // namespace pultavo::chain
