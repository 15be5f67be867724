#include "slicing/gcode/GCodeExport.h"

#include <algorithm>
#include <cstdint>
#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <locale>
#include <map>
#include <vector>

#include <omp.h>

#include "slicing/CommonSlicer.h"
#include "geometry/Log.h"
#include "geometry/PerfTimer.h"
#include "slicing/SliceLayer.h"
#include "slicing/gcode/GCodeEmission.h"
#include "slicing/gcode/GCodeFormat.h"
#include "slicing/gcode/GCodePrimitives.h"
#include "slicing/gcode/GriffinHeader.h"
#include "slicing/gcode/LayerText.h"
#include "slicing/gcode/SequentialFileWriters.h"
#include "slicing/travel/TravelOrderTree.h"
#include "slicing/travel/TravelTSP.h"

// --- GCodeOutput ---

struct GCodeOutput::Block {
    std::string text;       // as handed over, records and all
    std::string formatted;  // once `ready`
    bool claimed = false;   // a thread formats it (these two by the output's mutex)
    bool ready = false;

    void format() {
        formatted.clear();
        formatted.reserve(text.size() + (text.size() >> 3));
        expandNumbers(formatted, text.data(), text.size());
    }
};

GCodeOutput::GCodeOutput() = default;

GCodeOutput::~GCodeOutput() {
    stopThreads();
    if (file_) std::fclose(file_);
}

void GCodeOutput::fail(const std::string& what) {
    if (error.empty()) error = what + " \"" + fileName + "\": " + std::strerror(errno);
}

bool GCodeOutput::ok() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return error.empty();
}

bool GCodeOutput::open(const std::string& name) {
    fileName = name;
    errno = 0;
    file_ = std::fopen(name.c_str(), "w");
    if (!file_) {
        fail("Cannot create the G-code file");
        return false;
    }
    // the blocks are large already: each goes to the file in one call
    std::setvbuf(file_, nullptr, _IONBF, 0);
    filling_.reserve(kBlockBytes + (kBlockBytes >> 2));
    // two more formatting threads keep up with the writers
    helpers_ = std::min(size_t(std::max(1, omp_get_max_threads())), size_t(3)) - 1;
    inFlight_ = helpers_ + 1;
    numbers_ = std::make_unique<DeferredNumbers>();
    return true;
}

void GCodeOutput::write(const std::string& text) {
    if (!file_ || text.empty()) return;
    filling_ += text;
    if (filling_.size() >= kBlockBytes) handOver();
}

void GCodeOutput::handOver() {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return blocks_.size() < inFlight_; });
    if (!error.empty()) {
        // nothing more is written after a failure
        filling_.clear();
        return;
    }
    std::unique_ptr<Block> block;
    if (spare_.empty()) {
        block = std::make_unique<Block>();
    } else {
        block = std::move(spare_.back());
        spare_.pop_back();
    }
    block->claimed = block->ready = false;
    // the block's old buffer, its capacity kept, is the next one filled
    block->text.swap(filling_);
    filling_.clear();
    if (filling_.capacity() < kBlockBytes) filling_.reserve(kBlockBytes + (kBlockBytes >> 2));
    blocks_.push_back(std::move(block));
    if (!disk_.joinable()) {
        disk_ = std::thread([this] { writeBlocks(); });
        for (size_t i = 0; i < helpers_; ++i) formatters_.emplace_back([this] { formatBlocks(); });
    }
    lock.unlock();
    changed_.notify_all();
}

void GCodeOutput::formatBlocks() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        Block* next = nullptr;
        changed_.wait(lock, [&] {
            // the disk thread formats the first block itself
            for (size_t i = 1; i < blocks_.size() && !next; ++i)
                if (!blocks_[i]->claimed) next = blocks_[i].get();
            return next || stop_;
        });
        if (!next) return;
        next->claimed = true;
        lock.unlock();
        next->format();
        lock.lock();
        next->ready = true;
        changed_.notify_all();
    }
}

