/*
 * Turns the values of a quick-slice form into slicer configurations and then into a filled job.
 * BuildQuickProject gives each instance one SlicerConfiguration, assembled by
 * BuildInstanceConfiguration from the pattern, raft, support, tower and section records; the
 * project owns it and the instance only points to it. FillQuickJob then hands the project over to
 * the job, settles the extruders' tools and sets the job-wide values. Patterns and the extruders
 * of towers and advanced infills are copied from the records, so renaming a tool later does not
 * reach back into them.
 */
#include "slicing/QuickJobAssembly.h"

#include <algorithm>
#include <functional>
#include <set>
#include <utility>

#include "geometry/Log.h"
#include "slicing/AdvancedInfillConfiguration.h"
#include "slicing/WipeTowerConfiguration.h"
#include "slicing/QuickSlicer.h"
#include "slicing/SaturatingCast.h"
#include "slicing/SlicerProject.h"
#include "slicing/SlicerProjectInstance.h"
#include "slicing/SlicerProjectMesh.h"
#include "slicing/infill/InfillBase2D.h"
#include "slicing/infill/InfillFactory.h"
#include "slicing/travel/TravelOrderConfiguration.h"

namespace {

// Micrometres from a form's millimetres, truncated toward zero.
int32_t micrometres(double mm) { return saturatingCast<int32_t>(mm * 1000.0); }

// Frees the configurations of the instance that the project owns and empties its list.
void dropConfigurations(SlicerProject& project, SlicerProjectInstance& instance) {
    // Taking the pointer out of the project's list before the delete keeps the project from
    // freeing it again. A pointer listed twice is not found the second time, and a configuration
    // the project does not own is only forgotten.
    for (SlicerConfiguration* c : instance.configurations) {
        auto owned = std::find(project.configurations.begin(), project.configurations.end(), c);
        if (owned == project.configurations.end()) continue;
        project.configurations.erase(owned);
        delete c;
    }
    instance.configurations.clear();
}

}  // namespace

namespace {

// Each job value with its factory field, in the factory's order; `V` and `S` may be const.
template <typename V, typename S, typename Field>
void eachJobValue(V& v, S& s, Field field) {
    // One list serves both directions, so a field added here is both written and read back. Names
    // differ in places, such as allPrintSpeed beside firstLayerAllPrintSpeed, so each pair must be
    // matched by hand.
    field(v.form.homeOffsetX, s.originX);
    field(v.form.homeOffsetY, s.originY);
    field(v.form.homeOffsetZ, s.originZ);
    field(v.form.lastInsetPrintSpeed, s.lastInsetSpeed);
    field(v.form.firstLayer.layerIncrement, s.firstLayerIncrement);
    field(v.form.firstLayer.extruderFlow, s.firstLayerExtruderFlow);
    field(v.form.firstLayer.bedTemperature, s.firstLayerPlaterTemperature);
    field(v.form.firstLayer.extruderTemperature, s.firstLayerExtruderTemperature);
    field(v.form.firstLayer.fanSpeed, s.firstLayerFanSpeed);
    field(v.form.firstLayer.allPrintSpeed, s.firstLayerAllPrintSpeed);
    field(v.form.firstLayer.enableAllPrintSpeed, s.oneFirstLayerSpeed);
    field(v.form.firstLayer.insetPrintSpeed, s.firstLayerInsetPrintSpeed);
    field(v.form.firstLayer.lastInsetPrintSpeed, s.firstLayerLastInsetPrintSpeed);
    field(v.form.firstLayer.infillPrintSpeed, s.firstLayerInfillPrintSpeed);
    field(v.form.firstLayer.topPrintSpeed, s.firstLayerTopPrintSpeed);
    field(v.form.firstLayer.bottomPrintSpeed, s.firstLayerBottomPrintSpeed);
    field(v.mode.printMode, s.printMode);
    field(v.mode.heightClearance, s.heightClearance);
    field(v.mode.clearance, s.clearance);
    field(v.gcodePrefix, s.gcodePrefix);
    field(v.gcodeSuffix, s.gcodeSuffix);
    field(v.layerStartGCode, s.layerStartGCode);
    field(v.layerEndGCode, s.layerEndGCode);
}

}  // namespace

