/*
 * Checks how a start prepares its data folders: it makes missing ones, puts the first Setup.dat
 * and Pultavo.ini into an empty program folder, and reads the default password from Pultavo.ini.
 * Each test builds a TestEnv, whose folders dataRoot() then names, and calls the functions on real
 * files there. Furnishing goes through a journal, so after a run that fails partway
 * recoverJournals comes first and a second furnishing after it. Where a message is expected, its
 * answer is scripted before the call that asks.
 */
#include "core/installation.h"
#include "core/instancelock.h"
#include "core/journal.h"
#include "core/paths.h"

#include "support/failingfileops.h"
#include "support/scripteddialogs.h"
#include "support/testenv.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace pultavo;

Q_DECLARE_METATYPE(AlapJelszoSetting::Problem)

namespace {
// Stands for "no Pultavo.ini at all" and "a folder where the file should be".
const QByteArray NoFile = "<no file>";
// Both markers are told from real contents by comparing bytes, so no row may use these texts as
// the contents of a file.
const QByteArray AFolder = "<folder>";

// What the folder installation puts beside the program.
QByteArray firstFile(const char* name) { return test::TestEnv::bytes(QStringLiteral(CONFIG_DIR "/") + QLatin1String(name)); }

// The test's program folder as a new data folder holds it: nothing.
void emptyProgramFolder(const test::TestEnv& env)
{
    // The test environment starts with a Pultavo.ini of its own, which has to go first: with it in
    // place the folder would count as a venue's and get nothing.
    QVERIFY(QFile::remove(env.programDir() + QStringLiteral("/Pultavo.ini")));
    QVERIFY(QDir(env.programDir()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
}

// Hidden entries and folders are listed too, so a journal, a staged file or a lock left behind
// shows up. Sorting makes the list comparable with one sorted the same way.
QStringList entries(const QString& folder)
{
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    names.sort();
    return names;
}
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
        // One above the largest 32-bit signed number, 2147483647: it must be refused, not wrapped
        // round to a negative password.
        QTest::newRow("too large") << "2147483648" << false << 0;
        QTest::newRow("garbage") << "abc" << false << 0;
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
        if (set) QCOMPARE(*p, password);
    }

    void readsAfreshAtEveryUse()
    {
        test::TestEnv env;
        QCOMPARE(alapJelszo(dataRoot()), std::optional<std::int32_t>(979));
        env.setAlapJelszo(QStringLiteral("1234"));
        QCOMPARE(alapJelszo(dataRoot()), std::optional<std::int32_t>(1234));
    }

    void missingFileOrKeyGivesNothing()
    {
        test::TestEnv env;
        const QString ini = env.programDir() + QStringLiteral("/Pultavo.ini");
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
        // The unclosed heading makes the text malformed and the key is absent, so the broken
        // format is named as the cause rather than the missing key.
        QTest::newRow("broken section, no key")
            << QByteArray("[Belepes\nMas=1\n") << P::FileUnreadable
            << "A telepítés beállításfájlja nem olvasható (nem INI formátumú):";
        QTest::newRow("other section")
            << QByteArray("[Egyeb]\nAlapJelszo=979\n") << P::KeyMissing
            << "A telepítés beállításfájljában nincs AlapJelszo beállítás a [Belepes] részben:";
        // Not the same as NoFile: a file of zero bytes is written, so it is there and readable and
        // just lacks the key.
        QTest::newRow("empty file") << QByteArray("") << P::KeyMissing
                                    << "A telepítés beállításfájljában nincs AlapJelszo beállítás a [Belepes] részben:";
        QTest::newRow("letters") << QByteArray("[Belepes]\nAlapJelszo=abc\n") << P::NotAWholeNumber
                                 << "A telepítés beállításfájljában az AlapJelszo beállítás nem egész szám (\"abc\"):";
        // The key is present, so an empty value is a bad number and not a missing key; the message
        // shows it as empty quotes.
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
        QVERIFY(QFile::remove(ini));
        // The folder marker has to be tested first, or the second branch would write its text into
        // a file, as it differs from NoFile.
        if (contents == AFolder) QVERIFY(QDir().mkpath(ini));
        else if (contents != NoFile) test::TestEnv::writeBytes(ini, contents);

        const AlapJelszoSetting setting = readAlapJelszo(dataRoot());
        QCOMPARE(setting.problem, problem);
        QCOMPARE(setting.file, ini);
        // A value goes with Problem::None and with nothing else, so a caller may test either.
        QCOMPARE(setting.value.has_value(), problem == AlapJelszoSetting::Problem::None);
        if (problem == AlapJelszoSetting::Problem::None) {
            QCOMPARE(*setting.value, 979);
            QCOMPARE(describeProblem(setting), QString());
            return;
        }
        QCOMPARE(describeProblem(setting),
                 QStringLiteral("Érvénytelen belépés: a belépéshez az alapjelszó (AlapJelszo) kellene, "
                                "de nem olvasható.\r\n")
                     + line + QStringLiteral("\r\n") + QDir::toNativeSeparators(ini)
                     + QStringLiteral("\r\nÁllítsd helyre a fájlt a telepítőből, vagy írd bele a [Belepes] "
                                      "részbe: AlapJelszo=<szám>"));
        // Reading never makes the file.
        QCOMPARE(QFile::exists(ini), contents != NoFile);
    }

    // The first start in a new data folder: what a new installation gets.
    void furnishesANewFolder_data()
    {
        QTest::addColumn<bool>("locked"); // the run's lock file is there, as at a real start
        QTest::newRow("empty") << false;
        QTest::newRow("only the lock") << true;
    }
    void furnishesANewFolder()
    {
        QFETCH(bool, locked);
        test::TestEnv env;
        emptyProgramFolder(env);
        // The lock lives to the end of the test, so its file lies in the program folder while that
        // is furnished. The folder must still count as empty, or a real start, which holds the
        // lock, would never furnish it.
        const std::unique_ptr<DataFolderLock> lock = locked ? lockDataFolders(dataRoot()) : nullptr;
        QCOMPARE(lock != nullptr, locked);
        QVERIFY(furnishNewInstallation(dataRoot()));
        QCOMPARE(test::TestEnv::bytes(env.programDir() + QStringLiteral("/Setup.dat")), firstFile("Setup.dat"));
        QCOMPARE(test::TestEnv::bytes(env.programDir() + QStringLiteral("/Pultavo.ini")), firstFile("Pultavo.ini"));
        QCOMPARE(alapJelszo(dataRoot()), std::optional<std::int32_t>(979));
        // The journal and its staged files are gone.
        QStringList expected{QStringLiteral("Pultavo.ini"), QStringLiteral("Setup.dat")};
        if (locked) expected.append(QString::fromLatin1(LockFileName));
        expected.sort();
        // The exact list is compared: besides the two files just the lock file may remain, and
        // that only in the row that took the lock.
        QCOMPARE(entries(env.programDir()), expected);
    }

    // A folder that holds anything is a venue's, however little: nothing
    // is added, nothing replaced.
    void leavesAVenuesFolderAlone_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("contents");
        QTest::newRow("an edited Pultavo.ini") << "Pultavo.ini" << QByteArray("[Belepes]\nAlapJelszo=4321\n");
        QTest::newRow("a Setup.dat alone") << "Setup.dat" << QByteArray(116, '\0');
        QTest::newRow("the users") << "users.dat" << QByteArray(38, 'u');
        QTest::newRow("a hidden file") << ".megjegyzes" << QByteArray("x");
    }
    void leavesAVenuesFolderAlone()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, contents);
        test::TestEnv env;
        emptyProgramFolder(env);
        test::TestEnv::writeBytes(env.programDir() + u'/' + name, contents);
        // True means that the start may go on; leaving the folder as it is counts as success.
        QVERIFY(furnishNewInstallation(dataRoot()));
        QCOMPARE(entries(env.programDir()), QStringList{name});
        QCOMPARE(test::TestEnv::bytes(env.programDir() + u'/' + name), contents);
    }

    // Both files or neither, whichever change fails; the start is told and
    // stops. Whatever a failure left, the next start ends with both.
    void aFailureLeavesNeitherFile()
    {
        // Each round uses a fresh environment and lets a later change fail, until furnishing gets
        // through. If it makes four changes, rounds 1 to 4 fail and round 5 succeeds and ends the
        // loop, so the number of steps need not be known here.
        for (int failAt = 1;; ++failAt) {
            test::TestEnv env;
            emptyProgramFolder(env);
            const QString setup = env.programDir() + QStringLiteral("/Setup.dat");
            const QString ini = env.programDir() + QStringLiteral("/Pultavo.ini");
            bool furnished = false;
            {
                // The block ends the failing layer before the recovery below, which stands for the
                // next start and has to work on files that no longer fail.
                test::FailingFileOps failing(failAt);
                test::ScriptedDialogs dialogs;
                dialogs.expectMessage(Answer::Ok);
                furnished = furnishNewInstallation(dataRoot());
                if (furnished) dialogs.clear();
                else {
                    QVERIFY2(dialogs.last().message.text.startsWith(
                                 QStringLiteral("Az új adatmappa első beállításai nem írhatók:")),
                             qPrintable(dialogs.last().message.text));
                    QCOMPARE(dialogs.last().message.icon, Icon::Critical);
                }
            }
            if (furnished) {
                // Success in the first round would mean that the layer stopped nothing, and the
                // test would have proved nothing.
                QVERIFY2(failAt > 1, "the failing layer saw no change");
                break;
            }
            const bool journalLeft = installationJournal(dataRoot()).exists();
            // With a journal left, one file may stand alone, as recovery settles it. Without one
            // nothing would mend a half-done state, so it must already be both or neither.
            if (!journalLeft) QCOMPARE(QFile::exists(setup), QFile::exists(ini));
            QVERIFY(recoverJournals(dataRoot()));
            QCOMPARE(QFile::exists(setup), QFile::exists(ini));
            // Recovery may have ended with both files or with neither; furnishing leaves the first
            // case alone and fills the second, so both lead to the same two files.
            QVERIFY(furnishNewInstallation(dataRoot()));
            QCOMPARE(test::TestEnv::bytes(setup), firstFile("Setup.dat"));
            QCOMPARE(test::TestEnv::bytes(ini), firstFile("Pultavo.ini"));
        }
    }

    void makesMissingDataFolders()
    {
        test::TestEnv env;
        // Neither of the last two folders exists, so the whole path has to be made and not just
        // its end; the name also holds a blank.
        const QString venue = env.workingDir() + QStringLiteral("/uj hely/Pultavo");
        const DataRoot root(venue, venue, env.systemDir());
        QVERIFY(makeDataFolders(root));
        QVERIFY(QFileInfo(venue).isDir());
    }

    void tellsWhenAFolderCannotBeMade()
    {
        test::TestEnv env;
        // A file where a folder should be.
        const QString blocked = env.workingDir() + QStringLiteral("/fajl");
        test::TestEnv::writeBytes(blocked, "x");
        // A path below a plain file cannot be made whatever the user's rights, so the failure does
        // not depend on who runs the test.
        const DataRoot root(blocked + QStringLiteral("/Pultavo"), blocked + QStringLiteral("/Pultavo"), env.systemDir());
        test::ScriptedDialogs dialogs;
        dialogs.expectMessage(Answer::Ok);
        QVERIFY(!makeDataFolders(root));
        const QString text = dialogs.last().message.text;
        QVERIFY2(text.startsWith(QStringLiteral("Az adatmappa nem hozható létre:\r\n") + blocked + QStringLiteral("/Pultavo\r\n")),
                 qPrintable(text));
        QVERIFY2(text.endsWith(QStringLiteral("A program most kilép.")), qPrintable(text));
        QCOMPARE(dialogs.last().message.title, QStringLiteral("HIBA!"));
    }
};

QTEST_GUILESS_MAIN(TestInstallation)
#include "tst_installation.moc"
