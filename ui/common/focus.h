#pragma once
// The program moving the focus into a box: the box gets the focus with its
// whole text selected, as a box reached by Tab does, so that what the user
// types next replaces the text instead of being added to its end.

class QWidget;

namespace pultavo::ui {

// A line edit or an editable combo box has its text selected; any other
// widget just gets the focus.
void focusSelected(QWidget* box);

} // namespace pultavo::ui
