// Pultavo.ini read through the file layer: each text reads as QSettings
// reads it (QSettings itself is the judge, each text in a file of its own
// so that its cache never answers), and a failed read is a failure.

#include "core/fileops.h"
#include "core/inifile.h"

#include "support/failingfileops.h"
#include "support/testenv.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace pultavo;

// A slot named with _data fills the table for the slot of the same name, which QtTest then runs
// once for each row. The first two tables give the same bytes to IniSettings and to QSettings; the
// other tests read and write a Pultavo.ini in a temporary folder.
class TestIniFile : public QObject {
    Q_OBJECT
private slots:
    void readsAsQSettings_data();
    void readsAsQSettings();
    void numbersAndSwitches_data();
    void numbersAndSwitches();
    void writtenValuesReadBack_data();
    void writtenValuesReadBack();
    void rereadSeesEveryRewrite();
    void missingFileHasNoKeys();
    void failedReadIsTheFailure();
};

void TestIniFile::readsAsQSettings_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("key");
    // What the key reads as; "-" for no value.
    QTest::addColumn<QString>("expected");
    // False does not mean that nothing was read: both rows that set it still expect the key's
    // value, so a malformed line spoils the verdict on the text but not the keys around it.
    QTest::addColumn<bool>("wellFormed");
    const auto row = [](const char* name, const char* text, const char* key, const QString& expected,
                        bool wellFormed = true) {
        QTest::newRow(name) << QByteArray(text) << QString::fromUtf8(key) << expected << wellFormed;
    };
    row("plain", "[A]\nk=v\n", "A/k", "v");
    row("key's letter case counts", "[A]\nK=v\n", "A/k", "-");
    row("section's letter case counts", "[a]\nk=v\n", "A/k", "-");
    row("blanks and a comment after the value", "[A]\nk = v ; megjegyzés\n", "A/k", "v");
    row("commented-out line", "[A]\n;k=v\n", "A/k", "-");
    row("hash is no comment", "[A]\n#k=v\n", "A/#k", "v");
    row("quoted semicolon", "[A]\nk=\"a;b\"\n", "A/k", "a;b");
    // An unquoted comma makes QSettings hold a list of strings, and a list of two has no text
    // form: the key is there with an empty value, which differs from the "-" of a missing key.
    row("a list reads as no text", "[A]\nk=a,b\n", "A/k", "");
    row("quoted comma", "[A]\nk=\"a,b\"\n", "A/k", "a,b");
    row("escaped tab", "[A]\nk=a\\tb\n", "A/k", "a\tb");
    row("escaped backslash", "[A]\nk=\"x\\\\y\"\n", "A/k", "x\\y");
    row("escaped quote", "[A]\nk=\"a\\\"b\"\n", "A/k", "a\"b");
    row("hex and octal escapes", "[A]\nk=\\x41\\102\n", "A/k", "AB");
    row("unknown escape dropped", "[A]\nk=\\u00e9\n", "A/k", "00e9");
    // A single leading at-sign marks a typed value such as @ByteArray, so plain text that starts
    // with one is stored with it doubled.
    row("doubled at-sign", "[A]\nk=@@x\n", "A/k", "@x");
    // This is how QSettings writes an invalid QVariant, so the key stands in the text and yet
    // counts as having no value.
    row("invalid value", "[A]\nk=@Invalid()\n", "A/k", "-");
    row("byte array", "[A]\nk=@ByteArray(zz)\n", "A/k", "zz");
    row("last of two wins", "[A]\nk=1\nk=2\n", "A/k", "2");
    row("section split in two", "[A]\nk=1\n[B]\nx=1\n[A]\nk=3\n", "A/k", "3");
    row("CRLF lines", "[A]\r\nk=1\r\n", "A/k", "1");
    row("byte-order mark", "\xef\xbb\xbf[A]\nk=1\n", "A/k", "1");
    row("UTF-8 value", "[Mentes]\nMappa=/media/mentés\n", "Mentes/Mappa", "/media/mentés");
    row("continued line", "[A]\nk=a\\\nb\n", "A/k", "ab");
    row("blanks in the heading", "[ A ]\n k =1\n", "A/k", "1");
    row("quoted blanks kept", "[A]\nk=\"  x \"\n", "A/k", "  x ");
    row("empty value", "[A]\nk=\n", "A/k", "");
    row("inner blank kept", "[A]\nk=1 2\n", "A/k", "1 2");
    row("equals sign in the value", "[A]\nk=a=b\n", "A/k", "a=b");
    row("escaped heading and key", "[A%20B]\nk%20x=1\n", "A B/k x", "1");
    row("text after the heading", "[A]x\nk=1\n", "A/k", "1");
    row("a line without equals", "[A]\nnoequals\nk=1\n", "A/k", "1", false);
    // Without the closing bracket the rest of the line is the section's name, so Mas is still
    // found under Belepes while the text is reported as malformed.
    row("an unclosed heading", "[Belepes\nMas=1\n", "Belepes/Mas", "1", false);
    row("key before any heading", "k=1\n[A]\nk=2\n", "A/k", "2");
    row("quoted value over two lines", "[A]\nk=\"a\nb\"\n", "A/k", "a\nb");
}

