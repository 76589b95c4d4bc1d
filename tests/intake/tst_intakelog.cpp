// The intake log: the cells of its rows, the sort by a column's text, the
// load of Vetelez.dat and the delete with its question.

#include "intake/intakelog.h"

#include "core/oledate.h"
#include "core/paths.h"
#include "core/recordfile.h"
#include "support/failingfileops.h"
#include "support/scripteddialogs.h"
#include "support/testenv.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

using namespace pultavo;
using namespace pultavo::intake;
using namespace pultavo::test;

namespace {

// Builds one log record. The quantity is multiplied by Currency::Scale and the cast cuts off what
// is left of a fraction, so a test quantity should come out whole after scaling, as 12.5 does. The
// default time is null, which QDateTime turns into midnight of 5 March 2026.
VetelezesRekord logged(const QString& name, double quantity, QDateTime at = QDateTime(QDate(2026, 3, 5), QTime()))
{
    VetelezesRekord r;
    r.Megnevezes = name;
    r.Egyseg = QStringLiteral("üveg");
    r.Vetelezes = Currency::fromRaw(std::int64_t(quantity * Currency::Scale));
    r.VetelezesDatum = toOleDate(at);
    return r;
}

// Asks dataRoot() afresh on every call, so the path follows the environment installed at that
// moment. A test that installs a second one must keep the earlier path itself.
QString logPath() { return dataRoot().inWorkingDir(QStringLiteral("Vetelez.dat")); }

// The records are joined end to end with no header or separator, so a record's place in the file
// is all that gives it its number.
void writeLog(const QList<VetelezesRekord>& recs)
{
    QByteArray bytes;
    for (const VetelezesRekord& r : recs) bytes.append(r.toBytes());
    TestEnv::writeBytes(logPath(), bytes);
}

// A column's texts of the records in a showing order (record order when none is given).
QStringList column(const LogRecords& records, int c, QList<int> order = {})
{
    // An empty order counts as none given, so the records are then listed from the first to the
    // last.
    if (order.isEmpty())
        for (int i = 0; i < records.size(); ++i) order.append(i);
    QStringList out;
    // The number handed to cellText is the record's place in the file counted from 1, not its
    // place in the showing order. That is what lets the record column reveal how a sort moved the
    // rows.
    for (int i : order) out << cellText(records.at(i), i + 1, c);
    return out;
}

} // namespace

class TestIntakeLog : public QObject {
    Q_OBJECT

    std::unique_ptr<TestEnv> env_;

private slots:
    void init() { env_ = std::make_unique<TestEnv>(); }
    // Destroys the environment before the next init() builds one. Without it the assignment there
    // would construct the new environment while the old one still stood.
    void cleanup() { env_.reset(); }

    void cells_data()
    {
        QTest::addColumn<double>("quantity");
        QTest::addColumn<QString>("shown");
        // "12,50" has five characters, so four blanks go in front to make nine.
        QTest::newRow("padded to 9") << 12.5 << "    12,50";
        QTest::newRow("grouped") << 1234.0 << " 1 234,00";
        QTest::newRow("zero is blank") << 0.0 << "         ";
        QTest::newRow("10 characters stay unpadded and whole") << 123456.0 << "123 456,00";
    }
    void cells()
    {
        QFETCH(double, quantity);
        // The name goes in with blanks on both sides and has to come out trimmed. The 7 is just
        // the record number passed in, which the last comparison expects back as text.
        const Row row = buildRow(logged(QStringLiteral("  Sör  "), quantity), 7);
        QCOMPARE(row.cells[ColMegnevezes], QStringLiteral("Sör"));
        QCOMPARE(row.cells[ColEgyseg], QStringLiteral("üveg"));
        QTEST(row.cells[ColVetelezve], "shown");
        QCOMPARE(row.cells[ColDatum], QStringLiteral("2026.03.05"));
        QCOMPARE(row.cells[ColRec], QStringLiteral("7"));
    }

