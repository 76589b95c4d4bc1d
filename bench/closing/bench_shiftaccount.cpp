// The shift account on a year of closings (365 files of 500 products, ten
// workers, a few products short and a few opened with other stock than the
// shift before left) and on ten times as many closings (ten a day): just
// reading the files against reading them and computing the account into
// the window's lists, and the switch of the month or the worker once the
// year is read. Each figure at 10 × beside its value at 1 × tells whether
// the work grows faster than the files. The window itself, shown
// off-screen, up to the end of the paint that shows what it read: its
// opening, and the month and worker switches as a person makes them (run
// with QT_QPA_PLATFORM=xcb on an X server for the wait a person sees).

#include "benchdata/yearfolder.h"
#include "closing/archivelist.h"
#include "closing/closingfiles.h"
#include "closing/handedin.h"
#include "closing/shiftaccount.h"
#include "closing/shifttext.h"
#include "ui/closing/shiftaccountwindow.h"
#include "ui/closing/shifttablemodel.h"

#include <QApplication>
#include <QComboBox>
#include <QTest>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <optional>

using namespace pultavo;

namespace {

using namespace pultavo::bench;

const QString YearText = QStringLiteral("2026");

// One closing: every product with a consumption that varies by closing and
// product, refilled by the intake to 40 at the end of the shift; every
// 50th product a piece short (so the next shift opens with one more than
// was left), every 70th opened a piece below what the shift before left.
QByteArray shortageImage(int n, int products)
{
    QByteArray bytes;
    bytes.reserve(products * ZarasRekord::Size);
    for (int i = 1; i <= products; ++i) {
        ZarasRekord r;
        r.Megnevezes = productName(i);
        r.NyitoKeszlet = units(40 - ((n + i) % 70 == 0 ? 1 : 0));
        r.Fogyas = units((n * 7 + i) % 9);
        r.Vetelezes = units(40) - r.NyitoKeszlet + r.Fogyas;
        r.Osszesen = r.NyitoKeszlet + r.Vetelezes;
        r.Maradvany = units(40) - units((n + i) % 50 == 0 ? 1 : 0);
        r.Egysegar = units(100 + i);
        r.Ertek = r.Fogyas * r.Egysegar;
        r.Dolgozo = closingWorker(n);
        r.Napok = 1;
        bytes += r.toBytes();
    }
    return bytes;
}

// The year at `scale` × 365 closings, a third of them with the cash handed in.
struct Year2026 {
    explicit Year2026(int scale) : scale(scale)
    {
        const int closings = Closings * scale;
        writeYear({closings, Products, shortageImage, false});
        // Written in one go: an append syncs each record.
        QByteArray handedIn;
        for (int n = 0; n < closings; n += 3)
            handedIn += closing::HandedInRecord{2026, closingFileName(n, closings), closingWorker(n), units(100000),
                                                 99000 + n, 0}
                            .toBytes();
        test::TestEnv::writeBytes(closing::handedInPath(dataRoot()), handedIn);
    }
    int scale;
    test::TestEnv env;
    std::optional<closing::ShiftYear> read;
};

// One size at a time is kept on disk.
Year2026& yearAt(int scale)
{
    static std::unique_ptr<Year2026> year;
    if (!year || year->scale != scale) {
        year.reset();
        year = std::make_unique<Year2026>(scale);
    }
    return *year;
}

const closing::ShiftYear& readYear(int scale)
{
    Year2026& year = yearAt(scale);
    if (!year.read) year.read = closing::loadShiftYear(dataRoot(), 2026);
    return *year.read;
}

struct Lists {
    ui::ShiftTableModel workers, shortages, breaks, problems;
    void show(const closing::ShiftYear& year, const closing::ShiftFilter& filter)
    {
        const closing::ShiftAccount a = closing::shiftAccount(year, filter);
        workers.setTable(closing::workerTable(year, a));
        shortages.setTable(closing::shortageTable(year, a));
        breaks.setTable(closing::breakTable(year, a));
        problems.setTable(closing::problemTable(year, a));
    }
};

void BM_ReadOnly(benchmark::State& state)
{
    yearAt(int(state.range(0)));
    for (auto _ : state) {
        qsizetype records = 0;
        for (const closing::ClosingEntry& entry : closing::lista2Feltoltes(YearText).entries)
            records += closing::readClosing(entry, true)->records.size();
        if (records != qsizetype(Closings) * state.range(0) * Products) state.SkipWithError("records lost");
        benchmark::DoNotOptimize(records);
    }
}

void BM_ReadAndAccount(benchmark::State& state)
{
    yearAt(int(state.range(0)));
    Lists lists;
    for (auto _ : state) {
        const closing::ShiftYear year = closing::loadShiftYear(dataRoot(), 2026);
        lists.show(year, {});
        if (lists.workers.rowCount() != Workers || lists.shortages.rowCount() == 0 || lists.breaks.rowCount() == 0)
            state.SkipWithError("the account lost rows");
    }
}

void BM_SwitchMonth(benchmark::State& state)
{
    const closing::ShiftYear& year = readYear(int(state.range(0)));
    Lists lists;
    int month = 0;
    for (auto _ : state) {
        lists.show(year, {month % 12 + 1, QString()});
        ++month;
    }
}

void BM_SwitchWorker(benchmark::State& state)
{
    const closing::ShiftYear& year = readYear(int(state.range(0)));
    Lists lists;
    int w = 0;
    for (auto _ : state) {
        lists.show(year, {std::nullopt, worker(w++ % Workers)});
        if (lists.workers.rowCount() != 1) state.SkipWithError("the worker lost");
    }
}

void BM_ProductChartSeries(benchmark::State& state)
{
    const closing::ShiftYear& year = readYear(int(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(closing::productByMonth(year, productName(250), QString()));
}

// The window opened on the year and shown, its first paint done.
void BM_WindowOpen(benchmark::State& state)
{
    yearAt(int(state.range(0)));
    std::optional<ui::ShiftAccountWindow> window;
    for (auto _ : state) {
        window.emplace();
        window->show();
        QApplication::processEvents();
        state.PauseTiming();
        if (window->workerModel()->rowCount() != Workers) state.SkipWithError("the account lost rows");
        window.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}

QComboBox* box(QWidget& window, const char* name)
{
    return window.findChild<QComboBox*>(QString::fromLatin1(name));
}

// A choice in one of the window's boxes, up to the end of the repaint.
void switchBox(benchmark::State& state, const char* name, int choices)
{
    yearAt(int(state.range(0)));
    ui::ShiftAccountWindow window;
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) state.SkipWithError("the window was not exposed");
    QComboBox* chosen = box(window, name);
    if (chosen->count() != choices + 1) state.SkipWithError("the box lost its choices");
    int choice = 0;
    for (auto _ : state) {
        chosen->setCurrentIndex(choice++ % choices + 1);
        QApplication::processEvents();
    }
}

void BM_WindowSwitchMonth(benchmark::State& state) { switchBox(state, "monthBox", 12); }

void BM_WindowSwitchWorker(benchmark::State& state) { switchBox(state, "workerBox", Workers); }

QtMessageHandler previousHandler = nullptr;

void withoutSizeHintNotes(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (text.contains(QLatin1String("propagateSizeHints"))) return;
    if (previousHandler) previousHandler(type, context, text);
    else std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, text)));
}

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // The off-screen platform says at each window shown that it keeps no
    // size hints; the figures are easier to read without it.
    previousHandler = qInstallMessageHandler(withoutSizeHintNotes);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    // By size, so that each year is written once.
    for (int scale : {1, 10}) {
        benchmark::RegisterBenchmark("BM_ReadOnly", BM_ReadOnly)->Arg(scale)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BM_ReadAndAccount", BM_ReadAndAccount)->Arg(scale)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BM_SwitchMonth", BM_SwitchMonth)->Arg(scale)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BM_SwitchWorker", BM_SwitchWorker)->Arg(scale)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BM_ProductChartSeries", BM_ProductChartSeries)->Arg(scale)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BM_WindowOpen", BM_WindowOpen)->Arg(scale)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BM_WindowSwitchMonth", BM_WindowSwitchMonth)->Arg(scale)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BM_WindowSwitchWorker", BM_WindowSwitchWorker)->Arg(scale)->Unit(benchmark::kMillisecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
