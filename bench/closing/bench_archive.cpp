// The closings archive on a year of closings (365 files of 500 products, ten
// workers): the raw read of the files against the full turnover of
// "&Teljes forgalom" filled into the list model, and the sales summary that
// a row click of the main window builds.

#include "benchdata/closingyear.h"
#include "support/testenv.h"
#include "access/users.h"
#include "closing/archivelist.h"
#include "closing/archiveview.h"
#include "closing/closingfiles.h"
#include "closing/salessummary.h"
#include "core/paths.h"
#include "core/recordfile.h"
#include "ui/closing/archivemodel.h"

#include <QDir>
#include <QFile>
#include <benchmark/benchmark.h>

using namespace pultavo;

namespace {

using namespace pultavo::bench;

const QString Year = QStringLiteral("2026");

// A program directory holding a year of closings and the user file.
class Year2026 {
public:
    Year2026()
    {
        QDir(env.programDir()).mkpath(Year);
        const QDate first(2026, 1, 1);
        for (int day = 0; day < Closings; ++day) {
            const QString name =
                *closingfiles::fileName(worker(day % Workers), first.addDays(day), QTime(22, day % 60));
            test::TestEnv::writeBytes(*archive::closingPath(Year, name), closingImage(day));
        }
        QList<FelhasznaloRekord> users;
        for (int w = 0; w < Workers; ++w) users.append(FelhasznaloRekord{worker(w), 100 + w, {}});
        TypedRecordFile<FelhasznaloRekord>(users::path(dataRoot())).replaceAll(users);
    }
    // The clock of the environment stands in 2026: the sales summary reads this year.
    test::TestEnv env;
};

Year2026& year()
{
    static Year2026 y;
    return y;
}

void BM_RawRead(benchmark::State& state)
{
    year();
    for (auto _ : state) {
        qint64 bytes = 0;
        for (const QString& name : closingfiles::list(dataRoot(), Year))
            bytes += closingfiles::readExistingBytes(*archive::closingPath(Year, name)).value_or(QByteArray()).size();
        benchmark::DoNotOptimize(bytes);
    }
}

void BM_RawReadRecords(benchmark::State& state)
{
    year();
    for (auto _ : state) {
        qsizetype records = 0;
        for (const QString& name : closingfiles::list(dataRoot(), Year))
            records += closingfiles::readAll(*archive::closingPath(Year, name)).size();
        benchmark::DoNotOptimize(records);
    }
}

void BM_FullTurnover(benchmark::State& state)
{
    year();
    ui::ArchiveModel model;
    for (auto _ : state) {
        const archive::ClosingsList list = archive::lista2Feltoltes(Year);
        archive::View view = archive::loadFull(list.entries, false, QString());
        model.setRows(view.kind, std::move(view.rows));
        if (model.rowCount() != Products) state.SkipWithError("the turnover lost products");
    }
}

void BM_SalesSummaryClick(benchmark::State& state)
{
    year();
    for (auto _ : state) {
        const QStringList lines = salessummary::lines(salessummary::termekEladas(QStringLiteral("Termék 250")));
        if (lines.size() != 3 * Workers) state.SkipWithError("the summary lost users");
        benchmark::DoNotOptimize(lines);
    }
}

} // namespace

BENCHMARK(BM_RawRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawReadRecords)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullTurnover)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SalesSummaryClick)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
