#pragma once
// The program speaks Hungarian: Qt's own texts (the standard buttons of the
// message boxes, the input box, the colour picker) and the locale's number
// and date forms.

#include <QCoreApplication>

namespace pultavo::ui {

// Loads Qt's Hungarian texts when the installation has them and makes the
// Hungarian locale the default.
void installHungarianTranslations(QCoreApplication& app);

} // namespace pultavo::ui
