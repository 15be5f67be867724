/*
 * Trims the six kinds of support so that they neither overlap one another nor come too close to
 * the model. The first public step cuts the kinds against each other slice by slice, mostly with a
 * margin taken from their infill patterns. The second cuts them by the model's outline grown by a
 * clearance, separately for bed and object supports. Both change the regions in place, and each
 * loop pass writes only the records of its own slice, which is what lets the slices run in
 * parallel.
 */
#include <cmath>

#include "geometry/ParallelThresholds.h"
#include "slicing/SliceLayer.h"
#include "slicing/supports/SupportGeneration.h"
#include "slicing/supports/SupportPolygons.h"
#include "slicing/supports/SupportSettings.h"
#include "slicing/supports/SupportUtilities.h"

namespace sp = supportpolygons;
using ClipperLib::Paths;

namespace {

// One kind's record at a slice, with its pattern and whether the step may use it.
struct Kind {
    // Not owned: the record belongs to the settings' list, so cutting through a Kind changes the
    // real region.
    SupportSlices* record;
    const InfillBase2D* pattern;
    bool enabled;
    bool has() const { return enabled && hasRegion(record); }
};

Kind kindAt(const std::vector<SupportSlices*>& list, size_t i, const InfillBase2D* pattern,
            bool enabled)
{
    // The lists may be shorter than the slice table; an index past the end gives a null record
    // instead of an invalid read.
    return {i < list.size() ? list[i] : nullptr, pattern, enabled};
}

// The region of `cut` grown by half the larger width of its and `of`'s patterns, as one
// more clip region.
void addGrown(const Kind& of, const Kind& cut, std::vector<Paths>& clip)
{
    if (!cut.has())
        return;
    // The grown region is written straight into the new last entry, and a kind without a region
    // adds no entry.
    clip.emplace_back();
    offsetByHalfWidth(regionOf(*cut.record), of.pattern, cut.pattern, clip.back());
}

// One difference per clip region: overlapping clip regions must not cancel each other
// under the even-odd rule.
void subtract(Kind& kind, const std::vector<Paths>& clip)
{
    for (const Paths& c : clip)
        regionOf(*kind.record) = sp::difference(regionOf(*kind.record), c);
}

void subtractOverlapsAt(const SupportSettings& s, size_t i)
{
    // A disabled side makes has() false for its three kinds, so they are neither cut nor used to
    // cut others.
    const bool bed = s.generateBedSupports;
    const bool object = s.generateObjectSupports;
    Kind topBed = kindAt(s.topBedSupports, i, s.topBedInfill, bed);
    Kind bottomBed = kindAt(s.bottomBedSupports, i, s.bottomBedInfill, bed);
    Kind pillarBed = kindAt(s.pillarBedSupports, i, s.pillarBedInfill, bed);
    Kind topObject = kindAt(s.topObjectSupports, i, s.topObjectInfill, object);
    Kind bottomObject = kindAt(s.bottomObjectSupports, i, s.bottomObjectInfill, object);
    Kind pillarObject = kindAt(s.pillarObjectSupports, i, s.pillarObjectInfill, object);

    // Pillars come first, while the top and bottom regions are still whole. Were the bottoms
    // trimmed before this, pillars would be cut by less and could keep area next to the tops.
    if (pillarObject.has() && (topObject.has() || bottomObject.has() || topBed.has())) {
        std::vector<Paths> clip;
        for (const Kind* k : {&topObject, &bottomObject, &topBed})
            addGrown(pillarObject, *k, clip);
        subtract(pillarObject, clip);
    }
    // pillarObject has already been cut here, so the bed pillar gives way only to what is left of
    // it.
    if (pillarBed.has() && (topBed.has() || topObject.has() || bottomBed.has() ||
                            bottomObject.has() || pillarObject.has())) {
        std::vector<Paths> clip;
        for (const Kind* k : {&topBed, &topObject, &bottomBed, &bottomObject, &pillarObject})
            addGrown(pillarBed, *k, clip);
        subtract(pillarBed, clip);
    }
    // Where top and bottom meet, the top keeps its area and the bottom gives way, margin included.
    if (topObject.has() && bottomObject.has()) {
        std::vector<Paths> clip;
        addGrown(bottomObject, topObject, clip);
        subtract(bottomObject, clip);
    }
    // Must run before topBed is cut below, since the bottom yields to the full topBed region.
    if (topBed.has() && bottomBed.has()) {
        std::vector<Paths> clip;
        addGrown(bottomBed, topBed, clip);
        subtract(bottomBed, clip);
    }
    // Cut without a margin: the two tops may touch, and the object side keeps the shared area.
    if (topBed.has() && topObject.has())
        subtract(topBed, {regionOf(*topObject.record)});
}

// Truncates towards zero, so heights that differ by less than a micrometre usually compare equal.
int64_t micronsOf(double millimetres) { return static_cast<int64_t>(millimetres * 1000.0); }

void cutMask(const std::vector<SupportSlices*>& list, size_t i, const Paths& mask)
{
    if (i < list.size() && hasRegion(list[i]))
        regionOf(*list[i]) = sp::difference(regionOf(*list[i]), mask);
}

} // namespace

