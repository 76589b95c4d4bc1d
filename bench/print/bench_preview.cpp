// The closing stock list of a sheet of 5 000 products (88 pages): the
// report recorded alone (the baseline: the work of laying it out, measured
// on the printer), the same report opened in the print preview until its
// first page is painted, and the report drawn whole into a PDF file (what
// printing costs, and what a preview that drew every page before showing
// one would cost on top of the recording).

#include "print/recording.h"
#include "print/stocklists.h"
#include "ui/print/previewdialog.h"
#include "ui/print/printjob.h"

#include "core/productfile.h"
#include "core/settings.h"
#include "support/printintopdf.h"
#include "support/testenv.h"

#include "benchdata/widgetsmain.h"

#include <QApplication>
#include <QDialog>
#include <QPageLayout>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <fstream>
#include <malloc.h>
#include <optional>
#include <unistd.h>

using namespace pultavo;

namespace {

QList<int> writeSheet(int products)
{
    QList<KeszletRekord> recs;
    QList<int> numbers;
    for (int i = 0; i < products; ++i) {
        KeszletRekord r;
        r.Megnevezes = QStringLiteral("Termék %1 üveges").arg(i + 1);
        r.Egyseg = QStringLiteral("db");
        r.NyitoKeszlet = Currency::fromRaw((10 + i % 7) * Currency::Scale);
        r.Maradvany = Currency::fromRaw((5 + i % 5) * Currency::Scale);
        r.Egysegar = Currency::fromRaw((350 + i) * Currency::Scale);
        r.Minimum = Currency::fromRaw(2 * Currency::Scale);
        recs.append(r);
        numbers.append(i + 1);
    }
    replaceProducts(dataRoot(), recs);
    return numbers;
}

struct Sheet {
    explicit Sheet(int products) : numbers(writeSheet(products))
    {
        // The default printer, in faces every machine has.
        updateSettings(dataRoot(), [](BeallitasRekord& r) {
            r.AlapNyomtato = -1;
            r.BetuTipusSzoveg = QStringLiteral("DejaVu Sans");
            r.BetuTipusSzam = QStringLiteral("DejaVu Sans Mono");
        });
        printing.emplace(dir.filePath(QStringLiteral("lista.pdf")), true);
    }
    test::TestEnv env;
    QTemporaryDir dir;
    QList<int> numbers;
    std::optional<test::PrintIntoPdf> printing;
};

void BM_StockListRecorded(benchmark::State& state)
{
    Sheet sheet(int(state.range(0)));
    for (auto _ : state) {
        print::RecordingDevice device;
        print::printStockList(dataRoot(), print::StockList::Closing, sheet.numbers, QStringLiteral("Pista"), device);
        benchmark::DoNotOptimize(device.calls().size());
    }
}
BENCHMARK(BM_StockListRecorded)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

// From the menu command to the preview's first page on screen.
void BM_PreviewFirstPage(benchmark::State& state)
{
    Sheet sheet(int(state.range(0)));
    ui::setPreviewBeforePrint(true);
    for (auto _ : state) {
        int drawn = 0;
        QTimer::singleShot(0, [&drawn] {
            auto* preview = qobject_cast<ui::PreviewDialog*>(QApplication::activeModalWidget());
            if (!preview) return;
            QApplication::processEvents();
            drawn = preview->pagesDrawn();
            preview->reject();
        });
        ui::PrintJob job;
        print::printStockList(dataRoot(), print::StockList::Closing, sheet.numbers, QStringLiteral("Pista"), job);
        if (drawn < 1) state.SkipWithError("the preview showed no page");
    }
}
BENCHMARK(BM_PreviewFirstPage)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

// The resident memory of the process, in kilobytes, once the allocator has
// given back what it can.
double residentKb()
{
    malloc_trim(0);
    long pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / 1024.0;
}

// A preview of a long sheet opened and closed: what it held is given back.
// The counter is the growth of the resident memory over the run.
void BM_PreviewMemoryReturns(benchmark::State& state)
{
    Sheet sheet(int(state.range(0)));
    ui::setPreviewBeforePrint(true);
    const auto preview = [&sheet] {
        QTimer::singleShot(0, [] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                QApplication::processEvents();
                dialog->reject();
            }
        });
        ui::PrintJob job;
        print::printStockList(dataRoot(), print::StockList::Closing, sheet.numbers, QStringLiteral("Pista"), job);
    };
    preview(); // fonts and caches the program keeps anyway
    const double before = residentKb();
    for (auto _ : state) preview();
    state.counters["growth_kb"] = residentKb() - before;
    state.counters["resident_kb"] = before;
}
BENCHMARK(BM_PreviewMemoryReturns)->Arg(50000)->Iterations(2)->Unit(benchmark::kMillisecond);

// Every page drawn, straight to the printer (a PDF file here).
void BM_StockListToPdf(benchmark::State& state)
{
    Sheet sheet(int(state.range(0)));
    ui::setPreviewBeforePrint(false);
    for (auto _ : state) {
        ui::PrintJob job;
        if (!print::printStockList(dataRoot(), print::StockList::Closing, sheet.numbers, QStringLiteral("Pista"), job)
                 .printed)
            state.SkipWithError("not printed");
    }
}
BENCHMARK(BM_StockListToPdf)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return pultavo::bench::runWithWidgets(argc, argv); }
