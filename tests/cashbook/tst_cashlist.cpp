// The list lines of the cash book windows, the listing with its total, and
// the day names.

#include "cashbook/cashlist.h"

#include <QTest>

using namespace pultavo;
using namespace pultavo::cashbook;

// Checks how the entries of a cash book turn into list lines, and how the record number, the total
// and the day name come out of them. Entries are packed into record bytes with cashEntryBytes and
// decoded again through CashRecords, so the record layout is tested along with the lines. The
// layout test compares listLine with strings put together by hand; later tests then take listLine
// itself as the yardstick. A slot ending in _data fills the rows that Qt Test feeds to the slot of
// the same name.
Q_DECLARE_METATYPE(CashBook)

namespace {
const QString D = QStringLiteral("2026.03.05");
QString pad(const QString& s, int w) { return s.leftJustified(w, u' '); }

// The bytes of an expenses book holding these entries, as the list reads them.
CashRecords expenses(const QList<CashEntry>& entries)
{
    QByteArray bytes;
    for (const CashEntry& e : entries) bytes += cashEntryBytes(CashBook::Kiadasok, e);
    return CashRecords(CashBook::Kiadasok, bytes);
}
} // namespace

class TestCashList : public QObject {
    Q_OBJECT
private slots:
    void lineLayout_data()
    {
        QTest::addColumn<int>("amount");
        QTest::addColumn<int>("rec");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("line");
        // The columns are the date (10), four blanks, the amount right-aligned in 7, two blanks,
        // the description at its full width, six blanks and the record number.
        QTest::newRow("1 234, record 1") << 1234 << 1 << 50
                                          << D + "    " + "   1234" + "  " + pad("kenyér", 50) + "      1";
        QTest::newRow("1 234 567 unpadded") << 1234567 << 3 << 50
                                            << D + "    " + "1234567" + "  " + pad("kenyér", 50) + "      3";
        QTest::newRow("eight digits make the line longer")
            << 12345678 << 3 << 50 << D + "    " + "12345678" + "  " + pad("kenyér", 50) + "      3";
        QTest::newRow("record 12") << 5 << 12 << 50 << D + "    " + "      5" + "  " + pad("kenyér", 50) + "      12";
        QTest::newRow("record beyond 9999") << 5 << 12345 << 50
                                            << D + "    " + "      5" + "  " + pad("kenyér", 50) + "      12345";
        QTest::newRow("invoice: 80 characters") << 900 << 7 << 80
                                                << D + "    " + "    900" + "  " + pad("kenyér", 80) + "      7";
    }
    void lineLayout()
    {
        QFETCH(int, amount);
        QFETCH(int, rec);
        QFETCH(int, width);
        QFETCH(QString, line);
        const QString got = listLine(CashEntry{D, amount, pad(QStringLiteral("kenyér"), width)}, rec, width);
        QCOMPARE(got, line);
        // 10 + 4 + 7 + 2 + 6 fixed places make 29, so 1234 in record 1 at width 50 gives 29 + 50 +
        // 1 = 80. Amounts from 10000000 up have an eighth digit, which is not cut, and break the
        // sum.
        if (amount < 10000000) QCOMPARE(got.size(), 29 + width + QString::number(rec).size());
    }

    void descriptionKeepsItsPadding()
    {
        const QString leiras = QString(80, u'x');
        const QString line = listLine(CashEntry{D, 10, leiras}, 1, 80);
        QCOMPARE(line.mid(23, 80), leiras);
        QCOMPARE(line.size(), 109 + 1);
    }

    void onlyLiveEntriesAreListedAndCounted()
    {
        const QList<CashEntry> entries = {
            {D, 100, QStringLiteral("a")},
            {QString(), 0, QString()},          // blanked
            {D, -500, QStringLiteral("neg")},   // negative, written by hand
            {D, 0, QStringLiteral("zero")},
            {D, 250, QStringLiteral("b")},
        };
        // Blanked, negative and zero entries are left out of lines and total but keep their place
        // in the numbering: 100 + 250 = 350, and the second line is record 5.
        const Listing l = buildListing(expenses(entries));
        QVERIFY(l.hasRecords);
        QCOMPARE(l.total, 350);
        QCOMPARE(l.lines.size(), 2);
        QCOMPARE(l.lines[0].rec, 1);
        QCOMPARE(l.lines[1].rec, 5);
        QCOMPARE(l.lines[1].text, listLine(CashEntry{D, 250, pad(QStringLiteral("b"), 50)}, 5, 50));
        // The decoded description comes back padded to the 50 places of an expenses record, not as
        // the short text that went in.
        QCOMPARE(l.lines.entry(1).Leiras, pad(QStringLiteral("b"), 50));
    }

