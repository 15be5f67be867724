/*
 * Turns placed triangle meshes into stacks of layer heights that follow the slope of the surface.
 * compute handles the entries one after the other, and each stage fills the part of the result
 * that the next one reads: classifyFaces sets slopes and top flags, binFaces spreads triangle
 * indices over the range rows by slope, and buildLayerRanges sweeps upwards and lets the rows with
 * faces at the current height pick the step. The sweep and the triangles use micrometres, while
 * the range tables and the finished stack use millimetres.
 */
#include "adaptive/FaceMapping.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "geometry/Log.h"
#include "slicing/supports/FaceSupports.h"

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kHalfPi = 1.5707963267948966;

// A triangle of one sorted list: only its index and z extent take part in the sweep.
struct SweepFace {
    uint32_t index;
    double zLow;
    double zHigh;
};

// acos of a cosine that rounding may have pushed just past +-1.
double slopeOf(double dDotN, double normalLength) {
    // The lower bound on the length avoids 0 / 0 for a triangle without area: its dot product is 0
    // too, so c is 0 and the slope pi/2.
    const double c = dDotN / std::max(1e-8, normalLength);
    return std::acos(std::clamp(c, -1.0, 1.0));
}

// Both ends count, so a slope exactly on a shared limit belongs to both neighbours: 135 degrees
// falls into the rows 0 to 45 and 45 to 90 once these are shifted by 90.
bool inClosed(double value, double from, double to) { return from <= value && value <= to; }

// One list per range, sorted once by lowest z.
std::vector<std::vector<SweepFace>> sortedLists(const MeshModel& mesh,
                                                const std::vector<std::vector<uint32_t>>& bins) {
    // A range without faces keeps an empty list, so that list k still belongs to range row k.
    std::vector<std::vector<SweepFace>> lists(bins.size());
    for (size_t r = 0; r < bins.size(); ++r) {
        lists[r].reserve(bins[r].size());
        for (const uint32_t i : bins[r]) {
            const MeshTriangle& t = mesh.triangles[i];
            lists[r].push_back({i, std::min({t.z0, t.z1, t.z2}), std::max({t.z0, t.z1, t.z2})});
        }
        // scanLists relies on this order: when the face at the cursor starts above z, the later
        // ones do too, so one look per list is enough.
        std::sort(lists[r].begin(), lists[r].end(),
                  [](const SweepFace& a, const SweepFace& b) { return a.zLow < b.zLow; });
    }
    return lists;
}

// Moves each cursor past the faces wholly below z; the last active list's row and the
// finest layer height among the active lists. Returns false when no list is active.
bool scanLists(const std::vector<std::vector<SweepFace>>& lists, std::vector<size_t>& cursors,
               const std::vector<SlopeRange>& ranges, double z, double& candidate, uint32_t& index,
               bool& allUsedUp) {
    bool active = false;
    candidate = std::numeric_limits<double>::max();
    for (size_t k = 0; k < lists.size(); ++k) {
        const std::vector<SweepFace>& list = lists[k];
        // The cursor only moves forward, which is sound because z never falls during a sweep: a
        // face wholly below z cannot become active again.
        size_t& c = cursors[k];
        while (c < list.size() && list[c].zHigh < z) ++c;
        if (c == list.size()) continue;
        // A list whose next face still lies above z is not active, yet it keeps the sweep going
        // across the gap.
        allUsedUp = false;
        if (list[c].zLow <= z) {
            active = true;
            candidate = std::min(candidate, ranges[k].layerHeight);
            index = uint32_t(k);
        }
    }
    return active;
}

}  // namespace

// Inside the initializer the name means the parameter, not the member. It must be moved because an
// entry holds unique_ptr members and cannot be copied.
FaceMapping::FaceMapping(std::vector<FaceMappingEntry> entries) : entries(std::move(entries)) {}

