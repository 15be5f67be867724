#pragma once

// The quick slice job without windows: the records one quick configuration set (an entry of
// the quick slicer dialog) is read into, the build of one slicing configuration per mesh
// instance from them, and the launch's fill of a new job. A reader fills the records once
// per entry, field by field from its form and sub-dialogs: the skirt, brim, raft and support
// setters write into `skirt`, `brim`, `raft->values` and `support.values`; the travel, G-code
// (with the job settings' layer texts), cooling and time-estimation setters into
// `sections.values`; each infill dialog gives a `PatternPrototype` and each advanced dialog
// its entries, the towers dialog one `TowerRecord` per tower, the scheduling tree its items
// and extruder sources. The build then only copies and clones, once per instance.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <clipper.hpp>

#include "slicing/BrimConfiguration.h"
#include "slicing/RaftConfiguration.h"
#include "slicing/SkirtConfiguration.h"
#include "slicing/SlicerConfiguration.h"
#include "slicing/SupportConfiguration.h"
#include "slicing/WipeTowerConfiguration.h"
#include "slicing/gcode/FirstLayerSettings.h"
#include "slicing/gcode/GCodeExtruder.h"
#include "slicing/gcode/PrintMode.h"
#include "slicing/travel/SchedulingConfiguration.h"

class AdvancedInfillConfiguration;
class CommonSlicer;
class FaceSupports;
class InfillBase2D;
class InfillFactory;
class QuickSlicer;
class SlicerProject;
class SlicerProjectInstance;
class SlicerProjectMesh;
class TravelOrderConfiguration;

// The job-wide values of one form: home offsets, last-inset speed and first-layer block,
// speeds in mm/min (the reader multiplies mm/s by 60), lengths in mm.
struct QuickFormJobValues {
    double homeOffsetX = 0.0;
    double homeOffsetY = 0.0;
    double homeOffsetZ = 0.0;
    double lastInsetPrintSpeed = 30.0;
    FirstLayerSettings firstLayer;
};

// The print mode of the global form, with the two clearances (mm) of partial sequential
// meshes.
struct QuickPrintMode {
    PrintMode printMode = PrintModeContinuousSlices;
    double heightClearance = 0.0;
    double clearance = 0.0;
};

// Everything a launch copies into a quick job. The job points at `form.firstLayer`, so the
// values outlive the job's run and G-code saves.
struct QuickJobValues {
    QuickFormJobValues form;
    QuickPrintMode mode;
    std::string gcodePrefix;  // UTF-8
    std::string gcodeSuffix;
    std::string layerStartGCode;
    std::string layerEndGCode;

    // The quick job settings under their profile names, as the dialog keeps them.
    void writeInto(InfillFactory& settings) const;
    void readFrom(const InfillFactory& settings);
};

// One infill trio of the form (type combo, density, overlap) with the line width.
struct PatternChoice {
    uint32_t kind = 0;       // InfillKind, the combo's index
    double density = 0.0;    // percent
    double width = 400.0;    // micrometres: the nozzle size in mm times 1000
    bool hasOverlap = true;  // false: the generator's 15 stays
    uint32_t overlap = 15;   // percent
};

// Writes the kind; builds the pattern of kinds 1 to 8 into `pattern`.
// Kind 0 logs " : no infill " and leaves `pattern`; any other kind logs to standard error.
void buildPattern(const PatternChoice& choice, InfillKind& kind, std::shared_ptr<InfillBase2D>& pattern);

// A pattern read once from an infill dialog; each configuration gets a clone.
struct PatternPrototype {
    uint32_t kind = 0;
    std::shared_ptr<const InfillBase2D> pattern;  // null: none

    // Takes over a pattern made by a dialog or a generator.
    static PatternPrototype of(uint32_t kind, InfillBase2D* made);
    std::unique_ptr<InfillBase2D> clone() const;  // null without a pattern
    // Writes the kind and a clone when there is a pattern; otherwise both stay.
    void copyTo(InfillKind& kind, std::shared_ptr<InfillBase2D>& to) const;
};

// The per-layer entries of one advanced infill dialog, each extruder set for the entry's
// layer height already. Used only when `on`.
struct AdvancedInfillRecord {
    bool on = false;
    std::vector<PatternPrototype> infills;
    std::vector<GCodeExtruder> extruders;
};

// The raft dialog's values (by `SetRaftConfiguration`), its two infill dialogs and the
// raft perimeter extruder's line width.
struct RaftRecord {
    RaftConfiguration values;  // patterns ignored
    PatternPrototype thin;
    PatternPrototype thick;
    double perimeterExtrusionWidth = 400.0;  // micrometres
};

// The support form's values (by `SetSupportConfigurationQuickSlice`) and the six infill
// dialogs, used only with `GenerateSupports`.
struct SupportRecord {
    SupportConfiguration values;  // patterns and grid ignored
    PatternPrototype bedPillars;
    PatternPrototype objectPillars;
    PatternPrototype bedTop;
    PatternPrototype objectTop;
    PatternPrototype bedBottom;
    PatternPrototype objectBottom;
};

// One tower of the towers dialog with its own extruder and pattern.
struct TowerRecord {
    WipeTowerEntry entry;  // its two pointers ignored
    std::optional<GCodeExtruder> extruder;
    PatternPrototype infill;
};

