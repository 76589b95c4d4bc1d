#pragma once
// What outlasts a report within a run: the current printer and its font
// state. The printer starts as the system's default; NyomtatoValasztas
// switches it to a chosen one, and nothing switches it back until the
// program ends. A report that does not set a font attribute prints with what
// the previous report left.

#include "device.h"
#include "failure.h"

#include <optional>

namespace pultavo::print {

struct PrintSession {
    QString printer;  // empty: the system's default printer
    FontState font;
};

PrintSession& session();
// Back to the state of a fresh start (for tests).
void resetSession();

// The two fonts of the printouts, from the settings record, blanks removed.
struct ReportFonts {
    QString text;
    QString number;
};

// NyomtatoValasztas: reads the settings, takes the two font names and, when
// AlapNyomtato is 0, makes the printer at position PrintNum of the device's
// list the current printer. A PrintNum outside the list is a failure and
// leaves the current printer as it was.
std::optional<PrintFailure> nyomtatoValasztas(const ReportDevice& device, ReportFonts& fonts);

} // namespace pultavo::print