void GCodeOutput::writeBlocks() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] {
            return (!blocks_.empty() && (blocks_.front()->ready || !blocks_.front()->claimed)) ||
                   (stop_ && blocks_.empty());
        });
        if (blocks_.empty()) return;
        // the front block is this thread's: format (unless done) and write it unlocked
        Block& b = *blocks_.front();
        const bool format = !b.ready;
        b.claimed = true;
        const bool failed = !error.empty();
        lock.unlock();
        if (format) b.format();
        errno = 0;
        // nothing more is written after a failure
        const bool written =
            failed || std::fwrite(b.formatted.data(), 1, b.formatted.size(), file_) ==
                          b.formatted.size();
        const int writeErrno = errno;
        lock.lock();
        if (!written) {
            errno = writeErrno;
            fail("Cannot write the G-code file");
        } else if (!failed) {
            bytesWritten += b.formatted.size();
        }
        spare_.push_back(std::move(blocks_.front()));
        blocks_.pop_front();
        changed_.notify_all();
    }
}

void GCodeOutput::stopThreads() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    changed_.notify_all();
    // the disk thread writes every block left; a formatter leaves once nothing is unclaimed
    if (disk_.joinable()) disk_.join();
    for (std::thread& t : formatters_) t.join();
    formatters_.clear();
}

bool GCodeOutput::close() {
    numbers_.reset();
    if (file_) {
        if (!disk_.joinable()) {
            // a file of less than a block: no thread for one write
            std::string formatted;
            formatted.reserve(filling_.size() + (filling_.size() >> 3));
            expandNumbers(formatted, filling_.data(), filling_.size());
            errno = 0;
            if (std::fwrite(formatted.data(), 1, formatted.size(), file_) != formatted.size())
                fail("Cannot write the G-code file");
            else
                bytesWritten += formatted.size();
            filling_.clear();
        } else {
            if (!filling_.empty()) handOver();
            stopThreads();
        }
        errno = 0;
        const bool flushed = std::fflush(file_) == 0;
        if (!flushed) fail("Cannot write the G-code file");
        if (std::fclose(file_) != 0) fail("Cannot close the G-code file");
        file_ = nullptr;
        // a half-written file would print as if it were whole
        std::error_code ec;
        if (!error.empty() && std::filesystem::is_regular_file(fileName, ec))
            std::filesystem::remove(fileName, ec);
    }
    return error.empty();
}

// --- frame and header lines ---

namespace {

// The heaters follow it (see fileHead): the bed and the nozzle start at once, the nozzle
// waits last. Makerbot's M109 sets the build plate: its tool waits at its first use; an
// UltiGCode printer heats from its own material settings.
const char* const kDefaultPrefix = "G90\nG21\nG28\nG92 E0\n";
// the nozzle of a file that cannot tell its tools' temperatures
constexpr double kDefaultNozzleTemperature = 210.0;

// First word of each line of a user text, with its T word when it has one.
struct Command {
    std::string code;
    std::string tool;  // "T<n>", empty when the line names none
    double s = -1.0;   // its S value, -1 without one
};

std::vector<Command> commandsOf(const std::string& text) {
    std::vector<Command> out;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, end - at);
        at = end + 1;
        const size_t semicolon = line.find(';');
        if (semicolon != std::string::npos) line.erase(semicolon);
        Command c;
        size_t p = line.find_first_not_of(" \t\r");
        bool first = true;
        while (p != std::string::npos) {
            const size_t q = line.find_first_of(" \t\r", p);
            const std::string word = line.substr(p, q == std::string::npos ? q : q - p);
            if (first)
                c.code = word;
            else if (!word.empty() && word[0] == 'T')
                c.tool = word;
            else if (word.size() > 1 && word[0] == 'S')
                c.s = std::atof(word.c_str() + 1);
            first = false;
            p = q == std::string::npos ? q : line.find_first_not_of(" \t\r", q);
        }
        if (!c.code.empty()) out.push_back(c);
    }
    return out;
}

bool isRealSlice(const SliceLayer* s) { return s && !s->insertedByMerger; }

std::string withFinalNewline(const std::string& text) {
    return text.empty() || text.back() == '\n' ? text : text + "\n";
}

}  // namespace

