/*
 * Checks the conversion between Qt dates and OLE date numbers, where whole days are counted from
 * 1899-12-30 and the fraction is the time of day. The tables run each pair in both directions, so
 * the two conversions must stay exact inverses for these values. Values that are no date must give
 * an invalid result.
 */
#include "core/oledate.h"

#include <QTest>
#include <limits>

using namespace pultavo;

class TestOleDate : public QObject {
    Q_OBJECT
private slots:
    void dates_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<double>("value");
        QTest::newRow("epoch") << QDate(1899, 12, 30) << 0.0;
        QTest::newRow("1900-01-01") << QDate(1900, 1, 1) << 2.0;
        QTest::newRow("2026-03-05") << QDate(2026, 3, 5) << 46086.0;
        QTest::newRow("leap day 2024") << QDate(2024, 2, 29) << 45351.0;
        QTest::newRow("before the epoch") << QDate(1899, 12, 29) << -1.0;
    }
    void dates()
    {
        QFETCH(QDate, date);
        QFETCH(double, value);
        QCOMPARE(toOleDate(date), value);
        QCOMPARE(oleDateToDate(value), date);
    }

    void timeOfDayIsTheFraction_data()
    {
        QTest::addColumn<QDateTime>("dateTime");
        QTest::addColumn<double>("value");
        QTest::newRow("22:07") << QDateTime(QDate(2026, 3, 5), QTime(22, 7)) << 46086.0 + (22 * 60 + 7) / 1440.0;
        QTest::newRow("noon") << QDateTime(QDate(2026, 3, 5), QTime(12, 0)) << 46086.5;
        QTest::newRow("midnight") << QDateTime(QDate(2026, 3, 5), QTime(0, 0)) << 46086.0;
        // Before the epoch the fraction still counts forward from midnight: -1.25 is day -1 plus a
        // quarter day, 06:00 on the 29th, not 18:00 on the 28th.
        QTest::newRow("before the epoch, 06:00") << QDateTime(QDate(1899, 12, 29), QTime(6, 0)) << -1.25;
    }
    void timeOfDayIsTheFraction()
    {
        QFETCH(QDateTime, dateTime);
        QFETCH(double, value);
        QVERIFY(qFuzzyCompare(toOleDate(dateTime), value));
        QCOMPARE(oleDateToDateTime(value), dateTime);
        QCOMPARE(oleDateToDate(value), dateTime.date());
    }

    void aFractionJustBelowOneStaysOnItsDay()
    {
        // Rounded to milliseconds, this fraction makes a full 24 hours; the result must stay at
        // hour 23 instead of moving to 6 March.
        const QDateTime t = oleDateToDateTime(46086.99999999999);
        QCOMPARE(t.date(), QDate(2026, 3, 5));
        QCOMPARE(t.time().hour(), 23);
    }

    void garbageGivesAnInvalidDate()
    {
        QVERIFY(!oleDateToDate(std::numeric_limits<double>::quiet_NaN()).isValid());
        QVERIFY(!oleDateToDate(std::numeric_limits<double>::infinity()).isValid());
        QVERIFY(!oleDateToDate(1e300).isValid());
        QVERIFY(!oleDateToDateTime(-1e300).isValid());
    }
};

QTEST_GUILESS_MAIN(TestOleDate)
#include "tst_oledate.moc"
