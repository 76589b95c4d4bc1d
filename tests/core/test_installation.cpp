/*
 * Checks that the default password is read from Pultavo.ini as a 32-bit whole number, and that
 * anything else gives no value. Each test makes its own TestEnv first, since alapJelszo() takes no
 * path and reads the file of the current test folder.
 */
#include "core/installation.h"
#include "core/paths.h"

#include "support/testenv.h"

#include <QFile>
#include <QTest>

using namespace pultavo;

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
        // One above the largest 32-bit value: refused, not wrapped to a negative number or held at
        // the limit.
        QTest::newRow("too large") << "2147483648" << false << 0;
        QTest::newRow("garbage") << "abc" << false << 0;
        // Refused as a whole and not read as 9.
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
        const std::optional<std::int32_t> p = alapJelszo();
        QCOMPARE(p.has_value(), set);
        if (set) QCOMPARE(*p, password);
    }

    void readsAfreshAtEveryUse()
    {
        test::TestEnv env;
        QCOMPARE(alapJelszo(), std::optional<std::int32_t>(979));
        // Changed after a first reading, so a value kept from that call would show up here.
        env.setAlapJelszo(QStringLiteral("1234"));
        QCOMPARE(alapJelszo(), std::optional<std::int32_t>(1234));
    }

    void missingFileOrKeyGivesNothing()
    {
        test::TestEnv env;
        const QString ini = env.programDir() + QStringLiteral("/Pultavo.ini");
        // First the right section without the key, then the key in another section: both have to
        // match.
        test::TestEnv::writeBytes(ini, "[Belepes]\nMasKulcs=979\n");
        QCOMPARE(alapJelszo(), std::nullopt);
        test::TestEnv::writeBytes(ini, "[Egyeb]\nAlapJelszo=979\n");
        QCOMPARE(alapJelszo(), std::nullopt);
        QVERIFY(QFile::remove(ini));
        QCOMPARE(alapJelszo(), std::nullopt);
        QVERIFY(!QFile::exists(ini)); // reading does not create it
    }
};

QTEST_GUILESS_MAIN(TestInstallation)
#include "test_installation.moc"
