#pragma once

#include <cstdint>
#include <vector>

#include <clipper.hpp>

#include "slicing/supports/SupportSettings.h"

// Settings of the big-surface reduction: the support settings and one group per side
// (the object group is kept but not read).
struct BigSurfaceGroup {
    double bigSurfaceArea = 1e6;   // square micrometres
    double minReducedArea = 1e6;   // square micrometres
    double offsetStep = 100.0;     // micrometres
    double bottomOffsetStep = 100.0; // micrometres
    double areaRatio = 4.0;
    uint32_t lookAhead = 10; // slices
};

class ReduceBigSurfaceSettings : public SupportSettings {
public:
    ReduceBigSurfaceSettings() { bed.bottomOffsetStep = 400.0; }
    BigSurfaceGroup bed;
    BigSurfaceGroup object;
};

// Per slice: the big paths of its bed-pillar region and their overlaps with the next slice.
struct BigSurfaceSlice {
    std::vector<uint32_t> pillarIndex;
    std::vector<std::vector<uint32_t>> links; // positions in the next slice's pillarIndex
    std::vector<uint8_t> visited;
};

// A big surface followed upwards: members[u] are path indexes at slice start + u.
struct BigSurfaceInterval {
    uint32_t start = 0;
    uint32_t stop = 0;
    uint32_t pillarIndex = 0;
    std::vector<std::vector<uint32_t>> members;
};

using SupportRecordList = std::vector<SupportSlices*>;

// Thins big bed-pillar columns between their ends, keeping tapers under top contacts and
// over bed footprints; replaces the bed-pillar records. The supports step does not run it.
void reduceBigSurface(ReduceBigSurfaceSettings& settings);

void helperReduceBigSurface_FindBigSurface(const SupportRecordList& pillar, double threshold,
                                           size_t index, std::vector<uint32_t>& pillarIndex);
void helperReduceBigSurface_LinkSlices(const SupportRecordList& pillar, size_t index,
                                       std::vector<BigSurfaceSlice>& slices);
void helperReduceBigSurface_CreateIntervals(std::vector<BigSurfaceSlice>& slices,
                                            std::vector<BigSurfaceInterval>& intervals);
void helperReduceBigSurface_PolygonOffsetter2(
    const SupportRecordList& pillar, const SupportRecordList& tops,
    const SupportRecordList& bottoms, const std::vector<BigSurfaceInterval>& intervals,
    double minReducedArea, double offsetStep, double bottomOffsetStep, double areaRatio,
    SupportRecordList& out);
// The older offsetter: no tapers; each shrunk member keeps what lies under the top
// contacts of the next lookAhead slices.
void helperReduceBigSurface_PolygonOffsetter(const SupportRecordList& pillar,
                                             const SupportRecordList& tops,
                                             const std::vector<BigSurfaceInterval>& intervals,
                                             double minReducedArea, double offsetStep,
                                             double areaRatio, uint32_t lookAhead,
                                             SupportRecordList& out);
// The largest k in 0..n for which the paths shrunk by k x step keep something.
uint32_t helperReduceBigSurface_OffsetDepth(const ClipperLib::Paths& paths, uint32_t n,
                                            double step);

void debugReduceBigSurface_FindBigSurface(const SupportRecordList& pillar, size_t index,
                                          const std::vector<uint32_t>& pillarIndex);
void debugReduceBigSurface_CreateIntervals(const std::vector<BigSurfaceInterval>& intervals);
