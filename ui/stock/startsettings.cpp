// Start: opening the settings window (guarded by right 6) and the About box.

#include "start.h"

#include "app/menucommands.h"
#include "ui/settings/frmabout.h"
#include "ui/settings/frmsetup.h"

namespace pultavo::ui {

// The settings window recolours this window the moment a colour is picked
// and sets its caption when it closes.
void Start::openSettings()
{
    if (!app::mayOpen(session_, access::GuardedWindow::Settings)) return;
    frmSetup window({[this] { applySettingsLook(); }, [this](const QString& caption) { setWindowTitle(caption); }},
                    this);
    runModal(window);
    startChain(); // the venue may have joined or left a chain
    startPhone(); // the phone may have been turned on or off
}

void Start::openAbout()
{
    frmAbout window(this);
    runModal(window);
}

} // namespace pultavo::ui
