/*
 * Builds the visiting order of a set of points greedily: from the current point it takes a printed
 * step to an unvisited partner if there is one, else a travel to a near unvisited point. setup()
 * must run first; it stores the partner table and, if the settings ask for them, the buckets or
 * the grid. A travel looks there first and falls back to a coarse index over all points, built on
 * first use. The searches drop visited points from these lists for good, so each further tour
 * needs a new setup(). Points and settings are kept as pointers and must outlive the tour.
 */
#include "slicing/travel/TravelTSPSolver.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <fstream>

#include "geometry/Log.h"
#include "slicing/travel/TravelConf.h"
#include "slicing/travel/TravelTSPPicture.h"

namespace {
// Shared by all solvers and atomic so that they may run in several threads. Relaxed access is
// enough, as the number orders no other data.
std::atomic<uint64_t> farSearchTotal{0};
} // namespace

uint64_t TravelTSPSolver::farCandidateSearchTotal()
{
    return farSearchTotal.load(std::memory_order_relaxed);
}

using ClipperLib::IntPoint;
using ClipperLib::Path;

// The row number goes above the low 12 bits and is mixed with the column: with size 1000, point
// (2500, 3200) gives 3 * 4096 ^ 2 = 12290. Squares far apart can share a key, such as column 4096
// of row 0 and column 0 of row 1, so sharing a bucket does not prove closeness. `bucketSize` must
// not be 0.
uint32_t bucketKey(const IntPoint& p, uint32_t bucketSize)
{
    const int64_t b = int64_t(bucketSize);
    const int64_t qx = p.X / b; // truncating division
    const int64_t qy = p.Y / b;
    return uint32_t(uint64_t(qy * 4096)) ^ uint32_t(uint64_t(qx));
}

MoveGridCell* MoveGrid::cell(int64_t row, int64_t column)
{
    // Without the column test a column past the end would name a cell of the next row: with 5
    // columns, (0, 5) and (1, 0) both have key 5. Cells without points have no entry and also give
    // null.
    if (row < 0 || column < 0 || uint64_t(row) >= rows || uint64_t(column) >= columns)
        return nullptr;
    auto it = cells.find(uint64_t(row) * columns + uint64_t(column));
    return it == cells.end() ? nullptr : &it->second;
}

TravelTSPSolver::TravelTSPSolver(const Path& pts) : points(&pts) {}

TravelTSPSolver::~TravelTSPSolver() = default;

namespace {

// The fraction is cut off: offsets 3 and 4 cost 5, or 4 with the Chebyshev distance, and offsets 1
// and 1 cost 1. Different points can therefore cost the same, and the searches need a rule for
// ties.
int32_t distanceCost(int64_t dx, int64_t dy, bool chebyshev)
{
    if (chebyshev)
        return int32_t(std::max(std::llabs(dx), std::llabs(dy)));
    return int32_t(int64_t(std::sqrt(double(dx * dx + dy * dy))));
}

// Below this every squared distance is exact in a double, so a cost is at least |dx|.
constexpr int64_t kPrunableCoordinate = int64_t(1) << 25;

} // namespace

int32_t TravelTSPSolver::cost(uint32_t a, uint32_t b) const
{
    const IntPoint& p = (*points)[a];
    const IntPoint& q = (*points)[b];
    return distanceCost(p.X - q.X, p.Y - q.Y, settings && settings->useChebyshevDistance);
}

// A size of 0 would be a divisor later, so that index is switched off with a warning and the tour
// goes on without it. Null settings ask for neither index.
TravelTSPSolver::MatrixUse TravelTSPSolver::checkSettings(const TravelConf* conf)
{
    MatrixUse use{conf && conf->useLocalMoveMatrix, conf && conf->useGridMoveMatrix};
    if (use.buckets && conf->bucketSize == 0) {
        SLOG_WARNING(Travel) << "setup" << " Error : bucketSize is 0 ";
        use.buckets = false;
    }
    if (use.grid && conf->gridGranularity == 0) {
        SLOG_WARNING(Travel) << "setup" << " Error : gridGranularity is 0 ";
        use.grid = false;
    }
    return use;
}

