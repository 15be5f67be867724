// The bed and Z-axis report before the multi-material step, and the move of the slices
// down to the bed (or the raft top) after cooling. Both see the heights the slices will
// be printed at.
#include "slicing/gcode/BedStatusReport.h"

#include <iostream>

#include <QCoreApplication>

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

void addSets(ClipperLib::Clipper& clipper, const std::vector<TravelOrderPath>& sets)
{
    for (const TravelOrderPath& set : sets)
        clipper.AddPaths(set.paths, ClipperLib::ptSubject, true);
}

bool sliceFromBed(const SliceLayer* slice)
{
    return slice->configuration && slice->configuration->gcode.sliceFromBed;
}

// True when something the slice prints lies outside the bed outline.
bool leavesBed(const CommonSlicer& job, const SliceLayer& slice, const ClipperLib::Paths& bed)
{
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
    addSets(clipper, slice.islands.insets);
    for (const SupportSlices* record :
         {slice.bedSupports, slice.objectSupports, slice.bedSupports2, slice.bedSupports3,
          slice.objectSupports2, slice.objectSupports3})
        if (record)
            addSets(clipper, record->support);
    if (slice.skirt)
        addSets(clipper, slice.skirt->output);
    if (slice.brim)
        addSets(clipper, slice.brim->rings);
    // a raft slice prints its rings and infill: they must stay on the bed too
    if (slice.raft) {
        if (slice.raft->perimeterRings)
            addSets(clipper, *slice.raft->perimeterRings);
        clipper.AddPaths(slice.raft->thickInfillPaths.paths, ClipperLib::ptSubject, true);
        clipper.AddPaths(slice.raft->thinInfillPaths.paths, ClipperLib::ptSubject, true);
    }
    if (const MultiMaterialRecord* towers = slice.multiMaterial) {
        for (const ClipperLib::Paths& footprint : towers->footprints)
            clipper.AddPaths(footprint, ClipperLib::ptSubject, true);
        for (const std::vector<ClipperLib::Paths>& rings : towers->insets)
            for (const ClipperLib::Paths& ring : rings)
                clipper.AddPaths(ring, ClipperLib::ptSubject, true);
        for (const ClipperLib::Paths& infill : towers->infills)
            clipper.AddPaths(infill, ClipperLib::ptSubject, true);
    }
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
            std::cout << "GCodeSliceFromBed" << " raft_instances[" << g << "] = " << top[g]
                      << std::endl;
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
            std::cout << "GCodeSliceFromBed" << " mesh_instances[" << g
                      << "] = " << (moves ? -first->accZHeight : 0.0) << std::endl;
    }
    return shift;
}

void BedStatusReport(CommonSlicer& job, SlicingReport* report)
{
    const ClipperLib::Paths bed = job._bedPolygons;
    if (bed.empty()) {
        std::cout << "BedStatusReport" << " empty _bedPolygons " << std::endl;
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
    for (const std::vector<SliceTable>* tables : {&job.raftSlices, &job.slices})
        for (const SliceTable& table : *tables)
            for (const SliceLayer* slice : table)
                if (leavesBed(job, *slice, bed)) {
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
