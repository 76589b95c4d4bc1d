/*
 * Checks how the AlapJelszo setting is read from Pultavo.ini in the program directory, both as a
 * plain optional number and as a result that names the problem. Each test builds a TestEnv first,
 * changes or removes its ini file, and then reads through dataRoot(). The last test also compares
 * the whole message shown to the user for each kind of problem.
 */
#include "core/installation.h"
#include "core/paths.h"

#include "support/testenv.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace pultavo;

// Lets the enum be a column of a test table and be fetched from it. The macro has to stand outside
// any namespace and before the first use of the type as a column.
Q_DECLARE_METATYPE(AlapJelszoSetting::Problem)

namespace {
// Stands for "no Pultavo.ini at all" and "a folder where the file should be".
const QByteArray NoFile = "<no file>";
// Both markers are recognised by comparing contents, so no row may use these texts as real file
// contents.
const QByteArray AFolder = "<folder>";
} // namespace

class TestInstallation : public QObject {
    Q_OBJECT
private slots:
    void readsTheDefaultPassword_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("set");
        QTest::addColumn<int>("password");
        QTest::newRow("979") << "979" << true << 979;
        QTest::newRow("negative") << "-5" << true << -5;
        QTest::newRow("largest") << "2147483647" << true << 2147483647;
        // One above the largest 32-bit value must give no value at all, not wrap round to a
        // negative password.
        QTest::newRow("too large") << "2147483648" << false << 0;
        QTest::newRow("garbage") << "abc" << false << 0;
        // A number with a decimal comma is refused as a whole; it is not cut down to 9.
        QTest::newRow("decimal") << "9,5" << false << 0;
        QTest::newRow("empty") << "" << false << 0;
    }
    void readsTheDefaultPassword()
    {
        QFETCH(QString, value);
        QFETCH(bool, set);
        QFETCH(int, password);
        test::TestEnv env;
        env.setAlapJelszo(value);
        const std::optional<std::int32_t> p = alapJelszo(dataRoot());
        QCOMPARE(p.has_value(), set);
        // The optional may be read only when it holds a value. The 0 in the refused rows is a
        // filler and is never compared.
        if (set) QCOMPARE(*p, password);
    }

    void readsAfreshAtEveryUse()
    {
        test::TestEnv env;
        // A new TestEnv already has 979 in its ini file. The second read must see 1234 although
        // nothing was reset in between, so a value kept from the first call would fail here.
        QCOMPARE(alapJelszo(dataRoot()), std::optional<std::int32_t>(979));
        env.setAlapJelszo(QStringLiteral("1234"));
        QCOMPARE(alapJelszo(dataRoot()), std::optional<std::int32_t>(1234));
    }

    void missingFileOrKeyGivesNothing()
    {
        test::TestEnv env;
        const QString ini = env.programDir() + QStringLiteral("/Pultavo.ini");
        // First the right section with another key, then the right key in another section, then no
        // file: each of them alone is enough to give nothing.
        test::TestEnv::writeBytes(ini, "[Belepes]\nMasKulcs=979\n");
        QCOMPARE(alapJelszo(dataRoot()), std::nullopt);
        test::TestEnv::writeBytes(ini, "[Egyeb]\nAlapJelszo=979\n");
        QCOMPARE(alapJelszo(dataRoot()), std::nullopt);
        QVERIFY(QFile::remove(ini));
        QCOMPARE(alapJelszo(dataRoot()), std::nullopt);
        QVERIFY(!QFile::exists(ini)); // reading does not create it
    }

    // What is wrong with the setting, and the line of the message that says it.
    void tellsWhatIsWrong_data()
    {
        using P = AlapJelszoSetting::Problem;
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<P>("problem");
        QTest::addColumn<QString>("line");
        QTest::newRow("no file") << NoFile << P::FileMissing
                                 << "Hiányzik a telepítés beállításfájlja:";
        QTest::newRow("a folder in its place")
            << AFolder << P::FileUnreadable << "A telepítés beállításfájlja nem olvasható (mappa, nem fájl):";
        // The section's bracket is never closed. The result must be the unreadable file and not
        // the missing key, although the key is missing too.
        QTest::newRow("broken section, no key")
            << QByteArray("[Belepes\nMas=1\n") << P::FileUnreadable
            << "A telepítés beállításfájlja nem olvasható (nem INI formátumú):";
        QTest::newRow("other section")
            << QByteArray("[Egyeb]\nAlapJelszo=979\n") << P::KeyMissing
            << "A telepítés beállításfájljában nincs AlapJelszo beállítás a [Belepes] részben:";
        // An empty file can be read without trouble, so it counts as lacking the key.
        QTest::newRow("empty file") << QByteArray("") << P::KeyMissing
                                    << "A telepítés beállításfájljában nincs AlapJelszo beállítás a [Belepes] részben:";
        QTest::newRow("letters") << QByteArray("[Belepes]\nAlapJelszo=abc\n") << P::NotAWholeNumber
                                 << "A telepítés beállításfájljában az AlapJelszo beállítás nem egész szám (\"abc\"):";
        // The key is there but has nothing after it, which is a bad number and not a missing key.
        // The message shows the empty value between its quotes.
        QTest::newRow("empty value") << QByteArray("[Belepes]\nAlapJelszo=\n") << P::NotAWholeNumber
                                     << "A telepítés beállításfájljában az AlapJelszo beállítás nem egész szám (\"\"):";
        QTest::newRow("beyond 32 bits")
            << QByteArray("[Belepes]\nAlapJelszo=2147483648\n") << P::NotAWholeNumber
            << "A telepítés beállításfájljában az AlapJelszo beállítás nem egész szám (\"2147483648\"):";
        QTest::newRow("sound") << QByteArray("[Belepes]\nAlapJelszo=979\n") << P::None << "";
    }
    void tellsWhatIsWrong()
    {
        QFETCH(QByteArray, contents);
        QFETCH(AlapJelszoSetting::Problem, problem);
        QFETCH(QString, line);
        test::TestEnv env;
        const QString ini = env.programDir() + QStringLiteral("/Pultavo.ini");
        // TestEnv starts with an ini file, which has to go first: a folder cannot be made under a
        // name that a file holds, and the "no file" row needs it gone.
        QVERIFY(QFile::remove(ini));
        // mkpath makes a folder with the ini file's own name. QVERIFY expands to a single do-while
        // statement, so the else below still belongs to this if.
        if (contents == AFolder) QVERIFY(QDir().mkpath(ini));
        else if (contents != NoFile) test::TestEnv::writeBytes(ini, contents);

        const AlapJelszoSetting setting = readAlapJelszo(dataRoot());
        QCOMPARE(setting.problem, problem);
        QCOMPARE(setting.file, ini);
        // The value is there exactly when no problem is reported, so a caller may test either of
        // them.
        QCOMPARE(setting.value.has_value(), problem == AlapJelszoSetting::Problem::None);
        if (problem == AlapJelszoSetting::Problem::None) {
            QCOMPARE(*setting.value, 979);
            QCOMPARE(describeProblem(setting), QString());
            return;
        }
        // The message has four lines parted by CR LF: a fixed opening, the row's own line, the
        // path with native separators, and the remedy. Only the second depends on the problem,
        // which is why the table holds just that one.
        QCOMPARE(describeProblem(setting),
                 QStringLiteral("Érvénytelen belépés: a belépéshez az alapjelszó (AlapJelszo) kellene, "
                                "de nem olvasható.\r\n")
                     + line + QStringLiteral("\r\n") + QDir::toNativeSeparators(ini)
                     + QStringLiteral("\r\nÁllítsd helyre a fájlt a telepítőből, vagy írd bele a [Belepes] "
                                      "részbe: AlapJelszo=<szám>"));
        // Reading never makes the file.
        QCOMPARE(QFile::exists(ini), contents != NoFile);
    }
};

QTEST_GUILESS_MAIN(TestInstallation)
#include "tst_installation.moc"
