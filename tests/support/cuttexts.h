#pragma once
// Whether an item view shows its texts whole, found the way the user sees
// them: the view is painted and every cell painted narrower than its
// delegate asks for its text (the style's size hint of the item) shows that
// text cut.

#include <QStringList>

class QAbstractItemView;
class QWidget;

namespace pultavo::test {

// The texts of the cells in sight (of one column, or of all when column is
// -1) that the view paints cut, as "row,column: text"; empty when every
// text shows whole. A view that paints no such cell gives "no cell painted".
QStringList cutTexts(QAbstractItemView& view, int column = -1);

// The captions of a window's shown labels, buttons and check boxes that do
// not fit the room their control gives the text (too narrow or too low for
// it in the control's font), as "objectName: text"; empty when every
// caption shows whole.
QStringList cutCaptions(const QWidget& window);

} // namespace pultavo::test
