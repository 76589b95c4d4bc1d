#pragma once
// The Alt shortcuts of a window as the user meets them: the "&" letters of
// its shown buttons, labels with a buddy, group boxes, tabs and menu-bar
// entries (one set, all live at once), and of each of its menus (a set of
// its own, live while the menu is open).

#include <QStringList>

class QWidget;

namespace pultavo::test {

// Each set's keys with their captions, a line a key: "Alt+M: &Módosítás",
// a menu's lines headed by the menu's title.
QStringList mnemonicListing(const QWidget& window);
// The keys of a set that reach more than one target, as the listing's
// lines; empty when every key has one target.
QStringList mnemonicClashes(const QWidget& window);

} // namespace pultavo::test
