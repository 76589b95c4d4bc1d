// The cash book files: append, blank, rewrite, delete, totals, and the
// amount read from an entry box.

#include "core/cashfile.h"
#include "core/paths.h"
#include "filefixture.h"
#include "support/failingfileops.h"

#include <QFileInfo>
#include <QTest>

#include <cerrno>
#include <cfenv>

using namespace pultavo;
using namespace pultavo::test;

// Lets the enums stand as column types in the data tables.
Q_DECLARE_METATYPE(CashBook)
Q_DECLARE_METATYPE(pultavo::test::FailingFileOps::Mode)

namespace {
// The date is the same for the entries made here and fills the ten characters of its field; tests
// that care about dates build their own entry.
CashEntry entry(std::int32_t amount, const QString& leiras = QStringLiteral("tétel"))
{
    return CashEntry{QStringLiteral("2026.03.05"), amount, leiras};
}
} // namespace

class TestCashFile : public QObject {
    Q_OBJECT

    std::unique_ptr<TestEnv> env_;

    // The rows for tests that run on each book. A record is 10 bytes of date, 4 of amount and the
    // description: 10 + 4 + 50 = 64, or 94 with a description of 80.
    static void addBooks()
    {
        QTest::addColumn<CashBook>("book");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("width");
        QTest::newRow("expenses") << CashBook::Kiadasok << "kiadasok.dat" << 64 << 50;
        QTest::newRow("revenues") << CashBook::Bevetele << "bevetele.dat" << 64 << 50;
        QTest::newRow("invoices") << CashBook::Elvitel << "Elvitel.dat" << 94 << 80;
    }
    // Entry n is described as "en", counted from 1 like the record numbers, so a test can tell
    // which record it got back.
    static void givenEntries(CashBook book, const QList<std::int32_t>& amounts)
    {
        int i = 0;
        for (std::int32_t a : amounts) QVERIFY((!appendCashEntry(dataRoot(), book, entry(a, QStringLiteral("e%1").arg(++i))).failed()));
    }

private slots:
    // Runs before each test and each data row, so entries written by one row are not counted in
    // the next.
    void init() { env_ = std::make_unique<TestEnv>(); }
    void cleanup() { env_.reset(); }

    void appendToMissingFileWritesRecordOne_data() { addBooks(); }
    void appendToMissingFileWritesRecordOne()
    {
        QFETCH(CashBook, book);
        QFETCH(QString, name);
        QFETCH(int, length);
        QCOMPARE(cashBookPath(dataRoot(), book), env_->workingDir() + u'/' + name);
        QCOMPARE(cashRecordLength(book), length);
        QCOMPARE(cashEntryCount(dataRoot(), book), 0);
        // Once the count has been asked for, the file is there and empty; the append below then
        // has to make it exactly one record long.
        QVERIFY(QFileInfo(cashBookPath(dataRoot(), book)).isFile());
        QVERIFY((!appendCashEntry(dataRoot(), book, entry(1500)).failed()));
        QCOMPARE(QFileInfo(cashBookPath(dataRoot(), book)).size(), length);
        // Record numbers start at 1.
        const CashEntry got = readCashEntry(dataRoot(), book, 1).entry.value();
        QCOMPARE(got.Datum, QStringLiteral("2026.03.05"));
        QCOMPARE(got.Osszeg, 1500);
        QCOMPARE(got.Leiras.trimmed(), QStringLiteral("tétel"));
    }

    void longDescriptionIsCutToFieldWidth_data() { addBooks(); }
    void longDescriptionIsCutToFieldWidth()
    {
        QFETCH(CashBook, book);
        QFETCH(int, width);
        QString text;
        // A hundred letters, longer than either description field, and not one repeated letter, so
        // a shifted cut would show.
        for (int i = 0; i < 100; ++i) text.append(QChar(u'a' + i % 26));
        QCOMPARE(cashDescriptionWidth(book), width);
        // Sixty letters fall between the two widths: cut at 50 in the shorter record, padded to 80
        // in the longer one.
        QVERIFY((!appendCashEntry(dataRoot(), book, entry(10, text.left(60))).failed()));
        QVERIFY((!appendCashEntry(dataRoot(), book, entry(10, text)).failed()));
        // Read back with its padding: always the field's full width.
        QCOMPARE(readCashEntry(dataRoot(), book, 1).entry->Leiras, text.left(60).leftJustified(width, u' ', true));
        QCOMPARE(readCashEntry(dataRoot(), book, 2).entry->Leiras, text.left(width));
    }

