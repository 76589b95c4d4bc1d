// The cash book window's print menu: the list lines and the totals as they
// stand go to the window's printout; a failure is the run-time error
// message. The last line of the list is selected afterwards (the day label
// follows it), as it was when the printout walked the list line by line.

#include "cashbookwindow.h"

#include "core/hibauzenet.h"
#include "ui/print/printjob.h"

#include <QLabel>
#include <QListWidget>

namespace pultavo::ui {

void CashBookWindow::printList()
{
    print::CashListInput in;
    in.kind = params_.printout;
    for (int i = 0; i < List1->count(); ++i) in.List1.append(List1->item(i)->text());
    in.lb_osszes = lb_osszes->text();
    if (lb_egyenleg) in.lb_egyenleg = lb_egyenleg->text();
    ReportTarget target(this);
    const print::PrintResult result = print::printCashList(in, target.device());
    if (List1->count() > 0) List1->setCurrentRow(List1->count() - 1);
    if (result.failure) hibaUzenet(Hiba{result.failure->code, result.failure->description});
}

} // namespace pultavo::ui
