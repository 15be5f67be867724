// The work measure the per-slice loops take for their `if` clause: the contour points of a
// table of slices, walked to the end (the earlier measure) against the walk that stops at
// the threshold. Tables of synthetic slices shaped like the benchmark jobs:
//   0: the 12-facet cube (100 slices, one 4-point contour each)
//   1: the bunny (772 slices, 1,009 contours, about 400 k points)
//   2: the 15-bunny tile (771 slices, 15,090 contours, about 6 M points)
#include <benchmark/benchmark.h>

#include <clipper.hpp>

#include <memory>
#include <vector>

#include "geometry/ParallelThresholds.h"

namespace {

struct Contours {
    ClipperLib::Paths closedPolygons;
};

struct Slice {
    Contours contours;
};

struct Shape {
    int slices;
    int contours; // over the whole table
    int points;   // per contour
};

const Shape kShapes[] = {{100, 100, 4}, {772, 1009, 400}, {771, 15090, 400}};

struct Table {
    std::vector<std::unique_ptr<Slice>> owned;
    std::vector<const Slice*> slices;
};

const Table& tableOf(int shape)
{
    static Table tables[3];
    Table& t = tables[shape];
    if (!t.slices.empty())
        return t;
    const Shape& s = kShapes[shape];
    for (int i = 0; i < s.slices; ++i) {
        auto slice = std::make_unique<Slice>();
        const int first = int(int64_t(i) * s.contours / s.slices);
        const int last = int(int64_t(i + 1) * s.contours / s.slices);
        for (int c = first; c < last; ++c)
            slice->contours.closedPolygons.emplace_back(size_t(s.points),
                                                        ClipperLib::IntPoint(c, i));
        t.slices.push_back(slice.get());
        t.owned.push_back(std::move(slice));
    }
    return t;
}

// The earlier measure: every point of every slice counted, then compared.
int64_t allContourPoints(const std::vector<const Slice*>& table)
{
    int64_t points = 0;
    for (const Slice* slice : table)
        if (slice)
            for (const ClipperLib::Path& polygon : slice->contours.closedPolygons)
                points += int64_t(polygon.size());
    return points;
}

void BM_WalkToTheEnd(benchmark::State& state)
{
    const Table& t = tableOf(int(state.range(0)));
    for (auto _ : state) {
        bool parallel = allContourPoints(t.slices) >= kParallelOffsetPointsFrom;
        benchmark::DoNotOptimize(parallel);
    }
}

void BM_StopAtThreshold(benchmark::State& state)
{
    const Table& t = tableOf(int(state.range(0)));
    for (auto _ : state) {
        bool parallel = contourPointsReach(t.slices, kParallelOffsetPointsFrom);
        benchmark::DoNotOptimize(parallel);
    }
}

} // namespace

BENCHMARK(BM_WalkToTheEnd)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StopAtThreshold)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
