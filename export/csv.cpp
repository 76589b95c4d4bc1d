/*
 * Turns a table into CSV bytes in two stages. Each heading and cell first becomes plain text by
 * its kind, with the formula guard applied to texts; each row's texts are then quoted where
 * needed, joined and ended. The guard has to come before quoting, so that the apostrophe lands
 * inside the quotes.
 */
#include "csv.h"

#include "core/numtext.h"

#include <algorithm>

namespace pultavo::exporting {

namespace {

// The places shown, and more where the value has them: a remainder of
// 12,125 shown as 12,13 is written 12,125.
int placesOf(Currency value, int shown)
{
    int places = std::clamp(shown, 0, 4);
    std::int64_t unit = Currency::Scale;
    for (int i = 0; i < places; ++i) unit /= 10;
    // For 12,125 with two places shown, raw is 121250 and unit 100; the remainder 50 adds a third
    // place, where unit 10 divides evenly.
    while (places < 4 && value.raw() % unit != 0) {
        ++places;
        unit /= 10;
    }
    return places;
}

// Digits, the decimal comma and the sign only: what any spreadsheet with a
// Hungarian locale reads as a number. Exact, from the stored ten-thousandths.
QString plainNumber(Currency value, int decimals)
{
    const int places = placesOf(value, decimals);
    const std::int64_t raw = value.roundedRaw(places);
    const bool negative = raw < 0;
    // The magnitude without overflow for the most negative value.
    const std::uint64_t magnitude = negative ? std::uint64_t(0) - std::uint64_t(raw) : std::uint64_t(raw);
    const std::uint64_t units = magnitude / std::uint64_t(Currency::Scale);
    std::uint64_t fraction = magnitude % std::uint64_t(Currency::Scale);
    QString text = QString::number(units);
    if (places > 0) {
        // The fraction starts as four digits: 1250 at three places becomes 125. Padding restores
        // leading zeros, so 500 at two places becomes 5, then "05".
        for (int i = places; i < 4; ++i) fraction /= 10;
        text += DecimalSeparator + QString::number(fraction).rightJustified(places, u'0');
    }
    if (negative && magnitude != 0) text.prepend(u'-');
    return text;
}

QString quoted(const QString& field)
{
    const bool needs = field.contains(u';') || field.contains(u'"') || field.contains(u'\n')
                       || field.contains(u'\r');
    if (!needs) return field;
    QString inner = field;
    // Inner quotes are doubled before the outer pair is added, or the outer pair would be doubled
    // too.
    inner.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + inner + u'"';
}

void appendRecord(QString& out, const QStringList& fields)
{
    QStringList quotedFields;
    for (const QString& f : fields) quotedFields.append(quoted(f));
    out += quotedFields.join(u';');
    out += QStringLiteral("\r\n");
}

} // namespace

bool looksLikeFormula(const QString& text)
{
    if (text.isEmpty()) return false;
    const QChar first = text.front();
    return first == u'=' || first == u'+' || first == u'-' || first == u'@' || first == u'\t'
           || first == u'\r';
}

QString csvText(const Cell& cell)
{
    switch (cell.kind) {
    // Only texts are guarded: a Number cell of -5 stays a number, while the text "-5" gets the
    // apostrophe.
    case Cell::Text: return looksLikeFormula(cell.text) ? u'\'' + cell.text : cell.text;
    case Cell::Number:
    case Cell::Money: return plainNumber(cell.number, cell.decimals);
    case Cell::Date: return cell.date.toString(QStringLiteral("yyyy.MM.dd."));
    case Cell::DateTime: return QDateTime(cell.date, cell.time).toString(QStringLiteral("yyyy.MM.dd. HH:mm"));
    // An empty cell still yields a field, which keeps later columns in place.
    case Cell::Empty: break;
    }
    return {};
}

QByteArray csvBytes(const Table& table)
{
    QString out;
    QStringList headings;
    for (const QString& h : table.headings) headings.append(csvText(Cell::ofText(h)));
    appendRecord(out, headings);
    for (const QList<Cell>& row : table.rows) {
        QStringList fields;
        for (const Cell& cell : row) fields.append(csvText(cell));
        appendRecord(out, fields);
    }
    return QByteArray("\xEF\xBB\xBF") + out.toUtf8();
}

} // namespace pultavo::exporting