void TravelTSPSolver::setup(const Path& pts, const std::vector<TourPair>& pairs,
                            const TravelConf* conf)
{
    points = &pts;
    const size_t n = pts.size();
    visited.clear();
    visited.resize(n);
    order.clear();
    stepKinds.clear();
    bucketEntries.clear();
    bucketStart.clear();
    bucketEnd.clear();
    pointBucket.clear();
    grid.reset();
    far = FarIndex();
    // Must be set before the partner costs are computed below, because cost() reads the distance
    // kind from it.
    settings = conf;
    // counted, then filled in pair order
    partnerStart.assign(n + 1, 0);
    for (const TourPair& pair : pairs)
        if (pair.first < n && pair.second < n) {
            // Counting one slot higher makes the running sum below yield the start of each point's
            // row. For three points and the pairs (0,1) and (1,2) the counts 0, 1, 2, 1 become the
            // starts 0, 1, 3, 4. The filling pass must skip the same out-of-range pairs, or the
            // rows would not match.
            ++partnerStart[pair.first + 1];
            ++partnerStart[pair.second + 1];
        }
    for (size_t i = 0; i < n; ++i)
        partnerStart[i + 1] += partnerStart[i];
    partners.resize(partnerStart[n]);
    std::vector<uint32_t> filled(partnerStart.begin(), partnerStart.end() - 1);
    for (const TourPair& pair : pairs)
        if (pair.first < n && pair.second < n) {
            const int32_t c = cost(pair.first, pair.second);
            // Each pair is entered in both directions, so a path can be followed from either end.
            partners[filled[pair.first]++] = {pair.second, c};
            partners[filled[pair.second]++] = {pair.first, c};
        }

    const MatrixUse use = checkSettings(conf);
    useBuckets = use.buckets;
    useGrid = use.grid;
    if (useBuckets)
        buildBuckets(conf->bucketSize);
    if (useGrid && n > 0) {
        auto g = std::make_unique<MoveGrid>();
        g->granularity = conf->gridGranularity;
        g->minX = g->maxX = pts[0].X;
        g->minY = g->maxY = pts[0].Y;
        for (const IntPoint& p : pts) {
            g->minX = std::min<int64_t>(g->minX, p.X);
            g->maxX = std::max<int64_t>(g->maxX, p.X);
            g->minY = std::min<int64_t>(g->minY, p.Y);
            g->maxY = std::max<int64_t>(g->maxY, p.Y);
        }
        const int64_t step = int64_t(g->granularity);
        // The added 1 gives the largest coordinate a column of its own when needed: a width of
        // 2500 with step 1000 has columns 0 to 2, since 2500 / 1000 is 2.
        g->columns = uint64_t((g->maxX - g->minX) / step) + 1;
        g->rows = uint64_t((g->maxY - g->minY) / step) + 1;
        for (uint32_t i = 0; i < n; ++i) {
            const uint64_t column = uint64_t((pts[i].X - g->minX) / step);
            const uint64_t row = uint64_t((pts[i].Y - g->minY) / step);
            MoveGridCell& c = g->cells[row * g->columns + column];
            c.column = uint32_t(column);
            c.row = uint32_t(row);
            // Points arrive in ascending index, so within a cell the lowest index is met first and
            // wins a tie in gridSearch().
            c.points.push_back(i);
            c.useCounter = 0;
        }
        grid = std::move(g);
    }
}

