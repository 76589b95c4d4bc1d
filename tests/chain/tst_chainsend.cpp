// Sending closings to a real PostgreSQL server (the tests' own): each
// closing once, however often sent; a local deletion or change carried over
// and never duplicated; a connection cut inside a closing's transaction
// leaving nothing of it; one venue unable to read or change another's rows;
// a wrong login refused with a Hungarian message and nothing kept of the
// password; the report's sums equal to the sums of the closing files.

#include "support/chainfixture.h"

#include "chain/connection.h"
#include "chain/report.h"
#include "chain/schema.h"
#include "chain/sending.h"
#include "chain/sidefiles.h"
#include "closing/handedin.h"
#include "closing/shiftaccount.h"
#include "core/dialogs.h"
#include "support/pg/pgserver.h"
#include "support/testenv.h"

#include <QDirIterator>
#include <QProcess>
#include <QTemporaryDir>
#include <QSqlQuery>
#include <QTest>
#include <memory>

using namespace pultavo;
using namespace pultavo::chain;
using pultavo::test::closingOf;
using pultavo::test::product;
using pultavo::test::TestChain;
using pultavo::test::Venue;

namespace {

// The optional from fromDouble is dereferenced unchecked, so pass only amounts a Currency can
// hold. Its raw() value is what the central columns are compared with, as cur(40).raw() is with a
// line's fogyas.
Currency cur(double v) { return *Currency::fromDouble(v); }

// Names the server must keep as they are, however an array literal would
// read them.
const QStringList AwkwardNames = {QStringLiteral("Sör \"Arany\""), QStringLiteral("Back\\slash"),
                                  QStringLiteral("{kapcsos},vessző"), QStringLiteral("NULL"),
                                  QStringLiteral("Őszibarack ű"), QString()};

// One record per awkward name, in list order, so that rec order on the server gives the list back.
// The last name is a null QString; it compares equal to an empty one, so the test does not depend
// on which of the two the database returns.
QList<ZarasRekord> awkwardClosing()
{
    QList<ZarasRekord> records;
    // The figures vary with i so that no two records are alike: i = 1 gives 11, 5, 4, 200 and 3, i
    // = 2 gives 12, 5, 5, 300 and 0. The last argument is 3 for three of the six records, and
    // sentOnceAndOnlyOnce expects three dated lines from this closing.
    for (int i = 0; i < AwkwardNames.size(); ++i)
        records.append(product(AwkwardNames.at(i), 10 + i, 5, 5 - (i % 2), 100 * (i + 1), i % 2 ? 3 : 0));
    return records;
}

// The server ends the login's connection, as a network or a server failure would.
void cut(TestChain& chain, const CentralSettings& login)
{
    // The statement goes over the chain fixture's own connection, so the one being cut needs no
    // part in it. PostgreSQL only signals the backend here; the sender learns of the loss at a
    // later statement of its own. No matching backend is not an error either, so a caller has to
    // check that its send really ended Offline.
    QVERIFY(chain.exec(QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE usename = ?"),
                       {login.user}));
}

// Reads the store through the chain fixture, not through a venue's login, so rows of several
// venues are counted together. An SQL NULL, such as a sum over no rows, comes back as 0 through
// QVariant.
qint64 count(TestChain& c, const QString& sql, const QVariantList& values = {})
{
    return c.scalar(sql, values).toLongLong();
}

} // namespace

// The tests share one PostgreSQL server, but each makes a TestChain under a short name of its own
// and one or more Venues with closing files on disk. The usual path is: make a login with
// chain.venue, join the venue to it, write closings, send, then compare both the SendResult and
// the tables as read by count. The SendHooks let a test act at a chosen point inside a send.
// Logins must be made and joined before the first send.
class TestChainSend : public QObject {
    Q_OBJECT
private:
    // Filled once in initTestCase and only read afterwards; each TestChain is built from it.
    test::PgServer server_;
    // A pointer, so that init can build a fresh environment for each test and data row. A test's
    // own chains and venues are locals, gone before cleanup destroys it.
    std::unique_ptr<test::TestEnv> env_;

private slots:
    void initTestCase()
    {
        // The server is started by a ctest fixture, not here. Without one the check fails, and Qt
        // Test then runs none of the test functions, instead of each failing on its own
        // connection.
        const std::optional<test::PgServer> s = test::fixtureServer();
        QVERIFY2(s, "no test server: run through ctest (fixture pg_server_start)");
        server_ = *s;
    }
    // Qt Test calls init and cleanup around each row of a data-driven test too, so rows share no
    // files through the environment.
    void init() { env_ = std::make_unique<test::TestEnv>(); }
    void cleanup() { env_.reset(); }

