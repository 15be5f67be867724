/*
 * Provides main() as a macro for benchmark programs that need the GUI application object alive
 * before their runs.
 */
#pragma once
// main() of a benchmark whose runs build widgets: the application object comes first.
#include <benchmark/benchmark.h>

#include "support/GuiTestEnv.h"

// Arguments are checked before ensureGuiApp(), so a mistyped flag returns 1 without an application
// object being created for it.
#define SLICER_GUI_BENCHMARK_MAIN()                                          \
    int main(int argc, char** argv) {                                        \
        benchmark::Initialize(&argc, argv);                                  \
        if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;    \
        ensureGuiApp();                                                      \
        benchmark::RunSpecifiedBenchmarks();                                 \
        benchmark::Shutdown();                                               \
        return 0;                                                            \
    }
