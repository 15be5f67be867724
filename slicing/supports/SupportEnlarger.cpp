/*
 * Widens support towards the bed like a cone and, separately, enlarges small support areas to a
 * minimum size. The cone step first finds the slice where widening starts, then sums one offset
 * per slice downwards, and finally applies those offsets to the bed supports in parallel. The sum
 * depends on the slice above and must be complete before the parallel loop reads it. The area step
 * works on a plain set of outlines and needs no slice table.
 */
#include <cmath>

#include "geometry/Log.h"
#include "slicing/SliceLayer.h"
#include "slicing/supports/SupportGeneration.h"
#include "slicing/supports/SupportPolygons.h"
#include "slicing/supports/SupportSettings.h"
#include "slicing/supports/SupportUtilities.h"

namespace sp = supportpolygons;
using ClipperLib::Paths;

void SupportEnlarger::compute(const SupportConicBase& conicBase, SupportSettings& s, double scale,
                              SupportSliceTable& slices)
{
    if (!conicBase.enabled)
        return;
    const size_t n = supportTableSize(slices);
    int64_t e = -1;
    for (size_t k = 0; k < n && e < 0; ++k)
        if (slices[k]->accZHeight >= conicBase.enlargeFromLayer)
            e = int64_t(k);
    // a model lower than the start height widens from its top slice
    if (e < 0 && n > 0)
        e = int64_t(n) - 1;
    if (e < 0) {
        SLOG_ERROR(Supports) << "compute" << " Broken invariant : enlargeFromIndex < 0 ";
        return;
    }

    const double t = std::tan(conicBase.coneAngle * M_PI / 180.0);
    std::vector<double> offsets; // entry k belongs to slice e - k
    double acc = 0.0;
    int64_t previousBottom = 0;
    for (int64_t j = e; j >= 0; --j) {
        const SliceLayer* slice = slices[size_t(j)];
        const int64_t bottom =
            static_cast<int64_t>(slice->accZHeight * scale - slice->zHeight * scale);
        // A slice adds its share only if its bottom lies below that of the slice visited before,
        // so slices sharing a bottom count once. Merger slices add nothing. At 45 degrees, scale
        // 1000 and 0.2 high slices, the offsets from e downwards are 0, 200 and 400.
        if (!slice->insertedByMerger && previousBottom > bottom)
            acc += t * (slice->zHeight * scale);
        offsets.push_back(acc);
        previousBottom = bottom;
    }

    const double clearance = s.pillarBedClearance * 1000.0;
#pragma omp parallel for schedule(static)
    for (int64_t i = 0; i <= e; ++i) {
        const size_t k = size_t(i);
        SupportSlices* bottom = k < s.bottomBedSupports.size() ? s.bottomBedSupports[k] : nullptr;
        if (!bottom)
            continue;
        // The bottom region takes precedence, and the pillar region is widened only when there is
        // none.
        SupportSlices* source = hasRegion(bottom) ? bottom : nullptr;
        if (!source && k < s.pillarBedSupports.size() && hasRegion(s.pillarBedSupports[k]))
            source = s.pillarBedSupports[k];
        if (!source || regionOf(*source).empty())
            continue;
        // offsets was filled from e downwards, so slice i finds its value at e - i.
        const Paths grown = sp::offset(regionOf(*source), offsets[size_t(e - i)]);
        const Paths mask = sp::offset(slices[k]->contours.closedPolygons, clearance);
        Paths kept = sp::difference(grown, mask);
        // If the model's clearance would swallow the whole region, the region stays as it was,
        // unwidened.
        if (!kept.empty())
            regionOf(*source) = std::move(kept);
    }
}

void enlargeSmallSurfaces(const Paths& in, double targetArea, Paths& out)
{
    // Square millimetres become square micrometres: a target of 4 gives 4,000,000.
    const double wanted = targetArea * 1000.0 * 1000.0;
    if (wanted <= 1200.0) {
        out = in;
        return;
    }
    Paths added;
    for (const ClipperLib::Path& path : in) {
        if (std::fabs(ClipperLib::Area(path)) >= wanted) {
            added.push_back(path);
            continue;
        }
        // grows by whole millimetres until the area is reached; nothing left drops it
        for (double grow = 1000.0;; grow += 1000.0) {
            // Each try grows the original path again. For a target of 4, a square of side 1000
            // becomes about 3000 wide at the first step, which is enough.
            const Paths grown = sp::offset({path}, grow);
            if (grown.empty())
                break;
            if (std::fabs(ClipperLib::Area(grown.front())) >= wanted) {
                added.insert(added.end(), grown.begin(), grown.end());
                break;
            }
        }
    }
    // Enlarged neighbours may overlap by now, so they are merged at the end.
    out = sp::unite(added);
}
