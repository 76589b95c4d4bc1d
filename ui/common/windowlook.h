#pragma once
// What the windows share of their look: the colours of the settings, one
// painter for a coloured background with text that reads on it, and the
// placing of a window in the middle of its screen.

#include <QColor>
#include <QPalette>
#include <QWidget>

#include <cstdint>

class QLabel;

namespace pultavo::ui {

// Colours are kept as 0x00BBGGRR (red in the lowest byte), as the colour
// picker gives them and the settings store them.
QColor colourFromBgr(std::int32_t bgr);
std::int32_t bgrFromColour(const QColor& colour);

// Black or white, whichever reads better on the background.
QColor readableOn(const QColor& background);

// Paints a widget's background role (Window, or Base for a list) in the
// colour and the text drawn on it in readableOn(colour). Check boxes and menu
// bars draw with the button roles, so those follow the same colours.
void paintColour(QWidget* widget, const QColor& colour, QPalette::ColorRole background = QPalette::Window);

// Moves the window to the middle of the available area of its screen,
// kept whole on it (keepOnScreen).
void centreOnScreen(QWidget* window);
// Gives the window its designed size in twips and centres it.
void placeCentred(QWidget* window, int widthTwips, int heightTwips);
// Keeps a window whole on its screen: no larger than the screen's free area
// (but never below its minimum size), its frame with the title bar inside
// it. A size stored on a larger screen, or a designed size at a large
// scale, would otherwise put the title bar out of reach.
void keepOnScreen(QWidget* window);
// Gives the window the size it was left with last time (the designed size
// in twips when it has none; see core/windowsizes.h), centred on its
// screen, and stores its size under `name` whenever it is closed.
void rememberSize(QWidget* window, const QString& name, int widthTwips, int heightTwips);
// Shows a text in a label of fixed width in the label's font at `pointSize`,
// or in the largest smaller size (not below 6 points) in which it fits: a
// figure is never cut.
void showFitted(QLabel* label, const QString& text, qreal pointSize);

} // namespace pultavo::ui
