#include "scaninput.h"

#include "stock/barcodes.h"

namespace pultavo::scan {

namespace {

bool codeCharacter(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

} // namespace

bool Detector::character(QChar c, std::uint64_t timestamp)
{
    const bool continues = !run_.isEmpty() && timestamp != 0 && timestamp >= last_ && timestamp - last_ <= MaxGapMs;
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

std::optional<QString> Detector::enter(std::uint64_t timestamp)
{
    const QString run = std::exchange(run_, QString());
    if (timestamp == 0 || timestamp < last_ || timestamp - last_ > MaxGapMs) return std::nullopt;
    if (run.size() < barcodes::ShortestCode || run.size() > barcodes::LongestCode) return std::nullopt;
    return run;
}

void Detector::interrupt() { run_.clear(); }

} // namespace pultavo::scan
