#pragma once

#include <botan/hash.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <clipper.hpp>

#include "geometry/MeshFacetAppender.h"
#include "geometry/MeshModel.h"
#include "geometry/StlReader.h"
#include "slicing/BrimConfiguration.h"
#include "slicing/gcode/FirstLayerSettings.h"
#include "slicing/gcode/GCodeExport.h"
#include "slicing/RaftConfiguration.h"
#include "slicing/SkirtConfiguration.h"
#include "slicing/WipeTowerConfiguration.h"
#include "slicing/gcode/GCodeExtruder.h"
#include "slicing/travel/PrintPhase.h"
#include "slicing/travel/ExtruderSelection.h"
#include "slicing/travel/TravelOrderConfiguration.h"
#include "slicing/QuickJobAssembly.h"
#include "slicing/QuickSlicer.h"
#include "slicing/SlicerConfiguration.h"
#include "slicing/SlicerProject.h"
#include "slicing/SlicerProjectInstance.h"
#include "slicing/SlicerProjectMesh.h"
#include "slicing/SupportConfiguration.h"
#include "slicing/gcode/GCodeExtruder.h"
#include "slicing/travel/PrintPhase.h"
#include "slicing/travel/TravelOrderConfiguration.h"
#include "slicing/infill/InfillBase2D.h"
#include "slicing/infill/InfillFactory.h"
#include "slicing/travel/SchedulingConfiguration.h"
#include "store/DAOInfillModel.h"
#include "slicing/travel/ExtruderModel.h"

// Builds and launches a quick slicing job without windows through the core assembly the
// quick slicer dialog uses: meshes read from STL into a SlicerProject, the entry records
// filled from QuickJobSettings, one configuration per instance, then the launch's fill with
// a rectangular bed. Shared by the end-to-end tests, the whole-job benchmarks and the fuzz
// target.
namespace harness {

// Reads one STL file into a mesh (file units times `unitFactor` give micrometres).
class StlMeshFile : public StlReader<StlMeshFile> {
public:
    explicit StlMeshFile(double unitFactor) : appender(unitFactor)
    {
        _hash = Botan::HashFunction::create("SHA-1", "");
    }
    void addStlFacet(double x0, double x1, double x2, double y0, double y1, double y2,
                     double z0, double z1, double z2)
    {
        appender.add(x0, x1, x2, y0, y1, y2, z0, z1, z2);
    }
    void reserveStlFacets(uint64_t facets) { appender.reserve(facets); }
    // False when the file cannot be opened or gives no usable facet; `reason` says which.
    bool readInto(const std::string& path, MeshModel& mesh, std::string& reason)
    {
        appender.setTarget(&mesh, path);
        if (readStlFile(path.c_str()) != 0) {
            reason = "cannot be opened";
            return false;
        }
        if (!appender.finishFile()) {
            reason = appender.failureReason();
            return false;
        }
        reason.clear();
        return true;
    }
    MeshFacetAppender appender;
};

// The support form's usual values: 0.4 mm interfaces, 0.2 mm air gaps, 0.4 mm clearance.
inline SupportConfiguration usualSupportSection()
{
    SupportConfiguration c;
    for (SupportLayerSettings* block : {&c.bedTop, &c.objectTop, &c.bedBottom, &c.objectBottom}) {
        block->AirGap = block == &c.bedBottom ? 0.0 : 0.2;
        block->Thickness = 0.4;
        block->OffsetDistance = 1.0;
        block->EnlargeSmallSurfaceTo = 1.0;
    }
    for (SupportPillarSettings* block : {&c.bedPillars, &c.objectPillars}) {
        block->Clearance = 0.4;
        block->OffsetDistance = 1.0;
        block->EnlargeSmallSurfaceTo = 1.0;
    }
    for (SupportLayerSettings* block : {&c.bedTop, &c.objectTop, &c.bedBottom, &c.objectBottom})
        block->infillKind = InfillKindParallelLine;
    for (SupportPillarSettings* block : {&c.bedPillars, &c.objectPillars})
        block->infillKind = InfillKindParallelLine;
    c.OverhangAngle = 60.0;
    c.OffsetInOut = 2000;
    c.minLayerHeightThreshold = 50;
    c.maxLayerHeightThreshold = 300;
    return c;
}

// The values the dialog's tabs would give. Lengths in mm unless the name says otherwise.
struct QuickJobSettings {
    double layerHeight = 0.2;
    double firstLayerHeight = 0.3;
    uint32_t insetCount = 2;
    double extrusionWidthMicrons = 400.0;
    InfillKind infillKind = InfillKindParallelLine;
    double infillDensity = 25.0; // percent
    PrintMode printMode = PrintModeContinuousSlices;
    double bedWidth = 200.0;
    double bedDepth = 200.0;
    double bedMaxZ = 200.0;
    // Bed and object supports with a pattern per kind (lines for the pillars and
    // bottoms, grid for the tops); the section below is copied as it stands.
    bool supports = false;
    SupportConfiguration supportSection = usualSupportSection();

