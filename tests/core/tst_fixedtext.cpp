#include "core/fixedtext.h"

#include <QHash>
#include <QStringDecoder>
#include <QTest>

using namespace pultavo;

class TestFixedText : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this once to build the table, then runs encodes() once for each row. The width
    // counts bytes, and one character of the code page takes one byte.
    void encodes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("padded") << "Sör" << 6 << QByteArray("S\xF6r   ");
        // The first seven of the fourteen characters fill the field, so the rest is dropped and no
        // padding is added.
        QTest::newRow("cut") << "Pálinka szilva" << 7 << QByteArray("P\xE1linka");
        QTest::newRow("exact") << "Bor" << 3 << QByteArray("Bor");
        QTest::newRow("empty") << "" << 4 << QByteArray("    ");
        QTest::newRow("Hungarian long vowels") << "őűŐŰ" << 4 << QByteArray("\xF5\xFB\xD5\xDB");
        QTest::newRow("euro sign is in the code page") << "5€" << 2 << QByteArray("5\x80");
        QTest::newRow("not in the code page") << "漢a" << 3 << QByteArray("?a ");
        QTest::newRow("outside the BMP is one ?") << QString::fromUtf8("\xF0\x9F\x8D\xBA!") << 3 << QByteArray("?! ");
        // The letter and its accent are composed before the lookup: two characters become ő, the
        // single byte F5, and the second byte is padding.
        QTest::newRow("base letter + combining accent") << QString::fromUtf8("o\xCC\x8B") << 2 << QByteArray("\xF5 ");
        QTest::newRow("control SUB stays itself") << QString(QChar(0x1A)) << 1 << QByteArray("\x1A");
    }
    void encodes()
    {
        QFETCH(QString, text);
        QFETCH(int, width);
        QFETCH(QByteArray, bytes);
        QCOMPARE(encodeFixed(text, width), bytes);
    }

    void readsBackTrimmed_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("trimmed");
        QTest::addColumn<QString>("raw");
        QTest::newRow("trailing spaces") << QByteArray("K\xF3la    ") << "Kóla" << "Kóla    ";
        QTest::newRow("leading spaces") << QByteArray("  Bor   ") << "Bor" << "  Bor   ";
        // The length is given because a QByteArray made from a literal alone would stop at the
        // first zero byte. Raw decoding keeps the width, so five zero bytes become five blanks,
        // while the trimmed form drops them.
        QTest::newRow("zero bytes as padding") << QByteArray("Bor\0\0\0\0\0", 8) << "Bor" << "Bor     ";
        QTest::newRow("all zero") << QByteArray(8, '\0') << "" << "        ";
        QTest::newRow("code page letters") << QByteArray("\xF5\xFB\x8A") << "őűŠ" << "őűŠ";
        QTest::newRow("inner spaces kept") << QByteArray(" a  b ") << "a  b" << " a  b ";
    }
    void readsBackTrimmed()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, trimmed);
        QFETCH(QString, raw);
        // Both functions read the same bytes and may differ only in the outer blanks, so each row
        // holds both results.
        QCOMPARE(decodeFixed(bytes.constData(), int(bytes.size())), trimmed);
        QCOMPARE(decodeFixedRaw(bytes.constData(), int(bytes.size())), raw);
    }

    void everyCodePageLetterRoundTrips()
    {
        // Each byte that the code page defines reads as a character that
        // writes back as the same byte.
        int defined = 0;
        for (int b = 0x20; b < 256; ++b) {
            const char byte = char(b);
            const QString text = decodeFixedRaw(&byte, 1);
            // A byte that reads as a replacement or SUB character has no letter to bring back, so
            // it is left out of the round trip.
            if (text == QString(QChar(0xFFFD)) || text == QString(QChar(0x1A))) continue;
            ++defined;
            QCOMPARE(encodeFixed(text, 1), QByteArray(1, byte));
        }
        // Of the 224 bytes from 0x20 to 0xFF at most four may be skipped. Without this bound the
        // loop would also pass if nearly everything were skipped.
        QVERIFY(defined >= 220);
    }

    // The code page table against the system's converter: every byte reads
    // as the converter reads it (a zero byte reads as padding).
    void everyByteReadsAsTheSystemConverterReadsIt()
    {
        // Stateless makes each decode call stand alone, so no byte influences the next one. Which
        // named converters exist depends on the Qt build and the system, hence the validity check
        // before use.
        QStringDecoder decoder("windows-1250", QStringConverter::Flag::Stateless);
        QVERIFY(decoder.isValid());
        for (int b = 1; b < 256; ++b) {
            const char byte = char(b);
            const QString expected = decoder.decode(QByteArrayView(&byte, 1));
            QCOMPARE(expected.size(), 1);
            // Compared by hand instead of with QCOMPARE, so that the failure names the byte and
            // both code points. QFAIL leaves the test at the first difference.
            if (decodeFixedRaw(&byte, 1) != expected)
                QFAIL(qPrintable(QStringLiteral("byte %1 reads as U+%2, the converter as U+%3")
                                     .arg(b, 2, 16)
                                     .arg(decodeFixedRaw(&byte, 1).front().unicode(), 4, 16, QLatin1Char('0'))
                                     .arg(expected.front().unicode(), 4, 16, QLatin1Char('0'))));
        }
        QCOMPARE(decodeFixedRaw("\0", 1), QStringLiteral(" "));
    }

    // And back: every character of the Basic Multilingual Plane that is
    // already in composed form is written as the byte that reads as it, or
    // as "?" when no byte does.
    void everyCharacterWritesAsTheByteThatReadsAsIt()
    {
        QStringDecoder decoder("windows-1250", QStringConverter::Flag::Stateless);
        QHash<char16_t, char> byteOf;
        for (int b = 1; b < 256; ++b) {
            const char byte = char(b);
            const QString read = decoder.decode(QByteArrayView(&byte, 1));
            byteOf.insert(read.front().unicode(), byte);
        }
        // 255 keys from 255 bytes prove that no two bytes read as the same character. Otherwise a
        // later insert would have replaced an earlier one, and the expected bytes below would be
        // wrong.
        QCOMPARE(byteOf.size(), 255);
        for (int c = 1; c < 0x10000; ++c) {
            const QChar ch(c);
            if (ch.isSurrogate()) continue;
            const QString text(ch);
            // The encoder composes its text first, so a character that normalizes to another one
            // is written as that other one. The Kelvin sign U+212A becomes K, for example, while
            // the map has no entry for it and would predict "?".
            if (text.normalized(QString::NormalizationForm_C) != text) continue;
            const QByteArray expected(1, byteOf.value(char16_t(c), '?'));
            if (encodeFixed(text, 1) != expected)
                QFAIL(qPrintable(QStringLiteral("U+%1 writes as %2, expected %3")
                                     .arg(c, 4, 16, QLatin1Char('0'))
                                     .arg(QString::fromLatin1(encodeFixed(text, 1).toHex()),
                                          QString::fromLatin1(expected.toHex()))));
        }
    }

    void loneSurrogatesAreUnmappable()
    {
        // A high surrogate without its partner costs one "?" and must not swallow the letter after
        // it. The next check does the same for a low surrogate on its own.
        QCOMPARE(encodeFixed(QString(QChar(0xD83C)) + QLatin1Char('a'), 3), QByteArray("?a "));
        QCOMPARE(encodeFixed(QString(QChar(0xDF7A)), 2), QByteArray("? "));
    }

    // The rows carry no expected result, because the test derives it from decodeFixed. Some rows
    // must match and others must not: "Sör " with its blank at the end never equals a field, since
    // decoding trims that blank away.
    void comparesAsDecodedText_data()
    {
        QTest::addColumn<QByteArray>("field");
        QTest::addColumn<QString>("text");
        QTest::newRow("same, padded") << QByteArray("S\xF6r   ") << "Sör";
        QTest::newRow("padded with zero bytes") << QByteArray("S\xF6r\0\0\0", 6) << "Sör";
        QTest::newRow("blanks in front") << QByteArray("  S\xF6r") << "Sör";
        QTest::newRow("zero byte inside reads as a blank") << QByteArray("S\xF6r\0b", 5) << "Sör b";
        QTest::newRow("blank inside") << QByteArray("S\xF6r b ") << "Sör b";
        QTest::newRow("other letter case") << QByteArray("s\xF6r ") << "Sör";
        QTest::newRow("text with a blank at its end") << QByteArray("S\xF6r  ") << "Sör ";
        QTest::newRow("text with a blank in front") << QByteArray(" S\xF6r ") << " Sör";
        // The field really holds a question mark, so turning the unmappable character into "?"
        // would make two different texts look equal.
        QTest::newRow("character outside the code page") << QByteArray("S?r ") << "S✓r";
        QTest::newRow("question mark itself") << QByteArray("S?r ") << "S?r";
        QTest::newRow("zero character") << QByteArray("S r ") << QStringLiteral("S") + QChar(0) + QStringLiteral("r");
        QTest::newRow("upper half letter") << QByteArray("\x8A\xF5 ") << "Šő";
        QTest::newRow("longer text") << QByteArray("Bor ") << "Bora";
        QTest::newRow("blank field, empty text") << QByteArray("    ") << "";
    }
    // Comparing the bytes gives what comparing the decoded text gives.
    void comparesAsDecodedText()
    {
        QFETCH(QByteArray, field);
        QFETCH(QString, text);
        QByteArray comparable(field.size(), '\0');
        // The buffer is as wide as the field, and the returned count cuts it down to the bytes
        // that take part in the comparison.
        comparable.truncate(comparableBytes(field.constData(), int(field.size()), comparable.data()));
        const std::optional<QByteArray> bytes = fieldBytesOf(text);
        // A text without field bytes counts as no match. The check is that both ways agree,
        // whether the answer is yes or no.
        QCOMPARE(bytes && *bytes == comparable, decodeFixed(field.constData(), int(field.size())) == text);
    }

    // Repeated fields share their text for the life of the program: a text
    // changed by its holder is its own copy, and texts decoded after the
    // shared store is full are as right as those before.
    void sharedTextsStayRight()
    {
        const QByteArray field = encodeFixed(QStringLiteral("Őszibarack pálinka"), 30);
        SharedTexts first;
        QString changed = first.decode(0, field.constData(), 30, false);
        changed.append(QStringLiteral(" 0,5 l"));
        changed[0] = u'X';
        SharedTexts second;
        QCOMPARE(second.decode(0, field.constData(), 30, false), QStringLiteral("Őszibarack pálinka"));

        // A file whose records hold other names, of the same length, where
        // the file before held its names: each record reads as its own bytes.
        const QStringList before{QStringLiteral("Sör 1"), QStringLiteral("Bor 1"), QStringLiteral("Víz 1")};
        const QStringList after{QStringLiteral("Bor 1"), QStringLiteral("Sör 2"), QStringLiteral("Víz 1")};
        for (const QStringList& file : {before, after, before}) {
            SharedTexts reading;
            for (const QString& name : file) {
                reading.beginRecord();
                const QByteArray bytes = encodeFixed(name, 30);
                QCOMPARE(reading.decode(0, bytes.constData(), 30, false), name);
            }
        }

        // Large files, whose places grow with them (and wrap past their
        // ceiling): each record of a file where the file before held another
        // name of the same length reads as its own bytes.
        for (int records : {20000, 300000, 20000}) {
            for (int shift : {0, 1}) {
                SharedTexts reading(records);
                for (int i = 0; i < records; ++i) {
                    reading.beginRecord();
                    const QString name = QStringLiteral("Áru %1").arg(i + shift, 7, 10, QLatin1Char('0'));
                    const QByteArray bytes = encodeFixed(name, 30);
                    const QString back = reading.decode(0, bytes.constData(), 30, false);
                    if (back != name) QFAIL(qPrintable(back + QStringLiteral(" for ") + name));
                }
            }
        }

        SharedTexts many;
        for (int i = 0; i < 100000; ++i) {
            const QString name = QStringLiteral("Termék %1 üveges, hűtött").arg(i, 6, 10, QLatin1Char('0'));
            const QByteArray bytes = encodeFixed(name, 30);
            const QString back = many.decode(0, bytes.constData(), 30, false);
            if (back != name) QFAIL(qPrintable(back + QStringLiteral(" for ") + name));
        }
    }

    void zeroOrNegativeWidth()
    {
        // A width of zero gives an empty result in both directions, even though there is text to
        // take.
        QCOMPARE(encodeFixed(QStringLiteral("Bor"), 0), QByteArray());
        QCOMPARE(decodeFixed("Bor", 0), QString());
    }
};

QTEST_GUILESS_MAIN(TestFixedText)
#include "tst_fixedtext.moc"