    // The records of cells() stand at midnight and show the date alone; a time other than midnight
    // is added after it.
    void dateWithTimeOfDay()
    {
        const Row row = buildRow(logged(QStringLiteral("a"), 1, QDateTime(QDate(2026, 3, 5), QTime(14, 30))), 1);
        QCOMPARE(row.cells[ColDatum], QStringLiteral("2026.03.05 14:30"));
    }

    void sortByText_data()
    {
        QTest::addColumn<int>("sortColumn");
        QTest::addColumn<QStringList>("recs");
        // Records 1..10: names j, i, ..., a with quantities 10, 9, ..., 1 (record 4 holds 0).
        QTest::newRow("by name") << int(ColMegnevezes)
                                 << QStringList{"10", "9", "8", "7", "6", "5", "4", "3", "2", "1"};
        // Blanks sort before digits, so the padding makes the text order follow the size: "
        // 9,00" comes before "    10,00". Record 4 is all blanks and leads, then record 10 with
        // quantity 1, up to record 1 with 10.
        QTest::newRow("padded quantities by size, blank first")
            << int(ColVetelezve) << QStringList{"4", "10", "9", "8", "7", "6", "5", "3", "2", "1"};
        // Compared as text, "10" falls between "1" and "2".
        QTest::newRow("record numbers in the order given") << int(ColRec)
                                                 << QStringList{"1", "10", "2", "3", "4", "5", "6", "7", "8", "9"};
    }
    void sortByText()
    {
        QFETCH(int, sortColumn);
        QList<VetelezesRekord> recs;
        for (int i = 1; i <= 10; ++i)
            recs.append(logged(QString(QChar(u'j' - (i - 1))), i == 4 ? 0 : 11 - i));
        // A comparison that minds the case would put "J" before "a" and record 1 first in the
        // order by name, where the expected list has it last.
        recs[0].Megnevezes = QStringLiteral("J"); // the case does not count
        const LogRecords log(TypedRecordFile<VetelezesRekord>::image(recs));
        QList<int> order;
        for (int i = 0; i < recs.size(); ++i) order.append(i);
        // The plain text order here; the window sorts in the Hungarian order.
        const CellLess byText = [](const QString& a, const QString& b) {
            return QString::compare(a, b, Qt::CaseInsensitive) < 0;
        };
        // Rearranges the indexes in place and leaves the records where they are, so the order has
        // to hold every index beforehand.
        sortOrder(log, order, sortColumn, byText);
        QTEST(column(log, ColRec, order), "recs");
        sortOrder(log, order, sortColumn, byText); // a second click keeps the order
        QTEST(column(log, ColRec, order), "recs");
    }

    void loadListsEveryRecord()
    {
        writeLog({logged(QStringLiteral("a"), 1), logged(QStringLiteral("b"), 0), logged(QStringLiteral("c"), 3)});
        // A record cut short by a write that never finished is no record.
        TestEnv::writeBytes(logPath(), TestEnv::bytes(logPath()) + logged(QStringLiteral("d"), 4).toBytes().left(20));
        ScriptedDialogs dialogs;
        const Loaded l = load(env_->root());
        QVERIFY(l.ok);
        QCOMPARE(column(l.records, ColMegnevezes), QStringList({"a", "b", "c"}));
        QCOMPARE(column(l.records, ColRec), QStringList({"1", "2", "3"}));
        QCOMPARE(column(l.records, ColVetelezve), QStringList({"     1,00", "         ", "     3,00"}));
    }

    void missingLogIsEmptyAndCreated()
    {
        // No message is expected here: a missing log is an ordinary start, answered with no
        // records and a new file.
        ScriptedDialogs dialogs;
        const Loaded l = load(env_->root());
        QVERIFY(l.ok);
        QVERIFY(l.records.isEmpty());
        QVERIFY(QFileInfo(logPath()).isFile());
    }

