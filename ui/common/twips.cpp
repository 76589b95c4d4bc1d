/*
 * Converts twips and pixels by the primary screen's logical density, read anew at each call, and
 * rounds: at 96 dpi 100 twips give 7 pixels, which give back 105.
 */
#include "twips.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QScreen>

namespace pultavo::ui {

namespace {
double logicalDpi()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
    // A density of zero would become the divisor in twipsPerPixel and pixelsToTwips.
    return dpi > 0 ? dpi : 96.0;
}
// The font the fixed layouts were made for.
constexpr qreal DesignedPointSize = 9;
} // namespace

double fontScale(const QFont& font)
{
    QFont designed = font;
    designed.setPointSizeF(DesignedPointSize);
    return qMax(1.0, QFontMetricsF(font).height() / QFontMetricsF(designed).height());
}

int twipsPerPixel() { return qRound(1440.0 / logicalDpi()); }
int twipsToPixels(int twips) { return qRound(twips * logicalDpi() / 1440.0); }
int pixelsToTwips(int pixels) { return qRound(pixels * 1440.0 / logicalDpi()); }

} // namespace pultavo::ui
