#pragma once
// The password boxes: numeric text only (after every change a text that is
// not a number loses its last character until it is one), shown as one "*"
// for each character in a 12-point bold font. The login, the master-password
// prompt and the settings window use the same box.

#include <QLineEdit>

namespace pultavo::ui {

void keepNumericOnly(QLineEdit* box);
// Makes a box a password box: hidden as "*", 12-point bold, numeric only.
void makePasswordBox(QLineEdit* box);

} // namespace pultavo::ui