    // --- the whole road to a G-code file ---
    // The slicer dialog's print-order tree ("Main" and one node per print phase), its
    // extruder records and the G-code values below. With one tool the records are what the
    // quick form gives for these settings, its print order walked by the core; off: a tree
    // of bare T0 extruders, which no form gives.
    bool printOrder = false;
    GCodeDialect dialect = GCodeDialect::RepRap;
    uint32_t topBottomLayers = 6;     // solid layers at the top and at the bottom
    int32_t skirtLoops = 0;           // 0: no skirt
    double brimMm = 0.0;              // brim width; 0: no brim
    bool raft = false;
    uint32_t extruders = 1;           // 2: insets on T0, the rest on T1, a wipe tower per tool
    double nozzleTemperature = 210.0; // degrees Celsius
    double firstLayerTemperature = 210.0; // the nozzle on the first layer
    double bedTemperature = 60.0;
    double filamentDiameter = 1.75;   // mm
    // The part's insets and infill under one Sequential Island node (island by island).
    bool sequentialIslands = false;
    double liftZ = 0.0; // mm the retraction lifts the nozzle
    // Changes each tool's record last, for values the fields above do not reach.
    std::function<void(GCodeExtruder&)> adjustTool;
    // Changes each of the launcher's own towers last.
    std::function<void(TowerRecord&)> adjustTower;
};

// Offsets (mm, from the bed centre) of `count` instances of a `widthMm` x `depthMm` part
// in a grid of rows as near square as can be, `gapMm` between neighbours, centred.
inline std::vector<std::pair<double, double>> gridOffsets(int count, double gapMm, double widthMm,
                                                          double depthMm)
{
    std::vector<std::pair<double, double>> offsets;
    if (count <= 0)
        return offsets;
    const int columns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
    const int rows = (count + columns - 1) / columns;
    const double stepX = widthMm + gapMm, stepY = depthMm + gapMm;
    for (int k = 0; k < count; ++k) {
        const int column = k % columns, row = k / columns;
        offsets.emplace_back((column - (columns - 1) / 2.0) * stepX,
                             (row - (rows - 1) / 2.0) * stepY);
    }
    return offsets;
}

// Centres (mm, from the bed centre) of parts of the given footprints (width and depth, mm),
// in order, in rows of as many parts as a near square grid has columns: `gapMm` between the
// footprints of neighbours in a row and between one row's deepest footprint and the next
// row's, the whole plate centred.
inline std::vector<std::pair<double, double>> rowOffsets(
    const std::vector<std::pair<double, double>>& footprints, double gapMm) {
    std::vector<std::pair<double, double>> offsets;
    const size_t count = footprints.size();
    if (count == 0) return offsets;
    const size_t columns = static_cast<size_t>(std::ceil(std::sqrt(static_cast<double>(count))));
    std::vector<double> rowDepths;
    for (size_t first = 0; first < count; first += columns) {
        double depth = 0.0;
        for (size_t k = first; k < std::min(count, first + columns); ++k)
            depth = std::max(depth, footprints[k].second);
        rowDepths.push_back(depth);
    }
    double plateDepth = gapMm * static_cast<double>(rowDepths.size() - 1);
    for (double depth : rowDepths) plateDepth += depth;
    double rowBottom = -plateDepth / 2.0;
    for (size_t row = 0; row < rowDepths.size(); ++row) {
        const size_t first = row * columns, end = std::min(count, first + columns);
        double rowWidth = gapMm * static_cast<double>(end - first - 1);
        for (size_t k = first; k < end; ++k) rowWidth += footprints[k].first;
        double left = -rowWidth / 2.0;
        for (size_t k = first; k < end; ++k) {
            offsets.emplace_back(left + footprints[k].first / 2.0,
                                 rowBottom + rowDepths[row] / 2.0);
            left += footprints[k].first + gapMm;
        }
        rowBottom += rowDepths[row] + gapMm;
    }
    return offsets;
}

// A rotation that stands a model whose up axis is +y upright (+y becomes +z).
inline void yUpToZUp(double m[16])
{
    const double r[16] = {1, 0, 0, 0, 0, 0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1};
    for (int i = 0; i < 16; ++i)
        m[i] = r[i];
}

// Gives every configuration of the job its own copy of `value` (null: none) in place of the
// section it had; for tests that change a section after the launch.
inline std::shared_ptr<SkirtConfiguration> ownCopy(const SkirtConfiguration& s)
{
    return std::make_shared<SkirtConfiguration>(s);
}
inline std::shared_ptr<BrimConfiguration> ownCopy(const BrimConfiguration& b)
{
    return std::make_shared<BrimConfiguration>(b);
}
inline std::shared_ptr<RaftConfiguration> ownCopy(const RaftConfiguration& r)
{
    auto copy = std::make_shared<RaftConfiguration>(r);
    if (r.thickInfill) copy->thickInfill = r.thickInfill->clone();
    if (r.thinInfill) copy->thinInfill = r.thinInfill->clone();
    return copy;
}
// Calls `change` with every configuration of every instance of the job.
template <typename Job, typename Change>
void forEachConfiguration(Job& job, Change change)
{
    for (SlicerProjectMesh* mesh : job.meshes)
        for (SlicerProjectInstance* instance : mesh->instances)
            for (SlicerConfiguration* c : instance->configurations) change(*c);
}
template <typename Section>
void setSection(QuickSlicer& job, std::shared_ptr<Section> SlicerConfiguration::*member, const Section* value)
{
    forEachConfiguration(job, [&](SlicerConfiguration& c) { c.*member = value ? ownCopy(*value) : nullptr; });
}
class QuickJobLauncher {
public:
    explicit QuickJobLauncher(QuickJobSettings s = {}) : settings(s) {}
    QuickJobLauncher(const QuickJobLauncher&) = delete;
    QuickJobLauncher& operator=(const QuickJobLauncher&) = delete;
    // The job goes first (it frees the configurations handed over), then the project's
    // records, which the project never frees.
    ~QuickJobLauncher()
    {
        job.reset();
        project.releaseConfigurations();
        for (SlicerProjectMesh* mesh : project.meshes)
            delete mesh;
    }

