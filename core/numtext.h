#pragma once
// Every number and date text of the program, with the Hungarian conventions
// in one place: decimal comma, digits grouped by a space, a short date form
// of 10 characters that reads back as the same date.

#include "currency.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>

namespace pultavo {

inline constexpr QChar DecimalSeparator = u',';
inline constexpr QChar GroupSeparator = u' ';

// Box form of a Currency: plain digits, decimal comma, no grouping, no
// trailing zeros, leading minus: 12,5 / 3 / 0 / -0,25.
QString boxForm(Currency value);
// Box form of a double (the floating-point results of the count entry),
// rounded to four decimals first. Nothing when out of the Currency range.
std::optional<QString> boxForm(double value);

// Strict conversion of a box text: blanks at the ends, an optional sign,
// digits grouped by a space (or not), the decimal comma; rounded to four
// decimals. Nothing for an empty, non-numeric or out-of-range text.
std::optional<Currency> strictCurrency(const QString& text);
std::optional<double> strictDouble(const QString& text);
// Whether a text has the form of a strict number, whatever its size: tells a
// number too large to store from a text that is no number at all.
bool isStrictNumberForm(const QString& text);

// A quantity or price typed by a user. Blanks at the ends and digits grouped
// by a space are allowed as in the strict conversion; a point typed where the
// decimal comma belongs reads as the comma ("4.5" is 4,5: the point never
// groups digits here, so this cannot be misread). An empty box is told apart
// from a text that is no number, and a number beyond the Currency range from
// both, so that a caller can count the first as 0 and refuse the others.
struct TypedNumber {
    enum class Kind { Empty, Number, NotANumber, TooLarge };
    Kind kind = Kind::Empty;
    Currency value; // the number read; 0 unless kind is Number
    bool isNumber() const { return kind == Kind::Number; }
    bool isEmpty() const { return kind == Kind::Empty; }
    // Neither empty nor a storable number: the input is to be refused.
    bool refused() const { return kind == Kind::NotANumber || kind == Kind::TooLarge; }
};
TypedNumber readTypedNumber(const QString& text);

// LazaSzam, the lenient reading: blanks, tabs and line feeds are skipped
// anywhere, an optional sign, digits, a "." point and an exponent are taken,
// the first other character ends the number; no leading number gives 0.
double lazaSzam(const QString& text);

// A whole number read from a password box: plain digits with an optional
// sign and blanks at the ends, within 32 bits.
std::optional<std::int32_t> wholeNumber32(const QString& text);
// Whether a password box's text passes as a number while typing (plain
// digits, optionally signed; a lone sign counts as the start of one).
bool isNumericEntry(const QString& text);

// The format patterns. Each rounds to its last place shown, halves away from zero.
enum class Pattern {
    Grouped2,          // "### ##0.00"        at least one integer digit, two decimals, groups
    WholeGrouped,      // "### ### ###"       whole, groups, "" for zero
    WholeThousands,    // "###,###,###,###,##0" and "###,###,##0": whole, groups, at least one digit
    Grouped2Hash,      // "### ##0.#0"        same as Grouped2
    NoInt2,            // "### ###.#0", "# ### ###.#0", "## ### ###.#0": two decimals, no integer digit below 1
    Plain2,            // "###0.00"           at least one integer digit, two decimals, no groups
    WholeBlank,        // "######" and "#########": whole, no groups, "" for zero
    WholeSpacedBlank,  // "# ### ###"         whole, groups, "" for zero
    Grouped2Print,     // "# ### ##0.00"      same as Grouped2
};
QString formatNumber(Currency value, Pattern pattern);
// For values that are not Currency (floating-point sums of the reports).
QString formatNumber(double value, Pattern pattern);

// OszlopSzoveg: a number in a list column of width w: "### ##0.00", blank
// (a single space) when that reads back as zero, padded on the left to w.
QString oszlopSzoveg(Currency value, int width);
// The "Fogyás" column: blank only when the value is exactly zero.
QString oszlopSzovegExactZero(Currency value, int width);
// Left-pads a text with spaces to width; a longer text is unchanged.
QString padLeft(const QString& text, int width);

// A money label: "### ### ###" + ",-Ft", or "0,-Ft" when the total is below 1.
QString ftLabel(Currency total);
// A cash book total: "###,###,###,###,##0" + " Ft.".
QString ftTotal(std::int64_t forints);
QString ftTotal(Currency amount);

// Dates: the short form "yyyy.MM.dd" (10 characters), which reads back as the same date.
QString shortDate(const QDate& date);
std::optional<QDate> parseShortDate(const QString& text);
// A date typed by a user: the short form, also with a trailing "." or with
// blanks after the dots ("2026. 12. 15."); nothing when it is not a real date.
std::optional<QDate> parseUserDate(const QString& text);
// The date-and-time form "yyyy.MM.dd HH:mm".
QString dateTimeText(const QDateTime& dateTime);
// The same of a date and a time of day, with no time zone to consult.
QString dateTimeText(const QDate& date, const QTime& time);

} // namespace pultavo
