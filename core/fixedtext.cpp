#include "fixedtext.h"

#include <QHash>
#include <QStringDecoder>
#include <array>

namespace pultavo {

namespace {

constexpr char Unmappable = '?';
constexpr char Padding = ' ';

// Code page 1250 as two tables, built once from the system's converter:
// every byte to its character, and every character back to its byte. All
// characters of the code page lie in the Basic Multilingual Plane.
struct CodePage1250 {
    std::array<QChar, 256> toUnicode{};
    QHash<char32_t, char> toByte;

    CodePage1250()
    {
        QStringDecoder decoder("windows-1250", QStringConverter::Flag::Stateless);
        if (!decoder.isValid())
            qCritical("Code page 1250 is not available; only ASCII text is kept in the data files");
        for (int b = 0; b < 256; ++b) {
            const char byte = char(b);
            QChar c = QChar::ReplacementCharacter;
            if (decoder.isValid()) {
                const QString text = decoder.decode(QByteArrayView(&byte, 1));
                if (text.size() == 1) c = text.front();
            } else if (b < 0x80) {
                c = QChar(b); // the code page agrees with ASCII there
            }
            toUnicode[std::size_t(b)] = c;
            // Bytes the code page leaves undefined decode to the replacement
            // character; they are never produced when writing.
            if (c != QChar::ReplacementCharacter && !toByte.contains(c.unicode())) toByte.insert(c.unicode(), byte);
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
        text += byte == 0 ? QChar(Padding) : cp.toUnicode[byte];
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