void QuickJobValues::writeInto(InfillFactory& settings) const {
    eachJobValue(*this, settings, [](const auto& value, auto& factory) { factory = value; });
}

void QuickJobValues::readFrom(const InfillFactory& settings) {
    eachJobValue(*this, settings, [](auto& value, const auto& factory) { value = factory; });
}

// `kind` is set in every case, but `pattern` is replaced only when the factory makes one. For no
// infill, an unknown number or a null result it keeps what it held.
void buildPattern(const PatternChoice& choice, InfillKind& kind, std::shared_ptr<InfillBase2D>& pattern) {
    kind = static_cast<InfillKind>(choice.kind);  // an unknown number is kept as it came
    if (choice.kind == InfillKindNone) {
        SLOG_DEBUG(Slicing) << "setInfillConfigurationFromGUI"
                            << " : no infill ";
        return;
    }
    if (choice.kind > InfillKindRoundZigZag) {
        SLOG_WARNING(Slicing) << "setInfillConfigurationFromGUI"
                              << "Unknown kind of infill";
        return;
    }
    const InfillKind k = static_cast<InfillKind>(choice.kind);
    InfillBase2D* made = nullptr;
    InfillFactory::generateCommon(choice.width, choice.density, &k, &made);
    if (!made) return;
    // Without a chosen overlap the pattern keeps the one it was made with.
    if (choice.hasOverlap) made->setOverlap(choice.overlap);
    pattern.reset(made);
}

// Takes ownership of `made`. Null is allowed and gives a prototype whose clone is null and whose
// copyTo does nothing.
PatternPrototype PatternPrototype::of(uint32_t kind, InfillBase2D* made) {
    PatternPrototype p;
    p.kind = kind;
    p.pattern.reset(made);
    return p;
}

std::unique_ptr<InfillBase2D> PatternPrototype::clone() const {
    return pattern ? pattern->clone() : nullptr;
}

// Leaves both targets untouched when there is no pattern, so callers that start from copied values
// must clear the pointer first.
void PatternPrototype::copyTo(InfillKind& kind, std::shared_ptr<InfillBase2D>& to) const {
    if (!pattern) return;
    kind = static_cast<InfillKind>(this->kind);
    to = clone();
}

// An entry without a pattern is pushed as null, which keeps the later ones at their index.
// Extruders are copied because NameEmptyTools may write into them.
std::unique_ptr<AdvancedInfillConfiguration> BuildAdvancedInfill(const AdvancedInfillRecord& record) {
    if (!record.on) return nullptr;
    auto advanced = std::make_unique<AdvancedInfillConfiguration>();
    for (const PatternPrototype& p : record.infills) advanced->infills.push_back(p.clone());
    for (const GCodeExtruder& e : record.extruders) advanced->extruders.push_back(std::make_shared<GCodeExtruder>(e));
    return advanced;
}

std::unique_ptr<RaftConfiguration> BuildRaft(const RaftRecord& record) {
    auto raft = std::make_unique<RaftConfiguration>(record.values);
    // record.values may carry patterns of its own, which the copy above would share with every
    // raft built from this record. Clearing them leaves only the clones made below.
    raft->thinInfill = nullptr;
    raft->thickInfill = nullptr;
    record.thin.copyTo(raft->thinInfillKind, raft->thinInfill);
    record.thick.copyTo(raft->thickInfillKind, raft->thickInfill);
    raft->extrusionWidth = saturatingCast<int32_t>(record.perimeterExtrusionWidth);
    return raft;
}

// The result is never null, even with supports off; it then has no patterns. `grid` is handed on
// as the same pointer, not as a copy.
std::unique_ptr<SupportConfiguration> BuildSupport(const SupportRecord& record, FaceSupports* grid) {
    auto support = std::make_unique<SupportConfiguration>(record.values);
    SupportConfiguration& s = *support;
    // Cleared before the test below, so patterns copied with the values do not survive when
    // supports are off.
    for (SupportLayerSettings* l : {&s.bedTop, &s.objectTop, &s.bedBottom, &s.objectBottom})
        l->infill = nullptr;
    s.bedPillars.infill = s.objectPillars.infill = nullptr;
    s.supportGrid = grid;
    if (s.GenerateSupports) {
        record.bedPillars.copyTo(s.bedPillars.infillKind, s.bedPillars.infill);
        record.objectPillars.copyTo(s.objectPillars.infillKind, s.objectPillars.infill);
        record.bedTop.copyTo(s.bedTop.infillKind, s.bedTop.infill);
        record.objectTop.copyTo(s.objectTop.infillKind, s.objectTop.infill);
        record.bedBottom.copyTo(s.bedBottom.infillKind, s.bedBottom.infill);
        record.objectBottom.copyTo(s.objectBottom.infillKind, s.objectBottom.infill);
    }
    return support;
}

