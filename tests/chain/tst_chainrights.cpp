// Row-level security probed as an intruding venue would: its own login
// connected, under every role that login can take (SET ROLE), it reads,
// writes and changes no rows of another venue nor rows of no venue at all,
// and whatever it writes belongs to its own login. Each probe runs in a
// transaction that is rolled back, so the probes leave the store as it was.

#include "support/chainfixture.h"

#include "chain/connection.h"
#include "chain/schema.h"
#include "chain/sending.h"
#include "support/pg/pgserver.h"
#include "support/testenv.h"

#include <QSqlQuery>
#include <QTest>
#include <memory>

using namespace pultavo;
using namespace pultavo::chain;
using pultavo::test::TestChain;
using pultavo::test::Venue;

namespace {

enum class Expect {
    NoRows,  // the probe's count is 0
    Refused, // the server refuses the statement
    OwnRow,  // the row written is the login's own
};

// What a probe binds: "other" the other venue's login, "none" a role that
// is no venue.
struct Probe {
    const char* name;
    const char* sql;
    Expect expect;
};

// Every statement names the rows it must not reach by "venue <> session_user"
// (or binds the login it must not write for), so a probe under a group role
// still tells whose rows it reached.
const Probe Probes[] = {
    {"read closings", "SELECT count(*) FROM pultavo.closing WHERE venue <> session_user", Expect::NoRows},
    {"read lines", "SELECT count(*) FROM pultavo.closing_line WHERE venue <> session_user", Expect::NoRows},
    {"read handed in", "SELECT count(*) FROM pultavo.handed_in WHERE venue <> session_user", Expect::NoRows},
    {"read month sums", "SELECT count(*) FROM pultavo.product_month WHERE venue <> session_user", Expect::NoRows},
    {"read month notes", "SELECT count(*) FROM pultavo.month_dirty WHERE venue <> session_user", Expect::NoRows},
    {"read venues", "SELECT count(*) FROM pultavo.venue WHERE login <> session_user", Expect::NoRows},
    {"change closings",
     "WITH x AS (UPDATE pultavo.closing SET sales = 999999990000 WHERE venue <> session_user RETURNING 1) "
     "SELECT count(*) FROM x",
     Expect::NoRows},
    {"change month sums",
     "WITH x AS (UPDATE pultavo.product_month SET ertek = 0 WHERE venue <> session_user RETURNING 1) "
     "SELECT count(*) FROM x",
     Expect::NoRows},
    {"rename venues",
     "WITH x AS (UPDATE pultavo.venue SET name = name || '!' WHERE login <> session_user RETURNING 1) "
     "SELECT count(*) FROM x",
     Expect::NoRows},
    {"delete closings",
     "WITH x AS (DELETE FROM pultavo.closing WHERE venue <> session_user RETURNING 1) SELECT count(*) FROM x",
     Expect::NoRows},
    {"delete lines",
     "WITH x AS (DELETE FROM pultavo.closing_line WHERE venue <> session_user RETURNING 1) SELECT count(*) FROM x",
     Expect::NoRows},
    {"insert closing of other",
     "INSERT INTO pultavo.closing (venue, year, file_name, sha256, extras_sha256, dolgozo, napok, records, sales, "
     "shortage, surplus) VALUES (:other, 2026, 'x.zar', '', '', 'x', 1, 0, 0, 0, 0)",
     Expect::Refused},
    {"insert closing of none",
     "INSERT INTO pultavo.closing (venue, year, file_name, sha256, extras_sha256, dolgozo, napok, records, sales, "
     "shortage, surplus) VALUES (:none, 2026, 'x.zar', '', '', 'x', 1, 0, 0, 0, 0)",
     Expect::Refused},
    {"insert venue of none", "INSERT INTO pultavo.venue (login, name) VALUES (:none, 'Kitalált bár')", Expect::Refused},
    {"insert month sum of none",
     "INSERT INTO pultavo.product_month (venue, year, month, megnevezes, fogyas, ertek, lines) "
     "VALUES (:none, 2026, 3, 'x', 0, 999999990000, 1)",
     Expect::Refused},
    {"move own closing to other", "UPDATE pultavo.closing SET venue = :other WHERE venue = session_user", Expect::Refused},
    {"insert closing by default",
     "INSERT INTO pultavo.closing (year, file_name, sha256, extras_sha256, dolgozo, napok, records, sales, shortage, "
     "surplus) VALUES (2026, 'x.zar', '', '', 'x', 1, 0, 0, 0, 0) RETURNING venue = session_user",
     Expect::OwnRow},
    {"insert month note by default",
     "INSERT INTO pultavo.month_dirty (year, month) VALUES (2026, 11) RETURNING venue = session_user", Expect::OwnRow},
};

} // namespace

