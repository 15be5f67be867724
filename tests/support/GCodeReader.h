#pragma once

// A G-code reader for tests, written from what a printer does with the text: modal
// positioning and feed rate, one E axis shared by every tool (as RepRap, Griffin and
// UltiGCode firmware has: "T" leaves E where it is) or one per tool (Makerbot's A and B),
// G92, M82/M83 and G90/G91, M200 D (E in cubic millimetres), firmware retraction
// (G10/G11), heat-and-wait per tool (M109, or Makerbot's M104 and M116: there M109 sets the
// build plate). A file that starts ";FLAVOR:UltiGCode" is read as such a printer runs it:
// E in cubic millimetres, retractions by the firmware only (G10/G11), and no heater
// commands (the printer heats from its own material settings); its ";TIME:",
// ";MATERIAL:" and ";MATERIAL2:" lines are collected. It reports every line a printer
// would reject or that would print wrongly, and collects what tests compare against the job.

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

namespace gcodereader {

struct SliceBlock {
    int line = 0;
    bool raft = false;
    unsigned layer = 0;
    unsigned instance = 0;
    bool instanceNamed = true; // false in the heights-only form of a per-instance file
    double zHeight = 0.0;
    double accZHeight = 0.0;
    double firstExtrusionZ = std::numeric_limits<double>::quiet_NaN(); // Z in force
};

struct Extrusion {
    int line = 0;
    std::string tool;
    double x = 0.0; // mm, end of the move as written
    double y = 0.0;
    double z = 0.0;
    double lengthMm = 0.0;   // XY length of the move
    double filamentMm = 0.0; // filament it laid (in a file whose E counts volume: mm³)
    int block = -1;          // index of its slice block in `blocks`, -1 before the first
    double fan = 0.0;        // the M106 value in force (M107: 0)
};

// A move in XY that extrudes nothing; `retracted` when the filament was pulled back
// before it or while it ran.
struct Travel {
    int line = 0;
    double x0 = 0.0, y0 = 0.0, x1 = 0.0, y1 = 0.0; // mm
    bool retracted = false;
};

struct Report {
    std::vector<std::string> errors; // "line N: what"
    std::vector<SliceBlock> blocks;
    std::vector<Extrusion> extrusions;
    std::set<std::string> toolsUsed;       // tools that extruded
    std::map<std::string, double> finalE;     // per tool: net E pushed while selected
    std::map<std::string, double> filamentMm; // per tool: the same as filament length
    std::map<std::string, double> extrudedMm; // per tool: filament laid by extruding moves
    // per tool: cubic millimetres laid by extruding moves, in a file whose E counts volume
    // (M200 D, UltiGCode); an UltiGCode file names no filament, so `extrudedMm` and
    // `filamentMm` stay empty there
    std::map<std::string, double> extrudedMm3;
    std::string flavor;                          // the ";FLAVOR:" line, empty without one
    double headerSeconds = -1.0;                 // UltiGCode ";TIME:", -1 without one
    // the head's ";Estimated print time = ... (N s)" and ";Filament used = L mm", -1 without
    double estimatedSeconds = -1.0;
    double estimatedFilamentMm = -1.0;
    std::map<std::string, double> headerMaterialMm3; // ";MATERIAL:" (T0), ";MATERIAL2:" (T1)
    bool bedTemperatureBeforeFirstSlice = false; // an M140 (or M190) before slice 0
    int moves = 0;
    std::vector<Travel> travels;
    std::vector<int> retractionLines; // E pulled back from the restored position, or G10
    // The highest Z extruded in each 1 mm XY cell, and the lines of moves that pass below
    // what is printed on their way (the nozzle would run through the part).
    std::unordered_map<int64_t, double> printedHeight; // key: cellKey(x, y)
    std::vector<int> movesThroughPrint;
    // Where the file leaves the printer: each heater's last target (°C; a nozzle per tool,
    // -1 for the bed when never set), the fan, the head and whether the motors were
    // released (M84 or M18) after the last move.
    std::map<std::string, double> nozzleTarget;
    double bedTarget = -1.0;
    double endFan = 0.0;
    double endX = 0.0, endY = 0.0, endZ = 0.0;
    bool motorsReleased = false;
    // Seconds of the XY moves on a printer of 1000 mm/s² that enters and leaves every move
    // at up to half its 20 mm/s XY jerk: each move its own trapezoid.
    double moveSeconds = 0.0;
    double highestPrinted() const
    {
        double z = 0.0;
        for (const auto& cell : printedHeight)
            z = std::max(z, cell.second);
        return z;
    }
    bool ok() const { return errors.empty(); }
    std::string errorText() const
    {
        std::string text;
        for (const std::string& e : errors)
            text += e + "\n";
        return text;
    }
};

inline int64_t cellKey(double x, double y)
{
    // shifted unsigned: a negative cell would make the shift undefined
    return static_cast<int64_t>((static_cast<uint64_t>(static_cast<int64_t>(std::floor(x))) << 32) ^
                                (static_cast<uint64_t>(static_cast<int64_t>(std::floor(y))) & 0xFFFFFFFFull));
}

namespace detail {

struct Word {
    char letter = 0;
    double value = 0.0;
    bool hasValue = false;
};

struct ToolTrack {
    double axis = 0.0;     // the tool's own E axis (Makerbot)
    double E = 0.0;        // net E pushed through the tool
    double high = 0.0;     // E where the last extrusion ended: the restored position
    bool heated = false;   // a heat-and-wait was seen for the tool
    bool heating = false;  // Makerbot M104 seen, waiting for M116
    bool primed = false;   // first restart after selection may prime the nozzle
    bool extruded = false;
    int restoringLine = 0; // a move that pushed E while retracted and stopped short: a wipe
                           // on its way back, or an extrusion with the nozzle retracted
};

inline bool parseNumber(const std::string& text, double& value)
{
    if (text.empty())
        return false;
    for (char c : text)
        if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '+'))
            return false;
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    return end && *end == '\0' && std::isfinite(value);
}