    // The lines decoded from the book's bytes as read, in its own layout; a
    // record cut short at the end of the file is not listed.
    void linesOfEitherLayout_data()
    {
        QTest::addColumn<CashBook>("book");
        QTest::addColumn<int>("width");
        QTest::newRow("expenses") << CashBook::Kiadasok << 50;
        QTest::newRow("invoices") << CashBook::Elvitel << 80;
    }
    void linesOfEitherLayout()
    {
        QFETCH(CashBook, book);
        QFETCH(int, width);
        const QList<CashEntry> entries = {{D, 100, QStringLiteral("első")}, {D, 0, QStringLiteral("törölt")},
                                          {QStringLiteral("2026.03.01"), 7, QString(width, u'ő')}};
        QByteArray bytes;
        for (const CashEntry& e : entries) bytes += cashEntryBytes(book, e);
        // One byte short of a record: the 900 must show up neither as a line nor in the total,
        // which stays 100 + 7 = 107.
        bytes += cashEntryBytes(book, CashEntry{D, 900, QStringLiteral("csonka")}).left(cashRecordLength(book) - 1);
        const CashLines lines(CashRecords(book, bytes));
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines.text(0), listLine(CashEntry{D, 100, pad(QStringLiteral("első"), width)}, 1, width));
        QCOMPARE(lines.text(1), listLine(entries[2], 3, width));
        QCOMPARE(lines.rec(1), 3);
        QCOMPARE(lines.total(), 107);
    }

    void emptyAndHiddenOnly()
    {
        const Listing none = buildListing(expenses({}));
        QVERIFY(!none.hasRecords);
        QVERIFY(none.lines.isEmpty());
        // hasRecords tells a book whose entries are all hidden from an empty one; lines is empty
        // in both.
        const Listing hidden = buildListing(expenses({{D, 0, QString()}, {D, -1, QString()}}));
        QVERIFY(hidden.hasRecords);
        QVERIFY(hidden.lines.isEmpty());
        QCOMPARE(hidden.total, 0);
    }

    void totalBeyond32Bits()
    {
        const QList<CashEntry> entries(3, CashEntry{D, 2147483647, QString()});
        // 3 * 2147483647 = 6442450941 needs more than 32 bits; casting the first factor makes the
        // multiplication itself 64-bit.
        QCOMPARE(buildListing(expenses(entries)).total, std::int64_t(3) * 2147483647);
    }

    void dayNames_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("name");
        QTest::newRow("Sunday") << "2026.03.01" << "Vasárnap";
        QTest::newRow("Monday") << "2026.03.02" << "Hétfő";
        QTest::newRow("Tuesday") << "2026.03.03" << "Kedd";
        QTest::newRow("Wednesday") << "2026.03.04" << "Szerda";
        QTest::newRow("Thursday") << "2026.03.05" << "Csütörtök";
        QTest::newRow("Friday") << "2026.03.06" << "Péntek";
        QTest::newRow("Saturday") << "2026.03.07" << "Szombat";
    }
    void dayNames()
    {
        QFETCH(QString, date);
        const QString line = listLine(CashEntry{date, 10, QStringLiteral("x")}, 1, 50);
        // dayName gets the whole list line, not the date. value_or turns a missing name into an
        // empty text, so the row fails by comparison instead of reading an empty optional.
        QTEST(dayName(line).value_or(QString()), "name");
    }

    void notADate_data()
    {
        QTest::addColumn<QString>("datum");
        QTest::newRow("empty") << "";
        QTest::newRow("text") << "hétfő";
        // Has the form of a date, yet February 2026 has 28 days: the shape alone must not yield a
        // name.
        QTest::newRow("no such day") << "2026.02.30";
    }
    void notADate()
    {
        QFETCH(QString, datum);
        QVERIFY(!dayName(listLine(CashEntry{datum, 10, QStringLiteral("x")}, 1, 50)));
    }
};

QTEST_GUILESS_MAIN(TestCashList)
#include "tst_cashlist.moc"
