// Setup.dat: read afresh, all zeros when missing or short, and updated
// field by field in record 1 only.

#include "core/paths.h"
#include "core/settings.h"
#include "filefixture.h"

#include <QFileInfo>
#include <QTest>

using namespace pultavo;
using namespace pultavo::test;

// Runs readSettings and updateSettings on a Setup.dat inside a TestEnv that init makes anew for
// each test and cleanup destroys. Tests put raw bytes in the file or leave it missing, call one of
// the two functions, then compare the result with a BeallitasRekord as bytes. Comparing whole
// records also catches a change to a field that the test never names.
class TestSettings : public QObject {
    Q_OBJECT

    std::unique_ptr<TestEnv> env_;
    QString setup() const { return env_->programDir() + QStringLiteral("/Setup.dat"); }

    // Holds non-zero values, so a record rebuilt from defaults by mistake differs from it.
    // KiadasDel is 1 so that a later test can clear it and see the change.
    static BeallitasRekord sample()
    {
        BeallitasRekord r;
        r.FoAblakHatter = 0x00FF8040;
        r.ArulistaSzin = 255;
        r.ZarasokAblakSzin = 0x00123456;
        r.MinFigyel = 1;
        r.PrintNum = 2;
        r.AlapNyomtato = -1;
        r.BetuTipusSzoveg = QStringLiteral("Arial");
        r.BetuTipusSzam = QStringLiteral("Courier New");
        r.ArJel = 1;
        r.Kave = 1;
        r.BoltNeve = QStringLiteral("Sarok Büfé");
        r.KiadasDel = 1;
        r.AblakMagassag = 9000;
        return r;
    }

private slots:
    void init() { env_ = std::make_unique<TestEnv>(); }
    void cleanup() { env_.reset(); }

    void missingFileIsCreatedEmptyAndReadsAllZero()
    {
        // Has to come before the read, because readSettings itself creates the file, with no bytes
        // in it.
        QVERIFY(!QFileInfo::exists(setup()));
        QCOMPARE(readSettings().toBytes(), BeallitasRekord{}.toBytes());
        QVERIFY(QFileInfo(setup()).isFile());
        QCOMPARE(QFileInfo(setup()).size(), 0);
    }

    void shortFileReadsAllZero()
    {
        // One byte short of the 116-byte record. The filler is not zero, so a partly read record
        // could not pass for an empty one.
        TestEnv::writeBytes(setup(), QByteArray(115, '\x7f'));
        const BeallitasRekord r = readSettings();
        QCOMPARE(r.FoAblakHatter, 0);
        QCOMPARE(r.toBytes(), BeallitasRekord{}.toBytes());
    }

    void readsRecordOneOfALongerFile()
    {
        // The second 116 bytes form a whole further record, which the read must ignore.
        TestEnv::writeBytes(setup(), sample().toBytes() + QByteArray(116, '\x11'));
        const BeallitasRekord r = readSettings();
        QCOMPARE(r.BoltNeve, QStringLiteral("Sarok Büfé"));
        QCOMPARE(r.toBytes(), sample().toBytes());
    }

    void firstUpdateWritesExactlyOneRecord()
    {
        QVERIFY(updateSettings([](BeallitasRekord& r) { r.Kave = 1; r.BoltNeve = QStringLiteral("Pult"); }));
        QCOMPARE(QFileInfo(setup()).size(), 116);
        BeallitasRekord expected;
        expected.Kave = 1;
        expected.BoltNeve = QStringLiteral("Pult");
        QCOMPARE(TestEnv::bytes(setup()), expected.toBytes());
    }

    void updateOverShortFileWritesWholeRecord()
    {
        // The 40 old bytes must not survive: the update starts from an all-zero record, not from
        // the fragment.
        TestEnv::writeBytes(setup(), QByteArray(40, '\x7f'));
        QVERIFY(updateSettings([](BeallitasRekord& r) { r.MinFigyel = 1; }));
        BeallitasRekord expected;
        expected.MinFigyel = 1;
        QCOMPARE(TestEnv::bytes(setup()), expected.toBytes());
    }

    void updateChangesOnlyItsOwnFields()
    {
        TestEnv::writeBytes(setup(), sample().toBytes());
        QVERIFY(updateSettings([](BeallitasRekord& r) { r.AblakMagassag = 12000; }));
        // The second update must start from what the first one stored; otherwise the height of
        // 12000 would fall back to 9000.
        QVERIFY(updateSettings([](BeallitasRekord& r) { r.ArulistaSzin = 0x00FF0000; }));
        BeallitasRekord expected = sample();
        expected.AblakMagassag = 12000;
        expected.ArulistaSzin = 0x00FF0000;
        QCOMPARE(TestEnv::bytes(setup()), expected.toBytes());
    }

    void updateOfLongerFileRewritesRecordOneOnly()
    {
        // A tail of 50 bytes is less than a record, and it must still come through unchanged.
        const QByteArray tail(50, '\x11');
        TestEnv::writeBytes(setup(), sample().toBytes() + tail);
        QVERIFY(updateSettings([](BeallitasRekord& r) { r.KiadasDel = 0; }));
        BeallitasRekord expected = sample();
        expected.KiadasDel = 0;
        QCOMPARE(TestEnv::bytes(setup()), expected.toBytes() + tail);
    }

    void settingsLieInProgramDirectory()
    {
        QVERIFY(updateSettings([](BeallitasRekord& r) { r.Kave = 1; }));
        QVERIFY(QFileInfo::exists(setup()));
        // Has meaning only while the program folder and the working folder of TestEnv are
        // different.
        QVERIFY(!QFileInfo::exists(env_->workingDir() + QStringLiteral("/Setup.dat")));
    }
};

QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