    // The first send is checked row by row; the second must leave the same rows in place, which
    // counts alone could not show.
    void sentOnceAndOnlyOnce()
    {
        TestChain chain(server_, QStringLiteral("once"));
        QVERIFY(chain.ready());
        Venue venue;
        // join hands the venue its login, and send() without arguments works from that. The tests
        // that pass settings to send name the login themselves.
        venue.join(chain.venue(QStringLiteral("bar_a"), QStringLiteral("A bár")));
        // The file name and the year argument give the closing's facts: Kati, 03-05 and 22:07 in
        // year 2026 must arrive as worker, date and clock. The final 2 is the napok value read
        // back below.
        venue.writeClosing(2026, QStringLiteral("Kati03052207.zar"), awkwardClosing(), 2);
        venue.writeClosing(2026, QStringLiteral("Zoli03062200.zar"), closingOf(1));
        // A closing of another year, so one send has to cover more than the current year's files.
        venue.writeClosing(2025, QStringLiteral("Kati12312350.zar"), closingOf(2));

        SendResult r = venue.send();
        QCOMPARE(r.status, SendResult::Done);
        QCOMPARE(r.stored, 3);
        QCOMPARE(r.waiting, 0);
        QCOMPARE(count(chain, QStringLiteral("SELECT count(*) FROM pultavo.closing")), 3);
        // Six records from the awkward names and six from each closingOf call.
        QCOMPARE(count(chain, QStringLiteral("SELECT count(*) FROM pultavo.closing_line")), 6 + 6 + 6);
        // The names arrive as they were, whatever they hold.
        QSqlQuery q(chain.admin());
        // Ordering by rec makes the list comparison below check the order of the records as well
        // as their names. The file name alone is enough to pick the closing because this chain has
        // a single venue.
        QVERIFY(q.exec(QStringLiteral("SELECT l.megnevezes, c.dolgozo, c.napok, c.closing_date, c.clock "
                                      "FROM pultavo.closing_line l JOIN pultavo.closing c ON c.id = l.closing_id "
                                      "WHERE c.file_name = 'Kati03052207.zar' ORDER BY l.rec")));
        QStringList names;
        while (q.next()) {
            names.append(q.value(0).toString());
            QCOMPARE(q.value(1).toString(), QStringLiteral("Kati"));
            QCOMPARE(q.value(2).toInt(), 2);
            QCOMPARE(q.value(3).toDate(), QDate(2026, 3, 5));
            QCOMPARE(q.value(4).toTime(), QTime(22, 7));
        }
        QCOMPARE(names, AwkwardNames);
        QCOMPARE(count(chain, QStringLiteral("SELECT count(*) FROM pultavo.closing_line WHERE vetelezes_datum = "
                                             "'2026-03-05 12:00'")),
                 3);
        QCOMPARE(chain.scalar(QStringLiteral("SELECT name FROM pultavo.venue WHERE login = ?"),
                              {chain.roleName(QStringLiteral("bar_a"))})
                     .toString(),
                 QStringLiteral("A bár"));

        // The ids are the baseline for the second send. Had it deleted the rows and inserted them
        // again, the count would still be 3, but new ids would change this sum.
        const qint64 ids = count(chain, QStringLiteral("SELECT sum(id) FROM pultavo.closing"));
        r = venue.send();
        QCOMPARE(r.status, SendResult::Done);
        QCOMPARE(r.stored + r.replaced + r.deleted, 0);
        QCOMPARE(count(chain, QStringLiteral("SELECT count(*) FROM pultavo.closing")), 3);
        QCOMPARE(count(chain, QStringLiteral("SELECT sum(id) FROM pultavo.closing")), ids);
        QCOMPARE(venue.waiting(), 0);
        // Only the beginning is compared, as the text goes on inside the bracket.
        QVERIFY(statusText(r).startsWith(QStringLiteral("Központ: minden zárás elküldve (")));
    }

    // A closing file whose name no closing can have (a backslash, as a copy
    // from another system may bring) is not sent, and the send never says
    // that every closing went: it says what the server holds and what not.
    void unusableNameNeverToldAsSent()
    {
        // One good and one unusable file are sent together: the unusable one must neither stop the
        // good one nor vanish from the counts.
        TestChain chain(server_, QStringLiteral("badname"));
        QVERIFY(chain.ready());
        Venue venue;
        // chain.join makes the login and joins the venue in one step, and returns the settings for
        // tests that need them again.
        chain.join(venue, QStringLiteral("bar_a"), QStringLiteral("A bár"));
        venue.writeClosing(2026, QStringLiteral("Kati03052207.zar"), closingOf(1));
        // The doubled backslash is one character in the file name. Linux allows it there, whereas
        // Windows would take it as a path separator.
        venue.writeClosing(2026, QStringLiteral("Zoli\\03062200.zar"), closingOf(2));
        const SendResult r = venue.send();
        QCOMPARE(r.stored, 1);
        QCOMPARE(r.unreadable, 1);
        // held counts what the server has, not what this send stored. Both are 1 here, because the
        // store was empty before.
        QCOMPARE(r.held, 1);
        QCOMPARE(count(chain, QStringLiteral("SELECT count(*) FROM pultavo.closing")), 1);
        QVERIFY(!allSent(r));
        QCOMPARE(statusText(r), QStringLiteral("Központ: 1 zárás a központban – 1 zárásfájl nem olvasható, nem ment el"));
        QVERIFY(!resultMessage(r).contains(QStringLiteral("naprakész")));
        QVERIFY(resultMessage(r).contains(QStringLiteral("Nem olvasható zárásfájl (kimaradt): 1")));
    }

