// Closing files: year folders, names made and parsed, worker match, the
// listing of a year, and reading without ever creating a file.

#include "closing/closingfiles.h"
#include "filefixture.h"
#include "support/failingfileops.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

using namespace pultavo;
using namespace pultavo::test;

// Test table columns go through Qt's meta type system, so the enum is declared to it here for the
// "mode" column of readExistingBytesReportsItsFailure().
Q_DECLARE_METATYPE(FailingFileOps::Mode)

class TestClosingFiles : public QObject {
    Q_OBJECT

    std::unique_ptr<TestEnv> env_;

    // Puts a file into a year folder below the program folder, making the folder first, and
    // returns the full path for the tests that read it back. Year and name are used as given,
    // without the checks under test, so names that closingFileName() would not make, such as
    // "zar", can be placed too. Without data the file is meant to be empty, which is enough for
    // the listing tests.
    QString touch(const QString& year, const QString& name, const QByteArray& data = {}) const
    {
        QDir(env_->programDir()).mkpath(year);
        const QString file = env_->programDir() + u'/' + year + u'/' + name;
        TestEnv::writeBytes(file, data);
        return file;
    }
    // Builds a record in which only the name and the day count vary. Two records with different
    // names therefore give different bytes, which lets the reading tests tell the first from the
    // second.
    static ZarasRekord closingRecord(const QString& name, std::int16_t napok)
    {
        ZarasRekord r;
        r.Megnevezes = name;
        // Raw amounts count ten-thousandths, so 35000 stands for 3.5.
        r.Fogyas = Currency::fromRaw(35000);
        r.Dolgozo = QStringLiteral("Csapos");
        r.Napok = napok;
        return r;
    }

private slots:
    // QTest calls init() before each test function and again before each data row, so files left
    // by one row cannot be seen by the next.
    void init() { env_ = std::make_unique<TestEnv>(); }
    // Assigning a new TestEnv in init() would destroy the old one only after the new one was
    // built. Resetting here keeps the two from existing at the same time.
    void cleanup() { env_.reset(); }

    // A year is accepted only as exactly four ASCII digits with nothing before, between or after
    // them. The text becomes part of a path, so "../x" and "20/2" must give no folder.
    void yearFolder_data()
    {
        QTest::addColumn<QString>("year");
        QTest::addColumn<bool>("valid");
        QTest::newRow("four digits") << "2012" << true;
        QTest::newRow("leading zeros") << "0999" << true;
        QTest::newRow("climbing out") << "../x" << false;
        QTest::newRow("letter inside") << "20a2" << false;
        QTest::newRow("five digits") << "12345" << false;
        QTest::newRow("three digits") << "201" << false;
        QTest::newRow("blank around") << " 2012" << false;
        QTest::newRow("empty") << "" << false;
        // QChar::isDigit() is true for these four characters, so a check built on it would accept
        // the row. It pins the rule to 0-9.
        QTest::newRow("non-ASCII digits") << QString::fromUtf8("٢٠١٢") << false;
        QTest::newRow("separator") << "20/2" << false;
    }
    void yearFolder()
    {
        QFETCH(QString, year);
        QFETCH(bool, valid);
        const std::optional<QString> folder = closing::yearFolder(dataRoot(), year);
        QCOMPARE(folder.has_value(), valid);
        // The folder is compared only for valid rows, because a refused year leaves the optional
        // empty and there is nothing to dereference.
        if (valid) QCOMPARE(*folder, env_->programDir() + u'/' + year);
    }

    // The overload taking a number must lead to the same folder as the text "2012" does in
    // yearFolder().
    void yearFolderOfNumber()
    {
        QCOMPARE(closing::yearFolder(dataRoot(), 2012), env_->programDir() + QStringLiteral("/2012"));
    }