void TestIniFile::readsAsQSettings()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    QFETCH(bool, wellFormed);
    // IniSettings takes section and key apart while QSettings takes them joined by a slash; "A B/k
    // x" splits at index 3 into "A B" and "k x".
    const qsizetype slash = key.indexOf(u'/');
    const IniSettings ini = IniSettings::parse(text);
    const std::optional<QString> value = ini.value(key.left(slash), key.mid(slash + 1));
    // The dash stands in for no value. It could not be told from a real dash, but no row expects
    // one, and has_value() is compared with QSettings below.
    QCOMPARE(value.value_or(QStringLiteral("-")), expected);
    QCOMPARE(ini.wellFormed(), wellFormed);

    QTemporaryDir dir;
    const QString path = dir.filePath(QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'_') + ".ini");
    test::TestEnv::writeBytes(path, text);
    const QSettings settings(path, QSettings::IniFormat);
    const QVariant judged = settings.value(key);
    // The expected column is checked above; here the same result is held against QSettings, so a
    // wrong row in the table fails as well as a wrong parser.
    QCOMPARE(value.has_value(), judged.isValid());
    if (value) QCOMPARE(*value, judged.toString());
    QCOMPARE(ini.wellFormed(), settings.status() == QSettings::NoError);
}

void TestIniFile::numbersAndSwitches_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("number");
    QTest::addColumn<bool>("on");
    QTest::newRow("missing") << QByteArray("[A]\n") << -1 << true;
    QTest::newRow("one") << QByteArray("[A]\nk=1\n") << 1 << true;
    QTest::newRow("zero") << QByteArray("[A]\nk=0\n") << 0 << false;
    QTest::newRow("false") << QByteArray("[A]\nk=False\n") << 0 << false;
    QTest::newRow("empty") << QByteArray("[A]\nk=\n") << 0 << false;
    // As a number a word is 0, but as a switch a text is off when it is empty, 0 or false in any
    // letter case, so igen is on.
    QTest::newRow("a word") << QByteArray("[A]\nk=igen\n") << 0 << true;
    QTest::newRow("a list") << QByteArray("[A]\nk=1,2\n") << 0 << false;
}

void TestIniFile::numbersAndSwitches()
{
    QFETCH(QByteArray, text);
    QFETCH(int, number);
    QFETCH(bool, on);
    const IniSettings ini = IniSettings::parse(text);
    // The defaults -1 and true differ from the 0 and false that an unusable value gives, so the
    // row "missing" shows that a default is for an absent key and does not replace a bad value.
    QCOMPARE(ini.intValue(QStringLiteral("A"), QStringLiteral("k"), -1), number);
    QCOMPARE(ini.boolValue(QStringLiteral("A"), QStringLiteral("k"), true), on);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("judge.ini"));
    test::TestEnv::writeBytes(path, text);
    const QSettings settings(path, QSettings::IniFormat);
    QCOMPARE(settings.value(QStringLiteral("A/k"), -1).toInt(), number);
    QCOMPARE(settings.value(QStringLiteral("A/k"), true).toBool(), on);
}

