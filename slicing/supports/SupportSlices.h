#pragma once

#include <cstdint>
#include <vector>

#include <clipper.hpp>

#include "slicing/travel/TravelOrderPath.h"

// The support of one kind on one slice. Geometry in integer micrometres.
// The support steps read and write only the first polygon set of `support` (the
// record's region); an empty list means no support of this kind here.
class SupportSlices {
public:
    std::vector<TravelOrderPath> support;
    TravelOrderPath infill; // infill paths of the region
    bool isBoundary = false; // the support meets the model on this slice
    std::vector<ClipperLib::Paths> airGapRegions; // regions an air gap moved through here
    bool mergedThinSlice = false; // thin air-gap slice that took its neighbour's height
    // Filled by the slicing job's outline step after the travel set-up; the support sets
    // are released there.
    ClipperLib::Paths outline;

    // Outline = union of every support set grown by `width` micrometres with round joins.
    // Without support sets the previous outline stays.
    void computeOutline(int64_t width);
};

// Region access shared by the support steps.
inline bool hasRegion(const SupportSlices* record)
{
    return record && !record->support.empty();
}
inline ClipperLib::Paths& regionOf(SupportSlices& record) { return record.support.front().paths; }
inline const ClipperLib::Paths& regionOf(const SupportSlices& record)
{
    return record.support.front().paths;
}
// Appends a new polygon set holding `paths`.
inline void pushRegion(SupportSlices& record, const ClipperLib::Paths& paths)
{
    record.support.emplace_back();
    record.support.back().paths = paths;
}
// The first polygon set, created empty when the record has none.
inline ClipperLib::Paths& ensureRegion(SupportSlices& record)
{
    if (record.support.empty())
        record.support.emplace_back();
    return record.support.front().paths;
}
