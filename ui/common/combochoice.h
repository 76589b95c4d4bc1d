#pragma once
// A choice made in a combo box's list, told apart from merely opening it.
//
// A click on the combo opens its list; when the list opens over the spot
// where the mouse is, the release of that same click lands on an entry of
// the list, and Qt takes it for a choice once the press was held a moment.
// A command that runs on a choice (the worker turnover) must not run then:
// only a press and a release on an entry of the open list, Enter on the
// open list, or the arrow keys on the closed combo choose.

#include <functional>

class QComboBox;

namespace pultavo::ui {

// Calls `chosen` with the index of each entry the user chooses. A release
// on the open list without a press on it is dropped: the list stays open,
// the combo keeps its text.
void onChoice(QComboBox* combo, std::function<void(int)> chosen);

} // namespace pultavo::ui
