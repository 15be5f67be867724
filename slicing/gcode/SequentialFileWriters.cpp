// The writers of the two sequential print modes: bands of layers instance after instance
// into one file, or one file per instance.
#include "slicing/gcode/SequentialFileWriters.h"

#include <algorithm>
#include <array>
#include <map>
#include <cmath>
#include <cstdint>
#include <cctype>
#include <sstream>

#include <QCoreApplication>

#include "geometry/Log.h"
#include "slicing/CommonSlicer.h"
#include "slicing/SequentialPlateCheck.h"
#include "slicing/SliceLayer.h"
#include "slicing/SlicerConfiguration.h"
#include "slicing/SlicingReport.h"
#include "slicing/gcode/GCodeExport.h"
#include "slicing/gcode/GCodeFormat.h"
#include "slicing/gcode/GCodeMoves.h"
#include "slicing/gcode/GCodePrimitives.h"
#include "slicing/travel/TravelOrderPath.h"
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

using TowerTops = std::map<std::array<int64_t, 4>, int64_t>;

// Whether `p` lies on one of `towers` that stands at the slice's height already (its layer
// is not printed again there).
bool onStandingTower(const TowerTops* towers, const SliceLayer& slice, const ClipperLib::IntPoint& p)
{
    if (!towers)
        return false;
    const int64_t z = nearestMicron(slice.accZHeight * 1000.0);
    for (const auto& [box, top] : *towers)
        if (top >= z && p.X >= box[0] && p.Y >= box[1] && p.X <= box[2] && p.Y <= box[3])
            return true;
    return false;
}

bool onStandingTower(const SliceGCodes& g, const SliceLayer& slice, const ClipperLib::IntPoint& p)
{
    return onStandingTower(g.printedTowers, slice, p);
}

// Where the slice's first path begins: the first step after the start of its first tour
// (a tour on a tower that stands there already is not printed).
bool firstPoint(const SliceGCodes& g, const SliceLayer& slice, ClipperLib::IntPoint& point)
{
    for (const TravelTSP* tour : slice.travelOrder.allTours())
        if (tour && tour->order.size() >= 2) {
            const int32_t k = tour->order[1];
            if (k >= 0 && static_cast<size_t>(k) < tour->points.size() &&
                !onStandingTower(g, slice, tour->points[static_cast<size_t>(k)])) {
                point = tour->points[static_cast<size_t>(k)];
                return true;
            }
        }
    return false;
}

// A travel in the plane at the move speed to `to`.
std::string travelInPlane(SliceGCodes& g, const GCodeExtruder& e, const ClipperLib::IntPoint& to)
{
    g.state.feedRate = static_cast<int32_t>(e.moveSpeed);
    std::string text = formatText("G0 F%d X%.*f Y%.*f\n", g.state.feedRate, g.XYPrecision,
                                  writtenX(g, e, to.X), g.XYPrecision, writtenY(g, e, to.Y));
    g.state.x = to.X;
    g.state.y = to.Y;
    return text;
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
    if (previous && target < previous->state.z && firstPoint(g, slice, first)) {
        g.state.z = previous->state.z;
        text += travelInPlane(g, e, first);
    }
    return text + moveAbsoluteZ(g, slice.accZHeight, e);
}

// The start of a file printed after others on the same bed: up to `clearZ` (micrometres,
// above every part printed before), across to the slice's first point, then down to it.
std::string startAbovePrinted(SliceGCodes& g, const SliceLayer& slice, int64_t clearZ)
{
    GCodeExtruder& e = currentExtruder(g);
    std::string text;
    ClipperLib::IntPoint first;
    if (clearZ > nearestMicron(slice.accZHeight * 1000.0) && firstPoint(g, slice, first)) {
        text += moveAbsoluteZ(g, static_cast<double>(clearZ) / 1000.0, e);
        text += travelInPlane(g, e, first);
    }
    return text + moveAbsoluteZ(g, slice.accZHeight, e);
}

// The top (micrometres) of the highest of the instances before `k`, raft included.
int64_t highestBefore(const CommonSlicer& job, size_t k)
{
    int64_t top = 0;
    for (const std::vector<SliceTable>* tables : {&job.raftSlices, &job.slices})
        for (size_t j = 0; j < k && j < tables->size(); ++j)
            for (const SliceLayer* s : (*tables)[j])
                if (s && !s->insertedByMerger)
                    top = std::max(top, nearestMicron(s->accZHeight * 1000.0));
    return top;
}

