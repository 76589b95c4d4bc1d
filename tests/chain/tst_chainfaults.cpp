// The central send under a failing disk: every file call of a send fails in
// turn, once or for good from there on (the settings are read before, as
// the sender reads them and tells their own failure). Whatever fails, the send tells as
// stored, replaced and marked exactly what the server took; it says that
// every closing went only when the server holds each one as the venue has
// it; no closing reaches the server with its cash totals lost to a failed
// read; the venue's record of the store (for counting while the server is
// away) never hides what waits; and the next send, on a sound disk,
// finishes the work.

#include "support/chainfixture.h"

#include "chain/localclosings.h"
#include "chain/sending.h"
#include "chain/sidefiles.h"
#include "closing/handedin.h"
#include "support/builders.h"
#include "support/failingfileops.h"
#include "support/pg/pgserver.h"
#include "support/testenv.h"

#include <QSqlQuery>
#include <QTest>
#include <memory>

using namespace pultavo;
using namespace pultavo::chain;
using pultavo::test::closingOf;
using pultavo::test::cur;
using pultavo::test::FailingFileOps;
using pultavo::test::TestChain;
using pultavo::test::Venue;

namespace {

// The venue's live closings in the store, as their fingerprints.
SentState storeOf(TestChain& chain, const QString& login)
{
    SentState out;
    QSqlQuery q(chain.admin());
    q.prepare(QStringLiteral("SELECT year, file_name, sha256, extras_sha256 FROM pultavo.closing "
                             "WHERE venue = ? AND deleted_at IS NULL"));
    q.addBindValue(login);
    if (q.exec())
        while (q.next())
            out.insert({q.value(0).toInt(), q.value(1).toString()}, {q.value(2).toByteArray(), q.value(3).toByteArray()});
    return out;
}

// The venue's closings as a sound disk gives them.
SentState localOf(const Venue& venue)
{
    SentState out;
    for (const LocalClosing& c : scanLocal(venue.root(), *readExtras(venue.root())).closings) out.insert(c.key, c.fingerprint);
    return out;
}

// A venue that sent two closings, then made a third (with its cash and
// handed-in cash), changed one and deleted the other: the send under test
// stores, replaces and marks one each.
struct Scene {
    Venue venue;
    CentralSettings login;
    SentState before; // the store before the send under test

    Scene(TestChain& chain, int n)
    {
        login = chain.join(venue, QStringLiteral("bar_%1").arg(n), QStringLiteral("Bár %1").arg(n));
        const ClosingKey a = venue.writeClosing(2026, QStringLiteral("Kati03012200.zar"), closingOf(1));
        const ClosingKey b = venue.writeClosing(2026, QStringLiteral("Zoli03022200.zar"), closingOf(2));
        recordClosingCash(venue.root(), a, {1000, 200, 0});
        recordClosingCash(venue.root(), b, {500, 0, 30});
        if (venue.send().status != SendResult::Done) qWarning("the first send failed");
        before = storeOf(chain, login.user);
        const ClosingKey c = venue.writeClosing(2026, QStringLiteral("Kati03032200.zar"), closingOf(3));
        recordClosingCash(venue.root(), c, {700, 100, 10});
        closing::appendHandedIn(venue.root(), {2026, c.fileName, QStringLiteral("Kati"), cur(9000), 8800, 46087.9});
        venue.writeClosing(2026, b.fileName, closingOf(7));
        venue.removeClosing(a);
    }
};

} // namespace

class TestChainFaults : public QObject {
    Q_OBJECT
private:
    test::PgServer server_;

private slots:
    void initTestCase()
    {
        const std::optional<test::PgServer> s = test::fixtureServer();
        QVERIFY2(s, "no test server: run through ctest (fixture pg_server_start)");
        server_ = *s;
    }

    void everyFileCallFails_data()
    {
        QTest::addColumn<bool>("reads");   // reads fail, or changes
        QTest::addColumn<bool>("forGood"); // and every later one of the kind too
        QTest::newRow("a read, once") << true << false;
        QTest::newRow("a read, for good") << true << true;
        QTest::newRow("a change, once") << false << false;
        QTest::newRow("a change, for good") << false << true;
    }
    void everyFileCallFails()
    {
        QFETCH(bool, reads);
        QFETCH(bool, forGood);
        test::TestEnv env;
        TestChain chain(server_, QStringLiteral("faults"));
        QVERIFY(chain.ready());
        int scenes = 0;
        int total = 0;
        {
            Scene clean(chain, ++scenes);
            const FailingFileOps counting;
            const SendResult r = clean.venue.send(clean.login);
            QCOMPARE(r.status, SendResult::Done);
            QCOMPARE(r.stored + r.replaced + r.deleted, 3);
            total = reads ? counting.reads() : counting.calls();
        }
        QVERIFY(total >= 3);
        bool sawFailure = false;
        for (int n = 1; n <= total; ++n) {
            Scene scene(chain, ++scenes);
            QCOMPARE(scene.before.size(), 2);
            SendResult r;
            {
                const FailingFileOps ops([=](const FailingFileOps::Call& call) -> std::optional<FailingFileOps::Mode> {
                    if (call.isRead() != reads || (forGood ? call.number < n : call.number != n)) return std::nullopt;
                    return reads ? FailingFileOps::Mode::ReadError : FailingFileOps::Mode::Fail;
                });
                r = scene.venue.send(scene.login);
            }
            const QString where = QStringLiteral("call %1 of %2: %3").arg(n).arg(total).arg(statusText(r));
            const SentState now = storeOf(chain, scene.login.user);
            const SentState local = localOf(scene.venue);
            int stored = 0, replaced = 0, deleted = 0;
            for (auto it = now.cbegin(); it != now.cend(); ++it) {
                if (!scene.before.contains(it.key())) ++stored;
                else if (scene.before.value(it.key()) != it.value()) ++replaced;
                // What the store took is what the venue has, cash and all.
                if (scene.before.value(it.key()) != it.value())
                    QVERIFY2(local.value(it.key()) == it.value(), qPrintable(where + u' ' + it.key().fileName));
            }
            for (auto it = scene.before.cbegin(); it != scene.before.cend(); ++it)
                if (!now.contains(it.key())) ++deleted;
            QCOMPARE(r.stored, stored);
            QCOMPARE(r.replaced, replaced);
            QCOMPARE(r.deleted, deleted);
            QVERIFY2(!allSent(r) || now == local, qPrintable(where));
            if (!allSent(r)) sawFailure = true;

            // A sound disk: the next send finishes it, and what it does was
            // told as waiting or unreadable; while the server is away the
            // venue's own record never counts less than waits.
            const int offline = scene.venue.waiting();
            const SendResult next = scene.venue.send();
            QVERIFY2(offline >= next.stored + next.replaced + next.deleted, qPrintable(where));
            QVERIFY2(allSent(next), qPrintable(where + u' ' + statusText(next)));
            QCOMPARE(storeOf(chain, scene.login.user), local);
            QVERIFY2(next.stored + next.replaced + next.deleted <= r.waiting + r.unreadable
                         || r.status == SendResult::LocalError,
                     qPrintable(where));
        }
        // A failed read always shows; a failed change touches the venue's
        // record of the store alone, never what the send tells.
        QCOMPARE(sawFailure, reads);
    }
};

QTEST_GUILESS_MAIN(TestChainFaults)
#include "tst_chainfaults.moc"
