#include "columnwidths.h"

#include <QAbstractItemView>
#include <QStyle>

namespace pultavo::ui {

QString longestShown(const QAbstractItemView* view, int column)
{
    QString longest;
    const QAbstractItemModel* model = view->model();
    if (!model) return longest;
    for (int r = 0, n = model->rowCount(); r < n; ++r) {
        const QString text = model->index(r, column).data().toString();
        if (text.size() > longest.size()) longest = text;
    }
    return longest;
}

int cellWidthFor(const QAbstractItemView* view, const QString& text)
{
    // An item's text keeps a margin on each side (the focus frame's and one more pixel).
    const int margin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    return view->fontMetrics().horizontalAdvance(text) + 2 * margin;
}

} // namespace pultavo::ui