GriffinHeader griffinHeaderOf(const ToolUseMap* tools, double printSeconds) {
    GriffinHeader header;
    if (std::isfinite(printSeconds) && printSeconds > 0.0)
        header.print.time = std::to_string(std::llround(printSeconds));
    if (!tools) return header;
    for (const auto& entry : *tools) {
        // "T<n>" names train n; an empty tool string is the first train
        const std::string& tool = entry.first;
        size_t n = 0;
        if (!tool.empty()) {
            if (tool.size() < 2 || tool[0] != 'T' ||
                tool.find_first_not_of("0123456789", 1) != std::string::npos || tool.size() > 3)
                continue;
            n = static_cast<size_t>(std::stoul(tool.substr(1)));
        }
        if (header.extruderTrains.size() <= n) header.extruderTrains.resize(n + 1);
        GriffinExtruderTrain& train = header.extruderTrains[n];
        const ToolUse& use = entry.second;
        train.initialTemperature = temperatureNumber(use.temperature);
        train.materialVolumeUsed = std::to_string(std::llround(use.volumeMm3));
        train.nozzleDiameter = generalNumber(use.nozzleDiameter);
    }
    return header;
}

std::array<double, 6> printedBox(const CommonSlicer& job, size_t instance) {
    std::array<double, 6> box{1e300, 1e300, 1e300, -1e300, -1e300, -1e300};
    for (const std::vector<SliceTable>* tables : {&job.raftSlices, &job.slices})
        for (size_t k = 0; k < tables->size(); ++k) {
            if (instance != SIZE_MAX && k != instance) continue;
            for (const SliceLayer* s : (*tables)[k]) {
                if (!isRealSlice(s)) continue;
                const SliceGCodes& g = s->GCodes;
                for (const TravelTSP* tour : s->travelOrder.allTours()) {
                    // the tour's first point is where the nozzle came from
                    for (size_t i = 1; tour && i < tour->order.size(); ++i) {
                        const ClipperLib::IntPoint& p =
                            tour->points[static_cast<size_t>(tour->order[i])];
                        const double x = writtenX(g, g.extruder, p.X);
                        const double y = writtenY(g, g.extruder, p.Y);
                        const double z = writtenZ(g, nearestMicron(s->accZHeight * 1000.0),
                                                  g.extruder);
                        box[0] = std::min(box[0], x), box[1] = std::min(box[1], y);
                        box[3] = std::max(box[3], x), box[4] = std::max(box[4], y);
                        box[2] = std::min(box[2], z), box[5] = std::max(box[5], z);
                    }
                }
            }
        }
    if (box[0] > box[3]) return {1.0, 0.0, 0.0, 0.0, 0.0, 0.0};
    // the lowest layer stands on the bed
    box[2] = 0.0;
    return box;
}