std::string heightsText(const SliceLayer& s)
{
    return "heights[" + generalNumber(s.zHeight) + ";" + generalNumber(s.accZHeight) + "]\n";
}

// The way from one instance's print to another's (`previous` the slice written last):
// retracted, up to `clearZ` (micrometres),
// across to the slice's first point and down to its height, lifted as a retraction lifts,
// so that the de-retraction before its first extrusion lowers it onto the layer.
std::string crossToInstance(SliceGCodes& g, const SliceLayer& slice, const SliceGCodes& previous,
                            int64_t clearZ)
{
    GCodeExtruder& e = currentExtruder(g);
    std::string text;
    // the nozzle is where the other instance's slice left it
    g.state.z = previous.state.z;
    ClipperLib::IntPoint first;
    const bool known = firstPoint(g, slice, first);
    // a tool that printed nothing yet has nothing to retract
    if (!g.state.retracted && g.state.currentTool) {
        const TravelTSP noPaths;
        const double d = known ? std::hypot(static_cast<double>(first.X - g.state.x),
                                            static_cast<double>(first.Y - g.state.y)) /
                                     1000.0
                               : 0.0;
        text += writeRetraction(g, e, true, d, noPaths, 0, {g.state.x, g.state.y}, true);
    }
    // the lift the de-retraction takes back; the firmware lowers its own, unwritten one
    const double lift = g.state.retracted && e.retraction.enabled && e.retraction.liftZ > 0.0
                            ? e.retraction.liftZ
                            : 0.0;
    const bool firmwareLift = lift > 0.0 && e.useFirmwareRetraction;
    const double finalMm = slice.accZHeight + (firmwareLift ? 0.0 : lift);
    const int64_t finalZ = nearestMicron(finalMm * 1000.0);
    const int64_t high = std::max(clearZ, finalZ);
    if (high > g.state.z || high == finalZ)
        text += moveAbsoluteZ(g, static_cast<double>(high) / 1000.0, e);
    if (known) {
        text += travelInPlane(g, e, first);
    }
    if (g.state.z != finalZ)
        text += moveAbsoluteZ(g, finalMm, e);
    if (firmwareLift)
        g.state.z = nearestMicron(static_cast<double>(g.state.z) + lift * 1000.0);
    g.state.lift = nearestMicron(lift * 1000.0);
    return text;
}

// What the partial sequential layout carries through both of its sections.
struct BandsState {
    int64_t bandStartZ = 0;     // micrometres
    int64_t highestPrinted = 0; // micrometres, the highest slice top written so far
    int64_t margin = 0;         // micrometres above it for the way between instances
    int64_t lastInstance = -1;  // instance of the slice written last
    bool regularBedWritten = false;
    // first-layer bed temperatures replaced while the file is written
    std::vector<std::pair<SliceGCodes*, const double*>> bedsRestored;
};

// The shared bed takes the first-layer temperature once, at the start of the file: later
// first layers of other instances keep the temperature in force.
void shareBed(BandsState& b, SliceLayer& s)
{
    SliceGCodes& g = s.GCodes;
    const bool firstLayerBed = g.platerTemperature == &g.firstLayerBedTemperature;
    if (!firstLayerBed) {
        b.regularBedWritten = true;
        return;
    }
    if (!b.regularBedWritten || !s.configuration)
        return;
    b.bedsRestored.emplace_back(&g, g.platerTemperature);
    g.platerTemperature = valueOrNull(s.configuration->platerTemperature);
}

