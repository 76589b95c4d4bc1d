// The start-up recovery clears what a killed command leaves beside the
// data: staged files and the work files of replacements, wherever the
// commands write them, and nothing else.

#include "core/journal.h"
#include "core/paths.h"
#include "support/testenv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

using namespace pultavo;
using namespace pultavo::test;

// Plants what an interrupted command could leave on disk, runs recoverJournals and checks which
// files changed. The first test has leftovers but no journal: recovery must succeed, delete the
// leftover and keep its neighbours. The second has a journal whose step names a forbidden target:
// recovery must fail and change nothing, and changeThroughJournal must refuse the same step. Each
// data row builds its own TestEnv inside the test, so there is no init or cleanup.
class TestStartRecovery : public QObject {
    Q_OBJECT

private slots:
    void workFilesOfKilledCommandsGo_data()
    {
        QTest::addColumn<QString>("folder"); // program, work, system or a year
        QTest::addColumn<QString>("name");
        // This name and xx.dat lack the .new and .fuggo endings of the other rows, so a rule based
        // on endings alone would miss them.
        QTest::newRow("product file's work file") << "work" << "keszletx.dat";
        QTest::newRow("users' work file") << "work" << "xx.dat";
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
        // Any folder other than the three named ones is taken as a subfolder of the program
        // directory, so "2026" gives the year folder there.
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
        // Some kept files differ from a row's leftover only by its ending, such as
        // Anna0305-2207.zar beside Anna0305-2207.zar.fuggo, so a match on the start of the name
        // would delete data. The year folder is missing in most rows, hence the mkpath.
        for (const QString& file : kept) {
            QVERIFY(QDir().mkpath(QFileInfo(file).absolutePath()));
            TestEnv::writeBytes(file, QByteArrayLiteral("data"));
        }
        QVERIFY(recoverJournals(root));
        QVERIFY2(!QFileInfo::exists(leftover), qPrintable(leftover));
        for (const QString& file : kept) QCOMPARE(TestEnv::bytes(file), QByteArrayLiteral("data"));
    }

    // A journal's step may only move a staged file onto a file its kind of
    // change writes: one that names any other (the settings, the users, the
    // program itself) is garbled, and the start stops with the files as
    // they are.
    void stepOnAFileOfAnotherKindIsGarbled_data()
    {
        QTest::addColumn<QString>("journal"); // zaras, jelszo, termek or mentes
        QTest::addColumn<QString>("target");  // relative to the root
        QTest::newRow("closing onto the users") << "zaras" << "program/users.dat";
        // Being in a year folder is not enough: a closing may write 2026/Anna0305-2207.zar there,
        // but not this text file.
        QTest::newRow("closing onto a file of a year folder") << "zaras" << "program/2026/jegyzet.txt";
        QTest::newRow("master password onto the stock") << "jelszo" << "working/keszlet.dat";
        QTest::newRow("master password onto the settings") << "jelszo" << "program/Pultavo.ini";
        QTest::newRow("product change onto the users") << "termek" << "program/users.dat";
        QTest::newRow("product change onto the expenses") << "termek" << "working/kiadasok.dat";
        QTest::newRow("restore onto the program") << "mentes" << "program/pultavo";
        QTest::newRow("restore onto another installation's file") << "mentes" << "system/masik.dat";
    }
    void stepOnAFileOfAnotherKindIsGarbled()
    {
        QFETCH(QString, journal);
        QFETCH(QString, target);
        TestEnv env;
        const DataRoot root = env.root();
        // Any name other than the first three selects the restore journal, so a misspelt row would
        // quietly test that one.
        const Journal chosen = journal == u"zaras"    ? closingJournal(root)
                               : journal == u"jelszo" ? masterJournal(root)
                               : journal == u"termek" ? productJournal(root)
                                                      : restoreJournal(root);
        const QString victim = root.absolutePath(target).value();
        QVERIFY(QDir().mkpath(QFileInfo(victim).absolutePath()));
        TestEnv::writeBytes(victim, "as it was");
        // With the staged file in place the move itself could be carried out, so the refusal has
        // to come from the target and not from a missing source.
        TestEnv::writeBytes(stagedPath(victim), "planted");
        const QByteArray text =
            serializeJournal(root, {{JournalStep::Replace, stagedPath(victim), victim, {}, 0}}).value();
        // The text is written straight to the journal's path because changeThroughJournal refuses
        // such a step, as the end of this test shows.
        TestEnv::writeBytes(chosen.path(), text);

        FileError failure;
        QVERIFY(!recoverJournals(root, &failure));

        // The error names the journal, not the file its step points at.
        QCOMPARE(failure.file, chosen.path());
        QCOMPARE(failure.detail, QStringLiteral("a napló sérült"));
        QCOMPARE(TestEnv::bytes(victim), QByteArray("as it was"));
        QCOMPARE(TestEnv::bytes(stagedPath(victim)), QByteArray("planted"));
        // The garbled journal is neither deleted nor rewritten, so the next start meets it again.
        QCOMPARE(TestEnv::bytes(chosen.path()), text);
        // Nor is such a journal ever written.
        TestEnv::writeBytes(chosen.path(), QByteArray());
        // Clears the planted journal, so that the exists() check at the end speaks only of what
        // changeThroughJournal does.
        QFile::remove(chosen.path());
        const JournalOutcome refused =
            changeThroughJournal(chosen, {{victim, "new", {}}}, {{JournalStep::Replace, stagedPath(victim), victim, {}, 0}});
        // NotCommitted means the change never took effect: the victim keeps its old bytes although
        // new content was handed over for it, and no journal is left for a later start to act on.
        QCOMPARE(refused.status, JournalOutcome::NotCommitted);
        QCOMPARE(TestEnv::bytes(victim), QByteArray("as it was"));
        QVERIFY(!chosen.exists());
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The .moc include after it is
// required because a class with Q_OBJECT is defined in this source file.
QTEST_GUILESS_MAIN(TestStartRecovery)
#include "tst_startrecovery.moc"
