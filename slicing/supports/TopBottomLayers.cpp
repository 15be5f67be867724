/*
 * Spreads interface regions over neighbouring slices and writes the result back into the kind
 * lists. computeTopBottomSources first notes, per slice, which slices reach it; mergeAll then
 * snapshots the six kinds and, in parallel, unites each slice's own region with those of its
 * sources, cuts the bed regions by the object ones and stores them. Both entry points run
 * mergeAll, whose `variant` flag selects the filling rule, the pillar and air-gap cuts and whether
 * missing polygon sets are created. Sources and snapshots must be complete before the loop,
 * because storing overwrites the regions they are read from.
 */
#include "slicing/supports/TopBottomLayers.h"

#include "geometry/PerfTimer.h"
#include "slicing/SliceLayer.h"
#include "slicing/supports/SupportDrawings.h"
#include "slicing/supports/SupportPolygons.h"
#include "slicing/supports/SupportSettings.h"
#include "slicing/supports/SupportUtilities.h"

namespace {

using ClipperLib::Paths;
using KindList = std::vector<SupportSlices*>;

double Z(const SupportSliceTable& slices, int64_t k) { return slices[size_t(k)]->accZHeight; }

bool regionAt(const KindList& list, size_t i)
{
    return i < list.size() && hasRegion(list[i]);
}

// Walks down from each region l until the height passed reaches the thickness, then enters l as a
// source of the slices below it. With Z = 0.25 * (k + 1), thickness 0.5 and l = 10 (not the last
// slice), slices 10 and 9 add 0.25 each, k stops at 8, and slices 9 and 8 receive 10.
void topSources(const SupportSliceTable& slices, const KindList& list, double thickness,
                TopBottomSources& sources)
{
    const int64_t n = int64_t(sources.size());
    for (int64_t l = 0; l < n; ++l) {
        if (!regionAt(list, size_t(l)))
            continue;
        // The last slice has nothing above to measure from, so its first step adds no height and,
        // with equal slices, the walk goes one slice further.
        double zRef = l == n - 1 ? Z(slices, l) : Z(slices, l + 1);
        int64_t k = l;
        if (thickness > 0.0 && l != 0) {
            double acc = 0.0;
            do {
                // Only a real drop in height counts, so slices sharing a height add nothing yet
                // still receive the source.
                if (Z(slices, k) < zRef) {
                    acc += zRef - Z(slices, k);
                    zRef = Z(slices, k);
                }
                k = k - 1;
            } while (acc < thickness && k > 0);
        }
        if (l >= 1)
            for (int64_t j = l - 1; j >= k; --j)
                sources[size_t(j)].push_back(uint64_t(l));
    }
}

// The counterpart going up, for boundary records only. Measuring from the height below l counts
// l's own thickness: with Z = 0.25 * (k + 1), thickness 0.5 and l = 10, slices 10 and 11 use it
// up, k ends at 12 and only slice 11 receives 10.
void bottomSources(const SupportSliceTable& slices, const KindList& list, double thickness,
                   TopBottomSources& sources)
{
    const int64_t n = int64_t(sources.size());
    for (int64_t l = 0; l < n; ++l) {
        if (!regionAt(list, size_t(l)) || !list[size_t(l)]->isBoundary)
            continue;
        double zRef = l == 0 ? 0.0 : Z(slices, l - 1);
        int64_t k = l;
        if (thickness > 0.0) {
            double acc = 0.0;
            do {
                // Near the top the walk ends at n, which keeps k - 1 inside the table even if the
                // thickness is not reached.
                if (k >= n)
                    break;
                if (Z(slices, k) > zRef) {
                    acc += Z(slices, k) - zRef;
                    zRef = Z(slices, k);
                }
                k = k + 1;
            } while (acc < thickness);
        }
        for (int64_t j = l + 1; j <= k - 1; ++j)
            sources[size_t(j)].push_back(uint64_t(l));
    }
}

// The regions of one kind as they stood before the merge.
struct KindSnapshot {
    std::vector<Paths> regions;
    std::vector<uint8_t> has;
    std::vector<Paths> firstGap; // first air-gap region, empty when none

