#pragma once

// The detailed slice job without windows: the records one layer range of a detailed
// configuration set is read into, the build of its slicing configuration (with the rule
// that a skirt or brim belongs to the first range and spreads from there), the job-wide
// values of a detailed run and the launch's fill of a new job. The records and builders of
// the quick job assembly serve here too: only what differs per range is new.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <clipper.hpp>

#include "slicing/QuickJobAssembly.h"

class Slicer;

// The job-wide values of the last detailed assembly.
class DetailedJobSettings {
public:
    double homeOffsetX = 0.0;  // mm, the first range of the instance assembled last
    double homeOffsetY = 0.0;
    double homeOffsetZ = 0.0;
    PrintMode printMode = PrintModeContinuousSlices;
    double heightClearance = 0.0;  // mm, print modes 1 and 2
    double clearance = 0.0;        // mm, print modes 1 and 2
    std::string gcodePrefix;       // UTF-8, the dialog's start G-code
    std::string gcodeSuffix;       // the dialog's end G-code
};

// One layer range, read once from its form, records and models. Lengths in mm unless the
// name says otherwise.
struct DetailedRangeRecords {
    double sliceFrom = 0.0;
    double sliceTo = 0.0;
    double sliceInc = 0.2;

    bool polygonDebug = false;
    double cleanDistance = 0.0;  // micrometres
    bool performPolygonsUnion = false;
    bool keepShellOnly = false;

    bool insetDebug = false;
    int32_t cleanupMinimumLength = 0;  // micrometres
    int32_t cleanupMinimumArea = 0;    // square micrometres
    double miterLimit = 0.0;
    std::vector<std::pair<double, double>> insets;  // width, overlap (mm), outermost first

    bool skinDebug = false;
    bool vaseMode = false;
    uint32_t downCount = 0;
    uint32_t upCount = 0;

    bool mergeTopAndBottom = false;
    PatternPrototype infill;
    PatternPrototype top;  // also the merged top/bottom
    PatternPrototype bottom;
    AdvancedInfillRecord advancedInfill;
    AdvancedInfillRecord advancedTop;  // also the merged top/bottom
    AdvancedInfillRecord advancedBottom;

    std::optional<SkirtConfiguration> skirt;  // null: the range's `Skirt` is off
    std::optional<BrimConfiguration> brim;
    std::optional<RaftRecord> raft;
    std::optional<SupportRecord> support;  // null: no `SupportGenerateSupports`

    SectionValues sections;  // travel, cooling, time estimation, G-code with the layer texts
    std::vector<SchedulingTreeItem> scheduling;
    DetailedSchedulingSources schedulingSources;

    std::optional<QuickPrintMode> printMode;  // null: no print-mode button checked
};

// Why a range stops the build; the caller tells the user.
enum class RangeFault { none, skirtOutsideFirstRange, brimOutsideFirstRange, noPrintMode };

// The build of one instance's ranges, first to last. Range 0's skirt and brim are kept for
// the later ranges that have none of their own.
struct DetailedInstanceBuild {
    DetailedInstanceBuild(SlicerProject& project, SlicerProjectInstance& instance,
                          const std::vector<TowerRecord>& towers, DetailedJobSettings& settings)
        : project(project), instance(instance), towers(towers), settings(settings) {}

    SlicerProject& project;            // owns every configuration made
    SlicerProjectInstance& instance;   // gets them in range order
    const std::vector<TowerRecord>& towers;  // the plate's, empty without
    DetailedJobSettings& settings;
    std::string gcodePrefix;  // taken into the settings with range 0
    std::string gcodeSuffix;
    std::optional<SkirtConfiguration> firstSkirt;
    std::optional<BrimConfiguration> firstBrim;
};

// Appends the configuration of range `index` to the instance (also when a fault stops it
// half-built: the project still owns it) and takes the job values. Ranges go in order.
RangeFault AppendRangeConfiguration(DetailedInstanceBuild& build, const DetailedRangeRecords& range,
                                    size_t index);

// The launch's fill: the project's records and configurations handed over, the settings'
// texts, offsets and print mode, the bed outline (micrometres) and height limit (mm).
void FillDetailedJob(Slicer& job, SlicerProject& project, const DetailedJobSettings& settings,
                     ClipperLib::Paths bedPolygons, double bedMaxZ);

// Frees the project's mesh records and the project; the records a launch gave a job are
// the job's own copies and stay.
void ReleaseDetailedProject(SlicerProject*& project);
