#pragma once
// The amount typed into a cash book box. Cash amounts are whole forints, so
// the box must hold a whole number (no decimals, no letters), refused with a
// reason before anything is asked or written.

#include <QString>
#include <cstdint>
#include <optional>

namespace pultavo::cashbook {

enum class AmountProblem { None, Empty, NotWhole, Zero, Negative, TooLarge };

// What a new entry takes: a whole number from 1 up; what a correction takes:
// a whole number from 0 up, an empty box counting as 0 (it empties the entry).
enum class AmountRule { NewEntry, Correction };

struct AmountCheck {
    std::int32_t value = 0;
    AmountProblem problem = AmountProblem::None;
    bool ok() const { return problem == AmountProblem::None; }
};

// Blanks anywhere are ignored (digits grouped as "1 500"); an optional sign,
// then digits only; the value must fit the record's 32 bits.
AmountCheck checkAmount(const QString& text, AmountRule rule);

// The explanation shown for a refused amount.
QString amountProblemText(AmountProblem problem);

} // namespace pultavo::cashbook
