// The insets step of the job: rings for every slice, then the inset and overlap report.
#include "slicing/CommonSlicer.h"
#include "geometry/ParallelThresholds.h"
#include "geometry/PerfTimer.h"
#include "slicing/SliceLayer.h"
#include "slicing/SlicerConfiguration.h"
#include "slicing/SlicerProjectInstance.h"
#include "slicing/SlicerProjectMesh.h"
#include "slicing/SlicingProgressBar.h"
#include "slicing/SlicingReport.h"

#include <QCoreApplication>

#include <string>

using ClipperLib::Paths;

namespace {

// Looks the text up in the "CommonSlicer" translation context; a text without a translation comes
// back unchanged.
std::string tr(const char* text)
{
    return QCoreApplication::translate("CommonSlicer", text).toStdString();
}

// Runs on several threads at once, one slice each, so it writes only into the slice it is given. A
// slice without a configuration returns early with its islands untouched.
void computeSliceInsets(SliceLayer& slice, uint32_t instanceIndex, uint32_t sliceIndex)
{
    SliceIslands& islands = slice.islands;
    if (!slice.configuration)
        return; // a slice without a layer range has no settings to work with
    const SlicerConfiguration& settings = *slice.configuration;
    // computeInsets receives only the contours as an argument, so the settings have to be in the
    // islands' fields before the call.
    islands.extrusionWidths = settings.insetExtrusionWidths;
    islands.count = static_cast<int32_t>(settings.insetExtrusionWidths.size());
    islands.cleanupMinimumLength = settings.cleanupMinimumLength;
    islands.cleanupMinimumArea = settings.cleanupMinimumArea;
    islands.miterLimit = settings.miterLimit;
    islands.advancedInset = settings.advancedInset;
    islands.extrusionOverlaps = settings.insetExtrusionOverlaps;

    islands.computeInsets(slice.contours.closedPolygons);

    if (settings.insetDebug) {
        islands.writeSvg("output/PolygonInsets", instanceIndex, sliceIndex,
                         slice.contours.closedPolygons);
        islands.writeInsetCode("output/PolygonInsets", instanceIndex, sliceIndex,
                               slice.contours.closedPolygons);
    }
    // read only by the rings above and their pictures: not kept to the end of the job
    ClipperLib::Paths().swap(islands.outerInsetLine);
}

// Both slices must have at least one inset, because insets[0] is read without a check; examinable
// is the guard for that. Only a shared area counts. With the even-odd rule a ring inside another
// is a hole whatever its direction, so an object standing in the hole of another one gives no
// intersection.
bool firstRingsIntersect(const SliceLayer& a, const SliceLayer& b)
{
    ClipperLib::Clipper clipper;
    clipper.AddPaths(a.islands.insets[0].paths, ClipperLib::ptSubject, true);
    clipper.AddPaths(b.islands.insets[0].paths, ClipperLib::ptClip, true);
    Paths intersection;
    clipper.Execute(ClipperLib::ctIntersection, intersection, ClipperLib::pftEvenOdd,
                    ClipperLib::pftEvenOdd);
    return !intersection.empty();
}

bool examinable(const SliceLayer* slice)
{
    return slice && !slice->islands.insetIssue && !slice->islands.insets.empty();
}

} // namespace

void CommonSlicer::runInsets(SlicingStatusBar* statusBar, SlicingProgressBar* progressBar,
                             SlicingReport* report)
{
    showProgress(statusBar, "Insets", false);
    // Has to come before the report, which reads the insetIssue flags and the rings computed here.
    computeAllInsets();
    showProgress(statusBar, "Insets", true);
    setProgress(progressBar, 4);
    if (report)
        reportInsetIssues(report);
}

void CommonSlicer::computeAllInsets()
{
    PerfTimer timer("Insets");
    // Position in slices, counted on across all meshes: with two instances in the first mesh, the
    // first instance of the second mesh is 2. It advances on a skipped instance too, so the
    // numbering stays in step.
    uint32_t flat = 0;
    for (SlicerProjectMesh* mesh : meshes)
        for (size_t i = 0; i < mesh->instances.size(); ++i, ++flat) {
            if (flat >= slices.size())
                continue;
            SliceTable& table = slices[flat];
            const int count = static_cast<int>(table.size());
            // Slices are independent and their costs differ, hence dynamic. Below
            // kParallelOffsetPointsFrom contour points the fork costs more than the work.
#pragma omp parallel for schedule(dynamic, 1) if (contourPointsReach(table, kParallelOffsetPointsFrom))
            for (int s = 0; s < count; ++s)
                if (table[s])
                    computeSliceInsets(*table[s], flat, static_cast<uint32_t>(s));
        }
    stepTimings.push_back(timer.stop());
}

void CommonSlicer::reportInsetIssues(SlicingReport* report)
{
    if (!report)
        return;
    // Collected apart from the heading, so that the heading appears only when at least one slice
    // has an issue. The message names the mesh and the instance within it, not the flat index.
    std::string paragraphs;
    uint32_t flat = 0;
    for (size_t m = 0; m < meshes.size(); ++m)
        for (size_t i = 0; i < meshes[m]->instances.size(); ++i, ++flat) {
            if (flat >= slices.size())
                continue;
            const SliceTable& table = slices[flat];
            for (size_t s = 0; s < table.size(); ++s)
                if (table[s] && table[s]->islands.insetIssue)
                    paragraphs += tr("<h3>Inset issue") + tr("Meshes[") + std::to_string(m) +
                                  tr("][") + std::to_string(i) + tr("]") + "<br>" + "Slices[" +
                                  std::to_string(s) + tr("]") +
                                  tr("Empty insets with existing closed polygons </h3>");
        }
    std::string text;
    if (!paragraphs.empty())
        text = tr("<h1> No inset has been found on at least a slice on a mesh </h1> <h2> Please "
                  "check provided files for wall thickness, check your extrusion width on "
                  "insets and thin wall parameters. </h2> \n") +
               paragraphs;

    // Overlap check between instances, level by level from the bottom.
    const size_t n = std::min<size_t>(slices.size(), getNumberOfMeshInstances());
    // Fewer than two instances leave no pair to compare.
    bool done = n < 2;
    for (size_t level = 0; !done; ++level) {
        bool examined = false;
        // Result of the pair examined last on this level; pairs skipped for height leave it as it
        // is.
        bool lastHit = false;
        for (size_t i = 0; i + 1 < n && !done; ++i)
            for (size_t j = i + 1; j < n; ++j) {
                // Tables may differ in height; a pair is compared only up to the lower of the two.
                if (level >= slices[i].size() || level >= slices[j].size())
                    continue;
                examined = true;
                const SliceLayer* a = slices[i][level];
                const SliceLayer* b = slices[j][level];
                // The order matters: both examinable checks must pass before the first rings are
                // read.
                lastHit = examinable(a) && examinable(b) && firstRingsIntersect(*a, *b);
                if (!lastHit)
                    continue;
                text += tr("<h3>Mesh to Mesh intersection issue, please check your placement </h3>");
                if (i == n - 2)
                    done = true;
                break; // on with the next first instance
            }
        // Ends when no two tables reach this level, or when the last pair examined overlapped.
        // With three instances, a hit of 0 and 1 followed by a miss of 1 and 2 goes on to the next
        // level.
        if (!examined || lastHit)
            done = true;
    }

    // Called even when nothing was found, then with an empty text.
    report->appendCritical(text);
}
