#pragma once
// Column widths of the lists that show figures: a column is at least as wide
// as the longest text it shows, so that no figure is cut.

#include <QString>

class QAbstractItemView;

namespace pultavo::ui {

// The longest text of a column of the view's model. The figures are padded
// to one length and the digits are equally wide, so the longest is the
// widest.
QString longestShown(const QAbstractItemView* view, int column);
// The width a cell of the view needs to show this text whole.
int cellWidthFor(const QAbstractItemView* view, const QString& text);

} // namespace pultavo::ui
