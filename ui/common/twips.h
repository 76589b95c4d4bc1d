#pragma once
// Window sizes are kept in twips (1/1440 inch; 15 twips to a pixel at 96 dpi).
// The conversion follows the screen's logical density.

#include <QWidget>

namespace pultavo::ui {

int twipsPerPixel(); // 15 at 96 dpi
int twipsToPixels(int twips);
int pixelsToTwips(int pixels);

// The windows' fixed places in twips were laid out for the default font of
// 9 points; with a larger font they grow by the ratio of its line height to
// that font's (never below 1), so that every caption still fits.
double fontScale(const QFont& font);
// A length of such a layout at the scale.
inline int scaledTwips(int twips, double scale) { return qRound(twips * scale); }

} // namespace pultavo::ui
