/*
 * Converts a designed size from twips to pixels, resizes the window, then centres it.
 */
#include "placement.h"

#include "ui/common/twips.h"

#include "ui/common/windowlook.h"

namespace pultavo::ui {

void placeCentred(QWidget* window, int widthTwips, int heightTwips)
{
    window->resize(twipsToPixels(widthTwips), twipsToPixels(heightTwips));
    centreOnScreen(window);
}

} // namespace pultavo::ui
