// Reading a year of closings: 365 closing files of 500 records each, read
// through the record layer (bytes decoded into ZarasRekord) and, in the same
// run, as raw bytes, so that the cost of decoding shows beside the cost of
// the disk.

#include "core/recordfile.h"
#include "core/records.h"
#include "support/testenv.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <benchmark/benchmark.h>

using namespace pultavo;

namespace {

constexpr int Days = 365;
constexpr int Products = 500;

// The fields agree with one another: the total is opening plus intake, and the whole intake is
// consumed, so the remainder equals the opening stock. For product 3 on day 10 the opening is 13 ×
// 10000 raw, the intake 10 % 7 = 3 × 10000, the consumption the same, and the value 3 × 450 = 1350
// × 10000. Every seventh day has no intake and so a value of zero.
ZarasRekord closingRecord(int product, int day)
{
    ZarasRekord r;
    r.Megnevezes = QStringLiteral("Őszibarack pálinka %1").arg(product);
    r.NyitoKeszlet = Currency::fromRaw((product + day) * 10000LL);
    r.Vetelezes = Currency::fromRaw(day % 7 * 10000LL);
    r.VetelezesDatum = 46000 + day;
    r.Osszesen = r.NyitoKeszlet + r.Vetelezes;
    r.Maradvany = r.NyitoKeszlet;
    r.Fogyas = r.Vetelezes;
    r.Egysegar = Currency::fromRaw(450 * 10000LL);
    r.Ertek = Currency::fromRaw(day % 7 * 450 * 10000LL);
    r.ZarasDatum = 46000 + day;
    r.Dolgozo = QStringLiteral("Kovács Éva");
    r.Napok = 1;
    return r;
}

// A year's folder of closing files in temporary folders.
struct Year {
    // env is a member, so it is built before this body runs and programDir() can be asked here.
    Year()
    {
        const QString folder = env.programDir() + QStringLiteral("/2026");
        QDir().mkpath(folder);
        for (int day = 1; day <= Days; ++day) {
            QList<ZarasRekord> records;
            records.reserve(Products);
            for (int p = 1; p <= Products; ++p) records.append(closingRecord(p, day));
            // Padding the day to eight digits keeps the names distinct and equally long: day 7
            // becomes Kovacs00000007.zar.
            const QString path = folder + QStringLiteral("/Kovacs%1.zar").arg(day, 8, 10, QLatin1Char('0'));
            test::TestEnv::writeBytes(path, TypedRecordFile<ZarasRekord>::image(records));
            paths.append(path);
        }
    }
    test::TestEnv env;
    QStringList paths;
};

// Built on the first call and kept until the program ends. The benchmarks call it ahead of their
// timed loops, so writing the files is not measured, and repeated runs of a benchmark reuse them.
const Year& year()
{
    static const Year y;
    return y;
}

void BM_YearOfClosingsRecords(benchmark::State& state)
{
    const Year& y = year();
    for (auto _ : state) {
        qint64 records = 0;
        for (const QString& path : y.paths) {
            const QList<ZarasRekord> all = TypedRecordFile<ZarasRekord>(path).readAll();
            records += all.size();
            benchmark::DoNotOptimize(all.constData());
        }
        // Each pass owes 365 × 500 = 182 500 records; a time taken over fewer could not be set
        // against the raw read.
        if (records != qint64(Days) * Products) state.SkipWithError("records missing");
    }
    state.SetItemsProcessed(state.iterations() * Days * Products);
}

// Reports the same item count as the record benchmark over the same files, so the two rates
// compare directly.
void BM_YearOfClosingsRawBytes(benchmark::State& state)
{
    const Year& y = year();
    for (auto _ : state) {
        qint64 bytes = 0;
        for (const QString& path : y.paths) {
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly)) state.SkipWithError("open failed");
            const QByteArray all = file.readAll();
            bytes += all.size();
            benchmark::DoNotOptimize(all.constData());
        }
        // Equality holds when each file is its records end to end, with nothing before or after
        // them.
        if (bytes != qint64(Days) * Products * ZarasRekord::Size) state.SkipWithError("bytes missing");
    }
    state.SetItemsProcessed(state.iterations() * Days * Products);
}

// Decoding alone, from bytes already in memory: one file's records.
void BM_DecodeClosingFile(benchmark::State& state)
{
    const QByteArray bytes = test::TestEnv::bytes(year().paths.front());
    for (auto _ : state) benchmark::DoNotOptimize(TypedRecordFile<ZarasRekord>::decode(bytes));
    state.SetItemsProcessed(state.iterations() * Products);
}

} // namespace

BENCHMARK(BM_YearOfClosingsRawBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_YearOfClosingsRecords)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeClosingFile)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
