// The quick slicer dialog's creation protocol (the global set, the shown window with its
// connections, the replaced sub-dialogs) and one per-mesh set: time and heap of each.
// Runs offscreen or under a display (QT_QPA_PLATFORM=offscreen or xcb).
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include "dialogs/QuickSliceDialog.h"
#include "bench/GuiBenchMain.h"
#include "support/GuiTestEnv.h"

namespace {

size_t heapInUse() { return mallinfo2().uordblks; }

void BM_QuickSliceProtocol(benchmark::State& state) {
    double heapBytes = 0;
    for (auto _ : state) {
        const size_t before = heapInUse();
        auto* dialog = new QuickSliceDialog(nullptr, Qt::WindowFlags());
        dialog->createWindow(nullptr);
        dialog->createDialogs();
        dialog->SetCore(false);
        QCoreApplication::sendPostedEvents();
        state.PauseTiming();
        heapBytes += double(heapInUse() - before);
        state.ResumeTiming();
        delete dialog;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    state.counters["KiB"] = heapBytes / double(state.iterations()) / 1024.0;
}

void BM_QuickSliceMeshEntry(benchmark::State& state) {
    QuickSliceDialog owner(nullptr, Qt::WindowFlags());
    double heapBytes = 0;
    for (auto _ : state) {
        const size_t before = heapInUse();
        auto* entry = new QuickSliceMeshEntry(&owner, Qt::WindowFlags());
        QCoreApplication::sendPostedEvents();
        state.PauseTiming();
        heapBytes += double(heapInUse() - before);
        state.ResumeTiming();
        delete entry;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    state.counters["KiB"] = heapBytes / double(state.iterations()) / 1024.0;
}

}  // namespace

BENCHMARK(BM_QuickSliceProtocol)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_QuickSliceMeshEntry)->Unit(benchmark::kMillisecond)->UseRealTime();

SLICER_GUI_BENCHMARK_MAIN()
