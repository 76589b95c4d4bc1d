#include "numtext.h"

#include <QRegularExpression>
#include <charconv>
#include <iterator>
#include <cmath>
#include <limits>
#include <string>

namespace pultavo {

namespace {

// ---- Formatting -----------------------------------------------------------

// What a pattern shows; every pattern of the system is one of these shapes.
struct Shape {
    int decimals;        // 0 or 2
    bool grouped;        // digits grouped by three with a space
    bool leadingDigit;   // at least one integer digit ("0" below 1)
};

Shape shapeOf(Pattern pattern)
{
    switch (pattern) {
    case Pattern::Grouped2:
    case Pattern::Grouped2Hash:
    case Pattern::Grouped2Print: return {2, true, true};
    case Pattern::WholeGrouped:
    case Pattern::WholeSpacedBlank: return {0, true, false};
    case Pattern::WholeThousands: return {0, true, true};
    case Pattern::NoInt2: return {2, true, false};
    case Pattern::Plain2: return {2, false, true};
    case Pattern::WholeBlank: return {0, false, false};
    }
    return {2, true, true};
}

// A rounded number split into its parts: the integer digits without leading
// zeros ("" for a whole part of zero) and exactly as many decimals as shown.
struct Digits {
    bool negative = false;
    QString whole;
    QString fraction;
};

QString grouped(const QString& digits)
{
    QString out;
    out.reserve(digits.size() + digits.size() / 3);
    for (qsizetype i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += GroupSeparator;
        out += digits.at(i);
    }
    return out;
}

QString assemble(const Digits& d, const Shape& shape)
{
    QString whole = d.whole;
    if (whole.isEmpty() && shape.leadingDigit) whole = QStringLiteral("0");
    if (shape.grouped) whole = grouped(whole);
    QString text = whole;
    if (!d.fraction.isEmpty()) text += DecimalSeparator + d.fraction;
    if (text.isEmpty()) return text; // a whole pattern without a digit for zero
    return d.negative ? u'-' + text : text;
}

std::uint64_t powerOfTen(int exponent)
{
    std::uint64_t p = 1;
    for (int i = 0; i < exponent; ++i) p *= 10;
    return p;
}

std::uint64_t magnitude(Currency value)
{
    const std::int64_t raw = value.raw();
    return raw < 0 ? 0 - std::uint64_t(raw) : std::uint64_t(raw);
}

// The value rounded to `decimals` places, halves away from zero, in units of
// the last place. Exact: |raw| + half a step stays below 2^64.
std::uint64_t roundedMagnitude(Currency value, int decimals)
{
    const std::uint64_t step = powerOfTen(4 - decimals);
    return (magnitude(value) + step / 2) / step;
}

Digits digitsOf(Currency value, int decimals)
{
    const std::uint64_t scaled = roundedMagnitude(value, decimals);
    const std::uint64_t unit = powerOfTen(decimals);
    Digits d;
    d.negative = value.raw() < 0 && scaled != 0; // no "-0"
    if (scaled / unit != 0) d.whole = QString::number(scaled / unit);
    if (decimals > 0) d.fraction = QString::number(scaled % unit).rightJustified(decimals, u'0');
    return d;
}

// A double beyond the Currency range: far past any fraction a double holds,
// so its fixed-point text rounds it just as well.
Digits digitsOfLarge(double value, int decimals)
{
    const QString text = QString::number(std::fabs(value), 'f', decimals);
    const qsizetype point = text.indexOf(u'.');
    Digits d;
    d.whole = point < 0 ? text : text.left(point);
    while (d.whole.startsWith(u'0')) d.whole.remove(0, 1);
    if (point >= 0) d.fraction = text.mid(point + 1);
    d.negative = value < 0 && (!d.whole.isEmpty() || d.fraction.count(u'0') != d.fraction.size());
    return d;
}

// ---- Reading --------------------------------------------------------------

bool isGroupSeparator(QChar c)
{
    return c == u' ' || c == QChar(0x00A0) || c == QChar(0x202F);
}

// The digits of a strictly formed number: whole digits grouped by three
// with a separator (or not grouped at all), then an optional decimal comma.
struct StrictParts {
    bool negative = false;
    std::string whole;
    std::string fraction;
};

std::optional<StrictParts> splitStrict(const QString& input)
{
    const QString text = input.trimmed();
    StrictParts parts;
    qsizetype i = 0;
    if (i < text.size() && (text.at(i) == u'-' || text.at(i) == u'+')) {
        parts.negative = text.at(i) == u'-';
        ++i;
    }
    int groupLength = 0;   // digits since the last separator
    bool sawSeparator = false;
    for (; i < text.size() && text.at(i) != DecimalSeparator; ++i) {
        const QChar c = text.at(i);
        if (c.isDigit() && c.unicode() < 128) {
            parts.whole += char(c.unicode());
            ++groupLength;
        } else if (isGroupSeparator(c)) {
            // The first group has 1-3 digits, every later one exactly 3.
            if (groupLength == 0 || groupLength > 3 || (sawSeparator && groupLength != 3)) return std::nullopt;
            sawSeparator = true;
            groupLength = 0;
        } else {
            return std::nullopt;
        }
    }
    if (sawSeparator && groupLength != 3) return std::nullopt;
    if (i < text.size()) { // the decimal comma
        for (++i; i < text.size(); ++i) {
            const QChar c = text.at(i);
            if (!c.isDigit() || c.unicode() >= 128) return std::nullopt;
            parts.fraction += char(c.unicode());
        }
    }
    if (parts.whole.empty() && parts.fraction.empty()) return std::nullopt;
    return parts;
}

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

// The leading number of a text in the lenient reading, as ASCII for
// from_chars: digits, a point and an exponent, blanks removed.
struct LenientNumber {
    bool negative = false;
    std::string text;
};

LenientNumber leadingNumber(const QString& input)
{
    enum class Part { Sign, Whole, Fraction, ExponentSign, Exponent };
    LenientNumber n;
    std::string exponent;
    Part part = Part::Sign;
    for (QChar c : input) {
        if (isBlank(c)) continue;
        const char a = c.unicode() < 128 ? char(c.unicode()) : '\0';
        const bool digit = a >= '0' && a <= '9';
        if (part == Part::Sign && (a == '-' || a == '+')) {
            n.negative = a == '-';
            part = Part::Whole;
        } else if (digit && part <= Part::Fraction) {
            n.text += a;
            if (part == Part::Sign) part = Part::Whole;
        } else if (a == '.' && part <= Part::Whole) {
            n.text += a;
            part = Part::Fraction;
        } else if ((a == 'E' || a == 'e' || a == 'D' || a == 'd') && part <= Part::Fraction) {
            part = Part::ExponentSign;
        } else if (part == Part::ExponentSign && (a == '-' || a == '+')) {
            exponent += a;
            part = Part::Exponent;
        } else if (digit && part >= Part::ExponentSign) {
            exponent += a;
            part = Part::Exponent;
        } else {
            break;
        }
    }
    const bool hasDigit = n.text.find_first_of("0123456789") != std::string::npos;
    if (!hasDigit) n.text.clear();
    else if (exponent.find_first_of("0123456789") != std::string::npos) n.text += 'e' + exponent;
    return n;
}

} // namespace

QString boxForm(Currency value)
{
    Digits d = digitsOf(value, 4);
    while (d.fraction.endsWith(u'0')) d.fraction.chop(1);
    return assemble(d, Shape{4, false, true});
}

std::optional<QString> boxForm(double value)
{
    const std::optional<Currency> c = Currency::fromDouble(value);
    if (!c) return std::nullopt;
    return boxForm(*c);
}

std::optional<Currency> strictCurrency(const QString& text)
{
    const std::optional<StrictParts> parts = splitStrict(text);
    if (!parts) return std::nullopt;
    return Currency::fromDecimal(parts->negative, parts->whole + parts->fraction, -int(parts->fraction.size()));
}

bool isStrictNumberForm(const QString& text) { return splitStrict(text).has_value(); }

std::optional<double> strictDouble(const QString& text)
{
    const std::optional<Currency> value = strictCurrency(text);
    if (!value) return std::nullopt;
    return value->toDouble();
}

TypedNumber readTypedNumber(const QString& text)
{
    TypedNumber n;
    if (text.trimmed().isEmpty()) return n;
    QString withComma = text;
    withComma.replace(u'.', DecimalSeparator);
    if (const std::optional<Currency> value = strictCurrency(withComma)) {
        n.kind = TypedNumber::Kind::Number;
        n.value = *value;
    } else {
        n.kind = isStrictNumberForm(withComma) ? TypedNumber::Kind::TooLarge : TypedNumber::Kind::NotANumber;
    }
    return n;
}

double lazaSzam(const QString& text)
{
    const LenientNumber n = leadingNumber(text);
    if (n.text.empty()) return 0;
    double value = 0;
    const auto result = std::from_chars(n.text.data(), n.text.data() + n.text.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        // Too large (or too small) for a double: an infinity, which every
        // caller's range check refuses, or zero for an underflow.
        const std::size_t e = n.text.find('e');
        const bool tiny = e != std::string::npos && n.text.find('-', e) != std::string::npos;
        value = tiny ? 0.0 : std::numeric_limits<double>::infinity();
    }
    return n.negative ? -value : value;
}

std::optional<std::int32_t> wholeNumber32(const QString& text)
{
    const QString t = text.trimmed();
    if (!isNumericEntry(t) || t == u"-" || t == u"+") return std::nullopt;
    bool ok = false;
    const qlonglong value = t.toLongLong(&ok);
    if (!ok || value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return std::int32_t(value);
}

bool isNumericEntry(const QString& text)
{
    if (text.isEmpty()) return false;
    qsizetype i = (text.at(0) == u'-' || text.at(0) == u'+') ? 1 : 0;
    for (; i < text.size(); ++i)
        if (text.at(i) < u'0' || text.at(i) > u'9') return false;
    return true;
}

// Written backwards into one buffer, digit by digit: the lists format
// thousands of figures, and the texts of the parts joined would cost an
// allocation each. The same text as assemble(digitsOf(...)).
QString formatNumber(Currency value, Pattern pattern)
{
    const Shape shape = shapeOf(pattern);
    const std::uint64_t scaled = roundedMagnitude(value, shape.decimals);
    const std::uint64_t unit = powerOfTen(shape.decimals);
    std::uint64_t whole = scaled / unit;
    std::uint64_t fraction = scaled % unit;
    // 20 digits, their 6 separators, the sign, the point and 2 decimals.
    char16_t buffer[32];
    char16_t* const end = buffer + std::size(buffer);
    char16_t* p = end;
    for (int i = 0; i < shape.decimals; ++i, fraction /= 10) *--p = char16_t(u'0' + fraction % 10);
    if (shape.decimals > 0) *--p = DecimalSeparator.unicode();
    if (whole != 0 || shape.leadingDigit) {
        for (int n = 0; n == 0 || whole != 0; ++n, whole /= 10) {
            if (shape.grouped && n > 0 && n % 3 == 0) *--p = GroupSeparator.unicode();
            *--p = char16_t(u'0' + whole % 10);
        }
    }
    if (p == end) return QString(); // a whole pattern without a digit for zero
    if (value.raw() < 0 && scaled != 0) *--p = u'-'; // no "-0"
    return QString(reinterpret_cast<const QChar*>(p), end - p);
}

QString formatNumber(double value, Pattern pattern)
{
    if (!std::isfinite(value)) return QString();
    const Shape shape = shapeOf(pattern);
    // Rounded once, straight to the places the pattern shows.
    const std::optional<Currency> c = Currency::fromDouble(value, shape.decimals);
    if (c) return formatNumber(*c, pattern);
    return assemble(digitsOfLarge(value, shape.decimals), shape);
}

QString padLeft(const QString& text, int width)
{
    return text.size() < width ? QString(width - text.size(), u' ') + text : text;
}

QString oszlopSzoveg(Currency value, int width)
{
    const bool showsZero = roundedMagnitude(value, 2) == 0;
    return padLeft(showsZero ? QStringLiteral(" ") : formatNumber(value, Pattern::Grouped2), width);
}

QString oszlopSzovegExactZero(Currency value, int width)
{
    return padLeft(value.isZero() ? QStringLiteral(" ") : formatNumber(value, Pattern::Grouped2), width);
}

QString ftLabel(Currency total)
{
    // Below one forint (zero, negative or a fraction) the label shows zero.
    if (total < Currency::fromRaw(Currency::Scale)) return QStringLiteral("0,-Ft");
    return formatNumber(total, Pattern::WholeGrouped) + QStringLiteral(",-Ft");
}

QString ftTotal(std::int64_t forints)
{
    Digits d;
    d.negative = forints < 0;
    const std::uint64_t m = forints < 0 ? 0 - std::uint64_t(forints) : std::uint64_t(forints);
    if (m != 0) d.whole = QString::number(m);
    return assemble(d, shapeOf(Pattern::WholeThousands)) + QStringLiteral(" Ft.");
}

QString ftTotal(Currency amount)
{
    return ftTotal(amount.roundedUnits());
}

namespace {

// Writes value as `width` decimal digits, leading zeros kept.
char16_t* putDigits(char16_t* out, int value, int width)
{
    for (int i = width - 1; i >= 0; --i) {
        out[i] = char16_t(u'0' + value % 10);
        value /= 10;
    }
    return out + width;
}

} // namespace

// Written digit by digit: lists show thousands of dates, and the general
// date formatter reads its pattern anew for each.
QString shortDate(const QDate& date)
{
    int year = 0, month = 0, day = 0;
    date.getDate(&year, &month, &day);
    if (!date.isValid() || year < 1000 || year > 9999) return date.toString(QStringLiteral("yyyy.MM.dd"));
    QString text(10, Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(text.data());
    out = putDigits(out, year, 4);
    *out++ = u'.';
    out = putDigits(out, month, 2);
    *out++ = u'.';
    putDigits(out, day, 2);
    return text;
}

std::optional<QDate> parseShortDate(const QString& text)
{
    static const QRegularExpression form(QStringLiteral("^\\d{4}\\.\\d{2}\\.\\d{2}$"));
    if (!form.match(text).hasMatch()) return std::nullopt;
    const QDate date = QDate::fromString(text, QStringLiteral("yyyy.MM.dd"));
    if (!date.isValid()) return std::nullopt;
    return date;
}

std::optional<QDate> parseUserDate(const QString& text)
{
    static const QRegularExpression form(QStringLiteral("^([0-9]{4})\\. *([0-9]{1,2})\\. *([0-9]{1,2})\\.?$"));
    const QRegularExpressionMatch m = form.match(text.trimmed());
    if (!m.hasMatch()) return std::nullopt;
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    if (!date.isValid()) return std::nullopt;
    return date;
}

QString dateTimeText(const QDateTime& dateTime)
{
    return dateTimeText(dateTime.date(), dateTime.time());
}

QString dateTimeText(const QDate& date, const QTime& time)
{
    if (!date.isValid() || !time.isValid()) return QString();
    QString text = shortDate(date);
    const qsizetype dateLength = text.size();
    text.resize(dateLength + 6);
    char16_t* out = reinterpret_cast<char16_t*>(text.data()) + dateLength;
    *out++ = u' ';
    out = putDigits(out, time.hour(), 2);
    *out++ = u':';
    putDigits(out, time.minute(), 2);
    return text;
}

} // namespace pultavo
