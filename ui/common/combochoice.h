#pragma once
// A choice made in a combo box's list, told apart from the activations an
// editable combo reports on its own.
//
// An editable combo whose text names an entry other than its current one
// reports that entry as activated as soon as its text box loses the focus,
// which opening the list does: a click on the arrow ran the command of a
// choice. And when the list opens over the spot where the mouse is, the
// release of the opening click lands on an entry and counts as a choice
// once the press was held a moment. Only the user's own choosing counts: a
// press and a release on an entry of the open list, Enter on it, the arrow
// keys, Enter in the text box, the mouse wheel.

#include <functional>

class QComboBox;

namespace pultavo::ui {

// Calls `chosen` with the index of each entry the user chooses. A release
// on the open list without a press on it is dropped: the list stays open,
// the combo keeps its text.
void onChoice(QComboBox* combo, std::function<void(int)> chosen);

} // namespace pultavo::ui
