// ZarasFrm: "&Nyomtatás" prints ListView1 as it stands, in list order, as
// the single-closing report after a click in the closings list and as the
// turnover report after a turnover view, from the rows and labels the
// window holds as values. The report shows its own printer
// error box; nothing is read from the closing files.

#include "zarasfrm.h"

#include "access/access.h"
#include "print/turnover.h"
#include "ui/print/printjob.h"

namespace pultavo::ui {

void ZarasFrm::printList()
{
    const print::TurnoverInput in{shown_, access::loginState().BelepettDolgozo};
    ReportTarget target(this);
    if (printMode() == PrintMode::SingleClosing) print::printSingleClosing(in, target.device());
    else print::tobbNapPrint(in, target.device());
}

} // namespace pultavo::ui
