// A venue whose central server is away: the closings wait, the status line
// says how many, and the next send after the server is back sends them
// all. A server without TLS is refused when TLS is required. The server is
// the test's own, stopped and started by it.

#include "support/chainfixture.h"

#include "chain/connection.h"
#include "chain/sending.h"
#include "core/dialogs.h"
#include "support/pg/pgserver.h"
#include "support/testenv.h"

#include <QTest>
#include <memory>

using namespace pultavo;
using namespace pultavo::chain;
using pultavo::test::TestChain;
using pultavo::test::Venue;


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