// A counting sort into one flat array. Points with the keys A, A, B, A get the bucket numbers 0,
// 0, 1, 0, the starts 0, 3, 4 and the entries 0, 1, 3 followed by 2. The ends are stored apart
// from the starts because bucketSearch() later shortens buckets in place.
void TravelTSPSolver::buildBuckets(uint32_t bucketSize)
{
    const Path& pts = *points;
    const uint32_t n = uint32_t(pts.size());
    bucketsPrunable = true;
    // bucket numbers in order of first appearance; neighbours mostly share a key
    std::unordered_map<uint32_t, uint32_t> numbers;
    std::vector<uint32_t> counts;
    pointBucket.resize(n);
    uint32_t lastKey = 0, lastNumber = 0;
    for (uint32_t i = 0; i < n; ++i) {
        const IntPoint& p = pts[i];
        // Coordinates below 2^25 differ by less than 2^26, so the sum of two squares stays below
        // 2^53 and is exact in a double. One point outside this range turns pruning off for every
        // bucket.
        bucketsPrunable = bucketsPrunable && std::llabs(p.X) < kPrunableCoordinate &&
                          std::llabs(p.Y) < kPrunableCoordinate;
        const uint32_t key = bucketKey(p, bucketSize);
        if (i == 0 || key != lastKey) {
            // emplace keeps the number of a known key and gives a new key the next free one.
            const auto found = numbers.emplace(key, uint32_t(counts.size()));
            if (found.second)
                counts.push_back(0);
            lastKey = key;
            lastNumber = found.first->second;
        }
        pointBucket[i] = lastNumber;
        ++counts[lastNumber];
    }
    const size_t count = counts.size();
    bucketStart.assign(count + 1, 0);
    for (size_t b = 0; b < count; ++b)
        bucketStart[b + 1] = bucketStart[b] + counts[b];
    bucketEnd.assign(bucketStart.begin() + 1, bucketStart.end());
    // ascending index within a bucket, then by x: equal x keep index order
    std::vector<uint32_t> filled(bucketStart.begin(), bucketStart.end() - 1);
    bucketEntries.resize(n);
    for (uint32_t i = 0; i < n; ++i)
        bucketEntries[filled[pointBucket[i]]++] = {pts[i].X, pts[i].Y, i};
    for (size_t b = 0; b < count; ++b)
        std::stable_sort(bucketEntries.begin() + bucketStart[b], bucketEntries.begin() + bucketEnd[b],
                         [](const BucketEntry& a, const BucketEntry& e) { return a.x < e.x; });
}

// Resets the state of the tour but not the candidate lists. At the start all partners of a point
// are unvisited, so its counter is the length of its partner row.
void TravelTSPSolver::startTour()
{
    const size_t n = points ? points->size() : 0;
    visited.clear();
    visited.resize(n);
    order.clear();
    stepKinds.clear();
    unvisited.clear();
    unvisited.resize(n, true);
    unvisitedCount = n;
    unvisitedPartners.assign(n, 0);
    for (size_t i = 0; i < n; ++i)
        unvisitedPartners[i] = uint32_t(partnersOf(uint32_t(i)).size());
}

void TravelTSPSolver::markVisited(uint32_t p)
{
    // A closed loop comes back to its entry vertex; without this test that second visit would
    // lower the counters twice.
    if (visited[p])
        return;
    visited[p] = true;
    unvisited[p] = false;
    --unvisitedCount;
    for (const auto& partner : partnersOf(p))
        if (unvisitedPartners[partner.first] > 0)
            --unvisitedPartners[partner.first];
}

// A travel of an open-path tour lands only on a vertex with at most one unvisited
// partner (a path end), so no edge next to the entry vertex is left unprinted.
bool TravelTSPSolver::eligible(uint32_t q, Filter filter) const
{
    // On the path 0-1-2 a travel may land on 0 or 2 but not on 1, which has two unvisited
    // partners. Once 0 is visited, 1 has one left and qualifies. A point without partners
    // qualifies too.
    return filter == Filter::None || unvisitedPartners[q] <= 1;
}