namespace {

// A file of the whole job tells the job's tools, estimate and size; only the Griffin head
// prints the size, which walks every point of the job.
void useJobFigures(GCodeFileState& state, const CommonSlicer& job, const SliceLayer* firstSlice) {
    if (firstSlice && firstSlice->GCodes.dialect == GCodeDialect::Griffin)
        state.printBox = printedBox(job, SIZE_MAX);
    state.tools = &job.toolUse;
    const double planned = job.timePlanner.totalTime() + job.raftPlannedSeconds;
    state.printSeconds = planned > 0.0 ? planned : job.statistics.totalTime();
}

// The filament diameter of a file whose E counts cubic millimetres, 0 when it counts
// filament length: from the file's tools, else from the first slice's extruder.
double volumetricDiameter(const SliceLayer* firstSlice, const ToolUseMap* tools) {
    if (tools && !tools->empty()) {
        for (const auto& entry : *tools)
            if (entry.second.volumetric) return entry.second.filamentDiameter;
        return 0.0;
    }
    if (firstSlice && firstSlice->GCodes.extruder.useFirmwareRetraction)
        return firstSlice->GCodes.extruder.filamentDiameter;
    return 0.0;
}

// The lines an UltiGCode printer reads before it starts: the estimated print time in
// seconds and the volume (mm³) each of its two extruders pushes, the second one only when
// the file uses it.
std::string ultiGCodeHeaderText(const ToolUseMap* tools, double printSeconds) {
    const long long seconds =
        std::isfinite(printSeconds) && printSeconds > 0.0 ? std::llround(printSeconds) : 0;
    double volumes[2] = {0.0, 0.0};
    bool second = false;
    if (tools)
        for (const auto& entry : *tools) {
            // "T<n>" is extruder n; an empty tool string the first one
            const std::string& tool = entry.first;
            const size_t n = tool.empty() || tool == "T0" ? 0 : tool == "T1" ? 1 : 2;
            if (n > 1) continue;
            volumes[n] += entry.second.volumeMm3;
            second = second || n == 1;
        }
    std::string text = ";FLAVOR:UltiGCode\n;TIME:" + std::to_string(seconds) + "\n";
    text += ";MATERIAL:" + std::to_string(std::llround(volumes[0])) + "\n";
    if (second) text += ";MATERIAL2:" + std::to_string(std::llround(volumes[1])) + "\n";
    return text;
}

// What a user reads of the file before printing it: the estimated print time and the
// filament it takes, over every tool; nothing when the job left no estimate.
std::string estimateText(const ToolUseMap* tools, double printSeconds) {
    if (!std::isfinite(printSeconds) || printSeconds <= 0.0) return std::string();
    const long long seconds = std::llround(printSeconds);
    std::string text = formatText(";Estimated print time = %lld h %02lld min %02lld s (%lld s)\n",
                                  seconds / 3600, seconds / 60 % 60, seconds % 60, seconds);
    if (tools && !tools->empty()) {
        double filament = 0.0, volume = 0.0;  // mm, mm³
        for (const auto& entry : *tools) {
            filament += entry.second.filamentMm;
            volume += entry.second.volumeMm3;
        }
        // a figure that is no number is not told: the check of the layers names its cause
        if (std::isfinite(filament) && std::isfinite(volume))
            text += formatText(";Filament used = %.1f mm (%.2f cm3)\n", filament, volume / 1000.0);
    }
    return text;
}

}  // namespace

