#pragma once
// Settings of the installation (Pultavo.ini in the program directory), as
// opposed to the venue's settings in Setup.dat.

#include <cstdint>
#include <optional>

namespace pultavo {

// AlapJelszo, the default administrator password; nothing when the
// installation does not set it (then no default password is accepted).
std::optional<std::int32_t> alapJelszo();

} // namespace pultavo