    // One chain goes through deletion, change, restoration and late cash in turn. Each step builds
    // on the rows left by the one before, so the steps cannot be reordered. After each, the
    // ready-made month sums must still agree with the live closings.
    void deletionAndChangeCarriedOver()
    {
        TestChain chain(server_, QStringLiteral("change"));
        QVERIFY(chain.ready());
        Venue venue;
        venue.join(chain.venue(QStringLiteral("bar_a"), QStringLiteral("A bár")));
        const ClosingKey a = venue.writeClosing(2026, QStringLiteral("Kati03052207.zar"), closingOf(1));
        const ClosingKey b = venue.writeClosing(2026, QStringLiteral("Zoli03062200.zar"), closingOf(2));
        QCOMPARE(venue.send().stored, 2);
        // product_month holds product sums made in advance; liveSales adds up the closings
        // themselves. Their equality shows that the sums were made anew after the change. coalesce
        // keeps the figure 0 when no row is left.
        const auto monthSum = [&] {
            return count(chain, QStringLiteral("SELECT coalesce(sum(ertek), 0) FROM pultavo.product_month WHERE month = 3"));
        };
        // There is no month filter here, unlike in monthSum. The two agree only because the
        // closings of this test all lie in March; a closing added in another month would need a
        // filter here too.
        const auto liveSales = [&] {
            return count(chain, QStringLiteral("SELECT coalesce(sum(sales), 0) FROM pultavo.closing WHERE deleted_at IS NULL"));
        };
        QCOMPARE(monthSum(), liveSales());

        // The file disappears at the venue, but the row stays on the server with deleted_at set.
        // Queries for live closings must therefore test that column.
        venue.removeClosing(a);
        SendResult r = venue.send();
        QCOMPARE(r.deleted, 1);
        QCOMPARE(count(chain, QStringLiteral("SELECT count(*) FROM pultavo.closing WHERE deleted_at IS NOT NULL "
                                             "AND file_name = ?"),
                       {a.fileName}),
                 1);
        QCOMPARE(monthSum(), liveSales());
        // A deletion is reported once. The file is still absent at this send, but its row is
        // already marked.
        QCOMPARE(venue.send().deleted, 0);

        // Changed at the venue: replaced, one row for the closing.
        QList<ZarasRekord> changed = closingOf(2);
        // Index 0 of the list becomes rec 1 on the server, so the query for rec 1 below must find
        // this record's fogyas of 40.
        changed[0] = product(QStringLiteral("Termék 0"), 50, 10, 40, 1000);
        venue.writeClosing(2026, b.fileName, changed);
        r = venue.send();
        QCOMPARE(r.replaced, 1);
        QCOMPARE(r.stored, 0);
        QCOMPARE(count(chain, QStringLiteral("SELECT count(*) FROM pultavo.closing WHERE file_name = ?"), {b.fileName}), 1);
        QCOMPARE(count(chain, QStringLiteral("SELECT fogyas FROM pultavo.closing_line l JOIN pultavo.closing c "
                                             "ON c.id = l.closing_id WHERE c.file_name = ? AND l.rec = 1"),
                       {b.fileName}),
                 cur(40).raw());
        QCOMPARE(monthSum(), liveSales());

        // Back from a backup: live again, still one row.
        venue.writeClosing(2026, a.fileName, closingOf(1));
        // The row marked as deleted is taken up again, which counts as replaced and not as stored.
        // Two live rows out of two in total show that no second row was made for the same file
        // name.
        r = venue.send();
        QCOMPARE(r.replaced, 1);
        QCOMPARE(count(chain, QStringLiteral("SELECT count(*) FROM pultavo.closing WHERE deleted_at IS NULL")), 2);
        QCOMPARE(count(chain, QStringLiteral("SELECT count(*) FROM pultavo.closing")), 2);
        QCOMPARE(monthSum(), liveSales());

        // Cash handed in after a send goes with its closing at the next one.
        QVERIFY(closing::appendHandedIn(venue.root(), {2026, b.fileName, QStringLiteral("Zoli"), cur(9000), 8500, 46086.9}));
        // These two steps supply only cash figures and no records, so a send has to notice changes
        // outside the closing's own lines. Both belong to the same closing, hence a single
        // replacement: 8500 must arrive as handed_in and 1200 as expenses.
        QVERIFY(recordClosingCash(venue.root(), b, {1200, 300, 0}));
        r = venue.send();
        QCOMPARE(r.replaced, 1);
        QCOMPARE(count(chain, QStringLiteral("SELECT handed_in FROM pultavo.handed_in")), 8500);
        QCOMPARE(count(chain, QStringLiteral("SELECT expenses FROM pultavo.closing WHERE file_name = ?"), {b.fileName}), 1200);
        QCOMPARE(monthSum(), liveSales());
    }

    // The server cuts the connection inside a closing's transaction: nothing
    // of that closing is stored, and the next send stores everything.
    void connectionCutInsideTransaction()
    {
        // Two closings wait, so the test also sees what the send does with the second after losing
        // the connection in the first.
        TestChain chain(server_, QStringLiteral("cut"));
        QVERIFY(chain.ready());
        Venue venue;
        const CentralSettings settings = chain.venue(QStringLiteral("bar_a"), QStringLiteral("A bár"));
        venue.join(settings);
        venue.writeClosing(2026, QStringLiteral("Kati03052207.zar"), closingOf(1));
        venue.writeClosing(2026, QStringLiteral("Zoli03062200.zar"), closingOf(2));
        SendHooks hooks;
        int cuts = 0;
        // The hook runs while the transaction is open and captures locals by reference, so they
        // must outlive the send. Counting its calls shows that the send stops at the first loss:
        // going on to the second closing would make cuts 2.
        hooks.inTransaction = [&](const ClosingKey&) {
            ++cuts;
            cut(chain, settings);
        };
        SendResult r = venue.send(settings, hooks);
        QCOMPARE(cuts, 1);
        QCOMPARE(r.status, SendResult::Offline);
        QVERIFY2(r.problem.contains(QStringLiteral("megszakadt")), qPrintable(r.problem));
        // Both closings are still to be sent: the one that was cut and the one never begun.
        QCOMPARE(r.waiting, 2);
        // The product sums and the mark of the unsummed month must be absent along with the
        // closing, or a later send or report would work from a closing that was never stored. A
        // table name cannot be a bound value, so it is put into the text.
        for (const char* table : {"closing", "closing_line", "handed_in", "product_month", "month_dirty"})
            QCOMPARE(count(chain, QStringLiteral("SELECT count(*) FROM pultavo.%1").arg(QLatin1String(table))), 0);
        QCOMPARE(venue.waiting(), 2);

        // The same files are sent without hooks. Two closings of six records make the twelve lines
        // counted below.
        r = venue.send(settings);
        QCOMPARE(r.status, SendResult::Done);
        QCOMPARE(r.stored, 2);
        QCOMPARE(count(chain, QStringLiteral("SELECT count(*) FROM pultavo.closing_line")), 12);
    }

