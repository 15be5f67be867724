// The detailed slicer form set up once per layer range, on hidden dialogs parented to the
// visible window as the dialog allocates its ranges: time and heap per range for 1, 50 and
// 200 ranges, which should stay flat (work per copy beyond the form itself shows as growth).
// deliver:1 hands Qt's posted events (polish and layout requests) over after each copy;
// deliver:0 leaves them queued, as one slot allocating many ranges does, and Qt's
// bookkeeping of that queue grows with every widget in it.
// Needs a display (QT_QPA_PLATFORM=xcb).
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <memory>
#include <vector>

#include <QCoreApplication>
#include <QDialog>
#include <QElapsedTimer>

#include "bench/GuiBenchMain.h"
#include "support/GuiTestEnv.h"
#include "ui_slice.h"

namespace {

size_t heapInUse() { return mallinfo2().uordblks; }

void BM_SetUpRangeForms(benchmark::State& state) {
    const int ranges = int(state.range(0));
    const bool deliver = state.range(1) != 0;
    QDialog window;
    Ui_slice visible;
    visible.setupUi(&window);
    double heapBytes = 0, setUpMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<std::unique_ptr<Ui_slice>> forms;
        forms.reserve(size_t(ranges));
        std::vector<QDialog*> dialogs;
        dialogs.reserve(size_t(ranges));
        const size_t before = heapInUse();
        QElapsedTimer clock;
        clock.start();
        state.ResumeTiming();
        for (int i = 0; i < ranges; ++i) {
            forms.push_back(std::make_unique<Ui_slice>());
            dialogs.push_back(new QDialog(&window));
            forms.back()->setupUi(dialogs.back());
            if (deliver)
                QCoreApplication::sendPostedEvents();
        }
        state.PauseTiming();
        setUpMs += double(clock.nsecsElapsed()) / 1e6;
        heapBytes += double(heapInUse() - before);
        for (QDialog* d : dialogs) delete d;
        state.ResumeTiming();
    }
    state.counters["ranges"] = ranges;
    state.counters["ms/range"] = setUpMs / double(state.iterations()) / double(ranges);
    state.counters["KiB/range"] = heapBytes / double(state.iterations()) / double(ranges) / 1024.0;
}

}  // namespace

BENCHMARK(BM_SetUpRangeForms)
    ->ArgsProduct({{1, 50, 200}, {0, 1}})
    ->ArgNames({"ranges", "deliver"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

SLICER_GUI_BENCHMARK_MAIN()
