#pragma once

#include <botan/hash.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <clipper.hpp>

#include "geometry/MeshFacetAppender.h"
#include "geometry/MeshModel.h"
#include "geometry/StlReader.h"
#include "slicing/BrimConfiguration.h"
#include "slicing/gcode/FirstLayerSettings.h"
#include "slicing/RaftConfiguration.h"
#include "slicing/SkirtConfiguration.h"
#include "slicing/WipeTowerConfiguration.h"
#include "slicing/gcode/GCodeExtruder.h"
#include "slicing/travel/PrintPhase.h"
#include "slicing/travel/ExtruderSelection.h"
#include "slicing/travel/TravelOrderConfiguration.h"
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

// Builds and launches a quick slicing job without windows, the way the quick slicer
// dialog does: meshes read from STL into a SlicerProject, one configuration per
// instance from the InfillFactory, printer values, print mode and bed outline.
// Shared by the end-to-end test and the whole-job benchmark.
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
        block->infillKind = 1;
    for (SupportPillarSettings* block : {&c.bedPillars, &c.objectPillars})
        block->infillKind = 1;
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
    InfillKind infillKind = 1;  // parallel lines
    double infillDensity = 25.0; // percent
    uint32_t printMode = 0;
    double bedWidth = 200.0;
    double bedDepth = 200.0;
    double bedMaxZ = 200.0;
    // Bed and object supports with a pattern per kind (lines for the pillars and
    // bottoms, grid for the tops); the section below is copied as it stands.
    bool supports = false;
    SupportConfiguration supportSection = usualSupportSection();

    // --- the whole road to a G-code file ---
    // The slicer dialog's print-order tree ("Main" and one node per print phase), its
    // extruder records and the G-code values below; off: no tree, as before.
    bool printOrder = false;
    uint32_t dialect = 0;             // GCodeDialect: 0 RepRap, 1 Makerbot, 2 UltiGCode, 3 Griffin
    uint32_t topBottomLayers = 6;     // solid layers at the top and at the bottom
    int32_t skirtLoops = 0;           // 0: no skirt
    double brimMm = 0.0;              // brim width; 0: no brim
    bool raft = false;
    uint32_t extruders = 1;           // 2: insets on T0, the rest on T1, a wipe tower per tool
    double nozzleTemperature = 210.0; // degrees Celsius
    double bedTemperature = 60.0;
    double filamentDiameter = 1.75;   // mm
    // The part's insets and infill under one Sequential Island node (island by island).
    bool sequentialIslands = false;
};

// A rotation that stands a model whose up axis is +y upright (+y becomes +z).
inline void yUpToZUp(double m[16])
{
    const double r[16] = {1, 0, 0, 0, 0, 0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1};
    for (int i = 0; i < 16; ++i)
        m[i] = r[i];
}

