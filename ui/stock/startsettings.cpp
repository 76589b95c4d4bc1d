// Start: opening the settings window and the About box.

#include "start.h"

namespace pultavo::ui {

void Start::openSettings()
{
}

void Start::openAbout()
{
}

} // namespace pultavo::ui
