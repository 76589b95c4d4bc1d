#pragma once
// The look shared by the small fixed windows (the login, the password
// prompt): a title bar with a close box only, no resizing, and a row of
// OK / Cancel buttons.

#include <QWidget>

class QDialogButtonBox;
class QPushButton;

namespace pultavo::ui {

// A fixed dialog frame: no minimise, maximise or help buttons, no resizing.
void useFixedDialogFrame(QWidget* window);

// A button row with "OK" (the default button, pressed by Enter) and
// "&Mégsem" (pressed by Esc), named okName and cancelName. The row's
// accepted and rejected signals tell which was pressed.
QDialogButtonBox* okCancelRow(QWidget* parent, const char* okName, const char* cancelName);

// Outside a dialog no button is the default: this one takes Enter, when it
// has the focus, as it takes Space.
void pressWithEnter(QPushButton* button);

} // namespace pultavo::ui