    // Cut after the closings, before their month's product sums were made
    // anew: the closings stand, the report sums the month from the records,
    // and the next send makes the sums.
    void connectionCutBeforeTheMonthsSums()
    {
        // The first closing is sent whole so that March already has product sums. The cut after
        // the second leaves them out of date, not merely absent.
        TestChain chain(server_, QStringLiteral("cutsums"));
        QVERIFY(chain.ready());
        Venue venue;
        const CentralSettings settings = chain.venue(QStringLiteral("bar_a"), QStringLiteral("A bár"));
        venue.join(settings);
        venue.writeClosing(2026, QStringLiteral("Kati03052207.zar"), closingOf(1));
        QCOMPARE(venue.send(settings).stored, 1);
        venue.writeClosing(2026, QStringLiteral("Zoli03062200.zar"), closingOf(2));
        SendHooks hooks;
        // By the time this hook runs the closing is committed. That is why the result is Offline
        // and yet has stored 1 and waiting 0.
        hooks.beforeRefresh = [&] { cut(chain, settings); };
        const SendResult r = venue.send(settings, hooks);
        QCOMPARE(r.status, SendResult::Offline);
        QCOMPARE(r.stored, 1);
        QCOMPARE(r.waiting, 0);
        // The mark for the unsummed month is stored too. It tells the report not to rely on the
        // month's ready sums, and the next send what to make anew.
        QCOMPARE(count(chain, QStringLiteral("SELECT count(*) FROM pultavo.month_dirty")), 1);
        const auto fromRecords = [&] {
            return count(chain, QStringLiteral("SELECT sum(l.ertek) FROM pultavo.closing_line l JOIN pultavo.closing c "
                                               "ON c.id = l.closing_id WHERE l.megnevezes = 'Termék 3' AND c.deleted_at IS NULL"));
        };
        // Shows that the ready sum really is out of date. Without this the report check below
        // would pass even if the report had used the old sums.
        QVERIFY(count(chain, QStringLiteral("SELECT ertek FROM pultavo.product_month WHERE megnevezes = 'Termék 3'"))
                != fromRecords());
        // The braces give year and month first, here March 2026. The report must be right at this
        // moment, before another send has repaired the sums.
        const ReportResult report = loadReport(chain.reportLogin(QStringLiteral("tulaj")), {2026, 3, 50});
        QVERIFY(report.report);
        bool found = false;
        for (const TopProduct& p : report.report->products) {
            if (p.name != QStringLiteral("Termék 3")) continue;
            found = true;
            QCOMPARE(p.ertek.raw(), fromRecords());
        }
        QVERIFY(found);

        // No closing is waiting now, yet the send must still make the marked month's sums and
        // remove the mark. Finishing early for lack of closings would leave the mark in place.
        QCOMPARE(venue.send(settings).status, SendResult::Done);
        QCOMPARE(count(chain, QStringLiteral("SELECT count(*) FROM pultavo.month_dirty")), 0);
        QCOMPARE(count(chain, QStringLiteral("SELECT ertek FROM pultavo.product_month WHERE megnevezes = 'Termék 3'")),
                 fromRecords());
    }

    // A month left unsummed by one venue's cut send is summed from that
    // venue's records alone: another venue's month of the same products
    // counts once, from its own sums.
    void cutMonthSummedForItsVenueOnly()
    {
        // Venue a has one summed closing and then one cut before its sums; venue b has two
        // closings, fully summed. If the marked month were summed from the records of both, b
        // would count twice: once from its records and once from its own sums.
        TestChain chain(server_, QStringLiteral("cuttwo"));
        QVERIFY(chain.ready());
        Venue a, b;
        const CentralSettings sa = chain.join(a, QStringLiteral("bar_a"), QStringLiteral("A bár"));
        const CentralSettings sb = chain.join(b, QStringLiteral("bar_b"), QStringLiteral("B bár"));
        a.writeClosing(2026, QStringLiteral("Kati03052207.zar"), closingOf(1));
        b.writeClosing(2026, QStringLiteral("Zoli03052300.zar"), closingOf(4));
        b.writeClosing(2026, QStringLiteral("Zoli03062300.zar"), closingOf(5));
        QCOMPARE(a.send(sa).stored, 1);
        QCOMPARE(b.send(sb).stored, 2);
        a.writeClosing(2026, QStringLiteral("Kati03062200.zar"), closingOf(2));
        SendHooks hooks;
        hooks.beforeRefresh = [&] { cut(chain, sa); };
        QCOMPARE(a.send(sa, hooks).status, SendResult::Offline);
        // The mark belongs to a's login, and the count without a filter shows that b's month was
        // not marked with it.
        QCOMPARE(count(chain, QStringLiteral("SELECT count(*) FROM pultavo.month_dirty WHERE venue = ?"), {sa.user}), 1);
        QCOMPARE(count(chain, QStringLiteral("SELECT count(*) FROM pultavo.month_dirty")), 1);

        const ReportResult report = loadReport(chain.reportLogin(QStringLiteral("tulaj")), {2026, 3, 50});
        QVERIFY2(report.report, qPrintable(report.problem));
        // Product name to the pair fogyas and ertek, over both venues. The report is compared with
        // this as a whole, so a product missing, added or counted twice fails.
        QHash<QString, std::pair<qint64, qint64>> fromRecords;
        QSqlQuery q(chain.admin());
        // PostgreSQL returns numeric for a sum over bigint, so the cast brings the sums back to
        // whole numbers before Qt reads them.
        QVERIFY(q.exec(QStringLiteral("SELECT l.megnevezes, sum(l.fogyas)::bigint, sum(l.ertek)::bigint FROM pultavo.closing_line l "
                                      "JOIN pultavo.closing c ON c.id = l.closing_id WHERE c.deleted_at IS NULL "
                                      "AND c.month = 3 GROUP BY 1")));
        while (q.next()) fromRecords.insert(q.value(0).toString(), {q.value(1).toLongLong(), q.value(2).toLongLong()});
        QHash<QString, std::pair<qint64, qint64>> reported;
        for (const TopProduct& p : report.report->products) reported.insert(p.name, {p.fogyas.raw(), p.ertek.raw()});
        QCOMPARE(reported, fromRecords);
        // Two empty maps would be equal as well. Six also shows that the four closings share the
        // same product names, without which double counting could not be told from separate
        // products.
        QCOMPARE(fromRecords.size(), 6);
    }

