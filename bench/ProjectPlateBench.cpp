// Saving and loading a project's plate in a database file on disk: 10 instances, each with
// two support configurations of N pillars. Every pillar row is its own autocommit, so the
// save measures the per-statement commit cost of the file system; the load is one pass of
// reads. Rows per second should not fall as N grows. The plate load after 50 earlier saves
// should take about as long as from a fresh file.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QString>

#include <iostream>
#include <sstream>

#include "store/DAOProject.h"
#include "bench/BenchDatabase.h"
#include "store/DAOSchema.h"

namespace {

// Keeps the store's report lines out of the benchmark output while it lives.
class QuietStdout
{
public:
    QuietStdout() : saved(std::cout.rdbuf(sink.rdbuf())) {}
    ~QuietStdout() { std::cout.rdbuf(saved); }

private:
    std::ostringstream sink;
    std::streambuf* saved;
};

constexpr int Instances = 10;
constexpr int ConfigurationsPerInstance = 2;

DAOProject::Meshes plate(int pillars)
{
    DAOProject::Meshes meshes(1);
    meshes[0].pathname = "/bench/plate.stl";
    meshes[0].filename = "plate.stl";
    meshes[0].sha1 = "0123456789abcdef0123456789abcdef01234567";
    meshes[0].filesize = 684;
    for (int i = 0; i < Instances; ++i) {
        MeshInstanceRecord r;
        r.TranslationX = 100.0 * i;
        r.MaterialName = "Bench/Material";
        r.meshItem = static_cast<quint64>(0x1000 + 16 * i);
        for (int c = 0; c < ConfigurationsPerInstance; ++c) {
            GridSupportConfiguration conf;
            conf.Name = QString("conf %1").arg(c);
            conf.isDefault = c == 0;
            for (int p = 0; p < pillars; ++p)
                conf.pillars.append({p % 50, p / 50, 0, 1000 + p, p % 3 != 0, 0});
            r.supports.configurations.append(conf);
        }
        meshes[0].instances.append(r);
    }
    return meshes;
}


qint64 rowsOf(int pillars)
{
    // meshconf, link, then per instance its row and per configuration two rows and its pillars
    return 2 + Instances * (1 + ConfigurationsPerInstance * (2 + pillars));
}

// The timed loop of the load benchmarks: project 1's plate, which holds one mesh file.
bool loadProjectOne(benchmark::State& state, BenchDatabase& file)
{
    for (auto _ : state) {
        DAOProject::Meshes loaded;
        if (DAOProject::LoadProject_Meshes(&file.db, 1, &loaded) != 0 || loaded.size() != 1) {
            state.SkipWithError("load failed");
            return false;
        }
        benchmark::DoNotOptimize(loaded);
    }
    return true;
}

void BM_SavePlate(benchmark::State& state)
{
    const int pillars = static_cast<int>(state.range(0));
    BenchDatabase file(QStringLiteral(SLICER_SCHEMA_FILE), QStringLiteral("bench_projectplate.db"));
    if (!file.ok) {
        state.SkipWithError("cannot make the database file");
        return;
    }
    // every save inserts new rows; the keys it writes back into the records do not matter here
    DAOProject::Meshes meshes = plate(pillars);
    QuietStdout quiet;
    qulonglong project = 1;
    for (auto _ : state) {
        MeshItemToInstanceKey itemToKey;
        InstanceKeyToMeshItem keyToItem;
        if (DAOProject::SaveProject_Meshes(&file.db, meshes, project++, itemToKey, keyToItem) != 0) {
            state.SkipWithError("save failed");
            return;
        }
    }
    state.counters["rows/s"] = benchmark::Counter(static_cast<double>(rowsOf(pillars)) * state.iterations(),
                                                  benchmark::Counter::kIsRate);
}

void BM_LoadPlate(benchmark::State& state)
{
    const int pillars = static_cast<int>(state.range(0));
    BenchDatabase file(QStringLiteral(SLICER_SCHEMA_FILE), QStringLiteral("bench_projectplate.db"));
    if (!file.ok) {
        state.SkipWithError("cannot make the database file");
        return;
    }
    QuietStdout quiet;
    {
        // one save inside a transaction: the load is what is measured here
        MeshItemToInstanceKey itemToKey;
        InstanceKeyToMeshItem keyToItem;
        file.db.transaction();
        DAOProject::Meshes saved = plate(pillars);
        DAOProject::SaveProject_Meshes(&file.db, saved, 1, itemToKey, keyToItem);
        file.db.commit();
    }
    if (!loadProjectOne(state, file))
        return;
    state.counters["rows/s"] = benchmark::Counter(static_cast<double>(rowsOf(pillars)) * state.iterations(),
                                                  benchmark::Counter::kIsRate);
}

// The load of one project's plate from a file that already holds `earlier` saves of the same
// plate under other projects (0: a fresh file). Every save appends a full copy of the pillars,
// so without the owner indexes the load grows with the file's history.
void BM_LoadPlateAfterSaves(benchmark::State& state)
{
    const int earlier = static_cast<int>(state.range(0));
    constexpr int pillars = 1000;
    BenchDatabase file(QStringLiteral(SLICER_SCHEMA_FILE), QStringLiteral("bench_projectplate.db"));
    if (!file.ok) {
        state.SkipWithError("cannot make the database file");
        return;
    }
    QuietStdout quiet;
    DAOProject::Meshes saved = plate(pillars);
    MeshItemToInstanceKey itemToKey;
    InstanceKeyToMeshItem keyToItem;
    file.db.transaction();
    for (int project = 2; project < 2 + earlier; ++project)
        DAOProject::SaveProject_Meshes(&file.db, saved, project, itemToKey, keyToItem);
    DAOProject::SaveProject_Meshes(&file.db, saved, 1, itemToKey, keyToItem);
    file.db.commit();
    if (!loadProjectOne(state, file))
        return;
    state.counters["storedPillars"] = double(earlier + 1) * Instances * ConfigurationsPerInstance * pillars;
}

} // namespace

BENCHMARK(BM_LoadPlateAfterSaves)->Arg(0)->Arg(50)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SavePlate)->Arg(250)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_LoadPlate)->Arg(250)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
