// The main window with sheets of several sizes, off-screen: the load of the
// sheet (Beolvas), the same with the list sorted by name, a row save
// (click, remainder, Enter) with the reload that follows it, the count as
// a person makes it with the paint that shows each step, and a row click
// that shows the sales summary of a year of closings.

#include "ui/stock/start.h"

#include "access/access.h"
#include "benchdata/yearfolder.h"
#include "core/cashfile.h"
#include "core/productfile.h"
#include "support/testenv.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTableView>
#include <QTest>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

using namespace pultavo;

namespace {

void writeSheet(int products)
{
    QList<KeszletRekord> recs;
    recs.reserve(products);
    for (int i = 0; i < products; ++i) {
        KeszletRekord r;
        r.Megnevezes = QStringLiteral("Termék %1 üveges").arg(products - i);
        r.Egyseg = QStringLiteral("db");
        r.NyitoKeszlet = *Currency::fromDouble(10 + i % 7);
        r.Vetelezes = *Currency::fromDouble(i % 3);
        r.Osszesen = *Currency::fromDouble(10 + i % 7 + i % 3);
        r.Maradvany = *Currency::fromDouble(5 + i % 5);
        r.Fogyas = *Currency::fromDouble(i % 4);
        r.Egysegar = *Currency::fromDouble(350 + i);
        r.Ertek = *Currency::fromDouble((i % 4) * (350.0 + i));
        r.Minimum = *Currency::fromDouble(2);
        recs.append(r);
    }
    replaceProducts(dataRoot(), recs);
}

// The window shown off-screen, with the administrator logged in so that the
// saves pass the access check without a prompt.
void showWindow(ui::Start& window)
{
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) qWarning("the window was not exposed");
    // Active, as the window a person works in: only then do its controls
    // get the focus events that repaint them.
    window.activateWindow();
    if (!QTest::qWaitForWindowActive(&window)) qWarning("the window did not become active");
}

void BM_Beolvas(benchmark::State& state)
{
    test::TestEnv env;
    writeSheet(int(state.range(0)));
    ui::Start window(app::Session::installed(access::loginState()));
    showWindow(window);
    for (auto _ : state) window.beolvas();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Beolvas)->Arg(500)->Arg(5000)->Arg(16000)->Arg(50000)->Unit(benchmark::kMillisecond);

void BM_BeolvasSortedByName(benchmark::State& state)
{
    test::TestEnv env;
    writeSheet(int(state.range(0)));
    ui::Start window(app::Session::installed(access::loginState()));
    window.findChild<QCheckBox*>(QStringLiteral("ChkRendezes"))->setChecked(true);
    for (auto _ : state) window.beolvas();
}
BENCHMARK(BM_BeolvasSortedByName)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_RowSaveAndReload(benchmark::State& state)
{
    test::TestEnv env;
    writeSheet(int(state.range(0)));
    ui::Start window(app::Session::installed(access::loginState()));
    showWindow(window);
    auto* list = window.findChild<QTableView*>(QStringLiteral("ListView1"));
    auto* remainder = window.findChild<QLineEdit*>(QStringLiteral("txMaradvany"));
    const QRect row = list->visualRect(list->model()->index(0, 0));
    int counted = 0;
    for (auto _ : state) {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
        remainder->setText(QString::number(5 + counted++ % 3));
        QTest::keyClick(remainder, Qt::Key_Return);
    }
    if (window.holdsProduct()) state.SkipWithError("the save did not happen");
}
BENCHMARK(BM_RowSaveAndReload)->Arg(500)->Arg(5000)->Arg(16000)->Arg(50000)->Unit(benchmark::kMillisecond);

// The same save up to the end of the repaint that shows it: the window's
// pending paint events are handled before the clock stops. Run on a real X
// server (QT_QPA_PLATFORM=xcb with DISPLAY set) this is the wait a person sees.
void BM_RowSaveReloadAndPaint(benchmark::State& state)
{
    test::TestEnv env;
    writeSheet(int(state.range(0)));
    ui::Start window(app::Session::installed(access::loginState()));
    showWindow(window);
    auto* list = window.findChild<QTableView*>(QStringLiteral("ListView1"));
    auto* remainder = window.findChild<QLineEdit*>(QStringLiteral("txMaradvany"));
    const QRect row = list->visualRect(list->model()->index(0, 0));
    int counted = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
        remainder->setText(QString::number(5 + counted++ % 3));
        QApplication::processEvents();
        state.ResumeTiming();
        QTest::keyClick(remainder, Qt::Key_Return);
        QApplication::processEvents();
    }
    if (window.holdsProduct()) state.SkipWithError("the save did not happen");
}
BENCHMARK(BM_RowSaveReloadAndPaint)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

// kiadasok.dat with this many expenses of 100 forints.
void writeExpenses(int expenses)
{
    const QByteArray one = cashEntryBytes(CashBook::Kiadasok, CashEntry{QStringLiteral("2026.03.05"), 100, QStringLiteral("jég")});
    test::TestEnv::writeBytes(cashBookPath(dataRoot(), CashBook::Kiadasok), one.repeated(expenses));
}

