// The advanced-infill dialog with 12 to 1000 entries: the Bouligand generator appending them
// and a stored list of that length shown (as a profile load does). Time and heap per entry
// should stay flat (refitting the table or refreshing every row per entry, or links that
// pile up, show as growth with the entry count).
// Runs offscreen (QT_QPA_PLATFORM=offscreen) or on a display.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <QElapsedTimer>
#include <QLineEdit>
#include <QWidget>

#include "dialogs/AdvancedInfillDialog.h"
#include "bench/GuiBenchMain.h"
#include "store/InfillFixtures.h"
#include "support/GuiTestEnv.h"

namespace {

size_t heapInUse() { return mallinfo2().uordblks; }

void BM_BouligandEntries(benchmark::State& state) {
    const int entries = int(state.range(0));
    QWidget owner;
    double heapBytes = 0, generateMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto* dialog = new AdvancedInfillDialog(&owner);
        dialog->createBouligandInfillDialog();
        dialog->uiBouligand.lineEdit->setText(QString::number(entries));
        const size_t before = heapInUse();
        QElapsedTimer clock;
        clock.start();
        state.ResumeTiming();
        dialog->generateBouligandInfillDialog();
        state.PauseTiming();
        generateMs += double(clock.nsecsElapsed()) / 1e6;
        heapBytes += double(heapInUse() - before);
        delete dialog;
        state.ResumeTiming();
    }
    state.counters["entries"] = entries;
    state.counters["ms/entry"] = generateMs / double(state.iterations()) / double(entries);
    state.counters["KiB/entry"] = heapBytes / double(state.iterations()) / double(entries) / 1024.0;
}

void BM_LoadEntries(benchmark::State& state) {
    const int entries = int(state.range(0));
    AdvancedInfillModel model;
    for (int i = 0; i < entries; ++i) {
        model.infillModels.append(storetest::infillOfKind(1 + i % 8));
        ExtruderModel extruder;
        extruder.tool = QString("T%1").arg(i % 4);
        extruder.nozzleSize = 0.4;
        extruder.lineWidth = 0.45;
        extruder.writeSpeed = 1800;
        model.extruderModels.append(extruder);
    }
    QWidget owner;
    double heapBytes = 0, loadMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto* dialog = new AdvancedInfillDialog(&owner);
        const size_t before = heapInUse();
        QElapsedTimer clock;
        clock.start();
        state.ResumeTiming();
        dialog->setModel(model);
        dialog->setGUIFromModel();
        state.PauseTiming();
        loadMs += double(clock.nsecsElapsed()) / 1e6;
        heapBytes += double(heapInUse() - before);
        delete dialog;
        state.ResumeTiming();
    }
    state.counters["entries"] = entries;
    state.counters["ms/entry"] = loadMs / double(state.iterations()) / double(entries);
    state.counters["KiB/entry"] = heapBytes / double(state.iterations()) / double(entries) / 1024.0;
}

}  // namespace

BENCHMARK(BM_BouligandEntries)->Arg(12)->Arg(300)->Arg(1000)->ArgNames({"entries"})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoadEntries)->Arg(12)->Arg(300)->Arg(1000)->ArgNames({"entries"})->Unit(benchmark::kMillisecond)->UseRealTime();

SLICER_GUI_BENCHMARK_MAIN()