    // Sized to the slice count whatever the list's length, so a source index is valid for every
    // kind.
    KindSnapshot(const KindList& list, size_t n) : regions(n), has(n, 0), firstGap(n)
    {
        for (size_t i = 0; i < n && i < list.size(); ++i) {
            const SupportSlices* record = list[i];
            if (hasRegion(record)) {
                has[i] = 1;
                regions[i] = regionOf(*record);
            }
            if (record && !record->airGapRegions.empty())
                firstGap[i] = record->airGapRegions.front();
        }
    }
};

// The slice's own region (subject) merged with its sources' (clip).
Paths merged(const KindSnapshot& kind, size_t i, const std::vector<uint64_t>& sources,
             ClipperLib::PolyFillType fill)
{
    Paths clip;
    for (uint64_t s : sources)
        if (kind.has[size_t(s)])
            clip.insert(clip.end(), kind.regions[size_t(s)].begin(),
                        kind.regions[size_t(s)].end());
    const Paths& own = kind.has[i] ? kind.regions[i] : Paths();
    return supportpolygons::clip(ClipperLib::ctUnion, own, clip, fill);
}

// Stores a merged region; a record without polygon set keeps nothing unless `create`.
void storeRegion(SupportSlices* record, const Paths& region, bool create)
{
    if (!record)
        return;
    if (!record->support.empty())
        regionOf(*record) = region;
    else if (create)
        pushRegion(*record, region);
}

// Air gaps of the slice itself and of its sources, grown by half the larger width. The sources'
// gaps count because their interface is carried into this slice.
Paths grownGaps(const KindSnapshot& kind, size_t i, const std::vector<uint64_t>& sources,
                const InfillBase2D* a, const InfillBase2D* b)
{
    Paths all;
    auto add = [&](size_t k) {
        Paths grown;
        offsetByHalfWidth(kind.firstGap[k], a, b, grown);
        all.insert(all.end(), grown.begin(), grown.end());
    };
    add(i);
    for (uint64_t s : sources)
        add(size_t(s));
    return all;
}

struct Side {
    KindList* top;
    KindList* bottom;
    KindList* pillar;
    const InfillBase2D* topPattern;
    const InfillBase2D* bottomPattern;
    const InfillBase2D* pillarPattern;
    const TopBottomSources* topSources;
    const TopBottomSources* bottomSources;
};

struct Merged {
    Paths top, bottom, pillar;
    // Stays false when the pillar has no region or the plain merge runs; the stored pillar is then
    // left alone.
    bool pillarChanged = false;
};

Merged mergeSide(const Side& side, const KindSnapshot& top, const KindSnapshot& bottom,
                 const KindSnapshot& pillar, size_t i, size_t n, bool variant)
{
    const auto& ts = (*side.topSources)[i];
    const auto& bs = (*side.bottomSources)[i];
    Merged m;
    if (!variant) {
        m.top = merged(top, i, ts, ClipperLib::pftEvenOdd);
        m.bottom = merged(bottom, i, bs, ClipperLib::pftEvenOdd);
        return m;
    }
    m.top = merged(top, i, ts, ClipperLib::pftNonZero);
    m.bottom = merged(bottom, i, bs, ClipperLib::pftNonZero);
    // Cuts the pillar by the interfaces that reach this slice from others, grown by half the
    // larger pattern width: 400 and 350 leave a margin of 200 micrometres. The slice's own
    // interface is not part of this cut.
    if (pillar.has[i]) {
        Paths cut;
        auto add = [&](const KindSnapshot& kind, const std::vector<uint64_t>& sources,
                       const InfillBase2D* pattern) {
            for (uint64_t s : sources) {
                if (!kind.has[size_t(s)])
                    continue;
                Paths grown;
                offsetByHalfWidth(kind.regions[size_t(s)], side.pillarPattern, pattern, grown);
                cut.insert(cut.end(), grown.begin(), grown.end());
            }
        };
        add(top, ts, side.topPattern);
        add(bottom, bs, side.bottomPattern);
        m.pillar = supportpolygons::difference(pillar.regions[i], cut);
        m.pillarChanged = true;
    }
    Paths topCut = grownGaps(bottom, i, bs, side.topPattern, side.bottomPattern);
    // When the slice directly above is a merged thin one, its top region is removed here too,
    // unless it is the last slice. The flag is read from the live record, which the parallel loop
    // does not change: it writes only polygon sets.
    if (i + 1 < n && i + 1 != n - 1 && i + 1 < side.top->size()) {
        const SupportSlices* next = (*side.top)[i + 1];
        if (next && next->mergedThinSlice && top.has[i + 1]) {
            Paths grown;
            offsetByHalfWidth(top.regions[i + 1], side.topPattern, side.topPattern, grown);
            topCut.insert(topCut.end(), grown.begin(), grown.end());
        }
    }
    m.top = supportpolygons::difference(m.top, topCut);
    m.bottom = supportpolygons::difference(
        m.bottom, grownGaps(top, i, ts, side.topPattern, side.bottomPattern));
    return m;
}

void mergeAll(SupportSettings& s, SupportSliceTable& slices, bool variant)
{
    const size_t n = supportTableSize(slices);
    TopBottomSources topBed, topObject, bottomBed, bottomObject;
    PerfTimer timer("generateTopBottom_indexes");
    computeTopBottomSources(s, slices, topBed, topObject, bottomBed, bottomObject);
    timer.stop();
    timer.print();

    const KindSnapshot topBedSnap(s.topBedSupports, n), bottomBedSnap(s.bottomBedSupports, n),
        pillarBedSnap(s.pillarBedSupports, n), topObjectSnap(s.topObjectSupports, n),
        bottomObjectSnap(s.bottomObjectSupports, n), pillarObjectSnap(s.pillarObjectSupports, n);
    // The initialiser order must follow Side's fields; swapping top and bottom lists would still
    // compile.
    const Side bed{&s.topBedSupports, &s.bottomBedSupports, &s.pillarBedSupports, s.topBedInfill,
                   s.bottomBedInfill, s.pillarBedInfill, &topBed, &bottomBed};
    const Side object{&s.topObjectSupports, &s.bottomObjectSupports, &s.pillarObjectSupports,
                      s.topObjectInfill, s.bottomObjectInfill, s.pillarObjectInfill,
                      &topObject, &bottomObject};
    const bool bedOn = s.generateBedSupports;
    const bool objectOn = s.generateObjectSupports;
    const int64_t count = int64_t(n);

#pragma omp parallel for schedule(static)
    // Each pass writes only the records of its own index and reads neighbouring regions from the
    // snapshots, so it needs no lock.
    for (int64_t index = 0; index < count; ++index) {
        const size_t i = size_t(index);
        Merged b, o;
        if (bedOn)
            b = mergeSide(bed, topBedSnap, bottomBedSnap, pillarBedSnap, i, n, variant);
        if (objectOn)
            o = mergeSide(object, topObjectSnap, bottomObjectSnap, pillarObjectSnap, i, n,
                          variant);
        if (bedOn && objectOn) {
            // Has to follow both merges, since an object interface may reach this slice only
            // through its sources.
            b.top = supportpolygons::difference(supportpolygons::difference(b.top, o.top), o.bottom);
            b.bottom =
                supportpolygons::difference(supportpolygons::difference(b.bottom, o.top), o.bottom);
        }
        if (bedOn) {
            // An enabled side needs at least n entries in its lists, as these accesses have no
            // bounds check; null entries are skipped by storeRegion.
            storeRegion(s.topBedSupports[i], b.top, variant);
            storeRegion(s.bottomBedSupports[i], b.bottom, variant);
            if (b.pillarChanged)
                storeRegion(s.pillarBedSupports[i], b.pillar, false);
        }
        if (objectOn) {
            storeRegion(s.topObjectSupports[i], o.top, variant);
            storeRegion(s.bottomObjectSupports[i], o.bottom, variant);
            if (o.pillarChanged)
                storeRegion(s.pillarObjectSupports[i], o.pillar, false);
        }
    }

    if (variant && s.debug)
        for (size_t i = 0; i < n; ++i) {
            auto region = [&](const KindList& list) {
                return regionAt(list, i) ? regionOf(*list[i]) : Paths();
            };
            drawFourSetsUnsigned("output/generateTopBottom", i, region(s.topBedSupports),
                                 region(s.topObjectSupports), region(s.bottomBedSupports),
                                 region(s.bottomObjectSupports));
        }
}

} // namespace

