#pragma once
// Fixed text fields: n bytes of code page 1250, left-aligned, padded with
// spaces, cut when longer; "?" for a character the code page lacks.

#include <QByteArray>
#include <QString>

namespace pultavo {

// Exactly n bytes.
QByteArray encodeFixed(const QString& text, int n);
// Decodes n bytes; trailing zero bytes count as padding. Trimmed of blanks at both ends.
QString decodeFixed(const char* data, int n);
// Decodes n bytes without trimming (fields shown with their padding).
QString decodeFixedRaw(const char* data, int n);

} // namespace pultavo
