#pragma once
// Whether an item view shows its texts whole, found the way the user sees
// them: the view is painted and every cell painted narrower than its
// delegate asks for its text (the style's size hint of the item) shows that
// text cut.

#include <QStringList>

class QAbstractItemView;

namespace pultavo::test {

// The texts of the cells in sight (of one column, or of all when column is
// -1) that the view paints cut, as "row,column: text"; empty when every
// text shows whole. A view that paints no such cell gives "no cell painted".
QStringList cutTexts(QAbstractItemView& view, int column = -1);

} // namespace pultavo::test
