// Start: the stock-list printouts of the "Nyomtatás" menu.

#include "start.h"

namespace pultavo::ui {

void Start::buildPrintMenu(QMenu* menu)
{
    (void)menu;
}

} // namespace pultavo::ui
