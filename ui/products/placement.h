#pragma once
// Placing the product windows: a designed size in twips, centred on the screen.

#include <QWidget>

namespace pultavo::ui {

// Gives the window its designed size and centres it on its screen.
void placeCentred(QWidget* window, int widthTwips, int heightTwips);

} // namespace pultavo::ui
