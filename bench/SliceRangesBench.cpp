// The detailed slicer's layer ranges: allocating and deleting n ranges of a configuration
// set on one dialog window, time and heap per range; refreshing every range of the dialog
// from its layers table row (each loaded into the form and stored back), time per range;
// the Slice button's copies of the global set into every model's set with "apply to all
// meshes" (each set cleared, then `copyMeshEntry`), time per copied range.
// Runs offscreen or under a display (QT_QPA_PLATFORM=offscreen or xcb).
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <memory>
#include <vector>

#include <QCoreApplication>
#include <QTableWidget>
#include <QTableWidgetItem>
#include <QWidget>

#include "bench/GuiBenchMain.h"
#include "dialogs/SliceDialog.h"
#include "support/GuiTestEnv.h"
#include "ui_slice.h"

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

// n contiguous rows of 1 mm, each range with three inset rows: the inset dialogs a load
// makes are part of the cost, and deleted ones must not pile up between runs.
void BM_StoreAllLayerRanges(benchmark::State& state)
{
    const int n = int(state.range(0));
    QWidget owner;
    SliceDialog dialog;
    dialog.createWindow(&owner);
    dialog.createDialogs();
    SliceMeshEntry& set = dialog.globalEntry;
    dialog.resizeLayerRanges(&set, n);
    dialog.allocateLayerRanges(&set, 1, n);
    QTableWidget* table = dialog.form.ui.layerWidget;
    table->setRowCount(n);
    for (int r = 0; r < n; ++r) {
        const QString cells[5] = {"0.2", QString::number(r), QString::number(r + 1), "5", "Range"};
        for (int c = 0; c < 5; ++c)
            table->setItem(r, c, new QTableWidgetItem(cells[c]));
        set.insetConfs[size_t(r)].widths.clear();
        set.insetsExtruders[size_t(r)].clear();
        for (int k = 0; k < 3; ++k) {
            DAOInsetEWConfData entry;
            entry.order = k;
            entry.extrusionWidth = 0.45;
            set.insetConfs[size_t(r)].widths.append(entry);
            set.insetsExtruders[size_t(r)].push_back(ExtruderModel());
        }
    }
    for (auto _ : state) {
        dialog.storeAllLayerRanges();
        state.PauseTiming();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    state.counters["ranges"] = benchmark::Counter(double(n) * double(state.iterations()),
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    dialog.setModified(false);
}

// As the Slice button does with "apply to all meshes": each model's set, allocated by the
// previous run, is cleared and gets a copy of the global set's ranges.
void BM_CopyGlobalSetIntoModels(benchmark::State& state)
{
    const int models = int(state.range(0));
    const int n = int(state.range(1));
    QWidget owner;
    SliceDialog dialog;
    dialog.createWindow(&owner);
    dialog.createDialogs();
    SliceMeshEntry& global = dialog.globalEntry;
    dialog.resizeLayerRanges(&global, n);
    dialog.allocateLayerRanges(&global, 1, n);
    std::vector<std::unique_ptr<SliceMeshEntry>> sets;
    for (int m = 0; m < models; ++m) {
        sets.push_back(std::make_unique<SliceMeshEntry>(dialog.form.window, Qt::WindowFlags()));
        dialog.copyMeshEntry(&global, sets.back().get());
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (auto _ : state) {
        for (auto& set : sets) {
            set->clear();
            dialog.copyMeshEntry(&global, set.get());
        }
        state.PauseTiming();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    state.counters["per range"] =
        benchmark::Counter(double(models) * double(n) * double(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    for (auto& set : sets)
        set->clear();
    dialog.setModified(false);
}

}  // namespace

BENCHMARK(BM_SliceRangesAllocateDelete)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StoreAllLayerRanges)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CopyGlobalSetIntoModels)
    ->ArgsProduct({{1, 5}, {10, 50}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

SLICER_GUI_BENCHMARK_MAIN()
