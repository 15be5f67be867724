/*
 * Turns the overhangs of each slice into top, pillar and bottom support regions, for columns
 * standing on the bed and for columns standing on the model. The order in runPasses matters: the
 * top-down pass carries overhangs downwards and records where they land, the bottom-up pass raises
 * columns from those landings and splits them into pillars and top contacts, and the air-gap and
 * interface passes then work on that result. The passes hand their results on through the lists in
 * SupportSettings, so overhangSlices must be filled beforehand. Both sides are computed even when
 * one is disabled.
 */
#include "slicing/supports/SupportPasses.h"

#include <string>

#include "geometry/ParallelThresholds.h"
#include "geometry/PerfTimer.h"
#include "slicing/SliceLayer.h"
#include "slicing/supports/AirGaps.h"
#include "slicing/supports/SupportDrawings.h"
#include "slicing/supports/SupportGeneration.h"
#include "slicing/supports/SupportPolygons.h"
#include "slicing/supports/SupportSettings.h"
#include "slicing/supports/SupportUtilities.h"
#include "slicing/supports/TopBottomLayers.h"

namespace sp = supportpolygons;
using ClipperLib::Paths;

namespace {

const Paths& outlineOf(const SupportSliceTable& slices, size_t i)
{
    return slices[i]->contours.closedPolygons;
}

// Returns a reference to one of its arguments' regions, so `none` has to outlive the result; a
// temporary would dangle.
const Paths& regionOr(const SupportSlices* record, const Paths& none)
{
    return hasRegion(record) ? regionOf(*record) : none;
}

template <class Pass>
void timedPass(const char* name, Pass pass)
{
    PerfTimer timer(name);
    pass();
    timer.stop();
    timer.print();
}

// The driver frame shared by both drivers; `fourth` is the interface pass.
template <class Fourth>
void runPasses(SupportSettings& s, SupportSliceTable& slices, const char* fourthName,
               Fourth fourth)
{
    // Frees the records of an earlier run and gives every slice new, empty ones, so that the
    // passes can append without old regions mixing in.
    allocateSupportSlices(s, s.overhangSlices.size());
    timedPass("generateAllSupportsTopDownPassV3",
              [&] { generateAllSupportsTopDownPassV3(s, slices); });
    timedPass("generateAllSupportsBottomUpPassV3",
              [&] { generateAllSupportsBottomUpPassV3(s, slices); });
    timedPass("generateAirGaps", [&] { generateAirGaps(s, slices); });
    timedPass(fourthName, [&] { fourth(); });
    for (SupportSlices& record : s.allSupportSlices)
        record.support.clear();
    // Has to follow all passes: it deletes the records of a disabled side, while the bottom-up
    // pass dereferences the records of both sides without a null check. The slots are null
    // afterwards, hence the test on front() below.
    cleanupGenerateAllSupports(s);
    // slice 0 never keeps a top interface
    for (std::vector<SupportSlices*>* tops : {&s.topBedSupports, &s.topObjectSupports})
        if (!tops->empty() && tops->front())
            tops->front()->support.clear();
}

// What the interface pass adds to one slice; computed from the state before the pass.
struct InterfaceAdditions {
    bool topObject = false, bottomObject = false, topBed = false, bottomBed = false;
    Paths topObjectPaths, bottomObjectPaths, topBedPaths, bottomBedPaths;
};

// pillar(i) - pillar(j) when both have regions.
bool pillarStep(const std::vector<SupportSlices*>& pillar, size_t i, size_t j, Paths& out)
{
    // A missing region on either slice means no addition at all, rather than the whole of
    // pillar(i). True with an empty `out` is possible when slice j covers slice i.
    if (i >= pillar.size() || j >= pillar.size() || !hasRegion(pillar[i]) || !hasRegion(pillar[j]))
        return false;
    out = sp::difference(regionOf(*pillar[i]), regionOf(*pillar[j]));
    return true;
}

// What slice i has and slice j lacks is a column that ends between them, so it belongs to the
// interface. Example in one dimension: a pillar spans 0 to 10 on slice i and 0 to 6 on the slice j
// above; 6 to 10 becomes top interface on slice i. With j below, the same difference yields bottom
// interface. The records are only read here, which lets slices be computed in parallel.
InterfaceAdditions interfaceAdditions(const SupportSettings& s, size_t i,
                                      const SupportSliceTable& slices)
{
    InterfaceAdditions a;
    const uint32_t index = static_cast<uint32_t>(i);
    uint32_t j = 0;
    if (findSliceAbove(index, s.topObjectThickness, slices, j))
        a.topObject = pillarStep(s.pillarObjectSupports, i, j, a.topObjectPaths);
    std::vector<uint32_t> bedList, objectList;
    if (findBoundariesBelow(s, index, s.bottomObjectThickness, slices, j, bedList, objectList))
        a.bottomObject = pillarStep(s.pillarObjectSupports, i, j, a.bottomObjectPaths);
    if (findSliceAbove(index, s.topBedThickness, slices, j))
        a.topBed = pillarStep(s.pillarBedSupports, i, j, a.topBedPaths);
    // The bottom-object search used the same lists; emptied, they hold only what the search with
    // the bed thickness finds.
    bedList.clear();
    objectList.clear();
    const bool found =
        findBoundariesBelow(s, index, s.bottomBedThickness, slices, j, bedList, objectList);
    // The footprints count even when the search returns false; only the pillar difference further
    // down needs a valid j.
    for (uint32_t k : bedList) {
        a.bottomBed = true;
        const Paths& footprint = regionOf(*s.bottomBedSupports[k]);
        a.bottomBedPaths.insert(a.bottomBedPaths.end(), footprint.begin(), footprint.end());
    }
    Paths step;
    if (found && pillarStep(s.pillarBedSupports, i, j, step)) {
        a.bottomBed = true;
        a.bottomBedPaths.insert(a.bottomBedPaths.end(), step.begin(), step.end());
    }
    return a;
}

void appendTo(std::vector<SupportSlices*>& list, size_t i, bool add, const Paths& paths)
{
    // Lists can be shorter than the slice table, and a slot can be null; such additions are
    // dropped.
    if (!add || i >= list.size() || !list[i])
        return;
    Paths& region = ensureRegion(*list[i]);
    // Appended without a union, so the region may afterwards contain overlapping paths.
    region.insert(region.end(), paths.begin(), paths.end());
}

void applyAdditions(SupportSettings& s, size_t i, const InterfaceAdditions& a)
{
    appendTo(s.topObjectSupports, i, a.topObject, a.topObjectPaths);
    appendTo(s.bottomObjectSupports, i, a.bottomObject, a.bottomObjectPaths);
    appendTo(s.topBedSupports, i, a.topBed, a.topBedPaths);
    appendTo(s.bottomBedSupports, i, a.bottomBed, a.bottomBedPaths);
}

} // namespace

