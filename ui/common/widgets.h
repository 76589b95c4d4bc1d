#pragma once
// Small helpers the windows use while building their controls in code.

#include <QFont>
#include <QString>

class QPushButton;
class QWidget;

namespace pultavo::ui {

// The widget with its object name set: the name the tests and the system know it by.
template <typename W>
W* named(W* widget, const char* name)
{
    widget->setObjectName(QString::fromUtf8(name));
    return widget;
}

// A push button with its caption and object name.
QPushButton* button(const QString& caption, const char* name, QWidget* parent = nullptr);

// The font in the given point size, bold or not.
QFont sized(QFont font, qreal points, bool bold);

} // namespace pultavo::ui
