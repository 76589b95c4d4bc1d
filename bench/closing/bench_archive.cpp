// The closings archive on a year of closings (365 files of 500 products, ten
// workers) and on ten times as many closings (ten a day): the raw read of
// the files against the full turnover of "&Teljes forgalom" filled into the
// list model, and the sales summary that a row click of the main window
// builds. Each figure at 10 × beside its value at 1 × tells whether the
// work grows faster than the files.

#include "benchdata/yearfolder.h"
#include "closing/archivelist.h"
#include "closing/archiveview.h"
#include "closing/closingfiles.h"
#include "closing/salesindex.h"
#include "closing/salessummary.h"
#include "ui/closing/archivemodel.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <thread>

#include <sys/resource.h>

using namespace pultavo;

namespace {

using namespace pultavo::bench;

const QString Year = QStringLiteral("2026");
constexpr auto SettledAfter = std::chrono::milliseconds(3500);

// A program directory holding a year of `scale` × 365 closings and the
// user file. The clock of the environment stands in 2026: the sales
// summary reads this year. One size at a time is kept on disk. The files'
// times are let settle, as those of the closings of the days before have.
struct Year2026 {
    explicit Year2026(int scale) : scale(scale)
    {
        writeYear({Closings * scale, Products, {}, false});
        std::this_thread::sleep_for(SettledAfter);
    }
    int scale;
    test::TestEnv env;
};

void useYear(int scale)
{
    static std::unique_ptr<Year2026> year;
    if (year && year->scale == scale) return;
    year.reset();
    year = std::make_unique<Year2026>(scale);
}

int closingsAt(const benchmark::State& state) { return Closings * int(state.range(0)); }

long minorFaults()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// The page faults of a run beside its time: memory touched for the first
// time costs one a page, which a figure that grows with its files shows.
class Faults {
public:
    explicit Faults(benchmark::State& state) : state_(state), start_(minorFaults()) {}
    ~Faults()
    {
        state_.counters["faults"] =
            benchmark::Counter(double(minorFaults() - start_), benchmark::Counter::kAvgIterations);
    }

private:
    benchmark::State& state_;
    long start_;
};

void BM_RawRead(benchmark::State& state)
{
    useYear(int(state.range(0)));
    const Faults faults(state);
    for (auto _ : state) {
        qint64 bytes = 0;
        for (const QString& name : closing::listClosingFiles(dataRoot(), Year))
            bytes += closing::readExistingClosingBytes(*closing::closingPath(Year, name)).value_or(QByteArray()).size();
        if (bytes != qint64(closingsAt(state)) * Products * ZarasRekord::Size) state.SkipWithError("bytes lost");
        benchmark::DoNotOptimize(bytes);
    }
}

void BM_RawReadRecords(benchmark::State& state)
{
    useYear(int(state.range(0)));
    for (auto _ : state) {
        qsizetype records = 0;
        for (const QString& name : closing::listClosingFiles(dataRoot(), Year))
            records += closing::readClosingRecords(*closing::closingPath(Year, name)).size();
        benchmark::DoNotOptimize(records);
    }
}

void BM_FullTurnover(benchmark::State& state)
{
    useYear(int(state.range(0)));
    ui::ArchiveModel model;
    for (auto _ : state) {
        const closing::ClosingsList list = closing::lista2Feltoltes(Year);
        closing::ArchiveView view = closing::loadFull(list.entries, false, QString());
        model.setRows(view.kind, std::move(view.rows));
        if (model.rowCount() != Products) state.SkipWithError("the turnover lost products");
    }
}

// A click after others: the sales of the files unchanged since are kept.
void BM_SalesSummaryClick(benchmark::State& state)
{
    useYear(int(state.range(0)));
    closing::termekEladas(productName(1));
    const Faults faults(state);
    int click = 0;
    for (auto _ : state) {
        const QStringList lines = closing::summaryLines(closing::termekEladas(productName(250 + click++ % 10)));
        if (lines.size() != 3 * Workers) state.SkipWithError("the summary lost users");
        benchmark::DoNotOptimize(lines);
    }
}

// The first click of a run: every file read.
void BM_SalesSummaryFirstClick(benchmark::State& state)
{
    useYear(int(state.range(0)));
    const Faults faults(state);
    for (auto _ : state) {
        closing::SalesIndex fresh;
        const QStringList lines = closing::summaryLines(closing::termekEladas(productName(250), fresh));
        if (lines.size() != 3 * Workers) state.SkipWithError("the summary lost users");
        benchmark::DoNotOptimize(lines);
    }
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    // By size, so that each year is written once.
    for (int scale : {1, 10}) {
        benchmark::RegisterBenchmark("BM_RawRead", BM_RawRead)->Arg(scale)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BM_RawReadRecords", BM_RawReadRecords)->Arg(scale)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BM_FullTurnover", BM_FullTurnover)->Arg(scale)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BM_SalesSummaryClick", BM_SalesSummaryClick)->Arg(scale)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BM_SalesSummaryFirstClick", BM_SalesSummaryFirstClick)->Arg(scale)->Unit(benchmark::kMillisecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
