#pragma once

#include <array>
#include <cstdint>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "slicing/gcode/JobStatistics.h"
#include "slicing/gcode/SliceGCodes.h"
#include "slicing/gcode/MultimaterialScheduling.h"
#include "slicing/gcode/PrintMode.h"

class CommonSlicer;
class DeferredNumbers;
class SliceLayer;
struct GriffinHeader;

// Print mode of a job as the export reads it.
struct PrintModeRecord {
    ::PrintMode PrintMode = PrintModeContinuousSlices;
    double partialSequentialHeight = 0.0;  // mm
};

// A G-code file being written: opened truncating, every write and the close checked.
// After the first failure nothing more is written and `error` tells what failed.
// The text is gathered into large blocks. From `open` to `close` the move lines of the
// opening thread are deferred (see `DeferredNumbers`), so the texts given to `write` may
// hold their records: a thread of the file's own formats the blocks and writes them in
// order while the next ones fill, with up to two more threads formatting the blocks behind
// the first when the opening thread may use that many (its OpenMP thread count). A file
// smaller than one block is formatted and written by `close`. One caller thread at a time,
// the one that opened the file.
class GCodeOutput {
public:
    GCodeOutput();
    GCodeOutput(const GCodeOutput&) = delete;
    GCodeOutput& operator=(const GCodeOutput&) = delete;
    ~GCodeOutput();

    bool open(const std::string& fileName);
    void write(const std::string& text);
    // Closes the file; false when any step failed. A failed file is removed.
    bool close();
    bool ok() const;

    // bytes of a block handed over for formatting and writing: the blocks in flight and
    // their formatted copies are alive at the job's peak, and the first few are fresh pages
    // that the walk's thread touches, so they stay small
    static constexpr size_t kBlockBytes = size_t(1) << 16;

    std::string fileName;
    std::string error;  // empty while everything succeeded; read it after `close`
    uint64_t bytesWritten = 0; // formatted and handed to the file; read it after `close`

private:
    struct Block;
    void fail(const std::string& what);  // the mutex held, or no disk thread running
    void handOver();                     // the block being filled goes to be formatted
    void writeBlocks();                  // the disk thread
    void formatBlocks();                 // a formatting thread
    void stopThreads();                  // waits for every block, ends the threads

    std::FILE* file_ = nullptr;
    std::string filling_;  // the block the writers append to
    // by mutex_: handed over and not yet written, in order; written ones for reuse
    std::deque<std::unique_ptr<Block>> blocks_;
    std::vector<std::unique_ptr<Block>> spare_;
    bool stop_ = false;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::thread disk_;
    std::vector<std::thread> formatters_;
    std::unique_ptr<DeferredNumbers> numbers_;  // while the file is open
    size_t helpers_ = 0;                        // formatting threads besides the disk thread
    size_t inFlight_ = 2;                       // most blocks handed over at once
};

// What a writer carries through one file, shared by the slices it writes.
struct GCodeFileState {
    ExtruderByTool lastExtruderByTool;
    std::set<std::string> heatedTools;                  // tools waited for so far
    // towers printed on the bed so far (see SliceGCodes::printedTowers); null: not kept
    std::map<std::array<int64_t, 4>, int64_t>* printedTowers = nullptr;
    std::unique_ptr<MultimaterialScheduling> schedule;  // null: one pass per slice
    SliceGCodes* previous = nullptr;                    // state of the slice written last
    ToolStatePtr lastToolState;
    int64_t startZ = 0;  // micrometres
    bool layerChangePending = true;
    bool extrusionResetPending = true;
    bool toolChangeRequested = false;
    std::string sliceText;  // the text of the slice being written, its buffer kept
    // the figures of what the file prints, for its head: the tools (null: none known)
    // and the estimated print time in seconds (0: none)
    const ToolUseMap* tools = nullptr;
    double printSeconds = 0.0;
    // the box (mm, as written: x0, y0, z0, x1, y1, z1) of what the file prints; unset
    // while x0 > x1
    std::array<double, 6> printBox{1.0, 0.0, 0.0, 0.0, 0.0, 0.0};
};

// Exports the job to `fileName` in the writer of its print mode, under the "C" locales
// (both restored afterwards) and timed as "GCode Generation". Returns false with the
// reason in `error` (naming the file) when the file could not be written or the print
// mode is unknown.
bool GCode(CommonSlicer& job, const std::string& fileName, const PrintModeRecord& mode,
           const std::string& gcodePrefix, const std::string& gcodeSuffix, std::string& error);

// The continuous layout: all instances layer by layer, rafts first.
bool GCodeWriteFile_ContinuousSlices(CommonSlicer& job, const std::string& fileName,
                                     const std::string& gcodePrefix, const std::string& gcodeSuffix,
                                     std::string& error);
