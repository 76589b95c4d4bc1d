#pragma once
// The two turnover printouts of the closings window, grid reports of what
// its product list ListView1 shows, in list order: the single-closing report
// with every column, and the turnover report (TobbNapPrint) with the
// consumption, unit price and value only. Nothing is read from the closing
// files; the window hands over its list and labels as they stand:
//
//     print::TurnoverInput in;
//     in.rows = ...;            // per row of ListView1: the row text and the
//                               // texts of sub-items 1, 2, 4, 5, 6, 7, 8
//     in.Label2 = Label2->text();
//     in.txNapok = txNapok->text();
//     in.lbErtek = lbErtek->text();
//     in.year = the shown year;
//     in.worker = loginState().BelepettDolgozo;
//     print::printSingleClosing(in, device);   // or print::tobbNapPrint(in, device)

#include "grid.h"

#include <QList>

namespace pultavo::print {

// One row of ListView1, its cells as the list shows them ("1 234,50", or
// blank). A cell that reads back as a number prints in the column's pattern;
// a blank cell prints blank.
struct TurnoverRow {
    QString name;         // the row text
    QString opening;      // sub-item 1 "Nyitó"
    QString intake;       // 2 "Vételezés"
    QString total;        // 4 "Összesen"
    QString remaining;    // 5 "Marad"
    QString consumption;  // 6 "Fogyás"
    QString unitPrice;    // 7 "Egys.ár"
    QString value;        // 8 "Érték"
};

struct TurnoverInput {
    QList<TurnoverRow> rows;
    QString Label2;   // the closing's date or the date range
    QString txNapok;  // the number of closed days
    QString lbErtek;  // the sales value total, as shown
    int year = 0;     // the shown year
    QString worker;   // BelepettDolgozo
};

// The single-closing report (print mode single closing).
PrintResult printSingleClosing(const TurnoverInput& input, ReportDevice& device);
// TobbNapPrint: the turnover report (print mode turnover).
PrintResult tobbNapPrint(const TurnoverInput& input, ReportDevice& device);

// Drawing on a begun document.
void drawSingleClosing(const TurnoverInput& input, Pen& pen, const ReportFonts& fonts);
void drawTurnover(const TurnoverInput& input, Pen& pen, const ReportFonts& fonts);

// The title lines.
QString singleClosingFirstTitle(const TurnoverInput& input);
QString turnoverTitle(const TurnoverInput& input);

} // namespace pultavo::print
