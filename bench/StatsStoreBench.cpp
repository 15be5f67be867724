// Saving and loading a statistics entry of N slices with two extruders in a database file
// on disk. The slice rows go in one transaction, so the cost per row should stay flat as N
// grows; the load reads every row back in key order.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QString>

#include <iostream>
#include <sstream>

#include "bench/BenchDatabase.h"
#include "store/DAOSchema.h"
#include "store/DAOStats.h"

namespace {

// Keeps the store's report lines out of the benchmark output while it lives.
class QuietStdout
{
public:
    QuietStdout() : saved(std::cout.rdbuf(sink.rdbuf())) {}
    // Without this std::cout would go on writing into the buffer of a destroyed stream. As it runs
    // on each return, the early exits after SkipWithError() restore the output too.
    ~QuietStdout() { std::cout.rdbuf(saved); }

private:
    // Declared before `saved`, whose initialiser already redirects std::cout into this buffer;
    // members are built in declaration order, so the two must not change places.
    std::ostringstream sink;
    std::streambuf* saved;
};

// entryOf() builds the entry from these three and sliceRowsOf() counts with them, so the data and
// the reported rate stay in step.
constexpr int TotalsPerSlice = 4;
constexpr int Extruders = 2;
constexpr int RowsPerExtruder = 6;

DAOStats::StatEntry entryOf(int slices)
{
    DAOStats::StatEntry e;
    e.logs = "Run time on: bench";
    for (int i = 0; i < 10; ++i)
        e.core.append({QString("Core metric %1").arg(i), "s", QString::number(i * 1.5)});
    for (int s = 0; s < slices; ++s) {
        DAOStats::StatSlice slice;
        slice.slice = QString("Slice %1").arg(s);
        for (int t = 0; t < TotalsPerSlice; ++t)
            slice.totals.append({"Write Time", "second", QString::number(s + t * 0.25)});
        for (int x = 0; x < Extruders; ++x) {
            DAOStats::StatExtruder extruder;
            extruder.name = QString("T%1").arg(x);
            for (int r = 0; r < RowsPerExtruder; ++r)
                extruder.metrics.append({"Total XY Distance:", "mm", QString::number(s * 0.1 + r)});
            slice.extruders.append(extruder);
        }
        e.slices.append(slice);
    }
    return e;
}

// Counts one row for the slice, its totals, and for each extruder a row of its own plus its
// metrics: 1 + 4 + 2 * (1 + 6) = 19 a slice, 23750 for 1250 slices. The ten core metrics are left
// out.
qint64 sliceRowsOf(int slices)
{
    return static_cast<qint64>(slices) * (1 + TotalsPerSlice + Extruders * (1 + RowsPerExtruder));
}


// The entry is built once outside the loop, so only saving is timed. Each pass saves into the same
// database file, which grows during the measurement.
void BM_SaveEntry(benchmark::State& state)
{
    const int slices = static_cast<int>(state.range(0));
    BenchDatabase file(QStringLiteral(SLICER_SCHEMA_FILE), QStringLiteral("bench_statsstore.db"));
    if (!file.ok) {
        state.SkipWithError("cannot make the database file");
        return;
    }
    const DAOStats::StatEntry entry = entryOf(slices);
    QuietStdout quiet;
    for (auto _ : state) {
        qulonglong entryKey = 0, linkKey = 0;
        if (DAOStats::SaveStats_QuickSlice(&file.db, 1, entry, linkKey, entryKey) != 0) {
            state.SkipWithError("save failed");
            return;
        }
    }
    state.counters["slice rows/s"] = benchmark::Counter(static_cast<double>(sliceRowsOf(slices)) * state.iterations(),
                                                        benchmark::Counter::kIsRate);
}

void BM_LoadEntry(benchmark::State& state)
{
    const int slices = static_cast<int>(state.range(0));
    BenchDatabase file(QStringLiteral(SLICER_SCHEMA_FILE), QStringLiteral("bench_statsstore.db"));
    if (!file.ok) {
        state.SkipWithError("cannot make the database file");
        return;
    }
    QuietStdout quiet;
    qulonglong entryKey = 0, linkKey = 0;
    if (DAOStats::SaveStats_QuickSlice(&file.db, 1, entryOf(slices), linkKey, entryKey) != 0) {
        state.SkipWithError("save failed");
        return;
    }
    for (auto _ : state) {
        // Made and destroyed inside the loop, so its memory handling is part of the load time. The
        // slice count is compared as well, so a short load is an error and not a fast result.
        DAOStats::StatEntry loaded;
        if (DAOStats::LoadStats_Entry(&file.db, entryKey, loaded) != 0 || loaded.slices.size() != slices) {
            state.SkipWithError("load failed");
            return;
        }
        benchmark::DoNotOptimize(loaded);
    }
    state.counters["slice rows/s"] = benchmark::Counter(static_cast<double>(sliceRowsOf(slices)) * state.iterations(),
                                                        benchmark::Counter::kIsRate);
}

} // namespace

// The sizes double at each step: with a flat cost per row the rows per second stay about equal
// while the time doubles.
BENCHMARK(BM_SaveEntry)->Arg(1250)->Arg(2500)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadEntry)->Arg(1250)->Arg(2500)->Arg(5000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // Made before the benchmarks run, because Qt's SQL drivers need an application object to
    // exist.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