    void blankingKeepsNumbersOfTheOthers_data() { addBooks(); }
    void blankingKeepsNumbersOfTheOthers()
    {
        QFETCH(CashBook, book);
        QFETCH(int, length);
        QFETCH(int, width);
        givenEntries(book, {10, 20, 30, 40, 50});
        // The record is overwritten in place, not taken out: the count stays 5 and entry 4 is
        // still number 4.
        QVERIFY((!blankCashEntry(dataRoot(), book, 3).failed()));
        QCOMPARE(cashEntryCount(dataRoot(), book), 5);
        // Record 3 begins after two whole records, at twice the record length.
        const QByteArray raw = TestEnv::bytes(cashBookPath(dataRoot(), book)).mid(2 * length, length);
        // Blanks for the text fields, but zero bytes for the amount, which is binary: four blanks
        // there would read as a large number and enter the totals.
        QCOMPARE(raw, QByteArray(10, ' ') + QByteArray(4, '\0') + QByteArray(width, ' '));
        QCOMPARE(readCashEntry(dataRoot(), book, 4).entry->Osszeg, 40);
        QCOMPARE(readCashEntry(dataRoot(), book, 4).entry->Leiras.trimmed(), QStringLiteral("e4"));
    }

    void blankOutsideTheFileIsRefused()
    {
        givenEntries(CashBook::Kiadasok, {10, 20});
        // The double negation asks for a failure. Number 3 is one past the end of a book of two,
        // and 0 comes before the first; neither may make the file longer.
        QVERIFY(!(!blankCashEntry(dataRoot(), CashBook::Kiadasok, 3).failed()));
        QVERIFY(!(!blankCashEntry(dataRoot(), CashBook::Kiadasok, 0).failed()));
        QCOMPARE(cashEntryCount(dataRoot(), CashBook::Kiadasok), 2);
    }

    void rewriteKeepsDatum_data() { addBooks(); }
    void rewriteKeepsDatum()
    {
        QFETCH(CashBook, book);
        QVERIFY((!appendCashEntry(dataRoot(), book, CashEntry{QStringLiteral("2026.01.02"), 10, QStringLiteral("első")}).failed()));
        QVERIFY((!appendCashEntry(dataRoot(), book, CashEntry{QStringLiteral("2026.01.03"), 20, QStringLiteral("második")}).failed()));
        // Takes an amount and a description but no date, so the date has to come from the record
        // already in the file.
        QVERIFY((!rewriteCashEntry(dataRoot(), book, 1, 777, QStringLiteral("javított")).failed()));
        const CashEntry first = readCashEntry(dataRoot(), book, 1).entry.value();
        QCOMPARE(first.Datum, QStringLiteral("2026.01.02"));
        QCOMPARE(first.Osszeg, 777);
        QCOMPARE(first.Leiras.trimmed(), QStringLiteral("javított"));
        QCOMPARE(readCashEntry(dataRoot(), book, 2).entry->Osszeg, 20);
        // A number past the end is refused and not turned into an append; the count below confirms
        // it.
        QVERIFY(!(!rewriteCashEntry(dataRoot(), book, 3, 1, QStringLiteral("x")).failed()));
        QCOMPARE(cashEntryCount(dataRoot(), book), 2);
    }

    void removeFileThenAppendStartsAnew()
    {
        givenEntries(CashBook::Bevetele, {10, 20});
        QVERIFY((!removeCashFile(dataRoot(), CashBook::Bevetele).failed()));
        QVERIFY(!QFileInfo::exists(cashBookPath(dataRoot(), CashBook::Bevetele)));
        // Removing a file that is no longer there counts as a failure.
        QVERIFY(!(!removeCashFile(dataRoot(), CashBook::Bevetele).failed()));
        // Appending makes the file again, and numbering restarts at 1 with nothing of the old
        // entries left.
        QVERIFY((!appendCashEntry(dataRoot(), CashBook::Bevetele, entry(5)).failed()));
        QCOMPARE(cashEntryCount(dataRoot(), CashBook::Bevetele), 1);
        QCOMPARE(readCashEntry(dataRoot(), CashBook::Bevetele, 1).entry->Osszeg, 5);
    }

    void removeOnlyItsOwnFile()
    {
        givenEntries(CashBook::Kiadasok, {10});
        givenEntries(CashBook::Bevetele, {20});
        QVERIFY((!removeCashFile(dataRoot(), CashBook::Kiadasok).failed()));
        QCOMPARE(cashEntryCount(dataRoot(), CashBook::Bevetele), 1);
    }

