#pragma once
// What went wrong with a report: an error number and the system's
// description, for the printer error box of the grid reports and for the
// run-time error message of the line reports.

#include <QString>

namespace pultavo::print {

namespace errorcode {
// Device not available: no printer installed, the chosen one is gone, or it
// cannot be reached.
inline constexpr int DeviceUnavailable = 68;
// A file of the report could not be read.
inline constexpr int FileRead = 57;
// The printer failed while the report was drawing.
inline constexpr int PrinterFault = 482;
// A total outgrew the number range.
inline constexpr int Overflow = 6;
} // namespace errorcode

struct PrintFailure {
    int code = 0;
    QString description;
};

} // namespace pultavo::print
