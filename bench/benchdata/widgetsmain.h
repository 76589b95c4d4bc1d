#pragma once
// The main of a benchmark that opens windows: an off-screen application
// around Google Benchmark's run.

#include <QApplication>
#include <benchmark/benchmark.h>

namespace pultavo::bench {

inline int runWithWidgets(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace pultavo::bench
