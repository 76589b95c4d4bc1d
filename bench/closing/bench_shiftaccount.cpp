// The shift account on a year of closings (365 files of 500 products, ten
// workers, a few products short and a few opened with other stock than the
// shift before left): just reading the files against reading them and
// computing the account into the window's lists, and the switch of the
// month or the worker once the year is read.

#include "benchdata/closingyear.h"
#include "support/testenv.h"
#include "closing/archivelist.h"
#include "closing/closingfiles.h"
#include "closing/handedin.h"
#include "closing/shiftaccount.h"
#include "closing/shifttext.h"
#include "ui/closing/shifttablemodel.h"

#include <QDir>
#include <benchmark/benchmark.h>

using namespace pultavo;

namespace {

using namespace pultavo::bench;

const QString YearText = QStringLiteral("2026");

// One closing: every product with a consumption that varies by day and
// product, refilled by the intake to 40 at the end of the shift; every
// 50th product a piece short (so the next shift opens with one more than
// was left), every 70th opened a piece below what the shift before left.
QByteArray closingImage(int day)
{
    QByteArray bytes;
    bytes.reserve(Products * ZarasRekord::Size);
    for (int i = 1; i <= Products; ++i) {
        ZarasRekord r;
        r.Megnevezes = productName(i);
        r.NyitoKeszlet = units(40 - ((day + i) % 70 == 0 ? 1 : 0));
        r.Fogyas = units((day * 7 + i) % 9);
        r.Vetelezes = units(40) - r.NyitoKeszlet + r.Fogyas;
        r.Osszesen = r.NyitoKeszlet + r.Vetelezes;
        r.Maradvany = units(40) - units((day + i) % 50 == 0 ? 1 : 0);
        r.Egysegar = units(100 + i);
        r.Ertek = r.Fogyas * r.Egysegar;
        r.Dolgozo = worker(day % Workers);
        r.Napok = 1;
        bytes += r.toBytes();
    }
    return bytes;
}

class Year2026 {
public:
    Year2026()
    {
        QDir(env.programDir()).mkpath(YearText);
        const QDate first(2026, 1, 1);
        for (int day = 0; day < Closings; ++day) {
            const QString name = *closingfiles::fileName(worker(day % Workers), first.addDays(day), QTime(22, day % 60));
            test::TestEnv::writeBytes(*archive::closingPath(YearText, name), closingImage(day));
            if (day % 3 == 0)
                handedin::append(dataRoot(), {2026, name, worker(day % Workers), units(100000), 99000 + day, 0});
        }
    }
    test::TestEnv env;
};

Year2026& files()
{
    static Year2026 y;
    return y;
}

struct Lists {
    ui::ShiftTableModel workers, shortages, breaks, problems;
    void show(const shift::Year& year, const shift::Filter& filter)
    {
        const shift::Account a = shift::account(year, filter);
        workers.setTable(shift::workerTable(year, a));
        shortages.setTable(shift::shortageTable(year, a));
        breaks.setTable(shift::breakTable(year, a));
        problems.setTable(shift::problemTable(year, a));
    }
};

void BM_ReadOnly(benchmark::State& state)
{
    files();
    for (auto _ : state) {
        qsizetype records = 0;
        for (const archive::ClosingEntry& entry : archive::lista2Feltoltes(YearText).entries)
            records += archive::readClosing(entry, true)->records.size();
        if (records != qsizetype(Closings) * Products) state.SkipWithError("records lost");
        benchmark::DoNotOptimize(records);
    }
}

void BM_ReadAndAccount(benchmark::State& state)
{
    files();
    Lists lists;
    for (auto _ : state) {
        const shift::Year year = shift::loadYear(dataRoot(), 2026);
        lists.show(year, {});
        if (lists.workers.rowCount() != Workers || lists.shortages.rowCount() == 0 || lists.breaks.rowCount() == 0)
            state.SkipWithError("the account lost rows");
    }
}

const shift::Year& readYear()
{
    files();
    static const shift::Year year = shift::loadYear(dataRoot(), 2026);
    return year;
}

void BM_SwitchMonth(benchmark::State& state)
{
    const shift::Year& year = readYear();
    Lists lists;
    int month = 0;
    for (auto _ : state) {
        lists.show(year, {month % 12 + 1, QString()});
        ++month;
    }
}

void BM_SwitchWorker(benchmark::State& state)
{
    const shift::Year& year = readYear();
    Lists lists;
    int w = 0;
    for (auto _ : state) {
        lists.show(year, {std::nullopt, worker(w++ % Workers)});
        if (lists.workers.rowCount() != 1) state.SkipWithError("the worker lost");
    }
}

void BM_ProductChartSeries(benchmark::State& state)
{
    const shift::Year& year = readYear();
    for (auto _ : state) benchmark::DoNotOptimize(shift::productByMonth(year, QStringLiteral("Termék 250"), QString()));
}

} // namespace

BENCHMARK(BM_ReadOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadAndAccount)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SwitchMonth)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SwitchWorker)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProductChartSeries)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
