// Start: opening the cash book windows and the intake log.

#include "start.h"

namespace pultavo::ui {

void Start::openExpenses()
{
}

void Start::openInvoices()
{
}

void Start::openIntakeLog()
{
}

} // namespace pultavo::ui