double millisecondsBetween(std::chrono::steady_clock::time_point from, std::chrono::steady_clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// The median, the 90th percentile and the longest of a step's times, in
// milliseconds, as counters named after the step.
void reportPercentiles(benchmark::State& state, const std::string& step, std::vector<double> times)
{
    if (times.empty()) return;
    std::sort(times.begin(), times.end());
    const auto at = [&](double q) { return times[std::size_t(q * double(times.size() - 1) + 0.5)]; };
    state.counters[step + "_p50_ms"] = at(0.5);
    state.counters[step + "_p90_ms"] = at(0.9);
    state.counters[step + "_max_ms"] = times.back();
}

// The tail of a count, product after product down the list as a person
// goes: a click on the row (not timed), Enter in the list that takes the
// focus to the remainder box, the remainder typed (not timed), and Enter
// there, which saves the row, reloads the sheet and gives the list the
// focus back. Each timed step lasts to the end of the repaint that shows
// it; the iteration's time is the Enter in the remainder box, and the
// percentiles of both steps over the 200 counts are the counters. The
// expenses' file is written long enough before that its times settled,
// as on a day's work.
void BM_CountAndPaint(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    test::TestEnv env;
    writeSheet(int(state.range(0)));
    writeExpenses(int(state.range(1)));
    std::this_thread::sleep_for(std::chrono::milliseconds(3500));
    ui::Start window(app::Session::installed(access::loginState()));
    showWindow(window);
    auto* list = window.findChild<QTableView*>(QStringLiteral("ListView1"));
    auto* remainder = window.findChild<QLineEdit*>(QStringLiteral("txMaradvany"));
    std::vector<double> toRemainder, enter;
    int counted = 0;
    for (auto _ : state) {
        const QRect row = list->visualRect(list->model()->index(counted % 20, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
        QApplication::processEvents();
        const Clock::time_point listEnter = Clock::now();
        QTest::keyClick(list, Qt::Key_Return);
        QApplication::processEvents();
        const Clock::time_point inRemainder = Clock::now();
        if (window.focusWidget() != remainder) state.SkipWithError("Enter in the list did not reach the remainder box");
        remainder->setText(QString::number(5 + counted++ % 3));
        QApplication::processEvents();
        const Clock::time_point typed = Clock::now();
        QTest::keyClick(remainder, Qt::Key_Return);
        QApplication::processEvents();
        const Clock::time_point shown = Clock::now();
        if (window.holdsProduct()) state.SkipWithError("the save did not happen");
        toRemainder.push_back(millisecondsBetween(listEnter, inRemainder));
        enter.push_back(millisecondsBetween(typed, shown));
        state.SetIterationTime(enter.back() / 1000);
    }
    reportPercentiles(state, "enter", enter);
    reportPercentiles(state, "toRemainder", toRemainder);
}
BENCHMARK(BM_CountAndPaint)
    ->ArgNames({"products", "expenses"})
    ->Args({500, 100})
    ->Args({5000, 100})
    ->Args({5000, 100000})
    ->Iterations(200)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// A click on a row with "Eladások" ticked, up to the end of the repaint
// that shows the summary panel, on a year of closings of 11 users (ten
// workers and an administrator) and on ten times as many closings, after
// a first click. The files' times are let settle first, as those of the
// closings of the days before have. The raw read of the same files is the
// baseline.
void BM_SalesSummaryClickAndPaint(benchmark::State& state)
{
    test::TestEnv env;
    const int closings = bench::Closings * int(state.range(0));
    bench::writeYear({closings, bench::Products, {}, true});
    std::this_thread::sleep_for(std::chrono::milliseconds(3500));
    QList<KeszletRekord> sheet;
    for (int i = 1; i <= bench::Products; ++i) {
        KeszletRekord r;
        r.Megnevezes = bench::productName(i);
        r.Egyseg = QStringLiteral("db");
        sheet.append(r);
    }
    replaceProducts(dataRoot(), sheet);
    ui::Start window(app::Session::installed(access::loginState()));
    showWindow(window);
    window.findChild<QCheckBox*>(QStringLiteral("chkEladasKeret"))->setChecked(true);
    auto* list = window.findChild<QTableView*>(QStringLiteral("ListView1"));
    auto* panel = window.findChild<QListWidget*>(QStringLiteral("List1"));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(20, 0)).center());
    int click = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Another row each time, as a person goes down the list.
        const QRect row = list->visualRect(list->model()->index(click++ % 10, 0));
        QApplication::processEvents();
        state.ResumeTiming();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
        QApplication::processEvents();
    }
    if (!panel->isVisible() || panel->count() != 3 * (bench::Workers + 1)) state.SkipWithError("no summary shown");
}
BENCHMARK(BM_SalesSummaryClickAndPaint)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

// The baseline: every closing file of the year read whole, as raw bytes.
void BM_SalesSummaryRawRead(benchmark::State& state)
{
    test::TestEnv env;
    const int closings = bench::Closings * int(state.range(0));
    bench::writeYear({closings, bench::Products, {}, true});
    for (auto _ : state) {
        qint64 bytes = 0;
        for (const QString& name : closing::listClosingFiles(dataRoot(), QStringLiteral("2026")))
            bytes += closing::readExistingClosingBytes(*closing::closingPath(QStringLiteral("2026"), name))
                         .value_or(QByteArray())
                         .size();
        if (bytes != qint64(closings) * bench::Products * ZarasRekord::Size) state.SkipWithError("bytes lost");
    }
}
BENCHMARK(BM_SalesSummaryRawRead)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    access::loginState() = access::LoginState{QStringLiteral("Pista"), 1, 0};
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
