/*
 * Compares two list cells for sorting. Both are trimmed, an empty one is settled first, two
 * numbers compare by value, and every other pair goes to the Hungarian collator.
 */
#include "collation.h"

#include <QCollator>
#include <QLocale>
#include <optional>

namespace pultavo::ui {

namespace {

// The value of a cell that is all number, blanks between digit groups allowed.
std::optional<double> numberIn(const QString& cell)
{
    QString compact;
    compact.reserve(cell.size());
    for (QChar c : cell) {
        if (c.isSpace()) continue;
        compact += c == u',' ? u'.' : c;
    }
    if (compact.isEmpty()) return std::nullopt;
    for (QChar c : compact)
        if (!c.isDigit() && c != u'.' && c != u'-' && c != u'+') return std::nullopt;
    bool ok = false;
    const double value = compact.toDouble(&ok);
    if (!ok) return std::nullopt;
    return value;
}

const QCollator& hungarian()
{
    static const QCollator collator = [] {
        QCollator c{QLocale(QLocale::Hungarian, QLocale::Hungary)};
        c.setCaseSensitivity(Qt::CaseInsensitive);
        c.setNumericMode(true);
        return c;
    }();
    return collator;
}

} // namespace

int compareCells(const QString& a, const QString& b)
{
    const QString left = a.trimmed();
    const QString right = b.trimmed();
    // An empty a against a filled b gives 0 - 1 = -1; two empty cells give 0.
    if (left.isEmpty() || right.isEmpty()) return int(!left.isEmpty()) - int(!right.isEmpty());
    const auto x = numberIn(left);
    const auto y = numberIn(right);
    if (x && y) return (*x > *y) - (*x < *y);
    return hungarian().compare(left, right);
}

} // namespace pultavo::ui
