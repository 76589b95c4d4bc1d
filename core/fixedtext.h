#pragma once
// Fixed text fields: n bytes of code page 1250, left-aligned, padded with
// spaces, cut when longer; "?" for a character the code page lacks.

#include <QByteArray>
#include <QString>
#include <array>
#include <cstring>
#include <optional>

namespace pultavo {

// Exactly n bytes.
QByteArray encodeFixed(const QString& text, int n);
// Decodes n bytes; trailing zero bytes count as padding. Trimmed of blanks at both ends.
QString decodeFixed(const char* data, int n);
// Decodes n bytes without trimming (fields shown with their padding).
QString decodeFixedRaw(const char* data, int n);

// The bytes of a field whose text (as decodeFixed reads it) is exactly
// `text`, without the padding: nothing when no field reads as that text (a
// blank at either end, a character the code page lacks). Comparing these
// with comparableBytes() of a field compares texts without decoding them.
std::optional<QByteArray> fieldBytesOf(QStringView text);
// The n bytes of a field as its text compares: the padding at both ends
// left out, a zero byte inside as the blank it reads as. Writes into `out`
// (room for n bytes) and gives the length.
int comparableBytes(const char* data, int n, char* out);

// Decodes the text fields of records read one after the other, sharing one
// string for a field whose bytes are those of the same field of the record
// before: the worker's name in every record of a closing file, a unit, a
// blank field cost one string for the whole run instead of one each.
class SharedTexts {
public:
    static constexpr int Fields = 4;   // text fields of a record, at most
    static constexpr int Widest = 80;  // bytes of a field, at most
    SharedTexts();
    // Field number `field` (0, 1, … in record order) of the record at hand;
    // as decodeFixed, or decodeFixedRaw when `padded`.
    QString decode(int field, const char* data, int n, bool padded)
    {
        if (field >= 0 && field < Fields && n >= 0 && n <= Widest) {
            const Last& last = last_[std::size_t(field)];
            if (last.size == n && last.padded == padded && std::memcmp(last.bytes.data(), data, std::size_t(n)) == 0)
                return last.text;
        }
        return decodeAnew(field, data, n, padded);
    }

    struct Known; // the thread's texts decoded lately, by their bytes

private:
    QString decodeAnew(int field, const char* data, int n, bool padded);

    struct Last {
        std::array<char, Widest> bytes;
        int size = -1;
        bool padded = false;
        QString text;
    };
    std::array<Last, Fields> last_;
    Known* known_;
};

} // namespace pultavo