    // Row-level security: a venue's login sees and changes its own rows only.
    void venueCannotReachAnother()
    {
        // The limits are tried with direct SQL under A's login, past the sending code, so it is
        // the database that has to keep them.
        TestChain chain(server_, QStringLiteral("rls"));
        QVERIFY(chain.ready());
        Venue a, b;
        const CentralSettings sa = chain.venue(QStringLiteral("bar_a"), QStringLiteral("A bár"));
        const CentralSettings sb = chain.venue(QStringLiteral("bar_b"), QStringLiteral("B bár"));
        a.join(sa);
        a.writeClosing(2026, QStringLiteral("Kati03052207.zar"), closingOf(1));
        QCOMPARE(a.send(sa).stored, 1);
        b.join(sb);
        // The same file name as A's closing, on purpose: a file name need only be unique within a
        // venue, and B's closing must be stored beside A's.
        b.writeClosing(2026, QStringLiteral("Kati03052207.zar"), closingOf(2));
        QCOMPARE(b.send(sb).stored, 1);
        // Read through the fixture, since A's login could not find this id. Knowing the id must
        // not help A below.
        const qint64 bId = count(chain, QStringLiteral("SELECT id FROM pultavo.closing WHERE venue = ?"), {sb.user});

        ConnectFailure failure;
        std::optional<Connection> asA = Connection::open(sa, &failure);
        QVERIFY(asA);
        QSqlQuery q(asA->db());
        for (const char* table : {"closing", "closing_line", "product_month", "venue"}) {
            // The venue table names its owner in login, the other three tables in venue.
            const QString column = QLatin1String(table) == QLatin1String("venue") ? QStringLiteral("login") : QStringLiteral("venue");
            QVERIFY(q.prepare(QStringLiteral("SELECT count(*) FROM pultavo.%1 WHERE %2 = ?").arg(QLatin1String(table), column)));
            q.addBindValue(sb.user);
            QVERIFY(q.exec() && q.next());
            QCOMPARE(q.value(0).toInt(), 0);
        }
        // A sees exactly one venue's lines. This rules out that the zeros above came from a login
        // that sees nothing at all.
        QVERIFY(q.exec(QStringLiteral("SELECT count(DISTINCT venue) FROM pultavo.closing_line")) && q.next());
        QCOMPARE(q.value(0).toInt(), 1);
        // Changing B's rows changes nothing; writing rows in B's name is refused.
        QVERIFY(q.prepare(QStringLiteral("UPDATE pultavo.closing SET sales = 0 WHERE id = ?")));
        q.addBindValue(bId);
        QVERIFY(q.exec());
        QCOMPARE(q.numRowsAffected(), 0);
        QVERIFY(q.prepare(QStringLiteral("INSERT INTO pultavo.closing (venue, year, file_name, sha256, extras_sha256, "
                                         "dolgozo, napok, records, sales, shortage, surplus) "
                                         "VALUES (?, 2026, 'x.zar', '', '', 'x', 1, 0, 0, 0, 0)")));
        q.addBindValue(sb.user);
        QVERIFY(!q.exec());
        QVERIFY2(queryError(q).contains(QStringLiteral("row-level security")), qPrintable(queryError(q)));
        // Nor can A hang records on B's closing.
        QVERIFY(q.prepare(QStringLiteral("INSERT INTO pultavo.closing_line (closing_id, rec, megnevezes, nyito_keszlet, "
                                         "vetelezes, osszesen, maradvany, fogyas, egysegar, ertek) "
                                         "VALUES (?, 99, 'x', 0, 0, 0, 0, 0, 0, 0)")));
        q.addBindValue(bId);
        QVERIFY(!q.exec());
        // B's sales must still equal the sum of its lines. The update would have set sales to 0
        // and left the lines alone, breaking the equality.
        QCOMPARE(count(chain, QStringLiteral("SELECT sales FROM pultavo.closing WHERE id = ?"), {bId}),
                 count(chain, QStringLiteral("SELECT sum(ertek) FROM pultavo.closing_line WHERE closing_id = ?"), {bId}));

        // The venue's own report holds the venue alone; the owner's report login reads both and writes nothing.
        QCOMPARE(loadReport(sa, {2026, 0, 50}).report->venues.size(), 1);
        const CentralSettings report = chain.reportLogin(QStringLiteral("tulaj"));
        QCOMPARE(loadReport(report, {2026, 0, 50}).report->venues.size(), 2);
        std::optional<Connection> asReport = Connection::open(report, &failure);
        QVERIFY(asReport);
        QSqlQuery r(asReport->db());
        // The refusal comes from missing table rights, checked before any row is looked at. Under
        // row-level security alone the DELETE could have succeeded and touched nothing.
        QVERIFY(!r.exec(QStringLiteral("DELETE FROM pultavo.closing")));
        QVERIFY(queryError(r).contains(QStringLiteral("permission denied")));
        // A report login is no venue: it sends nothing.
        CentralSettings reportAsVenue = report;
        // A copy is given the venue name. Refusal must depend on what the login is on the server,
        // not on whether the settings name a venue.
        reportAsVenue.venue = QStringLiteral("Tulaj");
        const SendResult refused = a.send(reportAsVenue);
        QCOMPARE(refused.status, SendResult::Refused);
        QCOMPARE(refused.problem, QStringLiteral("A(z) „") + report.user
                                      + QStringLiteral("” belépés nem küldhet zárásokat a központba (nem egység-belépés).") + Crlf);
    }

