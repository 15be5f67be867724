// The detailed slicer's layer ranges: allocating and deleting n ranges of a configuration
// set on one dialog window, time and heap per range. Runs offscreen or under a display
// (QT_QPA_PLATFORM=offscreen or xcb).
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <QCoreApplication>
#include <QWidget>

#include "bench/GuiBenchMain.h"
#include "dialogs/SliceDialog.h"
#include "support/GuiTestEnv.h"

namespace {

size_t heapInUse() { return mallinfo2().uordblks; }

void BM_SliceRangesAllocateDelete(benchmark::State& state)
{
    const int n = int(state.range(0));
    QWidget owner;
    SliceDialog dialog;
    dialog.createWindow(&owner);
    double peakBytes = 0;
    for (auto _ : state) {
        SliceMeshEntry set(nullptr, Qt::WindowFlags());
        const size_t before = heapInUse();
        dialog.resizeLayerRanges(&set, n);
        dialog.allocateLayerRanges(&set, 0, n);
        state.PauseTiming();
        peakBytes += double(heapInUse() - before);
        state.ResumeTiming();
        dialog.deleteLayerRangeDialogs(&set);
        set.clear();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    const double iterations = double(state.iterations());
    state.counters["KiB/range"] = peakBytes / iterations / 1024.0 / double(n);
    state.counters["ranges"] = benchmark::Counter(double(n) * iterations, benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(BM_SliceRangesAllocateDelete)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime();

SLICER_GUI_BENCHMARK_MAIN()