std::string fileHead(const SliceLayer* firstSlice, const std::string& gcodePrefix,
                     const double* bed, GCodeFileState& state) {
    std::string text;
    if (firstSlice && firstSlice->GCodes.dialect == GCodeDialect::Griffin) {
        GriffinHeader header = griffinHeaderOf(state.tools, state.printSeconds);
        // the plate as the first layer heats it, the size of what the file prints
        if (bed) header.buildPlateInitialTemperature = temperatureNumber(*bed);
        const std::array<double, 6>& b = state.printBox;
        if (b[0] <= b[3]) {
            std::string* fields[] = {&header.print.minX, &header.print.minY, &header.print.minZ,
                                     &header.print.maxX, &header.print.maxY, &header.print.maxZ};
            for (size_t i = 0; i < 6; ++i) *fields[i] = generalNumber(b[i]);
        }
        text += griffinHeaderText(header);
    }
    const bool ultiGCode = firstSlice && firstSlice->GCodes.dialect == GCodeDialect::UltiGCode;
    if (ultiGCode) text += ultiGCodeHeaderText(state.tools, state.printSeconds);
    text += ";Start Quintrel3D Slicer GCode\n";
    text += estimateText(state.tools, state.printSeconds);
    const bool makerbot = firstSlice && firstSlice->GCodes.dialect == GCodeDialect::Makerbot;
    const std::string prefix = gcodePrefix.empty() ? std::string(kDefaultPrefix) : gcodePrefix;

    // What the prefix already waits for. A nozzle's wait counts for its tool only when it
    // waits for the tool's first temperature: each tool is set and waited at its own before
    // it first extrudes, which a fixed "M109 S210" need not be.
    const auto firstTemperature = [&](const std::string& tool, double s) {
        if (!state.tools) return true;
        const auto use = state.tools->find(tool);
        if (use == state.tools->end()) return true;
        return std::llabs(std::llround(10.0 * s) - std::llround(10.0 * use->second.temperature)) <= 5;
    };
    bool bedWaited = false;
    bool heatsAnything = false;
    std::map<std::string, double> heating;
    for (const Command& c : commandsOf(prefix)) {
        const std::string tool = c.tool.empty() ? "T0" : c.tool;
        heatsAnything = heatsAnything || c.code == "M104" || c.code == "M109" ||
                        c.code == "M140" || c.code == "M190" || c.code == "M116";
        if (c.code == "M190") {
            bedWaited = true;
        } else if (c.code == "M109" && !makerbot) {
            if (firstTemperature(tool, c.s)) state.heatedTools.insert(tool);
        } else if (c.code == "M104") {
            heating[tool] = c.s;
        } else if (c.code == "M116") {
            for (const auto& [t, v] : heating)
                if (firstTemperature(t, v)) state.heatedTools.insert(t);
        }
    }

    // The tool the print starts with and its first temperature; a print of several tools
    // heats each at its first use, so that none waits hot and idle.
    std::string tool = "T0";
    double nozzle = kDefaultNozzleTemperature;
    const bool toolsKnown = state.tools && !state.tools->empty();
    const bool oneTool = toolsKnown ? state.tools->size() == 1 : gcodePrefix.empty();
    if (toolsKnown && oneTool) {
        const auto& use = *state.tools->begin();
        if (!use.first.empty()) tool = use.first;
        if (use.second.temperature > 0.0) nozzle = use.second.temperature;
    }
    const std::string toolWord = makerbot || tool != "T0" ? " " + tool : std::string();
    const std::string nozzleText = "S" + temperatureNumber(nozzle) + toolWord + "\n";
    const bool nozzleWaited = state.heatedTools.count(tool) != 0;
    // A bed that is only set would start the first layer on a cold plate. Both heaters
    // start at once (the nozzle set, then the bed set and waited for) and the nozzle waits
    // last: hot while the bed heats, it would ooze. An UltiGCode printer heats itself.
    std::string heat;
    bool nozzleStarted = false;
    if (!ultiGCode && !bedWaited && bed && static_cast<int64_t>(std::trunc(*bed * 10.0)) > 0) {
        if (oneTool && !nozzleWaited && heating.count(tool) == 0) {
            heat += "M104 " + nozzleText;
            nozzleStarted = true;
        }
        heat += "M190 S" + temperatureNumber(*bed) + "\n";
    }
    // Makerbot's tool waits at its first use (M116); so do the tools of a print of several
    // and the tool of a user's prefix that heats nothing while the bed is hot already
    if (!ultiGCode && !makerbot && oneTool && !nozzleWaited && (nozzleStarted || gcodePrefix.empty())) {
        heat += "M109 " + nozzleText;
        state.heatedTools.insert(tool);
    }

    // A prefix that heats nothing runs hot, so that it may prime the nozzle; the heaters
    // follow one that heats something.
    if (!heatsAnything) text += heat;
    // a user's last line without its newline would be glued to the marker
    text += ";Start GCode Prefix\n" + withFinalNewline(prefix) + ";End GCode Prefix\n";
    // firmware reads E as filament length unless told its diameter
    if (firstSlice && firstSlice->GCodes.dialect == GCodeDialect::RepRap) {
        const double diameter = volumetricDiameter(firstSlice, state.tools);
        if (diameter > 0.0) text += "M200 D" + generalNumber(diameter) + "\n";
    }
    if (heatsAnything) text += heat;
    return text;
}

std::string defaultSuffix(GCodeDialect dialect, const ToolUseMap* tools) {
    const bool makerbot = dialect == GCodeDialect::Makerbot;
    std::string text;
    // an UltiGCode printer turns its heaters off by itself
    if (dialect != GCodeDialect::UltiGCode) {
        std::set<std::string> names;
        if (tools)
            for (const auto& entry : *tools) names.insert(entry.first.empty() ? "T0" : entry.first);
        if (names.empty()) names.insert("T0");
        for (const std::string& tool : names)
            text += "M104 S0" + (makerbot || tool != "T0" ? " " + tool : std::string()) + "\n";
        text += "M140 S0\n";
    }
    text += "M107\nG91\n";
    // lifted clear of the part, then parked at the home corner, the motors released
    text += "G1 F600 Z10\nG90\nG0 F6000 X0 Y0\nM84\n";
    return text;
}

