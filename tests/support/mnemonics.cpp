/*
 * Collects the Alt keys that a window's captions claim and prints them as lines of text. keySets()
 * groups captions by key, one set for the window and one for each titled menu, and lines() turns
 * the sets into either the full listing or only the keys claimed more than once. Keys are compared
 * within a set, so a menu entry never clashes with a button.
 */
#include "mnemonics.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>

namespace pultavo::test {

namespace {

// Captions by their key, in one set.
using KeySet = QMap<QString, QStringList>;

void add(KeySet& set, const QString& caption)
{
    // "&Save" gives Alt+S; a caption without a mnemonic gives an empty sequence and is left out.
    const QKeySequence key = QKeySequence::mnemonic(caption);
    if (!key.isEmpty()) set[key.toString(QKeySequence::PortableText)].append(caption);
}

// Asks whether a widget would show if the window did, so the window itself need not be open.
template <typename T> QList<T*> shown(const QWidget& window)
{
    QList<T*> out;
    for (T* w : window.findChildren<T*>())
        if (w->isVisibleTo(&window)) out.append(w);
    return out;
}

// The window's own set, then a set per menu, each with its heading.
QList<std::pair<QString, KeySet>> keySets(const QWidget& window)
{
    KeySet own;
    for (const QAbstractButton* b : shown<QAbstractButton>(window)) add(own, b->text());
    // A label's mnemonic moves the focus to its buddy; without one the key has no target.
    for (const QLabel* l : shown<QLabel>(window))
        if (l->buddy()) add(own, l->text());
    for (const QGroupBox* g : shown<QGroupBox>(window)) add(own, g->title());
    for (const QTabBar* bar : shown<QTabBar>(window))
        for (int i = 0; i < bar->count(); ++i) add(own, bar->tabText(i));
    for (const QMenuBar* bar : shown<QMenuBar>(window))
        for (const QAction* a : bar->actions())
            if (a->isVisible()) add(own, a->text());
    QList<std::pair<QString, KeySet>> sets{{QString(), own}};
    // Menus are not filtered by visibility, as they are normally closed while the window is
    // examined.
    for (const QMenu* menu : window.findChildren<QMenu*>()) {
        // The menu bar's overflow menu repeats the bar's entries.
        if (menu->title().isEmpty()) continue;
        KeySet entries;
        for (const QAction* a : menu->actions())
            if (a->isVisible() && !a->isSeparator()) add(entries, a->text());
        sets.append({menu->title(), entries});
    }
    return sets;
}

// With "&Save" and "&Stop" in one set the line reads "Alt+S: &Save | &Stop". The map keeps keys
// sorted, so the order does not depend on where the controls lie.
QStringList lines(const QList<std::pair<QString, KeySet>>& sets, bool clashesOnly)
{
    QStringList out;
    for (const auto& [heading, keys] : sets) {
        QStringList set;
        for (auto it = keys.cbegin(); it != keys.cend(); ++it)
            if (!clashesOnly || it.value().size() > 1) set.append(it.key() + QStringLiteral(": ") + it.value().join(QStringLiteral(" | ")));
        // A set without lines leaves no heading either, so no clashes at all means an empty list.
        if (set.isEmpty()) continue;
        if (!heading.isEmpty()) out.append(QStringLiteral("[") + heading + QStringLiteral("]"));
        out.append(set);
    }
    return out;
}

} // namespace

QStringList mnemonicListing(const QWidget& window) { return lines(keySets(window), false); }

QStringList mnemonicClashes(const QWidget& window) { return lines(keySets(window), true); }

} // namespace pultavo::test
