#pragma once
// Builders of test values shared by the test areas.

#include "core/currency.h"

namespace pultavo::test {

// An amount as the user would type it, through the system's own conversion.
inline Currency cur(double value) { return *Currency::fromDouble(value); }

} // namespace pultavo::test
