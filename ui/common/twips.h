#pragma once
// Window sizes are kept in twips (1/1440 inch; 15 twips to a pixel at 96 dpi).
// The conversion follows the screen's logical density.

#include <QWidget>

namespace pultavo::ui {

int twipsPerPixel(); // 15 at 96 dpi
int twipsToPixels(int twips);
int pixelsToTwips(int pixels);

} // namespace pultavo::ui