void closeSupportRegion(const Paths& in, Paths& out, double distance, double cleanDistance)
{
    // Growing first makes neighbouring regions meet, and shrinking by the same amount restores the
    // outer edges but not the gap. Example: with a distance of 500, two regions 800 apart overlap
    // by 200 after growing and stay joined.
    Paths t1 = sp::offset(in, distance);
    ClipperLib::CleanPolygons(t1, cleanDistance);
    Paths t2;
    {
        // Cleaning treats each path on its own, so the union merges whatever overlaps before the
        // shrink; shrinking separate overlapping paths could open the gap again.
        ClipperLib::Clipper clipper;
        clipper.AddPaths(t1, ClipperLib::ptClip, true);
        clipper.Execute(ClipperLib::ctUnion, t2, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    }
    ClipperLib::CleanPolygons(t2, cleanDistance);
    Paths t3 = sp::offset(t2, -distance);
    ClipperLib::CleanPolygons(t3, cleanDistance);
    keepSignificantPaths(t3, out);
}

void generateAllSupportsV3(SupportSettings& s, SupportSliceTable& slices)
{
    runPasses(s, slices, "generateTopBottomNEWPass", [&] { generateTopBottomNEWPass(s, slices); });
}

void generateAllSupportsTopBottomPass(SupportSettings& s, SupportSliceTable& slices)
{
    runPasses(s, slices, "generateTopBottomPass",
              [&] { generateTopBottom_indexesDebug(s, slices); });
}

void generateAllSupportsTopDownPassV3(SupportSettings& s, SupportSliceTable& slices)
{
    const size_t n = s.overhangSlices.size();
    // What reaches each slice from above, saved before that slice's own overhang joins. The carry
    // loop must run in order, but with these copies the landings can be found afterwards in
    // parallel.
    std::vector<Paths> incoming(n);
    Paths carry;
    const Paths none;
    for (size_t step = 0; step < n; ++step) {
        const size_t i = n - 1 - step;
        incoming[i] = carry;
        const SupportSlices& overhang = s.overhangSlices[i];
        if (!overhang.support.empty()) {
            const Paths united = sp::unite(carry, regionOf(overhang));
            // closeSupportRegion appends to its output, so the old carry must go first; `united`
            // already contains it.
            carry.clear();
            closeSupportRegion(united, carry, s.offsetInOut, 10.0);
            if (s.debug)
                drawFourSets("output/SupportUnionReduction", int64_t(i), regionOf(overhang),
                             outlineOf(slices, i), united, carry);
        }
        // The model blocks the column: only the part outside this slice's outline goes on down.
        // Example: with n = 5 and a single overhang in record 3, slice 3 stores that overhang
        // minus its outline, and slice 2 is the first to receive it as incoming.
        Paths d = sp::difference(carry, outlineOf(slices, i));
        if (d.empty()) {
            carry.clear();
        } else {
            carry = d;
            pushRegion(s.allSupportSlices[i], d);
        }
        if (s.debug)
            drawFourSets("output/AllSupports_", int64_t(i), regionOr(&overhang, none),
                         outlineOf(slices, i), none, d);
    }
    if (!s.allSupportSlices.empty() && !s.allSupportSlices[0].support.empty() &&
        !s.bottomBedSupports.empty()) {
        SupportSlices* footprint = s.bottomBedSupports[0];
        footprint->support.push_back(s.allSupportSlices[0].support.front());
        footprint->isBoundary = true;
    }

    const int64_t count = int64_t(n);
    // below kParallelOffsetPointsFrom contour points the fork costs more than the work
#pragma omp parallel for schedule(static) if (contourPointsReach(slices, kParallelOffsetPointsFrom))
    for (int64_t k = 0; k < count; ++k) {
        const size_t i = size_t(count - 1 - k);
        if (incoming[i].empty())
            continue;
        // Uses incoming rather than the carry, so an overhang that starts on this very slice is
        // not taken for a landing on it.
        const Paths landing = sp::intersection(outlineOf(slices, i), incoming[i]);
        if (!landing.empty()) {
            pushRegion(*s.bottomObjectSupports[i], landing);
            s.bottomObjectSupports[i]->isBoundary = true;
        }
        if (s.debug)
            drawFourSets("output/SupportObject", int64_t(i), regionOr(&s.overhangSlices[i], none),
                         outlineOf(slices, i), carry, landing);
    }
}

void generateAllSupportsBottomUpPassV3(SupportSettings& s, SupportSliceTable& slices)
{
    const size_t n = s.overhangSlices.size();
    if (n == 0)
        return;
    checkHalfWidthPatterns({s.pillarObjectInfill, s.bottomObjectInfill});
    Paths objectCarry, bedCarry;
    // The exit sits in the middle because the object step below works on the next slice. With n =
    // 3 it runs for slices 1 and 2, and slice 0 gets no object pillar or top contact.
    for (size_t i = 0;;) {
        const Paths& outline = outlineOf(slices, i);
        if (hasRegion(s.bottomObjectSupports[i])) {
            // New landings join the columns already rising, after this slice's own pillars were
            // stored; a column therefore starts one slice above its landing.
            const Paths united = sp::unite(objectCarry, regionOf(*s.bottomObjectSupports[i]));
            objectCarry.clear();
            closeSupportRegion(united, objectCarry, s.offsetInOut, 10.0);
        }
        if (!bedCarry.empty()) {
            // The contact is the part of the column that runs into the model, so it must be taken
            // before the outline is subtracted from bedCarry on the way to the pillar.
            pushRegion(*s.topBedSupports[i], sp::intersection(outline, bedCarry));
            s.topBedSupports[i]->isBoundary = true;
            bedCarry = sp::difference(bedCarry, outline);
            pushRegion(*s.pillarBedSupports[i], bedCarry);
        }
        // Set after the slice's own step, so bed pillars begin on the slice above the footprint. A
        // footprint replaces the carry instead of adding to it.
        if (hasRegion(s.bottomBedSupports[i]))
            bedCarry = regionOf(*s.bottomBedSupports[i]);
        if (++i == n)
            break;
        if (!objectCarry.empty()) {
            const Paths& above = outlineOf(slices, i);
            Paths d = sp::difference(objectCarry, above);
            // Where the next slice has a landing of its own, a column stands on the model there,
            // so that area is left out of the top contacts. It joins objectCarry in the next
            // round.
            const Paths model = hasRegion(s.bottomObjectSupports[i])
                                    ? sp::difference(above, regionOf(*s.bottomObjectSupports[i]))
                                    : above;
            pushRegion(*s.topObjectSupports[i], sp::intersection(model, objectCarry));
            s.topObjectSupports[i]->isBoundary = true;
            pushRegion(*s.pillarObjectSupports[i], d);
            objectCarry = std::move(d);
        }
    }

    // bed columns that reach the top slice stand on nothing above: remove them
    SupportSlices* topBed = s.pillarBedSupports[n - 1];
    if (hasRegion(topBed)) {
        // A reference into the last record, so that record is left out of the loop and cleared
        // only after it; clearing earlier would leave nothing to subtract.
        const Paths& top = regionOf(*topBed);
        const int64_t count = int64_t(n) - 1;
#pragma omp parallel for schedule(static)
        for (int64_t j = 0; j < count; ++j)
            if (hasRegion(s.pillarBedSupports[j]))
                regionOf(*s.pillarBedSupports[j]) =
                    sp::difference(regionOf(*s.pillarBedSupports[j]), top);
    }
    topBed->support.clear();

    // object columns that reach the top slice: down to the landing they rose from
    if (hasRegion(s.pillarObjectSupports[n - 1])) {
        // A copy, because the first round of the loop already changes the record it is taken from.
        Paths column = regionOf(*s.pillarObjectSupports[n - 1]);
        // Runs in order from the top, since `column` shrinks on the way: a part that meets a
        // landing on slice j leaves it and is kept from there down, while the remainder is cut
        // from each pillar. Example: if half of the column lands on slice 4, slices 4 and below
        // lose only the other half.
        for (int64_t j = int64_t(n) - 1; j >= 0 && !column.empty(); --j) {
            if (hasRegion(s.bottomObjectSupports[j])) {
                Paths grown;
                offsetByHalfWidth(regionOf(*s.bottomObjectSupports[j]), s.pillarObjectInfill,
                                  s.bottomObjectInfill, grown);
                const Paths landed = sp::intersection(column, grown);
                if (!landed.empty()) {
                    const Paths rest = sp::difference(column, landed);
                    column.clear();
                    keepSignificantPaths(rest, column);
                }
            }
            if (hasRegion(s.pillarObjectSupports[j]))
                regionOf(*s.pillarObjectSupports[j]) =
                    sp::difference(regionOf(*s.pillarObjectSupports[j]), column);
        }
    }

    if (s.debug) {
        const Paths none;
        for (size_t k = 0; k < n; ++k)
            drawFourSetsSigned("output/debugGenerateAllSupportsBottomUpPass", int64_t(k),
                               regionOr(s.topObjectSupports[k], none),
                               regionOr(s.pillarObjectSupports[k], none),
                               regionOr(s.topBedSupports[k], none),
                               regionOr(s.pillarBedSupports[k], none));
    }
}

void topBottomNEWPassSlice(SupportSettings& s, size_t i, SupportSliceTable& slices)
{
    applyAdditions(s, i, interfaceAdditions(s, i, slices));
}

void generateTopBottomNEWPass(SupportSettings& s, SupportSliceTable& slices)
{
    // Every slice's additions come from the records as they stood before the pass (a
    // slice reads the footprints below it), then all are stored.
    const int64_t n = int64_t(supportTableSize(slices));
    std::vector<InterfaceAdditions> additions(static_cast<size_t>(n));
    // below kParallelOffsetPointsFrom contour points the fork costs more than the work
    const bool parallel = contourPointsReach(slices, kParallelOffsetPointsFrom);
#pragma omp parallel for schedule(static) if (parallel)
    for (int64_t i = 0; i < n; ++i)
        additions[size_t(i)] = interfaceAdditions(s, size_t(i), slices);
#pragma omp parallel for schedule(static) if (parallel)
    // Starts only when the loop above has finished on all threads, so no footprint is read while
    // it is being extended. Each round writes only the records of its own slice.
    for (int64_t i = 0; i < n; ++i)
        applyAdditions(s, size_t(i), additions[size_t(i)]);
}