    // Reads `path` into a new mesh; null when the file cannot be read or gives no usable
    // facet, with the reason in `readError`.
    MeshModel* readMesh(const std::string& path, double unitFactor)
    {
        auto model = std::make_unique<MeshModel>();
        StlMeshFile reader(unitFactor);
        if (!reader.readInto(path, *model, readError))
            return nullptr;
        sha1s.push_back(reader._sha1);
        models.push_back(std::move(model));
        return models.back().get();
    }

    // Adds a mesh to the project; each entry of `offsetsMm` is one instance, placed by
    // `rotation` (row-major, no translation; null: none) and then moved so that its box
    // stands on the bed with its XY centre at the bed centre plus the offset.
    SlicerProjectMesh* addMesh(MeshModel* model, const std::string& name,
                               const std::vector<std::pair<double, double>>& offsetsMm,
                               const double* rotation = nullptr)
    {
        auto* mesh = new SlicerProjectMesh();
        mesh->name = name;
        mesh->fileName = name;
        mesh->mesh = model;
        for (const auto& offset : offsetsMm) {
            auto* instance = new SlicerProjectInstance();
            instance->owner = mesh;
            place(*model, rotation, settings.bedWidth / 2.0 + offset.first,
                  settings.bedDepth / 2.0 + offset.second, instance->transform);
            mesh->instances.push_back(instance);
        }
        project.meshes.push_back(mesh);
        return mesh;
    }

