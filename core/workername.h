#pragma once
// The rule for a worker's name, which becomes the first part of the name of
// each of his closing files: the users' maintenance refuses a name that the
// daily closing could not file, so nobody is stored who could never close
// the day.

#include <QString>

namespace pultavo {

// Room left for the worker in a file name of at most 255 bytes, after the
// closing's eight digits and its extension.
constexpr int MaxWorkerNameBytes = 255 - 8 - 4;

// Whether a worker name can be part of a file name: not empty after
// trimming, no path separators, no characters that a file name cannot hold,
// no leading "." (which also rules out "." and "..").
bool isFileableWorker(const QString& worker);

} // namespace pultavo