// One section (raft or slices) of the partial sequential layout.
void writeBands(CommonSlicer& job, GCodeOutput& out, GCodeFileState& f, bool raft,
                uint32_t bandSize, BandsState& b)
{
    const char* tag = "GCodeWriteFile_PartialSequentialMeshes";
    std::vector<SliceTable>& tables = raft ? job.raftSlices : job.slices;
    std::vector<std::vector<uint32_t>> bands;
    for (const SliceTable& table : tables)
        bands.push_back(partialSequentialBands(table, job.clearanceHeight, bandSize));
    std::vector<uint32_t> order = occupiedBands(bands);
    // the closing band, which holds nothing
    order.push_back(order.empty() ? 0 : order.back() + 1);
    for (const uint32_t band : order) {
        bool anyInstance = false;
        int64_t highest = b.bandStartZ;
        for (uint32_t i = 0; i < tables.size(); ++i) {
            SliceTable& table = tables[i];
            const size_t n = table.size();
            if (raft && n > 0)
                out.write(";Start Raft Slices (" + std::to_string(n) + ")\n");
            f.startZ = b.bandStartZ;
            for (size_t L = 0; L < n; ++L) {
                SliceLayer* s = table[L];
                if (!s || bands[i][L] != band)
                    continue;
                anyInstance = true;
                if (!raft)
                    shareBed(b, *s);
                const uint32_t layer = static_cast<uint32_t>(L);
                const bool otherInstance = b.lastInstance >= 0 && b.lastInstance != i;
                // a layer that needs several tools is written in passes, one after another
                bool repeated = false;
                do {
                    if (f.toolChangeRequested) {
                        f.toolChangeRequested = false;
                        if (f.schedule && f.schedule->active)
                            f.schedule->roundTool.clear();
                    }
                    std::string block = sliceHeaderLine(true, raft, layer, i, *s);
                    if (s->GCodes.hasIndividualObjects)
                        block += "M486 S" + std::to_string(i) + "\n";
                    if (!raft)
                        block += "\n";
                    f.extrusionResetPending = true;
                    f.layerChangePending = true;
                    const SliceGCodes* previous = f.previous;
                    const int64_t clearZ = b.highestPrinted + b.margin;
                    out.write(block);
                    out.write(emitSlice(f, *s, layer, tag, [&](SliceGCodes& g) -> std::string {
                        if (repeated)
                            return std::string();
                        if (otherInstance && previous)
                            return crossToInstance(g, *s, *previous, clearZ);
                        return moveToSliceHeight(g, *s, previous);
                    }));
                    out.write(sliceHeaderLine(false, raft, layer, i, *s));
                    if (raft) {
                        s->GCodes.state.currentTool = f.lastToolState;
                        f.previous = &s->GCodes;
                    } else {
                        sliceWritten(f, *s);
                    }
                    f.startZ = s->GCodes.state.z;
                    repeated = true;
                } while (f.toolChangeRequested && out.ok());
                b.lastInstance = i;
                b.highestPrinted =
                    std::max(b.highestPrinted, nearestMicron(s->accZHeight * 1000.0));
                highest = std::max(highest, f.startZ);
            }
            if (!out.ok())
                return;
        }
        if (!anyInstance)
            return;
        b.bandStartZ = highest;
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

// The box of what instance k's file prints, as `printedBox` gives it, without the layers of
// wipe towers that the files before left standing (the file passes over them).
std::array<double, 6> instanceFileBox(const CommonSlicer& job, size_t k, const TowerTops& towers)
{
    std::array<double, 6> box{1e300, 1e300, 1e300, -1e300, -1e300, -1e300};
    for (const std::vector<SliceTable>* tables : {&job.raftSlices, &job.slices}) {
        if (k >= tables->size())
            continue;
        for (const SliceLayer* s : (*tables)[k]) {
            if (!s || s->insertedByMerger)
                continue;
            const SliceGCodes& g = s->GCodes;
            for (const TravelTSP* tour : s->travelOrder.allTours()) {
                // the tour's first point is where the nozzle came from
                for (size_t i = 1; tour && i < tour->order.size(); ++i) {
                    const ClipperLib::IntPoint& p = tour->points[static_cast<size_t>(tour->order[i])];
                    if (onStandingTower(&towers, *s, p))
                        continue;
                    const double x = writtenX(g, g.extruder, p.X);
                    const double y = writtenY(g, g.extruder, p.Y);
                    const double z = writtenZ(g, nearestMicron(s->accZHeight * 1000.0), g.extruder);
                    box[0] = std::min(box[0], x), box[1] = std::min(box[1], y);
                    box[3] = std::max(box[3], x), box[4] = std::max(box[4], y);
                    box[2] = std::min(box[2], z), box[5] = std::max(box[5], z);
                }
            }
        }
    }
    if (box[0] > box[3])
        return {1.0, 0.0, 0.0, 0.0, 0.0, 0.0};
    // the lowest layer stands on the bed
    box[2] = 0.0;
    return box;
}

// Whether a prefix line homes Z: "G28" alone or naming Z.
bool homesZ(const std::string& line)
{
    std::istringstream words(line.substr(0, line.find(';')));
    std::string command;
    if (!(words >> command) || command != "G28")
        return false;
    bool axes = false;
    for (std::string w; words >> w;) {
        if (w.empty())
            continue;
        const char a = static_cast<char>(std::toupper(static_cast<unsigned char>(w[0])));
        if (a == 'Z')
            return true;
        axes = axes || a == 'X' || a == 'Y';
    }
    return !axes;
}

// The prefix block of a file printed after others on the same bed: its homing of Z would
// lower the nozzle onto a printed part (many printers home Z over the middle of the bed),
// so each such line becomes a rise to `clearZ` (micrometres, above every part there),
// then the homing of X and Y alone. Z keeps the position the file before left.
std::string homeAbovePrinted(const std::string& head, int64_t clearZ, const GCodeExtruder& e)
{
    const std::string start = ";Start GCode Prefix\n", end = ";End GCode Prefix\n";
    const size_t from = head.find(start);
    const size_t to = from == std::string::npos ? from : head.find(end, from);
    if (to == std::string::npos)
        return head;
    std::string block;
    bool absolute = false, millimetres = false;
    std::istringstream lines(head.substr(from + start.size(), to - from - start.size()));
    for (std::string line; std::getline(lines, line);) {
        const std::string code = line.substr(0, line.find_first_of(" \t;"));
        absolute = absolute || code == "G90";
        millimetres = millimetres || code == "G21";
        if (!homesZ(line)) {
            block += line + "\n";
            continue;
        }
        if (!millimetres)
            block += "G21\n";
        if (!absolute)
            block += "G90\n";
        absolute = millimetres = true;
        block += formatText("G0 F%d Z%.3f\n", static_cast<int32_t>(e.zMoveSpeed),
                            static_cast<double>(clearZ) / 1000.0);
        block += "G28 X0 Y0\n";
    }
    return head.substr(0, from + start.size()) + block + head.substr(to);
}

// One instance's file of the sequential layout.
bool writeInstanceFile(CommonSlicer& job, size_t k, const std::string& name,
                       const std::string& gcodePrefix, const std::string& gcodeSuffix,
                       std::map<std::array<int64_t, 4>, int64_t>& towers, std::string& error)
{
    const char* tag = "GCodeWriteFile_SequentialMeshes";
    GCodeOutput out;
    if (!out.open(name)) {
        error = out.error;
        return false;
    }
    GCodeFileState f;
    f.startZ = 0;
    f.printedTowers = &towers;
    // the head tells what this file prints, not the whole job
    if (k < job.instanceUse.size()) {
        f.tools = &job.instanceUse[k].tools;
        f.printSeconds = job.instanceUse[k].printSeconds;
    }
    SliceTable* raft = k < job.raftSlices.size() ? &job.raftSlices[k] : nullptr;
    SliceTable& slices = job.slices[k];
    const SliceLayer* first = !slices.empty() ? slices[0] : nullptr;
    // only the Griffin head prints the size, of what this file prints
    if (first && first->GCodes.dialect == GCodeDialect::Griffin)
        f.printBox = instanceFileBox(job, k, towers);
    // the instances of the files before stand on the bed: the way to the first point
    // passes above them, at least a millimetre
    const int64_t printedTop = highestBefore(job, k);
    const int64_t clearZ =
        printedTop > 0 ? printedTop + nearestMicron(std::max(job.clearance, 1.0) * 1000.0) : 0;
    std::string head = fileHead(first, gcodePrefix, instanceBedTemperature(job, k), f);
    if (printedTop > 0 && first)
        head = homeAbovePrinted(head, clearZ, first->GCodes.extruder);
    out.write(head);
    bool started = false;
    auto writeSlice = [&](SliceLayer& s, uint32_t j, bool isRaft) {
        const std::string what = isRaft ? "Raft Slice [" : "Slice [";
        std::string block = ";Start " + what + std::to_string(j) + "] " + heightsText(s);
        f.toolChangeRequested = false;
        f.extrusionResetPending = true;
        f.layerChangePending = true;
        const SliceGCodes* previous = f.previous;
        const bool startOfFile = !started;
        started = true;
        out.write(block);
        out.write(emitSlice(f, s, j, tag, [&](SliceGCodes& g) {
            return startOfFile ? startAbovePrinted(g, s, clearZ)
                               : moveToSliceHeight(g, s, previous);
        }));
        out.write(";End " + what + std::to_string(j) + "] " + heightsText(s));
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

// Refuses a plate the head cannot print part after part in `mode`, measured on what was
// sliced: true when the file may be written, otherwise false with the parts named in `error`
// and one line in the log.
bool placementAllowed(const CommonSlicer& job, PrintMode mode, const char* tag,
                      std::string& error) {
    std::string problem;
    for (const std::string& sentence : sequentialPlateProblems(slicedSequentialPlate(job, mode)))
        problem += (problem.empty() ? "" : " ") + sentence;
    if (problem.empty())
        return true;
    SLOG_ERROR(GCode) << tag << " : " << problem << " Nothing written.";
    error = problem;
    return false;
}

// A height within the first layer gives index 0: bands of one layer, never of none.
uint32_t bandLayersOfIndex(uint32_t index) { return index == 0 ? 1 : index; }

} // namespace

uint32_t partialSequentialBandLayers(const CommonSlicer& job, double heightMm)
{
    return bandLayersOfIndex(job.getPartialSequentialSliceIndex(heightMm));
}

uint32_t partialSequentialBandSize(const CommonSlicer& job, double heightMm, SlicingReport* report)
{
    const uint32_t index = job.getPartialSequentialSliceIndex(heightMm);
    if (index != 0)
        return bandLayersOfIndex(index);
    SLOG_WARNING(GCode) << "partialSequentialBandSize"
                        << " : the partial sequential height " << heightMm
                        << " is within the first layer, bands of 1 layer used";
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
    if (!placementAllowed(job, PrintModePartialSequentialMeshes,
                          "GCodeWriteFile_PartialSequentialMeshes", error))
        return false;
    GCodeOutput out;
    if (!out.open(fileName)) {
        error = out.error;
        return false;
    }
    GCodeFileState f;
    startSharedFile(job, out, f, gcodePrefix);
    std::map<std::array<int64_t, 4>, int64_t> towers;
    f.printedTowers = &towers;
    out.write(";Start Raft Slices\n");
    BandsState b;
    b.margin = nearestMicron(std::max(job.clearance, 0.0) * 1000.0);
    writeBands(job, out, f, true, bandSize, b);
    out.write(";End Raft Slices\n;Start Slices\n");
    writeBands(job, out, f, false, bandSize, b);
    out.write(";End Slices\n");
    for (const auto& [g, bed] : b.bedsRestored)
        g->platerTemperature = bed;
    return finishFile(job, out, f, gcodeSuffix, error);
}

std::vector<uint32_t> partialSequentialBands(const SliceTable& table, double heightMm,
                                             uint32_t layerCount)
{
    std::vector<uint32_t> bands(table.size(), 0);
    if (heightMm > 0.0) {
        double top = 0.0;
        for (size_t L = 0; L < table.size(); ++L) {
            top += table[L] ? table[L]->zHeight : 0.0;
            // a top a rounding error above a band's limit still belongs to it
            const double band = std::ceil(top / heightMm - 1e-6) - 1.0;
            bands[L] = band > 0.0 ? static_cast<uint32_t>(std::min(band, 4.0e9)) : 0;
        }
        return bands;
    }
    // a band of no layers would never advance
    const uint64_t count = layerCount == 0 ? 1 : layerCount;
    for (size_t L = 0; L < table.size(); ++L)
        bands[L] = static_cast<uint32_t>(L / count);
    return bands;
}

std::vector<uint32_t> occupiedBands(const std::vector<std::vector<uint32_t>>& bands)
{
    std::vector<uint32_t> out;
    for (const std::vector<uint32_t>& table : bands)
        out.insert(out.end(), table.begin(), table.end());
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

std::vector<std::string> sequentialFileNames(const CommonSlicer& job, const std::string& fileName)
{
    const std::string suffix = ".gcode";
    std::string base = fileName;
    if (base.size() >= suffix.size() &&
        base.compare(base.size() - suffix.size(), suffix.size(), suffix) == 0)
        base.erase(base.size() - suffix.size());
    std::vector<std::string> names;
    for (size_t k = 0; k < job.slices.size(); ++k)
        names.push_back(base + "_" + std::to_string(k) + suffix);
    return names;
}

bool GCodeWriteFile_SequentialMeshes(CommonSlicer& job, const std::string& fileName,
                                     const std::string& gcodePrefix,
                                     const std::string& gcodeSuffix, std::string& error)
{
    // towers counted by earlier dry passes must be printed here too
    resetAllPathsDone(job);
    if (!placementAllowed(job, PrintModeSequentialMeshes, "GCodeWriteFile_SequentialMeshes", error))
        return false;
    const std::vector<std::string> names = sequentialFileNames(job, fileName);
    // the towers of the files before stand on the bed
    std::map<std::array<int64_t, 4>, int64_t> towers;
    for (size_t k = 0; k < names.size(); ++k)
        if (!writeInstanceFile(job, k, names[k], gcodePrefix, gcodeSuffix, towers, error))
            return false;
    return true;
}