bool FaceMapping::compute() {
    // Clearing first drops the results of an earlier run; resize alone would keep them when the
    // number of entries is unchanged.
    results.clear();
    results.resize(entries.size());
    // A step of 0 would never end the sweep.
    for (const FaceMappingEntry& entry : entries) {
        for (const std::vector<SlopeRange>* table : {&entry.topRanges, &entry.bottomRanges}) {
            for (const SlopeRange& range : *table) {
                // The negated comparison also rejects a height that is not a number. A height of
                // 0.001 gives 1 and passes, while 0.0005 gives 0.5 and would truncate to a step of
                // 0.
                if (!(range.layerHeight * 1000.0 >= 1.0)) {
                    SLOG_ERROR(Slicing) << "compute"
                                        << " Error layer height below 0.001 mm";
                    return false;
                }
            }
        }
    }
    for (size_t e = 0; e < entries.size(); ++e) {
        const FaceMappingEntry& entry = entries[e];
        // A skipped entry keeps its default result, so results[e] stays matched to entries[e].
        if (!entry.triangles || entry.triangles->triangles.empty()) continue;
        FaceMappingResult& result = results[e];
        const size_t n = entry.triangles->triangles.size();
        // Sized before the parallel loop, so the threads write to fixed places. Triangles that
        // neither ray test claims keep slope 0.0 and flag 0.
        result.slopeAngle.assign(n, 0.0);
        result.topFlag.assign(n, 0);
        classifyFaces(entry, result);
        result.topRangeFaces.assign(entry.topRanges.size(), {});
        result.bottomRangeFaces.assign(entry.bottomRanges.size(), {});
        binFaces(entry, result);
        // Counts memberships, not distinct triangles. A triangle on a shared limit adds two and
        // one outside the ranges adds none, so either can cause the warning; the sweep runs
        // regardless.
        uint32_t total = 0;
        for (const std::vector<uint32_t>& list : result.topRangeFaces)
            total += uint32_t(list.size());
        for (const std::vector<uint32_t>& list : result.bottomRangeFaces)
            total += uint32_t(list.size());
        if (total != n)
            SLOG_WARNING(Slicing) << "compute"
                                  << " Error not same number of mapped faces....: " << n << " versus " << total;
        buildLayerRanges(entry, result);
    }
    return true;
}

