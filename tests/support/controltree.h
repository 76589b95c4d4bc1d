#pragma once
// A window's controls as readable text, one line each, indented by depth:
// class, objectName, caption or text, tooltip, a font size or weight that
// differs from the parent's, hidden and disabled controls. No geometry: it
// depends on the fonts of the machine. A test compares the listing with a
// golden file kept beside it (support/golden.h).

#include <QString>

class QWidget;

namespace pultavo::test {

QString controlTree(const QWidget& window);

// True when the listing equals the golden file; otherwise logs both and the
// first differing line. With PULTAVO_UPDATE_GOLDEN=1 writes the file and passes.
bool matchesGolden(const QWidget& window, const QString& goldenPath);

} // namespace pultavo::test