// The next line of `text` from `at` on, as std::getline gives it (no empty line after a
// last newline); false at the end. Lines and words are cut by hand: a string stream per line
// costs much under the sanitizers.
inline bool nextLine(const std::string& text, size_t& at, std::string& line)
{
    if (at >= text.size())
        return false;
    const size_t end = text.find('\n', at);
    const size_t stop = end == std::string::npos ? text.size() : end;
    line.assign(text, at, stop - at);
    at = stop + 1;
    return true;
}

// The words of `line` as `>>` into a string reads them in the C locale.
inline void splitWords(const std::string& line, std::vector<std::string>& words)
{
    words.clear();
    const auto blank = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
    };
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && blank(line[i]))
            ++i;
        const size_t start = i;
        while (i < line.size() && !blank(line[i]))
            ++i;
        if (i > start)
            words.emplace_back(line, start, i - start);
    }
}

} // namespace detail

enum class EAxes { Shared, PerTool };

// Checks and collects. `tolerance` in mm of E. `axes`: PerTool for Makerbot files.
inline Report readGCode(const std::string& text, double tolerance = 1e-4,
                        EAxes axes = EAxes::Shared)
{
    using detail::ToolTrack;
    using detail::Word;
    Report r;
    size_t at = 0;
    std::string raw;
    std::vector<std::string> tokens;
    int lineNo = 0;
    auto error = [&](const std::string& what) {
        r.errors.push_back("line " + std::to_string(lineNo) + ": " + what + " [" + raw + "]");
    };

    bool absolute = true;
    bool absoluteE = true;
    bool sawG90 = false;
    bool sawG21 = false;
    double feedRate = -1.0;
    double x = 0.0, y = 0.0, z = 0.0;
    bool zKnown = false;
    bool firmwareRetracted = false;
    bool bedSet = false;
    bool sliceSeen = false;
    std::string tool = "T0";
    std::map<std::string, ToolTrack> tracks;
    tracks[tool];
    double sharedAxis = 0.0;
    double volumeArea = 0.0; // mm², E counts cubic millimetres while positive
    bool ultiGCode = false;  // E counts cubic millimetres; the printer heats and retracts
    double fan = 0.0;        // the fan value in force
    auto axisOf = [&](ToolTrack& t) -> double& {
        return axes == EAxes::Shared ? sharedAxis : t.axis;
    };
    auto toFilament = [&](double e) { return volumeArea > 0.0 ? e / volumeArea : e; };
    // a restoring move that anything but more restoring follows was an extrusion
    auto settle = [&](ToolTrack& t) {
        if (t.restoringLine)
            r.errors.push_back("line " + std::to_string(t.restoringLine) +
                               ": extrusion while retracted (not restored after it)");
        t.restoringLine = 0;
    };
    SliceBlock* block = nullptr;

    while (detail::nextLine(text, at, raw)) {
        ++lineNo;
        std::string line = raw;
        std::string comment;
        const size_t semicolon = line.find(';');
        if (semicolon != std::string::npos) {
            comment = line.substr(semicolon + 1);
            line = line.substr(0, semicolon);
        }
        // the head an UltiGCode printer reads before anything runs
        if (line.find_first_not_of(" \t\r") == std::string::npos) {
            double v = 0.0;
            const std::string value = comment.substr(comment.find(':') + 1);
            if (comment.rfind("FLAVOR:", 0) == 0) {
                r.flavor = value;
                ultiGCode = r.flavor == "UltiGCode" && r.moves == 0;
            } else if (ultiGCode && comment.rfind("TIME:", 0) == 0 && detail::parseNumber(value, v)) {
                r.headerSeconds = v;
            } else if (ultiGCode && comment.rfind("MATERIAL:", 0) == 0 && detail::parseNumber(value, v)) {
                r.headerMaterialMm3["T0"] = v;
            } else if (ultiGCode && comment.rfind("MATERIAL2:", 0) == 0 && detail::parseNumber(value, v)) {
                r.headerMaterialMm3["T1"] = v;
            }
        }
        {
            double v = 0.0;
            const size_t open = comment.rfind('('), close = comment.rfind(" s)");
            if (comment.rfind("Estimated print time = ", 0) == 0 && open != std::string::npos &&
                close != std::string::npos && close > open &&
                detail::parseNumber(comment.substr(open + 1, close - open - 1), v))
                r.estimatedSeconds = v;
            const std::string used = "Filament used = ";
            const size_t mm = comment.find(" mm");
            if (comment.rfind(used, 0) == 0 && mm != std::string::npos &&
                detail::parseNumber(comment.substr(used.size(), mm - used.size()), v))
                r.estimatedFilamentMm = v;
        }
        // slice markers
        if (comment.rfind("Start Slice [", 0) == 0 || comment.rfind("Start Raft Slice [", 0) == 0) {
            SliceBlock b;
            b.line = lineNo;
            b.raft = comment.rfind("Start Raft", 0) == 0;
            unsigned layer = 0, instance = 0;
            double zh = 0, acc = 0;
            const char* form = b.raft ? "Start Raft Slice [%u] for Mesh index [%u] heights[%lf;%lf]"
                                      : "Start Slice [%u] for Mesh index [%u] heights[%lf;%lf]";
            // a per-instance file (sequential print) names no mesh index
            const char* heightsOnly = b.raft ? "Start Raft Slice [%u] heights[%lf;%lf]"
                                             : "Start Slice [%u] heights[%lf;%lf]";
            bool read = std::sscanf(comment.c_str(), form, &layer, &instance, &zh, &acc) == 4;
            if (!read && std::sscanf(comment.c_str(), heightsOnly, &layer, &zh, &acc) == 3) {
                read = true;
                b.instanceNamed = false;
            }
            if (read) {
                b.layer = layer, b.instance = instance, b.zHeight = zh, b.accZHeight = acc;
                if (!b.raft && layer == 0 && !sliceSeen) {
                    r.bedTemperatureBeforeFirstSlice = bedSet;
                    sliceSeen = true;
                }
                r.blocks.push_back(b);
                block = &r.blocks.back();
            }
        }
        detail::splitWords(line, tokens);
        std::vector<Word> parsed;
        for (const std::string& w : tokens) {
            Word word;
            word.letter = w[0];
            if (!std::isupper(static_cast<unsigned char>(word.letter))) {
                error("bare text");
                break;
            }
            if (w.size() > 1) {
                if (!detail::parseNumber(w.substr(1), word.value)) {
                    error("bad word " + w);
                    break;
                }
                word.hasValue = true;
            }
            parsed.push_back(word);
        }
        if (parsed.empty())
            continue;
        const Word& command = parsed[0];
        if ((command.letter != 'G' && command.letter != 'M' && command.letter != 'T') ||
            !command.hasValue) {
            error("no command");
            continue;
        }
        for (size_t i = 1; i < parsed.size(); ++i)
            if (parsed[i].letter == 'G' || (parsed[i].letter == 'M') ||
                (parsed[i].letter == 'T' && command.letter != 'M'))
                error("two commands on one line");
        auto param = [&](char letter, double& value) {
            for (size_t i = 1; i < parsed.size(); ++i)
                if (parsed[i].letter == letter) {
                    value = parsed[i].value;
                    return parsed[i].hasValue;
                }
            return false;
        };
        auto toolParam = [&]() {
            double t = 0;
            if (param('T', t))
                return "T" + std::to_string(static_cast<int>(t));
            return tool;
        };
        const int code = static_cast<int>(command.value);

        if (command.letter == 'T') {
            settle(tracks[tool]);
            tool = "T" + std::to_string(code);
            ToolTrack& t = tracks[tool];
            t.primed = !t.extruded;
            continue;
        }
        if (command.letter == 'M') {
            if (ultiGCode && (code == 104 || code == 109 || code == 140 || code == 190))
                error("heater command in an UltiGCode file (the printer heats from its material "
                      "settings)");
            double target = 0.0;
            const bool hasTarget = param('S', target);
            if (code == 109) {
                // Makerbot (its own axes per tool) reads M109 as the build plate's temperature
                if (axes == EAxes::Shared) {
                    tracks[toolParam()].heated = true;
                    if (hasTarget)
                        r.nozzleTarget[toolParam()] = target;
                } else if (hasTarget) {
                    r.bedTarget = target;
                }
            } else if (code == 104) {
                tracks[toolParam()].heating = true;
                if (hasTarget)
                    r.nozzleTarget[toolParam()] = target;
            } else if (code == 84 || code == 18) {
                r.motorsReleased = true;
            } else if (code == 116) {
                double t = 0;
                if (param('T', t)) {
                    ToolTrack& track = tracks[toolParam()];
                    track.heated = track.heated || track.heating;
                } else {
                    for (auto& entry : tracks)
                        entry.second.heated = entry.second.heated || entry.second.heating;
                }
            } else if (code == 106) {
                double v = 255.0; // no S: full
                param('S', v);
                fan = v;
            } else if (code == 107) {
                fan = 0.0;
            } else if (code == 140 || code == 190) {
                bedSet = true;
                if (hasTarget)
                    r.bedTarget = target;
            } else if (code == 82) {
                absoluteE = true;
            } else if (code == 83) {
                absoluteE = false;
            } else if (code == 200) {
                double d = 0;
                if (param('D', d))
                    volumeArea = d > 0.0 ? 3.14159265358979323846 * d * d / 4.0 : 0.0;
            }
            continue;
        }
        // G commands
        if (code == 90) {
            absolute = true, sawG90 = true, absoluteE = true;
        } else if (code == 91) {
            absolute = false, absoluteE = false;
        } else if (code == 21) {
            sawG21 = true;
        } else if (code == 28) {
            x = y = z = 0.0, zKnown = true;
        } else if (code == 92) {
            double v = 0;
            ToolTrack& t = tracks[tool];
            if (param('E', v))
                axisOf(t) = v; // the filament does not move
            if (param('X', v))
                x = v;
            if (param('Y', v))
                y = v;
            if (param('Z', v))
                z = v, zKnown = true;
        } else if (code == 10) {
            if (firmwareRetracted)
                error("firmware retraction while retracted");
            firmwareRetracted = true;
            r.retractionLines.push_back(lineNo);
        } else if (code == 11) {
            if (!firmwareRetracted)
                error("firmware restart without retraction");
            firmwareRetracted = false;
        } else if (code == 0 || code == 1) {
            double f = 0;
            if (param('F', f)) {
                if (!(f > 0))
                    error("feed rate not positive");
                feedRate = f;
            }
            double nx = x, ny = y, nz = z, v = 0;
            bool xy = false, hasZ = false;
            if (param('X', v))
                nx = absolute ? v : x + v, xy = true;
            if (param('Y', v))
                ny = absolute ? v : y + v, xy = true;
            if (param('Z', v))
                nz = absolute ? v : z + v, hasZ = true;
            if (xy && feedRate > 0) {
                const double d = std::hypot(nx - x, ny - y), v = feedRate / 60.0, a = 1000.0;
                const double edge = std::min(v, 10.0), ramp = (v * v - edge * edge) / a;
                r.moveSeconds += d >= ramp ? 2.0 * (v - edge) / a + (d - ramp) / v
                                           : 2.0 * (std::sqrt(edge * edge + a * d) - edge) / a;
            }
            ToolTrack& t = tracks[tool];
            double e = 0;
            const bool hasE = param('E', e);
            double& axis = axisOf(t);
            const double newAxis = hasE ? (absoluteE ? e : axis + e) : axis;
            const double newE = t.E + (newAxis - axis);
            if (xy || hasZ) {
                ++r.moves;
                if (!(feedRate > 0))
                    error("move without a feed rate in force");
                if (!sawG90 || !sawG21)
                    error("move before G90 and G21");
            }
            const bool moving = (xy && (nx != x || ny != y));
            if (moving && !(hasE && newE > t.high + tolerance))
                r.travels.push_back({lineNo, x, y, nx, ny,
                                     t.E < t.high - tolerance || firmwareRetracted ||
                                         (hasE && newE < t.E - 1e-12)});
            // the cells on the way, every half millimetre: none printed above the nozzle
            std::vector<int64_t> cells;
            if (moving || hasZ) {
                const int steps = 1 + static_cast<int>(std::hypot(nx - x, ny - y) / 0.5);
                for (int i = 0; i <= steps; ++i)
                    cells.push_back(cellKey(x + (nx - x) * i / steps, y + (ny - y) * i / steps));
                for (int64_t cell : cells) {
                    const auto found = r.printedHeight.find(cell);
                    if (found != r.printedHeight.end() && std::min(z, nz) < found->second - 1e-6) {
                        r.movesThroughPrint.push_back(lineNo);
                        break;
                    }
                }
            }
            const bool restoring = hasE && moving && newE > t.E + 1e-12 && newE <= t.high + tolerance;
            if (!restoring && (xy || hasZ || hasE))
                settle(t);
            if (hasE) {
                if (newE < t.E - 1e-12) {
                    // retraction (possibly while wiping): only from the restored position
                    if (t.E < t.high - tolerance)
                        error("retraction while retracted");
                    else
                        r.retractionLines.push_back(lineNo);
                    if (ultiGCode)
                        error("retraction by E in an UltiGCode file (the firmware retracts: G10)");
                } else if (newE > t.E + 1e-12) {
                    if (!moving) {
                        if (t.primed && newE > t.high) {
                            t.high = newE; // a newly selected tool may prime its nozzle
                        } else if (newE > t.high + tolerance) {
                            error("restart beyond the retracted length");
                        }
                    } else if (newE <= t.high + tolerance) {
                        t.restoringLine = newE < t.high - tolerance ? lineNo : 0;
                    } else {
                        // an extrusion: filament must be restored first
                        if (t.E < t.high - tolerance)
                            error("extrusion while retracted");
                        if (firmwareRetracted)
                            error("extrusion while firmware-retracted");
                        if (!t.heated && !ultiGCode)
                            error("extrusion before heat-and-wait of " + tool);
                        if (!zKnown || !(nz > 0))
                            error("extrusion at Z <= 0");
                        const double laid = newE - std::max(t.E, t.high);
                        if (ultiGCode || volumeArea > 0.0)
                            r.extrudedMm3[tool] += laid;
                        if (!ultiGCode)
                            r.extrudedMm[tool] += toFilament(laid);
                        t.high = newE;
                        t.extruded = true;
                        t.primed = false;
                        r.toolsUsed.insert(tool);
                        r.extrusions.push_back(Extrusion{lineNo, tool, nx, ny, nz, std::hypot(nx - x, ny - y),
                                                         ultiGCode ? laid : toFilament(laid),
                                                         block ? int(block - r.blocks.data()) : -1, fan});
                        for (int64_t cell : cells) {
                            double& h = r.printedHeight[cell];
                            h = std::max(h, nz);
                        }
                        if (block && std::isnan(block->firstExtrusionZ))
                            block->firstExtrusionZ = nz;
                    }
                }
                if (!ultiGCode)
                    r.filamentMm[tool] += toFilament(newE - t.E);
                t.E = newE;
                axis = newAxis;
            }
            x = nx, y = ny, z = nz;
            zKnown = zKnown || hasZ;
            if (xy || hasZ)
                r.motorsReleased = false;
        }
    }
    r.endFan = fan;
    r.endX = x, r.endY = y, r.endZ = z;
    for (auto& entry : tracks) {
        settle(entry.second);
        r.finalE[entry.first] = entry.second.E;
    }
    return r;
}

} // namespace gcodereader

