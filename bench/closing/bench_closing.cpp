// The whole file work of a daily closing: read the sheet, stage the new
// closing file, sheet and the day's intakes with their syncs, write the
// journal, rename into place and append to the log. The dialogs are not part
// of it. The log is a fresh one or a year old (60 000 entries): appended in
// place, the closing should cost the same with either.

#include "support/testenv.h"
#include "closing/closingfiles.h"
#include "closing/closingrun.h"
#include "core/fileops.h"
#include "core/oledate.h"
#include "core/paths.h"
#include "core/productfile.h"

#include <QFile>
#include <benchmark/benchmark.h>

using namespace pultavo;

namespace {

Currency units(std::int64_t n) { return Currency::fromRaw(n * Currency::Scale); }

// Products with some intake every third row, so the log grows too.
QByteArray sheetImage(int products)
{
    QByteArray bytes;
    for (int i = 0; i < products; ++i) {
        KeszletRekord p;
        p.Megnevezes = QStringLiteral("Áru %1").arg(i);
        p.Egyseg = QStringLiteral("db");
        p.NyitoKeszlet = units(10);
        p.Vetelezes = units(i % 3 == 0 ? 5 : 0);
        p.VetelezesDatum = toOleDate(QDate(2026, 3, 3));
        p.Osszesen = p.NyitoKeszlet + p.Vetelezes;
        p.Maradvany = units(4);
        p.Fogyas = p.Osszesen - p.Maradvany;
        p.Egysegar = units(300);
        p.Ertek = p.Fogyas * p.Egysegar;
        bytes += p.toBytes();
    }
    return bytes;
}

// The closing of one day's shift into the year's folder.
closing::ClosingJob dayShift()
{
    closing::ClosingJob job;
    job.dolgozo = QStringLiteral("Csapos");
    job.napok = 1;
    job.zarasDatum = QDate(2026, 3, 5);
    job.closingFilePath = closing::yearFolder(dataRoot(), 2026) + QStringLiteral("/Csapos03052207.zar");
    return job;
}

void BM_DailyClosing(benchmark::State& state)
{
    test::TestEnv env;
    const QByteArray sheet = sheetImage(int(state.range(0)));
    const QByteArray oldLog(qsizetype(state.range(1)) * VetelezesRekord::Size, 'a');
    const closing::ClosingJob job = dayShift();
    for (auto _ : state) {
        state.PauseTiming();
        test::TestEnv::writeBytes(productFilePath(dataRoot()), sheet);
        test::TestEnv::writeBytes(intakeLogPath(dataRoot()), oldLog);
        // The old log lies on the disk already, as a year's log would: its
        // bytes are not the closing's to flush.
        fileOps().syncFile(intakeLogPath(dataRoot()));
        QFile::remove(job.closingFilePath);
        state.ResumeTiming();
        const auto outcome = closing::runClosing(job);
        if (outcome.status != closing::ClosingOutcome::Completed) {
            state.SkipWithError("the closing did not complete");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The same closing while another program has written 300 MB to the same
// file system without syncing it (a download, a copy, a database's log):
// the closing should wait for its own files only, not for the other
// program's, so it costs about what it costs on a quiet disk.
void BM_DailyClosingBesideAWriter(benchmark::State& state)
{
    test::TestEnv env;
    const QByteArray sheet = sheetImage(int(state.range(0)));
    const QString other = dataRoot().programDir() + QStringLiteral("/../masik-program.bin");
    const QByteArray chunk(8 << 20, 'x');
    const closing::ClosingJob job = dayShift();
    for (auto _ : state) {
        state.PauseTiming();
        test::TestEnv::writeBytes(productFilePath(dataRoot()), sheet);
        test::TestEnv::writeBytes(intakeLogPath(dataRoot()), {});
        fileOps().syncFile(intakeLogPath(dataRoot()));
        QFile::remove(job.closingFilePath);
        {
            QFile big(other);
            if (!big.open(QIODevice::WriteOnly)) {
                state.SkipWithError("the other program's file cannot be written");
                break;
            }
            for (int i = 0; i < 300 / 8; ++i) big.write(chunk);
        }
        state.ResumeTiming();
        const auto outcome = closing::runClosing(job);
        state.PauseTiming();
        QFile::remove(other);
        state.ResumeTiming();
        if (outcome.status != closing::ClosingOutcome::Completed) {
            state.SkipWithError("the closing did not complete");
            break;
        }
    }
}

} // namespace

BENCHMARK(BM_DailyClosingBesideAWriter)
    ->ArgNames({"products"})
    ->Arg(500)
    ->Iterations(8)
    ->Unit(benchmark::kMillisecond);

BENCHMARK(BM_DailyClosing)
    ->ArgNames({"products", "log"})
    ->Args({500, 0})
    ->Args({500, 60000})
    ->Args({5000, 0})
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