std::unique_ptr<WipeTowerConfiguration> BuildWipeTowers(const std::vector<TowerRecord>& towers) {
    if (towers.empty()) return nullptr;
    auto made = std::make_unique<WipeTowerConfiguration>();
    for (const TowerRecord& t : towers) {
        // The entry's own extruder and infill are replaced by fresh copies. NameEmptyTools writes
        // into tower extruders, and a shared one would carry that change into the record and other
        // instances.
        WipeTowerEntry tower = t.entry;
        tower.extruder = t.extruder ? std::make_shared<GCodeExtruder>(*t.extruder) : nullptr;
        tower.infill = t.infill.clone();
        made->towers.push_back(tower);
    }
    return made;
}

// Fields are copied one by one because a whole assignment would wipe out the slice range, insets
// and infills set earlier by BuildInstanceConfiguration. A new section value reaches the
// configuration only when a line is added here.
void SectionValues::copyInto(SlicerConfiguration& c) const {
    const SlicerConfiguration& s = values;
    c.travelConfs = s.travelConfs;

    c.platerTemperature = s.platerTemperature;
    c.fanSpeed = s.fanSpeed;
    c.layerStart = s.layerStart;
    c.layerEnd = s.layerEnd;
    c.homeOffsetX = s.homeOffsetX;
    c.homeOffsetY = s.homeOffsetY;
    c.homeOffsetZ = s.homeOffsetZ;
    c.sliceFromBed = s.sliceFromBed;
    c.avoidBurningPrintSurface = s.avoidBurningPrintSurface;
    c.dialect = s.dialect;
    c.resetExtruderLayer = s.resetExtruderLayer;
    c.resetExtruderToolChange = s.resetExtruderToolChange;
    c.hasIndividualObjects = s.hasIndividualObjects;
    c.XYPrecision = s.XYPrecision;
    c.ZPrecision = s.ZPrecision;
    c.EPrecision = s.EPrecision;
    c.verbose = s.verbose;

    c.coolingDebug = s.coolingDebug;
    c.minimumXYMoveSpeed = s.minimumXYMoveSpeed;
    c.minimumPrintSpeed = s.minimumPrintSpeed;
    c.thresholdSpeedLayerTime = s.thresholdSpeedLayerTime;
    c.speedOverrides = s.speedOverrides;
    c.maximumSpeed = s.maximumSpeed;
    c.thresholdFanLayerTime = s.thresholdFanLayerTime;
    c.fanOverrides = s.fanOverrides;
    c.fwdSliceSpeedSmoothing = s.fwdSliceSpeedSmoothing;
    c.fwdMaxSpeedRatio = s.fwdMaxSpeedRatio;
    c.bwdSliceSpeedSmoothing = s.bwdSliceSpeedSmoothing;
    c.bwdMaxSpeedRatio = s.bwdMaxSpeedRatio;

    c.MinimumPlannerSpeed = s.MinimumPlannerSpeed;
    c.MinimumFeedRate = s.MinimumFeedRate;
    c.Acceleration = s.Acceleration;
    c.MaxXYJerk = s.MaxXYJerk;
    c.MaxZJerk = s.MaxZJerk;
    c.MaxEJerk = s.MaxEJerk;
    c.MaxFeedRateX = s.MaxFeedRateX;
    c.MaxFeedRateY = s.MaxFeedRateY;
    c.MaxFeedRateZ = s.MaxFeedRateZ;
    c.MaxFeedRateE = s.MaxFeedRateE;
    c.MaxAccelerationX = s.MaxAccelerationX;
    c.MaxAccelerationY = s.MaxAccelerationY;
    c.MaxAccelerationZ = s.MaxAccelerationZ;
    c.MaxAccelerationE = s.MaxAccelerationE;
}

