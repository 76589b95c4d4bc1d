/*
 * Sets a window's frame and background through Qt's flags, layout and palette.
 */
#include "dialoglook.h"

#include <QLayout>

namespace pultavo::ui {

void useFixedDialogFrame(QWidget* window)
{
    window->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                           | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    // Install the layout before calling; without one no size constraint is set.
    if (window->layout()) window->layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void paintBackground(QWidget* widget, const QColor& colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    // A child widget paints no background of its own without this.
    widget->setAutoFillBackground(true);
}

} // namespace pultavo::ui