    void totals_data()
    {
        QTest::addColumn<QList<std::int32_t>>("amounts");
        QTest::addColumn<int>("blanked"); // 0: none
        // The positive total adds the amounts above zero, the plain one adds them with their sign:
        // 100 + 250 = 350 against 350 - 30 = 320.
        QTest::addColumn<qint64>("positive");
        QTest::addColumn<qint64>("plain");
        QTest::newRow("empty") << QList<std::int32_t>{} << 0 << qint64(0) << qint64(0);
        QTest::newRow("zero and negative") << QList<std::int32_t>{100, 0, -30, 250} << 0 << qint64(350) << qint64(320);
        // Blanking entry 2 sets its amount to zero, so 100 + 300 is left without the sums having
        // to know about blanked records.
        QTest::newRow("blanked adds nothing") << QList<std::int32_t>{100, 200, 300} << 2 << qint64(400) << qint64(400);
        // Twice 2147483647 is 4294967294, beyond the 32 bits of a single amount, so the sums must
        // be kept in 64.
        QTest::newRow("beyond 32 bits")
            << QList<std::int32_t>{2147483647, 2147483647, -5} << 0 << qint64(4294967294) << qint64(4294967289);
    }
    void totals()
    {
        QFETCH(QList<std::int32_t>, amounts);
        QFETCH(int, blanked);
        QFETCH(qint64, positive);
        QFETCH(qint64, plain);
        // Both record layouts: the sums read the amounts where they lie.
        for (CashBook book : {CashBook::Kiadasok, CashBook::Elvitel}) {
            givenEntries(book, amounts);
            if (blanked) QVERIFY((!blankCashEntry(dataRoot(), book, blanked).failed()));
            const FileResult<std::int64_t> total = cashTotal(dataRoot(), book);
            // The result must be checked before it is dereferenced, as a failed read holds no
            // total.
            QVERIFY(total);
            QCOMPARE(*total, plain);
            const CashTotals totals = readCashTotals(dataRoot(), book);
            QVERIFY(!totals.failure.failed());
            QCOMPARE(totals.plain, plain);
            QCOMPARE(totals.positive, positive);
            // Tells a book without entries from one whose entries add up to zero.
            QCOMPARE(totals.hasRecords, !amounts.isEmpty());
        }
    }

    // A book that is there and cannot be read whole has no total: a zero, or
    // the sum of the records read, would pass for the book.
    void unreadableBookHasNoTotal_data() { addReadFaultRows(); }
    void unreadableBookHasNoTotal()
    {
        QFETCH(FailingFileOps::Mode, mode);
        givenEntries(CashBook::Kiadasok, {100, 200, 300, 400});
        // Set up after the entries are written, so the fault meets the reading and not the
        // preparation.
        FailingFileOps ops(1, mode);
        const FileResult<std::int64_t> total = cashTotal(dataRoot(), CashBook::Kiadasok);
        QVERIFY(!total);
        // The error names the book's file, so a message can say which one could not be read.
        QCOMPARE(total.error().file, cashBookPath(dataRoot(), CashBook::Kiadasok));
    }

