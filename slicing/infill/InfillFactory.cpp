/*
 * Turns a kind, a line width and a density into a configured pattern, and equips every instance of
 * a job with patterns for infill, top and bottom. The single generators return a new object that
 * the caller owns; generateCommon chooses among them and hands the result out. The job run first
 * appends a configuration to each instance and then fills the front one, so the second pass relies
 * on the first. While it runs, a message set local to the thread holds back repeated warnings.
 */
#include "slicing/infill/InfillFactory.h"

#include "geometry/Log.h"
#include "slicing/infill/ConcentricInfill.h"
#include "slicing/infill/GridLineInfill.h"
#include "slicing/infill/HexInfill.h"
#include "slicing/infill/ParallelLineInfill.h"
#include "slicing/infill/RoundZigZagInfill.h"
#include "slicing/infill/StrongHexInfill.h"
#include "slicing/infill/TriangleLineInfill.h"
#include "slicing/infill/ZigZagInfill.h"
#include "slicing/SlicerConfiguration.h"
#include "slicing/SlicerProject.h"
#include "slicing/SlicerProjectInstance.h"
#include "slicing/SlicerProjectMesh.h"

#include <cstdint>
#include <set>
#include <sstream>
#include <string>

namespace {

// Width in whole micrometres; outside 0..INT32_MAX (or NaN) gives 0.
int32_t truncatedWidth(double width) {
    // The negated comparison catches NaN too; converting NaN or a value beyond the int32_t range
    // would be undefined.
    if (!(width >= 0.0) || width > double(INT32_MAX)) return 0;
    return int32_t(width);
}

// The lines already written by the generateForJob call running on this thread (null
// outside it): the same message for every instance and feature is written once per job.
thread_local std::set<std::string>* jobMessages = nullptr;

void report(const std::string& line) {
    // insert reports false for a line already in the set. Outside a job there is no set, and each
    // call writes.
    if (jobMessages && !jobMessages->insert(line).second) return;
    SLOG_WARNING(Infill) << line;
}

// trunc32(w * 100 / density * factor), or 0 with one log line when that is below 1 µm
// (density 0 would divide by zero, and every pattern needs a positive spacing). The
// pattern is marked as reported, so its own zero guard stays silent on every island.
uint32_t spacing(const char* caller, int32_t w, double density, double factor,
                 const InfillBase2D* pattern) {
    // The factor is the number of line sets sharing the density: width 400 at 20 percent gives
    // 2000 for one set, 4000 for each of two and 6000 for each of three.
    const double value = density > 0.0 ? double(w) * 100.0 / density * factor : 0.0;
    // Checked as a double before the conversion, which also keeps the result within int32_t for
    // the patterns that store a signed distance.
    if (value >= 1.0 && value <= double(INT32_MAX)) return uint32_t(int32_t(value));
    std::ostringstream line;
    line << caller << " : width " << w << " and density " << density
         << " give no line distance of at least 1 micrometre, the pattern stays empty";
    report(line.str());
    pattern->markUnusableReported();
    return 0;
}

// The hexagon kinds do not read the line distance; their density sets the cell radius.
uint32_t hexDistance(int32_t w, double density) {
    const double value = density > 0.0 ? double(w) * 100.0 / density : 0.0;
    // Returns 0 without a warning, because the cell radius and not this value shapes the hexagons.
    return value >= 1.0 && value <= double(INT32_MAX) ? uint32_t(int32_t(value)) : 0;
}

// A density of 0 or below gives the largest cell radius the conversion knows.
void reportHexDensity(const char* caller, double density, double radius) {
    // NaN fails this test and is reported like 0, matching the branch radiusFromDensity takes for
    // it.
    if (density > 0.0) return;
    std::ostringstream line;
    line << caller << " : density " << density << " gives cells of radius " << int64_t(radius)
         << " micrometres: parts smaller than one cell get no infill";
    report(line.str());
}

template <typename Pattern>
void setCommon(Pattern* pattern, int32_t w) {
    pattern->setOverlap(15);
    pattern->setOffset(0);
    pattern->setExtrusionWidth(uint32_t(w));
}

}  // namespace

