/*
 * Converts packed colours, paints widgets, and sizes and places windows and label texts.
 * paintColour takes its text colour from readableOn, which compares black and white by luminance;
 * placeCentred resizes in pixels first, because centreOnScreen works from the window's current
 * frame.
 */
#include "windowlook.h"

#include "twips.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>

#include <cmath>

namespace pultavo::ui {

namespace {

QPalette::ColorRole textRoleOf(QPalette::ColorRole background)
{
    switch (background) {
    case QPalette::Base: return QPalette::Text;
    case QPalette::Button: return QPalette::ButtonText;
    default: return QPalette::WindowText;
    }
}

// The relative luminance of a colour (sRGB), from 0 for black to 1 for white.
double luminance(const QColor& c)
{
    auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

} // namespace

// 0x00FF8000 gives red 0, green 128, blue 255; the top byte is ignored.
QColor colourFromBgr(std::int32_t bgr)
{
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

// Alpha is dropped, so a translucent colour comes back opaque.
std::int32_t bgrFromColour(const QColor& colour)
{
    return colour.red() | (colour.green() << 8) | (colour.blue() << 16);
}

// Of black and white the one with the higher contrast ratio to the colour.
QColor readableOn(const QColor& background)
{
    const double l = luminance(background);
    const double withBlack = (l + 0.05) / 0.05;
    // The two ratios meet at a luminance of about 0.18. Middle grey (128, 128, 128) has about
    // 0.22, so it gets black.
    const double withWhite = 1.05 / (l + 0.05);
    return withBlack >= withWhite ? QColor(Qt::black) : QColor(Qt::white);
}

void paintColour(QWidget* widget, const QColor& colour, QPalette::ColorRole background)
{
    const QColor text = readableOn(colour);
    // Works on a copy of the widget's palette, so the roles not set here keep their colours.
    QPalette p = widget->palette();
    p.setColor(background, colour);
    p.setColor(textRoleOf(background), text);
    if (qobject_cast<QAbstractButton*>(widget) || qobject_cast<QMenuBar*>(widget)) {
        p.setColor(QPalette::Button, colour);
        p.setColor(QPalette::ButtonText, text);
    }
    widget->setPalette(p);
    widget->setAutoFillBackground(true);
}

void centreOnScreen(QWidget* window)
{
    const QScreen* screen = window->screen();
    if (!screen) return;
    QRect frame = window->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
}

void placeCentred(QWidget* window, int widthTwips, int heightTwips)
{
    window->resize(twipsToPixels(widthTwips), twipsToPixels(heightTwips));
    centreOnScreen(window);
}

void showFitted(QLabel* label, const QString& text, qreal pointSize)
{
    QFont font = label->font();
    font.setPointSizeF(pointSize);
    // The label must already have its final width, since the text is fitted to the present one.
    const int room = label->contentsRect().width();
    // Goes down in half points: a text too wide at 12 and 11.5 but not at 11 is shown at 11. One
    // still too wide at 6 is shown at 6.
    while (font.pointSizeF() > 6 && QFontMetrics(font).horizontalAdvance(text) > room)
        font.setPointSizeF(font.pointSizeF() - 0.5);
    label->setFont(font);
    label->setText(text);
}

} // namespace pultavo::ui
