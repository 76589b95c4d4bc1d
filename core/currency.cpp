#include "currency.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <limits>

namespace pultavo {

namespace {

using Wide = __int128;

constexpr Wide MinRaw = std::numeric_limits<std::int64_t>::min();
constexpr Wide MaxRaw = std::numeric_limits<std::int64_t>::max();

std::optional<Currency> fromWide(Wide raw)
{
    if (raw < MinRaw || raw > MaxRaw) return std::nullopt;
    return Currency::fromRaw(static_cast<std::int64_t>(raw));
}

// Divides by a positive divisor, rounding halves away from zero.
Wide divideRounded(Wide value, Wide divisor)
{
    const Wide half = divisor / 2;
    return value >= 0 ? (value + half) / divisor : -((-value + half) / divisor);
}

Wide powerOfTen(int exponent)
{
    Wide p = 1;
    for (int i = 0; i < exponent; ++i) p *= 10;
    return p;
}

Currency orThrow(std::optional<Currency> value)
{
    if (!value) throw CurrencyOverflow();
    return *value;
}

} // namespace

std::optional<Currency> Currency::fromUnits(std::int64_t units)
{
    return fromWide(Wide(units) * Scale);
}

std::optional<Currency> Currency::fromDouble(double value, int decimals)
{
    decimals = std::clamp(decimals, 0, 4);
    if (!std::isfinite(value)) return std::nullopt;
    // Rounded on the shortest decimal text of the double, which is the number
    // the user typed or saw: 1.00005 rounds up to 1.0001 although its binary
    // value lies a hair below the half.
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific);
    const std::string_view s(text, std::size_t(result.ptr - text)); // -d.ddde+xx
    const bool negative = s.front() == '-';
    const std::size_t e = s.find('e');
    std::string digits;
    for (char c : s.substr(0, e))
        if (c >= '0' && c <= '9') digits += c;
    const int exponent = std::stoi(std::string(s.substr(e + 1)));
    // Rounded in units of the last place kept, then scaled back to four decimals.
    const std::optional<Currency> units =
        fromDecimal(negative, digits, exponent - int(digits.size()) + 1 + decimals - 4);
    if (!units) return std::nullopt;
    return fromWide(Wide(units->raw()) * powerOfTen(4 - decimals));
}

std::optional<Currency> Currency::fromDecimal(bool negative, std::string_view digits, int exponent)
{
    while (!digits.empty() && digits.front() == '0') digits.remove_prefix(1);
    if (digits.empty()) return Currency();
    constexpr long long MaxDigits = 19; // 2^63 has 19 digits
    // The number of digits of the raw value's whole part (may be negative).
    const long long count = static_cast<long long>(digits.size());
    const long long kept = count + exponent + 4;
    if (kept > MaxDigits) return std::nullopt;
    Wide raw = 0;
    for (long long i = 0; i < kept; ++i)
        raw = raw * 10 + (i < count ? digits[std::size_t(i)] - '0' : 0);
    const bool roundUp = kept >= 0 && kept < count && digits[std::size_t(kept)] >= '5';
    if (roundUp) ++raw;
    return fromWide(negative ? -raw : raw);
}

std::optional<Currency> Currency::checkedAdd(Currency a, Currency b)
{
    return fromWide(Wide(a.raw_) + b.raw_);
}

std::optional<Currency> Currency::checkedSub(Currency a, Currency b)
{
    return fromWide(Wide(a.raw_) - b.raw_);
}

std::optional<Currency> Currency::checkedMul(Currency a, Currency b)
{
    // |a·b| < 2^126, so the 128-bit product is exact before the rounding.
    return fromWide(divideRounded(Wide(a.raw_) * b.raw_, Scale));
}

std::optional<Currency> Currency::checkedNeg(Currency a)
{
    return fromWide(-Wide(a.raw_));
}

std::int64_t Currency::roundedUnits() const
{
    return static_cast<std::int64_t>(divideRounded(raw_, Scale));
}

std::int64_t Currency::roundedRaw(int decimals) const
{
    if (decimals >= 4) return raw_;
    if (decimals < 0) decimals = 0;
    const Wide step = powerOfTen(4 - decimals);
    // The rounded value may lie just beyond the 64-bit range at its ends;
    // it is clamped to the nearest representable multiple of the step.
    Wide rounded = divideRounded(raw_, step) * step;
    if (rounded > MaxRaw) rounded -= step;
    if (rounded < MinRaw) rounded += step;
    return static_cast<std::int64_t>(rounded);
}

Currency Currency::operator+(Currency o) const { return orThrow(checkedAdd(*this, o)); }
Currency Currency::operator-(Currency o) const { return orThrow(checkedSub(*this, o)); }
Currency Currency::operator*(Currency o) const { return orThrow(checkedMul(*this, o)); }
Currency Currency::operator-() const { return orThrow(checkedNeg(*this)); }

} // namespace pultavo
