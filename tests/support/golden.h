#pragma once
// Golden files: a test's output (a window's control listing, a recorded
// printout) compared with the file kept beside the test. With
// PULTAVO_UPDATE_GOLDEN=1, and only then, the files are written instead, for
// review before they are committed.

#include <QString>

namespace pultavo::test {

// True when the text equals the golden file; otherwise logs the first line
// that differs. With PULTAVO_UPDATE_GOLDEN=1 writes the file and passes.
bool matchesGoldenFile(const QString& actual, const QString& goldenPath);

} // namespace pultavo::test
