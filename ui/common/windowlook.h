#pragma once
// What the windows share of their look: the colours of the settings and the
// placing of a window in the middle of its screen.

#include <QColor>
#include <QWidget>

#include <cstdint>

namespace pultavo::ui {

// Colours are kept as 0x00BBGGRR (red in the lowest byte), as the colour
// picker gives them and the settings store them.
QColor colourFromBgr(std::int32_t bgr);
std::int32_t bgrFromColour(const QColor& colour);

// Moves the window to the middle of the available area of its screen.
void centreOnScreen(QWidget* window);

} // namespace pultavo::ui