    void unreadableLogIsReported()
    {
        // A directory under the log's name cannot be read as a file whatever rights the user
        // running the test has.
        QVERIFY(QDir(env_->workingDir()).mkdir(QStringLiteral("Vetelez.dat")));
        // load() is not handed this object, yet its message arrives here, so the object has to
        // exist before the call.
        ScriptedDialogs dialogs;
        dialogs.expectMessage(Answer::Ok);
        const Loaded l = load(env_->root());
        QVERIFY(!l.ok);
        QCOMPARE(dialogs.last().message.title, QStringLiteral("! H I B A ! "));
    }

    void deleting_data()
    {
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<bool>("present");
        QTest::addColumn<bool>("deleted");
        QTest::newRow("yes") << Answer::Yes << true << true;
        QTest::newRow("no") << Answer::No << true << false;
        // The question is still asked when there is no file, and a yes then succeeds with nothing
        // to remove.
        QTest::newRow("already missing counts as deleted") << Answer::Yes << false << true;
    }
    void deleting()
    {
        QFETCH(Answer, answer);
        QFETCH(bool, present);
        QFETCH(bool, deleted);
        if (present) writeLog({logged(QStringLiteral("a"), 1)});
        ScriptedDialogs dialogs;
        dialogs.expectMessage(answer);
        QCOMPARE(deleteAll(env_->root(), dialogs), deleted);
        const MessageRequest& m = dialogs.last().message;
        QCOMPARE(m.title, QStringLiteral(" TÖRLÉS "));
        QCOMPARE(m.buttons, Buttons::YesNo);
        QCOMPARE(m.icon, Icon::Question);
        QCOMPARE(m.text, QStringLiteral("Biztos törölhető az adatállomány?\r\n\r\n"));
        // The file should remain just when it was there and was not deleted: true for the "no"
        // row, false for the other two.
        QCOMPARE(QFileInfo::exists(logPath()), present && !deleted);
    }

    // The log read and deleted is the one of the root given, whatever root
    // the process has installed since.
    void theRootGivenIsTheOneUsed()
    {
        writeLog({logged(QStringLiteral("a"), 1)});
        // Taken before the second environment is installed, since logPath() answers for that one
        // afterwards.
        const QString mine = logPath();
        const DataRoot root = env_->root();
        TestEnv installed;
        // If both environments shared a path, the checks below would pass whichever root was used.
        QVERIFY(logPath() != mine);
        ScriptedDialogs dialogs;
        QCOMPARE(column(load(root).records, ColMegnevezes), QStringList({"a"}));
        dialogs.expectMessage(Answer::Yes);
        QVERIFY(deleteAll(root, dialogs));
        QVERIFY(!QFileInfo::exists(mine));
    }

    void failedDeleteIsReportedAndKeepsTheLog()
    {
        writeLog({logged(QStringLiteral("a"), 1)});
        const QByteArray before = TestEnv::bytes(logPath());
        ScriptedDialogs dialogs;
        // Two answers in the order they are needed: yes to the question, then OK to the error
        // message that follows the failed delete.
        dialogs.expectMessage(Answer::Yes).expectMessage(Answer::Ok);
        // Created after the log is written and its bytes are kept, so the setup still runs on the
        // working file layer.
        FailingFileOps ops(1);
        QVERIFY(!deleteAll(env_->root(), dialogs));
        QCOMPARE(dialogs.last().message.title, QStringLiteral("! H I B A ! "));
        // The failing file layer fails as a disk input/output error does.
        QVERIFY(dialogs.last().message.text.endsWith(QStringLiteral("PR. Hibakód :     68\r\n")));
        // Compares the content and not just the existence, so a log emptied or shortened by the
        // failed attempt would show.
        QCOMPARE(TestEnv::bytes(logPath()), before);
    }
};

QTEST_GUILESS_MAIN(TestIntakeLog)
#include "tst_intakelog.moc"
