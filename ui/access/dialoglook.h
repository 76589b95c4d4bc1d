#pragma once
// The look shared by the small fixed windows of the access: a title bar
// with a close box only, a painted background, centred on the screen.

#include <QColor>
#include <QWidget>

#include "ui/common/windowlook.h"

namespace pultavo::ui {

// A fixed dialog frame: no minimise, maximise or help buttons, no resizing.
void useFixedDialogFrame(QWidget* window);
void paintBackground(QWidget* widget, const QColor& colour);

} // namespace pultavo::ui
