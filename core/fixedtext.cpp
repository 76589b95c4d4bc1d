#include "fixedtext.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>
#include <utility>

namespace pultavo {

namespace {

constexpr char Unmappable = '?';
constexpr char Padding = ' ';

// Code page 1250, bytes 0x80 to 0xFF; below 0x80 it is ASCII. The five bytes
// the code page leaves undefined (81, 83, 88, 90, 98) read as the C1 control
// of the same number, as the system's converter reads them, and write back
// as themselves. A test holds the table against that converter.
constexpr std::array<char16_t, 128> UpperHalf = {
    0x20AC, 0x0081, 0x201A, 0x0083, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x0088, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,  // 88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x0098, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,  // 98
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7,  // A0
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,  // A8
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,  // B8
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,  // C0
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,  // C8
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,  // D0
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,  // D8
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,  // E0
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,  // E8
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,  // F0
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,  // F8
};

// Every byte to its character. A zero byte is what an unwritten record
// holds, so it reads as padding.
constexpr std::array<char16_t, 256> ToUnicode = [] {
    std::array<char16_t, 256> table{};
    for (int b = 0; b < 0x80; ++b) table[std::size_t(b)] = char16_t(b);
    for (int b = 0x80; b < 0x100; ++b) table[std::size_t(b)] = UpperHalf[std::size_t(b - 0x80)];
    table[0] = Padding;
    return table;
}();

// The upper half's characters in order, each with its byte, for a binary search.
using Mapping = std::pair<char16_t, unsigned char>;
constexpr std::array<Mapping, 128> ToByte = [] {
    std::array<Mapping, 128> table{};
    for (std::size_t i = 0; i < table.size(); ++i) table[i] = {UpperHalf[i], (unsigned char)(0x80 + i)};
    std::sort(table.begin(), table.end());
    return table;
}();

char toByte(char16_t c)
{
    if (c < 0x80) return char(c);
    const auto it = std::lower_bound(ToByte.begin(), ToByte.end(), Mapping{c, 0});
    return it != ToByte.end() && it->first == c ? char(it->second) : Unmappable;
}

bool isPadding(char byte) { return byte == Padding || byte == '\0'; }

// Bytes [begin, end) as text, converted straight into the string's buffer.
QString decodeRange(const char* begin, const char* end)
{
    QString text(end - begin, Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(text.data());
    for (const char* p = begin; p != end; ++p) *out++ = ToUnicode[static_cast<unsigned char>(*p)];
    return text;
}

} // namespace

QByteArray encodeFixed(const QString& text, int n)
{
    QByteArray bytes(qMax(n, 0), Padding);
    // Composed form first, so that a letter typed as base + accent finds its
    // single byte ("o" + combining double acute is "ő"). Text that is already
    // composed comes back as it is, without a copy.
    const QString composed = text.normalized(QString::NormalizationForm_C);
    const char16_t* in = reinterpret_cast<const char16_t*>(composed.constData());
    const char16_t* const inEnd = in + composed.size();
    char* out = bytes.data();
    char* const outEnd = out + bytes.size();
    while (in != inEnd && out != outEnd) {
        // A character outside the Basic Multilingual Plane (a surrogate pair)
        // is one character the code page lacks.
        if (QChar::isHighSurrogate(*in) && in + 1 != inEnd && QChar::isLowSurrogate(in[1])) {
            *out++ = Unmappable;
            in += 2;
            continue;
        }
        *out++ = QChar::isSurrogate(*in) ? Unmappable : toByte(*in);
        ++in;
    }
    return bytes;
}

QString decodeFixed(const char* data, int n)
{
    const char* begin = data;
    const char* end = data + qMax(n, 0);
    while (begin != end && isPadding(*begin)) ++begin;
    while (end != begin && isPadding(end[-1])) --end;
    return decodeRange(begin, end);
}

QString decodeFixedRaw(const char* data, int n) { return decodeRange(data, data + qMax(n, 0)); }

namespace {

// The texts of recently decoded fields, by their bytes: the product names,
// units and workers of one closing file are those of the next, so a year's
// files decode each name once. Direct-mapped (a new text takes its slot
// over), so its size stays fixed; a text is a pure function of its bytes,
// so a hit gives exactly what decoding gives.
struct KnownText {
    std::array<char, SharedTexts::Widest> bytes;
    int size = -1;
    bool padded = false;
    QString text;
};
constexpr std::size_t KnownSlots = 4096;

std::size_t slotOf(const char* data, int n, bool padded)
{
    std::uint32_t h = padded ? 2166136261u ^ 0x5bd1e995u : 2166136261u; // FNV-1a
    for (int i = 0; i < n; ++i) h = (h ^ static_cast<unsigned char>(data[i])) * 16777619u;
    return h % KnownSlots;
}

QString decodeKnown(const char* data, int n, bool padded)
{
    thread_local std::vector<KnownText> known(KnownSlots);
    KnownText& slot = known[slotOf(data, n, padded)];
    if (slot.size == n && slot.padded == padded && std::memcmp(slot.bytes.data(), data, std::size_t(n)) == 0)
        return slot.text;
    slot.text = padded ? decodeFixedRaw(data, n) : decodeFixed(data, n);
    std::memcpy(slot.bytes.data(), data, std::size_t(n));
    slot.size = n;
    slot.padded = padded;
    return slot.text;
}

} // namespace

QString SharedTexts::decode(int field, const char* data, int n, bool padded)
{
    if (field < 0 || field >= Fields || n < 0 || n > Widest)
        return padded ? decodeFixedRaw(data, n) : decodeFixed(data, n);
    Last& last = last_[std::size_t(field)];
    if (last.size == n && last.padded == padded && std::memcmp(last.bytes.data(), data, std::size_t(n)) == 0)
        return last.text;
    last.text = decodeKnown(data, n, padded);
    std::memcpy(last.bytes.data(), data, std::size_t(n));
    last.size = n;
    last.padded = padded;
    return last.text;
}

} // namespace pultavo