// The print-order tree: the form's items with the entry's extruder sources, walked for every
// configuration; or a tree built beforehand, cloned for every configuration.
struct SchedulingRecord {
    std::vector<SchedulingTreeItem> items;
    QuickSchedulingSources sources;
    std::shared_ptr<const TravelOrderConfiguration> prebuilt;  // set: used instead of the walk
};

// Travel, G-code, cooling and time-estimation fields as the section setters write them into
// a configuration; the build copies those fields (and new bed temperature and fan values).
class SectionValues {
public:
    // Copies the four sections into `target`.
    void copyInto(SlicerConfiguration& target) const;

    SlicerConfiguration values;  // only the four sections are read
};

// One quick configuration set, read once from its form and sub-dialogs. Lengths in mm and
// counts as typed unless the name says otherwise.
struct QuickEntryRecords {
    // Not read by the build: the caller takes the job values of the global entry (all
    // meshes) or of the last instance's entry (per mesh), and the global entry's print mode.
    QuickFormJobValues jobValues;
    QuickPrintMode printMode;

    bool sliceFromOn = false;
    double sliceFrom = 0.0;
    bool sliceToOn = false;
    double sliceTo = 0.0;
    double sliceInc = 0.2;

    bool performPolygonsUnion = true;
    double cleanDistance = 10.0;  // micrometres
    bool keepShellOnly = false;

    double insetWidth = 400.0;  // micrometres: the nozzle size times 1000, truncated per inset
    int32_t insetsCount = 2;
    bool useAdvancedInsets = false;                         // read on the all-meshes road only
    std::vector<std::pair<double, double>> advancedInsets;  // table rows: width, overlap (mm)

    int32_t cleanupMinimumLength = 400;  // micrometres
    int32_t cleanupMinimumArea = 2400;   // square micrometres
    double miterLimit = 5.0;
    uint32_t downCount = 6;
    uint32_t upCount = 6;
    bool vaseMode = false;

    bool mergeTopAndBottom = false;
    PatternChoice infill;
    PatternChoice top;  // also the merged top/bottom
    PatternChoice bottom;

    AdvancedInfillRecord advancedInfill;
    AdvancedInfillRecord advancedTop;  // also the merged top/bottom
    AdvancedInfillRecord advancedBottom;

    std::optional<SkirtConfiguration> skirt;  // null: the `Skirt` box is off
    std::optional<BrimConfiguration> brim;
    std::optional<RaftRecord> raft;
    SupportRecord support;
    std::vector<TowerRecord> towers;  // empty: no tower in the scene

    SectionValues sections;
    SchedulingRecord scheduling;

    // The entry's own layer G-code editors, taken on the per-mesh road.
    std::string layerStart;
    std::string layerEnd;
};

// The parts both assemblies build alike from their records, each new. BuildAdvancedInfill
// gives null when the record is off, BuildWipeTowers without towers. BuildSupport sets the
// grid and, with `GenerateSupports`, the six patterns.
std::unique_ptr<AdvancedInfillConfiguration> BuildAdvancedInfill(const AdvancedInfillRecord& record);
std::unique_ptr<RaftConfiguration> BuildRaft(const RaftRecord& record);
std::unique_ptr<SupportConfiguration> BuildSupport(const SupportRecord& record, FaceSupports* grid);
std::unique_ptr<WipeTowerConfiguration> BuildWipeTowers(const std::vector<TowerRecord>& towers);

enum class QuickRoad { allMeshes, perMesh };

// The instance's configuration list becomes one new configuration built from `entry`; the
// configurations it held that the project owns are freed. The project owns the new one.
SlicerConfiguration* BuildInstanceConfiguration(SlicerProject& project,
                                                SlicerProjectInstance& instance,
                                                const QuickEntryRecords& entry, QuickRoad road);

// The all-meshes road: every instance of every mesh, in order, from the one entry.
void BuildQuickProject(SlicerProject& project, const QuickEntryRecords& entry);

// What every launch copies into its job besides the meshes and the bed.
struct JobWideValues {
    std::string gcodePrefix;  // UTF-8
    std::string gcodeSuffix;
    double homeOffsetX = 0.0;  // mm
    double homeOffsetY = 0.0;
    double homeOffsetZ = 0.0;
    QuickPrintMode mode;
};

// A tower's extruder without a tool gets the tool of the tower's id. Then, a job that prints
// with one tool: every extruder without a tool gets that tool ("T0" when no extruder names
// one), and so does a tower's id without one. A job that names several tools is left as it is.
void NameEmptyTools(CommonSlicer& job);
// Whether the extruders of the meshes' configurations (the towers' aside) name more than one
// tool: only then are towers printed.
bool PrintsWithSeveralTools(const std::vector<SlicerProjectMesh*>& meshes);
// Takes the wipe towers out of a job whose extruders (the towers' aside) name one tool or none.
void DropTowersOfOneTool(CommonSlicer& job);

// The fill both launches share: the project's records and configurations handed over (their
// empty tools named as above), the values above and the bed outline (micrometres) with its
// height limit (mm).
void FillCommonJob(CommonSlicer& job, SlicerProject& project, const JobWideValues& values,
                   ClipperLib::Paths bedPolygons, double bedMaxZ);

// The launch's fill: the project's records and configurations handed over, the G-code
// texts, home offsets, the first-layer block (pointed at), the print mode and the bed
// outline (micrometres) with its height limit (mm).
void FillQuickJob(QuickSlicer& job, SlicerProject& project, QuickJobValues& values,
                  ClipperLib::Paths bedPolygons, double bedMaxZ);
