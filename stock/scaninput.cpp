/*
 * Keys arrive with their times and build a run, which a gap above 40 ms, a foreign character or an
 * interruption empties; Enter takes the run out and returns it when its length fits a barcode.
 */
#include "scaninput.h"

#include "stock/barcodes.h"

namespace pultavo::stock {

namespace {

bool codeCharacter(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

} // namespace

bool ScanDetector::character(QChar c, std::uint64_t timestamp)
{
    // After a key at 1000, one at 1040 continues the run and one at 1041 does not.
    const bool continues = !run_.isEmpty() && timestamp != 0 && timestamp >= last_ && timestamp - last_ <= MaxScanGapMs;
    if (!continues) run_.clear();
    last_ = timestamp;
    if (timestamp == 0 || !codeCharacter(c)) {
        // The next character begins a run of its own.
        run_.clear();
        return true;
    }
    run_.append(c);
    return !continues;
}

std::optional<QString> ScanDetector::enter(std::uint64_t timestamp)
{
    const QString run = std::exchange(run_, QString());
    if (timestamp == 0 || timestamp < last_ || timestamp - last_ > MaxScanGapMs) return std::nullopt;
    if (run.size() < ShortestBarcode || run.size() > LongestBarcode) return std::nullopt;
    return run;
}

void ScanDetector::interrupt() { run_.clear(); }

} // namespace pultavo::stock
