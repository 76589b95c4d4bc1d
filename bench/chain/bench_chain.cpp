// The chain's central store on a PostgreSQL server of the benchmark's own
// (started through scripts/pg-test-server.sh in a temporary folder):
//
//   BM_CopyYear     PostgreSQL's own COPY of a year's closing records
//                   (365 closings × 500 products) from a CSV file on the
//                   server, into the table the sends fill;
//   BM_SendYear     the same year sent by a venue as the program sends it:
//                   the files read and fingerprinted, each closing in its
//                   own transaction with its records, its sums and the
//                   monthly product sums;
//   BM_Report       the central report of ten venues × a year (connect,
//                   version check, the three queries);
//   BM_ReportQuery  the queries alone on an open connection.
//
// After the run the send's time is printed as a multiple of the COPY's.

#include "benchdata/closingyear.h"
#include "chain/connection.h"
#include "chain/report.h"
#include "chain/sending.h"
#include "chain/sidefiles.h"
#include "closing/archivelist.h"
#include "closing/closingfiles.h"
#include "core/oledate.h"
#include "core/paths.h"
#include "support/pg/pgserver.h"
#include "support/testenv.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

using namespace pultavo;
using namespace pultavo::bench;

namespace {

constexpr int Venues = 10;

// Everything the benchmarks share, living in main for the whole run. setUp fills it, the copy and
// send benchmarks leave their times in it, and main prints them. Members are destroyed in reverse
// order, so `chain` goes before the server it was made on.
struct World {
    test::PrivateServer server;
    std::unique_ptr<test::TestChain> chain;
    test::TestEnv env;
    chain::CentralSettings venue;
    chain::CentralSettings report;
    QTemporaryDir csvDir{QStringLiteral("/tmp/pultavo-bench-XXXXXX")};
    QString csvPath;
    QList<qint64> copyIds; // the closings the COPY's records belong to
    // Mean seconds of one round; this and the next stay 0 until their benchmark has run through,
    // which main takes as "not measured".
    double copySeconds = 0;
    double sendSeconds = 0;
    bool ok = false;
};

// A benchmark function receives only its State, so the shared data is reached through this
// pointer. main sets it before the run and clears it before the World goes.
World* world = nullptr;

QString yearText() { return QStringLiteral("2026"); }

// The year's 365 closing files in the program folder.
void writeYear()
{
    QDir(dataRoot().programDir()).mkpath(yearText());
    const QDate first(2026, 1, 1);
    for (int day = 0; day < Closings; ++day) {
        // The minute varies with the day: day 75 is closed at 22:15 by worker 5, "Pultos F".
        const QString name = *closing::closingFileName(worker(day % Workers), first.addDays(day), QTime(22, day % 60));
        test::TestEnv::writeBytes(*closing::closingPath(dataRoot(), closing::entryOf(2026, name)), closingImage(day));
    }
}

// The same records as CSV lines for the COPY, against closing rows made for it.
bool writeCsv(World& w)
{
    // The closing rows are inserted first because every CSV line carries the id of its closing,
    // which the server hands out through RETURNING.
    QSqlDatabase& db = w.chain->admin();
    QSqlQuery q(db);
    QByteArray csv;
    // Room for about 90 bytes a line, 16 425 000 in all, to spare regrowing; a longer line would
    // still fit by growth.
    csv.reserve(Closings * Products * 90);
    const QDate first(2026, 1, 1);
    for (int day = 0; day < Closings; ++day) {
        q.prepare(QStringLiteral("INSERT INTO pultavo.closing (venue, year, file_name, sha256, extras_sha256, dolgozo, "
                                 "napok, records, sales, shortage, surplus) "
                                 "VALUES ('copy', 2026, ?, '', '', 'x', 1, 500, 0, 0, 0) RETURNING id"));
        q.addBindValue(QStringLiteral("copy%1.zar").arg(day));
        if (!q.exec() || !q.next()) return false;
        const qint64 id = q.value(0).toLongLong();
        w.copyIds.append(id);
        const QByteArray image = closingImage(day);
        for (int i = 0; i < Products; ++i) {
            // The records lie back to back at a fixed size, so record i starts at i × Size.
            const ZarasRekord r = ZarasRekord::fromBytes(image.constData() + i * ZarasRekord::Size);
            // The fields follow the column list of the COPY in BM_CopyYear, and the two must
            // change together. The empty field after %5 is vetelezes_datum, which COPY in CSV
            // format reads as NULL. Amounts go in as raw scaled integers, with no decimal point to
            // convert.
            csv += QStringLiteral("%1,%2,copy,\"%3\",%4,%5,,%6,%7,%8,%9,%10\n")
                       .arg(id)
                       .arg(i + 1)
                       .arg(r.Megnevezes.trimmed())
                       .arg(r.NyitoKeszlet.raw())
                       .arg(r.Vetelezes.raw())
                       .arg(r.Osszesen.raw())
                       .arg(r.Maradvany.raw())
                       .arg(r.Fogyas.raw())
                       .arg(r.Egysegar.raw())
                       .arg(r.Ertek.raw())
                       .toUtf8();
        }
        Q_UNUSED(first);
    }
    // The server reads the file itself: it must reach it.
    QFile::setPermissions(w.csvDir.path(), QFileDevice::Permissions(0x7755));
    w.csvPath = w.csvDir.path() + QStringLiteral("/year.csv");
    test::TestEnv::writeBytes(w.csvPath, csv);
    // The hex digits are Qt's owner, user, group and other: the file may be read by everyone and
    // the folder above also entered. This comes after the write, since the file must exist first.
    QFile::setPermissions(w.csvPath, QFileDevice::Permissions(0x6644));
    return true;
}

// The order matters: the chain needs the running server, the logins need the chain, and the CSV
// needs the chain's admin connection for its closing rows. The first failure ends it with false,
// and the benchmarks then skip themselves.
bool setUp(World& w)
{
    if (!w.server.start()) return false;
    w.chain = std::make_unique<test::TestChain>(w.server.server(), QStringLiteral("bench"));
    if (!w.chain->ready()) return false;
    w.venue = w.chain->venue(QStringLiteral("bar_0"), QStringLiteral("Egység 0"));
    w.report = w.chain->reportLogin(QStringLiteral("tulaj"));
    writeYear();
    if (!chain::writeCentralSettings(dataRoot(), w.venue)) return false;
    return writeCsv(w);
}

// Runs one statement on the admin connection and prints it with the server's message when it
// fails. Callers that can go on without the statement, such as a CHECKPOINT, ignore the result.
bool adminExec(const QString& sql)
{
    QSqlQuery q(world->chain->admin());
    if (q.exec(sql)) return true;
    std::fprintf(stderr, "%s: %s\n", qPrintable(sql), qPrintable(q.lastError().text()));
    return false;
}

// Puts the venue back to never having sent: its rows on the server and the state file on this side
// both go. BM_SendYear expects all 365 closings to be stored anew in each round.
void forgetSent(const chain::CentralSettings& venue)
{
    world->chain->exec(QStringLiteral("DELETE FROM pultavo.closing WHERE venue = ?"), {venue.user});
    world->chain->exec(QStringLiteral("DELETE FROM pultavo.product_month WHERE venue = ?"), {venue.user});
    QFile::remove(chain::statePath(dataRoot()));
}

// Times the COPY alone. Deleting the last round's rows happens before the clock starts, and the
// manual time keeps it out of the figure.
void BM_CopyYear(benchmark::State& state)
{
    if (!world->ok) return state.SkipWithError("no server");
    // A COPY from a path is read by the server process, which PostgreSQL allows only to privileged
    // roles; hence the admin connection.
    const QString copy = QStringLiteral("COPY pultavo.closing_line (closing_id, rec, venue, megnevezes, nyito_keszlet, "
                                        "vetelezes, vetelezes_datum, osszesen, maradvany, fogyas, egysegar, ertek) "
                                        "FROM '%1' (FORMAT csv)")
                             .arg(world->csvPath);
    double total = 0;
    for (auto _ : state) {
        if (!adminExec(QStringLiteral("DELETE FROM pultavo.closing_line WHERE venue = 'copy'"))) return state.SkipWithError("delete");
        // Writes out the pages the DELETE dirtied, so that this work is less likely to fall into
        // the timed part.
        adminExec(QStringLiteral("CHECKPOINT"));
        QElapsedTimer t;
        t.start();
        if (!adminExec(copy)) return state.SkipWithError("COPY failed");
        const double s = double(t.nsecsElapsed()) / 1e9;
        state.SetIterationTime(s);
        total += s;
    }
    // The mean of the rounds, 3 as registered. The early returns skip this line, so a failed run
    // leaves 0.
    world->copySeconds = total / double(state.iterations());
    // 365 × 500 = 182 500 rows, the same in both benchmarks.
    state.counters["rows"] = double(Closings) * Products;
}

void BM_SendYear(benchmark::State& state)
{
    if (!world->ok) return state.SkipWithError("no server");
    double total = 0;
    for (auto _ : state) {
        forgetSent(world->venue);
        adminExec(QStringLiteral("CHECKPOINT"));
        QElapsedTimer t;
        t.start();
        const chain::SendResult r = chain::sendToCentral(dataRoot(), world->venue);
        const double s = double(t.nsecsElapsed()) / 1e9;
        // The count is checked too: a send that finished but stored fewer than 365 closings would
        // give a flattering time.
        if (r.status != chain::SendResult::Done || r.stored != Closings) {
            std::fprintf(stderr, "%s\n", qPrintable(r.problem));
            return state.SkipWithError("send failed");
        }
        state.SetIterationTime(s);
        total += s;
    }
    world->sendSeconds = total / double(state.iterations());
    state.counters["rows"] = double(Closings) * Products;
}

// Ten venues send the same year under their own logins (once).
bool tenVenues()
{
    // The benchmark library may call a function several times to find its number of rounds, and
    // two benchmarks need this data. The flag is set only at the end, so a failed attempt is
    // repeated on the next call.
    static bool done = false;
    if (done) return true;
    // The COPY's rows are no venue's.
    adminExec(QStringLiteral("DELETE FROM pultavo.closing WHERE venue = 'copy'"));
    for (int v = 0; v < Venues; ++v) {
        const chain::CentralSettings s =
            v == 0 ? world->venue : world->chain->venue(QStringLiteral("bar_%1").arg(v), QStringLiteral("Egység %1").arg(v));
        // All ten send from one data root, so the state file left by the sender before must go, or
        // it would speak for the next. Venue 0 keeps its own: BM_SendYear may already have stored
        // its year, which is why only the status is checked below, not the count.
        if (v > 0) QFile::remove(chain::statePath(dataRoot()));
        const chain::SendResult r = chain::sendToCentral(dataRoot(), s);
        if (r.status != chain::SendResult::Done) {
            std::fprintf(stderr, "venue %d: %s\n", v, qPrintable(r.problem));
            return false;
        }
    }
    // Refreshes the planner's statistics after the bulk load, so the query plans do not depend on
    // when autovacuum gets there.
    adminExec(QStringLiteral("ANALYZE"));
    done = true;
    return true;
}

void BM_Report(benchmark::State& state)
{
    if (!world->ok || !tenVenues()) return state.SkipWithError("no data");
    for (auto _ : state) {
        const chain::ReportResult r = chain::loadReport(world->report, {2026, 0, 50});
        // A report lacking any of the ten venues is an error, not a faster result.
        if (!r.report || r.report->venues.size() != Venues) {
            std::fprintf(stderr, "%s (%lld venues)\n", qPrintable(r.problem),
                         r.report ? qlonglong(r.report->venues.size()) : -1LL);
            return state.SkipWithError("report failed");
        }
        benchmark::DoNotOptimize(r.report->products.size());
    }
}

// The connection is opened once, before the loop, so the difference from BM_Report is what
// connecting and the checks cost.
void BM_ReportQuery(benchmark::State& state)
{
    if (!world->ok || !tenVenues()) return state.SkipWithError("no data");
    std::optional<chain::Connection> c = chain::Connection::open(world->report, nullptr);
    if (!c) return state.SkipWithError("no connection");
    const int month = int(state.range(0));
    for (auto _ : state) {
        const std::optional<chain::CentralReport> r = chain::queryReport(c->db(), {2026, month, 50});
        if (!r) return state.SkipWithError("query failed");
        benchmark::DoNotOptimize(r->turnover.size());
    }
}

} // namespace

