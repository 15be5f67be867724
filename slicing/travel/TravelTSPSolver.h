#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <boost/dynamic_bitset.hpp>
#include <clipper.hpp>

#include "geometry/ArrayView.h"

struct TravelConf;

// One cell of a move grid: the points it holds, in ascending index order.
struct MoveGridCell {
    std::vector<uint32_t> points;
    uint32_t column = 0;
    uint32_t row = 0;
    uint64_t useCounter = 0;
};

// Square cells over the bounding box of the points. Only cells that hold points exist.
struct MoveGrid {
    uint64_t granularity = 0; // micrometres
    int64_t minX = 0, minY = 0, maxX = 0, maxY = 0;
    uint64_t rows = 0, columns = 0;
    std::unordered_map<uint64_t, MoveGridCell> cells; // key row * columns + column

    MoveGridCell* cell(int64_t row, int64_t column);
};

using TourPair = std::pair<uint32_t, uint32_t>;
using TourCandidate = std::pair<int32_t, int32_t>; // (index or -1, cost)

// Greedy nearest-neighbour tours over a group of points: printed pairs first, then
// the bucket or grid neighbourhood, then every other point. Costs are 32-bit; on equal
// cost the first candidate in scan order wins. Lives on the caller's stack for one
// tour; the points must outlive it.
class TravelTSPSolver {
public:
    static constexpr int32_t kNoCost = 2147483647;
    static constexpr int32_t kNoPoint = -1;

    explicit TravelTSPSolver(const ClipperLib::Path& points);
    ~TravelTSPSolver();
    TravelTSPSolver(const TravelTSPSolver&) = delete;
    TravelTSPSolver& operator=(const TravelTSPSolver&) = delete;

    // Builds the cost structures. A zero bucket size or grid granularity switches that
    // structure off for this solver (one "setup" error line).
    void setup(const ClipperLib::Path& points, const std::vector<TourPair>& pairs,
               const TravelConf* settings);
    // The matrices `setup` would use, with its error lines; for a solver that walks no tour.
    struct MatrixUse {
        bool buckets;
        bool grid;
    };
    static MatrixUse checkSettings(const TravelConf* settings);
    // Closed loops: `loopEnds` lists the last vertex of every loop, ascending.
    void closedLoopTour(uint32_t start, const std::vector<uint32_t>& loopEnds);
    // Open paths, with the follow-direction preference.
    void openPathTour(uint32_t start);

    TourCandidate nearestInBucket(uint32_t current);
    TourCandidate getGridMoveMatrix(uint32_t levels, uint32_t current);
    TourCandidate getGridMoveMatrix2(uint32_t levels, uint32_t current);
    // Every point but `current` and its partners, ascending, with its cost.
    std::vector<std::pair<uint32_t, int32_t>> farCandidates(uint32_t current) const;

    int32_t cost(uint32_t a, uint32_t b) const;

    // Debug pictures and dumps; the files are opened for appending.
    bool writeTourSVG(const std::string& fileName, uint32_t fontSize, uint32_t strokeWidth,
                      bool writeHeader, bool writeFooter,
                      const boost::dynamic_bitset<uint32_t>* retractions,
                      const ClipperLib::Paths* green, const ClipperLib::Paths* pink) const;
    // Step paths numbered from `firstId` + 1; returns firstId + order size + 1.
    uint32_t writeTourSVGToStream(std::ostream& out, uint32_t fontSize, uint32_t strokeWidth,
                                  uint32_t firstId) const;
    bool writePointsText(const std::string& fileName) const;
    bool writeGridSVG(const std::string& fileName, const ClipperLib::Paths* paths) const;

    boost::dynamic_bitset<uint32_t> visited;
    // Each point's partners (the other ends of its pairs) with their costs, in pair order,
    // all in one block: row p is partners[partnerStart[p], partnerStart[p + 1]).
    using PartnerRow = ArrayView<std::pair<uint32_t, int32_t>>;
    PartnerRow partnersOf(uint32_t p) const
    {
        if (size_t(p) + 1 >= partnerStart.size())
            return {nullptr, nullptr};
        const auto* base = partners.data();
        return {base + partnerStart[p], base + partnerStart[p + 1]};
    }
    std::vector<uint32_t> partnerStart;
    std::vector<std::pair<uint32_t, int32_t>> partners;
    std::vector<int32_t> order;
    boost::dynamic_bitset<uint32_t> stepKinds;
    const ClipperLib::Path* points = nullptr; // not owned
    ClipperLib::IntPoint endPoint;
    const TravelConf* settings = nullptr; // not owned
    std::unique_ptr<MoveGrid> grid;

    uint64_t farCandidateSearches = 0; // travels that were found among every point

    // The far-candidate searches of every solver of this process so far.
    static uint64_t farCandidateSearchTotal();

private:
    enum class Filter { None, OpenPathEnds };
    bool eligible(uint32_t q, Filter filter) const;
    TourCandidate bucketSearch(uint32_t current, Filter filter);
    TourCandidate gridSearch(uint32_t levels, uint32_t current, Filter filter, bool count,
                             const char* name);
    TourCandidate farSearch(uint32_t current, bool weighted, Filter filter);
    TourCandidate normalSearch(uint32_t current, bool weighted, Filter filter);
    int32_t weightedCost(uint32_t p, uint32_t q, int32_t base) const;
    void markVisited(uint32_t p);
    void startTour();

    // All points in coarse cells (about four per cell), for the far-candidate choice: cell
    // c holds points[start[c], end[c]), ascending; visited ones are dropped as they are met.
    struct FarIndex {
        int64_t minX = 0, minY = 0, cell = 1, columns = 0, rows = 0;
        std::vector<uint32_t> start;
        std::vector<uint32_t> end;
        std::vector<uint32_t> points;
    };
    void buildFarIndex();
    FarIndex far;

    // The points by bucket key: bucket b holds bucketEntries[bucketStart[b], bucketEnd[b]),
    // by x, then index; visited ones are dropped now and then.
    struct BucketEntry {
        int64_t x;
        int64_t y;
        uint32_t index;
    };
    std::vector<BucketEntry> bucketEntries;
    std::vector<uint32_t> bucketStart;
    std::vector<uint32_t> bucketEnd;
    std::vector<uint32_t> pointBucket; // each point's bucket
    void buildBuckets(uint32_t bucketSize);

    bool useBuckets = false;
    bool useGrid = false;
    // every coordinate small enough that a cost is never below the x distance
    bool bucketsPrunable = false;
    uint64_t bucketDivisor = 1;
    boost::dynamic_bitset<uint32_t> unvisited;
    size_t unvisitedCount = 0;
    std::vector<uint32_t> unvisitedPartners;
};

// Bucket key of a point for a bucket size (not 0).
uint32_t bucketKey(const ClipperLib::IntPoint& p, uint32_t bucketSize);
