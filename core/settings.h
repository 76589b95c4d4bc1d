#pragma once
// Setup.dat in the program directory: one BeallitasRekord, record 1. Every
// reader reads it afresh; a missing, empty or short file reads as all zeros
// (and a missing file exists, empty, afterwards). The program writes no
// defaults of its own.

#include "records.h"

#include <functional>

namespace pultavo {

BeallitasRekord readSettings();
// Reads record 1, lets the caller change its own fields and stores the
// fields that changed: every other byte of the file stays as it was, padding
// and bytes beyond record 1 included. The file is replaced whole (written
// beside, synced, renamed), so it holds either the old or the new record.
// False, with the file left alone, when the write fails or when the file
// holds part of a record only (a file that could not be read whole).
bool updateSettings(const std::function<void(BeallitasRekord&)>& change);

} // namespace pultavo
