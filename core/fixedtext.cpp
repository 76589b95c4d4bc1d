#include "fixedtext.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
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

std::optional<QByteArray> fieldBytesOf(QStringView text)
{
    QByteArray bytes(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        // A zero reads as a blank, so no field reads as a text holding one.
        const char byte = c == 0 ? Unmappable : toByte(c);
        if (byte == Unmappable && c != u'?') return std::nullopt;
        bytes[i] = byte;
    }
    if (!bytes.isEmpty() && (bytes.front() == Padding || bytes.back() == Padding)) return std::nullopt;
    return bytes;
}

int comparableBytes(const char* data, int n, char* out)
{
    const char* begin = data;
    const char* end = data + qMax(n, 0);
    while (begin != end && isPadding(*begin)) ++begin;
    while (end != begin && isPadding(end[-1])) --end;
    int length = 0;
    for (const char* p = begin; p != end; ++p) out[length++] = *p == '\0' ? Padding : *p;
    return length;
}

namespace {

// Texts kept for the life of the program and shared by reference without a
// count, so that copying and dropping one costs nothing: the names, units
// and workers of the records repeat from file to file. Each text is kept
// once. Bounded: once full, texts are made the usual way.
class LastingTexts {
public:
    // The text over lasting storage; nothing when the store is full.
    std::optional<QString> keep(const QString& text)
    {
        const qsizetype size = text.size() + 1; // with a closing zero
        std::lock_guard lock(mutex_);
        const auto known = kept_.constFind(text);
        if (known != kept_.constEnd()) return *known;
        if (used_ + size > Capacity) return std::nullopt;
        if (blocks_.empty() || blockUsed_ + size > BlockSize) {
            blocks_.push_back(std::make_unique<char16_t[]>(std::size_t(qMax(BlockSize, size))));
            blockUsed_ = 0;
        }
        char16_t* at = blocks_.back().get() + blockUsed_;
        std::memcpy(at, text.constData(), std::size_t(text.size()) * sizeof(char16_t));
        at[text.size()] = 0;
        blockUsed_ += size;
        used_ += size;
        const QString lasting = QString::fromRawData(reinterpret_cast<const QChar*>(at), text.size());
        kept_.insert(lasting, lasting);
        return lasting;
    }

private:
    static constexpr qsizetype Capacity = qsizetype(1) << 21; // characters: 4 MiB
    static constexpr qsizetype BlockSize = qsizetype(1) << 15;
    std::mutex mutex_;
    std::vector<std::unique_ptr<char16_t[]>> blocks_;
    qsizetype blockUsed_ = 0;
    qsizetype used_ = 0;
    QHash<QString, QString> kept_;
};

LastingTexts& lastingTexts()
{
    static LastingTexts texts;
    return texts;
}

// The texts of recently decoded fields, by their bytes: the product names,
// units and workers of one closing file are those of the next, so a year's
// files decode each name once. Two ways to a set (a new text pushes the
// older of the two out), so that two names of a sheet that hash alike do
// not push each other out file after file; its size stays fixed. A text is
// a pure function of its bytes, so a hit gives exactly what decoding gives.
// A slot is one cache line: fields wider than a name (descriptions) are not
// kept, they seldom repeat.
struct alignas(64) KnownText {
    static constexpr int Widest = 32;
    int size = -1;
    bool padded = false;
    QString text;
    std::array<char, Widest> bytes;

    bool holds(const char* data, int n, bool pad) const
    {
        return size == n && padded == pad && sameBytes(bytes.data(), data, n);
    }
    void keep(const QString& decoded, const char* data, int n, bool pad)
    {
        text = decoded;
        std::memcpy(bytes.data(), data, std::size_t(n));
        size = n;
        padded = pad;
    }
};
static_assert(sizeof(KnownText) == 64);
constexpr std::size_t KnownSets = 4096;

// Eight bytes at a time: a name is hashed in four steps.
std::size_t setOf(const char* data, int n, bool padded)
{
    constexpr std::uint64_t mix = 0xff51afd7ed558ccdull;
    std::uint64_t h = (std::uint64_t(n) << 1 | (padded ? 1 : 0)) * 0x9e3779b97f4a7c15ull;
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, data + i, 8);
        h = (h ^ word) * mix;
        h ^= h >> 32;
    }
    if (i < n) {
        std::uint64_t word = 0;
        std::memcpy(&word, data + i, std::size_t(n - i));
        h = (h ^ word) * mix;
    }
    h ^= h >> 29;
    return std::size_t(h) & (KnownSets - 1);
}

} // namespace

// A record's place in its file, for the first field: room for the sheet of
// a large venue (5 000 products and more) at first, grown to the largest
// file read (in powers of two, up to a ceiling of 16 MB a thread); a longer
// file wraps round.
constexpr std::size_t FirstPlaces = 8192;
constexpr std::size_t MostPlaces = std::size_t(1) << 18;

struct SharedTexts::Known {
    std::vector<KnownText> texts = std::vector<KnownText>(2 * KnownSets);
    std::vector<KnownText> places = std::vector<KnownText>(FirstPlaces);

    void expect(std::int64_t records)
    {
        if (records <= std::int64_t(places.size()) || places.size() >= MostPlaces) return;
        std::size_t size = places.size();
        while (size < std::size_t(records) && size < MostPlaces) size *= 2;
        places = std::vector<KnownText>(size);
    }

    QString decode(const char* data, int n, bool padded)
    {
        if (n > KnownText::Widest) return padded ? decodeFixedRaw(data, n) : decodeFixed(data, n);
        KnownText* const set = texts.data() + 2 * setOf(data, n, padded);
        if (set[0].holds(data, n, padded)) return set[0].text;
        if (set[1].holds(data, n, padded)) return set[1].text;
        QString text = padded ? decodeFixedRaw(data, n) : decodeFixed(data, n);
        if (!padded && !text.isEmpty())
            if (std::optional<QString> kept = lastingTexts().keep(text)) text = *kept;
        set[1] = std::move(set[0]);
        set[0].keep(text, data, n, padded);
        return text;
    }

    // The place of the first field of record number `record` of a file;
    // nothing for a field too wide to keep.
    KnownText* placeOf(std::int64_t record, int n)
    {
        if (n > KnownText::Widest || record < 0) return nullptr;
        return &places[std::size_t(record) & (places.size() - 1)];
    }
};

SharedTexts::SharedTexts(std::int64_t records)
{
    thread_local Known known;
    known.expect(records);
    known_ = &known;
}

QString SharedTexts::decodeAnew(int field, const char* data, int n, bool padded)
{
    if (field < 0 || field >= Fields || n < 0 || n > Widest)
        return padded ? decodeFixedRaw(data, n) : decodeFixed(data, n);
    Last& last = last_[std::size_t(field)];
    last.text = known_->decode(data, n, padded);
    std::memcpy(last.bytes.data(), data, std::size_t(n));
    last.size = n;
    last.padded = padded;
    return last.text;
}

// The first field: where the same record of the file before had it (a
// closing lists the sheet in the order of the last), then as the other fields.
QString SharedTexts::decodeFirst(const char* data, int n, bool padded)
{
    KnownText* const place = known_->placeOf(record_, n);
    if (place && place->holds(data, n, padded)) return place->text;
    QString text;
    const Last& last = last_[0];
    if (n >= 0 && n <= Widest && last.size == n && last.padded == padded && sameBytes(last.bytes.data(), data, n))
        text = last.text;
    else
        text = decodeAnew(0, data, n, padded);
    if (place) place->keep(text, data, n, padded);
    return text;
}

} // namespace pultavo