    // A worker's name becomes the front part of a file name, so it must have something left after
    // trimming, hold no separator, wildcard or control character, and not start with a dot.
    void isFileableWorker_data()
    {
        QTest::addColumn<QString>("worker");
        QTest::addColumn<bool>("fileable");
        QTest::newRow("plain") << "Csapos" << true;
        QTest::newRow("accented") << QString::fromUtf8("Ödön Győző") << true;
        QTest::newRow("space and digit inside") << "Esti Bar 2" << true;
        // Outer blanks do not disqualify a name, since they are trimmed before the file name is
        // made; fileName_data() shows " Esti " becoming "Esti".
        QTest::newRow("blanks around") << "  Esti  " << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("only blanks") << "   " << false;
        QTest::newRow("slash") << "a/b" << false;
        QTest::newRow("backslash") << "a\\b" << false;
        QTest::newRow("colon") << "C:" << false;
        QTest::newRow("star") << "a*" << false;
        QTest::newRow("question mark") << "a?" << false;
        QTest::newRow("quote") << "a\"b" << false;
        QTest::newRow("less than") << "a<b" << false;
        QTest::newRow("greater than") << "a>b" << false;
        QTest::newRow("bar") << "a|b" << false;
        QTest::newRow("tab") << "a\tb" << false;
        QTest::newRow("line feed") << "a\nb" << false;
        QTest::newRow("dot") << "." << false;
        QTest::newRow("dot dot") << ".." << false;
        QTest::newRow("leading dot") << ".rejtett" << false;
        QTest::newRow("dot inside") << "Kis.Pal" << true;
        // Eight digits and ".zar" follow the name, so 250 characters would make a file name of
        // 262, above the 255 that common file systems allow.
        QTest::newRow("too long for a file name") << QString(250, u'x') << false;
    }
    void isFileableWorker()
    {
        QFETCH(QString, worker);
        QFETCH(bool, fileable);
        QCOMPARE(closing::isFileableWorker(worker), fileable);
        // Date and time are valid here, so the name alone decides. Both functions must give the
        // same verdict, otherwise a name could pass the check and still yield no file name.
        QCOMPARE(closing::closingFileName(worker, QDate(2012, 3, 5), QTime(22, 7)).has_value(), fileable);
    }

    // The name is the trimmed worker, then month, day, hour and minute with two digits each, then
    // ".zar". The year is absent because the folder carries it, which is why parseClosingName()
    // needs it as a second argument.
    void fileName_data()
    {
        QTest::addColumn<QString>("worker");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QTime>("clock");
        QTest::addColumn<QString>("expected");
        QTest::newRow("example") << "Csapos" << QDate(2012, 3, 5) << QTime(22, 7) << "Csapos03052207.zar";
        // 2 January at 00:05 gives 01 02 00 05. Without the zero padding the digits could not be
        // split again by position.
        QTest::newRow("two digits everywhere") << " Esti " << QDate(2026, 1, 2) << QTime(0, 5) << "Esti01020005.zar";
        // Seconds are dropped, not rounded: 23:59:59 stays 2359 and does not move into the next
        // day.
        QTest::newRow("year end") << "Anna" << QDate(2025, 12, 31) << QTime(23, 59, 59) << "Anna12312359.zar";
    }
    void fileName()
    {
        QFETCH(QString, worker);
        QFETCH(QDate, date);
        QFETCH(QTime, clock);
        QFETCH(QString, expected);
        // A refused name turns into an empty string, so the row fails with a readable comparison
        // instead of dereferencing an empty optional.
        QCOMPARE(closing::closingFileName(worker, date, clock).value_or(QString()), expected);
    }

    // Default-constructed QDate and QTime are invalid. Each line spoils just one of the two, so
    // each check is tested on its own.
    void fileNameNeedsRealDateAndTime()
    {
        QVERIFY(!closing::closingFileName(QStringLiteral("Anna"), QDate(), QTime(1, 2)));
        QVERIFY(!closing::closingFileName(QStringLiteral("Anna"), QDate(2012, 3, 5), QTime()));
    }

