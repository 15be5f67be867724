/*
 * Joins each slice's segments into closed contours and stores them in the slice.
 * runPolygonsExtraction calls extractPolygons for one instance after another; within an instance
 * the slices may run in parallel, each iteration writing only to its own slice and log hold.
 * Segments are freed slice by slice, but the parts' geometry only once all instances are done, as
 * assembly still reads it.
 */
#include "slicing/PolygonsExtraction.h"

#include "geometry/OptimizedMesh.h"
#include "geometry/ParallelThresholds.h"
#include "slicing/CommonSlicer.h"
#include "geometry/Log.h"
#include "geometry/PerfTimer.h"
#include "slicing/SliceLayer.h"
#include "slicing/SlicerConfiguration.h"
#include "slicing/SlicerProjectInstance.h"
#include "slicing/SlicerProjectMesh.h"
#include "slicing/SlicingReports.h"

void extractPolygons(CommonSlicer& job, uint32_t instanceIndex, SlicerProjectInstance* instance) {
    // A missing instance, or an index without a slice table, is passed over without error.
    if (!instance || instanceIndex >= job.slices.size()) return;
    SliceTable& table = job.slices[instanceIndex];
    const SlicerConfiguration defaults;
    const int64_t count = static_cast<int64_t>(table.size());
    // Every slice is assembled from its own segments only (the faces' lists are only
    // read), so the slices go in parallel; their costs differ a lot, hence dynamic. Below
    // kParallelSegmentsFrom segments the fork costs more than the work.
    int64_t segments = 0;
    for (const SliceLayer* slice : table)
        if (slice)
            for (const SegmentTable* t : slice->segmentTables) segments += int64_t(t->size());
    std::vector<LogHold> traces(static_cast<size_t>(count));  // the polygon debug lines
#pragma omp parallel for schedule(dynamic, 1) if (segments >= kParallelSegmentsFrom)
    for (int64_t j = 0; j < count; ++j) {
        SliceLayer* slice = table[j];
        if (!slice) continue;
        const LogHold::Scope trace(traces[size_t(j)]);
        const SlicerConfiguration& settings =
            slice->configuration ? *slice->configuration : defaults;
        // The slice's contours get the settings as well as each part's, because union and shell
        // reduction run on the merged result below.
        SliceContours& contours = slice->contours;
        contours.cleanDistance = settings.cleanDistance;
        contours.performPolygonsUnion = settings.performPolygonsUnion;
        contours.keepShellOnly = settings.keepShellOnly;
        const uint32_t sliceIndex = static_cast<uint32_t>(j);
        for (size_t k = 0; k < slice->segmentTables.size(); ++k) {
            // Table k belongs to part k; a table without a part is skipped.
            const OptimizedMesh* part = k < instance->parts.size() ? instance->parts[k] : nullptr;
            SegmentTable* segments = slice->segmentTables[k];
            if (!part || !segments) continue;
            SliceContours partContours;
            partContours.cleanDistance = settings.cleanDistance;
            partContours.performPolygonsUnion = settings.performPolygonsUnion;
            partContours.keepShellOnly = settings.keepShellOnly;
            partContours.assemble(settings.polygonDebug, *segments, *part, sliceIndex);
            if (settings.polygonDebug)
                partContours.writeSvg("output/Polygon", instanceIndex, static_cast<uint32_t>(k),
                                      sliceIndex);
            // Only the closed polygons and the open-polygon flag outlive partContours.
            for (ClipperLib::Path& polygon : partContours.closedPolygons)
                contours.closedPolygons.push_back(std::move(polygon));
            if (partContours.openPolygonIssue) contours.openPolygonIssue = true;
        }
        // Union comes before the shell reduction, which then works on outlines merged across parts
        // when both are asked for.
        if (contours.performPolygonsUnion) contours.unionPolygons();
        if (contours.keepShellOnly) contours.applyKeepShellOnly();
        slice->releaseSegments();
    }
    // Called after the loop, back on one thread.
    releaseAll(traces);
}

void CommonSlicer::runPolygonsExtraction(SlicingStatusBar* statusBar,
                                         SlicingProgressBar* progressBar, SlicingReport* report) {
    PerfTimer timer("Polygon");
    showProgress(statusBar, "Polygons extraction", false);
    uint32_t flat = 0;
    // `flat` must number the instances in the order of job.slices: two meshes with 2 and 1
    // instances take 0, 1 and 2.
    for (SlicerProjectMesh* mesh : meshes)
        for (SlicerProjectInstance* instance : mesh->instances)
            extractPolygons(*this, flat++, instance);
    // The contours are assembled: of the parts, the infill reads only their boxes.
    for (SlicerProjectMesh* mesh : meshes)
        for (SlicerProjectInstance* instance : mesh->instances)
            for (OptimizedMesh* part : instance->parts)
                if (part) part->releaseGeometry();
    stepTimings.push_back(timer.stop());
    showProgress(statusBar, "Polygons extraction", true);
    setProgress(progressBar, 3);
    // The report is optional and is filled only after every instance has been through
    // extractPolygons.
    if (report) polygonIssueReport(*this, report);
}
