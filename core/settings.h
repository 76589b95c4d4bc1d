#pragma once
// Setup.dat in the program directory: one BeallitasRekord, record 1. Every
// reader reads it afresh; a missing, empty or short file reads as all zeros
// (and a missing file exists, empty, afterwards). The program writes no
// defaults of its own.

#include "fileops.h"
#include "paths.h"
#include "records.h"

#include <functional>

namespace pultavo {

BeallitasRekord readSettings(const DataRoot& root);
// Reads record 1, lets the caller change its own fields and stores the
// fields that changed: every other byte of the file stays as it was, padding
// and bytes beyond record 1 included. The file is replaced whole (written
// beside, synced, renamed), so it holds either the old or the new record.
// A failure, with the file left alone, when the read or the write fails or
// when the file holds part of a record only.
FileStatus updateSettings(const DataRoot& root, const std::function<void(BeallitasRekord&)>& change);

} // namespace pultavo
