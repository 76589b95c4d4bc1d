#pragma once
// Setup.dat in the program directory: one BeallitasRekord, record 1. Every
// reader reads it afresh; a missing, empty or short file reads as all zeros
// (and a missing file exists, empty, afterwards). The program writes no
// defaults of its own.

#include "records.h"

#include <functional>

namespace pultavo {

BeallitasRekord readSettings();
// Reads record 1, lets the caller change its own fields, writes record 1 back.
bool updateSettings(const std::function<void(BeallitasRekord&)>& change);

} // namespace pultavo