    // Each cash book operation reports the reason of the call that failed,
    // whatever the program looked at after it.
    void failureCarriesTheReasonOfTheFailingCall_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<int>("code");
        // The program's own error code expected for each system error. Several may share one: a
        // full disk and a disk error both give 68.
        QTest::addColumn<int>("hiba");
        QTest::newRow("append, disk full") << "append" << int(ENOSPC) << 68;
        QTest::newRow("blank, file in use") << "blank" << int(EBUSY) << 55;
        QTest::newRow("rewrite, no memory") << "rewrite" << int(ENOMEM) << 7;
        QTest::newRow("delete, disk error") << "remove" << int(EIO) << 68;
        QTest::newRow("read, no right") << "read" << int(EACCES) << 75;
    }
    void failureCarriesTheReasonOfTheFailingCall()
    {
        QFETCH(QString, operation);
        QFETCH(int, code);
        givenEntries(CashBook::Kiadasok, {100, 200});
        // Taken before the fault is set up, to show that a failed operation leaves the book byte
        // for byte as it was.
        const QByteArray before = TestEnv::bytes(cashBookPath(dataRoot(), CashBook::Kiadasok));
        const bool reading = operation == QLatin1String("read");
        // Reading needs its own mode of failure; the operations that change the file use the
        // general one.
        FailingFileOps ops(1, reading ? FailingFileOps::Mode::ReadError : FailingFileOps::Mode::Fail);
        ops.setErrorCode(code);

        FailureCode hiba;
        const CashBook book = CashBook::Kiadasok;
        if (operation == QLatin1String("append")) hiba = appendCashEntry(dataRoot(), book, entry(5));
        else if (operation == QLatin1String("blank")) hiba = blankCashEntry(dataRoot(), book, 2);
        else if (operation == QLatin1String("rewrite")) hiba = rewriteCashEntry(dataRoot(), book, 2, 7, QStringLiteral("x"));
        else if (operation == QLatin1String("remove")) hiba = removeCashFile(dataRoot(), book);
        else hiba = readCashRecords(dataRoot(), book).failure;

        // QTEST compares with the current row's value in the column of that name.
        QTEST(hiba.code, "hiba");
        QCOMPARE(TestEnv::bytes(cashBookPath(dataRoot(), CashBook::Kiadasok)), before);
    }

    void readAllListsEveryRecord()
    {
        givenEntries(CashBook::Elvitel, {1, -2, 3});
        const CashRecords all = readCashRecords(dataRoot(), CashBook::Elvitel).records;
        QCOMPARE(all.size(), 3);
        QCOMPARE(all.at(1).Osszeg, -2);
        // "e3" comes back padded to the full 80 characters, as when a single entry is read.
        QCOMPARE(all.at(2).Leiras.size(), 80);
    }

    void cashAmount_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("amount");
        // A half goes to the even neighbour: 2.5 to 2, 3.5 to 4, and -2.5 to -2.
        QTest::newRow("half to even down") << "2.5" << true << 2;
        QTest::newRow("half to even up") << "3.5" << true << 4;
        QTest::newRow("negative half") << "-2.5" << true << -2;
        QTest::newRow("above half") << "2.51" << true << 3;
        QTest::newRow("exponent") << "1e3" << true << 1000;
        // The comma is no decimal sign here: reading stops at it, so the fraction is dropped and
        // not rounded to 13.
        QTest::newRow("decimal comma ends the number") << "12,5" << true << 12;
        // Blanks inside the number are passed over as well, so digits grouped in thousands still
        // give one number; the comma then ends it.
        QTest::newRow("blanks skipped") << " 1 234,-Ft" << true << 1234;
        // An empty box, like text without a number, is a valid 0; no value is kept for amounts out
        // of range.
        QTest::newRow("empty") << "" << true << 0;
        QTest::newRow("no number") << "abc" << true << 0;
        QTest::newRow("largest") << "2147483647" << true << 2147483647;
        // Written as a long long and then narrowed, since 2147483648 without its sign does not fit
        // an int.
        QTest::newRow("smallest") << "-2147483648" << true << int(-2147483648LL);
        // The range is judged after rounding: .4 comes down to the largest amount, while .5 in the
        // row below goes to the even 2147483648 and is refused.
        QTest::newRow("rounds down into range") << "2147483647.4" << true << 2147483647;
        QTest::newRow("one above") << "2147483648" << false << 0;
        QTest::newRow("rounds up out of range") << "2147483647.5" << false << 0;
        QTest::newRow("one below") << "-2147483649" << false << 0;
        QTest::newRow("beyond a double") << "1e400" << false << 0;
    }
    void cashAmount()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(int, amount);
        // Named with its namespace because this test function has the same name and would hide it.
        const std::optional<std::int32_t> got = pultavo::cashAmount(text);
        QCOMPARE(got.has_value(), valid);
        // The 0 in the refused rows is a filler and is not compared.
        if (valid) QCOMPARE(*got, amount);
    }

    void cashAmountIgnoresProcessRoundingMode()
    {
        const int saved = std::fegetround();
        // Rounding upward would turn 2.5 into 3 if the conversion followed the mode set for the
        // process.
        std::fesetround(FE_UPWARD);
        const auto down = pultavo::cashAmount(QStringLiteral("2.5"));
        // Read before the old mode is put back, to show that the conversion left the caller's mode
        // alone.
        const int during = std::fegetround();
        // Restored ahead of the comparisons: a failing QCOMPARE returns at once and would leave
        // later tests rounding upward.
        std::fesetround(saved);
        QCOMPARE(down.value_or(-1), 2);
        QCOMPARE(during, FE_UPWARD);
    }
};

QTEST_GUILESS_MAIN(TestCashFile)
#include "tst_cashfile.moc"
