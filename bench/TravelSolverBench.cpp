// Tours of the travel solver over generated path groups: parallel lines, zigzag
// polylines and many small loops, for every move-matrix setting. Reports the points per
// second and the travels that were found among all points (far candidates).
#include <cstdint>
#include <vector>

#include <benchmark/benchmark.h>
#include <clipper.hpp>

#include "slicing/travel/TravelOrderItem.h"
#include "slicing/travel/IslandTree.h"
#include "slicing/travel/PrintPhase.h"
#include "slicing/travel/Tours.h"
#include "slicing/travel/TravelConf.h"
#include "slicing/travel/TravelTSPSolver.h"

namespace {

using ClipperLib::IntPoint;
using ClipperLib::Path;
using ClipperLib::Paths;

// The values double as benchmark arguments: solve casts state.range(0) back to a Shape and
// state.range(1) to a Matrix, so reordering either enum changes what the numbers in the results
// mean.
enum Shape { Lines, Zigzags, Loops };
// FarOnly turns both move matrices off, Buckets sets only useLocalMoveMatrix and Grid only
// useGridMoveMatrix.
enum Matrix { FarOnly, Buckets, Grid, Both };

// Roughly `points` vertices on a square region, 400 micrometre spacing.
Paths makePaths(Shape shape, int64_t points)
{
    Paths paths;
    if (shape == Loops) {
        // 8-vertex loops of 2 mm on a 3 mm pitch
        const int64_t loops = points / 8;
        // Finds the smallest square grid that holds the loops: 1000 points make 125 loops and a
        // side of 12, as 11 * 11 is only 121.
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
    // A line has two points, so 1000 points need 500 lines: side becomes 23, since 22 * 22 is 484,
    // and length 9200.
    while (side * side * 2 < points)
        ++side;
    const int64_t length = side * 400;
    if (shape == Lines) {
        for (int64_t i = 0; i < points / 2; ++i) {
            const int64_t y = (i % side) * 400 + (i / side) * length;
            // Odd lines run backwards, so in list order each line starts right above the end of
            // the one before.
            paths.push_back(i % 2 ? Path{{length, y}, {0, y}} : Path{{0, y}, {length, y}});
        }
        return paths;
    }
    // zigzags: polylines of 64 vertices going up and down across the region
    Path current;
    for (int64_t i = 0; i < points; ++i) {
        // Two vertices share a column, and over four steps the height goes 0, length, length, 0.
        // Long strokes up and down are thus joined by short steps of 400.
        const int64_t column = i / 2;
        current.push_back({column * 400, (i % 4 == 1 || i % 4 == 2) ? length : 0});
        if (current.size() == 64) {
            paths.push_back(current);
            current.clear();
        }
    }
    // The last polyline may be shorter: 1000 points make 15 full ones and leave 40 vertices.
    if (!current.empty())
        paths.push_back(current);
    return paths;
}

// Turns the paths into what the solver takes: one flat point list, and pairs of indices for the
// edges that must be printed. Only building and running the solver is timed.
void solve(benchmark::State& state)
{
    const Shape shape = Shape(state.range(0));
    const Matrix matrix = Matrix(state.range(1));
    const Paths paths = makePaths(shape, state.range(2));
    Path points;
    std::vector<TourPair> pairs;
    std::vector<uint32_t> loopEnds;
    for (const Path& path : paths) {
        // Index of the path's first vertex in the flat list, read before the path is inserted.
        const uint32_t b = uint32_t(points.size());
        for (size_t k = 1; k < path.size(); ++k)
            pairs.emplace_back(b + k - 1, b + k);
        points.insert(points.end(), path.begin(), path.end());
        if (shape == Loops) {
            // A loop also needs its closing edge. One of 8 vertices at b = 8 gets the pairs 8-9 to
            // 14-15, then 15-8, and 15 goes into loopEnds.
            pairs.emplace_back(b + uint32_t(path.size()) - 1, b);
            loopEnds.push_back(b + uint32_t(path.size()) - 1);
        }
    }
    // The start of the tour, outside the shapes and in no pair. It goes in last, so the vertex
    // indices stay valid and it is found at size - 1.
    points.push_back({-5000, -5000});
    TravelConf conf;
    conf.useLocalMoveMatrix = matrix == Buckets || matrix == Both;
    conf.useGridMoveMatrix = matrix == Grid || matrix == Both;
    uint64_t far = 0;
    for (auto _ : state) {
        // A new solver per iteration, so each tour starts from the same state and setup is part of
        // the time.
        TravelTSPSolver solver(points);
        solver.setup(points, pairs, &conf);
        if (shape == Loops)
            solver.closedLoopTour(uint32_t(points.size() - 1), loopEnds);
        else
            solver.openPathTour(uint32_t(points.size() - 1));
        far = solver.farCandidateSearches;
        benchmark::DoNotOptimize(solver.order.data());
    }
    // Makes the library report points per second; the start point is counted too.
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(points.size()));
    state.counters["points"] = double(points.size());
    state.counters["farCandidates"] = double(far);
}

// Registers every combination: 3 shapes, 4 matrix settings and 4 sizes make 48 runs.
void arguments(benchmark::internal::Benchmark* b)
{
    for (int shape : {Lines, Zigzags, Loops})
        for (int matrix : {FarOnly, Buckets, Grid, Both})
            for (int64_t n : {1000, 10000, 50000, 200000})
                b->Args({shape, matrix, n});
}

// A layer through the tour entries: `islands` squares with three inset rings (one Inset
// item), then one Infill item of parallel lines (shape 0) or zigzags (shape 1) inside them.
void layerEntries(benchmark::State& state)
{
    const int64_t islands = state.range(0);
    const bool zigzag = state.range(1) == 1;
    int64_t side = 1;
    while (side * side < islands)
        ++side;
    std::vector<TravelOrderPath> levels(3);
    TravelOrderPath infill;
    for (int64_t i = 0; i < islands; ++i) {
        const int64_t x = (i % side) * 6000, y = (i / side) * 6000;
        for (int64_t k = 0; k < 3; ++k) {
            const int64_t a = 400 * k, b = 5000 - 400 * k;
            // The rings span 0 to 5000, 400 to 4600 and 800 to 4200, which leaves the infill
            // between 1300 and 3700 clear of the innermost.
            levels[k].paths.push_back({{x + a, y + a}, {x + b, y + a}, {x + b, y + b}, {x + a, y + b}});
        }
        Path zig;
        for (int64_t line = 0; line < 8; ++line) {
            const int64_t ly = y + 1300 + line * 300;
            const bool back = line % 2 == 1;
            if (zigzag) {
                // Every second line is walked from right to left, so the eight lines join into one
                // polyline. Both shapes have 16 infill points per island.
                zig.push_back({x + (back ? 3700 : 1300), ly});
                zig.push_back({x + (back ? 1300 : 3700), ly});
            } else {
                infill.paths.push_back({{x + 1300, ly}, {x + 3700, ly}});
            }
        }
        if (zigzag)
            infill.paths.push_back(zig);
    }
    TravelConf conf;
    conf.useLocalMoveMatrix = true;
    conf.useGridMoveMatrix = true;
    conf.minimizeRetraction = true;
    size_t points = 0;
    for (const TravelOrderPath& level : levels)
        for (const Path& path : level.paths)
            points += path.size();
    for (const Path& path : infill.paths)
        points += path.size();
    for (auto _ : state) {
        state.PauseTiming();
        // The items and all shared state are made anew for each iteration with the clock stopped,
        // so no result of an earlier run is reused.
        TravelOrderItem root;
        auto* insets = new TravelOrderItem();
        insets->name = "Insets";
        insets->node.type = TravelOrderItemInset;
        insets->node.insetPaths = &levels;
        insets->node.travelConf = conf;
        insets->node.initDone();
        auto* infills = new TravelOrderItem();
        infills->name = "Infills";
        infills->node.type = TravelOrderItemInfill;
        infills->node.infillPath = &infill;
        infills->node.travelConf = conf;
        root.children = {insets, infills};
        TravelTSP* last = nullptr;
        bool stop = false, layerChange = false;
        ToolStatePtr tool;
        Paths pending;
        std::unique_ptr<IslandCache> cache;
        // It holds addresses of the locals above, which must outlive both calls. The two calls
        // share it, so what the inset pass leaves there is seen by the infill pass.
        TravelComputation c;
        c.islandRegion = &levels[0].paths;
        c.contourPaths = &levels[0].paths;
        c.combingLevels = &levels;
        c.lastTour = &last;
        c.stop = &stop;
        c.layerChange = &layerChange;
        c.toolState = &tool;
        c.pendingRegion = &pending;
        c.islandCache = &cache;
        state.ResumeTiming();
        IntPoint end, end2;
        // The order matters: the insets start at the corner outside the islands, and the point
        // where they end is where the infill begins.
        computeInsetItem(*insets, {-5000, -5000}, end, c, *insets);
        computeInfillItem(*infills, end, end2, c, *infills);
        benchmark::DoNotOptimize(end2);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(points));
    state.counters["points"] = double(points);
}

} // namespace

BENCHMARK(layerEntries)->ArgNames({"islands", "zigzag"})
    ->Args({500, 0})->Args({2000, 0})->Args({8000, 0})
    ->Args({500, 1})->Args({2000, 1})->Args({8000, 1})
    ->Unit(benchmark::kMillisecond);

BENCHMARK(solve)->Apply(arguments)->ArgNames({"shape", "matrix", "points"})
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
