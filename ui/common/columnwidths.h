#pragma once
// Column widths of the lists that show figures: a column is at least as wide
// as the longest text it shows, so that no figure is cut.

#include <QString>

#include <cstdint>
#include <unordered_set>

class QAbstractItemView;

namespace pultavo::ui {

// The longest text of a column of the view's model. The figures are padded
// to one length and the digits are equally wide, so the longest is the
// widest.
QString longestShown(const QAbstractItemView* view, int column);
// The width a cell of the view needs to show this text whole.
int cellWidthFor(const QAbstractItemView* view, const QString& text);

// A text as wide as this one: its digits all 0. Every digit is as wide as
// the others in the lists' fonts, so texts of one shape are as wide.
QString shapeOf(const QString& text);

// The width a cell of the view needs for the widest of the texts added.
// Texts that differ only in their digits are measured once: every digit is
// as wide as the others in the lists' fonts, so a column of thousands of
// figures costs a handful of measurements.
class WidestCell {
public:
    explicit WidestCell(const QAbstractItemView* view) : view_(view) {}
    void add(const QString& text);
    int width() const { return width_; }

private:
    const QAbstractItemView* view_;
    std::unordered_set<std::uint64_t> shapes_;
    int width_ = 0;
};

} // namespace pultavo::ui
