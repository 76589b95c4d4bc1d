// A venue whose central server is away: the closings wait, the status line
// says how many, and the next send after the server is back sends them
// all. A server that crashes in the middle of a send: only what it kept is
// told as sent. A server without TLS is refused when TLS is required. The
// server is the test's own, stopped, started and crashed by it.

#include "support/chainfixture.h"

#include "chain/connection.h"
#include "chain/sending.h"
#include "core/dialogs.h"
#include "support/pg/pgserver.h"
#include "support/testenv.h"

#include <QTest>
#include <cerrno>
#include <csignal>
#include <memory>

using namespace pultavo;
using namespace pultavo::chain;
using pultavo::test::TestChain;
using pultavo::test::Venue;

namespace {

// A process of the server, as its superuser sees it (0 when there is none).
int serverProcess(TestChain& chain, const QString& column, const QString& value)
{
    return chain.scalar(QStringLiteral("SELECT pid FROM pg_stat_activity WHERE %1 = ? LIMIT 1").arg(column), {value}).toInt();
}

bool ended(int pid) { return ::kill(pid, 0) != 0 && errno == ESRCH; }

} // namespace


class TestChainOffline : public QObject {
    Q_OBJECT
private:
    test::PrivateServer server_;

private slots:
    void initTestCase() { QVERIFY(server_.start()); }

    void backlogSentWhenServerIsBack()
    {
        test::TestEnv env;
        auto chain = std::make_unique<TestChain>(server_.server(), QStringLiteral("offline"));
        QVERIFY(chain->ready());
        Venue venue;
        const CentralSettings s = chain->venue(QStringLiteral("bar_a"), QStringLiteral("A bár"));
        venue.join(s);
        venue.writeClosing(2026, QStringLiteral("Kati03012200.zar"), test::closingOf(3));
        QCOMPARE(venue.send(s).stored, 1);

        QVERIFY(server_.stop());
        venue.writeClosing(2026, QStringLiteral("Zoli03022200.zar"), test::closingOf(4));
        venue.writeClosing(2026, QStringLiteral("Kati03032200.zar"), test::closingOf(5));
        SendResult r = venue.send(s);
        QCOMPARE(r.status, SendResult::Offline);
        QCOMPARE(r.waiting, 2);
        QCOMPARE(r.problem, QStringLiteral("A központi kiszolgáló nem érhető el: ") + s.host + u':' + QString::number(s.port)
                                + Crlf + Crlf
                                + QStringLiteral("A zárások itt megmaradnak, és a következő küldéskor mennek el.") + Crlf);
        QCOMPARE(statusText(r), QStringLiteral("Központ nem érhető el – 2 zárás vár küldésre"));
        QCOMPARE(venue.waiting(), 2);
        // A closing deleted meanwhile waits too: its mark goes with the backlog.
        venue.removeClosing({2026, QStringLiteral("Kati03012200.zar")});
        QCOMPARE(venue.waiting(), 3);

        QVERIFY(server_.start());
        QCOMPARE(server_.server().port, s.port); // back where it was
        r = venue.send(s);
        QCOMPARE(r.status, SendResult::Done);
        QCOMPARE(r.stored, 2);
        QCOMPARE(r.deleted, 1);
        QCOMPARE(r.waiting, 0);
        QCOMPARE(venue.waiting(), 0);
        QVERIFY(chain->reconnect());
        QCOMPARE(chain->scalar(QStringLiteral("SELECT count(*) FROM pultavo.closing WHERE deleted_at IS NULL")).toInt(), 2);
    }

    // The closings of a send commit without waiting for the disk, but for
    // the last. The server crashes before the log of the earlier ones was
    // written out (its log writer held still, so that they certainly are
    // not): what the send tells as stored is what the server kept, and the
    // rest waits; the next send stores it.
    void crashTellsOnlyWhatTheServerKept()
    {
        test::TestEnv env;
        auto chain = std::make_unique<TestChain>(server_.server(), QStringLiteral("crash"));
        QVERIFY(chain->ready());
        Venue venue;
        const CentralSettings s = chain->join(venue, QStringLiteral("bar_a"), QStringLiteral("A bár"));
        for (int i = 1; i <= 3; ++i)
            venue.writeClosing(2026, QStringLiteral("Kati030%12200.zar").arg(i), test::closingOf(i));
        const int logWriter = serverProcess(*chain, QStringLiteral("backend_type"), QStringLiteral("walwriter"));
        QVERIFY(logWriter > 0);
        QCOMPARE(::kill(logWriter, SIGSTOP), 0);
        SendHooks hooks;
        int seen = 0;
        hooks.inTransaction = [&](const ClosingKey&) {
            if (++seen != 3) return;
            const int backend = serverProcess(*chain, QStringLiteral("usename"), s.user);
            QVERIFY(backend > 0);
            // A server process killed: the server ends every other one and starts afresh.
            QCOMPARE(::kill(logWriter, SIGKILL), 0);
            QTRY_VERIFY_WITH_TIMEOUT(ended(backend), 60000);
        };
        const SendResult r = venue.send(s, hooks);
        QCOMPARE(seen, 3);
        QCOMPARE(r.status, SendResult::Offline);
        QTRY_VERIFY_WITH_TIMEOUT(chain->reconnect(), 60000);
        const int held = chain->scalar(QStringLiteral("SELECT count(*) FROM pultavo.closing")).toInt();
        QCOMPARE(r.stored, held);
        QCOMPARE(r.held, held);
        QCOMPARE(r.waiting, 3 - held);
        QCOMPARE(venue.waiting(), 3 - held);
        QVERIFY(!statusText(r).contains(QStringLiteral("minden zárás elküldve")));

        const SendResult again = venue.send(s);
        QCOMPARE(again.status, SendResult::Done);
        QCOMPARE(again.stored, 3 - held);
        QCOMPARE(chain->scalar(QStringLiteral("SELECT count(*) FROM pultavo.closing")).toInt(), 3);
    }

    void tlsRequiredButNotOffered()
    {
        test::TestEnv env;
        TestChain chain(server_.server(), QStringLiteral("notls"));
        QVERIFY(chain.ready());
        CentralSettings s = chain.venue(QStringLiteral("bar_a"), QStringLiteral("A bár"));
        std::optional<Connection> plain = Connection::open(s, nullptr);
        QVERIFY(plain);
        QVERIFY(!plain->usesTls());
        s.tls = true;
        ConnectFailure failure;
        QVERIFY(!Connection::open(s, &failure));
        QCOMPARE(failure.kind, ConnectFailure::TlsRequired);
        QCOMPARE(failure.message(s), QStringLiteral("A központi kiszolgáló (") + s.host + u':' + QString::number(s.port)
                                         + QStringLiteral(") nem kínál titkosított kapcsolatot (TLS),") + Crlf
                                         + QStringLiteral("a beállítás pedig megköveteli.") + Crlf);
    }
};

QTEST_GUILESS_MAIN(TestChainOffline)
#include "tst_chainoffline.moc"
