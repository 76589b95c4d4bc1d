#pragma once
// Fixed text fields: n bytes of code page 1250, left-aligned, padded with
// spaces, cut when longer; "?" for a character the code page lacks.

#include <QByteArray>
#include <QString>
#include <array>

namespace pultavo {

// Exactly n bytes.
QByteArray encodeFixed(const QString& text, int n);
// Decodes n bytes; trailing zero bytes count as padding. Trimmed of blanks at both ends.
QString decodeFixed(const char* data, int n);
// Decodes n bytes without trimming (fields shown with their padding).
QString decodeFixedRaw(const char* data, int n);

// Decodes the text fields of records read one after the other, sharing one
// string for a field whose bytes are those of the same field of the record
// before: the worker's name in every record of a closing file, a unit, a
// blank field cost one string for the whole run instead of one each.
class SharedTexts {
public:
    static constexpr int Fields = 4;   // text fields of a record, at most
    static constexpr int Widest = 80;  // bytes of a field, at most
    // Field number `field` (0, 1, … in record order) of the record at hand;
    // as decodeFixed, or decodeFixedRaw when `padded`.
    QString decode(int field, const char* data, int n, bool padded);

private:
    struct Last {
        std::array<char, Widest> bytes;
        int size = -1;
        bool padded = false;
        QString text;
    };
    std::array<Last, Fields> last_;
};

} // namespace pultavo