void FaceMapping::classifyFaces(const FaceMappingEntry& entry, FaceMappingResult& result) const {
    const std::vector<MeshTriangle>& triangles = entry.triangles->triangles;
    const int64_t n = int64_t(triangles.size());
    // the ray test reads no state of the generator: one serves every thread
    const FaceSupports rays;
    double* slope = result.slopeAngle.data();
    uint8_t* top = result.topFlag.data();
#pragma omp parallel for schedule(static)
    for (int64_t i = 0; i < n; ++i) {
        const MeshTriangle& t = triangles[size_t(i)];
        const double a[3] = {t.x0, t.y0, t.z0};
        const double b[3] = {t.x1, t.y1, t.z1};
        const double c[3] = {t.x2, t.y2, t.z2};
        const double e1[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
        const double e2[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
        // The cross product of the two edges gives the normal, unscaled; slopeOf divides by its
        // length.
        const double nx = e1[1] * e2[2] - e1[2] * e2[1];
        const double ny = e1[2] * e2[0] - e1[0] * e2[2];
        const double nz = e1[0] * e2[1] - e1[1] * e2[0];
        const double length = std::sqrt(nx * nx + ny * ny + nz * nz);
        // Declared inside the loop, so each thread has its own hit values.
        double tHit, u, v;
        const double up[3] = {0.0, 0.0, 1.0};
        const double below[3] = {a[0], a[1], 0.0};
        if (rays.rayTriangleIntersection(below, up, a, b, c, tHit, u, v)) {
            slope[i] = slopeOf(nz, length);
            top[i] = 0;
            continue;
        }
        const double down[3] = {0.0, 0.0, -1.0};
        const double above[3] = {a[0], a[1], 1.1 * a[2]};
        // Negating nz puts top faces on the same scale as bottom ones: a level face pointing up
        // gives acos(-1) = pi, and one tilted by 45 degrees gives 3/4 pi.
        if (rays.rayTriangleIntersection(above, down, a, b, c, tHit, u, v) && nz >= 1.0) {
            slope[i] = slopeOf(-nz, length);
            top[i] = 1;
        }
    }
}

void FaceMapping::binFaces(const FaceMappingEntry& entry, FaceMappingResult& result) const {
    const size_t n = result.slopeAngle.size();
    for (size_t i = 0; i < n; ++i) {
        const double angle = result.slopeAngle[i];
        if (result.topFlag[i]) {
            for (size_t r = 0; r < entry.topRanges.size(); ++r) {
                const SlopeRange& range = entry.topRanges[r];
                // Table limits count from 0 at a wall, slopes from pi/2, hence the shift: a row of
                // 30 to 60 takes slopes from 120 to 150 degrees.
                if (inClosed(angle, range.from * kPi / 180 + kHalfPi,
                             range.to * kPi / 180 + kHalfPi))
                    result.topRangeFaces[r].push_back(uint32_t(i));
            }
            continue;
        }
        for (size_t r = 0; r < entry.bottomRanges.size(); ++r) {
            const SlopeRange& range = entry.bottomRanges[r];
            // For a row of 0 to 45 the two intervals are 0 to 45 and 90 to 135 degrees. Joining
            // them with "or" appends a triangle once even if both hold its slope.
            const double from = range.from * kPi / 180, to = range.to * kPi / 180;
            // the first interval takes the unclassified triangles (0.0) into a range from 0
            if (inClosed(angle, from, to) || inClosed(angle, from + kHalfPi, to + kHalfPi))
                result.bottomRangeFaces[r].push_back(uint32_t(i));
        }
    }
}

void FaceMapping::buildLayerRanges(const FaceMappingEntry& entry, FaceMappingResult& result) const {
    const std::vector<std::vector<SweepFace>> topLists =
        sortedLists(*entry.triangles, result.topRangeFaces);
    const std::vector<std::vector<SweepFace>> bottomLists =
        sortedLists(*entry.triangles, result.bottomRangeFaces);
    std::vector<size_t> topCursors(topLists.size(), 0), bottomCursors(bottomLists.size(), 0);

    // minStep and the row giving it, bottom table first
    int64_t minStep = std::numeric_limits<int64_t>::max();
    LayerRangeSource minSource = LayerRangeSource::Bottom;
    uint32_t minIndex = 0;
    for (size_t k = 0; k < entry.bottomRanges.size(); ++k) {
        // The strict comparison keeps the first of equally fine rows, and lets the bottom table
        // win a tie with the top one.
        if (steps(entry.bottomRanges[k].layerHeight) < minStep) {
            minStep = steps(entry.bottomRanges[k].layerHeight);
            minIndex = uint32_t(k);
        }
    }
    for (size_t k = 0; k < entry.topRanges.size(); ++k) {
        if (steps(entry.topRanges[k].layerHeight) < minStep) {
            minStep = steps(entry.topRanges[k].layerHeight);
            minSource = LayerRangeSource::Top;
            minIndex = uint32_t(k);
        }
    }

    // The range still being built; it enters the result only when the next one opens or the sweep
    // ends. Without a first layer it is empty, from 0 to 0, and is still pushed as the first
    // element.
    AdaptiveLayerRange current;
    bool pendingFirstLayer = false;
    int64_t z = 0;
    if (entry.firstLayer) {
        current = {0.0, entry.firstLayer->to, entry.firstLayer->layerHeight,
                   LayerRangeSource::FirstLayer, 0};
        pendingFirstLayer = true;
        // The sweep starts one first layer height up, at 200 for 0.2 mm, so faces wholly below
        // that have no say in the layer heights.
        z = steps(entry.firstLayer->layerHeight);
    }

    for (;;) {
        const double zd = double(z);
        bool allUsedUp = true;
        double topCandidate, bottomCandidate;
        uint32_t topIndex = 0, bottomIndex = 0;
        const bool topActive =
            scanLists(topLists, topCursors, entry.topRanges, zd, topCandidate, topIndex, allUsedUp);
        const bool bottomActive = scanLists(bottomLists, bottomCursors, entry.bottomRanges, zd,
                                            bottomCandidate, bottomIndex, allUsedUp);
        int64_t step = minStep;
        LayerRangeSource source = minSource;
        uint32_t index = minIndex;
        bool chosen = true;
        if (topActive && bottomActive) {
            // When both tables have faces at this height the finer one decides: 0.1 against 0.2 mm
            // gives a step of 100. Equal steps go to the bottom table.
            if (steps(topCandidate) < steps(bottomCandidate)) {
                step = steps(topCandidate);
                source = LayerRangeSource::Top;
                index = topIndex;
            } else {
                step = steps(bottomCandidate);
                source = LayerRangeSource::Bottom;
                index = bottomIndex;
            }
        } else if (topActive) {
            step = steps(topCandidate);
            source = LayerRangeSource::Top;
            index = topIndex;
        } else if (bottomActive) {
            step = steps(bottomCandidate);
            source = LayerRangeSource::Bottom;
            index = bottomIndex;
        } else {
            // a gap below lists not yet used up is covered by the finest row, so the stack
            // stays level with the sweep height
            chosen = !allUsedUp;
        }
        if (chosen) {
            // An equal step extends the open range, another one closes it. After a first layer up
            // to 0.2, steps of 200, 200 and 100 give 0.2 to 0.6 and then 0.6 to 0.7. The pending
            // flag keeps the first layer separate even when the next height equals its own.
            if (pendingFirstLayer || step != steps(current.layerHeight)) {
                result.layerRanges.push_back(current);
                const double zFrom = current.zTo;
                current = {zFrom, zFrom + double(step) / 1000.0, double(step) / 1000.0, source,
                           index};
            } else {
                // Rows of equal height share one range, which names the row of its latest layer.
                current.source = source;
                current.rangeIndex = index;
                current.zTo += current.layerHeight;
            }
            pendingFirstLayer = false;
        }
        // Must come before z grows: with both tables empty, step is still the largest int64_t and
        // the addition could overflow.
        if (allUsedUp) break;
        z += step;
    }
    // The last open range has not been stored yet; this also keeps a lone first layer when no list
    // has faces above it.
    result.layerRanges.push_back(current);
}
