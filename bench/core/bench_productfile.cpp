// Reading and writing keszlet.dat of 500 and 5000 products. Every write is
// synced to the disk, so the write figures are dominated by fsync.

#include "core/productfile.h"
#include "support/testenv.h"

#include <benchmark/benchmark.h>

using namespace pultavo;

namespace {

// Opening stock, total and remainder are equal, so the row shows stock with nothing consumed.
// Number 0 gives zero stock and a name that products() never makes, since it counts from 1.
KeszletRekord product(int i)
{
    KeszletRekord r;
    r.Megnevezes = QStringLiteral("Termék %1").arg(i);
    r.Egyseg = QStringLiteral("db");
    r.NyitoKeszlet = Currency::fromRaw(i * 10000LL);
    r.Osszesen = r.NyitoKeszlet;
    r.Maradvany = r.NyitoKeszlet;
    r.Egysegar = Currency::fromRaw(450 * 10000LL);
    return r;
}

QList<KeszletRekord> products(int count)
{
    QList<KeszletRekord> recs;
    for (int i = 1; i <= count; ++i) recs.append(product(i));
    return recs;
}

// A fresh product file of `count` records in temporary folders.
struct Sheet {
    // Members are built in the order they are declared, env and then records, and the body writes
    // the sheet last, so the temporary folders are set up before anything goes to dataRoot().
    explicit Sheet(int count) : records(products(count)) { restore(); }
    void restore() const { replaceProducts(dataRoot(), records); }
    test::TestEnv env;
    QList<KeszletRekord> records;
};

void BM_ReadAll(benchmark::State& state)
{
    Sheet sheet(int(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(readProducts(dataRoot()));
}

void BM_WriteRow(benchmark::State& state)
{
    const int count = int(state.range(0));
    Sheet sheet(count);
    const KeszletRekord changed = product(0);
    for (auto _ : state) {
        // The same record goes to the same place on each pass (250 for a sheet of 500), so the
        // product count stays as it was and nothing has to be restored in between.
        if (!writeProduct(dataRoot(), count / 2, changed)) state.SkipWithError("write failed");
    }
}

void BM_DeleteMiddle(benchmark::State& state)
{
    const int count = int(state.range(0));
    Sheet sheet(count);
    for (auto _ : state) {
        if (!removeProduct(dataRoot(), count / 2)) state.SkipWithError("delete failed");
        state.PauseTiming();
        // Each delete leaves the sheet one row shorter. Putting it back while the clock is stopped
        // lets every pass start from the full count, and keeps count / 2 at the middle.
        sheet.restore();
        state.ResumeTiming();
    }
}

void BM_ReplaceAll(benchmark::State& state)
{
    Sheet sheet(int(state.range(0)));
    for (auto _ : state) {
        if (!replaceProducts(dataRoot(), sheet.records)) state.SkipWithError("replace failed");
    }
}

} // namespace

BENCHMARK(BM_ReadAll)->Arg(500)->Arg(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WriteRow)->Arg(500)->Arg(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DeleteMiddle)->Arg(500)->Arg(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReplaceAll)->Arg(500)->Arg(5000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
