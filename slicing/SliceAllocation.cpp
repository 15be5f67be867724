/*
 * Builds the layer list of one mesh instance from its height ranges. The parts' boxes give the
 * instance's lowest and highest point, each configuration is clipped to them, and one SliceLayer
 * per height step goes into the instance's table. Ranges are taken in the order of the
 * configurations, and each layer is stacked on the one before it in the table, so that order
 * decides the heights. The caller also gets the lowest start and the highest end of the clipped
 * ranges.
 */
#include <cstdint>
#include <limits>

#include "geometry/Log.h"
#include "geometry/OptimizedMesh.h"
#include "slicing/CommonSlicer.h"
#include "slicing/SliceLayer.h"
#include "slicing/SlicerConfiguration.h"
#include "slicing/SlicerProjectInstance.h"

void CommonSlicer::AllocateSlices(uint32_t instanceIndex, SlicerProjectInstance* instance,
                                  double& lowestTop, double& highestTop)
{
    lowestTop = std::numeric_limits<double>::max();
    highestTop = std::numeric_limits<double>::min();
    if (!instance || instanceIndex >= slices.size()) {
        SLOG_WARNING(Slicing) << "AllocateSlices" << " Error : no slice table for instance "
                              << instanceIndex << ". Skipped.";
        return;
    }

    // Box values are micrometres. With no parts these seeds stay crossed, lo above hi, so the loop
    // below makes no layers.
    double lo = 1e9;
    double hi = -1e10;
    for (const OptimizedMesh* part : instance->parts) {
        if (!part)
            continue;
        if (part->box.zMin < lo)
            lo = part->box.zMin;
        if (part->box.zMax > hi)
            hi = part->box.zMax;
    }
    lo /= 1000.0;
    hi /= 1000.0;

    // The remainder below would divide by zero; in that case lo stays unrounded. Otherwise, with a
    // smallest height of 100, a lo of 250 micrometres becomes 200.
    if (smallestLayerHeight_microns == 0) {
        SLOG_ERROR(Slicing) << "AllocateSlices" << " Error : smallestLayerHeight_microns == 0 ";
    } else {
        // down to a whole multiple of the smallest layer height
        const int64_t z = static_cast<int64_t>(lo * 1000.0);
        lo = static_cast<double>(z - z % smallestLayerHeight_microns) / 1000.0;
    }

    SliceTable& table = slices[instanceIndex];
    for (SlicerConfiguration* configuration : instance->configurations) {
        // The lower end of a range becomes the top of its first layer. A configuration
        // shared by several instances of this job is raised once only.
        auto known = rangeStarts_.find(configuration);
        // The raised value is remembered: a range from 0 with 0.2 layers becomes 0.2, and the next
        // instance finds 0.2 recorded and leaves it. If sliceFrom was set anew since then, the
        // values differ and it is raised again.
        if (known == rangeStarts_.end() || known->second != configuration->sliceFrom) {
            configuration->sliceFrom += configuration->sliceInc;
            rangeStarts_[configuration] = configuration->sliceFrom;
        }
        const double sliceFrom = configuration->sliceFrom;
        const double sliceTo = configuration->sliceTo;
        const double sliceInc = configuration->sliceInc;
        SLOG_DEBUG(Slicing) << "AllocateSlices" << " Slice from = " << sliceFrom;
        SLOG_DEBUG(Slicing) << "AllocateSlices" << " Slice to = " << sliceTo;

        const double from = sliceFrom > lo ? sliceFrom : lo;
        const double to = sliceTo < hi ? sliceTo : hi;
        if (from < lowestTop)
            lowestTop = from;
        if (to > highestTop)
            highestTop = to;
        SLOG_DEBUG(Slicing) << "AllocateSlices" << " Slice FROM = " << from;
        SLOG_DEBUG(Slicing) << "AllocateSlices" << " Slice TO = " << to;

        const int64_t inc = static_cast<int64_t>(sliceInc * 1000.0);
        // A layer height under one micrometre truncates to 0, and the loop below would never end.
        if (inc == 0) {
            SLOG_ERROR(Slicing) << "AllocateSlices" << " Error : _inc cannot be 0 ";
            continue;
        }
        int64_t top = static_cast<int64_t>(to * 1000.0);
        // Rounded up so that a last, partly filled layer is kept: a top of 1050 with steps of 200
        // becomes 1200, and a start at 200 then gives six layers.
        if (top % inc != 0)
            top = (top / inc + 1) * inc;
        // z only counts the layers, in whole micrometres; the heights stored come from adding
        // sliceInc to the previous layer's top. Only the first layer of the table takes its height
        // from the range start.
        for (int64_t z = static_cast<int64_t>(from * 1000.0); z <= top; z += inc) {
            SliceLayer* s = makeSlice();
            table.push_back(s);
            s->zHeight = sliceInc;
            s->accZHeight = table.size() == 1 ? from : table[table.size() - 2]->accZHeight + s->zHeight;
            s->configuration = configuration;
            SLOG_DEBUG(Slicing) << "AllocateSlices" << "s->zHeight = " << s->zHeight;
            SLOG_DEBUG(Slicing) << "AllocateSlices" << "s->accZHeight = " << s->accZHeight;
        }
    }
}
