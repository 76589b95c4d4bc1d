#pragma once
// What went wrong with a report: an error number and the system's
// description, for the printer error box of the grid reports and for the
// run-time error message of the line reports.

#include <QString>

namespace pultavo::print {

// Device not available: no printer installed, the chosen one is gone, or it
// cannot be reached.
inline constexpr int DeviceUnavailableCode = 68;
// A file of the report could not be read.
inline constexpr int FileReadCode = 57;
// The printer failed while the report was drawing.
inline constexpr int PrinterFaultCode = 482;
// A total outgrew the number range.
inline constexpr int OverflowCode = 6;
struct PrintFailure {
    int code = 0;
    QString description;
};

} // namespace pultavo::print