// The choice of a scan of the bucket in index order (cheapest cost, the lowest index on
// equal cost), walking out from the current x both ways: a point further off in x than
// the best cost found cannot beat it.
TourCandidate TravelTSPSolver::bucketSearch(uint32_t current, Filter filter)
{
    // Also true when no buckets were built, since the table is then empty.
    if (current >= pointBucket.size())
        return {kNoPoint, kNoCost};
    const IntPoint& p = (*points)[current];
    const uint32_t b = pointBucket[current];
    BucketEntry* const first = bucketEntries.data() + bucketStart[b];
    BucketEntry* const last = bucketEntries.data() + bucketEnd[b];
    const size_t size = size_t(last - first);
    const bool chebyshev = settings->useChebyshevDistance;
    int32_t best = kNoPoint;
    int32_t bestCost = kNoCost;
    // Counts visited entries met in this walk. Above 4 + size / 8, which is 14 for 80 entries, the
    // bucket is compacted at the end; remove_if keeps the remaining entries in x order, which the
    // binary search needs.
    size_t skipped = 0;
    auto consider = [&](const BucketEntry& e) {
        const uint32_t q = e.index;
        if (visited[q]) {
            ++skipped;
            return;
        }
        if (q == current || !eligible(q, filter))
            return;
        const int32_t c = distanceCost(p.X - e.x, p.Y - e.y, chebyshev);
        // The walk goes by x and not by index, so the lowest index must be enforced on equal cost.
        if (c < bestCost || (c == bestCost && int32_t(q) < best)) {
            bestCost = c;
            best = int32_t(q);
        }
    };
    // Entries with the same x as the current point lie on the right side, and the left side starts
    // just below them.
    const BucketEntry* right = std::lower_bound(
        first, last, p.X, [](const BucketEntry& e, int64_t x) { return e.x < x; });
    const BucketEntry* left = right;
    while (true) {
        // A gap of -1 marks a side that has run out. With a best cost of 30, an entry 31 away in x
        // ends its side, while one 30 away is still tested because it could tie with a lower
        // index.
        const int64_t rightGap = right < last ? right->x - p.X : -1;
        const int64_t leftGap = left > first ? p.X - (left - 1)->x : -1;
        const bool canRight =
            rightGap >= 0 && (!bucketsPrunable || rightGap <= int64_t(bestCost));
        const bool canLeft = leftGap >= 0 && (!bucketsPrunable || leftGap <= int64_t(bestCost));
        if (canRight && (!canLeft || rightGap <= leftGap))
            consider(*right++);
        else if (canLeft)
            consider(*--left);
        else
            break;
    }
    // a visited point never comes back
    if (skipped > 4 + size / 8)
        bucketEnd[b] = uint32_t(
            std::remove_if(first, last, [&](const BucketEntry& e) { return visited[e.index]; }) -
            bucketEntries.data());
    return {best, bestCost};
}

TourCandidate TravelTSPSolver::nearestInBucket(uint32_t current)
{
    // Guards the direct call; within a tour, setup() has already switched off buckets of size 0.
    if (!settings || settings->bucketSize == 0)
        return {kNoPoint, kNoCost};
    return bucketSearch(current, Filter::None);
}

// Scans all cells within `levels` rings around the current cell, without stopping early: one level
// covers up to 9 cells, two up to 25. Nearer points outside this window do not exist for it, and
// no result only means that the window is empty of candidates. On equal cost the first point
// scanned stays.
TourCandidate TravelTSPSolver::gridSearch(uint32_t levels, uint32_t current, Filter filter,
                                          bool count, const char* name)
{
    if (!grid) {
        SLOG_ERROR(Travel) << name << " Error no pGrid ";
        return {kNoPoint, kNoCost};
    }
    const IntPoint& p = (*points)[current];
    const int64_t step = int64_t(grid->granularity);
    // Tested before the division, because a point slightly below the minimum would be truncated
    // into column or row 0.
    if (p.X < grid->minX || p.Y < grid->minY || p.X > grid->maxX || p.Y > grid->maxY) {
        SLOG_ERROR(Travel) << name << " Error no such point inside the grid ";
        return {kNoPoint, kNoCost};
    }
    const int64_t r = (p.Y - grid->minY) / step;
    const int64_t c = (p.X - grid->minX) / step;
    int32_t best = kNoPoint;
    int32_t bestCost = kNoCost;
    MoveGridCell* bestCell = nullptr;
    auto scan = [&](int64_t i, int64_t j) {
        MoveGridCell* cell = grid->cell(i, j);
        if (!cell)
            return;
        size_t kept = 0;
        for (size_t k = 0; k < cell->points.size(); ++k) {
            const uint32_t q = cell->points[k];
            if (visited[q])
                continue;
            // Kept before the filter is asked: a point refused now may qualify once its partners
            // have been visited.
            cell->points[kept++] = q;
            if (q == current || !eligible(q, filter))
                continue;
            const int32_t d = cost(current, q);
            if (d < bestCost) {
                bestCost = d;
                best = int32_t(q);
                bestCell = cell;
            }
        }
        cell->points.resize(kept);
    };
    for (int64_t k = 0; k <= int64_t(levels); ++k) {
        // Ring 0 is a single cell, and the general case would scan it twice.
        if (k == 0) {
            scan(r, c);
            continue;
        }
        for (int64_t j = c - k; j <= c + k; ++j) {
            scan(r - k, j);
            scan(r + k, j);
        }
        // The rows above and below already took the corners, so the side columns leave them out:
        // ring 1 has 3 + 3 + 1 + 1 = 8 cells.
        for (int64_t i = r - k + 1; i <= r + k - 1; ++i) {
            scan(i, c - k);
            scan(i, c + k);
        }
    }
    // Credits the cell that supplied the chosen point, not every cell scanned.
    if (count && bestCell)
        ++bestCell->useCounter;
    return {best, bestCost};
}

