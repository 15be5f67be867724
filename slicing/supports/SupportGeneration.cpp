/*
 * Turns the user's selection, a grid of cells holding vertical pillars, into support regions per
 * slice. The pillars that meet a slice's height range become cell squares, which are fused into
 * one region and then either stored as overhangs, used to clip supports made earlier, or split
 * into top, bottom and pillar kinds. The full path fills the records, lets the air gap and
 * top/bottom steps work on them, and only then trims the pillars. Parallel loops write to their
 * own index, and list sizes are settled before they start.
 */
#include "slicing/supports/SupportGeneration.h"

#include <initializer_list>
#include <memory>
#include <string>

#include "geometry/Log.h"
#include "geometry/ParallelThresholds.h"
#include "geometry/PerfTimer.h"
#include "slicing/SliceLayer.h"
#include "slicing/infill/InfillBase2D.h"
#include "slicing/supports/AirGaps.h"
#include "slicing/supports/FaceSupports.h"
#include "slicing/supports/SupportPolygons.h"
#include "slicing/supports/SupportSettings.h"
#include "slicing/supports/TopBottomLayers.h"
#include "slicing/supports/SupportUtilities.h"

namespace {

// every caller closes the selected squares by this many micrometres
constexpr int64_t closingDistance = 5;

void reportMissingSelection(const char* function)
{
    SLOG_WARNING(Supports) << function << " manualSupports is NULL ";
}

struct SliceRange {
    int64_t zFrom; // micrometres
    int64_t zTo;
};

SliceRange sliceRange(const SliceLayer& slice)
{
    // The range starts at the accumulated height and reaches one slice height further up:
    // accZHeight 0.5 with zHeight 0.25 gives 500 to 750.
    const int64_t zFrom = int64_t(slice.accZHeight * 1000.0);
    return {zFrom, int64_t(double(zFrom) + slice.zHeight * 1000.0)};
}

ClipperLib::Paths collectSelectedCells(const FaceSupports& grid, int64_t zFrom, int64_t zTo,
                                       bool bed, bool object, bool fromStart)
{
    ClipperLib::Paths squares;
    for (const std::vector<SupportGridCell>& row : grid.grid)
        for (const SupportGridCell& cell : row)
            for (const SupportPillar& pillar : cell.pillars) {
                // A pillar starting below 1 micrometre counts as standing on the bed, any other as
                // standing on the object.
                const bool onBed = pillar.startZ < 1;
                // Both ends are inclusive, so a pillar that merely touches the range still counts.
                // For 500 to 750, one ending at 500 is kept and one starting at 751 is not.
                if (!pillar.enabled || pillar.startZ > zTo || pillar.endZ < zFrom)
                    continue;
                // Bed pillars need the bed flag and the others the object flag; with both set,
                // neither sort is dropped.
                if (onBed ? !bed : !object)
                    continue;
                // Leaves only pillars that begin inside the range, dropping those that pass
                // through from below.
                if (fromStart && pillar.startZ < zFrom)
                    continue;
                // The square is the whole grid cell, whatever the pillar's height. It is built
                // from the cell's lower corner plus the grid steps, so neighbouring cells share an
                // edge.
                const ClipperLib::cInt x = cell.xMin, y = cell.yMin;
                squares.push_back({{x, y},
                                   {x + grid.gridXInc, y},
                                   {x + grid.gridXInc, y + grid.gridYInc},
                                   {x, y + grid.gridYInc}});
            }
    return squares;
}

// Record index of one kind clipped to the selection, when it holds a region.
void clipRecord(std::vector<SupportSlices*>& kind, size_t index, const ClipperLib::Paths& selected)
{
    // The index is tested first because a list may be shorter than the slice table.
    if (index >= kind.size() || !hasRegion(kind[index]))
        return;
    ClipperLib::Paths& region = regionOf(*kind[index]);
    region = supportpolygons::intersection(region, selected);
}

} // namespace

