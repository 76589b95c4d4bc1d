#include "fixedtext.h"

#include <QHash>
#include <QStringDecoder>
#include <array>

namespace pultavo {

namespace {

constexpr char Unmappable = '?';
constexpr char Padding = ' ';

// Code page 1250 as two tables, built once from the system's converter:
// every byte to its character, and every character back to its byte.
struct CodePage1250 {
    std::array<char32_t, 256> toUnicode{};
    QHash<char32_t, char> toByte;

    CodePage1250()
    {
        QStringDecoder decoder("windows-1250", QStringConverter::Flag::Stateless);
        for (int b = 0; b < 256; ++b) {
            const char byte = char(b);
            const QString text = decoder.decode(QByteArrayView(&byte, 1));
            const QList<uint> codePoints = text.toUcs4();
            const char32_t cp = codePoints.size() == 1 ? char32_t(codePoints.front()) : char32_t(0xFFFD);
            toUnicode[std::size_t(b)] = cp;
            // Bytes the code page leaves undefined decode to the replacement
            // character; they are never produced when writing.
            if (cp != 0xFFFD && !toByte.contains(cp)) toByte.insert(cp, byte);
        }
    }
};

const CodePage1250& codePage()
{
    static const CodePage1250 table;
    return table;
}

QString decode(const char* data, int n)
{
    const CodePage1250& cp = codePage();
    QString text;
    text.reserve(n);
    for (int i = 0; i < n; ++i) {
        const unsigned char byte = static_cast<unsigned char>(data[i]);
        // Zero bytes are what an unwritten record holds: they read as padding.
        const char32_t c = byte == 0 ? char32_t(Padding) : cp.toUnicode[byte];
        text += QString::fromUcs4(&c, 1);
    }
    return text;
}

} // namespace

QByteArray encodeFixed(const QString& text, int n)
{
    const CodePage1250& cp = codePage();
    QByteArray bytes;
    bytes.reserve(qMax(n, 0));
    // Composed form first, so that a letter typed as base + accent finds its
    // single byte ("o" + combining double acute is "ő").
    const QList<uint> codePoints = text.normalized(QString::NormalizationForm_C).toUcs4();
    for (uint c : codePoints) {
        if (bytes.size() >= n) break;
        bytes += cp.toByte.value(char32_t(c), Unmappable);
    }
    if (bytes.size() < n) bytes.append(n - bytes.size(), Padding);
    return bytes;
}

QString decodeFixed(const char* data, int n)
{
    QString text = decode(data, n);
    qsizetype begin = 0, end = text.size();
    while (begin < end && text.at(begin) == QChar(Padding)) ++begin;
    while (end > begin && text.at(end - 1) == QChar(Padding)) --end;
    return text.mid(begin, end - begin);
}

QString decodeFixedRaw(const char* data, int n)
{
    return decode(data, n);
}

} // namespace pultavo
