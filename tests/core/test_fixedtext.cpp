/*
 * Checks how text is turned into fixed-width fields of a single-byte code page and read back.
 * encodeFixed cuts or pads to the width and replaces what the code page lacks; decodeFixed trims
 * the result, while decodeFixedRaw keeps the full width. A last test runs the byte values from
 * 0x20 up through both directions.
 */
#include "core/fixedtext.h"

#include <QTest>

using namespace pultavo;

class TestFixedText : public QObject {
    Q_OBJECT
private slots:
    void encodes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("padded") << "Sör" << 6 << QByteArray("S\xF6r   ");
        QTest::newRow("cut") << "Pálinka szilva" << 7 << QByteArray("P\xE1linka");
        QTest::newRow("exact") << "Bor" << 3 << QByteArray("Bor");
        QTest::newRow("empty") << "" << 4 << QByteArray("    ");
        QTest::newRow("Hungarian long vowels") << "őűŐŰ" << 4 << QByteArray("\xF5\xFB\xD5\xDB");
        QTest::newRow("euro sign is in the code page") << "5€" << 2 << QByteArray("5\x80");
        QTest::newRow("not in the code page") << "漢a" << 3 << QByteArray("?a ");
        QTest::newRow("outside the BMP is one ?") << QString::fromUtf8("\xF0\x9F\x8D\xBA!") << 3 << QByteArray("?! ");
        // The pair is joined to ő before encoding and takes one byte of the width.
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
        // The length is given because the literal would otherwise end at its first zero byte. The
        // raw reading turns the zeros into spaces.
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
            // Either character stands for a byte without a meaning in the code page, which cannot
            // be expected to write back.
            if (text == QString(QChar(0xFFFD)) || text == QString(QChar(0x1A))) continue;
            ++defined;
            QCOMPARE(encodeFixed(text, 1), QByteArray(1, byte));
        }
        // Keeps the loop from passing by skipping everything: of the 224 bytes tried, at most four
        // may be left out.
        QVERIFY(defined >= 220);
    }
};

QTEST_GUILESS_MAIN(TestFixedText)
#include "test_fixedtext.moc"