class QuickJobLauncher {
public:
    explicit QuickJobLauncher(QuickJobSettings s = {}) : settings(s) {}
    QuickJobLauncher(const QuickJobLauncher&) = delete;
    QuickJobLauncher& operator=(const QuickJobLauncher&) = delete;
    // The job goes first: its instances point into the configurations.
    ~QuickJobLauncher()
    {
        job.reset();
        for (SlicerProjectMesh* mesh : project.meshes)
            delete mesh;
        releaseConfigurations();
        for (InfillBase2D* p : supportPatterns)
            delete p;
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
            place(*model, rotation, settings.bedWidth / 2.0 + offset.first,
                  settings.bedDepth / 2.0 + offset.second, instance->transform);
            mesh->instances.push_back(instance);
        }
        project.meshes.push_back(mesh);
        return mesh;
    }

    // Fills the factory and the configurations and hands everything to a new job, which
    // the launcher keeps as its current result (a second launch replaces it).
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
        factory.firstLayerExtruderTemperature = 210.0;
        factory.firstLayerFanSpeed = 0.0;
        factory.gcodeSuffix = "M84\n";
        factory.generateForJob(&project);
        // the factory builds the kind each configuration names (lines by default); the
        // dialog's choice goes into the sparse infill's configuration
        for (SlicerProjectMesh* mesh : project.meshes)
            for (SlicerProjectInstance* instance : mesh->instances)
                if (!instance->configurations.empty()) {
                    SlicerConfiguration& cfg = *instance->configurations.front();
                    if (cfg.infillKind == settings.infillKind) continue;
                    cfg.infillKind = settings.infillKind;
                    delete cfg.infill;
                    cfg.infill = nullptr;
                    InfillFactory::generateCommon(settings.extrusionWidthMicrons,
                                                  settings.infillDensity, &cfg.infillKind,
                                                  &cfg.infill);
                }

        for (SlicerProjectMesh* mesh : project.meshes)
            for (SlicerProjectInstance* instance : mesh->instances)
                for (SlicerConfiguration* c : instance->configurations) {
                    configure(*c);
                    configurations.insert(c);
                }

        job = std::make_unique<QuickSlicer>();
        job->meshes = project.meshes;
        project.meshes.clear();
        job->gcodePrefix = factory.gcodePrefix;
        job->gcodeSuffix = factory.gcodeSuffix;
        job->homeOffsetX = factory.originX;
        job->homeOffsetY = factory.originY;
        job->homeOffsetZ = factory.originZ;
        job->printMode = factory.printMode;
        job->clearanceHeight = factory.heightClearance;
        job->clearance = factory.clearance;
        // The factory keeps its first-layer values as loose fields; the job reads them
        // through a FirstLayerSettings block, so the launcher copies them into one.
        firstLayer.layerIncrement = factory.firstLayerIncrement;
        firstLayer.extruderFlow = factory.firstLayerExtruderFlow;
        firstLayer.bedTemperature = factory.firstLayerPlaterTemperature;
        firstLayer.extruderTemperature = factory.firstLayerExtruderTemperature;
        firstLayer.fanSpeed = factory.firstLayerFanSpeed;
        firstLayer.allPrintSpeed = factory.firstLayerAllPrintSpeed;
        firstLayer.enableAllPrintSpeed = factory.oneFirstLayerSpeed;
        firstLayer.insetPrintSpeed = factory.firstLayerInsetPrintSpeed;
        firstLayer.lastInsetPrintSpeed = factory.firstLayerLastInsetPrintSpeed;
        firstLayer.infillPrintSpeed = factory.firstLayerInfillPrintSpeed;
        firstLayer.topPrintSpeed = factory.firstLayerTopPrintSpeed;
        firstLayer.bottomPrintSpeed = factory.firstLayerBottomPrintSpeed;
        job->firstLayer = &firstLayer;
        job->layerStartGCode = factory.layerStartGCode;
        job->layerEndGCode = factory.layerEndGCode;
        const ClipperLib::cInt w = static_cast<ClipperLib::cInt>(settings.bedWidth * 1000.0);
        const ClipperLib::cInt d = static_cast<ClipperLib::cInt>(settings.bedDepth * 1000.0);
        job->_bedPolygons = {{{0, 0}, {w, 0}, {w, d}, {0, d}}};
        job->bedMaxZ = settings.bedMaxZ;
        return *job;
    }

    std::unique_ptr<QuickSlicer> job;
    QuickJobSettings settings;
    InfillFactory factory;
    SlicerProject project;
    FirstLayerSettings firstLayer;
    std::vector<std::unique_ptr<MeshModel>> models;
    std::vector<std::string> sha1s;
    std::string readError; // why the last readMesh gave null