void TestIniFile::writtenValuesReadBack_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("after");
    QTest::newRow("new file") << QByteArray() << QStringLiteral("/media/x") << QByteArray("[Mentes]\nMappa=/media/x\n");
    QTest::newRow("replaced where it stands")
        << QByteArray("; kézzel írva\n[Mentes]\nMappa=regi\nMas=1\n") << QStringLiteral("uj")
        << QByteArray("; kézzel írva\n[Mentes]\nMappa=uj\nMas=1\n");
    // Another letter case is another section and another key to the reader.
    QTest::newRow("other letter case") << QByteArray("[mentes]\nMappa=a\n[Mentes]\nmappa=b\n") << QStringLiteral("c")
                                       << QByteArray("[mentes]\nMappa=a\n[Mentes]\nMappa=c\nmappa=b\n");
    // Unquoted, the comma would make the value a list and the semicolon would start a comment, so
    // the writer has to add quotes for the value to read back whole.
    QTest::newRow("comma and semicolon") << QByteArray("[Mentes]\n") << QStringLiteral("/media/mentés, régi; 2")
                                         << QByteArray("[Mentes]\nMappa=\"/media/mentés, régi; 2\"\n");
}

void TestIniFile::writtenValuesReadBack()
{
    QFETCH(QByteArray, before);
    QFETCH(QString, value);
    QFETCH(QByteArray, after);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Pultavo.ini"));
    if (!before.isEmpty()) test::TestEnv::writeBytes(path, before);
    QVERIFY(setIniValues(path, QStringLiteral("Mentes"), {{QStringLiteral("Mappa"), value}}));
    QCOMPARE(test::TestEnv::bytes(path), after);
    const FileResult<IniSettings> ini = readIniFile(path);
    QVERIFY(ini);
    QCOMPARE(ini->value(QStringLiteral("Mentes"), QStringLiteral("Mappa")), std::optional<QString>(value));
}

// A rewrite of the same size within one tick of the file's time is seen at
// once: nothing is kept from one read to the next.
void TestIniFile::rereadSeesEveryRewrite()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Pultavo.ini"));
    // Neighbouring values differ but are equally long, so a result kept from the previous round
    // would show as the wrong digit.
    for (const char* value : {"0", "1", "0", "1"}) {
        test::TestEnv::writeBytes(path, QByteArray("[Elszamolas]\nAtadottKeszpenz=") + value + '\n');
        const FileResult<IniSettings> ini = readIniFile(path);
        QVERIFY(ini);
        QCOMPARE(ini->value(QStringLiteral("Elszamolas"), QStringLiteral("AtadottKeszpenz")),
                 std::optional<QString>(QString::fromLatin1(value)));
    }
}

void TestIniFile::missingFileHasNoKeys()
{
    QTemporaryDir dir;
    const FileResult<IniSettings> ini = readIniFile(dir.filePath(QStringLiteral("Pultavo.ini")));
    // A missing file is a successful read that holds no keys; found() is what tells the caller
    // that no file was there.
    QVERIFY(ini);
    QVERIFY(!ini->found());
    QCOMPARE(ini->value(QStringLiteral("Belepes"), QStringLiteral("AlapJelszo")), std::nullopt);
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("Pultavo.ini"))));
}

void TestIniFile::failedReadIsTheFailure()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Pultavo.ini"));
    test::TestEnv::writeBytes(path, "[Belepes]\nAlapJelszo=979\n");
    // Made after the file is written, so the file is there and sound. The failure can then come
    // only from the read, and must reach the caller as an error rather than as settings without
    // keys.
    test::FailingFileOps files(1, test::FailingFileOps::Mode::ReadError);
    const FileResult<IniSettings> ini = readIniFile(path);
    QVERIFY(!ini);
    QCOMPARE(ini.error().file, path);
    QCOMPARE(ini.error().operation, FileError::Operation::Read);
}

QTEST_GUILESS_MAIN(TestIniFile)
#include "tst_inifile.moc"
