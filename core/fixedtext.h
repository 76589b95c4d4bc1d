#pragma once
// Fixed text fields: n bytes of code page 1250, left-aligned, padded with
// spaces, cut when longer; "?" for a character the code page lacks.

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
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

// Whether n bytes at a and b are equal: eight at a time, inline, for the
// short fields of a record.
inline bool sameBytes(const char* a, const char* b, int n)
{
    if (n < 8) return std::memcmp(a, b, std::size_t(n > 0 ? n : 0)) == 0;
    std::uint64_t x;
    std::uint64_t y;
    for (int i = 0; i + 8 < n; i += 8) {
        std::memcpy(&x, a + i, 8);
        std::memcpy(&y, b + i, 8);
        if (x != y) return false;
    }
    // The last eight bytes, overlapping the words before when n is not a multiple of eight.
    std::memcpy(&x, a + n - 8, 8);
    std::memcpy(&y, b + n - 8, 8);
    return x == y;
}

// Decodes the text fields of records read one after the other, sharing one
// string for a field whose bytes are those of the same field of the record
// before: the worker's name in every record of a closing file, a unit, a
// blank field cost one string for the whole run instead of one each. The
// first field (a name) is also looked for where the same record of the file
// before had it: a closing file lists the sheet in the order of the last.
class SharedTexts {
public:
    static constexpr int Fields = 4;   // text fields of a record, at most
    static constexpr int Widest = 80;  // bytes of a field, at most
    // `records`: how many records the run will decode, so that the first
    // field of each has a place of its own (a sheet of 50 000 products must
    // not wrap round and push its own names out).
    explicit SharedTexts(std::int64_t records = 0);
    // The next record's fields follow (the first record's too).
    void beginRecord() { ++record_; }
    // Field number `field` (0, 1, … in record order) of the record at hand;
    // as decodeFixed, or decodeFixedRaw when `padded`.
    QString decode(int field, const char* data, int n, bool padded)
    {
        if (field == 0) return decodeFirst(data, n, padded);
        if (field > 0 && field < Fields && n >= 0 && n <= Widest) {
            const Last& last = last_[std::size_t(field)];
            if (last.size == n && last.padded == padded && sameBytes(last.bytes.data(), data, n))
                return last.text;
        }
        return decodeAnew(field, data, n, padded);
    }

    struct Known; // the thread's texts decoded lately, by their bytes

private:
    QString decodeAnew(int field, const char* data, int n, bool padded);
    QString decodeFirst(const char* data, int n, bool padded);

    struct Last {
        std::array<char, Widest> bytes;
        int size = -1;
        bool padded = false;
        QString text;
    };
    std::array<Last, Fields> last_;
    Known* known_;
    std::int64_t record_ = -1; // the record at hand, 0 for the first
};

} // namespace pultavo
