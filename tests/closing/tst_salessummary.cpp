// TermekEladas: the sales summary lines of the main window's panel, three a
// user, from the closings of the current year.

#include "support/archivefixture.h"

#include "core/paths.h"
#include "closing/salesindex.h"
#include "closing/salessummary.h"
#include "support/failingfileops.h"
#include "support/testenv.h"

#include <QFile>
#include <QTest>

#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>

using namespace pultavo;
using namespace pultavo::closing;
using namespace pultavo::test;

namespace {
// Without an index of the caller's. The result holds three lines a user, so the figures of the
// first user are at [1], of the second at [4] and of the third at [7].
QStringList summary(const QString& product) { return summaryLines(termekEladas(product)); }

QStringList block(const QString& worker, const QString& middle)
{
    return {worker + QStringLiteral(" Sör eladásai"), middle, QString()};
}

// The closing files a summary through `index` reads, by name.
QStringList closingsRead(SalesIndex& index)
{
    QStringList read;
    // Nothing is made to fail here; the hook only notes the paths. A path is added for each read
    // call and not merged, so a comparison with a list of files also states that each was read
    // once.
    FailingFileOps counting([&read](const FailingFileOps::Call& call) -> std::optional<FailingFileOps::Mode> {
        if (call.isRead() && call.path.endsWith(QLatin1String(".zar"))) read.append(call.path);
        return std::nullopt;
    });
    summaryLines(termekEladas(QStringLiteral("Sör"), index));
    // Sorted so that the order in which the files are visited does not matter to the comparison.
    read.sort();
    return read;
}

// Changes made to closing files behind a summary's back.
enum class Change { None, SameSizeInPlace, SameSizeOldTimeBack, ReplacedWithSameTimes, Removed, Added, CutInARecord };

// ReadWrite does not truncate, so the bytes go over the old ones in the same file, and with
// equally long contents the size stays. The file is closed on return, which flushes the write
// before a caller sets the time back.
void overwrite(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadWrite));
    QCOMPARE(f.write(bytes), bytes.size());
}

// A file's modification time to the nanosecond.
timespec modifiedAt(const QString& path)
{
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return st.st_mtim;
}

void setModified(const QString& path, const timespec& time)
{
    // The first entry is the access time, the second the modification time. The file's change time
    // cannot be set this way: the system moves it on with this very call.
    const timespec times[2] = {time, time};
    QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
    // Fails on a file system that stores coarser times, where the tests that put a time back would
    // not have the equal times they are about.
    QCOMPARE(modifiedAt(path).tv_nsec, time.tv_nsec);
}

void make(Change change, const QString& first)
{
    const QByteArray six = sold("Sör", 6).toBytes();
    // Taken before the switch, since the cases that put the time back need the one from before
    // their own write.
    const timespec modified = modifiedAt(first);
    switch (change) {
    case Change::None: break;
    case Change::SameSizeInPlace: overwrite(first, six); break;
    case Change::SameSizeOldTimeBack:
        overwrite(first, six);
        setModified(first, modified);
        break;
    // The new file is written while the old one still exists, so the two are different files on
    // the disk although name, size and modification time end up equal. The old one is removed
    // first because QFile::rename does not overwrite.
    case Change::ReplacedWithSameTimes: {
        const QString other = first + QStringLiteral(".uj");
        TestEnv::writeBytes(other, six);
        setModified(other, modified);
        QVERIFY(QFile::remove(first));
        QVERIFY(QFile::rename(other, first));
        break;
    }
    case Change::Removed: QVERIFY(QFile::remove(first)); break;
    case Change::Added: writeClosing("2026", "Anna03032200.zar", {sold("Sör", 4)}); break;
    // Half a record is left, so the file no longer holds a whole one and the closing counts
    // neither sales nor days.
    case Change::CutInARecord: QVERIFY(QFile::resize(first, ZarasRekord::Size / 2)); break;
    }
}
} // namespace

// init and cleanup run around every data row as well as every test, so the closings written by one
// row are gone before the next.
class TestSalesSummary : public QObject {
    Q_OBJECT
    std::unique_ptr<TestEnv> env_; // today: 2026-03-05

private slots:
    void init() { env_ = std::make_unique<TestEnv>(); }
    void cleanup() { env_.reset(); }

