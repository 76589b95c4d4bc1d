#include "amount.h"

#include "core/dialogs.h"

#include <limits>

namespace pultavo::cashbook {

namespace {

constexpr std::int64_t Largest = std::numeric_limits<std::int32_t>::max();

bool allDigits(QStringView text)
{
    if (text.isEmpty()) return false;
    for (QChar c : text)
        if (c < u'0' || c > u'9') return false;
    return true;
}

// The magnitude of the digits, capped just above the largest amount so that
// any number of digits is safe.
std::int64_t cappedValue(QStringView digits)
{
    std::int64_t value = 0;
    for (QChar c : digits) {
        value = value * 10 + (c.unicode() - u'0');
        if (value > Largest) return Largest + 1;
    }
    return value;
}

// The text without its blanks: Hungarians group the digits of an amount
// with a space ("1 500"), or a no-break space when it is copied from a total.
QString withoutBlanks(const QString& text)
{
    QString kept;
    kept.reserve(text.size());
    for (QChar c : text)
        if (!c.isSpace()) kept += c;
    return kept;
}

} // namespace

AmountCheck checkAmount(const QString& text, AmountRule rule)
{
    const QString trimmed = withoutBlanks(text);
    if (trimmed.isEmpty())
        return rule == AmountRule::Correction ? AmountCheck{} : AmountCheck{0, AmountProblem::Empty};
    QStringView digits(trimmed);
    const bool negative = digits.front() == u'-';
    if (negative || digits.front() == u'+') digits = digits.mid(1);
    if (!allDigits(digits)) return {0, AmountProblem::NotWhole};
    const std::int64_t value = cappedValue(digits);
    if (value == 0) return rule == AmountRule::Correction ? AmountCheck{} : AmountCheck{0, AmountProblem::Zero};
    if (negative) return {0, AmountProblem::Negative};
    if (value > Largest) return {0, AmountProblem::TooLarge};
    return {std::int32_t(value), AmountProblem::None};
}

QString amountProblemText(AmountProblem problem)
{
    switch (problem) {
    case AmountProblem::None: return QString();
    case AmountProblem::Empty: return QStringLiteral("Nincs beírva az összeg!") + Crlf + Crlf + QStringLiteral("Pótold...") + Crlf;
    case AmountProblem::NotWhole:
        return QStringLiteral("Az összeg csak egész szám lehet (forintban, számjegyekkel)!") + Crlf;
    case AmountProblem::Zero: return QStringLiteral("Az összeg nem lehet nulla!") + Crlf;
    case AmountProblem::Negative: return QStringLiteral("Az összeg nem lehet negatív!") + Crlf;
    case AmountProblem::TooLarge:
        return QStringLiteral("Az összeg legfeljebb 2 147 483 647 Ft lehet!") + Crlf;
    }
    return QString();
}

} // namespace pultavo::cashbook
