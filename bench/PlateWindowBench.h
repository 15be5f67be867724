#pragma once
// The main window that the plate benchmarks run in.
#include <benchmark/benchmark.h>

#include <functional>
#include <iostream>

#include "app/SlicerMain.h"

namespace bench {

// Shows a main window with a new plate tab, lends it through `window` while `prepare` and
// the specified benchmarks run, and gives 1 when no viewer came up (no display).
inline int runOnPlateWindow(SlicerMain*& window,
                            const std::function<void(SlicerMain&)>& prepare = {}) {
    SlicerMain shown;
    shown.resize(1000, 800);
    shown.show();
    shown.ProjectNew();
    if (shown.currentViewer() == nullptr) {
        std::cerr << "no viewer: is a display there (xvfb-run)?\n";
        return 1;
    }
    window = &shown;
    if (prepare) prepare(shown);
    benchmark::RunSpecifiedBenchmarks();
    window = nullptr;
    return 0;
}

}  // namespace bench
