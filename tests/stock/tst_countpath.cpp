// One count, from the boxes to the write: the held record is read once,
// written over once, and a failed write puts back exactly the bytes that
// were in the file.

#include "access/access.h"
#include "core/numtext.h"
#include "core/productfile.h"
#include "stock/entry.h"
#include "stock/rowentry.h"

#include "support/builders.h"
#include "support/failingfileops.h"
#include "support/scripteddialogs.h"
#include "support/testenv.h"

#include <QTest>
#include <limits>
#include <utility>

using namespace pultavo;
using namespace pultavo::test;

namespace {

stock::EntryRequest countOf(const QString& remainder)
{
    stock::EntryRequest request;
    request.boxes = *stock::chooseRow(1);
    request.boxes.maradvany = remainder;
    request.kijeloltTetel = 1;
    request.held = true;
    request.intakeDate = QDate(2026, 3, 5);
    return request;
}

// Reads of the product file, counted while the command runs; the first
// write to it goes wrong as told.
struct ProductReads {
    int count = 0;
    QString path;
    std::optional<FailingFileOps::Mode> failWrites;
    FailingFileOps::Rule rule()
    {
        return [this](const FailingFileOps::Call& call) -> std::optional<FailingFileOps::Mode> {
            if (call.path != path) return std::nullopt;
            if (call.isRead())
                ++count;
            else if (call.operation == QLatin1String("writeAt"))
                return std::exchange(failWrites, std::nullopt);
            return std::nullopt;
        };
    }
};

} // namespace

class TestCountPath : public QObject {
    Q_OBJECT
private slots:
    void countReadsItsRecordOnce()
    {
        TestEnv env;
        access::loginState() = access::LoginState{QStringLiteral("Admin"), 1, 979};
        QVERIFY(
            replaceProducts(dataRoot(), {ProductBuilder(QStringLiteral("Sör")).opening(10).unitPrice(350).counted(),
                                         ProductBuilder(QStringLiteral("Bor")).opening(5).unitPrice(900).counted()}));
        const stock::EntryRequest request = countOf(QStringLiteral("7"));
        ProductReads reads{0, productFilePath(dataRoot()), std::nullopt};
        FailingFileOps files(reads.rule());

        const stock::EntryResult result = stock::countEntry(request);

        QVERIFY(result.saved());
        QCOMPARE(reads.count, 1);
        QCOMPARE(readProduct(dataRoot(), 1)->Maradvany, cur(7));
        QCOMPARE(readProduct(dataRoot(), 1)->Fogyas, cur(3));
        QCOMPARE(readProduct(dataRoot(), 2)->Megnevezes, QStringLiteral("Bor"));
    }

    // A count carries what it computed to the save as values, where it once
    // wrote them into the boxes and read them back: that holds only while
    // every box text shown reads back as the value it shows, to the last
    // of its four decimals and at either end of the range.
    void computedValueReadsBackAsShown_data()
    {
        QTest::addColumn<qint64>("raw");
        for (const qint64 raw : {qint64(0), qint64(1), qint64(-1), qint64(10501234), qint64(-30000), qint64(99999999),
                                 qint64(123456789012345), std::numeric_limits<qint64>::max(),
                                 std::numeric_limits<qint64>::min() + 1, std::numeric_limits<qint64>::min()})
            QTest::addRow("%lld", static_cast<long long>(raw)) << raw;
    }
    void computedValueReadsBackAsShown()
    {
        QFETCH(qint64, raw);
        const Currency value = Currency::fromRaw(raw);
        const stock::EntryNumber read = stock::readNumber(boxForm(value));
        QCOMPARE(read.fault, stock::EntryFault::None);
        QCOMPARE(read.value, std::optional<Currency>(value));
    }

    // A record whose name holds bytes a decode and encode would not give
    // back (zero bytes instead of blanks) is put back byte for byte.
    void failedWritePutsBackTheBytesRead()
    {
        TestEnv env;
        access::loginState() = access::LoginState{QStringLiteral("Admin"), 1, 979};
        const KeszletRekord sor = ProductBuilder(QStringLiteral("Sör")).opening(10).unitPrice(350).counted();
        QByteArray record = sor.toBytes();
        record.replace(3, 27, QByteArray(27, '\0'));
        TestEnv::writeBytes(productFilePath(dataRoot()), record);
        const stock::EntryRequest request = countOf(QStringLiteral("7"));
        ScriptedDialogs dialogs;
        dialogs.expectMessage(Answer::Ok);
        ProductReads reads{0, productFilePath(dataRoot()), FailingFileOps::Mode::FailAfterEffect};
        FailingFileOps files(reads.rule());

        const stock::EntryResult result = stock::countEntry(request);

        QVERIFY(!result.saved());
        QCOMPARE(TestEnv::bytes(productFilePath(dataRoot())), record);
        QCOMPARE(dialogs.last().message.text,
                 QStringLiteral("A tétel mentése nem sikerült!\r\nA beírt adatok megmaradtak, próbáld újra!"));
    }
};

QTEST_GUILESS_MAIN(TestCountPath)
#include "tst_countpath.moc"
