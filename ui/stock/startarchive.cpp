// Start: opening the closings window and the shift account (both guarded by right 4).

#include "start.h"

#include "app/menucommands.h"
#include "ui/closing/shiftaccountwindow.h"
#include "ui/closing/zarasfrm.h"

namespace pultavo::ui {

void Start::openClosings()
{
    if (!app::mayOpen(session_, access::GuardedWindow::Closings)) return;
    ZarasFrm window(this);
    runModal(window);
    startChain(); // a closing deleted there waits for the central store
}

} // namespace pultavo::ui

namespace pultavo::ui {

// The shift account shows the same closings, so it asks the same right.
void Start::openShiftAccount()
{
    if (!app::mayOpen(session_, access::GuardedWindow::ShiftAccount)) return;
    ShiftAccountWindow window(this);
    runModal(window);
}

} // namespace pultavo::ui
