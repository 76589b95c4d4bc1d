#pragma once
// How the program shows itself to the desktop: its own icon on every
// window and in the task bar, and the name of its desktop entry
// (pultavo.desktop), by which the task bar finds the entry's icon and name.

namespace pultavo::ui {

// Call once, after the application object is made.
void identifyProgram();

} // namespace pultavo::ui
