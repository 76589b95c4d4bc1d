// Setup.dat: read afresh, all zeros when missing or short, and updated
// field by field in record 1 only, byte for byte.

#include "core/paths.h"
#include "core/settings.h"
#include "filefixture.h"
#include "support/failingfileops.h"

#include <QFileInfo>

#include <cerrno>
#include <QTest>

using namespace pultavo;
using namespace pultavo::test;

class TestSettings : public QObject {
    Q_OBJECT

    std::unique_ptr<TestEnv> env_;
    QString setup() const { return env_->programDir() + QStringLiteral("/Setup.dat"); }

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
        QVERIFY(!QFileInfo::exists(setup()));
        QCOMPARE(readSettings(dataRoot()).toBytes(), BeallitasRekord{}.toBytes());
        QVERIFY(QFileInfo(setup()).isFile());
        QCOMPARE(QFileInfo(setup()).size(), 0);
    }

    void shortFileReadsAllZero()
    {
        TestEnv::writeBytes(setup(), QByteArray(115, '\x7f'));
        const BeallitasRekord r = readSettings(dataRoot());
        QCOMPARE(r.FoAblakHatter, 0);
        QCOMPARE(r.toBytes(), BeallitasRekord{}.toBytes());
    }

    void readsRecordOneOfALongerFile()
    {
        TestEnv::writeBytes(setup(), sample().toBytes() + QByteArray(116, '\x11'));
        const BeallitasRekord r = readSettings(dataRoot());
        QCOMPARE(r.BoltNeve, QStringLiteral("Sarok Büfé"));
        QCOMPARE(r.toBytes(), sample().toBytes());
    }

    // The fields the first save does not touch are zero, as in the empty file.
    void firstUpdateWritesExactlyOneRecord()
    {
        QVERIFY(updateSettings(dataRoot(), [](BeallitasRekord& r) { r.Kave = 1; r.BoltNeve = QStringLiteral("Pult"); }));
        QCOMPARE(QFileInfo(setup()).size(), 116);
        QByteArray expected(116, '\0');
        expected.replace(80, 2, QByteArray("\x01\x00", 2));
        expected.replace(82, 30, QByteArray("Pult").leftJustified(30, ' '));
        QCOMPARE(TestEnv::bytes(setup()), expected);
    }

    // Nothing that could not be read whole is written over: a file holding
    // part of a record stays as it is, and the store says so by its result.
    void shortFileIsLeftAlone_data()
    {
        QTest::addColumn<int>("length");
        QTest::newRow("one byte") << 1;
        QTest::newRow("forty bytes") << 40;
        QTest::newRow("one byte short") << 115;
    }
    void shortFileIsLeftAlone()
    {
        QFETCH(int, length);
        const QByteArray part = sample().toBytes().left(length);
        TestEnv::writeBytes(setup(), part);
        QVERIFY(!updateSettings(dataRoot(), [](BeallitasRekord& r) { r.AblakMagassag = 9999; }));
        QCOMPARE(TestEnv::bytes(setup()), part);
    }

    // A field write changes that field's bytes and nothing else: padding with
    // zero bytes, blanks in front of a text, a tail after record 1 stay.
    void fieldWriteChangesOnlyItsBytes_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<int>("offset");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("window height") << 0 << 114 << QByteArray("\x10\x27", 2);
        QTest::newRow("product list colour") << 1 << 4 << QByteArray("\x00\x00\xff\x00", 4);
        QTest::newRow("venue name") << 2 << 82 << QByteArray("Kocsma").leftJustified(30, ' ');
        QTest::newRow("number font") << 3 << 48 << QByteArray("Mono").leftJustified(30, ' ');
    }
    void fieldWriteChangesOnlyItsBytes()
    {
        QFETCH(int, field);
        QFETCH(int, offset);
        QFETCH(QByteArray, bytes);
        // Text fields as another program may leave them: zero padding,
        // leading blanks; a tail of a second record.
        QByteArray image = sample().toBytes();
        image.replace(18, 30, QByteArray("  Arial", 7) + QByteArray(23, '\0'));
        image.replace(48, 30, QByteArray(30, '\0'));
        image.replace(82, 30, QByteArray(" Sarok", 6) + QByteArray(24, '\0'));
        image += QByteArray(60, '\x5a');
        TestEnv::writeBytes(setup(), image);
        QVERIFY(updateSettings(dataRoot(), [field](BeallitasRekord& r) {
            switch (field) {
            case 0: r.AblakMagassag = 10000; break;
            case 1: r.ArulistaSzin = 0x00FF0000; break;
            case 2: r.BoltNeve = QStringLiteral("Kocsma"); break;
            case 3: r.BetuTipusSzam = QStringLiteral("Mono"); break;
            }
        }));
        QCOMPARE(TestEnv::bytes(setup()), QByteArray(image).replace(offset, bytes.size(), bytes));
    }

    // A store that changes nothing writes the same bytes back.
    void unchangedValueKeepsItsPadding()
    {
        QByteArray image = sample().toBytes();
        image.replace(82, 30, QByteArray("Sarok B\xfc" "f\xe9") + QByteArray(20, '\0'));
        TestEnv::writeBytes(setup(), image);
        QVERIFY(updateSettings(dataRoot(), [](BeallitasRekord& r) { r.BoltNeve = QStringLiteral("Sarok Büfé"); }));
        QCOMPARE(TestEnv::bytes(setup()), image);
    }

    // Every store goes through the file layer; whichever of its calls fails,
    // the file is the old one or the new one, never a mixture.
    void failedStoreLeavesTheFile()
    {
        TestEnv::writeBytes(setup(), sample().toBytes());
        const auto store = [] { return updateSettings(dataRoot(), [](BeallitasRekord& r) { r.BoltNeve = QStringLiteral("Új"); }); };
        int total = 0;
        QByteArray after;
        {
            FailingFileOps counting;
            QVERIFY(store());
            total = counting.calls();
            after = TestEnv::bytes(setup());
        }
        QVERIFY(total > 0);
        for (int n = 1; n <= total; ++n) {
            TestEnv::writeBytes(setup(), sample().toBytes());
            bool stored = false;
            {
                FailingFileOps ops(n);
                stored = store().ok();
            }
            const QByteArray now = TestEnv::bytes(setup());
            QVERIFY2(now == sample().toBytes() || now == after, qPrintable(QString::number(n)));
            if (!stored) QCOMPARE(now, sample().toBytes());
            QVERIFY(!QFileInfo::exists(setup() + QStringLiteral(".new")));
        }
    }

    // The power fails at each change of a store, or right after it: the
    // file is the old one or the new one, and a store that reported success
    // is the new one.
    void storeOutlivesAPowerCut()
    {
        const auto store = [] {
            return updateSettings(dataRoot(), [](BeallitasRekord& r) { r.BoltNeve = QStringLiteral("Új"); }).ok();
        };
        TestEnv::writeBytes(setup(), sample().toBytes());
        QVERIFY(store());
        const QByteArray after = TestEnv::bytes(setup());
        for (int n = 1;; ++n) {
            TestEnv::writeBytes(setup(), sample().toBytes());
            const int code = FailingFileOps::runDying(n, FailingFileOps::Mode::Die, true, store);
            const QByteArray now = TestEnv::bytes(setup());
            const QByteArray where = "power cut at change " + QByteArray::number(n);
            if (code == 0) {
                QVERIFY2(now == after, where);
                QVERIFY2(n > 1, "no change was ever cut");
                break;
            }
            QVERIFY2(code == FailingFileOps::DiedExitCode, where);
            QVERIFY2(now == sample().toBytes() || now == after, where);
        }
    }

    // A read that fails is reported with the file and the system's reason
    // of that read, and nothing is written.
    void failedReadNamesFileAndReason_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("reason");
        QTest::newRow("no right to read") << int(EACCES) << QStringLiteral("nincs hozzá jogosultság");
        QTest::newRow("a disk error") << int(EIO) << QStringLiteral("írási vagy olvasási hiba a lemezen");
    }
    void failedReadNamesFileAndReason()
    {
        QFETCH(int, code);
        QFETCH(QString, reason);
        TestEnv::writeBytes(setup(), sample().toBytes());
        FailingFileOps ops(1, FailingFileOps::Mode::ReadError);
        ops.setErrorCode(code);

        const FileStatus stored = updateSettings(dataRoot(), [](BeallitasRekord& r) { r.BoltNeve = QStringLiteral("Új"); });

        QVERIFY(!stored);
        QCOMPARE(stored.error().file, setup());
        QCOMPARE(stored.error().reason(), reason);
        QCOMPARE(stored.error().text(), setup() + QStringLiteral(": nem olvasható (") + reason + u')');
        QCOMPARE(ops.calls(), 0);
        QCOMPARE(TestEnv::bytes(setup()), sample().toBytes());
    }

    void updateChangesOnlyItsOwnFields()
    {
        TestEnv::writeBytes(setup(), sample().toBytes());
        QVERIFY(updateSettings(dataRoot(), [](BeallitasRekord& r) { r.AblakMagassag = 12000; }));
        QVERIFY(updateSettings(dataRoot(), [](BeallitasRekord& r) { r.ArulistaSzin = 0x00FF0000; }));
        BeallitasRekord expected = sample();
        expected.AblakMagassag = 12000;
        expected.ArulistaSzin = 0x00FF0000;
        QCOMPARE(TestEnv::bytes(setup()), expected.toBytes());
    }

    void updateOfLongerFileRewritesRecordOneOnly()
    {
        const QByteArray tail(50, '\x11');
        TestEnv::writeBytes(setup(), sample().toBytes() + tail);
        QVERIFY(updateSettings(dataRoot(), [](BeallitasRekord& r) { r.KiadasDel = 0; }));
        BeallitasRekord expected = sample();
        expected.KiadasDel = 0;
        QCOMPARE(TestEnv::bytes(setup()), expected.toBytes() + tail);
    }

    void settingsLieInProgramDirectory()
    {
        QVERIFY(updateSettings(dataRoot(), [](BeallitasRekord& r) { r.Kave = 1; }));
        QVERIFY(QFileInfo::exists(setup()));
        QVERIFY(!QFileInfo::exists(env_->workingDir() + QStringLiteral("/Setup.dat")));
    }
};

QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