    // The owner's login may write anything (it owns the tables), but it is
    // no venue: given a venue's name by mistake, it sends nothing and
    // appears nowhere as a venue; without one it reads the report.
    void ownersLoginIsNoVenue()
    {
        // The check cannot be left to database rights here, as the owner's inserts would succeed.
        // The empty venue and closing tables show that the send stopped before writing.
        TestChain chain(server_, QStringLiteral("owner"));
        QVERIFY(chain.ready());
        Venue venue;
        CentralSettings owner = chain.owner();
        owner.venue = QStringLiteral("Tulajdonos");
        venue.join(owner);
        venue.writeClosing(2026, QStringLiteral("Kati03052207.zar"), closingOf(1));
        const SendResult r = venue.send();
        QCOMPARE(r.status, SendResult::Refused);
        QCOMPARE(r.problem, QStringLiteral("A(z) „") + owner.user
                                + QStringLiteral("” belépés nem küldhet zárásokat a központba (nem egység-belépés).") + Crlf);
        QCOMPARE(count(chain, QStringLiteral("SELECT count(*) FROM pultavo.venue")), 0);
        QCOMPARE(count(chain, QStringLiteral("SELECT count(*) FROM pultavo.closing")), 0);
        owner.venue.clear();
        // An empty store gives a report with no venues, not a missing report. The optional is
        // empty only on failure, and problem then says why.
        const ReportResult report = loadReport(owner, {2026, 0, 50});
        QVERIFY2(report.report, qPrintable(report.problem));
        QCOMPARE(report.report->venues.size(), 0);
    }

    // The tests' server offers TLS: it is used whether asked for or required.
    void tlsUsedWhenOffered()
    {
        TestChain chain(server_, QStringLiteral("tls"));
        QVERIFY(chain.ready());
        CentralSettings s = chain.venue(QStringLiteral("bar_a"), QStringLiteral("A bár"));
        // With tls false the connection may go without encryption but need not, so usesTls must
        // hold for both values.
        for (const bool required : {false, true}) {
            s.tls = required;
            std::optional<Connection> c = Connection::open(s, nullptr);
            QVERIFY(c);
            QVERIFY(c->usesTls());
        }
    }

    // With the chain's CA certificate the connection checks the server: a
    // certificate signed by that CA for the address connects, over TLS; a
    // CA of another chain, a certificate for another name, or a CA file
    // that is not there, refuse before the login is tried.
    void serverCheckedAgainstTheCa_data()
    {
        QTest::addColumn<QString>("ca");     // "chain", "other" or "missing"
        QTest::addColumn<QString>("host");
        QTest::addColumn<bool>("connects");
        QTest::newRow("the chain's CA") << QStringLiteral("chain") << QStringLiteral("127.0.0.1") << true;
        QTest::newRow("another CA") << QStringLiteral("other") << QStringLiteral("127.0.0.1") << false;
        // Only the host differs from the first row, so the refusal can come from nothing but the
        // name in the certificate.
        QTest::newRow("another name") << QStringLiteral("chain") << QStringLiteral("localhost") << false;
        QTest::newRow("no CA file") << QStringLiteral("missing") << QStringLiteral("127.0.0.1") << false;
    }
    void serverCheckedAgainstTheCa()
    {
        QFETCH(QString, ca);
        QFETCH(QString, host);
        QFETCH(bool, connects);
        // Without a server certificate the refusal rows would fail to connect for another reason,
        // so the test stops here with a clear message.
        QVERIFY2(!server_.caCertificate.isEmpty(), "the tests' server offers no TLS");
        TestChain chain(server_, QStringLiteral("ca"));
        QVERIFY(chain.ready());
        CentralSettings s = chain.venue(QStringLiteral("bar_a"), QStringLiteral("A bár"));
        s.host = host;
        // A path with blanks, quotes and letters beyond ASCII reaches libpq whole.
        QTemporaryDir dir;
        // libpq reads its settings as one text in which quotes and backslashes have meaning, so an
        // unescaped path would be cut short or misread. No file exists under this name yet: the
        // next two branches create it, and the "missing" row leaves it absent.
        s.caCertificate = dir.filePath(QStringLiteral("lánc CA 'központ' \\.crt"));
        if (ca == u"chain") QVERIFY(QFile::copy(server_.caCertificate, s.caCertificate));
        if (ca == u"other") {
            // A self-signed certificate made on the spot, with the server's address as its name,
            // so that only the signer is wrong. The -nodes option leaves the key without a
            // passphrase, for which openssl would otherwise stop and ask.
            QProcess openssl;
            openssl.start(QStringLiteral("openssl"), {QStringLiteral("req"), QStringLiteral("-new"), QStringLiteral("-x509"),
                                                      QStringLiteral("-nodes"), QStringLiteral("-days"), QStringLiteral("1"),
                                                      QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
                                                      QStringLiteral("-keyout"), dir.filePath(QStringLiteral("other.key")),
                                                      QStringLiteral("-out"), s.caCertificate});
            QVERIFY(openssl.waitForFinished(60000) && openssl.exitCode() == 0);
        }
        ConnectFailure failure;
        std::optional<Connection> c = Connection::open(s, &failure);
        QCOMPARE(bool(c), connects);
        if (connects) {
            QVERIFY(c->usesTls());
            return;
        }
        // A failed check of the server has a kind of its own, apart from a refused login, so the
        // user is not sent to look for a wrong password.
        QCOMPARE(failure.kind, ConnectFailure::Certificate);
        QVERIFY2(failure.message(s).contains(QStringLiteral("tanúsítványa nem igazolható")), qPrintable(failure.message(s)));
        QVERIFY(!failure.message(s).contains(s.password));
    }

