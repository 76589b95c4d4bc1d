// HibaUzenet: the texts of the codes, the message box, and the mapping of
// the program's failures onto the codes.

#include "core/hibauzenet.h"
#include "support/scripteddialogs.h"
#include "support/testenv.h"

#include <QDir>
#include <QTest>

#include <cerrno>

using namespace pultavo;
using namespace pultavo::test;

// Follows a failure from its cause to the text the user sees. fileFailure turns a FileError into a
// Failure, failureCodeOf gives that a code and a description, and hibaUzenetText builds the text
// that hibaUzenet puts in a message box. The box tests run against ScriptedDialogs, which takes
// the prompts and records them; an answer has to be queued before the prompt comes. The file tests
// use a TestEnv folder, since the outcome depends on what lies on the disk.
Q_DECLARE_METATYPE(Failure)

class TestHibaUzenet : public QObject {
    Q_OBJECT
private slots:
    void texts_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("text");
        // Code 53 opens with a line for the file name, and that line stays when the name is empty,
        // hence the leading line break.
        QTest::newRow("53, empty name: empty first line")
            << 53 << "" << "" << "\r\nA file nem található !\r\nPR. Hibakód :     53\r\n";
        QTest::newRow("53 with a name") << 53 << "" << "x.dat" << "x.dat\r\nA file nem található !\r\nPR. Hibakód :     53\r\n";
        QTest::newRow("13: a line holding one space")
            << 13 << "Típus hiba" << "" << "   Típus hiba !\r\n \r\nPR. Hibakód :     13\r\n";
        QTest::newRow("5") << 5 << "" << "" << "Illegális funkció hívás !\r\nPR. Hibakód :     5\r\n";
        QTest::newRow("7") << 7 << "" << "" << "A program futtatásához kevés a memória !\r\nPR. Hibakód :     7\r\n";
        QTest::newRow("17") << 17 << "" << "" << "A program futtatása nem folytatható.\r\nPR. Hibakód :     17\r\n";
        QTest::newRow("55") << 55 << "" << "" << "A fájl már megnyitott !\r\nPR. Hibakód :     55\r\n";
        QTest::newRow("68") << 68 << "" << "" << "A kívánt eszköz nem elérhető.\r\nPR. Hibakód :     68\r\n";
        QTest::newRow("71") << 71 << "" << "" << "Az 'A' floppy lemezegység nem elérhető.\r\nPR. Hibakód :     71\r\n";
        QTest::newRow("76") << 76 << "" << "" << "A kijelölt elérési út nem található.\r\nPR. Hibakód :     76\r\n";
        // The unknown text puts no line break after the description, so the code line follows it
        // directly.
        QTest::newRow("unknown 61: description, then at once the code line")
            << 61 << "Megtelt a lemez" << ""
            << "Ismeretlen hiba.\r\nA hiba fajtálya:  Megtelt a lemezPR. Hibakód :     61\r\n";
        // Code 0 stands for no failure and gives an empty text.
        QTest::newRow("no failure") << 0 << "" << "" << "";
    }
    void texts()
    {
        QFETCH(int, code);
        QFETCH(QString, description);
        QFETCH(QString, fileName);
        QTEST(hibaUzenetText(FailureCode{code, description}, fileName), "text");
    }

    void showsOneBoxWithoutIcon()
    {
        ScriptedDialogs dialogs;
        dialogs.expectMessage(Answer::Ok);
        hibaUzenet(FailureCode{13, QStringLiteral("x")});
        QCOMPARE(dialogs.asked().size(), 1);
        const MessageRequest& m = dialogs.last().message;
        QCOMPARE(m.title, QStringLiteral("! H I B A ! "));
        QCOMPARE(m.buttons, Buttons::Ok);
        QCOMPARE(m.icon, Icon::None);
        // Code 13 has a fixed text: the description "x" given above does not appear in it.
        QCOMPARE(m.text, QStringLiteral("   Típus hiba !\r\n \r\nPR. Hibakód :     13\r\n"));
    }

    void noFailureShowsNothing()
    {
        ScriptedDialogs dialogs; // any prompt would fail the test
        hibaUzenet(FailureCode{});
        QVERIFY(dialogs.asked().isEmpty());
    }

    void mapping_data()
    {
        QTest::addColumn<Failure>("failure");
        QTest::addColumn<int>("code");
        // False where the code has no text of its own and falls back to the one beginning
        // "Ismeretlen hiba."; here that is 6 and 75.
        QTest::addColumn<bool>("ownRow");
        QTest::newRow("file not found") << Failure::FileNotFound << 53 << true;
        QTest::newRow("path not found") << Failure::PathNotFound << 76 << true;
        QTest::newRow("file in use") << Failure::FileInUse << 55 << true;
        QTest::newRow("device") << Failure::Device << 68 << true;
        QTest::newRow("out of memory") << Failure::OutOfMemory << 7 << true;
        QTest::newRow("wrong kind") << Failure::WrongKind << 13 << true;
        QTest::newRow("out of range") << Failure::OutOfRange << 6 << false;
        QTest::newRow("anything else") << Failure::Other << 75 << false;
    }
    void mapping()
    {
        QFETCH(Failure, failure);
        QFETCH(bool, ownRow);
        const FailureCode h = failureCodeOf(failure);
        QTEST(h.code, "code");
        // The fallback text shows the description, so a failure mapped without one would leave the
        // user with a bare number.
        QVERIFY(!h.description.isEmpty());
        // A failure without a row of its own is named by its description.
        QCOMPARE(hibaUzenetText(h).startsWith(QStringLiteral("Ismeretlen hiba.")), !ownRow);
        if (!ownRow) QVERIFY(hibaUzenetText(h).contains(h.description));
    }

    void fileFailures_data()
    {
        QTest::addColumn<QString>("where"); // "file", "missing", "nofolder"
        QTest::addColumn<int>("err");
        QTest::addColumn<Failure>("failure");
        QTest::newRow("missing file") << "missing" << ENOENT << Failure::FileNotFound;
        // With no error number the disk decides: a missing file gives FileNotFound here, while an
        // existing one with 0 gives Other in the last row.
        QTest::newRow("missing file, no error number") << "missing" << 0 << Failure::FileNotFound;
        // ENOENT is the same number for a missing file and a missing folder, so the two are told
        // apart by whether the folder of the path exists.
        QTest::newRow("missing folder") << "nofolder" << ENOENT << Failure::PathNotFound;
        QTest::newRow("disk full") << "file" << ENOSPC << Failure::Device;
        QTest::newRow("input/output error") << "file" << EIO << Failure::Device;
        QTest::newRow("read-only disk") << "file" << EROFS << Failure::Device;
        QTest::newRow("busy") << "file" << EBUSY << Failure::FileInUse;
        QTest::newRow("no memory") << "file" << ENOMEM << Failure::OutOfMemory;
        QTest::newRow("refused") << "file" << EACCES << Failure::Other;
        QTest::newRow("unknown") << "file" << 0 << Failure::Other;
    }
    void fileFailures()
    {
        QFETCH(QString, where);
        QFETCH(int, err);
        TestEnv env;
        // a.dat does not exist yet: "missing" leaves it so, "file" writes it, and "nofolder"
        // points into a folder that was not made.
        QString path = env.workingDir() + QStringLiteral("/a.dat");
        if (where == QLatin1String("file")) TestEnv::writeBytes(path, "x");
        if (where == QLatin1String("nofolder")) path = env.workingDir() + QStringLiteral("/nincs/a.dat");
        const FileError error{FileError::Operation::Write, path, err, QString()};
        QTEST(fileFailure(error), "failure");
        QFETCH(Failure, failure);
        // The direct route from FileError to code must agree with the two steps taken one after
        // the other.
        QCOMPARE(fileFailureCode(error), failureCodeOf(failure));
    }
};

QTEST_GUILESS_MAIN(TestHibaUzenet)
#include "tst_hibauzenet.moc"