    void linesPerWorker_data()
    {
        // napok and fogyas run in parallel, one entry a closing: the days it covers and the amount
        // sold. The expected line gives the sum of the days, the sum of the amounts and their
        // quotient.
        QTest::addColumn<QList<int>>("napok");
        QTest::addColumn<QList<double>>("fogyas");
        QTest::addColumn<QString>("line");
        QTest::newRow("two one-day closings 5 and 3")
            << QList<int>{1, 1} << QList<double>{5, 3} << "2 Nap alatt eladott mennyiseg= 8 azaz napi 4,00";
        // The 14 days count as 1, so the days are 1 + 3 = 4 and the average is 8 / 4 = 2,00; with
        // 17 days it would be 0,47.
        QTest::newRow("14 days count as one, 3 as three")
            << QList<int>{14, 3} << QList<double>{2, 6} << "4 Nap alatt eladott mennyiseg= 8 azaz napi 2,00";
        QTest::newRow("ten days count as ten")
            << QList<int>{10} << QList<double>{25} << "10 Nap alatt eladott mennyiseg= 25 azaz napi 2,50";
        // Only the last closing counts: 1 day and 1,5 sold. The 2 and 5 days of the others would
        // otherwise pull the average down.
        QTest::newRow("zero and negative consumption add nothing, not even days")
            << QList<int>{2, 5, 1} << QList<double>{0, -3, 1.5} << "1 Nap alatt eladott mennyiseg= 1,5 azaz napi 1,50";
        QTest::newRow("not sold at all") << QList<int>{} << QList<double>{} << "0 Nap alatt eladott mennyiseg= 0 azaz napi 0,00";
        // The amount is still added, but with no days to divide by the average is given as 0,00.
        QTest::newRow("days summing to zero: average 0,00")
            << QList<int>{0} << QList<double>{4} << "0 Nap alatt eladott mennyiseg= 4 azaz napi 0,00";
        // Only the average is grouped and rounded to two decimals; the total keeps its three
        // decimals and has no grouping.
        QTest::newRow("grouped average") << QList<int>{1} << QList<double>{12345.678}
                                         << "1 Nap alatt eladott mennyiseg= 12345,678 azaz napi 12 345,68";
    }
    void linesPerWorker()
    {
        QFETCH(QList<int>, napok);
        QFETCH(QList<double>, fogyas);
        QFETCH(QString, line);
        writeUsers({"Admin", "Anna", "Bela"});
        // QString::arg reads %22 as one two-digit marker, so the second number replaces all of it:
        // the names are Anna03011000.zar, Anna03021100.zar and so on. Bor stands before Sör in
        // each closing, so the product has to be searched for beyond the first record.
        for (int i = 0; i < napok.size(); ++i)
            writeClosing("2026", QStringLiteral("Anna030%1%2200.zar").arg(i + 1).arg(10 + i),
                         {sold("Bor", 1), sold("Sör", fogyas[i], 100, std::int16_t(napok[i]))});
        const QString none = QStringLiteral("0 Nap alatt eladott mennyiseg= 0 azaz napi 0,00");
        // Users without a closing get their block too, with zeros, and the blocks follow the order
        // of the users.
        QCOMPARE(summary("Sör"), block("Admin", none) + block("Anna", line) + block("Bela", none));
    }

    void onlyTheWorkersOwnClosingsOfThisYear()
    {
        // One name is the beginning of the other, and ESTIKE differs in case from its file's name.
        // Neither a prefix match nor a case-sensitive one would give the figures below.
        writeUsers({"Admin", "Esti", "ESTIKE"});
        writeClosing("2026", "Esti03012200.zar", {sold("Sör", 2)});
        writeClosing("2026", "Estike03022200.zar", {sold("Sör", 5)});
        writeClosing("2026", "Esti Bar03032200.zar", {sold("Sör", 7)});
        writeClosing("2025", "Esti12302200.zar", {sold("Sör", 9)});
        const QStringList lines = summary("Sör");
        // Three users with three lines each; checked before the lines are indexed. The 7 of "Esti
        // Bar" and the 9 from 2025 must appear in neither of the two figures.
        QCOMPARE(lines.size(), 9);
        QCOMPARE(lines[4], QStringLiteral("1 Nap alatt eladott mennyiseg= 2 azaz napi 2,00"));
        QCOMPARE(lines[7], QStringLiteral("1 Nap alatt eladott mennyiseg= 5 azaz napi 5,00"));
    }

