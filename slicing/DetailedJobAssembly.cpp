/*
 * Builds one slicing configuration per layer range, hands the job-wide values to a new job and
 * frees the project afterwards. AppendRangeConfiguration runs once per range in order and shares
 * state through the build object: range 0 leaves its skirt and brim there for later ranges, and
 * its offsets and G-code texts in the settings. FillDetailedJob then passes those settings on to
 * the common fill. ReleaseDetailedProject deletes the meshes before the project that lists them.
 */
#include "slicing/DetailedJobAssembly.h"

#include <utility>

#include "geometry/Log.h"
#include "slicing/AdvancedInfillConfiguration.h"
#include "slicing/SaturatingCast.h"
#include "slicing/Slicer.h"
#include "slicing/SlicerProject.h"
#include "slicing/SlicerProjectInstance.h"
#include "slicing/SlicerProjectMesh.h"
#include "slicing/SupportConfiguration.h"
#include "slicing/WipeTowerConfiguration.h"
#include "slicing/infill/InfillBase2D.h"

namespace {

// Micrometres from millimetres, truncated toward zero.
int32_t micrometres(double mm) { return saturatingCast<int32_t>(mm * 1000.0); }

}  // namespace

RangeFault AppendRangeConfiguration(DetailedInstanceBuild& build, const DetailedRangeRecords& r,
                                    size_t index)
{
    auto* c = new SlicerConfiguration();
    // Registered in both lists before anything can return, so a range stopped by a fault is not
    // leaked.
    build.instance.configurations.push_back(c);
    build.project.configurations.push_back(c);

    c->sliceFrom = r.sliceFrom;
    c->sliceTo = r.sliceTo;
    c->sliceInc = r.sliceInc;

    c->polygonDebug = r.polygonDebug;
    c->cleanDistance = r.cleanDistance;
    c->performPolygonsUnion = r.performPolygonsUnion;
    c->keepShellOnly = r.keepShellOnly;

    c->insetDebug = r.insetDebug;
    c->cleanupMinimumLength = r.cleanupMinimumLength;
    c->cleanupMinimumArea = r.cleanupMinimumArea;
    c->miterLimit = r.miterLimit;
    c->advancedInset = true;  // the entries decide, whatever the count says
    c->insetExtrusionWidths.clear();
    c->insetExtrusionOverlaps.clear();
    // Both lists grow together, so entry k of each describes the same inset. Values are cut, not
    // rounded: 0.4567 mm becomes 456.
    for (const auto& [width, overlap] : r.insets) {
        c->insetExtrusionWidths.push_back(micrometres(width));
        c->insetExtrusionOverlaps.push_back(micrometres(overlap));
    }
    // Only logged: the build goes on with both inset lists empty and reports no fault for it.
    if (r.insets.empty())
        SLOG_ERROR(Slicing) << "SetSlicerConfigurationFromGUI"
                            << " Error at least an inset is needed ";

    c->skinDebug = r.skinDebug;
    c->vaseMode = r.vaseMode;
    c->downCount = r.downCount;
    c->upCount = r.upCount;

    r.infill.copyTo(c->infillKind, c->infill);
    // When top and bottom are merged, the top records fill the shared fields, the bottom records
    // are ignored and the separate top and bottom fields keep their initial values.
    if (!r.mergeTopAndBottom) {
        r.top.copyTo(c->topInfillKind, c->topInfill);
        r.bottom.copyTo(c->bottomInfillKind, c->bottomInfill);
        c->advancedInfill = BuildAdvancedInfill(r.advancedInfill);
        c->advancedTopInfill = BuildAdvancedInfill(r.advancedTop);
        c->advancedBottomInfill = BuildAdvancedInfill(r.advancedBottom);
    } else {
        r.top.copyTo(c->topBottomInfillKind, c->topBottomInfill);
        c->advancedInfill = BuildAdvancedInfill(r.advancedInfill);
        c->advancedTopBottomInfill = BuildAdvancedInfill(r.advancedTop);
    }

    // a skirt or brim starts in the first range and spreads to the ranges without one
    if (r.skirt) {
        // Each configuration gets its own copy, so changing one range's skirt leaves the others
        // alone. If range 0 has a skirt, range 1 without one receives a copy and range 2 with its
        // own keeps it; if range 0 has none, a skirt in range 2 is a fault. The build object must
        // be new for each instance, or an old skirt would spread into range 0.
        c->skirt = std::make_shared<SkirtConfiguration>(*r.skirt);
        if (index == 0) {
            build.firstSkirt = r.skirt;
        } else if (!build.firstSkirt) {
            SLOG_ERROR(Slicing) << "SetSlicerConfigurationFromGUI"
                                << " Error Skirt index not defined in first layer range ";
            return RangeFault::skirtOutsideFirstRange;
        }
    } else if (build.firstSkirt) {
        SLOG_INFO(Slicing) << "SetSlicerConfigurationFromGUI"
                           << " Info: Skirt defined in first layer range, propagating ";
        c->skirt = std::make_shared<SkirtConfiguration>(*build.firstSkirt);
    }
    // Same rule as the skirt but independent of it; a skirt fault returns earlier, so a brim fault
    // in the same range is not reported.
    if (r.brim) {
        c->brim = std::make_shared<BrimConfiguration>(*r.brim);
        if (index == 0) {
            build.firstBrim = r.brim;
        } else if (!build.firstBrim) {
            SLOG_ERROR(Slicing) << "SetSlicerConfigurationFromGUI"
                                << " Error Brim index not defined in first layer range ";
            return RangeFault::brimOutsideFirstRange;
        }
    } else if (build.firstBrim) {
        SLOG_INFO(Slicing) << "SetSlicerConfigurationFromGUI"
                           << " Info: Brim defined in first layer range, propagating ";
        c->brim = std::make_shared<BrimConfiguration>(*build.firstBrim);
    }

    if (r.raft)
        c->raft = BuildRaft(*r.raft);
    if (r.support)
        c->support = BuildSupport(*r.support, build.instance.supportGrid);
    c->wipeTowers = BuildWipeTowers(build.towers);

    // travel first: the print-order walk reads the phases' travel settings
    r.sections.copyInto(*c);
    SetSchedulingConfiguration(*c, r.scheduling, r.schedulingSources);

    DetailedJobSettings& s = build.settings;
    // The home offsets are read from c, not from r, so this has to stay after the calls that fill
    // c.
    if (index == 0) {
        s.gcodePrefix = build.gcodePrefix;
        s.gcodeSuffix = build.gcodeSuffix;
        s.homeOffsetX = c->homeOffsetX;
        s.homeOffsetY = c->homeOffsetY;
        s.homeOffsetZ = c->homeOffsetZ;
    }
    // By now the configuration is filled and range 0's values are taken; the settings keep their
    // previous print mode.
    if (!r.printMode)
        return RangeFault::noPrintMode;
    // Every range overwrites the mode, so the last one decides for the whole job. A continuous
    // range leaves the clearances as they were: after a sequential range with 25 mm, the 25 stays
    // beside the continuous mode.
    s.printMode = r.printMode->printMode;
    // both sequential modes print part after part under the head's clearances
    if (s.printMode != PrintModeContinuousSlices) {
        s.heightClearance = r.printMode->heightClearance;
        s.clearance = r.printMode->clearance;
    }
    return RangeFault::none;
}

void FillDetailedJob(Slicer& job, SlicerProject& project, const DetailedJobSettings& settings,
                     ClipperLib::Paths bedPolygons, double bedMaxZ)
{
    JobWideValues common;
    common.gcodePrefix = settings.gcodePrefix;
    common.gcodeSuffix = settings.gcodeSuffix;
    common.homeOffsetX = settings.homeOffsetX;
    common.homeOffsetY = settings.homeOffsetY;
    common.homeOffsetZ = settings.homeOffsetZ;
    common.mode.printMode = settings.printMode;
    common.mode.heightClearance = settings.heightClearance;
    common.mode.clearance = settings.clearance;
    // The settings are only copied from and can serve another launch; the bed outline is moved on.
    FillCommonJob(job, project, common, std::move(bedPolygons), bedMaxZ);
}

void ReleaseDetailedProject(SlicerProject*& project)
{
    if (project == nullptr)
        return;
    for (SlicerProjectMesh* mesh : project->meshes)
        delete mesh;
    // Emptied before the delete so that the project is not destroyed while still listing freed
    // meshes.
    project->meshes.clear();
    delete project;  // with the configurations it still owns
    // Clears the caller's own pointer, so a second call returns at the null test.
    project = nullptr;
}
