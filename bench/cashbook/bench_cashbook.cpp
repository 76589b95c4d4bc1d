// Books and logs of several sizes: ListaFeltoltes of the expenses (with the
// balance, which reads the revenues too), the whole window's rebuild with its
// list widget, and the intake log's load and sort by a column.

#include "cashbook/cashcommands.h"
#include "intake/intakelog.h"
#include "ui/cashbook/cashbookwindow.h"

#include "core/oledate.h"
#include "core/paths.h"
#include "support/testenv.h"

#include <QApplication>
#include <benchmark/benchmark.h>

using namespace pultavo;

namespace {

void writeBook(CashBook book, int records)
{
    QByteArray bytes;
    for (int i = 0; i < records; ++i)
        bytes.append(PenzTetel{QStringLiteral("2026.03.05"), i % 10 == 0 ? 0 : 100 + i,
                               QStringLiteral("tétel %1").arg(i)}
                         .toBytes());
    test::TestEnv::writeBytes(cashfile::path(dataRoot(), book), bytes);
}

void writeLog(int records)
{
    QByteArray bytes;
    for (int i = 0; i < records; ++i) {
        VetelezesRekord r;
        r.Megnevezes = QStringLiteral("Termék %1").arg(records - i);
        r.Egyseg = QStringLiteral("db");
        r.Vetelezes = Currency::fromRaw(std::int64_t(i % 50) * Currency::Scale);
        r.VetelezesDatum = toOleDate(QDate(2026, 3, 5));
        bytes.append(r.toBytes());
    }
    test::TestEnv::writeBytes(dataRoot().inWorkingDir(QStringLiteral("Vetelez.dat")), bytes);
}

void BM_ListaFeltoltes(benchmark::State& state)
{
    test::TestEnv env;
    writeBook(CashBook::Kiadasok, int(state.range(0)));
    writeBook(CashBook::Bevetele, int(state.range(0)));
    const cashbook::BookSetup setup{CashBook::Kiadasok, true, CashBook::Bevetele, QStringLiteral("Bevétel:  ")};
    for (auto _ : state) {
        cashbook::FailureMemo memo;
        benchmark::DoNotOptimize(cashbook::listaFeltoltes(setup, memo));
    }
}
BENCHMARK(BM_ListaFeltoltes)->Arg(100)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_WindowRebuild(benchmark::State& state)
{
    test::TestEnv env;
    writeBook(CashBook::Kiadasok, int(state.range(0)));
    ui::CashBookWindow window(ui::expensesParams());
    for (auto _ : state) window.listaFeltoltes();
}
BENCHMARK(BM_WindowRebuild)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_IntakeLoadAndSort(benchmark::State& state)
{
    test::TestEnv env;
    writeLog(int(state.range(0)));
    for (auto _ : state) {
        intake::Loaded loaded = intake::load();
        intake::sortRows(loaded.rows, intake::ColMegnevezes,
                         [](const QString& a, const QString& b) { return a < b; });
        benchmark::DoNotOptimize(loaded);
    }
}
BENCHMARK(BM_IntakeLoadAndSort)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