TourCandidate TravelTSPSolver::getGridMoveMatrix(uint32_t levels, uint32_t current)
{
    return gridSearch(levels, current, Filter::None, false, "getGridMoveMatrix");
}

TourCandidate TravelTSPSolver::getGridMoveMatrix2(uint32_t levels, uint32_t current)
{
    return gridSearch(levels, current, Filter::None, true, "getGridMoveMatrix2");
}

// Lists all points but the current one and its partners, in ascending index. Visited points are
// included, as the visited state is not consulted.
std::vector<std::pair<uint32_t, int32_t>> TravelTSPSolver::farCandidates(uint32_t current) const
{
    std::vector<uint32_t> partners;
    for (const auto& entry : partnersOf(current))
        partners.push_back(entry.first);
    std::sort(partners.begin(), partners.end());
    std::vector<std::pair<uint32_t, int32_t>> result;
    const uint32_t n = uint32_t(points->size());
    for (uint32_t q = 0; q < n; ++q)
        if (q != current && !std::binary_search(partners.begin(), partners.end(), q))
            result.emplace_back(q, cost(current, q));
    return result;
}

// The sign of the scalar product of the last step and the candidate step decides. Coming from
// (0,0) to (10,0), going on to (20,0) costs its plain 10, a right-angled step to (10,5) costs 5 *
// 20 = 100, and turning back to (5,0) costs 5 * 30 = 150. The order must not be empty, and its
// last entry must be the point before `p`.
int32_t TravelTSPSolver::weightedCost(uint32_t p, uint32_t q, int32_t base) const
{
    const IntPoint& o = (*points)[size_t(order.back())];
    const IntPoint& a = (*points)[p];
    const IntPoint& b = (*points)[q];
    const int64_t s = (b.X - a.X) * (a.X - o.X) + (b.Y - a.Y) * (a.Y - o.Y);
    if (s < 0)
        return int32_t(int64_t(base) * 30);
    if (s == 0)
        return int32_t(int64_t(base) * 20);
    return base;
}

void TravelTSPSolver::buildFarIndex()
{
    far = FarIndex();
    const size_t n = points->size();
    if (n == 0)
        return;
    int64_t minX = (*points)[0].X, maxX = minX, minY = (*points)[0].Y, maxY = minY;
    for (const IntPoint& p : *points) {
        minX = std::min<int64_t>(minX, p.X);
        maxX = std::max<int64_t>(maxX, p.X);
        minY = std::min<int64_t>(minY, p.Y);
        maxY = std::max<int64_t>(maxY, p.Y);
    }
    const double width = double(maxX - minX) + 1.0, height = double(maxY - minY) + 1.0;
    // Aims at about four points per cell: 100 points on a square of 1000 by 1000 give sqrt(1000000
    // * 4 / 100) = 200, so 5 by 5 cells.
    int64_t cell = std::max<int64_t>(1, int64_t(std::sqrt(width * height * 4.0 / double(n))));
    // Long thin sets would need far more cells than points: 100 points on a line of 10000 start
    // with cell 20 and about 501 cells, above the limit of 416, and one doubling brings that to
    // about 251.
    while ((double(maxX - minX) / double(cell) + 1.0) * (double(maxY - minY) / double(cell) + 1.0) >
           4.0 * double(n) + 16.0)
        cell *= 2;
    far.minX = minX;
    far.minY = minY;
    far.cell = cell;
    far.columns = (maxX - minX) / cell + 1;
    far.rows = (maxY - minY) / cell + 1;
    const size_t cells = size_t(far.columns * far.rows);
    std::vector<uint32_t> cellOf(n);
    far.start.assign(cells + 1, 0);
    for (uint32_t i = 0; i < n; ++i) {
        const IntPoint& p = (*points)[i];
        cellOf[i] = uint32_t(((p.Y - minY) / cell) * far.columns + (p.X - minX) / cell);
        ++far.start[cellOf[i] + 1];
    }
    for (size_t c = 0; c < cells; ++c)
        far.start[c + 1] += far.start[c];
    // Each end begins at its start and moves up as points are placed, so it finishes one past the
    // cell's last point. farSearch() then lowers it as points are visited.
    far.end.assign(far.start.begin(), far.start.end() - 1);
    far.points.resize(n);
    for (uint32_t i = 0; i < n; ++i)
        far.points[far.end[cellOf[i]]++] = i;
}