InfillBase2D* InfillFactory::generateParallelLine(double width, double density, double angle) {
    const int32_t w = truncatedWidth(width);
    ParallelLineInfill* pattern = new ParallelLineInfill();
    setCommon(pattern, w);
    pattern->setAngle(angle);
    // The pattern must exist before its spacing is computed, since a failed spacing marks it as
    // reported.
    pattern->setDistance(spacing("generateParallelLine", w, density, 1.0, pattern));
    return pattern;
}

InfillBase2D* InfillFactory::generateGridLine(double width, double density) {
    const int32_t w = truncatedWidth(width);
    GridLineInfill* pattern = new GridLineInfill();
    const uint32_t d = spacing("generateGridLine", w, density, 2.0, pattern);
    setCommon(pattern, w);
    pattern->setDistance(d);
    // The sets draw the lines, so each needs its own width and distance; setting them on the grid
    // alone would not reach the sets.
    for (ParallelLineInfill* set : {&pattern->horizontalLines(), &pattern->verticalLines()}) {
        setCommon(set, w);
        set->setDistance(d);
        // spacing marks only the grid, and each set has a report flag of its own. Without this
        // both would log the same trouble again when they run.
        if (d == 0) set->markUnusableReported();
    }
    return pattern;
}

InfillBase2D* InfillFactory::generateTriangleLine(double width, double density) {
    const int32_t w = truncatedWidth(width);
    TriangleLineInfill* pattern = new TriangleLineInfill();
    const uint32_t d = spacing("generateTriangleLine", w, density, 3.0, pattern);
    setCommon(pattern, w);
    pattern->setDistance(d);
    // Same as for the grid, with a third set: leaving one out would keep its width and distance
    // unset.
    for (ParallelLineInfill* set : {&pattern->horizontalLines(), &pattern->verticalLines(),
                                    &pattern->closingLines()}) {
        setCommon(set, w);
        set->setDistance(d);
        if (d == 0) set->markUnusableReported();
    }
    return pattern;
}

InfillBase2D* InfillFactory::generateConcentric(double width, double density) {
    const int32_t w = truncatedWidth(width);
    ConcentricInfill* pattern = new ConcentricInfill();
    setCommon(pattern, w);
    pattern->setAngle(0.0);
    pattern->setDistance(spacing("generateConcentric", w, density, 1.0, pattern));
    return pattern;
}

InfillBase2D* InfillFactory::generateHex(double width, double density) {
    const int32_t w = truncatedWidth(width);
    HexInfill* pattern = new HexInfill();
    setCommon(pattern, w);
    pattern->setAngle(0.0);
    pattern->setDistance(hexDistance(w, density));
    // Width 400 at 20 percent stores a distance of 2000, while the radius that sets the cell size
    // becomes 4700.
    pattern->setRadius(HexInfill::radiusFromDensity(density, double(w)));
    // Reads the radius back from the pattern, so it has to follow setRadius.
    reportHexDensity("generateHex", density, pattern->getRadius());
    return pattern;
}

InfillBase2D* InfillFactory::generateStrongHex(double width, double density) {
    const int32_t w = truncatedWidth(width);
    StrongHexInfill* pattern = new StrongHexInfill();
    setCommon(pattern, w);
    pattern->setAngle(0.0);
    pattern->setDistance(hexDistance(w, density));
    pattern->setRadius(StrongHexInfill::radiusFromDensity(density, double(w)));
    reportHexDensity("generateStrongHex", density, pattern->getRadius());
    return pattern;
}

InfillBase2D* InfillFactory::generateZigZag(double width, double density, double angle) {
    const int32_t w = truncatedWidth(width);
    ZigZagInfill* pattern = new ZigZagInfill();
    setCommon(pattern, w);
    pattern->setAngle(angle);
    // The cast loses nothing, as spacing returns at most INT32_MAX.
    pattern->setDistance(int32_t(spacing("generateZigZag", w, density, 1.0, pattern)));
    return pattern;
}

InfillBase2D* InfillFactory::generateRoundZigZag(double width, double density, double angle) {
    const int32_t w = truncatedWidth(width);
    RoundZigZagInfill* pattern = new RoundZigZagInfill();
    setCommon(pattern, w);
    pattern->setAngle(angle);
    pattern->setDistance(int32_t(spacing("generateRoundZigZag", w, density, 1.0, pattern)));
    return pattern;
}

