// frmVetelezesek: "&Nyomtat" prints the list items in their current order,
// the cells as shown; a failure is the run-time error message.

#include "frmvetelezesek.h"

#include "intakemodel.h"

#include "core/hibauzenet.h"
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
    const print::PrintResult result = print::printIntakeList(in, target.device());
    if (result.failure) hibaUzenet(Hiba{result.failure->code, result.failure->description});
}

} // namespace pultavo::ui