// Afterwards the instance has exactly this one configuration. The returned pointer stays owned by
// the project, and a later call for the same instance frees it.
SlicerConfiguration* BuildInstanceConfiguration(SlicerProject& project,
                                                SlicerProjectInstance& instance,
                                                const QuickEntryRecords& e, QuickRoad road) {
    dropConfigurations(project, instance);
    auto* c = new SlicerConfiguration();
    instance.configurations.push_back(c);
    project.configurations.push_back(c);

    // A limit that is switched off is stored as 0, whatever number the record still holds.
    c->sliceFrom = e.sliceFromOn ? e.sliceFrom : 0.0;
    c->sliceTo = e.sliceToOn ? e.sliceTo : 0.0;
    c->sliceInc = e.sliceInc;

    c->performPolygonsUnion = e.performPolygonsUnion;
    c->cleanDistance = e.cleanDistance;
    c->keepShellOnly = e.keepShellOnly;

    // A negative count gives an empty list; 3 insets of width 400 give {400, 400, 400}.
    c->insetExtrusionWidths.assign(static_cast<size_t>(std::max(e.insetsCount, 0)),
                                   saturatingCast<int32_t>(e.insetWidth));
    // The advanced list replaces the uniform widths, and only on the all-meshes road. Both vectors
    // grow together, so the same index in each describes one inset: the pair (0.4, 0.05) becomes
    // 400 and 50.
    if (road == QuickRoad::allMeshes && e.useAdvancedInsets) {
        c->insetExtrusionWidths.clear();
        c->insetExtrusionOverlaps.clear();
        c->advancedInset = true;
        for (const auto& [width, overlap] : e.advancedInsets) {
            c->insetExtrusionWidths.push_back(micrometres(width));
            c->insetExtrusionOverlaps.push_back(micrometres(overlap));
        }
    }

    c->cleanupMinimumLength = e.cleanupMinimumLength;
    c->cleanupMinimumArea = e.cleanupMinimumArea;
    c->miterLimit = e.miterLimit;
    c->downCount = e.downCount;
    c->upCount = e.upCount;
    c->vaseMode = e.vaseMode;

    buildPattern(e.infill, c->infillKind, c->infill);
    // With top and bottom merged, the top choice fills the shared pattern and e.bottom is not
    // read; the separate top and bottom fields stay as constructed. The advanced patterns below
    // follow the same rule.
    if (!e.mergeTopAndBottom) {
        buildPattern(e.top, c->topInfillKind, c->topInfill);
        buildPattern(e.bottom, c->bottomInfillKind, c->bottomInfill);
    } else {
        buildPattern(e.top, c->topBottomInfillKind, c->topBottomInfill);
    }

    c->advancedInfill = BuildAdvancedInfill(e.advancedInfill);
    if (!e.mergeTopAndBottom) {
        c->advancedTopInfill = BuildAdvancedInfill(e.advancedTop);
        c->advancedBottomInfill = BuildAdvancedInfill(e.advancedBottom);
    } else {
        c->advancedTopBottomInfill = BuildAdvancedInfill(e.advancedTop);
    }

    if (e.skirt) c->skirt = std::make_shared<SkirtConfiguration>(*e.skirt);
    if (e.brim) c->brim = std::make_shared<BrimConfiguration>(*e.brim);
    if (e.raft) c->raft = BuildRaft(*e.raft);
    c->support = BuildSupport(e.support, instance.supportGrid);
    c->wipeTowers = BuildWipeTowers(e.towers);

    // travel first: the print-order walk reads the phases' travel settings
    e.sections.copyInto(*c);
    // A prebuilt tree is cloned, so each configuration owns its nodes and the entry can serve the
    // next instance.
    if (e.scheduling.prebuilt)
        c->schedulingRoot.reset(e.scheduling.prebuilt->clone());
    else
        SetSchedulingConfiguration(*c, e.scheduling.items, e.scheduling.sources);
    // Must follow copyInto, which would overwrite both texts with the section's.
    if (road == QuickRoad::perMesh) {
        c->layerStart = e.layerStart;
        c->layerEnd = e.layerEnd;
    }
    return c;
}