    // Fills the records, builds the configurations and hands them to a new job, which the
    // launcher keeps as its current result (a second launch replaces it).
    QuickSlicer& launch()
    {
        job.reset();
        factory.width = settings.extrusionWidthMicrons;
        factory.infillDensity = settings.infillDensity;
        factory.infillKind = settings.infillKind;
        factory.firstLayerIncrement = settings.firstLayerHeight;
        factory.printMode = settings.printMode;
        factory.gcodePrefix = ""; // the writer's default prefix, with G90 and G21
        // a profile's first layer, not the factory's unset -210 and -100
        factory.firstLayerExtruderTemperature = settings.firstLayerTemperature;
        factory.firstLayerFanSpeed = 0.0;
        factory.gcodeSuffix = "M84\n";
        jobValues.readFrom(factory);
        fillRecords();
        for (SlicerProjectMesh* mesh : project.meshes)
            for (SlicerProjectInstance* instance : mesh->instances)
                if (settings.supportSection.supportGrid)
                    instance->supportGrid = settings.supportSection.supportGrid;
        BuildQuickProject(project, entry);

        job = std::make_unique<QuickSlicer>();
        const ClipperLib::cInt w = static_cast<ClipperLib::cInt>(settings.bedWidth * 1000.0);
        const ClipperLib::cInt d = static_cast<ClipperLib::cInt>(settings.bedDepth * 1000.0);
        FillQuickJob(*job, project, jobValues, {{{0, 0}, {w, 0}, {w, d}, {0, d}}},
                     settings.bedMaxZ);
        return *job;
    }

    // `setSection` on the current job, then the print order walked again where the form's
    // road built it, so the tree holds the new section's loops as a launch with it would.
    template <typename Section>
    void setSection(std::shared_ptr<Section> SlicerConfiguration::*member, const Section* value)
    {
        harness::setSection(*job, member, value);
        if (entry.scheduling.prebuilt)
            return;
        for (SlicerProjectMesh* mesh : job->meshes)
            for (SlicerProjectInstance* instance : mesh->instances)
                for (SlicerConfiguration* c : instance->configurations)
                    SetSchedulingConfiguration(*c, entry.scheduling.items, entry.scheduling.sources);
    }

    std::unique_ptr<QuickSlicer> job;
    QuickJobSettings settings;
    InfillFactory factory; // the dialog's job settings; a test may change them before launch
    SlicerProject project;
    QuickJobValues jobValues; // the job points at its first-layer block
    QuickEntryRecords entry;  // what the dialog's form and sub-dialogs would give
    // Set: the towers of a plate (as the dialog reads them) in place of the launcher's own.
    std::optional<std::vector<TowerRecord>> plateTowers;
    std::vector<std::unique_ptr<MeshModel>> models;
    std::vector<std::string> sha1s;
    std::string readError; // why the last readMesh gave null

private:
    // The entry records the settings stand for.
    void fillRecords()
    {
        QuickEntryRecords& e = entry;
        e = QuickEntryRecords();
        e.jobValues = jobValues.form;
        e.printMode = jobValues.mode;
        e.sliceFromOn = false; // from the bed up, where every instance stands
        e.sliceInc = settings.layerHeight;
        e.insetWidth = settings.extrusionWidthMicrons;
        e.insetsCount = int32_t(settings.insetCount);
        e.downCount = e.upCount = settings.topBottomLayers;
        const double width = settings.extrusionWidthMicrons;
        e.infill = {settings.infillKind, settings.infillDensity, width, false, 15};
        e.top = {InfillKindZigZag, factory.topDensity, width, false, 15};
        e.bottom = {InfillKindZigZag, factory.bottomDensity, width, false, 15};

        e.support.values = settings.supportSection;
        SupportConfiguration& s = e.support.values;
        s.GenerateSupports = settings.supports;
        if (settings.supports) {
            s.GenerateBedSupports = true;
            s.GenerateObjectSupports = true;
            auto pattern = [&](auto& block, bool top) {
                // a top is a grid, and its kind says so as the form's combo would
                if (top)
                    block.infillKind = InfillKindGridLine;
                return asInfillDialogGives(
                    block.infillKind, top ? InfillFactory::generateGridLine(width, 30.0)
                                          : InfillFactory::generateParallelLine(width, 20.0, 45.0));
            };
            e.support.bedTop = pattern(s.bedTop, true);
            e.support.objectTop = pattern(s.objectTop, true);
            e.support.bedBottom = pattern(s.bedBottom, false);
            e.support.objectBottom = pattern(s.objectBottom, false);
            e.support.bedPillars = pattern(s.bedPillars, false);
            e.support.objectPillars = pattern(s.objectPillars, false);
        }

        // the output these jobs were written against: plain G-code as sliced, no cooling
        SlicerConfiguration& sections = e.sections.values;
        sections.verbose = false;
        sections.EPrecision = 5;
        sections.sliceFromBed = false;
        sections.speedOverrides = sections.fanOverrides = sections.fwdSliceSpeedSmoothing = false;
        if (settings.printOrder)
            fillRoad(e);
        else
            e.scheduling.prebuilt.reset(schedulingTree(settings.sequentialIslands));
    }

