// The cash book window's print menu: the list lines and the totals as they
// stand go to the window's printout (a failure is told by the printout's
// run-time error message). The last line of the list is selected afterwards (the day label
// follows it), as it was when the printout walked the list line by line.

#include "cashbookwindow.h"

#include "cashlinemodel.h"
#include "ui/print/printjob.h"

#include <QLabel>
#include <QListView>

namespace pultavo::ui {

void CashBookWindow::printList()
{
    print::CashListInput in;
    in.kind = params_.printout;
    const cashbook::CashLines& lines = lines_->lines();
    for (qsizetype i = 0; i < lines.size(); ++i) in.List1.append(lines.text(i));
    in.lb_osszes = lb_osszes->text();
    if (lb_egyenleg) in.lb_egyenleg = lb_egyenleg->text();
    ReportTarget target(this);
    print::printCashList(in, target.device());
    if (lines.size() > 0) setCurrentRow(int(lines.size() - 1));
}

} // namespace pultavo::ui