    // Two forms are parsed after the last four characters are dropped. If the remainder ends in
    // eight digits, these are the date and time and everything before them is the worker,
    // unchanged. Otherwise, the "other form" rows show characters being sorted one by one: digits
    // and spaces go to the date, other characters to the worker, and a dot ends the scan. The date
    // takes the first two collected characters as month and the next two as day, with no check
    // that they make a real date.
    void parse_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("year");
        QTest::addColumn<QString>("dolgozo");
        QTest::addColumn<QString>("datum");
        QTest::newRow("example") << "Csapos03052207.zar" << "2012" << "Csapos" << "2012.03.05.";
        QTest::newRow("space kept in worker") << "Esti Bar03052207.zar" << "2012" << "Esti Bar" << "2012.03.05.";
        // Only the last eight digits belong to the date, so of "203052207" the leading 2 stays
        // with the worker.
        QTest::newRow("digits kept in worker") << "Bar 203052207.zar" << "2012" << "Bar 2" << "2012.03.05.";
        QTest::newRow("accented worker") << QString::fromUtf8("Győző12312359.zar") << "2013"
                                         << QString::fromUtf8("Győző") << "2013.12.31.";
        // Parsing accepts more than isFileableWorker() does: a colon is kept here, although no new
        // file name would be made with it.
        QTest::newRow("signs kept in worker") << "Bar_1:03052207.zar" << "2012" << "Bar_1:" << "2012.03.05.";
        QTest::newRow("dot kept in worker") << "Kis.Pal03052207.zar" << "2012" << "Kis.Pal" << "2012.03.05.";
        QTest::newRow("no worker") << "03052207.zar" << "2012" << "" << "2012.03.05.";
        QTest::newRow("upper-case extension") << "Anna03052207.ZAR" << "2012" << "Anna" << "2012.03.05.";
        // The space joins the digits as " 0305", which splits into " 0" and "30"; the worker
        // closes up to "EstiBar".
        QTest::newRow("other form: space to digits") << "Esti Bar0305.zar" << "2012" << "EstiBar" << "2012. 0.30.";
        // Only seven digits end the name, so the scan applies. It collects "10305220", giving
        // month 10 and day 30, while the colon goes to the worker.
        QTest::newRow("other form: signs after 9") << "Bar_1:0305220.zar" << "2012" << "Bar_:" << "2012.10.30.";
        // The scan stops at the dot, before it has met a digit, so month and day stay empty and
        // only their dots remain.
        QTest::newRow("other form: dot ends the scan") << "Kis.Pal0305.zar" << "2012" << "Kis" << "2012...";
        QTest::newRow("digit ending the worker") << "Anna103052207.zar" << "2012" << "Anna1" << "2012.03.05.";
        // Missing digits shorten the date instead of failing: "123" gives month 12 and day 3.
        QTest::newRow("three digits") << "Anna123.zar" << "2012" << "Anna" << "2012.12.3.";
        QTest::newRow("one digit") << "A1.zar" << "2012" << "A" << "2012.1..";
        QTest::newRow("extension only") << ".zar" << "2012" << "" << "2012...";
        QTest::newRow("shorter than extension") << "ab" << "2012" << "" << "2012...";
        QTest::newRow("empty") << "" << "2012" << "" << "2012...";
        // The extension is cut by length and not compared, so "zar1" goes just as ".zar" would.
        // Filtering by extension is left to the listing.
        QTest::newRow("last four dropped whatever they are") << "Anna03052207zar1" << "2012" << "Anna" << "2012.03.05.";
    }
    void parse()
    {
        QFETCH(QString, file);
        QFETCH(QString, year);
        QFETCH(QString, dolgozo);
        QFETCH(QString, datum);
        const closing::ParsedClosingName p = closing::parseClosingName(file, year);
        QCOMPARE(p.dolgozo, dolgozo);
        QCOMPARE(p.datum, datum);
        QCOMPARE(p.fajlnev, file);
    }

    // With eight closing digits the whole worker part must equal the trimmed name, ignoring case.
    // In the other form a matching beginning is enough, so "Esti" takes "Estike0305.zar" but not
    // "Estike03052207.zar".
    void belongsTo_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("worker");
        QTest::addColumn<bool>("belongs");
        QTest::newRow("own file") << "Esti03052207.zar" << "Esti" << true;
        QTest::newRow("shorter name does not take longer") << "Estike03052207.zar" << "Esti" << false;
        QTest::newRow("upper case matches") << "Esti03052207.zar" << "ESTI" << true;
        QTest::newRow("space and digit in name") << "Esti Bar 203052207.zar" << "esti bar 2" << true;
        QTest::newRow("first word only") << "Esti Bar03052207.zar" << "Esti" << false;
        // The worker parsed from this file is empty as well, so plain equality after trimming
        // would match. An empty name has to be ruled out separately.
        QTest::newRow("empty name takes nothing") << "03052207.zar" << "  " << false;
        QTest::newRow("other form: prefix") << "Estike0305.zar" << "Esti" << true;
        QTest::newRow("other form: empty name takes nothing") << "Estike0305.zar" << "" << false;
        QTest::newRow("letter case ignored") << "Esti03052207.zar" << "ESTI" << true;
        // Case is ignored beyond ASCII too; a comparison folding only A-Z would miss this row.
        QTest::newRow("accented case ignored") << QString::fromUtf8("Ödön03052207.zar") << QString::fromUtf8("ödön") << true;
        QTest::newRow("blanks trimmed") << "Esti03052207.zar" << "  Esti " << true;
        QTest::newRow("other worker") << "Csapos03052207.zar" << "Esti" << false;
        QTest::newRow("longer name does not match shorter") << "Esti03052207.zar" << "Estike" << false;
        QTest::newRow("file shorter than name") << "Es.zar" << "Esti" << false;
    }
    void belongsTo()
    {
        QFETCH(QString, file);
        QFETCH(QString, worker);
        QFETCH(bool, belongs);
        QCOMPARE(closing::closingBelongsTo(file, worker), belongs);
    }

    // Near misses surround the two real closings: another extension, the bare name "zar" without a
    // dot, a folder and a file of another year.
    void listShowsOnlyThatYearsClosings()
    {
        touch(QStringLiteral("2012"), QStringLiteral("Csapos03052207.zar"));
        touch(QStringLiteral("2012"), QStringLiteral("Anna03062210.zar"));
        touch(QStringLiteral("2012"), QStringLiteral("jegyzet.txt"));
        touch(QStringLiteral("2012"), QStringLiteral("zar"));
        // This is a folder whose name ends in ".zar", so matching names alone would list it.
        QDir(env_->programDir()).mkpath(QStringLiteral("2012/mappa.zar"));
        touch(QStringLiteral("2013"), QStringLiteral("Bela01022200.zar"));
        QStringList l2012 = closing::listClosingFiles(dataRoot(), QStringLiteral("2012"));
        // Sorting makes the comparison independent of the order in which the files are listed.
        l2012.sort();
        QCOMPARE(l2012, QStringList({"Anna03062210.zar", "Csapos03052207.zar"}));
        QCOMPARE(closing::listClosingFiles(dataRoot(), QStringLiteral("2013")), QStringList({"Bela01022200.zar"}));
    }

    void listOfMissingOrInvalidYearIsEmpty()
    {
        touch(QStringLiteral("2012"), QStringLiteral("Csapos03052207.zar"));
        QVERIFY(closing::listClosingFiles(dataRoot(), QStringLiteral("2014")).isEmpty());
        // Asked only after the listing, to show that looking into a missing year does not create
        // its folder.
        QVERIFY(!QFileInfo::exists(env_->programDir() + QStringLiteral("/2014")));
        QVERIFY(closing::listClosingFiles(dataRoot(), QStringLiteral("../program/2012")).isEmpty());
        // Joined to the program folder, an empty year would point at that folder itself, so it
        // must not count as a year.
        QVERIFY(closing::listClosingFiles(dataRoot(), QStringLiteral("")).isEmpty());
    }

    // The four bytes of "tail" are less than a record. They must not raise the count, be readable
    // as record 3 or disturb the two records before them.
    void readsWholeRecords()
    {
        const ZarasRekord a = closingRecord(QStringLiteral("Sör"), 2), b = closingRecord(QStringLiteral("Bor"), 2);
        const QString file = touch(QStringLiteral("2012"), QStringLiteral("Csapos03052207.zar"),
                                   a.toBytes() + b.toBytes() + "tail");
        QCOMPARE(closing::closingRecordCount(file), 2);
        // Record numbers start at 1, so number 2 is b, while the same record has index 1 in the
        // list read below.
        QCOMPARE(closing::readClosingRecord(file, 2).value().toBytes(), b.toBytes());
        QVERIFY(!closing::readClosingRecord(file, 3));
        const QList<ZarasRekord> all = closing::readClosingRecords(file);
        QCOMPARE(all.size(), 2);
        QCOMPARE(all[0].Megnevezes, QStringLiteral("Sör"));
        QCOMPARE(all[1].Napok, std::int16_t(2));
    }

    // The image the views read: whole records, and a read that fails or ends
    // short is reported with the file and the reason of that read.
    void readExistingBytesReportsItsFailure_data()
    {
        QTest::addColumn<FailingFileOps::Mode>("mode");
        QTest::addColumn<QString>("reason");
        QTest::newRow("read error") << FailingFileOps::Mode::ReadError << QStringLiteral("írási vagy olvasási hiba a lemezen");
        QTest::newRow("short read") << FailingFileOps::Mode::ShortRead << QStringLiteral("a fájl nem olvasható végig");
    }
    void readExistingBytesReportsItsFailure()
    {
        QFETCH(FailingFileOps::Mode, mode);
        QFETCH(QString, reason);
        const ZarasRekord a = closingRecord(QStringLiteral("Sör"), 2), b = closingRecord(QStringLiteral("Bor"), 2);
        const QString file = touch(QStringLiteral("2012"), QStringLiteral("Csapos03052207.zar"),
                                   a.toBytes() + b.toBytes() + "tail");
        // This read succeeds before any failure is switched on. It shows that the file is sound
        // and the incomplete tail is cut off, so the later error can only come from ops.
        QCOMPARE(closing::readExistingClosingBytes(file).value_or(QByteArray()), a.toBytes() + b.toBytes());
        FailingFileOps ops(1, mode);

        const auto image = closing::readExistingClosingBytes(file);

        // QVERIFY leaves the test when a value came back, so error() below is reached only when
        // there is an error to read.
        QVERIFY(!image);
        QCOMPARE(image.error().file, file);
        QCOMPARE(image.error().reason(), reason);
    }

    // A missing file reads as one without records: count 0, no record, an empty list. The
    // existence checks come last so that they cover all three reads.
    void readingMissingFileCreatesNothing()
    {
        const QString file = env_->programDir() + QStringLiteral("/2012/Nincs03052207.zar");
        QCOMPARE(closing::closingRecordCount(file), 0);
        QVERIFY(!closing::readClosingRecord(file, 1));
        QVERIFY(closing::readClosingRecords(file).isEmpty());
        QVERIFY(!QFileInfo::exists(file));
        QVERIFY(!QFileInfo::exists(env_->programDir() + QStringLiteral("/2012")));
    }
};

// These tests need no window system, so the main function sets up a QCoreApplication only. The
// .moc file is included below because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestClosingFiles)
#include "tst_closingfiles.moc"