std::string fileTail(const std::string& gcodeSuffix, GCodeDialect dialect,
                     const ToolUseMap* tools) {
    const std::string suffix = gcodeSuffix.empty() ? defaultSuffix(dialect, tools) : gcodeSuffix;
    std::string text;
    if (!suffix.empty())
        text += ";Start GCode Suffix\n" + withFinalNewline(suffix) + ";End GCode Suffix\n";
    return text + ";End Quintrel3D Slicer GCode\n";
}

std::string sliceHeaderLine(bool start, bool raft, uint32_t layerIndex, uint32_t instanceIndex,
                            const SliceLayer& slice) {
    return std::string(start ? ";Start " : ";End ") + (raft ? "Raft Slice [" : "Slice [") +
           std::to_string(layerIndex) + "] for Mesh index [" + std::to_string(instanceIndex) +
           "] heights[" + generalNumber(slice.zHeight) + ";" + generalNumber(slice.accZHeight) +
           "]\n";
}

const double* firstBedTemperature(const CommonSlicer& job) {
    for (const std::vector<SliceTable>* tables : {&job.raftSlices, &job.slices}) {
        // the lowest layer over all instances, instance order within it
        size_t layers = 0;
        for (const SliceTable& t : *tables) layers = std::max(layers, t.size());
        for (size_t L = 0; L < layers; ++L)
            for (const SliceTable& t : *tables)
                if (L < t.size() && isRealSlice(t[L])) return t[L]->GCodes.platerTemperature;
    }
    return nullptr;
}

void resetAllPathsDone(CommonSlicer& job) {
    for (SliceTable& table : job.raftSlices)
        for (SliceLayer* s : table)
            if (s) resetPathsDone(s->travelOrder);
    for (SliceTable& table : job.slices)
        for (SliceLayer* s : table)
            if (s) resetPathsDone(s->travelOrder);
}

void startSharedFile(CommonSlicer& job, GCodeOutput& out, GCodeFileState& state,
                     const std::string& gcodePrefix) {
    const SliceLayer* first =
        !job.slices.empty() && !job.slices[0].empty() ? job.slices[0][0] : nullptr;
    state.schedule = std::make_unique<MultimaterialScheduling>();
    useJobFigures(state, job, first);
    resetAllPathsDone(job);
    out.write(fileHead(first, gcodePrefix, firstBedTemperature(job), state));
}

bool finishFile(CommonSlicer& job, GCodeOutput& out, GCodeFileState& state,
                const std::string& gcodeSuffix, std::string& error) {
    const SliceLayer* first =
        !job.slices.empty() && !job.slices[0].empty() ? job.slices[0][0] : nullptr;
    out.write(fileTail(gcodeSuffix, first ? first->GCodes.dialect : GCodeDialect::RepRap,
                       state.tools));
    // the slices must not keep pointing at this file's records
    for (std::vector<SliceTable>* tables : {&job.raftSlices, &job.slices})
        for (SliceTable& t : *tables)
            for (SliceLayer* s : t)
                if (s && s->GCodes.lastExtruderByTool == &state.lastExtruderByTool)
                    s->GCodes.lastExtruderByTool = nullptr;
    if (!out.close()) {
        error = out.error;
        return false;
    }
    return true;
}

// --- one slice ---

void generateLayerGCode(SliceLayer& slice, uint32_t layerIndex, ToolStatePtr& lastToolState,
                        std::string& text, const SliceGCodes* previous, bool& extrusionResetPending,
                        MultimaterialScheduling* schedule, bool& toolChangeRequested,
                        bool& layerChangePending) {
    SliceGCodes& g = slice.GCodes;
    text.clear();
    text += layerPrefixText(g, layerIndex, previous);
    EmissionContext c{g,
                      &slice,
                      lastToolState,
                      extrusionResetPending,
                      schedule,
                      toolChangeRequested,
                      layerChangePending,
                      static_cast<int32_t>(layerIndex)};
    appendWithSchedulingHelper(c, &slice.travelOrder.root(), text);
    text += layerSuffixText(g, layerIndex);
}