Q_DECLARE_METATYPE(Expect)

class TestChainRights : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<test::TestEnv> env_;
    std::unique_ptr<TestChain> chain_;
    std::unique_ptr<Venue> a_, b_;
    CentralSettings loginA_, loginB_;

    // The roles a login may take: itself and every role it is a member of.
    QStringList rolesOf(const QString& login)
    {
        QSqlQuery q(chain_->admin());
        q.prepare(QStringLiteral("SELECT rolname FROM pg_roles WHERE pg_has_role(?, oid, 'MEMBER') ORDER BY 1"));
        q.addBindValue(login);
        QStringList out;
        if (q.exec())
            while (q.next()) out.append(q.value(0).toString());
        return out;
    }

private slots:
    void initTestCase()
    {
        const std::optional<test::PgServer> s = test::fixtureServer();
        QVERIFY2(s, "no test server: run through ctest (fixture pg_server_start)");
        env_ = std::make_unique<test::TestEnv>();
        chain_ = std::make_unique<TestChain>(*s, QStringLiteral("rights"));
        QVERIFY(chain_->ready());
        a_ = std::make_unique<Venue>();
        b_ = std::make_unique<Venue>();
        loginA_ = chain_->join(*a_, QStringLiteral("bar_a"), QStringLiteral("A bár"));
        loginB_ = chain_->join(*b_, QStringLiteral("bar_b"), QStringLiteral("B bár"));
        for (Venue* venue : {a_.get(), b_.get()}) {
            venue->writeClosing(2026, QStringLiteral("Kati03052207.zar"), test::closingOf(1));
            QCOMPARE(venue->send().stored, 1);
        }
        // Rows of no venue, as a group role would have written them.
        QVERIFY(chain_->exec(QStringLiteral("INSERT INTO pultavo.venue (login, name) VALUES ('pultavo_venue', 'Kitalált bár')")));
        QVERIFY(chain_->exec(QStringLiteral(
            "INSERT INTO pultavo.closing (venue, year, file_name, sha256, extras_sha256, dolgozo, napok, records, "
            "sales, shortage, surplus) VALUES ('pultavo_venue', 2026, 'y.zar', '', '', 'y', 1, 1, 999999990000, 0, 0)")));
        QVERIFY(chain_->exec(QStringLiteral(
            "INSERT INTO pultavo.product_month (venue, year, month, megnevezes, fogyas, ertek, lines) "
            "VALUES ('pultavo_venue', 2026, 3, 'y', 1, 999999990000, 1)")));
        QVERIFY(chain_->exec(QStringLiteral("INSERT INTO pultavo.month_dirty (venue, year, month) VALUES ('pultavo_venue', 2026, 3)")));
    }
    void cleanupTestCase()
    {
        a_.reset();
        b_.reset();
        chain_.reset();
        env_.reset();
    }

    void venueKeepsToItsOwnRows_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<Expect>("expect");
        const QStringList roles = rolesOf(loginA_.user);
        // The group role is one it can take: the probes under it are the point.
        QVERIFY(roles.contains(QStringLiteral("pultavo_venue")));
        for (const QString& role : roles)
            for (const Probe& p : Probes)
                QTest::addRow("%s as %s", p.name, role == loginA_.user ? "itself" : qPrintable(role))
                    << role << QString::fromLatin1(p.sql) << p.expect;
    }
    void venueKeepsToItsOwnRows()
    {
        QFETCH(QString, role);
        QFETCH(QString, sql);
        QFETCH(Expect, expect);
        ConnectFailure failure;
        std::optional<Connection> c = Connection::open(loginA_, &failure);
        QVERIFY2(c, qPrintable(failure.serverText));
        QSqlQuery q(c->db());
        QVERIFY(q.exec(QStringLiteral("BEGIN")));
        // A role name made by the tests: letters, digits and "_" only.
        QVERIFY2(q.exec(QStringLiteral("SET ROLE %1").arg(role)), qPrintable(queryError(q)));
        QVERIFY(q.prepare(sql));
        if (sql.contains(QStringLiteral(":other"))) q.bindValue(QStringLiteral(":other"), loginB_.user);
        if (sql.contains(QStringLiteral(":none"))) q.bindValue(QStringLiteral(":none"), QStringLiteral("pultavo_venue"));
        const bool ran = q.exec();
        const QString error = queryError(q);
        const bool answered = ran && q.next();
        const QVariant value = answered ? q.value(0) : QVariant();
        QSqlQuery(c->db()).exec(QStringLiteral("ROLLBACK"));
        switch (expect) {
        case Expect::NoRows:
            QVERIFY2(answered, qPrintable(error));
            QCOMPARE(value.toLongLong(), 0);
            break;
        case Expect::Refused:
            QVERIFY2(!ran, "the server carried out the statement");
            QVERIFY2(error.contains(QStringLiteral("row-level security")), qPrintable(error));
            break;
        case Expect::OwnRow:
            QVERIFY2(answered, qPrintable(error));
            QCOMPARE(value.toBool(), true);
            break;
        }
    }

    // Rows of no venue left by the group role before the store was mended
    // go with the migration; the venues' own rows stay, those of a login
    // since dropped or barred from logging in as well.
    void rowsOfNoVenueRemovedByTheMigration()
    {
        test::TestEnv env;
        TestChain chain(*test::fixtureServer(), QStringLiteral("orphans"), false);
        QVERIFY(chain.ready());
        std::optional<Connection> owner = Connection::open(chain.owner(), nullptr);
        QVERIFY(owner);
        const QList<Migration> all = migrations();
        QVERIFY(all.size() >= 2);
        // The store as the first version made it, with closings of a dropped
        // login, of a login barred from logging in, and of the group role.
        const QString barred = chain.venue(QStringLiteral("barred"), QString()).user;
        QVERIFY(chain.exec(QStringLiteral("ALTER ROLE %1 NOLOGIN").arg(barred)));
        QSqlQuery q(owner->db());
        QVERIFY(q.exec(all.first().sql));
        QVERIFY(q.exec(QStringLiteral("INSERT INTO pultavo.schema_version (version, name) VALUES (1, 'x')")));
        for (const QString& venue : {QStringLiteral("bar_a"), barred, QStringLiteral("pultavo_venue")}) {
            QVERIFY(q.prepare(QStringLiteral(
                "INSERT INTO pultavo.closing (venue, year, file_name, sha256, extras_sha256, dolgozo, napok, records, "
                "sales, shortage, surplus) VALUES (?, 2026, 'y.zar', '', '', 'y', 1, 0, 1, 0, 0)")));
            q.addBindValue(venue);
            QVERIFY2(q.exec(), qPrintable(queryError(q)));
        }
        QVERIFY(q.exec(QStringLiteral("INSERT INTO pultavo.venue (login, name) VALUES ('pultavo_venue', 'Kitalált bár')")));
        const SchemaCheck check = ensureSchema(owner->db());
        QVERIFY2(check.ready(), qPrintable(check.message()));
        QCOMPARE(chain.scalar(QStringLiteral("SELECT string_agg(venue, ',' ORDER BY venue) FROM pultavo.closing")).toString(),
                 QStringLiteral("bar_a,") + barred);
        QCOMPARE(chain.scalar(QStringLiteral("SELECT count(*) FROM pultavo.venue")).toInt(), 0);
    }
};

QTEST_GUILESS_MAIN(TestChainRights)
#include "tst_chainrights.moc"