    void firstMatchingRecordOnly()
    {
        writeUsers({"Anna"});
        // Only the second record may count. Adding the later Sör would give 6, and the lower-case
        // one as well 14.
        writeClosing("2026", "Anna03012200.zar", {sold("Sör ", 0), sold("Sör", 2), sold("Sör", 4), sold("sör", 8)});
        QCOMPARE(summary("Sör")[1], QStringLiteral("1 Nap alatt eladott mennyiseg= 2 azaz napi 2,00"));
    }

    void eachClickReadsTheFilesAfresh()
    {
        writeUsers({"Anna"});
        const QString a = writeClosing("2026", "Anna03012200.zar", {sold("Sör", 2)});
        QCOMPARE(summary("Sör")[1], QStringLiteral("1 Nap alatt eladott mennyiseg= 2 azaz napi 2,00"));
        writeClosing("2026", "Anna03022200.zar", {sold("Sör", 3)});
        QCOMPARE(summary("Sör")[1], QStringLiteral("2 Nap alatt eladott mennyiseg= 5 azaz napi 2,50"));
        // This leaves the number and size of the files as they were; only the contents tell that
        // the total is now 6 + 3 = 9.
        writeClosing("2026", "Anna03012200.zar", {sold("Sör", 6)}); // changed, same size
        QCOMPARE(summary("Sör")[1], QStringLiteral("2 Nap alatt eladott mennyiseg= 9 azaz napi 4,50"));
        QVERIFY(QFile::remove(a));
        QCOMPARE(summary("Sör")[1], QStringLiteral("1 Nap alatt eladott mennyiseg= 3 azaz napi 3,00"));
    }

    void keptSalesEqualAFreshRead_data()
    {
        // The Change value travels as an int and is cast back in the test. The lines start from
        // two closings of one day each, with 2 and 3 sold: 5 in 2 days.
        QTest::addColumn<int>("change");
        QTest::addColumn<QString>("line");
        QTest::newRow("nothing changed") << int(Change::None) << "2 Nap alatt eladott mennyiseg= 5 azaz napi 2,50";
        QTest::newRow("rewritten in place, same size")
            << int(Change::SameSizeInPlace) << "2 Nap alatt eladott mennyiseg= 9 azaz napi 4,50";
        QTest::newRow("rewritten, its modification time put back")
            << int(Change::SameSizeOldTimeBack) << "2 Nap alatt eladott mennyiseg= 9 azaz napi 4,50";
        QTest::newRow("replaced by a file of the same size and time")
            << int(Change::ReplacedWithSameTimes) << "2 Nap alatt eladott mennyiseg= 9 azaz napi 4,50";
        QTest::newRow("removed") << int(Change::Removed) << "1 Nap alatt eladott mennyiseg= 3 azaz napi 3,00";
        QTest::newRow("another closing") << int(Change::Added) << "3 Nap alatt eladott mennyiseg= 9 azaz napi 3,00";
        QTest::newRow("cut inside its only record")
            << int(Change::CutInARecord) << "1 Nap alatt eladott mennyiseg= 3 azaz napi 3,00";
    }
    // The sales kept from one summary to the next: a file unchanged is not
    // read again, and after each change the summary is what a fresh read
    // of every file gives.
    void keptSalesEqualAFreshRead()
    {
        QFETCH(int, change);
        QFETCH(QString, line);
        writeUsers({"Anna"});
        const QString first = writeClosing("2026", "Anna03012200.zar", {sold("Sör", 2)});
        const QString second = writeClosing("2026", "Anna03022200.zar", {sold("Bor", 1), sold("Sör", 3)});
        // The time a file must have been left unchanged before its sales are kept. 50 ms is short
        // enough for the sleep below to exceed it.
        SalesIndex kept(std::chrono::milliseconds(50));
        QCOMPARE(closingsRead(kept), QStringList({first, second}));
        QTest::qSleep(100); // the files' times settle
        // The first summary came too soon after the writing to keep anything, so both files are
        // read once more; the next summary then reads neither.
        QCOMPARE(closingsRead(kept).size(), 2); // taken now that they have settled
        QCOMPARE(closingsRead(kept), QStringList());

        // Made only after the index has shown that it answers from what it kept; otherwise the
        // comparison below would pass without testing that it notices the change.
        make(Change(change), first);
        SalesIndex fresh;
        const QStringList expected = summaryLines(termekEladas(QStringLiteral("Sör"), fresh));
        // The fresh result is held against the fixed line first, so a mistake shared by both
        // indexes cannot pass as agreement.
        QCOMPARE(expected[1], line);
        QCOMPARE(summaryLines(termekEladas(QStringLiteral("Sör"), kept)), expected);
    }

