/*
 * Compares each layer with the one beneath it and records what sticks out as the support region of
 * the lower layer. The lower outline is first grown by the allowed distance, so only material
 * reaching past that margin counts. Results go into settings.overhangSlices, indexed like the
 * slice table. That list gets its size before the parallel loop, because the threads write
 * straight into its records.
 */
#include <string>

#include "geometry/ParallelThresholds.h"
#include "geometry/PerfTimer.h"
#include "slicing/SliceLayer.h"
#include "slicing/SlicerConfiguration.h"
#include "slicing/supports/SupportDrawings.h"
#include "slicing/supports/SupportGeneration.h"
#include "slicing/supports/SupportPolygons.h"
#include "slicing/supports/SupportSettings.h"
#include "slicing/supports/SupportUtilities.h"

void detectOverhangs(SupportSettings& settings, SupportSliceTable& slices)
{
    PerfTimer timer("detectOverhangs");
    const size_t n = supportTableSize(slices);
    settings.overhangSlices.resize(n);
    if (n >= 2) {
        const int64_t iterations = static_cast<int64_t>(n) - 1;
        const bool debug = settings.debug;
        // below kParallelOffsetPointsFrom contour points the fork costs more than the work
#pragma omp parallel for schedule(static) if (contourPointsReach(slices, kParallelOffsetPointsFrom))
        for (int64_t i = 0; i < iterations; ++i) {
            // Pairs run from the top down: with n = 5, i = 0 compares slice 4 with 3 and i = 3
            // compares slice 1 with 0. Each l comes up once, so no two threads write the same
            // record.
            const size_t u = n - 1 - static_cast<size_t>(i);
            const size_t l = u - 1;
            const ClipperLib::Paths& above = slices[u]->contours.closedPolygons;
            const ClipperLib::Paths& below = slices[l]->contours.closedPolygons;
            // each layer range overhangs by its own layer height
            const SlicerConfiguration* range = slices[u]->configuration;
            // A sliceInc of 0.2 and a rate of 1000 per mm give 200; without a range or a positive
            // rate the fixed offset applies.
            const double distance = range && settings.overhangOffsetPerMm > 0.0
                                        ? range->sliceInc * settings.overhangOffsetPerMm
                                        : settings.overhangOffset;
            const ClipperLib::Paths grown = supportpolygons::offset(below, distance);
            // A part that starts in the air overhangs with its whole section.
            const ClipperLib::Paths overhang =
                grown.empty() ? above : supportpolygons::difference(above, grown);
            // When nothing overhangs, the record at l keeps whatever it held before.
            if (overhang.empty())
                continue;
            SupportSlices& record = settings.overhangSlices[l];
            record.support.resize(1);
            regionOf(record) = overhang;
            if (debug)
                drawOverhangs("output/PerimeterSupport_Slice_" + std::to_string(l), above, below,
                              grown, overhang);
        }
    }
    timer.stop();
    timer.print();
}
