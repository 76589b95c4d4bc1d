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
    QTemporaryDir top;
    DataRoot root{top.path() + QStringLiteral("/p"), top.path() + QStringLiteral("/w"),
                  top.path() + QStringLiteral("/s")};
    OtherRoot()
    {
        for (const QString& dir : {root.programDir(), root.workingDir(), root.systemDir()}) QDir().mkpath(dir);
    }
};

} // namespace

class TestDataRoot : public QObject {
    Q_OBJECT

private slots:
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
        if (got) QCOMPARE(root.absolutePath(*got), QDir::cleanPath(path));
    }

    void relativeTextsThatLeadOutsideAreRefused_data()
    {
        QTest::addColumn<QString>("relative");
        QTest::newRow("climbing out") << "working/../../victim.dat";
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
};

QTEST_GUILESS_MAIN(TestDataRoot)
#include "tst_dataroot.moc"
