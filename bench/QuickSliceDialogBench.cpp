// The quick slicer dialog's creation protocol (the global set, the shown window with its
// connections, the replaced sub-dialogs) and one per-mesh set: time and heap of each.
// Runs offscreen or under a display (QT_QPA_PLATFORM=offscreen or xcb).
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <vector>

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

// N instances each given its own set from the shown form: the set's creation and the copy
// into it, per entry (flat when neither grows with the number of sets already made).
void BM_QuickSlicePerInstanceSets(benchmark::State& state) {
    const int count = int(state.range(0));
    QuickSliceDialog dialog(nullptr, Qt::WindowFlags());
    dialog.createWindow(nullptr);
    dialog.createDialogs();
    dialog.SetCore(false);
    double heapBytes = 0;
    for (auto _ : state) {
        const size_t before = heapInUse();
        std::vector<QuickSliceMeshEntry*> entries;
        for (int i = 0; i < count; ++i) {
            auto* entry = new QuickSliceMeshEntry(&dialog, Qt::WindowFlags());
            dialog.copyMeshEntry(&dialog.globalEntry, entry);
            entries.push_back(entry);
            // the event loop runs between two menu choices: a queue left to grow would
            // make every new widget's posted events scan all earlier ones
            QCoreApplication::sendPostedEvents();
        }
        state.PauseTiming();
        heapBytes += double(heapInUse() - before);
        for (QuickSliceMeshEntry* entry : entries)
            delete entry;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    state.counters["KiB/entry"] = heapBytes / double(state.iterations()) / double(count) / 1024.0;
    state.counters["ms/entry"] = benchmark::Counter(double(count), benchmark::Counter::kIsIterationInvariantRate |
                                                                       benchmark::Counter::kInvert);
    dialog.setModified(false);
}

}  // namespace

BENCHMARK(BM_QuickSlicePerInstanceSets)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_QuickSliceProtocol)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_QuickSliceMeshEntry)->Unit(benchmark::kMillisecond)->UseRealTime();

SLICER_GUI_BENCHMARK_MAIN()
