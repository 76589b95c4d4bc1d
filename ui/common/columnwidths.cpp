#include "columnwidths.h"

#include <QAbstractItemView>
#include <QFontMetricsF>
#include <QStyle>
#include <QTableView>
#include <QtMath>

#include <algorithm>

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
    // An item's text keeps a margin on each side (the focus frame's and one
    // more pixel). The text is laid out in fractions of a pixel and drawn cut
    // short ("…") when its exact width does not fit, so the width is rounded
    // up, never to the nearest pixel.
    const int margin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    int width = qCeil(QFontMetricsF(view->font()).horizontalAdvance(text)) + 2 * margin;
    // A table draws its grid line inside the column, beside the text.
    if (const auto* table = qobject_cast<const QTableView*>(view); table && table->showGrid()) ++width;
    return width;
}

namespace {

char16_t shapeUnit(QChar c) { return c >= u'0' && c <= u'9' ? u'0' : c.unicode(); }

// shapeOf() hashed (FNV-1a), without making the text.
std::uint64_t shapeHash(const QString& text)
{
    std::uint64_t hash = 14695981039346656037ULL;
    for (const QChar c : text) hash = (hash ^ shapeUnit(c)) * 1099511628211ULL;
    return hash;
}

} // namespace

QString shapeOf(const QString& text)
{
    QString shape(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) shape[i] = QChar(shapeUnit(text.at(i)));
    return shape;
}

void WidestCell::add(const QString& text)
{
    if (shapes_.insert(shapeHash(text)).second) width_ = std::max(width_, cellWidthFor(view_, text));
}

} // namespace pultavo::ui