std::string emitSlice(GCodeFileState& f, SliceLayer& slice, uint32_t layerIndex, const char* tag,
                      const std::function<std::string(SliceGCodes&)>& startText) {
    std::string text;
    emitSliceInto(f, slice, layerIndex, tag, text, startText);
    return text;
}

void emitSliceInto(GCodeFileState& f, SliceLayer& slice, uint32_t layerIndex, const char* tag,
                   std::string& text,
                   const std::function<std::string(SliceGCodes&)>& startText) {
    SliceGCodes& g = slice.GCodes;
    // taken before the lists are cleared: a repeated pass inherits from this very slice
    std::vector<ToolStatePtr> carried;
    if (f.previous) carried = f.previous->state.toolStates;
    const bool retracted = f.previous && f.previous->state.retracted;
    const int64_t lift = retracted ? f.previous->state.lift : 0;

    g.keepExtruderMaps = false;
    g.clearToolsMap();
    g.state.z = f.startZ;
    g.state.currentTool = f.lastToolState;
    // what a dry pass left in the state is not where the nozzle is
    g.state.retracted = retracted;
    g.state.lift = lift;
    g.state.feedRate = -1;
    g.lastExtruderByTool = &f.lastExtruderByTool;
    g.heatedTools = &f.heatedTools;
    g.printedTowers = f.printedTowers;
    inheritToolStates(g, carried);
    const std::string start = startText ? startText(g) : std::string();

    f.layerChangePending = true;
    MultimaterialScheduling* schedule = f.schedule.get();
    generateLayerGCode(slice, layerIndex, f.lastToolState, text, f.previous,
                       f.extrusionResetPending, schedule, f.toolChangeRequested,
                       f.layerChangePending);
    if (!start.empty()) text.insert(0, start);
    if (schedule && schedule->active) {
        if (!f.toolChangeRequested &&
            (!schedule->pending.empty() || !schedule->laterEntries.empty()))
            SLOG_ERROR(GCode) << tag << " Major multimaterial scheduling error";
        if (f.toolChangeRequested) schedule->pending.clear();
    }
    // the file's records are not used once the file is written
    g.heatedTools = nullptr;
    g.printedTowers = nullptr;
}

void sliceWritten(GCodeFileState& f, SliceLayer& slice) {
    f.previous = &slice.GCodes;
    f.lastToolState = slice.GCodes.state.currentTool;
}

// --- the continuous layout ---

namespace {

// Writes the passes of the raft or slice tables; returns the Z the last written slice
// ended at (the start Z of what follows).
void writeContinuousSection(CommonSlicer& job, GCodeOutput& out, GCodeFileState& f, bool raft) {
    std::vector<SliceTable>& tables = raft ? job.raftSlices : job.slices;
    const char* tag = "GCodeWriteFile_ContinuousSlices";
    int64_t lastZ = f.startZ;
    bool writtenInLayer = false;
    for (uint32_t L = 0;;) {
        for (uint32_t i = 0; i < tables.size(); ++i) {
            SliceTable& table = tables[i];
            const size_t n = table.size();
            if (raft && n > 0) out.write(";Start Raft Slices (" + std::to_string(n) + ")\n");
            if (L >= n || !table[L]) continue;
            SliceLayer& s = *table[L];
            std::string block = sliceHeaderLine(true, raft, L, i, s);
            if (s.GCodes.hasIndividualObjects) block += "M486 S" + std::to_string(i) + "\n";
            if (!raft && s.insertedByMerger) {
                // a placeholder keeps the grid: a comment, nothing to print
                out.write(block + "; Empty slice \n");
                continue;
            }
            if (!raft) block += "\n";
            out.write(block);
            emitSliceInto(f, s, L, tag, f.sliceText);
            out.write(f.sliceText);
            out.write(sliceHeaderLine(false, raft, L, i, s));
            sliceWritten(f, s);
            lastZ = s.GCodes.state.z;
            writtenInLayer = true;
        }
        if (!out.ok()) return;
        if (f.toolChangeRequested) {
            // another tool pass over the same layer
            f.toolChangeRequested = false;
            if (f.schedule && f.schedule->active) f.schedule->roundTool.clear();
            continue;
        }
        ++L;
        f.extrusionResetPending = true;
        f.layerChangePending = true;
        f.startZ = lastZ;
        if (!writtenInLayer) return;
        writtenInLayer = false;
    }
}

// Switches the C library and the global stream locale to "C"; the destructor restores
// both on every way out.
class CLocaleScope {
public:
    CLocaleScope() : stream_(std::locale()) {
        if (const char* name = std::setlocale(LC_ALL, nullptr)) c_ = name;
        std::setlocale(LC_ALL, "C");
        std::locale::global(std::locale::classic());
    }
    ~CLocaleScope() {
        std::locale::global(stream_);
        std::setlocale(LC_ALL, c_.empty() ? "C" : c_.c_str());
    }
    CLocaleScope(const CLocaleScope&) = delete;
    CLocaleScope& operator=(const CLocaleScope&) = delete;

private:
    std::locale stream_;
    std::string c_;
};

}  // namespace

