// A list of the size a year's intake log reaches (rows of a name, two
// figures and a date) made into a workbook, which is read back and
// checked before it may replace a file, beside the check alone and the
// CSV form of the same list.

#include "export/csv.h"
#include "export/xlsx.h"

#include <benchmark/benchmark.h>

using namespace pultavo;
using namespace pultavo::exporting;

namespace {

Table listOf(int rows)
{
    Table t;
    t.title = QStringLiteral("Vételezések");
    t.venue = QStringLiteral("Sörös Kupa Bt.");
    t.headings = {QStringLiteral("Megnevezés"), QStringLiteral("Vételezve"), QStringLiteral("Érték"),
                  QStringLiteral("Dátum")};
    for (int i = 0; i < rows; ++i)
        t.rows.append({Cell::ofText(QStringLiteral("Termék %1").arg(i % 500)), Cell::ofNumber(Currency::fromRaw(i * 1250), 2),
                       Cell::ofMoney(Currency::fromRaw(i * 37'5000), 0),
                       Cell::ofDateTime(QDateTime(QDate(2026, 1, 1).addDays(i % 365), QTime(22, 4)))});
    return t;
}

void workbook(benchmark::State& state)
{
    const Table t = listOf(int(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(xlsxBytes(t));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(workbook)->Arg(1000)->Arg(20000)->Unit(benchmark::kMillisecond);

void workbookCheck(benchmark::State& state)
{
    const QByteArray bytes = *xlsxBytes(listOf(int(state.range(0))));
    for (auto _ : state) benchmark::DoNotOptimize(workbookProblem(bytes));
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(workbookCheck)->Arg(1000)->Arg(20000)->Unit(benchmark::kMillisecond);

void csv(benchmark::State& state)
{
    const Table t = listOf(int(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(csvBytes(t));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(csv)->Arg(1000)->Arg(20000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