    // The sections and the tree a quick profile chooses.
    void fillRoad(QuickEntryRecords& e) const
    {
        const double width = settings.extrusionWidthMicrons;
        GCodeExtruder tools[2];
        for (int t = 0; t < 2; ++t) {
            GCodeExtruder& x = tools[t];
            x.tool = "T" + std::to_string(t);
            x.toolChange = x.tool; // the tool-change text a quick profile writes
            x.Name = x.tool;
            x.temperature = settings.nozzleTemperature;
            x.filamentDiameter = settings.filamentDiameter;
            x.lineWidth = width / 1000.0;
            x.nozzleSize = width / 1000.0;
            x.layerThickness = settings.layerHeight;
            x.retraction.liftZ = settings.liftZ;
            if (settings.adjustTool)
                settings.adjustTool(x);
        }
        SlicerConfiguration& sections = e.sections.values;
        sections.dialect = settings.dialect;
        sections.platerTemperature = settings.bedTemperature;
        sections.fanSpeed = int32_t(tools[0].fanSpeed); // the form always gives one
        const GCodeExtruder* insetTool = &tools[0];
        const GCodeExtruder* otherTool = &tools[settings.extruders > 1 ? 1 : 0];
        const uint32_t brimLoops =
            settings.brimMm > 0 ? uint32_t(settings.brimMm * 1000.0 / width + 0.5) : 0;
        const uint32_t levels = std::max({12u, settings.insetCount, brimLoops,
                                          uint32_t(std::max(0, settings.skirtLoops))});
        // the dialog's default order: raft, skirt, brim, supports, insets, then the fills
        auto tree = std::make_shared<TravelOrderConfiguration>("Main");
        tree->Type = TravelOrderItemSequentialLayer;
        for (const char* phase :
             {"Raft Insets", "Raft Thick Infills", "Raft Thin Infills", "Raft Infills",
              "Skirt Insets", "Brim Insets", "Supports Bed Insets", "Supports Bed Infills",
              "Supports Bed Bottom Infills", "Supports Bed Top Infills",
              "Supports Object Insets", "Supports Object Infills",
              "Supports Object Bottom Infills", "Supports Object Top Infills", "Insets",
              "Infills", "Top/Bottom", "Bottom", "Top"}) {
            const std::string name = phase;
            const GCodeExtruder* tool = name == "Insets" ? insetTool : otherTool;
            auto* node = new TravelOrderConfiguration(name);
            const bool inset = name.find("Insets") != std::string::npos;
            node->Type = inset ? TravelOrderItemInset : TravelOrderItemInfill;
            node->extruders.infillExtruder = cloneExtruder(tool);
            if (inset) {
                // one record per ring level, or the rings past the first go unprinted
                node->extruders.perimetersExtruder = new ExtruderList();
                for (uint32_t level = 0; level < levels; ++level)
                    node->extruders.perimetersExtruder->push_back(cloneExtruder(tool));
            }
            tree->addChild(node);
        }
        if (settings.extruders > 1)
            e.scheduling.prebuilt = tree;
        else
            oneToolRoad(e, tools[0]);
        if (settings.skirtLoops > 0) {
            SkirtConfiguration& skirt = e.skirt.emplace();
            skirt.perimeters = settings.skirtLoops;
            skirt.slices = 1;
            skirt.additionalSlices = 0;
            skirt.extrusionWidth = int32_t(width);
        }
        if (settings.brimMm > 0) {
            BrimConfiguration& brim = e.brim.emplace();
            brim.perimeters = std::max(1, int32_t(settings.brimMm * 1000.0 / width + 0.5));
            brim.slices = 1;
            brim.additionalSlices = 0;
            brim.extrusionWidth = int32_t(width);
        }
        if (settings.raft) {
            RaftRecord& raft = e.raft.emplace();
            raft.values.distance = 2000;
            raft.values.thickSlices = 1;
            raft.values.thinSlices = 2;
            raft.values.slices = 1;
            raft.values.additionalSlices = 0;
            raft.perimeterExtrusionWidth = width;
            raft.thick = PatternPrototype::of(InfillKindParallelLine,
                                              InfillFactory::generateParallelLine(width, 50.0, 45.0));
            raft.thin = PatternPrototype::of(InfillKindParallelLine,
                                             InfillFactory::generateParallelLine(width, 100.0, 45.0));
        }
        if (plateTowers) {
            e.towers = *plateTowers;
            return;
        }
        // one 10 mm tower per tool near the bed's front left corner
        const PatternPrototype towerInfill = PatternPrototype::of(
            InfillKindParallelLine, InfillFactory::generateParallelLine(width, 100.0, 45.0));
        for (int t = 0; t < 2 && settings.extruders > 1; ++t) {
            TowerRecord tower;
            tower.entry.positionX = (15.0 + 15.0 * t) * 10.0; // scene units of 100 micrometres
            tower.entry.positionY = 15.0 * 10.0;
            tower.entry.width = tower.entry.length = 10.0;
            tower.entry.id = WipeTowerId{tools[t].tool, "", ""};
            tower.entry.defaultLayerHeight = settings.layerHeight;
            tower.entry.insetsCount = 2;
            tower.extruder = tools[t];
            tower.infill = towerInfill;
            if (settings.adjustTower) settings.adjustTower(tower);
            e.towers.push_back(tower);
        }
    }

