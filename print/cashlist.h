#pragma once
// The cash book printouts of the expenses, revenues and invoices windows: a
// plain text listing of the window's list lines at character columns, a
// page break after every 52 lines, the window's totals at the end. They
// print on the program's current printer in its current font and set only
// bold and the size. The window hands over what it shows:
//
//     print::CashListInput in{print::CashList::Expenses, lines, lb_osszes->text(),
//                             lb_egyenleg->text()};
//     const auto result = print::printCashList(in, device);
//     if (result.failure) ... HibaUzenet with result.failure->code / description
//
// and selects the last line of its list afterwards.

#include "grid.h"

#include <QStringList>

namespace pultavo::print {

enum class CashList { Expenses, Revenues, Invoices };

struct CashListInput {
    CashList kind = CashList::Expenses;
    QStringList List1;   // in list order, as shown
    QString lb_osszes;
    QString lb_egyenleg; // expenses only
};

// A failure cancels the job (nothing is printed) and is returned for the
// caller's run-time error message.
PrintResult printCashList(const CashListInput& input, ReportDevice& device);

// Drawing on a begun document; `venue` is the venue text of the title.
void drawCashList(const CashListInput& input, const QString& venue, Pen& pen);

} // namespace pultavo::print
