// An insert, a delete and a user compaction under a failing or dying file
// layer: whichever change or read fails, and wherever the process ends (the
// power cut losing what was not synced), the file is as it was before or as
// it is after, never in between; and an operation that left the file as
// before never reports success.

#include "access/users.h"
#include "core/fileops.h"
#include "core/productfile.h"
#include "filefixture.h"
#include "support/failingfileops.h"

#include <QTest>

#include <sys/wait.h>
#include <unistd.h>

using namespace pultavo;
using namespace pultavo::test;

namespace {

enum class Operation { Delete, Compact };

struct Scenario {
    QString file;       // the file the operation changes
    QByteArray before;  // its bytes before
    QByteArray after;   // its bytes after a successful run
    std::function<bool()> run;
};

QByteArray userImage(const QList<FelhasznaloRekord>& recs)
{
    QByteArray out;
    for (const auto& r : recs) out.append(r.toBytes());
    return out;
}

// Writes the starting file and tells what the operation should make of it.
Scenario prepare(Operation op)
{
    Scenario s;
    switch (op) {
    case Operation::Delete:
        s.file = productFilePath(dataRoot());
        s.before = productImage({"A", "B", "C"});
        s.after = productImage({"A", "C"});
        s.run = [] { return removeProduct(dataRoot(), 2).ok(); };
        break;
    case Operation::Compact: {
        const auto admin = user("Admin", 979), u2 = user("Anna", 2), u3 = user("Bela", 3), u4 = user("Cili", 4);
        s.file = access::usersFilePath(dataRoot());
        s.before = userImage({admin, u2, u3, u4});
        s.after = userImage({admin, u3, u4});
        s.run = [] { return access::compactUsers(dataRoot(), 2).ok(); };
        break;
    }
    }
    TestEnv::writeBytes(s.file, s.before);
    return s;
}

// More calls than any of the operations makes: a loop that reaches it means
// the operation never got to succeed.
constexpr int MaxCalls = 50;

} // namespace

Q_DECLARE_METATYPE(Operation)
Q_DECLARE_METATYPE(FailingFileOps::Mode)

class TestFaultInjection : public QObject {
    Q_OBJECT

private slots:
    void failingNthChange_data()
    {
        QTest::addColumn<Operation>("op");
        QTest::newRow("delete") << Operation::Delete;
        QTest::newRow("compact users") << Operation::Compact;
    }
    void failingNthChange()
    {
        QFETCH(Operation, op);
        int n = 1;
        for (; n < MaxCalls; ++n) {
            TestEnv env;
            const Scenario s = prepare(op);
            bool ok;
            int calls;
            {
                FailingFileOps ops(n);
                ok = s.run();
                calls = ops.calls();
            }
            const QByteArray now = TestEnv::bytes(s.file);
            if (calls < n) { // the Nth change never came: the operation ran clean
                QVERIFY(ok);
                QCOMPARE(now, s.after);
                break;
            }
            const QByteArray label = "failing change " + QByteArray::number(n);
            QVERIFY2(now == s.before || now == s.after, label);
            if (now == s.before) {
                QVERIFY2(!ok, label);
                // What the failed run left behind does not spoil a retry.
                QVERIFY2(s.run(), label);
                QVERIFY2(TestEnv::bytes(s.file) == s.after, label);
            }
        }
        QVERIFY2(n > 1, "no change was ever made to fail");
        QVERIFY(n < MaxCalls);
    }

    // Reads come before the writes: a read that fails or falls short must
    // never be written back as a shorter file.
    void failingNthRead_data()
    {
        QTest::addColumn<Operation>("op");
        QTest::addColumn<FailingFileOps::Mode>("mode");
        QTest::newRow("delete, read error") << Operation::Delete << FailingFileOps::Mode::ReadError;
        QTest::newRow("delete, short read") << Operation::Delete << FailingFileOps::Mode::ShortRead;
        QTest::newRow("compact, read error") << Operation::Compact << FailingFileOps::Mode::ReadError;
        QTest::newRow("compact, short read") << Operation::Compact << FailingFileOps::Mode::ShortRead;
    }
    void failingNthRead()
    {
        QFETCH(Operation, op);
        QFETCH(FailingFileOps::Mode, mode);
        int n = 1;
        for (; n < MaxCalls; ++n) {
            TestEnv env;
            const Scenario s = prepare(op);
            bool ok;
            int reads;
            {
                FailingFileOps ops(n, mode);
                ok = s.run();
                reads = ops.reads();
            }
            const QByteArray now = TestEnv::bytes(s.file);
            if (reads < n) { // the Nth read never came
                QVERIFY(ok);
                QCOMPARE(now, s.after);
                break;
            }
            const QByteArray label = "failing read " + QByteArray::number(n);
            QVERIFY2(ok ? now == s.after : now == s.before, label);
        }
        QVERIFY2(n > 1, "no read was ever made to fail");
        QVERIFY(n < MaxCalls);
    }

    void processDyingAtNthChange_data()
    {
        QTest::addColumn<Operation>("op");
        QTest::addColumn<FailingFileOps::Mode>("mode");
        QTest::addColumn<bool>("powerCut");
        const QList<std::pair<const char*, Operation>> ops{
            {"delete", Operation::Delete}, {"compact", Operation::Compact}};
        for (const auto& [name, op] : ops) {
            const QByteArray n(name);
            QTest::newRow(n + ", killed") << op << FailingFileOps::Mode::Die << false;
            QTest::newRow(n + ", torn write") << op << FailingFileOps::Mode::DieTorn << false;
            QTest::newRow(n + ", power cut") << op << FailingFileOps::Mode::Die << true;
            QTest::newRow(n + ", power cut in a write") << op << FailingFileOps::Mode::DieTorn << true;
        }
    }
    void processDyingAtNthChange()
    {
        QFETCH(Operation, op);
        QFETCH(FailingFileOps::Mode, mode);
        QFETCH(bool, powerCut);
        int n = 1;
        for (; n < MaxCalls; ++n) {
            TestEnv env;
            const Scenario s = prepare(op);
            const pid_t child = ::fork();
            QVERIFY(child >= 0);
            if (child == 0) {
                FailingFileOps ops(n, mode);
                ops.setPowerLoss(powerCut);
                const bool ok = s.run();
                // The power goes right after a run that ended.
                if (powerCut) ops.cutPower();
                ::_exit(ok ? 0 : 1);
            }
            int status = 0;
            QCOMPARE(::waitpid(child, &status, 0), child);
            QVERIFY(WIFEXITED(status));
            const int code = WEXITSTATUS(status);
            const QByteArray now = TestEnv::bytes(s.file);
            if (code == 0) { // ran to its end before the Nth change
                QCOMPARE(now, s.after);
                break;
            }
            const QByteArray label = "died at change " + QByteArray::number(n);
            QVERIFY2(code == FailingFileOps::DiedExitCode, label);
            QVERIFY2(now == s.before || now == s.after, label);
            if (now == s.before) {
                // The next run starts from whatever the dead one left behind.
                QVERIFY2(s.run(), label);
                QVERIFY2(TestEnv::bytes(s.file) == s.after, label);
            }
        }
        QVERIFY2(n > 1, "no change was ever made to fail");
        QVERIFY(n < MaxCalls);
    }
};

QTEST_GUILESS_MAIN(TestFaultInjection)
#include "tst_faultinjection.moc"
