// ZarasFrm: "&Nyomtatás" prints ListView1 as it stands, in list order, as
// the single-closing report after a click in the closings list and as the
// turnover report after a turnover view. The report shows its own printer
// error box; nothing is read from the closing files.

#include "zarasfrm.h"

#include "access/access.h"
#include "print/turnover.h"
#include "ui/print/printjob.h"

namespace pultavo::ui {

namespace {

print::TurnoverInput turnoverInput(const ZarasFrm::Shown& shown)
{
    print::TurnoverInput in;
    in.rows.reserve(shown.rows.size());
    for (const archive::Row& row : shown.rows) {
        const auto& c = row.cells;
        in.rows.append({c[archive::ColMegnevezes], c[archive::ColNyito], c[archive::ColVetelezes],
                        c[archive::ColOsszesen], c[archive::ColMarad], c[archive::ColFogyas],
                        c[archive::ColEgysar], c[archive::ColErtek]});
    }
    in.Label2 = shown.label2;
    in.txNapok = shown.napok;
    in.lbErtek = shown.ertek;
    in.year = shown.year.toInt();
    in.worker = loginState().BelepettDolgozo;
    return in;
}

} // namespace

void ZarasFrm::printList()
{
    const print::TurnoverInput in = turnoverInput(shown());
    ReportTarget target(this);
    if (printMode() == PrintMode::SingleClosing) print::printSingleClosing(in, target.device());
    else print::tobbNapPrint(in, target.device());
}

} // namespace pultavo::ui
