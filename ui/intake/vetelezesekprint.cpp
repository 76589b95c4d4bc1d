// frmVetelezesek: "&Nyomtat" prints the list items in their current order,
// the cells as shown (a failure is told by the printout's run-time error message).

#include "frmvetelezesek.h"

#include "intakemodel.h"

#include "print/intakelist.h"
#include "ui/print/printjob.h"


namespace pultavo::ui {

void frmVetelezesek::printLog()
{
    print::IntakeListInput in;
    in.rows.reserve(model_->rowCount());
    for (int i = 0; i < model_->rowCount(); ++i)
        in.rows.append({model_->text(i, intake::ColMegnevezes), model_->text(i, intake::ColEgyseg),
                        model_->text(i, intake::ColVetelezve), model_->text(i, intake::ColDatum)});
    ReportTarget target(this);
    print::printIntakeList(in, target.device());
}

} // namespace pultavo::ui
