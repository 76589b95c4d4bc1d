#pragma once
// The intake log printout of the intake log window: a header at character
// columns, then one row per list item at fixed millimetre positions, 55 rows
// a page. It chooses its printer like the grid reports (NyomtatoValasztas)
// but reports a failure to its caller for the run-time error message:
//
//     print::IntakeListInput in;   // per item of ListView1, in its current
//                                  // order: columns 0, 1, 2 and 3 as shown
//     const auto result = print::printIntakeList(in, device);
//     if (result.failure) ... HibaUzenet with result.failure->code / description

#include "grid.h"

#include <QList>

namespace pultavo::print {

struct IntakeRow {
    QString name;        // column 0
    QString unit;        // column 1
    QString quantity;    // column 2, the padded quantity text
    QString date;        // column 3
};

struct IntakeListInput {
    QList<IntakeRow> rows;
};

PrintResult printIntakeList(const IntakeListInput& input, ReportDevice& device);

// Drawing on a begun document.
void drawIntakeList(const IntakeListInput& input, Pen& pen, const ReportFonts& fonts);

} // namespace pultavo::print
