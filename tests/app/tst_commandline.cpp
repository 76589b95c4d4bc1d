// The program's command line as a user types it: the real program, started
// with the probe, which reports its first window.

#include "support/probe/probedstart.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace pultavo;

class TestCommandLine : public QObject {
    Q_OBJECT
private slots:
    void dataFolderOption_data()
    {
        QTest::addColumn<QStringList>("arguments"); // "DIR" stands for a new folder of the test
        QTest::addColumn<QString>("window");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<bool>("furnished"); // DIR got the first settings
        // An error box (no object name), its line break as the probe shows it.
        const QString refused = QStringLiteral(" | ! HIBA ! | A --adatok után meg kell adni az adatmappát, például:\\n"
                                               "pultavo --adatok ~/Pultavo");
        QTest::newRow("a new folder") << QStringList{"--adatok", "DIR"} << test::LoginReached << 0 << true;
        QTest::newRow("beside --kozpont") << QStringList{"--kozpont", "--adatok=DIR"} << test::LoginReached << 0 << true;
        QTest::newRow("no folder") << QStringList{"--adatok"} << refused << 2 << false;
        QTest::newRow("another option for a folder") << QStringList{"--adatok", "--kozpont"} << refused << 2 << false;
    }
    void dataFolderOption()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, window);
        QFETCH(int, exitCode);
        QFETCH(bool, furnished);
        QTemporaryDir scratch;
        const QString venue = scratch.path() + QStringLiteral("/uj hely/adatok");
        arguments.replaceInStrings(QStringLiteral("DIR"), venue);
        QProcessEnvironment env;
        env.insert(QStringLiteral("PATH"), QStringLiteral("/usr/bin:/bin"));
        env.insert(QStringLiteral("HOME"), scratch.path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        const test::ProbedStart started = test::startProbed(QStringLiteral(PULTAVO_PROGRAM), arguments, env);
        QCOMPARE(started.window, window);
        QCOMPARE(started.exitCode, exitCode);
        QCOMPARE(QFileInfo::exists(venue + QStringLiteral("/Pultavo.ini")), furnished);
        QCOMPARE(QFileInfo::exists(venue + QStringLiteral("/Setup.dat")), furnished);
    }
};

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