// The choice of a scan over every point in ascending order (cheapest cost, the lowest
// index on equal cost), found by growing square rings of coarse cells around the current
// point: a point k rings away is at least (k - 1) cells far, and weighting only raises
// costs, so the search stops once that bound exceeds the best cost found.
TourCandidate TravelTSPSolver::farSearch(uint32_t current, bool weighted, Filter filter)
{
    // Built only when a tour first needs it; setup() empties it, so it cannot outlast a change of
    // points.
    if (far.end.empty())
        buildFarIndex();
    const PartnerRow row = partnersOf(current);
    int64_t best = kNoPoint;
    int32_t bestCost = kNoCost;
    const IntPoint& p = (*points)[current];
    const int64_t cx = (p.X - far.minX) / far.cell;
    const int64_t cy = (p.Y - far.minY) / far.cell;
    // Takes row and column without a range check, so the loops below have to clamp them. Partners
    // of the current point are passed over here, which the bucket and grid searches do not do.
    auto scan = [&](int64_t i, int64_t j) {
        const size_t cellIndex = size_t(i * far.columns + j);
        uint32_t* const list = far.points.data() + far.start[cellIndex];
        const size_t size = far.end[cellIndex] - far.start[cellIndex];
        size_t kept = 0;
        for (size_t k = 0; k < size; ++k) {
            const uint32_t q = list[k];
            if (visited[q])
                continue;
            list[kept++] = q;
            if (q == current || !eligible(q, filter))
                continue;
            bool partner = false;
            for (const auto& entry : row)
                if (entry.first == q) {
                    partner = true;
                    break;
                }
            if (partner)
                continue;
            int32_t c = cost(current, q);
            if (weighted)
                c = weightedCost(current, q, c);
            // Cells are not scanned in index order, so ties are settled by the index itself.
            if (c < bestCost || (c == bestCost && int64_t(q) < best)) {
                bestCost = c;
                best = q;
            }
        }
        far.end[cellIndex] = far.start[cellIndex] + uint32_t(kept);
    };
    const int64_t maxRing = std::max(far.columns, far.rows);
    for (int64_t k = 0; k <= maxRing; ++k) {
        // With cell 200 and a best cost of 350, ring 2 has the bound 200 and is scanned, while
        // ring 3 has 400 and ends the search. An equal bound is still scanned, since it could hold
        // a lower index at the same cost.
        const int64_t bound = k <= 1 ? 0 : (k - 1) * far.cell;
        if (best != kNoPoint && bound > int64_t(bestCost))
            break;
        if (k == 0) {
            scan(cy, cx);
            continue;
        }
        const int64_t j0 = std::max<int64_t>(0, cx - k), j1 = std::min(far.columns - 1, cx + k);
        for (int64_t i : {cy - k, cy + k})
            if (i >= 0 && i < far.rows)
                for (int64_t j = j0; j <= j1; ++j)
                    scan(i, j);
        // The top and bottom rows of the ring include the corners, so the sides start one row
        // further in.
        const int64_t i0 = std::max<int64_t>(0, cy - k + 1);
        const int64_t i1 = std::min(far.rows - 1, cy + k - 1);
        for (int64_t j : {cx - k, cx + k})
            if (j >= 0 && j < far.columns)
                for (int64_t i = i0; i <= i1; ++i)
                    scan(i, j);
    }
    return {int32_t(best), bestCost};
}