    void wrongLoginRefused_data()
    {
        // Both rows expect the same message below: the user is told that the name or the password
        // is wrong, not which of them.
        QTest::addColumn<bool>("wrongUser");
        QTest::newRow("wrong password") << false;
        QTest::newRow("unknown login") << true;
    }
    void wrongLoginRefused()
    {
        QFETCH(bool, wrongUser);
        TestChain chain(server_, QStringLiteral("login"));
        QVERIFY(chain.ready());
        Venue venue;
        CentralSettings s = chain.venue(QStringLiteral("bar_a"), QStringLiteral("A bár"));
        // roleName only forms the name; no login was made for it. The wrong password is set in
        // both rows.
        if (wrongUser) s.user = chain.roleName(QStringLiteral("nincs"));
        // Unusual enough not to occur in any file by chance, since the files are searched for its
        // bytes below.
        s.password = QStringLiteral("Rossz-Jelszo-73519");
        venue.join(s);
        venue.writeClosing(2026, QStringLiteral("Kati03052207.zar"), closingOf(1));
        const SendResult r = venue.send();
        QCOMPARE(r.status, SendResult::Refused);
        QCOMPARE(r.problem, QStringLiteral("A központi kiszolgáló nem fogadta el a belépést:") + Crlf
                                + QStringLiteral("hibás a felhasználónév („") + s.user + QStringLiteral("”) vagy a jelszó.")
                                + Crlf + Crlf + QStringLiteral("Javítsd a Beállítások „Központ” lapján!") + Crlf);
        // A refused closing stays in the queue and can go once the login is corrected.
        QCOMPARE(r.waiting, 1);
        QCOMPARE(statusText(r), QStringLiteral("Központ: a küldés elutasítva – 1 zárás vár küldésre"));
        QVERIFY(!resultMessage(r).contains(s.password));
        QCOMPARE(count(chain, QStringLiteral("SELECT count(*) FROM pultavo.closing")), 0);
        // The password lies in Pultavo.ini alone, readable by its owner only.
        for (const QString& dir : {venue.programDir(), venue.workingDir()}) {
            QDirIterator it(dir, QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString path = it.next();
                const bool holds = test::TestEnv::bytes(path).contains(s.password.toUtf8());
                // Checks both ways: the settings file must hold the password and no other file
                // may. The paths are compared as text, so settingsFile has to give the path in the
                // same form as the iterator does.
                QCOMPARE(holds, path == settingsFile(venue.root()));
            }
        }
        // Masks the rights down to reading by group and others; both must be off.
        QCOMPARE(int(QFile::permissions(settingsFile(venue.root())) & (QFileDevice::ReadGroup | QFileDevice::ReadOther)), 0);
    }

    // A store made by a newer program is not written to.
    void storeOfNewerProgramLeftAlone()
    {
        TestChain chain(server_, QStringLiteral("newer"));
        QVERIFY(chain.ready());
        Venue venue;
        const CentralSettings s = chain.venue(QStringLiteral("bar_a"), QStringLiteral("A bár"));
        venue.join(s);
        venue.writeClosing(2026, QStringLiteral("Kati03052207.zar"), closingOf(1));
        // The store is complete and usable apart from this version entry, so the refusal can only
        // come from comparing versions. It must come before the waiting closing is written.
        QVERIFY(chain.exec(QStringLiteral("INSERT INTO pultavo.schema_version (version, name) VALUES (999, 'jovo')")));
        const SendResult r = venue.send(s);
        QCOMPARE(r.status, SendResult::Refused);
        QCOMPARE(r.problem, QStringLiteral("A központi adatbázist a program egy újabb változata kezeli (999. változat),")
                                + Crlf + QStringLiteral("ez a program csak a(z) %1. változatot ismeri.").arg(knownVersion())
                                + Crlf + Crlf + QStringLiteral("Frissítsd a programot ezen a gépen!") + Crlf);
        QCOMPARE(count(chain, QStringLiteral("SELECT count(*) FROM pultavo.closing")), 0);
    }

    // A store not yet prepared: the venue's login may not prepare it and
    // says who can; once the owner's login has, the venue sends.
    void storePreparedByTheOwner()
    {
        // false leaves the database without the program's tables. The login can be made all the
        // same, so the send gets as far as finding the store unprepared.
        TestChain chain(server_, QStringLiteral("fresh"), false);
        QVERIFY(chain.ready());
        Venue venue;
        const CentralSettings s = chain.venue(QStringLiteral("bar_a"), QStringLiteral("A bár"));
        venue.join(s);
        venue.writeClosing(2026, QStringLiteral("Kati03052207.zar"), closingOf(1));
        SendResult r = venue.send(s);
        QCOMPARE(r.status, SendResult::Refused);
        QVERIFY2(r.problem.startsWith(QStringLiteral("A központi adatbázis még nincs előkészítve")), qPrintable(r.problem));
        // The refused attempt must not leave even an empty schema behind, which the owner's
        // preparation would then meet.
        QCOMPARE(count(chain, QStringLiteral("SELECT count(*) FROM pg_namespace WHERE nspname = 'pultavo'")), 0);

        std::optional<Connection> owner = Connection::open(chain.owner(), nullptr);
        QVERIFY(owner);
        const SchemaCheck check = ensureSchema(owner->db());
        QVERIFY2(check.ready(), qPrintable(check.message()));
        // applied counts the steps carried out now. From an empty database that is the whole way
        // to knownVersion, and on the second call 0.
        QCOMPARE(check.applied, knownVersion());
        QCOMPARE(storedVersion(owner->db()), knownVersion());
        QCOMPARE(ensureSchema(owner->db()).applied, 0); // once only
        // The closing refused earlier is still waiting, and goes with the same settings now that
        // the tables exist.
        QCOMPARE(venue.send(s).stored, 1);
    }

