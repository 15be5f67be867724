#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "slicing/ConcurrentTable.h"

#include "slicing/Line2D.h"
#include "slicing/gcode/ForcedWipeTower.h"
#include "slicing/SliceContours.h"
#include "slicing/gcode/SliceGCodes.h"
#include "slicing/SliceIslands.h"
#include "slicing/gcode/ToolInterval.h"
#include "slicing/travel/TravelOrder.h"

class BrimGenerator;
class MultiMaterialRecord;
class RaftGenerator;
class SkirtGenerator;
class SliceInfillData;
class SlicerConfiguration;
class SupportSlices;

using SegmentTable = ConcurrentTable<Line2D*>;

// One horizontal layer of one mesh instance. Heights in millimetres, geometry inside in
// integer micrometres. Not copyable: it owns its segments, infill, support and
// multi-material records; the skirt, brim and raft records are shared and not owned.
class SliceLayer {
public:
    SliceLayer();
    SliceLayer(const SliceLayer&) = delete;
    SliceLayer& operator=(const SliceLayer&) = delete;
    virtual ~SliceLayer();

    // Each release empties its part; the record stays valid.
    void releaseSegments();
    void releaseContourLists();
    void releaseIslands();
    void releaseInfillData();

    double zHeight = 0.0;    // mm, thickness of the layer
    double accZHeight = 0.0; // mm, top of the layer
    uint8_t insertedByMerger = 0;
    uint8_t airGap = 0;
    ToolIntervalMap toolIntervalMap;
    std::map<std::string, std::string> travelValues; // travel and G-code working data
    std::vector<std::pair<std::string, int64_t>> namedValues;
    SlicerConfiguration* configuration = nullptr; // the layer range; not owned
    std::vector<SegmentTable*> segmentTables;     // one per part of the instance; owned
    // Shares of the blocks face slicing cuts this slice's segments into (one per part that
    // has any, shared by the part's slices); the tables point into them. Let go by
    // releaseSegments in one go.
    std::vector<SegmentBlock> segmentBlocks;
    SliceContours contours;
    SliceIslands islands;
    SliceInfillData* infillData = nullptr; // owned, null until the infill or raft step
    TravelOrder travelOrder;
    std::vector<ForcedWipeTower> forcedWipeTowers; // filled between the travel passes
    std::map<std::string, bool> auxiliaryMap;      // towers the planner reused, by key text
    SliceGCodes GCodes;
    // Support records by kind, owned, null until the supports step fills them (and on a
    // side switched off).
    SupportSlices* bedSupports = nullptr;     // pillarBed
    SupportSlices* objectSupports = nullptr;  // pillarObject
    SupportSlices* bedSupports2 = nullptr;    // topBed
    SupportSlices* bedSupports3 = nullptr;    // bottomBed
    SupportSlices* objectSupports2 = nullptr; // topObject
    SupportSlices* objectSupports3 = nullptr; // bottomObject
    // Shared with other slices; not owned.
    SkirtGenerator* skirt = nullptr;
    BrimGenerator* brim = nullptr;
    RaftGenerator* raft = nullptr;
    MultiMaterialRecord* multiMaterial = nullptr; // owned
};

// Empties the shared skirt and brim records of a slice being destroyed (they live with
// the steps that make them).
void emptySharedSkirtBrim(SliceLayer& slice);