private:
    void configure(SlicerConfiguration& c) const
    {
        c.sliceFrom = -1.0; // the quick projection takes the mesh's own extent
        c.sliceTo = 0.0;
        c.sliceInc = settings.layerHeight;
        const int32_t width = static_cast<int32_t>(settings.extrusionWidthMicrons);
        c.insetExtrusionWidths.assign(settings.insetCount, width);
        c.insetExtrusionOverlaps.assign(settings.insetCount, 15);
        if (settings.supports)
            c.support = &supportSection();
        c.downCount = c.upCount = settings.topBottomLayers;
        // the output these jobs were written against: plain G-code as sliced, no cooling
        c.verbose = false;
        c.EPrecision = 5;
        c.sliceFromBed = false;
        c.speedOverrides = c.fanOverrides = c.fwdSliceSpeedSmoothing = false;
        c.schedulingRoot = schedulingTree(settings.sequentialIslands);
        trees.emplace_back(c.schedulingRoot);
        if (settings.printOrder)
            configureRoad(c);
    }

    // The sections and the tree a quick profile chooses, shared by every configuration.
    void configureRoad(SlicerConfiguration& c) const
    {
        Road& r = road();
        c.dialect = settings.dialect;
        c.platerTemperature = &r.bedTemperature;
        c.schedulingRoot = r.tree.get();
        c.skirt = settings.skirtLoops > 0 ? &r.skirt : nullptr;
        c.brim = settings.brimMm > 0 ? &r.brim : nullptr;
        c.raft = settings.raft ? &r.raft : nullptr;
        c.wipeTowers = settings.extruders > 1 ? &r.towers : nullptr;
    }

    struct Road {
        std::unique_ptr<TravelOrderConfiguration> tree;
        SkirtConfiguration skirt;
        BrimConfiguration brim;
        RaftConfiguration raft;
        WipeTowerConfiguration towers;
        GCodeExtruder tools[2];
        double bedTemperature = 60.0;
        std::vector<std::unique_ptr<InfillBase2D>> patterns;
    };

    Road& road() const
    {
        if (roadParts)
            return *roadParts;
        roadParts = std::make_unique<Road>();
        Road& r = *roadParts;
        const double width = settings.extrusionWidthMicrons;
        for (int t = 0; t < 2; ++t) {
            GCodeExtruder& e = r.tools[t];
            e.tool = "T" + std::to_string(t);
            e.toolChange = e.tool; // the tool-change text a quick profile writes
            e.Name = e.tool;
            e.temperature = settings.nozzleTemperature;
            e.filamentDiameter = settings.filamentDiameter;
            e.lineWidth = width / 1000.0;
            e.nozzleSize = width / 1000.0;
            e.layerThickness = settings.layerHeight;
        }
        r.bedTemperature = settings.bedTemperature;
        const GCodeExtruder* insetTool = &r.tools[0];
        const GCodeExtruder* otherTool = &r.tools[settings.extruders > 1 ? 1 : 0];
        const uint32_t brimLoops =
            settings.brimMm > 0 ? uint32_t(settings.brimMm * 1000.0 / width + 0.5) : 0;
        const uint32_t levels = std::max({12u, settings.insetCount, brimLoops,
                                          uint32_t(std::max(0, settings.skirtLoops))});
        // the dialog's default order: raft, skirt, brim, supports, insets, then the fills
        r.tree = std::make_unique<TravelOrderConfiguration>("Main");
        r.tree->Type = TravelOrderItemSequentialLayer;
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
            r.tree->addChild(node);
        }
        r.skirt.perimeters = settings.skirtLoops;
        r.skirt.slices = 1;
        r.skirt.additionalSlices = 0;
        r.skirt.extrusionWidth = int32_t(width);
        r.brim.perimeters = std::max(1, int32_t(settings.brimMm * 1000.0 / width + 0.5));
        r.brim.slices = 1;
        r.brim.additionalSlices = 0;
        r.brim.extrusionWidth = int32_t(width);
        r.raft.extrusionWidth = int32_t(width);
        r.raft.distance = 2000;
        r.raft.thickSlices = 1;
        r.raft.thinSlices = 2;
        r.raft.slices = 1;
        r.raft.additionalSlices = 0;
        r.patterns.emplace_back(InfillFactory::generateParallelLine(width, 50.0, 45.0));
        r.patterns.emplace_back(InfillFactory::generateParallelLine(width, 100.0, 45.0));
        r.raft.thickInfill = r.patterns[0].get();
        r.raft.thinInfill = r.patterns[1].get();
        // one 10 mm tower per tool near the bed's front left corner
        r.patterns.emplace_back(InfillFactory::generateParallelLine(width, 100.0, 45.0));
        for (int t = 0; t < 2 && settings.extruders > 1; ++t) {
            WipeTowerEntry tower;
            tower.positionX = (15.0 + 15.0 * t) * 10.0; // scene units of 100 micrometres
            tower.positionY = 15.0 * 10.0;
            tower.width = tower.length = 10.0;
            tower.id = WipeTowerId{r.tools[t].tool, "", ""};
            tower.extruder = &r.tools[t];
            tower.defaultLayerHeight = settings.layerHeight;
            tower.insetsCount = 2;
            tower.infill = r.patterns.back().get();
            r.towers.towers.push_back(tower);
        }
        return r;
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

    // One support section for every configuration, made on first use.
    SupportConfiguration& supportSection() const
    {
        if (!support) {
            support = std::make_unique<SupportConfiguration>(settings.supportSection);
            support->GenerateSupports = true;
            support->GenerateBedSupports = true;
            support->GenerateObjectSupports = true;
            const double width = settings.extrusionWidthMicrons;
            auto pattern = [&](bool top) {
                InfillBase2D* p = top ? InfillFactory::generateGridLine(width, 30.0)
                                      : InfillFactory::generateParallelLine(width, 20.0, 45.0);
                supportPatterns.push_back(p);
                return p;
            };
            for (SupportLayerSettings* block : {&support->bedTop, &support->objectTop,
                                                &support->bedBottom, &support->objectBottom})
                block->infill = pattern(block == &support->bedTop || block == &support->objectTop);
            support->bedPillars.infill = pattern(false);
            support->objectPillars.infill = pattern(false);
        }
        return *support;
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

    // The job assembly owns the configurations it made and their pattern objects; the
    // job frees the first-layer ranges it adds, which share these patterns.
    void releaseConfigurations()
    {
        std::set<InfillBase2D*> patterns;
        for (SlicerConfiguration* c : configurations)
            for (InfillBase2D* p : {c->infill, c->topInfill, c->bottomInfill, c->topBottomInfill})
                if (p)
                    patterns.insert(p);
        for (InfillBase2D* p : patterns)
            delete p;
        for (SlicerConfiguration* c : configurations)
            delete c;
        configurations.clear();
        trees.clear();
    }

    std::set<SlicerConfiguration*> configurations;
    mutable std::vector<std::unique_ptr<TravelOrderConfiguration>> trees; // one per configuration
    mutable std::unique_ptr<SupportConfiguration> support;
    mutable std::unique_ptr<Road> roadParts;
    mutable std::vector<InfillBase2D*> supportPatterns;
};

} // namespace harness