// The two sequential layouts (one band of layers, or one instance, at a time).
bool GCodeWriteFile_PartialSequentialMeshes(CommonSlicer& job, const std::string& fileName,
                                            const std::string& gcodePrefix,
                                            const std::string& gcodeSuffix, uint32_t bandSize,
                                            std::string& error);
bool GCodeWriteFile_SequentialMeshes(CommonSlicer& job, const std::string& fileName,
                                     const std::string& gcodePrefix, const std::string& gcodeSuffix,
                                     std::string& error);

// Clears the done marks of every print-order tree of the job: raft slices, then slices.
void resetAllPathsDone(CommonSlicer& job);

// --- pieces the writers share ---

// The head of a file: the Griffin header when `firstSlice` uses that dialect (with the
// print time and the tools of `state` when set), or the UltiGCode one (flavour, print time
// and each extruder's volume), the start marker, the prefix block (the default prefix when
// empty; without heating in Makerbot and UltiGCode), "M200 D" when a RepRap file's E
// counts volume, and, when neither the prefix nor anything before holds one, the waits the
// first layer needs (bed at `firstBedTemperature` when set; none in UltiGCode, whose
// printer heats itself). `state` learns the tools the prefix waits for.
std::string fileHead(const SliceLayer* firstSlice, const std::string& gcodePrefix,
                     const double* firstBedTemperature, GCodeFileState& state);
// The Griffin header of a file: its estimated print time (seconds, none when 0) and one
// extruder train per tool number up to the highest tool used ("T<n>"), each used one with
// its temperature, volume and nozzle; the fixed values where the file has none.
GriffinHeader griffinHeaderOf(const ToolUseMap* tools, double printSeconds);
// The box of what the slices of instance `instance` print (every instance's when it is
// SIZE_MAX), as `GCodeFileState::printBox` holds it.
std::array<double, 6> printedBox(const CommonSlicer& job, size_t instance);
// The end of a print when the profile gives none: every heater (of `tools`, T0 when
// unknown) and the fan off, the head lifted 10 mm and parked at X0 Y0, the motors released;
// an UltiGCode printer turns its heaters off itself.
std::string defaultSuffix(GCodeDialect dialect, const ToolUseMap* tools);
// The suffix block (the default suffix of the dialect when `gcodeSuffix` is empty) and the
// end marker.
std::string fileTail(const std::string& gcodeSuffix, GCodeDialect dialect,
                     const ToolUseMap* tools);
// The start of a file all instances share: the done marks of the print-order trees
// cleared, a multi-material schedule for `state` and the head for the job's first slice.
void startSharedFile(CommonSlicer& job, GCodeOutput& out, GCodeFileState& state,
                     const std::string& gcodePrefix);
// The end of a file: the tail, the slices' links to the file's records dropped and the
// file closed. False with the reason in `error` when the file could not be written.
bool finishFile(CommonSlicer& job, GCodeOutput& out, GCodeFileState& state,
                const std::string& gcodeSuffix, std::string& error);
// ";Start Slice [L] for Mesh index [i] heights[z;acc]" and the other three forms.
std::string sliceHeaderLine(bool start, bool raft, uint32_t layerIndex, uint32_t instanceIndex,
                            const SliceLayer& slice);
// The bed temperature of the first slice printed (rafts first), null when none.
const double* firstBedTemperature(const CommonSlicer& job);

// Steps of one slice block: prepares the slice's G-code state from the carried values,
// emits its layer text and checks the tool passes (`tag` names the writer in the log).
// The caller writes the text and then advances the carried values with `sliceWritten`.
// `startText`, when given, writes the moves that begin the slice once its tool states are
// inherited (the sequential layouts' move to the slice's height).
std::string emitSlice(GCodeFileState& state, SliceLayer& slice, uint32_t layerIndex,
                      const char* tag,
                      const std::function<std::string(SliceGCodes&)>& startText = nullptr);
// The same text, in `text` (its buffer kept).
void emitSliceInto(GCodeFileState& state, SliceLayer& slice, uint32_t layerIndex, const char* tag,
                   std::string& text,
                   const std::function<std::string(SliceGCodes&)>& startText = nullptr);
void sliceWritten(GCodeFileState& state, SliceLayer& slice);

// The text of one slice: layer prefix, bed and fan commands, the emission of its
// print-order tree and the layer suffix.
void generateLayerGCode(SliceLayer& slice, uint32_t layerIndex, ToolStatePtr& lastToolState,
                        std::string& text, const SliceGCodes* previous, bool& extrusionResetPending,
                        MultimaterialScheduling* schedule, bool& toolChangeRequested,
                        bool& layerChangePending);