bool GCodeWriteFile_ContinuousSlices(CommonSlicer& job, const std::string& fileName,
                                     const std::string& gcodePrefix, const std::string& gcodeSuffix,
                                     std::string& error) {
    GCodeOutput out;
    if (!out.open(fileName)) {
        error = out.error;
        return false;
    }
    GCodeFileState f;
    startSharedFile(job, out, f, gcodePrefix);
    out.write(";Start Raft Slices\n");
    writeContinuousSection(job, out, f, true);
    out.write(";End Raft Slices\n;Start Slices\n");
    writeContinuousSection(job, out, f, false);
    out.write(";End Slices\n");
    return finishFile(job, out, f, gcodeSuffix, error);
}

bool GCode(CommonSlicer& job, const std::string& fileName, const PrintModeRecord& mode,
           const std::string& gcodePrefix, const std::string& gcodeSuffix, std::string& error) {
    PerfTimer timer("GCode Generation");
    bool ok = false;
    error.clear();
    resetNumberFault();
    {
        CLocaleScope locale;
        switch (mode.PrintMode) {
            case PrintModeContinuousSlices:
                ok =
                    GCodeWriteFile_ContinuousSlices(job, fileName, gcodePrefix, gcodeSuffix, error);
                break;
            case PrintModePartialSequentialMeshes: {
                const uint32_t bandSize =
                    partialSequentialBandSize(job, mode.partialSequentialHeight, nullptr);
                ok = GCodeWriteFile_PartialSequentialMeshes(job, fileName, gcodePrefix, gcodeSuffix,
                                                            bandSize, error);
                break;
            }
            case PrintModeSequentialMeshes:
                ok =
                    GCodeWriteFile_SequentialMeshes(job, fileName, gcodePrefix, gcodeSuffix, error);
                break;
            default:
                SLOG_ERROR(GCode) << "GCode"
                                  << " : Unknown kind of printMode ";
                error = "Unknown print mode " + std::to_string(mode.PrintMode) +
                        ": nothing written to \"" + fileName + "\"";
                break;
        }
    }
    // the last guard: a file with a number no printer takes is no file to print
    const NumberFault& fault = numberFault();
    if (ok && fault.found) {
        ok = false;
        error = "The G-code of \"" + (fault.feature.empty() ? std::string("the file's start or end") : fault.feature) +
                "\"" + (fault.layer >= 0 ? " at layer " + std::to_string(fault.layer) : std::string()) +
                " holds \"" + fault.text + "\", which no printer takes: \"" + fileName + "\" was removed";
        std::remove(fileName.c_str());
        SLOG_ERROR(GCode) << "GCode" << " : " << error;
    }
    job.stepTimings.push_back(timer.stop());
    return ok;
}