void computeTopBottomSources(SupportSettings& s, SupportSliceTable& slices,
                             TopBottomSources& topBedSources, TopBottomSources& topObjectSources,
                             TopBottomSources& bottomBedSources,
                             TopBottomSources& bottomObjectSources)
{
    const size_t n = supportTableSize(slices);
    // Must come first: the searches take the slice count from the list's size. resize keeps
    // entries already present, so fresh lists are expected.
    for (TopBottomSources* list :
         {&topBedSources, &topObjectSources, &bottomBedSources, &bottomObjectSources})
        list->resize(n);
    topSources(slices, s.topBedSupports, s.topBedThickness, topBedSources);
    topSources(slices, s.topObjectSupports, s.topObjectThickness, topObjectSources);
    bottomSources(slices, s.bottomBedSupports, s.bottomBedThickness, bottomBedSources);
    bottomSources(slices, s.bottomObjectSupports, s.bottomObjectThickness, bottomObjectSources);
}

// Plain merge: even-odd filling, pillars untouched, and a slice without a polygon set of its own
// stays without one.
void generateTopBottom_indexes(SupportSettings& settings, SupportSliceTable& slices)
{
    mergeAll(settings, slices, false);
}

// Here storeRegion may create polygon sets, so an interface can appear on slices that had none.
void generateTopBottom_indexesDebug(SupportSettings& settings, SupportSliceTable& slices)
{
    mergeAll(settings, slices, true);
}
