// Tours of the travel solver over generated path groups: parallel lines, zigzag
// polylines and many small loops, for every move-matrix setting. Reports the points per
// second and the travels that were found among all points (far candidates).
#include <cstdint>
#include <vector>

#include <benchmark/benchmark.h>
#include <clipper.hpp>

#include "slicing/travel/TravelConf.h"
#include "slicing/travel/TravelTSPSolver.h"

namespace {

using ClipperLib::IntPoint;
using ClipperLib::Path;
using ClipperLib::Paths;

enum Shape { Lines, Zigzags, Loops };
enum Matrix { FarOnly, Buckets, Grid, Both };

// Roughly `points` vertices on a square region, 400 micrometre spacing.
Paths makePaths(Shape shape, int64_t points)
{
    Paths paths;
    if (shape == Loops) {
        // 8-vertex loops of 2 mm on a 3 mm pitch
        const int64_t loops = points / 8;
        int64_t side = 1;
        while (side * side < loops)
            ++side;
        for (int64_t i = 0; i < loops; ++i) {
            const int64_t x = (i % side) * 3000, y = (i / side) * 3000;
            paths.push_back({{x, y}, {x + 1000, y}, {x + 2000, y}, {x + 2000, y + 1000},
                             {x + 2000, y + 2000}, {x + 1000, y + 2000}, {x, y + 2000},
                             {x, y + 1000}});
        }
        return paths;
    }
    int64_t side = 1; // lines per side
    while (side * side * 2 < points)
        ++side;
    const int64_t length = side * 400;
    if (shape == Lines) {
        for (int64_t i = 0; i < points / 2; ++i) {
            const int64_t y = (i % side) * 400 + (i / side) * length;
            paths.push_back(i % 2 ? Path{{length, y}, {0, y}} : Path{{0, y}, {length, y}});
        }
        return paths;
    }
    // zigzags: polylines of 64 vertices going up and down across the region
    Path current;
    for (int64_t i = 0; i < points; ++i) {
        const int64_t column = i / 2;
        current.push_back({column * 400, (i % 4 == 1 || i % 4 == 2) ? length : 0});
        if (current.size() == 64) {
            paths.push_back(current);
            current.clear();
        }
    }
    if (!current.empty())
        paths.push_back(current);
    return paths;
}

void solve(benchmark::State& state)
{
    const Shape shape = Shape(state.range(0));
    const Matrix matrix = Matrix(state.range(1));
    const Paths paths = makePaths(shape, state.range(2));
    Path points;
    std::vector<TourPair> pairs;
    std::vector<uint32_t> loopEnds;
    for (const Path& path : paths) {
        const uint32_t b = uint32_t(points.size());
        for (size_t k = 1; k < path.size(); ++k)
            pairs.emplace_back(b + k - 1, b + k);
        points.insert(points.end(), path.begin(), path.end());
        if (shape == Loops) {
            pairs.emplace_back(b + uint32_t(path.size()) - 1, b);
            loopEnds.push_back(b + uint32_t(path.size()) - 1);
        }
    }
    points.push_back({-5000, -5000});
    TravelConf conf;
    conf.useLocalMoveMatrix = matrix == Buckets || matrix == Both;
    conf.useGridMoveMatrix = matrix == Grid || matrix == Both;
    uint64_t far = 0;
    for (auto _ : state) {
        TravelTSPSolver solver(points);
        solver.setup(points, pairs, &conf);
        if (shape == Loops)
            solver.closedLoopTour(uint32_t(points.size() - 1), loopEnds);
        else
            solver.openPathTour(uint32_t(points.size() - 1));
        far = solver.farCandidateSearches;
        benchmark::DoNotOptimize(solver.order.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(points.size()));
    state.counters["points"] = double(points.size());
    state.counters["farCandidates"] = double(far);
}

void arguments(benchmark::internal::Benchmark* b)
{
    for (int shape : {Lines, Zigzags, Loops})
        for (int matrix : {FarOnly, Buckets, Grid, Both})
            for (int64_t n : {1000, 10000, 50000, 200000})
                b->Args({shape, matrix, n});
}

} // namespace

BENCHMARK(solve)->Apply(arguments)->ArgNames({"shape", "matrix", "points"})
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
