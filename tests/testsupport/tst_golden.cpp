// The golden-file switch: only PULTAVO_UPDATE_GOLDEN=1 rewrites a golden
// file. Any other value, or none, compares: a difference fails and leaves
// the file as it was, so a stray setting can never turn a failing test green.

#include "support/golden.h"
#include "support/testenv.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

using namespace pultavo::test;

namespace {

constexpr char Switch[] = "PULTAVO_UPDATE_GOLDEN";

// Sets the switch for one test and puts back what the process had.
class SwitchSetting {
public:
    explicit SwitchSetting(const std::optional<QByteArray>& value)
    {
        if (qEnvironmentVariableIsSet(Switch)) before_ = qgetenv(Switch);
        if (value) qputenv(Switch, *value);
        else qunsetenv(Switch);
    }
    ~SwitchSetting()
    {
        if (before_) qputenv(Switch, *before_);
        else qunsetenv(Switch);
    }

private:
    std::optional<QByteArray> before_;
};

} // namespace

class TestGolden : public QObject {
    Q_OBJECT

private slots:
    void onlyOneRewrites_data()
    {
        QTest::addColumn<bool>("set");
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<bool>("rewrites");
        QTest::newRow("unset") << false << QByteArray() << false;
        QTest::newRow("empty") << true << QByteArray("") << false;
        QTest::newRow("0") << true << QByteArray("0") << false;
        QTest::newRow("2") << true << QByteArray("2") << false;
        QTest::newRow("yes") << true << QByteArray("yes") << false;
        QTest::newRow("1") << true << QByteArray("1") << true;
    }
    // A golden file that differs from the output, and one that is missing.
    void onlyOneRewrites()
    {
        QFETCH(bool, set);
        QFETCH(QByteArray, value);
        QFETCH(bool, rewrites);
        const QTemporaryDir dir;
        const QString stale = dir.filePath(QStringLiteral("stale.txt"));
        const QString missing = dir.filePath(QStringLiteral("sub/missing.txt"));
        TestEnv::writeBytes(stale, QByteArray("line 1\nold line 2\n"));
        const QString output = QStringLiteral("line 1\nnew line 2 – ő\n");

        const SwitchSetting setting(set ? std::optional<QByteArray>(value) : std::nullopt);
        QCOMPARE(matchesGoldenFile(output, stale), rewrites);
        QCOMPARE(matchesGoldenFile(output, missing), rewrites);

        QCOMPARE(TestEnv::bytes(stale), rewrites ? output.toUtf8() : QByteArray("line 1\nold line 2\n"));
        QCOMPARE(QFile::exists(missing), rewrites);
        if (rewrites) QCOMPARE(TestEnv::bytes(missing), output.toUtf8());
    }

    // Without the switch an equal file passes, and the comparison is exact:
    // a line ending or a trailing line break more is a difference.
    void comparesExactly_data()
    {
        QTest::addColumn<QByteArray>("golden");
        QTest::addColumn<bool>("matches");
        QTest::newRow("equal") << QByteArray("a\nő\n") << true;
        QTest::newRow("CRLF") << QByteArray("a\r\nő\r\n") << false;
        QTest::newRow("no last line break") << QByteArray("a\nő") << false;
        QTest::newRow("a line more") << QByteArray("a\nő\n\n") << false;
    }
    void comparesExactly()
    {
        QFETCH(QByteArray, golden);
        QFETCH(bool, matches);
        const QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("golden.txt"));
        TestEnv::writeBytes(file, golden);
        const SwitchSetting setting(std::nullopt);
        QCOMPARE(matchesGoldenFile(QStringLiteral("a\nő\n"), file), matches);
        QCOMPARE(TestEnv::bytes(file), golden);
    }
};

QTEST_GUILESS_MAIN(TestGolden)
#include "tst_golden.moc"