TourCandidate TravelTSPSolver::normalSearch(uint32_t current, bool weighted, Filter filter)
{
    TourCandidate found{kNoPoint, kNoCost};
    // Buckets take precedence over the grid when both are on. Either one searches by plain cost;
    // `weighted` reaches only the far search. A hit here is accepted although a nearer point may
    // lie just outside the bucket or window.
    if (useBuckets)
        found = bucketSearch(current, filter);
    else if (useGrid)
        found = gridSearch(settings->gridNeighbourLevels, current, filter, false,
                           "getGridMoveMatrix");
    if (found.first == kNoPoint && unvisitedCount > 0) {
        found = farSearch(current, weighted, filter);
        // When only points with two or more unvisited partners remain, as on a closed ring, the
        // filter would refuse them all and end the tour early.
        if (found.first == kNoPoint && filter != Filter::None)
            found = farSearch(current, weighted, Filter::None); // never for a set of paths
        if (found.first != kNoPoint) {
            ++farCandidateSearches;
            farSearchTotal.fetch_add(1, std::memory_order_relaxed);
        }
    }
    // Nothing is left to travel to, so the tool stays at the current point.
    if (found.first == kNoPoint)
        endPoint = (*points)[current];
    return found;
}

// `loopEnds` holds the last index of each loop in ascending order; points after the last one
// belong to no loop. With the loop 0, 1, 2 and the tool at 3, a travel to 1 gives the order 3, 1,
// 2, 0, 1: the entry vertex appears twice, so that the loop is closed by a printed step.
void TravelTSPSolver::closedLoopTour(uint32_t start, const std::vector<uint32_t>& loopEnds)
{
    startTour();
    const size_t n = points->size();
    if (n == 0)
        return;
    const int64_t lastLoopEnd = loopEnds.empty() ? -1 : int64_t(loopEnds.back());
    int64_t current = start;
    // Set only by a travel, so a tour that starts inside a loop does not close that first loop.
    int64_t entry = kNoPoint;
    bool previousClosing = false;
    size_t counter = 0;
    while (true) {
        const uint32_t p = uint32_t(current);
        markVisited(p);
        int64_t next = kNoPoint;
        bool kind = false;
        bool closing = false;
        bool inLoop = int64_t(p) <= lastLoopEnd;
        bool decided = false;
        if (inLoop) {
            const auto e = std::lower_bound(loopEnds.begin(), loopEnds.end(), p);
            const uint32_t loopEnd = *e;
            // With the loop ends 3 and 7, point 5 lies in the loop that runs from 4 to 7.
            const uint32_t first = e == loopEnds.begin() ? 0 : *(e - 1) + 1;
            int32_t bestCost = kNoCost;
            for (const auto& [q, c] : partnersOf(p)) {
                // Loops are followed in ascending index only, with a jump from the last vertex to
                // the first. The step must also exist as a pair, since only partners are looked
                // at.
                const bool qualifies = q == p + 1 || (p == loopEnd && q == first);
                if (!qualifies || visited[q] || q == p)
                    continue;
                if (c < bestCost) {
                    bestCost = c;
                    next = q;
                }
            }
            if (next != kNoPoint) {
                kind = true;
                decided = true;
            } else if (!previousClosing && entry != kNoPoint) {
                // The whole loop is printed, so the last step returns to where it was entered.
                // Back there, `previousClosing` forces a travel; without it the entry vertex would
                // close onto itself without end.
                next = entry;
                kind = true;
                closing = true;
                decided = true;
            }
        }
        if (!decided) {
            next = normalSearch(p, false, Filter::None).first;
            entry = next;
            kind = false;
        }
        order.push_back(int32_t(p));
        stepKinds.push_back(kind);
        previousClosing = closing;
        // The closing entry is left out to balance the second visit of the entry vertex, so the
        // counter reaches n when each loop has been closed.
        if (!closing)
            ++counter;
        if (counter >= n || next == kNoPoint)
            break;
        current = next;
    }
}

void TravelTSPSolver::openPathTour(uint32_t start)
{
    startTour();
    const size_t n = points->size();
    if (n == 0)
        return;
    // an open tour visits every point once: the order moves into the tour at this size
    order.reserve(n);
    const bool follow = settings && settings->useFollowDirection;
    int64_t current = start;
    size_t counter = 0;
    while (true) {
        const uint32_t p = uint32_t(current);
        markVisited(p);
        // weightedCost() needs a previous point, so the first step uses plain costs.
        const bool weighted = follow && !order.empty();
        int64_t next = kNoPoint;
        int32_t bestCost = kNoCost;
        for (const auto& [q, c] : partnersOf(p)) {
            if (visited[q] || q == p)
                continue;
            const int32_t w = weighted ? weightedCost(p, q, c) : c;
            if (w < bestCost) {
                bestCost = w;
                next = q;
            }
        }
        bool kind = next != kNoPoint;
        // No unvisited partner means the path is finished. For the paths 0-1 and 2-3 with the tool
        // at 4, one possible order is 4, 0, 1, 3, 2 with the kinds 0, 1, 0, 1, 0.
        if (!kind)
            next = normalSearch(p, weighted, Filter::OpenPathEnds).first;
        // Appended only after the search, because weightedCost() takes the last entry as the point
        // before `p`.
        order.push_back(int32_t(p));
        stepKinds.push_back(kind);
        ++counter;
        if (counter >= n || next == kNoPoint)
            break;
        current = next;
    }
}