    // The pattern an infill dialog showing `made` hands over (the store's conversion: a grid
    // keeps only its two line sets); `made` is freed.
    static PatternPrototype asInfillDialogGives(uint32_t kind, InfillBase2D* made)
    {
        DAOInfillModel shown;
        shown.SetFromSlicerConfiguration(kind, made);
        delete made;
        InfillBase2D* given = nullptr;
        shown.SetSlicerConfiguration(kind, given);
        return PatternPrototype::of(kind, given);
    }

    // One tool: the quick form's own road. Its print-order items and extruder fields (the
    // form's, and the support and raft extruder dialogs' models) all hold `tool`, and the
    // core walks them into the tree as it walks the dialog's.
    void oneToolRoad(QuickEntryRecords& e, const GCodeExtruder& tool) const
    {
        e.scheduling.items.clear();
        for (const char* phase :
             {"Raft Insets", "Raft Thick Infills", "Raft Thin Infills", "Raft Infills",
              "Skirt Insets", "Brim Insets", "Supports Bed Insets", "Supports Bed Infills",
              "Supports Bed Bottom Infills", "Supports Bed Top Infills",
              "Supports Object Insets", "Supports Object Infills",
              "Supports Object Bottom Infills", "Supports Object Top Infills", "Insets",
              "Infills", "Top/Bottom", "Bottom", "Top"}) {
            const bool inset = std::string(phase).find("Insets") != std::string::npos;
            e.scheduling.items.push_back({phase, inset ? "Inside to Outside" : "NA", {}});
        }
        QuickSchedulingSources& s = e.scheduling.sources;
        s = QuickSchedulingSources();
        s.form = formFields(tool);
        s.form.insetsCount = int32_t(settings.insetCount);
        s.form.lastInsetSpeed = jobValues.form.lastInsetPrintSpeed;
        const ExtruderModel model = modelOf(tool);
        for (ExtruderModel* m : {&s.supportBedPillars, &s.supportObjectPillars, &s.supportBedTop,
                                 &s.supportBedBottom, &s.supportObjectTop, &s.supportObjectBottom,
                                 &s.raftPerimeter, &s.raftThin, &s.raftThick})
            *m = model;
        const RaftConfiguration raftHeights;
        s.raft.thick = raftHeights.thickSliceHeight;
        s.raft.thin = raftHeights.thinSliceHeight;
    }

