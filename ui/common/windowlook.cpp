#include "windowlook.h"

#include "twips.h"

#include "core/paths.h"
#include "core/windowsizes.h"

#include <QAbstractButton>
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QStyle>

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

// The widest border a window manager is likely to draw, for a window not
// framed yet.
constexpr int LikelyBorder = 8;

// The room the window's frame takes around it; before the window manager
// framed it, room for a title bar and a border.
QMargins frameMargins(const QWidget* window)
{
    const QRect frame = window->frameGeometry();
    const QRect inner = window->geometry();
    if (frame != inner)
        return QMargins(inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
                        frame.bottom() - inner.bottom());
    const int title = window->style()->pixelMetric(QStyle::PM_TitleBarHeight);
    return QMargins(LikelyBorder, title + LikelyBorder, LikelyBorder, LikelyBorder);
}

// No larger than the screen's free area, never below the minimum size.
void fitToScreen(QWidget* window, const QRect& free, const QMargins& frame)
{
    const QSize fitted = window->size().boundedTo(free.size().shrunkBy(frame)).expandedTo(window->minimumSize());
    if (fitted != window->size()) window->resize(fitted);
}

// Stores the window's size when it is closed (hidden), unless it is
// maximised or minimised: then its size is the screen's, not the user's.
class SizeKeeper : public QObject {
public:
    SizeKeeper(QWidget* window, QString name) : QObject(window), window_(window), name_(std::move(name)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == window_ && event->type() == QEvent::Hide && !window_->isMaximized() && !window_->isMinimized())
            storeWindowSize(dataRoot(), name_, {pixelsToTwips(window_->width()), pixelsToTwips(window_->height())});
        return false;
    }

private:
    QWidget* window_;
    QString name_;
};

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
    const QRect free = screen->availableGeometry();
    fitToScreen(window, free, frameMargins(window));
    QRect frame = window->frameGeometry();
    frame.moveCenter(free.center());
    window->move(frame.topLeft());
    keepOnScreen(window);
}

void keepOnScreen(QWidget* window)
{
    const QScreen* screen = window->screen();
    if (!screen) return;
    const QRect free = screen->availableGeometry();
    const QMargins margins = frameMargins(window);
    fitToScreen(window, free, margins);
    QRect frame(window->pos(), window->size().grownBy(margins));
    // The top left corner wins where the window is larger than the screen:
    // the title bar and the menus stay in reach.
    frame.moveLeft(qMax(free.left(), qMin(frame.left(), free.right() + 1 - frame.width())));
    frame.moveTop(qMax(free.top(), qMin(frame.top(), free.bottom() + 1 - frame.height())));
    if (frame.topLeft() != window->pos()) window->move(frame.topLeft());
}

void rememberSize(QWidget* window, const QString& name, int widthTwips, int heightTwips)
{
    // A size is not worth a message: unread, the window opens at the size it
    // was designed for, and the commands that need Pultavo.ini tell the failure.
    const WindowSize stored = storedWindowSize(dataRoot(), name).value_or(WindowSize{});
    placeCentred(window, stored.widthTwips.value_or(widthTwips), stored.heightTwips.value_or(heightTwips));
    window->installEventFilter(new SizeKeeper(window, name));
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
