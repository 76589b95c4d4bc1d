#pragma once
// Telling a barcode scanner from a person at the keyboard. A scanner types
// the whole code and Enter within a few milliseconds a key; a person, even
// a fast one, needs far longer between keys. A scan is a run of 4–20 digits
// and letters whose every key, Enter included, came no later than MaxScanGapMs
// after the one before. Keys carry the times the system gave them; a key
// without a time (0) is never part of a scan.

#include <QString>
#include <cstdint>
#include <optional>

namespace pultavo::stock {

inline constexpr std::uint64_t MaxScanGapMs = 40;

class ScanDetector {
public:
    // A key that types a character, at `timestamp` milliseconds. True when it
    // begins a new run: what the focused box held before it is what a scan
    // gives back.
    bool character(QChar c, std::uint64_t timestamp);
    // Enter: the code when the run is a scan (the run ends either way).
    std::optional<QString> enter(std::uint64_t timestamp);
    // Any other key ends the run.
    void interrupt();

private:
    QString run_;
    std::uint64_t last_ = 0;
};

} // namespace pultavo::stock