ClipperLib::Paths mergeCellSquares(const ClipperLib::Paths& squares, int64_t d)
{
    // Cells that only share an edge need this growth to overlap and fuse. With d = 5, spans 0 to
    // 1000 and 1000 to 2000 become -5 to 1005 and 995 to 2005, unite to -5 to 2005 and shrink back
    // to 0 to 2000. Gaps narrower than 2d close as well.
    const ClipperLib::Paths grown = supportpolygons::offset(squares, double(d));
    const ClipperLib::Paths united =
        supportpolygons::clip(ClipperLib::ctUnion, {}, grown, ClipperLib::pftEvenOdd);
    return supportpolygons::offset(united, -double(d));
}

ClipperLib::Paths selectedRegion(const FaceSupports& grid, int64_t zFrom, int64_t zTo, int64_t d)
{
    // The three flags are bed, object and fromStart: here both sorts of pillar count, wherever
    // they begin.
    return mergeCellSquares(collectSelectedCells(grid, zFrom, zTo, true, true, false), d);
}

ClipperLib::Paths selectedBedRegion(const FaceSupports& grid, int64_t zFrom, int64_t zTo,
                                    int64_t d)
{
    return mergeCellSquares(collectSelectedCells(grid, zFrom, zTo, true, false, false), d);
}

ClipperLib::Paths selectedObjectRegion(const FaceSupports& grid, int64_t zFrom, int64_t zTo,
                                       int64_t d)
{
    return mergeCellSquares(collectSelectedCells(grid, zFrom, zTo, false, true, false), d);
}

ClipperLib::Paths selectedObjectRegionFrom(const FaceSupports& grid, int64_t zFrom, int64_t zTo,
                                           int64_t d)
{
    // The last flag is the difference from selectedObjectRegion: a pillar counts only where it
    // starts, not in the slices it goes on through.
    return mergeCellSquares(collectSelectedCells(grid, zFrom, zTo, false, true, true), d);
}

void GenerateUserSelection(SupportSettings& settings, SupportSliceTable& slices,
                           FaceSupports* manualSupports)
{
    PerfTimer timer("GenerateUserSelection");
    const size_t n = supportTableSize(slices);
    // Sized even when there is no selection, so the list matches the slice table after either
    // outcome.
    settings.overhangSlices.resize(n);
    if (!manualSupports) {
        reportMissingSelection("GenerateUserSelection");
        return;
    }
    if (n >= 2) {
        const int64_t iterations = int64_t(n) - 1;
        // below kParallelOffsetPointsFrom contour points the fork costs more than the work
#pragma omp parallel for schedule(static) if (contourPointsReach(slices, kParallelOffsetPointsFrom))
        for (int64_t i = 0; i < iterations; ++i) {
            // Works down from the top pair like detectOverhangs and stores the result at the lower
            // slice, so each record has a single writer.
            const size_t u = n - 1 - size_t(i);
            const size_t l = u - 1;
            const ClipperLib::Paths above = slices[u]->contours.closedPolygons;
            const SliceRange range = sliceRange(*slices[l]);
            const ClipperLib::Paths selected =
                selectedRegion(*manualSupports, range.zFrom, range.zTo, closingDistance);
            // Takes the cells selected at the lower slice and removes what the slice above covers,
            // leaving the part outside that outline.
            const ClipperLib::Paths region = supportpolygons::difference(selected, above);
            if (region.empty())
                continue;
            SupportSlices& record = settings.overhangSlices[l];
            // Drops regions from an earlier pass so that the record holds just the new one.
            record.support.clear();
            pushRegion(record, region);
        }
    }
    timer.stop();
    timer.print();
}

void FilterSupports(SupportSettings& settings, SupportSliceTable& slices,
                    FaceSupports* manualSupports)
{
    if (!settings.generateBedSupports && !settings.generateObjectSupports)
        return;
    if (!manualSupports) {
        reportMissingSelection("FilterSupports");
        return;
    }
    // The list of kinds is built once before the loop and only read by the threads; a disabled
    // side is left unclipped.
    std::vector<std::vector<SupportSlices*>*> kinds;
    if (settings.generateBedSupports)
        kinds.insert(kinds.end(), {&settings.bottomBedSupports, &settings.topBedSupports,
                                   &settings.pillarBedSupports});
    if (settings.generateObjectSupports)
        kinds.insert(kinds.end(), {&settings.bottomObjectSupports, &settings.topObjectSupports,
                                   &settings.pillarObjectSupports});
    const int64_t n = int64_t(supportTableSize(slices));
    // below kParallelOffsetPointsFrom contour points the fork costs more than the work
#pragma omp parallel for schedule(static) if (contourPointsReach(slices, kParallelOffsetPointsFrom))
    for (int64_t i = 0; i < n; ++i) {
        const SliceRange range = sliceRange(*slices[size_t(i)]);
        // Bed and object pillars are taken together, so every kind at this slice is clipped by the
        // same region.
        const ClipperLib::Paths selected =
            selectedRegion(*manualSupports, range.zFrom, range.zTo, closingDistance);
        for (std::vector<SupportSlices*>* kind : kinds)
            clipRecord(*kind, size_t(i), selected);
    }
}

