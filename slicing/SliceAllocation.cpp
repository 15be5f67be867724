#include <cstdint>
#include <iostream>
#include <limits>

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
        std::cout << "AllocateSlices" << " Error : no slice table for instance " << instanceIndex
                  << ". Skipped." << std::endl;
        return;
    }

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

    if (smallestLayerHeight_microns == 0) {
        std::cout << "AllocateSlices" << " Error : smallestLayerHeight_microns == 0 " << std::endl;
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
        if (known == rangeStarts_.end() || known->second != configuration->sliceFrom) {
            configuration->sliceFrom += configuration->sliceInc;
            rangeStarts_[configuration] = configuration->sliceFrom;
        }
        const double sliceFrom = configuration->sliceFrom;
        const double sliceTo = configuration->sliceTo;
        const double sliceInc = configuration->sliceInc;
        std::cout << "AllocateSlices" << " Slice from = " << sliceFrom << std::endl;
        std::cout << "AllocateSlices" << " Slice to = " << sliceTo << std::endl;

        const double from = sliceFrom > lo ? sliceFrom : lo;
        const double to = sliceTo < hi ? sliceTo : hi;
        if (from < lowestTop)
            lowestTop = from;
        if (to > highestTop)
            highestTop = to;
        std::cout << "AllocateSlices" << " Slice FROM = " << from << std::endl;
        std::cout << "AllocateSlices" << " Slice TO = " << to << std::endl;

        const int64_t inc = static_cast<int64_t>(sliceInc * 1000.0);
        if (inc == 0) {
            std::cout << "AllocateSlices" << " Error : _inc cannot be 0 " << std::endl;
            continue;
        }
        int64_t top = static_cast<int64_t>(to * 1000.0);
        if (top % inc != 0)
            top = (top / inc + 1) * inc;
        for (int64_t z = static_cast<int64_t>(from * 1000.0); z <= top; z += inc) {
            SliceLayer* s = makeSlice();
            table.push_back(s);
            s->zHeight = sliceInc;
            s->accZHeight = table.size() == 1 ? from : table[table.size() - 2]->accZHeight + s->zHeight;
            s->configuration = configuration;
            // one line pair per slice: written with the log's next flush, not one by one
            std::cout << "AllocateSlices" << "s->zHeight = " << s->zHeight << '\n';
            std::cout << "AllocateSlices" << "s->accZHeight = " << s->accZHeight << '\n';
        }
    }
}