    // Files changed over and over behind a kept index: the sales of the
    // files read before are moved together as the old ones are given up,
    // and after each round every product's summary is what a fresh read of
    // every file gives.
    void keptSalesStayEqualOverManyChanges()
    {
        writeUsers({"Anna", "Bela"});
        const QStringList products = {"Sör", "Bor", "Pálinka", "Gin"};
        // The one closing that is not touched in the loop: its kept sales have to survive while
        // those around it are replaced.
        writeClosing("2026", "Anna03042200.zar", {sold("Gin", 5), sold("Sör", 1), sold("Bor", 2)});
        SalesIndex kept(std::chrono::milliseconds(50));
        for (int round = 0; round < 6; ++round) {
            QList<ZarasRekord> anna = {sold("Sör", round + 1), sold("Pálinka", 0)};
            // The number of Bor records goes 0, 1, 2, 0, 1, 2 over the rounds, so Anna's file both
            // grows and shrinks, from 2 to 4 records.
            for (int extra = 0; extra < round % 3; ++extra) anna.append(sold("Bor", extra + 1));
            writeClosing("2026", "Anna03012200.zar", anna);
            // Bela's closing is written in even rounds and removed in odd ones. Round 0 writes it,
            // so each removal finds a file.
            if (round % 2 == 0)
                writeClosing("2026", "Bela03022200.zar", {sold("Pálinka", round + 2), sold("Sör", 3)});
            else
                QVERIFY(QFile::remove(*closingPath(QStringLiteral("2026"), QStringLiteral("Bela03022200.zar"))));
            QTest::qSleep(100); // the files' times settle: they are kept
            // Twice: as the changes are read, then from what was kept.
            for (int pass = 0; pass < 2; ++pass)
                for (const QString& product : products) {
                    // A new index for each product starts with nothing kept, so its answer comes
                    // from the files as they are now.
                    SalesIndex fresh;
                    const QStringList expected = summaryLines(termekEladas(product, fresh));
                    QCOMPARE(summaryLines(termekEladas(product, kept)), expected);
                }
        }
        SalesIndex fresh;
        // After round 5 Anna has 6 sold in the rewritten closing and 1 in the untouched one: 7 in
        // 2 days, 3,50 a day.
        QCOMPARE(summaryLines(termekEladas(QStringLiteral("Sör"), fresh))[1],
                 QStringLiteral("2 Nap alatt eladott mennyiseg= 7 azaz napi 3,50"));
    }

    // A file changed within the tick of the file system's clock in which
    // it was read keeps its times: such a file is read afresh every time.
    void recentlyChangedFilesAreReadEachTime()
    {
        writeUsers({"Anna"});
        const QString path = writeClosing("2026", "Anna03012200.zar", {sold("Sör", 2)});
        // With a minute to wait, a file written just now cannot have settled, so the second
        // summary must read it again although nothing has changed.
        SalesIndex kept(std::chrono::seconds(60));
        QCOMPARE(closingsRead(kept), QStringList{path});
        QCOMPARE(closingsRead(kept), QStringList{path});
    }

    // Every read of a closing goes through the file layer: a closing that
    // cannot be read adds nothing, the others still count.
    void unreadableClosingAddsNothing()
    {
        writeUsers({"Anna"});
        const QString bad = writeClosing("2026", "Anna03012200.zar", {sold("Sör", 2)});
        writeClosing("2026", "Anna03022200.zar", {sold("Sör", 3)});
        FailingFileOps ops([bad](const FailingFileOps::Call& call) -> std::optional<FailingFileOps::Mode> {
            // Only reads of this one path fail; its other calls, and the second closing, go
            // through as usual.
            if (call.isRead() && call.path == bad) return FailingFileOps::Mode::ReadError;
            return std::nullopt;
        });
        // The unreadable closing adds no day either: 3 in 1 day, not 3 in 2.
        QCOMPARE(summary("Sör")[1], QStringLiteral("1 Nap alatt eladott mennyiseg= 3 azaz napi 3,00"));
    }
};

// Runs with a QCoreApplication, so the tests need no display.
QTEST_GUILESS_MAIN(TestSalesSummary)
#include "tst_salessummary.moc"
