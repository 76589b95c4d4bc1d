#pragma once
// Currency: a signed 64-bit count of ten-thousandths. Every stock quantity,
// price and value of the system. Sums are exact; a product of two values is
// rounded to four decimals, halves away from zero. A result outside the
// 64-bit range never wraps: the checked operations give no value and the
// operators throw CurrencyOverflow, so the caller can refuse the input.

// moc (run on every file with a Q_OBJECT that includes this header) cannot
// parse the standard library's <compare>, and needs nothing from it.
#ifndef Q_MOC_RUN
#include <compare>
#endif
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string_view>

namespace pultavo {

class CurrencyOverflow : public std::overflow_error {
public:
    CurrencyOverflow() : std::overflow_error("Currency overflow") {}
};

class Currency {
public:
    static constexpr std::int64_t Scale = 10000;

    constexpr Currency() = default;
    static constexpr Currency fromRaw(std::int64_t raw) { Currency c; c.raw_ = raw; return c; }
    // Whole units (for example forints or pieces).
    static std::optional<Currency> fromUnits(std::int64_t units);
    // Rounded to `decimals` (0..4) places in one step, halves away from zero;
    // nothing when out of range or not finite. Rounding straight to the places
    // shown matters: 2.49996 is 2 as a whole number, not 2.5 rounded again.
    static std::optional<Currency> fromDouble(double value, int decimals = 4);
    // The decimal number (-)digits × 10^exponent, rounded to four decimals,
    // halves away from zero, without going through floating point; nothing
    // when out of range. `digits` holds only '0'..'9' (empty reads as 0).
    static std::optional<Currency> fromDecimal(bool negative, std::string_view digits, int exponent);

    constexpr std::int64_t raw() const { return raw_; }
    double toDouble() const { return double(raw_) / double(Scale); }
    constexpr bool isZero() const { return raw_ == 0; }

    static std::optional<Currency> checkedAdd(Currency a, Currency b);
    static std::optional<Currency> checkedSub(Currency a, Currency b);
    static std::optional<Currency> checkedMul(Currency a, Currency b);
    static std::optional<Currency> checkedNeg(Currency a);

    // Rounded to a whole number of units, halves away from zero (the rounding
    // of the printed patterns); saturating is never needed since |raw/Scale| fits.
    std::int64_t roundedUnits() const;
    // Rounded to `decimals` (0..4) places, halves away from zero, as a raw value.
    std::int64_t roundedRaw(int decimals) const;

    Currency operator+(Currency o) const;
    Currency operator-(Currency o) const;
    Currency operator*(Currency o) const;
    Currency operator-() const;
    Currency& operator+=(Currency o) { return *this = *this + o; }
    Currency& operator-=(Currency o) { return *this = *this - o; }

    constexpr auto operator<=>(const Currency&) const = default;

private:
    std::int64_t raw_ = 0;
};

} // namespace pultavo