void cleanupCustomObjects(SupportSettings& settings, SupportSliceTable& slices,
                          FaceSupports* manualSupports)
{
    if (!manualSupports) {
        reportMissingSelection("cleanupCustomObjects");
        return;
    }
    // Bottom bed supports are not in this list and keep their full area. The generate flags are
    // not consulted here.
    std::vector<SupportSlices*>* const kinds[] = {
        &settings.pillarObjectSupports, &settings.topObjectSupports,
        &settings.bottomObjectSupports, &settings.pillarBedSupports, &settings.topBedSupports};
    const int64_t n = int64_t(supportTableSize(slices));
    // below kParallelOffsetPointsFrom contour points the fork costs more than the work
#pragma omp parallel for schedule(static) if (contourPointsReach(slices, kParallelOffsetPointsFrom))
    for (int64_t i = 1; i < n; ++i) {
        const SliceRange range = sliceRange(*slices[size_t(i)]);
        const ClipperLib::Paths selected =
            selectedRegion(*manualSupports, range.zFrom, range.zTo, closingDistance);
        for (std::vector<SupportSlices*>* kind : kinds)
            clipRecord(*kind, size_t(i), selected);
    }
}

void GenerateFullUserSelection(SupportSettings& settings, SupportSliceTable& slices,
                               FaceSupports* manualSupports)
{
    PerfTimer timer("GenerateFullUserSelection");
    const size_t n = supportTableSize(slices);
    settings.overhangSlices.resize(n);
    if (!manualSupports) {
        reportMissingSelection("GenerateFullUserSelection");
        return;
    }
    // The pushes further down dereference list entries by slice index, so the lists have to be
    // filled before them.
    allocateSupportSlices(settings, n);
    // Must return before slices[0] is read below; the closing cleanup still runs for an empty
    // table.
    if (n == 0) {
        cleanupGenerateAllSupports(settings);
        timer.stop();
        timer.print();
        return;
    }
    const FaceSupports& grid = *manualSupports;
    const SliceRange first = sliceRange(*slices[0]);
    const ClipperLib::Paths bedBase =
        selectedBedRegion(grid, first.zFrom, first.zTo, closingDistance);

    struct Regions {
        ClipperLib::Paths topObject, bottomObject, pillarObject, topBed, pillarBed;
    };
    // The threads put their results in this scratch list, and the records are filled from it
    // afterwards in one thread.
    std::vector<Regions> regions(n);
    const int64_t last = int64_t(n) - 1;
    // below kParallelOffsetPointsFrom contour points the fork costs more than the work
#pragma omp parallel for schedule(static) if (contourPointsReach(slices, kParallelOffsetPointsFrom))
    for (int64_t i = 1; i < last; ++i) {
        const ClipperLib::Paths& previous = slices[size_t(i - 1)]->contours.closedPolygons;
        const ClipperLib::Paths& current = slices[size_t(i)]->contours.closedPolygons;
        const ClipperLib::Paths& next = slices[size_t(i + 1)]->contours.closedPolygons;
        const SliceRange range = sliceRange(*slices[size_t(i)]);
        const ClipperLib::Paths object =
            selectedObjectRegion(grid, range.zFrom, range.zTo, closingDistance);
        const ClipperLib::Paths bed =
            selectedBedRegion(grid, range.zFrom, range.zTo, closingDistance);
        // What the slice below covers and this one does not is a surface support can rest on; what
        // the next one covers and this one does not needs holding up.
        const ClipperLib::Paths down = supportpolygons::difference(previous, current);
        const ClipperLib::Paths up = supportpolygons::difference(next, current);
        Regions& r = regions[size_t(i)];
        // Take outlines 0 to 10 below, 0 to 6 here and 0 to 8 above, with cells 6 to 12 selected.
        // The top part is 6 to 8, the bottom part 6 to 10 and the pillar the remaining 10 to 12.
        r.topObject = supportpolygons::intersection(object, up);
        r.bottomObject = supportpolygons::intersection(object, down);
        r.pillarObject = supportpolygons::difference(
            supportpolygons::difference(object, r.topObject), r.bottomObject);
        // Where both sorts are selected the object side wins. The bed side has no bottom part here
        // because its base is stored at slice 0 alone.
        const ClipperLib::Paths bedOnly = supportpolygons::difference(bed, object);
        r.topBed = supportpolygons::intersection(bedOnly, up);
        r.pillarBed = supportpolygons::difference(bedOnly, r.topBed);
    }
    pushRegion(*settings.bottomBedSupports[0], bedBase);
    for (int64_t i = 1; i < last; ++i) {
        const Regions& r = regions[size_t(i)];
        pushRegion(*settings.topObjectSupports[size_t(i)], r.topObject);
        pushRegion(*settings.bottomObjectSupports[size_t(i)], r.bottomObject);
        pushRegion(*settings.pillarObjectSupports[size_t(i)], r.pillarObject);
        pushRegion(*settings.topBedSupports[size_t(i)], r.topBed);
        pushRegion(*settings.pillarBedSupports[size_t(i)], r.pillarBed);
    }

    // Both steps work on the settings just filled, so they follow the pushes. The final trimming
    // comes after them in order to use their results.
    generateAirGaps(settings, slices);
    generateTopBottom_indexes(settings, slices);

    // the air gaps may have added slices
    const int64_t count = int64_t(supportTableSize(slices));
    const bool bedSide = settings.generateBedSupports;
    const bool objectSide = settings.generateObjectSupports;
    // below kParallelOffsetPointsFrom contour points the fork costs more than the work
#pragma omp parallel for schedule(static) if (contourPointsReach(slices, kParallelOffsetPointsFrom))
    for (int64_t i = 0; i < count; ++i) {
        const size_t k = size_t(i);
        auto at = [k](const std::vector<SupportSlices*>& kind) -> SupportSlices* {
            return k < kind.size() ? kind[k] : nullptr;
        };
        // Takes one difference per part, skipping kinds without a region, so parts that overlap
        // cannot cancel each other.
        auto subtract = [](SupportSlices* pillar, std::initializer_list<SupportSlices*> parts) {
            for (SupportSlices* part : parts)
                if (hasRegion(part))
                    regionOf(*pillar) = supportpolygons::difference(regionOf(*pillar),
                                                                   regionOf(*part));
        };
        SupportSlices* pillarBed = at(settings.pillarBedSupports);
        SupportSlices* pillarObject = at(settings.pillarObjectSupports);
        SupportSlices* topBed = at(settings.topBedSupports);
        SupportSlices* bottomBed = at(settings.bottomBedSupports);
        SupportSlices* topObject = at(settings.topObjectSupports);
        SupportSlices* bottomObject = at(settings.bottomObjectSupports);
        // Only pillars are changed; tops and bottoms are just read, so the two blocks do not
        // affect each other. Kinds of the other side are subtracted only when that side is
        // generated too.
        if (bedSide && hasRegion(pillarBed)) {
            subtract(pillarBed, {topBed, bottomBed});
            if (objectSide)
                subtract(pillarBed, {bottomObject, topObject});
        }
        if (objectSide && hasRegion(pillarObject)) {
            subtract(pillarObject, {topObject, bottomObject});
            if (bedSide)
                subtract(pillarObject, {bottomBed, topBed});
        }
    }
    cleanupGenerateAllSupports(settings);
    timer.stop();
    timer.print();
}

// This step and the next leave the settings unchanged, so calling them has no effect.
void supportsNoOpStep1(SupportSettings&) {}

void supportsNoOpStep2(SupportSettings&) {}