// ---- the print head over a bed that earlier files printed on ----
namespace gcodereader {

// The printed height of every 1 mm cell of the bed, as files printed one after another
// leave it (mm), and the same heights widened by a head clearance.
struct Bed {
    std::unordered_map<int64_t, double> height; // key: cellKey(x, y)
    // Adds what a file printed.
    void finish(const Report& r)
    {
        for (const auto& cell : r.printedHeight) {
            double& h = height[cell.first];
            h = std::max(h, cell.second);
        }
    }
};

struct HeadPath {
    std::vector<int> throughPrint; // moves below the printed height of a cell they cross
    std::vector<int> nearFinished; // travels within the clearance of a part, below its top
};

// Follows the head through `text` (absolute G0/G1 moves, G28 homes to 0, G92 Z) over what
// `bed` holds from the files before: the moves that run into a printed cell, and the
// travels that pass within `clearanceMm` of a printed cell lower than that cell's top.
inline HeadPath followHead(const std::string& text, const Bed& bed, double clearanceMm)
{
    // the clearance as a disc of cells around each printed cell
    std::unordered_map<int64_t, double> guard;
    const int reach = static_cast<int>(std::ceil(std::max(clearanceMm, 0.0)));
    for (const auto& cell : bed.height) {
        const uint64_t key = static_cast<uint64_t>(cell.first);
        const int64_t cx = static_cast<int32_t>(static_cast<uint32_t>(key >> 32));
        const int64_t cy = static_cast<int32_t>(static_cast<uint32_t>(key & 0xFFFFFFFFull));
        for (int dx = -reach; dx <= reach; ++dx)
            for (int dy = -reach; dy <= reach; ++dy) {
                // the nearest points of the two cells
                const double gx = std::max(0, std::abs(dx) - 1), gy = std::max(0, std::abs(dy) - 1);
                if (std::hypot(gx, gy) >= clearanceMm)
                    continue;
                double& h = guard[cellKey(double(cx + dx), double(cy + dy))];
                h = std::max(h, cell.second);
            }
    }
    HeadPath path;
    size_t at = 0;
    std::string raw;
    std::vector<std::string> words;
    double x = 0.0, y = 0.0, z = 0.0;
    int lineNo = 0;
    while (detail::nextLine(text, at, raw)) {
        ++lineNo;
        detail::splitWords(raw.substr(0, raw.find(';')), words);
        if (words.empty())
            continue;
        const std::string& command = words[0];
        double nx = x, ny = y, nz = z;
        bool extrudes = false;
        for (size_t k = 1; k < words.size(); ++k) {
            const std::string& w = words[k];
            double v = 0.0;
            if (w.size() < 2 || !detail::parseNumber(w.substr(1), v))
                continue;
            if (w[0] == 'X') nx = v;
            if (w[0] == 'Y') ny = v;
            if (w[0] == 'Z') nz = v;
            if (w[0] == 'E') extrudes = true; // a restart or a wipe counts as no travel
        }
        if (command == "G28") {
            x = y = z = 0.0;
            continue;
        }
        if (command == "G92") {
            z = nz;
            continue;
        }
        if (command != "G0" && command != "G1")
            continue;
        const int steps = 1 + static_cast<int>(std::hypot(nx - x, ny - y) / 0.5);
        bool through = false, near = false;
        for (int i = 0; i <= steps; ++i) {
            const int64_t cell = cellKey(x + (nx - x) * i / steps, y + (ny - y) * i / steps);
            const double low = std::min(z, nz);
            const auto printed = bed.height.find(cell);
            through = through || (printed != bed.height.end() && low < printed->second - 1e-6);
            const auto guarded = guard.find(cell);
            near = near || (!extrudes && (nx != x || ny != y) && guarded != guard.end() &&
                            low < guarded->second - 1e-6);
        }
        if (through)
            path.throughPrint.push_back(lineNo);
        if (near)
            path.nearFinished.push_back(lineNo);
        x = nx, y = ny, z = nz;
    }
    return path;
}

} // namespace gcodereader
