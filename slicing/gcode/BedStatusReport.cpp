// The bed and Z-axis report before the multi-material step, and the move of the slices
// down to the bed (or the raft top) after cooling. Both see the heights the slices will
// be printed at.
#include "slicing/gcode/BedStatusReport.h"

#include <cmath>

#include <QCoreApplication>

#include "geometry/Log.h"
#include "slicing/CommonSlicer.h"
#include "slicing/JobSteps.h"
#include "slicing/MultiMaterialRecord.h"
#include "slicing/SliceLayer.h"
#include "slicing/SlicerConfiguration.h"
#include "slicing/SlicingReport.h"
#include "slicing/supports/SupportSlices.h"
#include "slicing/supports/BrimGenerator.h"
#include "slicing/supports/RaftGenerator.h"
#include "slicing/supports/SkirtGenerator.h"

namespace {

std::string tr(const char* text)
{
    return QCoreApplication::translate("QObject", text).toStdString();
}

bool sliceFromBed(const SliceLayer* slice)
{
    return slice->configuration && slice->configuration->sliceFromBed;
}

// Every path set the slice prints that must stay on the bed, in the order the union adds them.
template <class Visit>
void forEachPrintedSet(const SliceLayer& slice, Visit&& visit)
{
    for (const TravelOrderPath& set : slice.islands.insets)
        visit(set.paths);
    for (const SupportSlices* record :
         {slice.bedSupports, slice.objectSupports, slice.bedSupports2, slice.bedSupports3,
          slice.objectSupports2, slice.objectSupports3})
        if (record)
            for (const TravelOrderPath& set : record->support)
                visit(set.paths);
    if (slice.skirt)
        for (const TravelOrderPath& set : slice.skirt->output)
            visit(set.paths);
    if (slice.brim)
        for (const TravelOrderPath& set : slice.brim->rings)
            visit(set.paths);
    // a raft slice prints its rings and infill: they must stay on the bed too
    if (slice.raft) {
        if (slice.raft->perimeterRings)
            for (const TravelOrderPath& set : *slice.raft->perimeterRings)
                visit(set.paths);
        visit(slice.raft->thickInfillPaths.paths);
        visit(slice.raft->thinInfillPaths.paths);
    }
    if (const MultiMaterialRecord* towers = slice.multiMaterial) {
        for (const ClipperLib::Paths& footprint : towers->footprints)
            visit(footprint);
        for (const std::vector<ClipperLib::Paths>& rings : towers->insets)
            for (const ClipperLib::Paths& ring : rings)
                visit(ring);
        for (const ClipperLib::Paths& infill : towers->infills)
            visit(infill);
    }
}

// A bed outline of one convex polygon, for the quick test of a slice well inside it.
struct ConvexBed {
    const ClipperLib::Path* outline = nullptr; // null: the bed is not one convex polygon
    double sign = 1.0;                         // -1 for a clockwise outline

    explicit ConvexBed(const ClipperLib::Paths& bed)
    {
        if (bed.size() != 1 || bed[0].size() < 3)
            return;
        const ClipperLib::Path& p = bed[0];
        int turns = 0;
        for (size_t i = 0; i < p.size(); ++i) {
            const ClipperLib::IntPoint& a = p[i];
            const ClipperLib::IntPoint& b = p[(i + 1) % p.size()];
            const ClipperLib::IntPoint& c = p[(i + 2) % p.size()];
            const double cross = double(b.X - a.X) * double(c.Y - b.Y) -
                                 double(b.Y - a.Y) * double(c.X - b.X);
            const int turn = cross > 0 ? 1 : (cross < 0 ? -1 : 0);
            if (turn != 0 && turns != 0 && turn != turns)
                return;
            if (turn != 0)
                turns = turn;
        }
        if (turns == 0)
            return;
        outline = &p;
        sign = double(turns);
    }

    // Whether `q` lies at least two micrometres inside every edge: a union of polygons
    // with such corners, its crossings rounded to the grid, stays inside the outline.
    bool wellInside(const ClipperLib::IntPoint& q) const
    {
        const ClipperLib::Path& p = *outline;
        for (size_t i = 0; i < p.size(); ++i) {
            const ClipperLib::IntPoint& a = p[i];
            const ClipperLib::IntPoint& b = p[(i + 1) % p.size()];
            const double ex = double(b.X - a.X), ey = double(b.Y - a.Y);
            const double cross = ex * double(q.Y - a.Y) - ey * double(q.X - a.X);
            if (sign * cross < 2.0 * std::sqrt(ex * ex + ey * ey))
                return false;
        }
        return true;
    }
};

// True when something the slice prints lies outside the bed outline. Only a slice with a
// corner near or past the edge of a convex bed, or on any other bed, needs the clipping.
bool leavesBed(const CommonSlicer& job, const SliceLayer& slice, const ClipperLib::Paths& bed,
               const ConvexBed& convex)
{
    if (convex.outline) {
        bool inside = true;
        forEachPrintedSet(slice, [&](const ClipperLib::Paths& set) {
            for (const ClipperLib::Path& path : set)
                for (const ClipperLib::IntPoint& q : path)
                    if (inside && !convex.wellInside(q))
                        inside = false;
        });
        if (inside)
            return false;
    }
    ClipperLib::Paths printed;
    unionSlicePolygons(job, slice, printed);
    ClipperLib::Clipper clipper;
    clipper.AddPaths(printed, ClipperLib::ptSubject, true);
    clipper.AddPaths(bed, ClipperLib::ptClip, true);
    ClipperLib::Paths outside;
    clipper.Execute(ClipperLib::ctDifference, outside, ClipperLib::pftEvenOdd,
                    ClipperLib::pftEvenOdd);
    return !outside.empty();
}

} // namespace