    // The report's figures are those the closing files and the shift
    // account give, venue by venue.
    void reportSumsEqualTheFiles()
    {
        // The expected sums are gathered from the files through the closing and shift account
        // code, apart from the central database, and then compared with the report for the whole
        // year and for March.
        TestChain chain(server_, QStringLiteral("report"));
        QVERIFY(chain.ready());
        const QStringList names = {QStringLiteral("Belváros"), QStringLiteral("Állomás"), QStringLiteral("Tópart")};
        // "Kati" and "KATI" are one worker for the shift account, so worker keys are put in lower
        // case on both sides of the comparison.
        const QStringList workers = {QStringLiteral("Kati"), QStringLiteral("Zoli"), QStringLiteral("KATI")};
        QList<std::shared_ptr<Venue>> venues;
        struct Expected {
            QHash<QString, Currency> salesByVenueMonth;          // "venue|month"
            QHash<QString, std::pair<Currency, Currency>> shortByWorker; // "venue|worker"
            // There is no venue in this key: the report gives products for the whole chain, so the
            // three venues add up under one name.
            QHash<QString, std::pair<Currency, Currency>> products;      // name → fogyas, ertek
        };
        Expected whole, march;
        for (int v = 0; v < names.size(); ++v) {
            auto venue = std::make_shared<Venue>();
            venues.append(venue);
            venue->join(chain.venue(QStringLiteral("bar_%1").arg(v), names.at(v)));
            for (int d = 0; d < 12; ++d) {
                // Spreads twelve closings evenly over January to April, three in each. With v = 0
                // and d = 2 the month is 1 + 10 % 4 = 3, the worker is the third and the day is 3,
                // giving KATI03032200.zar. The day is different for each d, so no two files of a
                // venue share a name.
                const int month = 1 + (d * 5 + v) % 4;
                const QString file = workers.at((d + v) % 3) + QStringLiteral("%1%2%3").arg(month, 2, 10, QLatin1Char('0'))
                                                                     .arg(1 + d, 2, 10, QLatin1Char('0'))
                                                                     .arg(QStringLiteral("2200.zar"));
                // v stays below 7, so d * 7 + v is different for each closing of the chain.
                // Figures credited to the wrong venue or month would therefore show up in the
                // sums.
                venue->writeClosing(2026, file, closingOf(d * 7 + v));
            }
            // One closing deleted after it was sent counts nowhere.
            const ClosingKey gone = venue->writeClosing(2026, QStringLiteral("Kati03282300.zar"), closingOf(99));
            QCOMPARE(venue->send().status, SendResult::Done);
            venue->removeClosing(gone);
            QCOMPARE(venue->send().deleted, 1);

            // The same sums from the files, through the shift account.
            const closing::ShiftYear year = closing::loadShiftYear(venue->root(), 2026);
            for (Expected* e : {&whole, &march}) {
                // No value means the whole year. Both filters below let everything through in that
                // case, and otherwise keep closings whose month equals 3.
                const std::optional<int> month = e == &march ? std::optional<int>(3) : std::nullopt;
                for (const closing::WorkerTotals& w : closing::shiftAccount(year, {month, QString()}).workers) {
                    auto& s = e->shortByWorker[names.at(v) + u'|' + w.worker.toLower()];
                    s.first = s.first + w.shortageValue;
                    s.second = s.second + w.surplusValue;
                }
                for (const closing::ClosingFacts& c : year.closings) {
                    if (month && c.month != month) continue;
                    const QString key = names.at(v) + u'|' + QString::number(c.month.value_or(0));
                    e->salesByVenueMonth[key] = e->salesByVenueMonth.value(key) + c.sales;
                }
                // lines runs parallel to closings, so the index serves both; each line then points
                // into products for its name.
                for (int i = 0; i < year.closings.size(); ++i) {
                    if (month && year.closings.at(i).month != month) continue;
                    for (const closing::ProductLine& line : year.lines.at(i)) {
                        auto& p = e->products[year.products.at(line.product)];
                        p.first = p.first + line.fogyas;
                        p.second = p.second + line.ertek;
                    }
                }
            }
        }
        const CentralSettings owner = chain.reportLogin(QStringLiteral("tulaj"));
        for (Expected* e : {&whole, &march}) {
            // Month 0 stands for the whole year, matching the set gathered without a filter.
            const ReportResult result = loadReport(owner, {2026, e == &march ? 3 : 0, 1000});
            QVERIFY2(result.report, qPrintable(result.problem));
            const CentralReport& report = *result.report;
            QHash<QString, Currency> sales;
            for (const VenueMonth& m : report.turnover) sales[m.venue + u'|' + QString::number(m.month)] = m.sales;
            QCOMPARE(sales, e->salesByVenueMonth);
            QHash<QString, std::pair<Currency, Currency>> shortages;
            // Assigned, not added: if the report gave "Kati" and "KATI" as separate rows of a
            // venue, the second would overwrite the first and the comparison below would fail.
            for (const VenueWorker& w : report.shortages)
                shortages[w.venue + u'|' + w.worker.toLower()] = {w.shortage, w.surplus};
            QCOMPARE(shortages, e->shortByWorker);
            QHash<QString, std::pair<Currency, Currency>> products;
            for (const TopProduct& p : report.products) products[p.name] = {p.fogyas, p.ertek};
            QCOMPARE(products, e->products);
            QCOMPARE(report.venues.size(), 3);
            // By bare character codes Á comes after B, and Belváros would be first.
            QCOMPARE(report.venues.first().venue, names.at(1)); // Hungarian order: Állomás first
            for (int i = 1; i < report.products.size(); ++i)
                QVERIFY(report.products.at(i - 1).ertek >= report.products.at(i).ertek);
        }
        // Three venues with at least two workers each. Together with the search for a real
        // shortage below, this makes sure the equal maps were neither empty nor all zeros.
        QVERIFY(whole.shortByWorker.size() >= 6);
        bool anyShort = false;
        for (const auto& s : whole.shortByWorker) anyShort = anyShort || s.first > Currency();
        QVERIFY(anyShort);
    }
};

// Runs the tests under a QCoreApplication, so no display is needed. The moc output is included
// after it because the Q_OBJECT class is defined in a source file, not in a header.
QTEST_GUILESS_MAIN(TestChainSend)
#include "tst_chainsend.moc"