// Benchmarks run in the order they are registered, and this one must precede the reports:
// tenVenues deletes the closing rows whose ids the CSV holds. The 3 fixed rounds keep the long
// loads from being repeated at the library's choice.
BENCHMARK(BM_CopyYear)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SendYear)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Report)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReportQuery)->Arg(0)->Arg(3)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // Qt's SQL drivers need the application object. It is declared before the World, so it also
    // outlives the World's connections.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    World w;
    world = &w;
    // A failed set-up does not stop the run: each benchmark then reports itself skipped, and the
    // exit code is 1.
    w.ok = setUp(w);
    if (!w.ok) std::fprintf(stderr, "the benchmark's server could not be set up\n");
    benchmark::RunSpecifiedBenchmarks();
    // Both times are needed for the ratio; a name filter on the command line may have left one
    // benchmark out. With 3000 ms for the send and 1500 ms for the COPY it prints 2.00.
    if (w.copySeconds > 0 && w.sendSeconds > 0)
        std::printf("\nA year sent: %.0f ms; COPY of the same rows: %.0f ms; the send takes %.2f × the COPY.\n",
                    w.sendSeconds * 1000, w.copySeconds * 1000, w.sendSeconds / w.copySeconds);
    benchmark::Shutdown();
    world = nullptr;
    return w.ok ? 0 : 1;
}