void unionSlicePolygons(const CommonSlicer&, const SliceLayer& slice, ClipperLib::Paths& out)
{
    ClipperLib::Clipper clipper;
    forEachPrintedSet(slice, [&clipper](const ClipperLib::Paths& set) {
        clipper.AddPaths(set, ClipperLib::ptSubject, true);
    });
    out.clear();
    clipper.Execute(ClipperLib::ctUnion, out, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
}

std::vector<double> sliceFromBedShifts(const CommonSlicer& job, bool log)
{
    const size_t instances = job.slices.size();
    std::vector<double> top(instances, 0.0);
    for (size_t g = 0; g < instances; ++g) {
        if (g < job.raftSlices.size() && !job.raftSlices[g].empty())
            top[g] = job.raftSlices[g].back()->accZHeight;
        if (log)
            SLOG_DEBUG(GCode) << "GCodeSliceFromBed" << " raft_instances[" << g << "] = " << top[g];
    }
    std::vector<double> shift(instances, 0.0);
    for (size_t g = 0; g < instances; ++g) {
        const SliceTable& table = job.slices[g];
        if (table.empty() || table[0]->insertedByMerger)
            continue;
        const SliceLayer* first = table[0];
        const bool moves = sliceFromBed(first);
        if (moves)
            shift[g] = (first->zHeight - first->accZHeight) + top[g];
        if (log)
            SLOG_DEBUG(GCode) << "GCodeSliceFromBed" << " mesh_instances[" << g
                              << "] = " << (moves ? -first->accZHeight : 0.0);
    }
    return shift;
}

void BedStatusReport(CommonSlicer& job, SlicingReport* report)
{
    const ClipperLib::Paths bed = job._bedPolygons;
    if (bed.empty()) {
        SLOG_WARNING(GCode) << "BedStatusReport" << " empty _bedPolygons ";
        return;
    }
    const std::string zText = tr("<h3>Printing outside the Z axis</h3>, please resize the mesh "
                                 "or stop at a Z Height to avoid to damage your printer.");
    const std::string bedText = tr(
        "<h3>Printing outside of the Bed</h3>, please either change: <ul> <li> the "
        "placement,</li> <li>the scale,</li> <li>supports cone parameters,</li> <li>raft "
        "parameters</li> <li>brim parameters,</li> <li>skirt parameters</li>, <li>raft "
        "parameter</li> </ul> to avoid to damage your printer.");

    std::string text;
    // the heights the slices will be printed at, once moved down to the bed
    const std::vector<double> shift = sliceFromBedShifts(job, false);
    for (size_t g = 0; g < job.slices.size(); ++g)
        for (const SliceLayer* slice : job.slices[g]) {
            const double printedTop =
                slice->insertedByMerger ? slice->accZHeight : slice->accZHeight + shift[g];
            if (printedTop > job.bedMaxZ) {
                text += zText;
                break;
            }
        }
    const ConvexBed convex(bed);
    for (const std::vector<SliceTable>* tables : {&job.raftSlices, &job.slices})
        for (const SliceTable& table : *tables)
            for (const SliceLayer* slice : table)
                if (leavesBed(job, *slice, bed, convex)) {
                    text += bedText;
                    break;
                }
    if (report)
        report->appendCritical(text);
}

void GCodeSliceFromBed(CommonSlicer& job, std::vector<SlicerProjectMesh*>&)
{
    const std::vector<double> shift = sliceFromBedShifts(job, true);
    // every real slice of an instance moves by the same amount, whatever its own range
    // says, so that ranges which differ cannot tear the instance apart
    for (size_t g = 0; g < job.slices.size(); ++g) {
        if (shift[g] == 0.0)
            continue;
        for (SliceLayer* slice : job.slices[g])
            if (!slice->insertedByMerger)
                slice->accZHeight = shift[g] + slice->accZHeight;
    }
}
