#pragma once
// The two turnover printouts of the closings window, grid reports of what
// its product list shows, in list order: the single-closing report with
// every column, and the turnover report (TobbNapPrint) with the
// consumption, unit price and value only. Nothing is read from the closing
// files: the report formats the typed rows and totals of what the window
// shows (closing::Shown), the same values the window's list formats:
//
//     print::TurnoverInput in{window.shown(), loginState().BelepettDolgozo};
//     print::printSingleClosing(in, device);   // or print::tobbNapPrint(in, device)

#include "grid.h"

#include "closing/archiveview.h"

namespace pultavo::print {

struct TurnoverInput {
    closing::Shown shown; // the rows and labels of the closings window
    QString worker;       // BelepettDolgozo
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
