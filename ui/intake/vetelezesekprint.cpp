// frmVetelezesek: "&Nyomtat" prints the list items in their current order,
// the cells as shown; a failure is the run-time error message.

#include "frmvetelezesek.h"

#include "core/hibauzenet.h"
#include "print/intakelist.h"
#include "ui/print/printjob.h"

#include <QTreeWidget>

namespace pultavo::ui {

void frmVetelezesek::printLog()
{
    print::IntakeListInput in;
    in.rows.reserve(ListView1->topLevelItemCount());
    for (int i = 0; i < ListView1->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = ListView1->topLevelItem(i);
        in.rows.append({item->text(intake::ColMegnevezes), item->text(intake::ColEgyseg),
                        item->text(intake::ColVetelezve), item->text(intake::ColDatum)});
    }
    ReportTarget target(this);
    const print::PrintResult result = print::printIntakeList(in, target.device());
    if (result.failure) hibaUzenet(Hiba{result.failure->code, result.failure->description});
}

} // namespace pultavo::ui
