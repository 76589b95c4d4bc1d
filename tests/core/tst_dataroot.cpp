// Data roots as values: the paths inside a root, and two roots read and
// written side by side in one process without touching each other.

#include "access/users.h"
#include "closing/closingfiles.h"
#include "core/cashfile.h"
#include "core/paths.h"
#include "core/productfile.h"
#include "core/settings.h"
#include "filefixture.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace pultavo;
using namespace pultavo::test;

namespace {

// A second installation beside the test's own, in a folder of its own.
struct OtherRoot {
    // Must stay declared before root: members are initialised in that order, and root's
    // initialiser calls top.path(). The QTemporaryDir also removes the whole tree when the struct
    // goes away.
    QTemporaryDir top;
    DataRoot root{top.path() + QStringLiteral("/p"), top.path() + QStringLiteral("/w"),
                  top.path() + QStringLiteral("/s")};
    // Creates all three folders up front, so that the writes in twoRootsSideBySide() find them in
    // place.
    OtherRoot()
    {
        for (const QString& dir : {root.programDir(), root.workingDir(), root.systemDir()}) QDir().mkpath(dir);
    }
};

} // namespace

class TestDataRoot : public QObject {
    Q_OBJECT

private slots:
    // In a relative path the fixed words "program", "working" and "system" replace the real folder
    // names, here prog, work and sys. The text therefore does not depend on where a root keeps its
    // folders.
    void relativePaths_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("relative"); // empty: outside the root
        QTest::newRow("a file of the working folder") << "/r/work/keszlet.dat" << "working/keszlet.dat";
        QTest::newRow("a closing in a year folder") << "/r/prog/2026/A03052207.zar" << "program/2026/A03052207.zar";
        QTest::newRow("the safety copy") << "/r/sys/biztfile.dat" << "system/biztfile.dat";
        QTest::newRow("a spelling with dots") << "/r/prog/./2026/../users.dat" << "program/users.dat";
        QTest::newRow("beside the folders") << "/r/victim.dat" << "";
        QTest::newRow("climbing out") << "/r/work/../../etc/passwd" << "";
        // Comparing only the beginning of the text would take /r/work2 for /r/work; the match has
        // to end at a separator.
        QTest::newRow("a folder named like one of them") << "/r/work2/keszlet.dat" << "";
        QTest::newRow("the folder itself") << "/r/work" << "";
    }
    void relativePaths()
    {
        QFETCH(QString, path);
        QFETCH(QString, relative);
        const DataRoot root(QStringLiteral("/r/prog"), QStringLiteral("/r/work"), QStringLiteral("/r/sys"));
        const std::optional<QString> got = root.relativePath(path);
        QCOMPARE(got.value_or(QString()), relative);
        // The way back gives the cleaned path, not the original spelling:
        // "/r/prog/./2026/../users.dat" returns as "/r/prog/users.dat".
        if (got) QCOMPARE(root.absolutePath(*got), QDir::cleanPath(path));
    }

    // The reverse direction has to refuse as well, since a relative text can lead outside even
    // when it starts with a known folder word: "working/../../victim.dat" would end at
    // /victim.dat.
    void relativeTextsThatLeadOutsideAreRefused_data()
    {
        QTest::addColumn<QString>("relative");
        QTest::newRow("climbing out") << "working/../../victim.dat";
        // After "working/" the rest starts with a slash and so is an absolute path of its own.
        QTest::newRow("an absolute rest") << "working//etc/passwd";
        QTest::newRow("an unknown folder") << "elsewhere/victim.dat";
        QTest::newRow("no folder at all") << "/etc/passwd";
        QTest::newRow("the folder alone") << "working/";
    }
    void relativeTextsThatLeadOutsideAreRefused()
    {
        QFETCH(QString, relative);
        const DataRoot root(QStringLiteral("/r/prog"), QStringLiteral("/r/work"), QStringLiteral("/r/sys"));
        QVERIFY(!root.absolutePath(relative));
    }

    // The running program's root and a second one: what goes into one is
    // read back from it and never shows up in the other.
    void twoRootsSideBySide()
    {
        TestEnv env;
        OtherRoot other;
        const DataRoot mine = env.root();
        QVERIFY(replaceProducts(mine, {product(QStringLiteral("Sör")), product(QStringLiteral("Kóla"))}));
        QVERIFY(replaceProducts(other.root, {product(QStringLiteral("Víz"))}));
        QVERIFY(!appendCashEntry(mine, CashBook::Kiadasok, CashEntry{QStringLiteral("2026.03.05"), 500, {}}).failed());
        QVERIFY(!appendCashEntry(other.root, CashBook::Kiadasok, CashEntry{QStringLiteral("2026.03.05"), 70, {}}).failed());
        QVERIFY(updateSettings(other.root, [](BeallitasRekord& r) { r.BoltNeve = QStringLiteral("Másik bolt"); }));
        QVERIFY(access::appendUser(other.root, user(QStringLiteral("Pista"), 12)));
        QDir().mkpath(other.root.inProgramDir(QStringLiteral("2026")));
        TestEnv::writeBytes(other.root.inProgramDir(QStringLiteral("2026/Pista03052207.zar")), QByteArray());

        QCOMPARE(productCount(mine), 2);
        QCOMPARE(readProducts(other.root).value(0).Megnevezes, QStringLiteral("Víz"));
        QCOMPARE(cashTotal(mine, CashBook::Kiadasok).value_or(0), 500);
        QCOMPARE(cashTotal(other.root, CashBook::Kiadasok).value_or(0), 70);
        QCOMPARE(readSettings(other.root).BoltNeve.trimmed(), QStringLiteral("Másik bolt"));
        QVERIFY(readSettings(mine).BoltNeve.trimmed().isEmpty());
        QCOMPARE(access::readUser(other.root, 2).Nev.trimmed(), QStringLiteral("Pista"));
        QCOMPARE(access::userCount(mine), 0);
        QCOMPARE(closing::listClosingFiles(other.root, QStringLiteral("2026")), QStringList{QStringLiteral("Pista03052207.zar")});
        QVERIFY(closing::listClosingFiles(mine, QStringLiteral("2026")).isEmpty());
        // The running program's root is the test's throughout.
        QCOMPARE(dataRoot(), mine);
        QVERIFY(!QFileInfo::exists(other.root.inWorkingDir(QStringLiteral("keszletx.dat"))));
    }

    // Where a run's data lies, by how the program was installed and what
    // the command line names.
    void dataFolderOfARun_data()
    {
        QTest::addColumn<QString>("executable"); // folder below the test's tree
        QTest::addColumn<QString>("option");     // --adatok's folder, relative to the current folder
        QTest::addColumn<QString>("program");    // expected, below the tree
        QTest::addColumn<QString>("working");
        QTest::newRow("a package: the home's Pultavo") << "usr/bin" << "" << "home/Pultavo" << "home/Pultavo";
        QTest::newRow("a package given a folder") << "usr/bin" << "../venue" << "venue" << "venue";
        QTest::newRow("a folder installation, as always") << "home/Pultavo" << "" << "home/Pultavo" << "cwd";
        QTest::newRow("a folder installation given a folder") << "home/Pultavo" << "/abs" << "/abs" << "/abs";
        // Named like a prefix's bin but without the program's files there.
        QTest::newRow("a folder installation named bin") << "opt/bin" << "" << "opt/bin" << "cwd";
    }
    void dataFolderOfARun()
    {
        QFETCH(QString, executable);
        QFETCH(QString, option);
        QFETCH(QString, program);
        QFETCH(QString, working);
        QTemporaryDir tree;
        const QString top = tree.path();
        for (const char* dir : {"usr/bin", "usr/share/pultavo/Help", "home/Pultavo", "opt/bin", "cwd"})
            QVERIFY(QDir(top).mkpath(QLatin1String(dir)));
        const auto inTree = [&top](const QString& path) { return path.startsWith(u'/') ? path : top + u'/' + path; };
        const DataRoot root = DataRoot::forExecutable(top + u'/' + executable, option, top + QStringLiteral("/home"),
                                                      top + QStringLiteral("/cwd"));
        QCOMPARE(QDir::cleanPath(root.programDir()), inTree(program));
        QCOMPARE(QDir::cleanPath(root.workingDir()), inTree(working));
        QCOMPARE(root.systemDir(), top + QStringLiteral("/home/.local/share/Pultavo"));
    }

    // The help pages come with the program, never from the data folder.
    void programFilesOfAnInstallation()
    {
        QTemporaryDir tree;
        const QString top = tree.path();
        for (const char* dir : {"usr/bin", "usr/share/pultavo/Help", "own"}) QVERIFY(QDir(top).mkpath(QLatin1String(dir)));
        QCOMPARE(programFilesDir(top + QStringLiteral("/usr/bin")), top + QStringLiteral("/usr/share/pultavo"));
        QVERIFY(inSystemPrefix(top + QStringLiteral("/usr/bin")));
        QCOMPARE(programFilesDir(top + QStringLiteral("/own")), top + QStringLiteral("/own"));
        QVERIFY(!inSystemPrefix(top + QStringLiteral("/own")));
    }

    void readsTheDataFolderOption_data()
    {
        QTest::addColumn<QStringList>("arguments"); // after the program's name
        QTest::addColumn<bool>("given");
        QTest::addColumn<QString>("folder");
        QTest::newRow("none") << QStringList{"--kozpont"} << false << "";
        QTest::newRow("two arguments") << QStringList{"--adatok", "/v/Bar"} << true << "/v/Bar";
        QTest::newRow("one argument") << QStringList{"--adatok=/v/Bar"} << true << "/v/Bar";
        QTest::newRow("beside another option") << QStringList{"--kozpont", "--adatok", "x"} << true << "x";
        QTest::newRow("the last one wins") << QStringList{"--adatok=a", "--adatok", "b"} << true << "b";
        QTest::newRow("without its folder") << QStringList{"--adatok"} << true << "";
        QTest::newRow("another option for a folder") << QStringList{"--adatok", "--kozpont"} << true << "";
        QTest::newRow("an empty folder") << QStringList{"--adatok="} << true << "";
    }
    void readsTheDataFolderOption()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, given);
        QFETCH(QString, folder);
        const DataFolderOption option = pultavo::dataFolderOption(QStringList{QStringLiteral("pultavo")} + arguments);
        QCOMPARE(option.given, given);
        QCOMPARE(option.folder, folder);
    }
};

QTEST_GUILESS_MAIN(TestDataRoot)
#include "tst_dataroot.moc"