    // The quick form's extruder fields as they would show `x` (speeds in mm/min, one print
    // speed for all).
    static QuickExtruderFields formFields(const GCodeExtruder& x)
    {
        QuickExtruderFields f;
        f.insetSpeed = f.infillSpeed = f.topSpeed = f.bottomSpeed = f.allPrintSpeed =
            double(x.writeSpeed);
        f.lastInsetSpeed = double(x.writeSpeed);
        f.xyMoveSpeed = double(x.moveSpeed);
        f.zMoveSpeed = double(x.zMoveSpeed);
        f.xyAvoidCrossingPerimetersSpeed = double(x.avoidCrossingPerimetersMoveSpeed);
        f.nozzleSize = x.lineWidth;
        f.filamentDiameter = x.filamentDiameter;
        f.flow = x.flow;
        f.filamentCost = x.filamentCost;
        f.filamentDensity = x.filamentDensity;
        f.temperature = x.temperature;
        f.standbyTemperature = x.standbyTemperature;
        f.useStandbyTemperatureOnTC = x.useStandbyTemperatureOnTC;
        f.blockUntilStandbyTemperature = x.blockUntilStandbyTemperature;
        const GCodeExtruderRetraction& r = x.retraction;
        f.retractionEnabled = r.enabled;
        f.retractionSpeed = double(r.retractionSpeed);
        f.useRetractionRestartSpeed = r.enableRetractionRestartSpeed;
        f.retractionRestartSpeed = double(r.retractionRestartSpeed);
        f.retractionDistance = r.retractionDistance;
        f.retractionRestartDistance = r.retractionRestartDistance;
        f.liftZ = r.liftZ;
        f.minimumTravelDistance = r.minimumTravelDistance;
        f.minimumExtrusionDistance = r.minimumExtrusionDistance;
        f.toolchangeDistance = r.toolchangeDistance;
        f.toolchangeRestartDistance = r.toolchangeRestartDistance;
        f.toolChange = x.toolChange;
        f.postToolChange = x.postToolChange;
        f.tool = x.tool;
        f.offsetX = x.offsetX;
        f.offsetY = x.offsetY;
        f.offsetZ = x.offsetZ;
        f.useFirmwareRetraction = x.useFirmwareRetraction;
        f.firmwareRetraction = x.firmwareRetraction;
        f.firmwareDeRetraction = x.firmwareDeRetraction;
        f.hasFan = x.hasFan;
        f.fanSpeed = int32_t(x.fanSpeed);
        return f;
    }

    // An extruder dialog's model holding `x` (the quick form's dialogs name none).
    static ExtruderModel modelOf(const GCodeExtruder& x)
    {
        ExtruderModel m;
        m.nozzleSize = x.nozzleSize;
        m.lineWidth = x.lineWidth;
        m.layerThickness = x.layerThickness;
        m.filamentDiameter = x.filamentDiameter;
        m.flow = x.flow;
        m.useFirmwareRetraction = x.useFirmwareRetraction;
        m.moveSpeed = double(x.moveSpeed);
        m.writeSpeed = double(x.writeSpeed);
        m.zMoveSpeed = double(x.zMoveSpeed);
        m.avoidCrossingPerimetersMoveSpeed = double(x.avoidCrossingPerimetersMoveSpeed);
        m.temperature = x.temperature;
        m.standbyTemperature = x.standbyTemperature;
        m.blockUntilStandbyTemperature = x.blockUntilStandbyTemperature;
        m.useStandbyTemperatureOnTC = x.useStandbyTemperatureOnTC;
        m.overspeed = double(x.overspeed);
        m.overspeedDistance = x.overspeedDistance;
        m.enableOverspeed = x.enableOverspeed;
        m.toolChange = QString::fromStdString(x.toolChange);
        m.postToolChange = QString::fromStdString(x.postToolChange);
        m.tool = QString::fromStdString(x.tool);
        m.filamentCost = x.filamentCost;
        m.filamentDensity = x.filamentDensity;
        m.hasFan = x.hasFan;
        m.fanSpeed = x.fanSpeed;
        const GCodeExtruderRetraction& r = x.retraction;
        m.retraction.enabled = r.enabled;
        m.retraction.minimumTravelDistance = r.minimumTravelDistance;
        m.retraction.minimumExtrusionDistance = r.minimumExtrusionDistance;
        m.retraction.liftZ = r.liftZ;
        m.retraction.retractionSpeed = int(r.retractionSpeed);
        m.retraction.retractionDistance = r.retractionDistance;
        m.retraction.retractionRestartDistance = r.retractionRestartDistance;
        m.retraction.toolchangeDistance = r.toolchangeDistance;
        m.retraction.toolchangeRestartDistance = r.toolchangeRestartDistance;
        m.retraction.enableRetractionRestartSpeed = r.enableRetractionRestartSpeed;
        m.retraction.retractionRestartSpeed = int(r.retractionRestartSpeed);
        return m;
    }