// Every instance gets a configuration of its own from the same entry; null meshes and instances
// are skipped. Since the road is allMeshes, the entry's layerStart and layerEnd are not used.
void BuildQuickProject(SlicerProject& project, const QuickEntryRecords& entry) {
    project.releaseConfigurations();
    for (SlicerProjectMesh* mesh : project.meshes) {
        if (!mesh) continue;
        for (SlicerProjectInstance* instance : mesh->instances)
            if (instance)
                BuildInstanceConfiguration(project, *instance, entry, QuickRoad::allMeshes);
    }
}

namespace {

// An extruder reachable by two paths is visited twice, so visitors must tolerate a repeat, as
// inserting into a set or filling an empty name does.
void visitSelection(const ExtruderSelection& s, const std::function<void(GCodeExtruder&)>& visit) {
    if (s.infillExtruder) visit(*s.infillExtruder);
    for (const ExtruderList* list : {s.perimetersExtruder, s.advancedInfillExtruder})
        if (list)
            for (GCodeExtruder* e : *list)
                if (e) visit(*e);
}

void visitNode(const TravelOrderConfiguration& node, const std::function<void(GCodeExtruder&)>& visit) {
    visitSelection(node.extruders, visit);
    if (node.islandExtruders)
        for (const std::vector<ExtruderSelection>& row : *node.islandExtruders)
            for (const ExtruderSelection& s : row) visitSelection(s, visit);
    for (const TravelOrderConfiguration* child : node.children)
        if (child) visitNode(*child, visit);
}

// The set keeps a configuration shared by several instances from being handled twice. Null entries
// are removed once at the end, so visitExtruders can dereference without a test.
std::set<SlicerConfiguration*> meshConfigurations(const std::vector<SlicerProjectMesh*>& meshes) {
    std::set<SlicerConfiguration*> configurations;
    for (SlicerProjectMesh* mesh : meshes)
        if (mesh)
            for (SlicerProjectInstance* instance : mesh->instances)
                if (instance)
                    configurations.insert(instance->configurations.begin(),
                                          instance->configurations.end());
    configurations.erase(nullptr);
    return configurations;
}

// Unlike meshConfigurations it also takes the job's ownConfigurations; one found in both places is
// kept once.
std::set<SlicerConfiguration*> jobConfigurations(CommonSlicer& job) {
    std::set<SlicerConfiguration*> configurations(job.ownConfigurations.begin(), job.ownConfigurations.end());
    for (SlicerProjectMesh* mesh : job.meshes)
        if (mesh)
            for (SlicerProjectInstance* instance : mesh->instances)
                if (instance) configurations.insert(instance->configurations.begin(), instance->configurations.end());
    configurations.erase(nullptr);
    return configurations;
}

// Every extruder of the configurations, the towers' when `towers` is set.
void visitExtruders(const std::set<SlicerConfiguration*>& configurations, bool towers,
                    const std::function<void(GCodeExtruder&)>& visit) {
    for (SlicerConfiguration* c : configurations) {
        if (c->schedulingRoot) visitNode(*c->schedulingRoot, visit);
        for (const AdvancedInfillConfiguration* a :
             {c->advancedInfill.get(), c->advancedTopInfill.get(), c->advancedBottomInfill.get(),
              c->advancedTopBottomInfill.get()})
            if (a)
                for (const std::shared_ptr<GCodeExtruder>& e : a->extruders)
                    if (e) visit(*e);
        if (towers && c->wipeTowers)
            for (WipeTowerEntry& tower : c->wipeTowers->towers)
                if (tower.extruder) visit(*tower.extruder);
    }
}

}  // namespace

namespace {

// Towers are left out, so a tower's extruder cannot by itself make a job count as multi-tool.
// Extruders T0, T0 and one without a name give 1.
size_t toolsNamed(const std::set<SlicerConfiguration*>& configurations) {
    std::set<std::string> tools;
    visitExtruders(configurations, false, [&](GCodeExtruder& e) {
        if (!e.tool.empty()) tools.insert(e.tool);
    });
    return tools.size();
}

}  // namespace

bool PrintsWithSeveralTools(const std::vector<SlicerProjectMesh*>& meshes) {
    return toolsNamed(meshConfigurations(meshes)) > 1;
}