void subtractSupportOverlaps(SupportSettings& s, SupportSliceTable& slices)
{
    const bool bed = s.generateBedSupports;
    const bool object = s.generateObjectSupports;
    // a missing pattern counts as width 0; say so once
    if (bed && object)
        checkHalfWidthPatterns({s.topBedInfill, s.bottomBedInfill, s.pillarBedInfill,
                                s.topObjectInfill, s.bottomObjectInfill, s.pillarObjectInfill});
    else if (bed)
        checkHalfWidthPatterns({s.topBedInfill, s.bottomBedInfill, s.pillarBedInfill});
    else if (object)
        checkHalfWidthPatterns({s.topObjectInfill, s.bottomObjectInfill, s.pillarObjectInfill});
    const int64_t n = int64_t(supportTableSize(slices));
    // below kParallelOffsetPointsFrom contour points the fork costs more than the work
#pragma omp parallel for schedule(static) if (contourPointsReach(slices, kParallelOffsetPointsFrom))
    for (int64_t i = 0; i < n; ++i)
        subtractOverlapsAt(s, size_t(i));
}

void subtractAndOffsetSupports(SupportSettings& s, SupportSliceTable& slices)
{
    const int64_t n = int64_t(supportTableSize(slices));
    // Clearances are in millimetres and outlines in micrometres: 0.5 becomes 500.
    const double bedClearance = s.pillarBedClearance * 1000.0;
    const double objectClearance = s.pillarObjectClearance * 1000.0;
    // below kParallelOffsetPointsFrom contour points the fork costs more than the work
#pragma omp parallel for schedule(static) if (contourPointsReach(slices, kParallelOffsetPointsFrom))
    for (int64_t index = 0; index < n; ++index) {
        const size_t i = size_t(index);
        if (s.generateBedSupports) {
            // the outlines of every following slice at the same height to the micrometre
            Paths outlines = slices[i]->contours.closedPolygons;
            const int64_t top = micronsOf(slices[i]->accZHeight);
            // Stops at the first different height. With heights 1.2, 1.2 and 1.4, slice 0 is
            // masked by outlines 0 and 1, while slice 1 uses only its own.
            for (size_t k = i + 1; k < size_t(n) && micronsOf(slices[k]->accZHeight) == top; ++k)
                outlines.insert(outlines.end(), slices[k]->contours.closedPolygons.begin(),
                                slices[k]->contours.closedPolygons.end());
            const Paths mask = sp::offset(outlines, bedClearance);
            cutMask(s.bottomBedSupports, i, mask);
            cutMask(s.topBedSupports, i, mask);
            cutMask(s.pillarBedSupports, i, mask);
        }
        if (s.generateObjectSupports) {
            // Object supports are masked by their own slice's outline alone, with their own
            // clearance.
            const Paths mask = sp::offset(slices[i]->contours.closedPolygons, objectClearance);
            cutMask(s.bottomObjectSupports, i, mask);
            cutMask(s.topObjectSupports, i, mask);
            cutMask(s.pillarObjectSupports, i, mask);
        }
    }
}
