// The writers of the two sequential print modes: bands of layers instance after instance
// into one file, or one file per instance.
#include "slicing/gcode/SequentialFileWriters.h"

#include <algorithm>
#include <cmath>
#include <iostream>

#include <QCoreApplication>

#include "slicing/CommonSlicer.h"
#include "slicing/SliceLayer.h"
#include "slicing/SlicingReport.h"
#include "slicing/gcode/GCodeExport.h"
#include "slicing/gcode/GCodeFormat.h"
#include "slicing/gcode/GCodePrimitives.h"
#include "slicing/travel/TravelTSP.h"

namespace {

std::string tr(const char* text)
{
    return QCoreApplication::translate("QObject", text).toStdString();
}

const SliceLayer* firstSliceOf(const CommonSlicer& job)
{
    for (const std::vector<SliceTable>* tables : {&job.raftSlices, &job.slices})
        for (const SliceTable& t : *tables)
            for (const SliceLayer* s : t)
                if (s)
                    return s;
    return nullptr;
}

GCodeExtruder& currentExtruder(SliceGCodes& g)
{
    if (g.state.currentTool && g.state.currentTool->extruder)
        return *g.state.currentTool->extruder;
    return g.extruder;
}

// Where the slice's first path begins: the first step after the start of its first tour.
bool firstPoint(const SliceLayer& slice, ClipperLib::IntPoint& point)
{
    for (const TravelTSP* tour : slice.travelOrder.allTours())
        if (tour && tour->order.size() >= 2) {
            const int32_t k = tour->order[1];
            if (k >= 0 && static_cast<size_t>(k) < tour->points.size()) {
                point = tour->points[static_cast<size_t>(k)];
                return true;
            }
        }
    return false;
}

// The move to the slice's own height. A slice lower than where the nozzle is (the end of
// the slice written before, perhaps over another instance) is first reached at that
// height, and only then lowered.
std::string moveToSliceHeight(SliceGCodes& g, const SliceLayer& slice, const SliceGCodes* previous)
{
    GCodeExtruder& e = currentExtruder(g);
    std::string text;
    const int64_t target = nearestMicron(slice.accZHeight * 1000.0);
    ClipperLib::IntPoint first;
    if (previous && target < previous->state.z && firstPoint(slice, first)) {
        g.state.z = previous->state.z;
        g.state.feedRate = static_cast<int32_t>(e.moveSpeed);
        text += formatText("G0 F%d X%.*f Y%.*f\n", g.state.feedRate, g.XYPrecision,
                           writtenX(g, e, first.X), g.XYPrecision, writtenY(g, e, first.Y));
        g.state.x = first.X;
        g.state.y = first.Y;
    }
    return text + moveAbsoluteZ(g, slice.accZHeight, e);
}

std::string heightsText(const SliceLayer& s)
{
    return "heights[" + generalNumber(s.zHeight) + ";" + generalNumber(s.accZHeight) + "]\n";
}

// One section (raft or slices) of the partial sequential layout; `bandStartZ` is the Z
// the section starts from and becomes the highest Z its last band ended at.
void writeBands(CommonSlicer& job, GCodeOutput& out, GCodeFileState& f, bool raft,
                uint64_t bandSize, int64_t& bandStartZ)
{
    const char* tag = "GCodeWriteFile_PartialSequentialMeshes";
    std::vector<SliceTable>& tables = raft ? job.raftSlices : job.slices;
    for (uint64_t from = 0;; from += bandSize) {
        const uint64_t to = from + bandSize;
        bool anyInstance = false;
        int64_t highest = bandStartZ;
        for (uint32_t i = 0; i < tables.size(); ++i) {
            SliceTable& table = tables[i];
            const uint64_t n = table.size();
            if (raft && n > 0)
                out.write(";Start Raft Slices (" + std::to_string(n) + ")\n");
            if (from >= n)
                continue;
            anyInstance = true;
            do {
                if (f.toolChangeRequested) {
                    f.toolChangeRequested = false;
                    if (f.schedule && f.schedule->active)
                        f.schedule->roundTool.clear();
                }
                f.startZ = bandStartZ;
                for (uint64_t L = from; L < to && L < n; ++L) {
                    SliceLayer* s = table[L];
                    if (!s)
                        continue;
                    const uint32_t layer = static_cast<uint32_t>(L);
                    std::string block = sliceHeaderLine(true, raft, layer, i, *s);
                    if (s->GCodes.hasIndividualObjects)
                        block += "M486 S" + std::to_string(i) + "\n";
                    if (!raft)
                        block += "\n";
                    f.extrusionResetPending = true;
                    f.layerChangePending = true;
                    const SliceGCodes* previous = f.previous;
                    block += emitSlice(f, *s, layer, tag, [&](SliceGCodes& g) {
                        return moveToSliceHeight(g, *s, previous);
                    });
                    block += sliceHeaderLine(false, raft, layer, i, *s);
                    out.write(block);
                    if (raft) {
                        s->GCodes.state.currentTool = f.lastToolState;
                        f.previous = &s->GCodes;
                    } else {
                        sliceWritten(f, *s);
                    }
                    f.startZ = s->GCodes.state.z;
                    highest = std::max(highest, f.startZ);
                }
                if (!out.ok())
                    return;
            } while (f.toolChangeRequested);
        }
        if (!anyInstance)
            return;
        bandStartZ = highest;
    }
}

const double* instanceBedTemperature(const CommonSlicer& job, size_t k)
{
    for (const std::vector<SliceTable>* tables : {&job.raftSlices, &job.slices})
        if (k < tables->size())
            for (const SliceLayer* s : (*tables)[k])
                if (s && !s->insertedByMerger)
                    return s->GCodes.platerTemperature;
    return nullptr;
}

// One instance's file of the sequential layout.
bool writeInstanceFile(CommonSlicer& job, size_t k, const std::string& name,
                       const std::string& gcodePrefix, const std::string& gcodeSuffix,
                       std::string& error)
{
    const char* tag = "GCodeWriteFile_SequentialMeshes";
    GCodeOutput out;
    if (!out.open(name)) {
        error = out.error;
        return false;
    }
    GCodeFileState f;
    f.startZ = 0;
    SliceTable* raft = k < job.raftSlices.size() ? &job.raftSlices[k] : nullptr;
    SliceTable& slices = job.slices[k];
    const SliceLayer* first = !slices.empty() ? slices[0] : nullptr;
    out.write(fileHead(first, gcodePrefix, instanceBedTemperature(job, k), f));
    auto writeSlice = [&](SliceLayer& s, uint32_t j, bool isRaft) {
        const std::string what = isRaft ? "Raft Slice [" : "Slice [";
        std::string block = ";Start " + what + std::to_string(j) + "] " + heightsText(s);
        f.toolChangeRequested = false;
        f.extrusionResetPending = true;
        f.layerChangePending = true;
        const SliceGCodes* previous = f.previous;
        block += emitSlice(f, s, j, tag,
                           [&](SliceGCodes& g) { return moveToSliceHeight(g, s, previous); });
        block += ";End " + what + std::to_string(j) + "] " + heightsText(s);
        out.write(block);
        f.previous = &s.GCodes;
        if (isRaft)
            f.lastToolState = s.GCodes.state.currentTool;
        f.startZ = s.GCodes.state.z;
    };
    if (raft && !raft->empty()) {
        out.write(";Start Raft Slices (" + std::to_string(raft->size()) + ")\n");
        for (uint32_t j = 0; j < raft->size(); ++j)
            if ((*raft)[j])
                writeSlice(*(*raft)[j], j, true);
        out.write(";End Raft Slices\n");
    }
    out.write(";Start Slices (" + std::to_string(slices.size()) + ")\n");
    for (uint32_t j = 0; j < slices.size(); ++j)
        if (slices[j] && !slices[j]->insertedByMerger)
            writeSlice(*slices[j], j, false);
    out.write(";End Slices\n");
    return finishFile(job, out, f, gcodeSuffix, error);
}

} // namespace

