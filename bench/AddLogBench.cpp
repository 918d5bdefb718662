// SPDX-License-Identifier: MIT
// AddLog's cost per call as the log grows to 100,000 lines: the time of 1,000 calls
// after 0, 9,000, 49,000 and 99,000 lines already written, side by side, so that the
// first 1,000 and the last 1,000 lines of a 100,000-line log can be compared.
//
//   QT_QPA_PLATFORM=offscreen AddLogBench
#include "ui/KestaKeyboardUpdateDlg.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <string>

namespace {

constexpr int kMeasuredCalls = 1000;

void BM_AddLog(benchmark::State& state) {
    CKestaKeyboardUpdateDlg dlg;
    dlg.show();
    const auto linesBefore = state.range(0);
    for (std::int64_t line = 0; line < linesBefore; ++line)
        dlg.AddLog("Writing flash memory finished successfully.");
    QApplication::processEvents();

    for (auto _ : state)
        dlg.AddLog("Writing flash memory finished successfully.");
    state.counters["lines_at_end"] = static_cast<double>(linesBefore + kMeasuredCalls);
}

BENCHMARK(BM_AddLog)
    ->ArgName("lines_before")
    ->Arg(0)
    ->Arg(9'000)
    ->Arg(49'000)
    ->Arg(99'000)
    ->Iterations(kMeasuredCalls)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
