// The start-up recovery clears what a killed command leaves beside the
// data: staged files and the work files of replacements, wherever the
// commands write them, and nothing else.

#include "core/journal.h"
#include "core/paths.h"
#include "support/testenv.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

using namespace pultavo;
using namespace pultavo::test;

// Plants one leftover per data row in a fresh data root, runs recoverJournals on that root and
// checks that the leftover is gone while four other files keep their bytes. The data function
// supplies a folder keyword and a file name, and the test turns the keyword into a directory of
// the root. The leftover and the kept files have to be written before the recovery runs, since the
// checks compare what is there afterwards with what was planted.
class TestStartRecovery : public QObject {
    Q_OBJECT

private slots:
    void workFilesOfKilledCommandsGo_data()
    {
        QTest::addColumn<QString>("folder"); // program, work, system or a year
        QTest::addColumn<QString>("name");
        QTest::newRow("product file's work file") << "work" << "keszletx.dat";
        QTest::newRow("users' work file") << "work" << "xx.dat";
        // The users' file can leave its work file in two places: xx.dat in the working folder and
        // users.dat.new beside users.dat itself.
        QTest::newRow("users' work file, other disk") << "program" << "users.dat.new";
        QTest::newRow("settings' work file") << "program" << "Setup.dat.new";
        QTest::newRow("cash book's work file") << "work" << "kiadasok.dat.new";
        QTest::newRow("units' work file") << "work" << "Egysegek.dat.new";
        QTest::newRow("journal's work file") << "work" << "zaras.naplo.new";
        QTest::newRow("safety copy's work file") << "system" << "biztfile.dat.new";
        QTest::newRow("staged closing") << "2026" << "Anna0305-2207.zar.fuggo";
        QTest::newRow("staged product file") << "work" << "keszlet.dat.fuggo";
    }
    void workFilesOfKilledCommandsGo()
    {
        QFETCH(QString, folder);
        QFETCH(QString, name);
        TestEnv env;
        const DataRoot root = env.root();
        // A keyword other than program, work or system is taken as a folder name under the program
        // folder, so the row with 2026 lands next to the closing that must stay.
        QString dir = folder == u"program" ? root.programDir()
                    : folder == u"work"    ? root.workingDir()
                    : folder == u"system"  ? root.systemDir()
                                           : root.inProgramDir(folder);
        QVERIFY(QDir().mkpath(dir));
        const QString leftover = dir + u'/' + name;
        TestEnv::writeBytes(leftover, QByteArrayLiteral("half a change"));
        // The data themselves and files of no command stay.
        const QStringList kept{root.inWorkingDir(QStringLiteral("keszlet.dat")),
                               root.inProgramDir(QStringLiteral("users.dat")),
                               root.inProgramDir(QStringLiteral("2026/Anna0305-2207.zar")),
                               root.inProgramDir(QStringLiteral("jegyzet.txt"))};
        for (const QString& file : kept) {
            // mkpath also succeeds for a folder that exists, as 2026 does in the staged closing's
            // row.
            QVERIFY(QDir().mkpath(QFileInfo(file).absolutePath()));
            TestEnv::writeBytes(file, QByteArrayLiteral("data"));
        }
        QVERIFY(recoverJournals(root));
        QVERIFY2(!QFileInfo::exists(leftover), qPrintable(leftover));
        for (const QString& file : kept) QCOMPARE(TestEnv::bytes(file), QByteArrayLiteral("data"));
    }
};

QTEST_GUILESS_MAIN(TestStartRecovery)
#include "tst_startrecovery.moc"
