// The cash book's total kept from one reload of the sheet to the next: after
// every kind of change to the file, what the cache gives is what a fresh
// read gives; an unchanged file whose times have settled is not read again.

#include "core/cashtotalcache.h"
#include "core/paths.h"
#include "support/failingfileops.h"
#include "support/testenv.h"

#include <QFile>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <thread>

using namespace pultavo;
using namespace pultavo::test;

namespace {

// Short, so that the test need not wait the program's seconds.
constexpr std::chrono::milliseconds Settle{100};

void letTimesSettle() { std::this_thread::sleep_for(Settle + std::chrono::milliseconds(60)); }

QString expenses() { return cashBookPath(dataRoot(), CashBook::Kiadasok); }

void append(std::int32_t amount)
{
    QVERIFY(!appendCashEntry(dataRoot(), CashBook::Kiadasok, CashEntry{QStringLiteral("2026.03.05"), amount, QStringLiteral("jég")})
                 .failed());
}

timespec modificationTime(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) qFatal("no file %s", qPrintable(path));
    return st.st_mtim;
}

// Puts the file's modification time back, as a file system whose clock
// ticks coarsely leaves it after a change within the tick.
void setModificationTime(const QString& path, const timespec& when)
{
    const timespec times[2] = {{0, UTIME_OMIT}, when};
    QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

enum class Change { Append, Rewrite, RewriteTimeKept, Delete, Replace };

void make(Change change)
{
    const QString path = expenses();
    const timespec before = modificationTime(path);
    switch (change) {
    case Change::Append: append(400); break;
    case Change::Rewrite:
        QVERIFY(!rewriteCashEntry(dataRoot(), CashBook::Kiadasok, 1, 900, QStringLiteral("jég")).failed());
        break;
    case Change::RewriteTimeKept:
        QVERIFY(!rewriteCashEntry(dataRoot(), CashBook::Kiadasok, 1, 900, QStringLiteral("jég")).failed());
        setModificationTime(path, before);
        break;
    case Change::Delete: QVERIFY(!removeCashFile(dataRoot(), CashBook::Kiadasok).failed()); break;
    case Change::Replace: {
        // Another file of the same size and time takes its name.
        QByteArray bytes;
        for (std::int32_t amount : {1, 2, 3})
            bytes += cashEntryBytes(CashBook::Kiadasok, CashEntry{QStringLiteral("2026.03.05"), amount, QStringLiteral("jég")});
        const QString other = path + QStringLiteral(".other");
        TestEnv::writeBytes(other, bytes);
        setModificationTime(other, before);
        QVERIFY(QFile::remove(path) && QFile::rename(other, path));
        break;
    }
    }
}

} // namespace

Q_DECLARE_METATYPE(Change)

class TestCashTotalCache : public QObject {
    Q_OBJECT

private slots:
    void cachedTotalIsAFreshRead_data()
    {
        QTest::addColumn<Change>("change");
        QTest::addColumn<bool>("settledFirst"); // the total before the change was kept
        QTest::addColumn<qint64>("total");
        QTest::newRow("appended") << Change::Append << true << qint64(1000);
        QTest::newRow("rewritten, same size") << Change::Rewrite << true << qint64(1400);
        QTest::newRow("rewritten, same size and time") << Change::RewriteTimeKept << true << qint64(1400);
        // Within one tick of the clock even the change time may not move.
        QTest::newRow("rewritten within a tick of the first read") << Change::RewriteTimeKept << false << qint64(1400);
        QTest::newRow("deleted") << Change::Delete << true << qint64(0);
        QTest::newRow("replaced, same size and time") << Change::Replace << true << qint64(6);
    }

    void cachedTotalIsAFreshRead()
    {
        QFETCH(Change, change);
        QFETCH(bool, settledFirst);
        TestEnv env;
        for (std::int32_t amount : {100, 200, 300}) append(amount);
        if (settledFirst) letTimesSettle();
        CashTotalCache cache(Settle);
        QCOMPARE(cache.total(dataRoot(), CashBook::Kiadasok).optional(), std::optional<std::int64_t>(600));
        make(change);
        QFETCH(qint64, total);
        QCOMPARE(cashTotal(dataRoot(), CashBook::Kiadasok).optional(), std::optional<std::int64_t>(total));
        QCOMPARE(cache.total(dataRoot(), CashBook::Kiadasok).optional(), cashTotal(dataRoot(), CashBook::Kiadasok).optional());
        // Kept once settled, and still the file's.
        letTimesSettle();
        QCOMPARE(cache.total(dataRoot(), CashBook::Kiadasok).optional(), std::optional<std::int64_t>(total));
        QCOMPARE(cache.total(dataRoot(), CashBook::Kiadasok).optional(), std::optional<std::int64_t>(total));
    }

    // What the cache saves: an unchanged file whose times have settled is
    // read once; one changed a moment ago is read at every look.
    void settledFileIsReadOnce()
    {
        TestEnv env;
        append(100);
        CashTotalCache cache(Settle);
        FailingFileOps counted;
        for (int i = 0; i < 2; ++i) QCOMPARE(cache.total(dataRoot(), CashBook::Kiadasok).value_or(-1), 100);
        QCOMPARE(counted.reads(), 2);
        letTimesSettle();
        for (int i = 0; i < 3; ++i) QCOMPARE(cache.total(dataRoot(), CashBook::Kiadasok).value_or(-1), 100);
        QCOMPARE(counted.reads(), 3);
    }

    // A read that failed is reported, never kept, and never stands in for
    // the total of the file as it is.
    void failureIsNotKept()
    {
        TestEnv env;
        append(100);
        letTimesSettle();
        CashTotalCache cache(Settle);
        {
            FailingFileOps failing([](const FailingFileOps::Call& call) -> std::optional<FailingFileOps::Mode> {
                if (call.isRead()) return FailingFileOps::Mode::ReadError;
                return std::nullopt;
            });
            const FileResult<std::int64_t> failed = cache.total(dataRoot(), CashBook::Kiadasok);
            QVERIFY(!failed);
            QCOMPARE(failed.error().file, expenses());
        }
        QCOMPARE(cache.total(dataRoot(), CashBook::Kiadasok).optional(), std::optional<std::int64_t>(100));
    }

    // A missing file is created empty by the first read, as every read of
    // the book does, and totals nothing.
    void missingFileTotalsNothing()
    {
        TestEnv env;
        CashTotalCache cache(Settle);
        QCOMPARE(cache.total(dataRoot(), CashBook::Kiadasok).optional(), std::optional<std::int64_t>(0));
        QVERIFY(QFile::exists(expenses()));
        append(250);
        QCOMPARE(cache.total(dataRoot(), CashBook::Kiadasok).optional(), std::optional<std::int64_t>(250));
    }
};

QTEST_GUILESS_MAIN(TestCashTotalCache)
#include "tst_cashtotalcache.moc"