namespace {

// The steps point into the solver, so it must stay alive and unchanged while they are in use.
// `closedSteps` stays false, so each step is drawn as an open line.
TourPictureSteps pictureSteps(const TravelTSPSolver& solver, uint32_t fontSize, uint32_t strokeWidth,
                              const boost::dynamic_bitset<uint32_t>* flagged)
{
    TourPictureSteps steps;
    const ClipperLib::Path* points = solver.points;
    steps.pointAt = [points](size_t i) -> const IntPoint& { return (*points)[i]; };
    steps.order = &solver.order;
    steps.stepKinds = &solver.stepKinds;
    steps.flaggedSteps = flagged;
    steps.fontSize = fontSize;
    steps.strokeWidth = strokeWidth;
    return steps;
}

} // namespace

bool TravelTSPSolver::writeTourSVG(const std::string& fileName, uint32_t fontSize,
                                   uint32_t strokeWidth, bool writeHeader, bool writeFooter,
                                   const boost::dynamic_bitset<uint32_t>* retractions,
                                   const ClipperLib::Paths* green,
                                   const ClipperLib::Paths* pink) const
{
    return writeTourPicture(fileName, pictureSteps(*this, fontSize, strokeWidth, retractions), writeHeader, writeFooter,
                            green, pink);
}

uint32_t TravelTSPSolver::writeTourSVGToStream(std::ostream& out, uint32_t fontSize,
                                               uint32_t strokeWidth, uint32_t firstId) const
{
    writeTourSteps(out, pictureSteps(*this, fontSize, strokeWidth, nullptr), firstId);
    // Five entries from `firstId` 0 give the labels 1 to 4 and return 6, so a following tour
    // starts at label 7 and no id repeats.
    return firstId + uint32_t(order.size()) + 1;
}

bool TravelTSPSolver::writePointsText(const std::string& fileName) const
{
    std::ofstream out(fileName, std::ios::app);
    if (!out)
        return false;
    for (const IntPoint& p : *points)
        out << p.X << "," << p.Y << "\n";
    return bool(out);
}

bool TravelTSPSolver::writeGridSVG(const std::string& fileName,
                                   const ClipperLib::Paths* paths) const
{
    std::ofstream out(fileName, std::ios::app);
    if (!out)
        return false;
    // Header and footer are written on every call, so each call appends a complete SVG element.
    out << "<svg width=\"2000px\" height=\"2000px\" viewBox=\"0 0 2000 2000\">\n";
    if (grid)
        for (const auto& [key, cell] : grid->cells) {
            (void)key;
            // Searches remove visited points from the cells, so after a tour only cells that still
            // hold points are drawn.
            if (cell.points.empty())
                continue;
            const int64_t g = int64_t(grid->granularity);
            out << "<rect x=\"" << grid->minX + int64_t(cell.column) * g << "\" y=\""
                << grid->minY + int64_t(cell.row) * g << "\" width=\"" << g << "\" height=\""
                << g << "\" fill=\"blue\" stroke=\"black\" stroke-width=\"10\" />\n";
        }
    for (const IntPoint& p : *points)
        out << "<circle cx=\"" << p.X << "\" cy=\"" << p.Y << "\" r=\"100\" fill=\"red\" />\n";
    if (paths)
        for (const Path& path : *paths)
            if (!path.empty()) {
                out << "<path d=\"M";
                for (size_t i = 0; i < path.size(); ++i)
                    out << (i ? " L " : " ") << path[i].X << " " << path[i].Y;
                out << " Z\" fill=\"none\" stroke=\"black\" stroke-width=\"50\" />\n";
            }
    out << "</svg>\n";
    return bool(out);
}