    // The quick dialog's scheduling tree: "Main", a Sequential Layer with one child per
    // print phase, every phase printed by tool T0; with `islands` the insets and infills
    // sit under a "Sequential Island" node.
    static TravelOrderConfiguration* schedulingTree(bool islands)
    {
        static const char* const phases[] = {
            "Raft Insets", "Raft Thick Infills", "Raft Thin Infills", "Skirt Insets",
            "Brim Insets", "Supports Bed Insets", "Supports Bed Infills",
            "Supports Bed Bottom Infills", "Supports Bed Top Infills", "Supports Object Insets",
            "Supports Object Infills", "Supports Object Bottom Infills",
            "Supports Object Top Infills", "Insets", "Infills", "Top/Bottom", "Top", "Bottom"};
        auto* root = new TravelOrderConfiguration("Main");
        root->Type = TravelOrderItemSequentialLayer;
        TravelOrderConfiguration* island = nullptr;
        for (const char* phase : phases) {
            const std::string name = phase;
            TravelOrderConfiguration* parent = root;
            if (islands && (name == "Insets" || name == "Infills")) {
                if (!island) {
                    island = root->addChild(new TravelOrderConfiguration("Sequential Island"));
                    island->Type = TravelOrderItemSequentialIsland;
                    island->islandExtruders =
                        std::make_unique<std::vector<std::vector<ExtruderSelection>>>(1);
                }
                parent = island;
            }
            auto* child = parent->addChild(new TravelOrderConfiguration(phase));
            const bool insets = std::string(phase).find("Insets") != std::string::npos;
            child->Type = insets ? TravelOrderItemInset : TravelOrderItemInfill;
            auto tool = [] {
                auto* e = new GCodeExtruder();
                e->tool = "T0";
                e->toolChange = "T0";
                return e;
            };
            if (insets) {
                child->extruders.perimetersExtruder = new ExtruderList();
                for (int level = 0; level < 12; ++level)
                    child->extruders.perimetersExtruder->push_back(tool());
            } else {
                child->extruders.infillExtruder = tool();
            }
            if (parent == island)
                island->islandExtruders->front().push_back(child->extruders);
        }
        return root;
    }

    // Stands the rotated box on the bed with its XY centre at (xMm, yMm).
    static void place(const MeshModel& model, const double* rotation, double xMm, double yMm,
                      double placement[16])
    {
        static const double identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        const double* r = rotation ? rotation : identity;
        for (int i = 0; i < 16; ++i)
            placement[i] = r[i];
        // box of the rotated corners, in micrometres
        double lo[3] = {1e300, 1e300, 1e300};
        double hi[3] = {-1e300, -1e300, -1e300};
        for (int corner = 0; corner < 8; ++corner) {
            const double p[3] = {corner & 1 ? model.box.xMax : model.box.xMin,
                                 corner & 2 ? model.box.yMax : model.box.yMin,
                                 corner & 4 ? model.box.zMax : model.box.zMin};
            for (int row = 0; row < 3; ++row) {
                const double v = r[4 * row] * p[0] + r[4 * row + 1] * p[1] + r[4 * row + 2] * p[2];
                lo[row] = std::min(lo[row], v);
                hi[row] = std::max(hi[row], v);
            }
        }
        // the translation column is in scene units of 100 micrometres
        placement[3] = (xMm * 1000.0 - (lo[0] + hi[0]) / 2.0) / 100.0;
        placement[7] = (yMm * 1000.0 - (lo[1] + hi[1]) / 2.0) / 100.0;
        placement[11] = -lo[2] / 100.0;
    }

};

// The save action's set-up and file for a sliced job, in the job's own print mode.
inline bool writeAsSaved(CommonSlicer& job, const std::string& file, std::string& error)
{
    job.runGCodeSetup(nullptr);
    PrintModeRecord mode;
    mode.PrintMode = job.printMode;
    mode.partialSequentialHeight = job.clearanceHeight;
    return GCode(job, file, mode, job.gcodePrefix, job.gcodeSuffix, error);
}

} // namespace harness
