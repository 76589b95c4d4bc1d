#include "placement.h"

#include "ui/common/twips.h"

#include <QScreen>

namespace pultavo::ui {

void placeCentred(QWidget* window, int widthTwips, int heightTwips)
{
    window->resize(twipsToPixels(widthTwips), twipsToPixels(heightTwips));
    const QScreen* screen = window->screen();
    if (!screen) return;
    QRect area(QPoint(0, 0), window->size());
    area.moveCenter(screen->availableGeometry().center());
    window->move(area.topLeft());
}

} // namespace pultavo::ui