void InfillFactory::generateCommon(double width, double density, const InfillKind* kind,
                                   InfillBase2D** out) {
    InfillBase2D* pattern = nullptr;
    // A null kind is treated as InfillKindNone, which has no case here and ends in the default
    // branch.
    switch (kind ? *kind : InfillKindNone) {
        case InfillKindParallelLine: pattern = generateParallelLine(width, density, 45.0); break;
        case InfillKindGridLine: pattern = generateGridLine(width, density); break;
        case InfillKindTriangleLine: pattern = generateTriangleLine(width, density); break;
        case InfillKindConcentric: pattern = generateConcentric(width, density); break;
        case InfillKindHex: pattern = generateHex(width, density); break;
        case InfillKindZigZag: pattern = generateZigZag(width, density, 45.0); break;
        case InfillKindStrongHex: pattern = generateStrongHex(width, density); break;
        case InfillKindRoundZigZag: pattern = generateRoundZigZag(width, density, 45.0); break;
        default:
            SLOG_ERROR(Infill) << "Error: " << "generateCommon";
            // Leaves *out as it was, so a caller has to initialise its pointer to tell that
            // nothing was made.
            return;
    }
    // Ownership passes to the caller through out; with no place to put it, the pattern is deleted.
    if (out) *out = pattern;
    else delete pattern;
}

void InfillFactory::generateForJob(SlicerProject* job) {
    // Stored before the null check, so a null job also clears the project kept from an earlier
    // call.
    project = job;
    if (!job) return;
    std::set<std::string> messages;
    // Points at a local set. The guard below is declared after the set and so destroyed before it,
    // which resets the pointer on every way out, exceptions included, before the set is gone.
    jobMessages = &messages;
    struct Restore {
        ~Restore() { jobMessages = nullptr; }
    } restore;
    // The factory's width is already in micrometres (400.0 for 0.4 mm lines), the unit of
    // the configuration's inset widths.
    const int32_t w = truncatedWidth(width);
    for (SlicerProjectMesh* mesh : job->meshes) {
        if (!mesh) continue;
        for (SlicerProjectInstance* instance : mesh->instances) {
            if (!instance) continue;
            SlicerConfiguration* configuration = new SlicerConfiguration();
            // Every inset starts with the same width.
            for (int32_t& entry : configuration->insetExtrusionWidths) entry = w;
            instance->configurations.push_back(configuration);
        }
    }
    // Pointers to members let one loop serve the three features, which differ only in the density
    // they read, the kind they follow and the slot they fill.
    struct Feature {
        double InfillFactory::*density;
        InfillKind SlicerConfiguration::*kind;
        std::shared_ptr<InfillBase2D> SlicerConfiguration::*pattern;
    };
    const Feature features[3] = {
        {&InfillFactory::infillDensity, &SlicerConfiguration::infillKind,
         &SlicerConfiguration::infill},
        {&InfillFactory::topDensity, &SlicerConfiguration::topInfillKind,
         &SlicerConfiguration::topInfill},
        {&InfillFactory::bottomDensity, &SlicerConfiguration::bottomInfillKind,
         &SlicerConfiguration::bottomInfill},
    };
    for (const Feature& feature : features) {
        for (SlicerProjectMesh* mesh : job->meshes) {
            if (!mesh) continue;
            for (SlicerProjectInstance* instance : mesh->instances) {
                if (!instance || instance->configurations.empty()) continue;
                // Always the front entry: an instance that already had configurations gets its
                // patterns in the oldest one, not in the one appended above.
                SlicerConfiguration& section = *instance->configurations.front();
                const InfillKind kind = section.*feature.kind;
                // Starts as null so that a kind without a generator empties the slot below instead
                // of storing a stray pointer.
                InfillBase2D* made = nullptr;
                // The width goes in untruncated because each generator truncates it itself. Every
                // call makes a separate object, so no two instances or features share a pattern,
                // and the slot takes ownership.
                generateCommon(width, this->*feature.density, &kind, &made);
                (section.*feature.pattern).reset(made);
            }
        }
    }
}