// The towers also go when no tool is named at all, a count of 0.
void DropTowersOfOneTool(CommonSlicer& job) {
    const std::set<SlicerConfiguration*> configurations = jobConfigurations(job);
    // a job printing with one tool never changes it: a tower would only waste filament
    if (toolsNamed(configurations) > 1) return;
    for (SlicerConfiguration* c : configurations) c->wipeTowers.reset();
}

// Works in three steps: tower extruders take the tool of their key, a single named tool (or T0)
// fills the remaining empty ones, and tower keys without a tool get it too. Extruders T1 and empty
// both end as T1; all empty end as T0; T0, T1 and empty stay as they are.
void NameEmptyTools(CommonSlicer& job) {
    const std::set<SlicerConfiguration*> configurations = jobConfigurations(job);
    // a tower serves the tool of its key: an extruder naming none prints it with that tool,
    // not with whichever tool printed before it (the change would then wait for the part)
    for (SlicerConfiguration* c : configurations)
        if (c->wipeTowers)
            for (WipeTowerEntry& tower : c->wipeTowers->towers)
                if (tower.extruder && tower.extruder->tool.empty() && !tower.id.tool.empty()) {
                    tower.extruder->tool = tower.id.tool;
                    if (tower.extruder->toolChange.empty())
                        tower.extruder->toolChange = tower.id.tool;
                }
    const auto visitAll = [&](const std::function<void(GCodeExtruder&)>& visit) {
        visitExtruders(configurations, true, visit);
    };
    // Gathered after the loop above, so tools taken from tower keys count as named.
    std::set<std::string> named;
    bool empty = false;
    visitAll([&](GCodeExtruder& e) {
        if (e.tool.empty())
            empty = true;
        else
            named.insert(e.tool);
    });
    // with several tools an empty one has no single meaning: it keeps following the tool before it
    if (!empty || named.size() > 1) return;
    // no tool named anywhere: the printer's first
    const std::string tool = named.empty() ? std::string("T0") : *named.begin();
    visitAll([&](GCodeExtruder& e) {
        if (e.tool.empty()) e.tool = tool;
    });
    // Reached only when some extruder had no tool and at most one tool was named; otherwise empty
    // keys stay empty.
    for (SlicerConfiguration* c : configurations)
        if (c->wipeTowers)
            for (WipeTowerEntry& tower : c->wipeTowers->towers)
                if (tower.id.tool.empty()) tower.id.tool = tool;
}

void FillCommonJob(CommonSlicer& job, SlicerProject& project, const JobWideValues& values,
                   ClipperLib::Paths bedPolygons, double bedMaxZ) {
    // handOver comes first because the two calls after it read the job's meshes and
    // configurations. Naming precedes dropping, as a tower may supply the only name: with an
    // unnamed extruder and a tower extruder for T1, both become T1, whereas dropping first would
    // lose the name and give T0.
    project.handOver(job);
    NameEmptyTools(job);
    DropTowersOfOneTool(job);
    job.gcodePrefix = values.gcodePrefix;
    job.gcodeSuffix = values.gcodeSuffix;
    job.homeOffsetX = values.homeOffsetX;
    job.homeOffsetY = values.homeOffsetY;
    job.homeOffsetZ = values.homeOffsetZ;
    job._bedPolygons = std::move(bedPolygons);
    job.bedMaxZ = bedMaxZ;
    job.printMode = values.mode.printMode;
    job.clearanceHeight = values.mode.heightClearance;
    job.clearance = values.mode.clearance;
}

void FillQuickJob(QuickSlicer& job, SlicerProject& project, QuickJobValues& values,
                  ClipperLib::Paths bedPolygons, double bedMaxZ) {
    JobWideValues common;
    common.gcodePrefix = values.gcodePrefix;
    common.gcodeSuffix = values.gcodeSuffix;
    common.homeOffsetX = values.form.homeOffsetX;
    common.homeOffsetY = values.form.homeOffsetY;
    common.homeOffsetZ = values.form.homeOffsetZ;
    common.mode = values.mode;
    FillCommonJob(job, project, common, std::move(bedPolygons), bedMaxZ);
    job.layerStartGCode = values.layerStartGCode;
    job.layerEndGCode = values.layerEndGCode;
    // Only a pointer into `values` is kept, unlike the texts copied above, so `values` must stay
    // alive and in place as long as the job uses its first-layer settings.
    job.firstLayer = &values.form.firstLayer;
}