uint32_t partialSequentialBandSize(const CommonSlicer& job, double heightMm, SlicingReport* report)
{
    const uint32_t index = job.getPartialSequentialSliceIndex(heightMm);
    if (index != 0)
        return index;
    std::cout << "partialSequentialBandSize"
              << " : the partial sequential height " << heightMm
              << " is within the first layer, bands of 1 layer used" << std::endl;
    if (!report) {
        const SliceLayer* first = firstSliceOf(job);
        report = first ? first->GCodes.reportWindow : nullptr;
    }
    if (report)
        report->appendCritical(
            tr("<h3>Partial sequential height</h3>, the height is not above the first layer: "
               "the instances are printed one layer at a time. Please raise the height to "
               "print several layers of each instance in turn.<br>"));
    return 1;
}

bool GCodeWriteFile_PartialSequentialMeshes(CommonSlicer& job, const std::string& fileName,
                                            const std::string& gcodePrefix,
                                            const std::string& gcodeSuffix, uint32_t bandSize,
                                            std::string& error)
{
    GCodeOutput out;
    if (!out.open(fileName)) {
        error = out.error;
        return false;
    }
    // a band of no layers would never advance
    const uint64_t band = bandSize == 0 ? 1 : bandSize;
    GCodeFileState f;
    startSharedFile(job, out, f, gcodePrefix);
    out.write(";Start Raft Slices\n");
    int64_t bandStartZ = 0;
    writeBands(job, out, f, true, band, bandStartZ);
    out.write(";End Raft Slices\n;Start Slices\n");
    writeBands(job, out, f, false, band, bandStartZ);
    out.write(";End Slices\n");
    return finishFile(job, out, f, gcodeSuffix, error);
}

bool GCodeWriteFile_SequentialMeshes(CommonSlicer& job, const std::string& fileName,
                                     const std::string& gcodePrefix,
                                     const std::string& gcodeSuffix, std::string& error)
{
    const std::string suffix = ".gcode";
    std::string base = fileName;
    if (base.size() >= suffix.size() &&
        base.compare(base.size() - suffix.size(), suffix.size(), suffix) == 0)
        base.erase(base.size() - suffix.size());
    // towers counted by earlier dry passes must be printed here too
    resetAllPathsDone(job);
    for (size_t k = 0; k < job.slices.size(); ++k)
        if (!writeInstanceFile(job, k, base + "_" + std::to_string(k) + suffix, gcodePrefix,
                               gcodeSuffix, error))
            return false;
    return true;
}
