/*
 * Makes named buttons and resized copies of fonts; a button without a parent is the caller's to
 * own.
 */
#include "widgets.h"

#include <QPushButton>

namespace pultavo::ui {

QPushButton* button(const QString& caption, const char* name, QWidget* parent)
{
    return named(new QPushButton(caption, parent), name);
}

QFont sized(QFont font, qreal points, bool bold)
{
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

} // namespace pultavo::ui
