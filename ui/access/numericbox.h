#pragma once
// The password boxes let only numeric text through: after every change a
// text that is not a number loses its last character until it is one.

#include <QLineEdit>

namespace pultavo::ui {

void keepNumericOnly(QLineEdit* box);
// The look shared by the password boxes: hidden characters, 12-point bold.
void makePasswordBox(QLineEdit* box);

} // namespace pultavo::ui
