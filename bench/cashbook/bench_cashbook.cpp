// Books and logs of several sizes: ListaFeltoltes of the expenses (with the
// balance, which reads the revenues too), the cash book window and the
// intake log window opened and painted, and the intake log's sort by a
// column. Each window's figure stands beside the raw read of its file at the
// same size, in the same run: opening should cost a small multiple of that
// read, and grow with the entries no faster than the read does.

#include "cashbook/cashcommands.h"
#include "intake/intakelog.h"
#include "ui/cashbook/cashbookwindow.h"
#include "ui/intake/frmvetelezesek.h"

#include "core/oledate.h"
#include "core/paths.h"
#include "support/testenv.h"

#include <QApplication>
#include <QFile>
#include <benchmark/benchmark.h>
#include <numeric>

using namespace pultavo;

namespace {

QString logPath() { return dataRoot().inWorkingDir(QStringLiteral("Vetelez.dat")); }

void writeBook(CashBook book, int records)
{
    QByteArray bytes;
    bytes.reserve(qsizetype(records) * PenzTetel::Size);
    for (int i = 0; i < records; ++i)
        bytes.append(PenzTetel{QStringLiteral("2026.03.05"), i % 10 == 0 ? 0 : 100 + i,
                               QStringLiteral("tétel %1").arg(i)}
                         .toBytes());
    test::TestEnv::writeBytes(cashBookPath(dataRoot(), book), bytes);
}

void writeLog(int records)
{
    QByteArray bytes;
    bytes.reserve(qsizetype(records) * VetelezesRekord::Size);
    for (int i = 0; i < records; ++i) {
        VetelezesRekord r;
        r.Megnevezes = QStringLiteral("Termék %1").arg(records - i);
        r.Egyseg = QStringLiteral("db");
        r.Vetelezes = Currency::fromRaw(std::int64_t(i % 50) * Currency::Scale);
        r.VetelezesDatum = toOleDate(QDate(2026, 3, 5).addDays(i % 300)) + (i % 4 == 0 ? 0.5 : 0);
        bytes.append(r.toBytes());
    }
    test::TestEnv::writeBytes(logPath(), bytes);
}

// The baseline: the file's bytes read whole.
void readRaw(benchmark::State& state, const QString& path)
{
    for (auto _ : state) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) state.SkipWithError("open failed");
        benchmark::DoNotOptimize(file.readAll());
    }
}

// A window built, shown and painted once, then closed.
template <typename Window, typename... Args> void openWindow(benchmark::State& state, Args&&... args)
{
    for (auto _ : state) {
        Window window(args...);
        window.show();
        QApplication::processEvents();
        window.close();
    }
}

// The sizes of the book and the log: 1×, 10× and 100×, the 10× being the
// figures a busy venue reaches (10 000 entries, 60 000 intakes).
constexpr int Book = 1000;
constexpr int Log = 6000;

void BM_CashBookFileRead(benchmark::State& state)
{
    test::TestEnv env;
    writeBook(CashBook::Kiadasok, int(state.range(0)));
    readRaw(state, cashBookPath(dataRoot(), CashBook::Kiadasok));
}
BENCHMARK(BM_CashBookFileRead)->Arg(Book)->Arg(10 * Book)->Arg(100 * Book)->Unit(benchmark::kMillisecond);

void BM_CashBookWindowOpen(benchmark::State& state)
{
    test::TestEnv env;
    writeBook(CashBook::Kiadasok, int(state.range(0)));
    openWindow<ui::CashBookWindow>(state, ui::expensesParams());
}
BENCHMARK(BM_CashBookWindowOpen)->Arg(0)->Arg(Book)->Arg(10 * Book)->Arg(100 * Book)->Unit(benchmark::kMillisecond);

void BM_IntakeFileRead(benchmark::State& state)
{
    test::TestEnv env;
    writeLog(int(state.range(0)));
    readRaw(state, logPath());
}
BENCHMARK(BM_IntakeFileRead)->Arg(Log)->Arg(10 * Log)->Arg(100 * Log)->Unit(benchmark::kMillisecond);

void BM_IntakeWindowOpen(benchmark::State& state)
{
    test::TestEnv env;
    writeLog(int(state.range(0)));
    openWindow<ui::frmVetelezesek>(state);
}
BENCHMARK(BM_IntakeWindowOpen)->Arg(0)->Arg(Log)->Arg(10 * Log)->Arg(100 * Log)->Unit(benchmark::kMillisecond);

// The log read and decoded into its records, the window's first step.
void BM_IntakeLoad(benchmark::State& state)
{
    test::TestEnv env;
    writeLog(int(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(intake::load(dataRoot()));
}
BENCHMARK(BM_IntakeLoad)->Arg(Log)->Arg(10 * Log)->Arg(100 * Log)->Unit(benchmark::kMillisecond);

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
        intake::Loaded loaded = intake::load(dataRoot());
        QList<int> order(loaded.records.size());
        std::iota(order.begin(), order.end(), 0);
        intake::sortOrder(loaded.records, order, intake::ColMegnevezes,
                          [](const QString& a, const QString& b) { return a < b; });
        benchmark::DoNotOptimize(order);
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
