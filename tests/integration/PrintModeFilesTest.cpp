// End to end: two cubes on a raft, sliced and saved in the three print modes and four
// dialects as the save action does (G-code set-up, then the export); every file must be
// one a printer takes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "slicing/BrimConfiguration.h"
#include "slicing/RaftConfiguration.h"
#include "slicing/SkirtConfiguration.h"
#include "slicing/SliceLayer.h"
#include "slicing/SlicingReport.h"
#include "slicing/gcode/GCodeExtruder.h"
#include "slicing/gcode/JobStatistics.h"
#include "support/RecordingReport.h"
#include "slicing/gcode/GCodeExport.h"
#include "support/GCodeReader.h"
#include "support/TestPaths.h"
#include "tests/integration/QuickJobLauncher.h"

namespace {

namespace fs = std::filesystem;

struct Box {
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
    void add(double x, double y)
    {
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    }
    bool holds(double x, double y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
};

// Lines where Z goes down while the nozzle is over the print of an instance other than
// the one whose slice block is being written (raft blocks aside: the raft is shared). The
// prints are told apart above the layers of the skirt and brim, which surround them all.
std::vector<int> loweringsOverOtherInstances(const std::string& text,
                                             const gcodereader::Report& r)
{
    std::map<unsigned, Box> boxes;
    {
        size_t b = 0;
        for (const gcodereader::Extrusion& e : r.extrusions) {
            while (b + 1 < r.blocks.size() && r.blocks[b + 1].line <= e.line)
                ++b;
            if (!r.blocks.empty() && r.blocks[b].line <= e.line && !r.blocks[b].raft &&
                r.blocks[b].layer >= 2)
                boxes[r.blocks[b].instance].add(e.x, e.y);
        }
    }
    std::vector<int> bad;
    std::istringstream in(text);
    double x = 0, y = 0, z = 0;
    int lineNo = 0;
    const gcodereader::SliceBlock* block = nullptr;
    size_t next = 0;
    for (std::string line; std::getline(in, line);) {
        ++lineNo;
        while (next < r.blocks.size() && r.blocks[next].line <= lineNo)
            block = &r.blocks[next++];
        if (line.rfind("G0", 0) != 0 && line.rfind("G1", 0) != 0)
            continue;
        std::istringstream words(line.substr(0, line.find(';')));
        double nz = z;
        for (std::string w; words >> w;) {
            if (w[0] == 'X') x = std::stod(w.substr(1));
            if (w[0] == 'Y') y = std::stod(w.substr(1));
            if (w[0] == 'Z') nz = std::stod(w.substr(1));
        }
        if (nz < z - 1e-9 && block && !block->raft)
            for (const auto& [instance, box] : boxes)
                if (instance != block->instance && box.holds(x, y))
                    bad.push_back(lineNo);
        z = nz;
    }
    return bad;
}

struct ModeCase {
    PrintMode printMode;
    const char* name;
};

class PrintModeFiles : public testing::TestWithParam<ModeCase> {};

TEST_P(PrintModeFiles, EveryDialectGivesFilesAPrinterTakes)
{
    const ModeCase& c = GetParam();
    const fs::path dir = scratchDir(std::string("PrintModeFiles_") + c.name);
    const auto previous = fs::current_path();
    fs::current_path(dir);

    SkirtConfiguration skirt;
    skirt.slices = 1;
    skirt.additionalSlices = 1;
    skirt.perimeters = 1;
    BrimConfiguration brim;
    brim.slices = 1;
    brim.additionalSlices = 0;
    brim.perimeters = 2;
    RaftConfiguration raft;
    raft.slices = 2;
    raft.additionalSlices = 1;
    raft.thickSlices = 1;
    raft.thinSlices = 1;
    raft.distance = 2000;
    raft.perimeters = 2;
    RecordingReport report;
    {
        harness::QuickJobSettings settings;
        settings.printMode = c.printMode;
        settings.layerHeight = 0.4;
        harness::QuickJobLauncher launcher(settings);
        MeshModel* model = launcher.readMesh(stlModel("polytopes/cube.bin.stl"), 2000.0);
        ASSERT_NE(model, nullptr);
        launcher.addMesh(model, "Cube", {{-10, 0}, {10, 0}});
        QuickSlicer& job = launcher.launch();
        // bands of a few layers; in print mode 2 the gantry's height, above the cubes
        job.clearanceHeight = c.printMode == PrintModeSequentialMeshes ? 10.0 : 1.5;
        harness::setSection(job, &SlicerConfiguration::skirt, &skirt);
        harness::setSection(job, &SlicerConfiguration::brim, &brim);
        harness::setSection(job, &SlicerConfiguration::raft, &raft);
        job.run(nullptr, nullptr, nullptr, nullptr, &report);
        ASSERT_EQ(job.slices.size(), 2u);
        ASSERT_FALSE(job.raftSlices.empty());
        ASSERT_FALSE(job.raftSlices[0].empty());
        // UltiGCode last: writing it turns on the firmware retraction of the job's extruders
        const std::pair<const char*, GCodeDialect> dialects[] = {
            {"RepRap", GCodeDialect::RepRap},
            {"Makerbot", GCodeDialect::Makerbot},
            {"Griffin", GCodeDialect::Griffin},
            {"UltiGCode", GCodeDialect::UltiGCode}};
        for (const auto& [dialect, number] : dialects) {
            SCOPED_TRACE(dialect);
            for (SlicerProjectMesh* mesh : job.meshes)
                for (SlicerProjectInstance* instance : mesh->instances)
                    for (SlicerConfiguration* conf : instance->configurations)
                        conf->dialect = number;
            for (SlicerConfiguration* conf : job.ownConfigurations) conf->dialect = number;
            const std::string file = std::string(dialect) + ".gcode";
            job.runGCodeSetup(&report);
            PrintModeRecord mode;
            mode.PrintMode = c.printMode;
            mode.partialSequentialHeight = job.clearanceHeight;
            std::string error;
            const bool saved = GCode(job, file, mode, job.gcodePrefix, job.gcodeSuffix, error);
            ASSERT_TRUE(saved) << error;
            std::vector<std::string> files;
            if (c.printMode == 2) {
                EXPECT_FALSE(fs::exists(file));
                files = {std::string(dialect) + "_0.gcode", std::string(dialect) + "_1.gcode"};
            } else {
                files = {file};
            }
            for (const std::string& name : files) {
                SCOPED_TRACE(name);
                ASSERT_TRUE(fs::exists(name));
                const std::string text = readFileBytes(name);
                const gcodereader::Report r = gcodereader::readGCode(text);
                EXPECT_TRUE(r.ok()) << r.errorText();
                EXPECT_FALSE(r.extrusions.empty());
                // the raft is printed too
                EXPECT_NE(text.find("Raft Slice [0]"), std::string::npos);
                EXPECT_NE(text.find("G90\nG21\n"), std::string::npos);
                EXPECT_EQ(text.find("-210"), std::string::npos);
                if (c.printMode == 1)
                    EXPECT_EQ(loweringsOverOtherInstances(text, r), std::vector<int>());
            }
        }
    }
    fs::current_path(previous);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, PrintModeFiles,
    testing::Values(ModeCase{PrintModeContinuousSlices, "Continuous"},
                    ModeCase{PrintModePartialSequentialMeshes, "PartialSequential"},
                    ModeCase{PrintModeSequentialMeshes, "Sequential"}),
    [](const testing::TestParamInfo<ModeCase>& info) { return std::string(info.param.name); });

// ---- jobs of a few cubes written in one print mode ----

struct CubeSpec {
    double sideMm;
    double xMm; // offset from the bed centre
};

struct SavedJob {
    std::vector<std::string> texts; // one per written file
    std::map<std::string, double> features; // print-phase key: write length, mm
    double jobSeconds = 0.0;                // the statistics' firmware-style time
    std::vector<double> instanceSeconds;    // the same per instance: its slices' times
};

// The height clearance of a sequential mode: bands of 2 mm in print mode 1, a gantry above
// the 5 mm cubes in print mode 2.
double bandOrGantry(PrintMode mode) { return mode == PrintModeSequentialMeshes ? 10.0 : 2.0; }

SavedJob sliceCubes(const std::string& dirName, const std::vector<CubeSpec>& cubes,
                    harness::QuickJobSettings settings, double clearanceHeight, double clearance)
{
    SavedJob saved;
    const fs::path dir = scratchDir(dirName);
    const auto previous = fs::current_path();
    fs::current_path(dir);
    {
        harness::QuickJobLauncher launcher(settings);
        for (size_t i = 0; i < cubes.size(); ++i) {
            MeshModel* model =
                launcher.readMesh(stlModel("polytopes/cube.bin.stl"), cubes[i].sideMm * 500.0);
            if (!model)
                break;
            launcher.addMesh(model, "Cube" + std::to_string(i), {{cubes[i].xMm, 0.0}});
        }
        QuickSlicer& job = launcher.launch();
        job.clearanceHeight = clearanceHeight;
        job.clearance = clearance;
        job.run(nullptr, nullptr, nullptr, nullptr, nullptr);
        saved.jobSeconds = job.timePlanner.totalTime();
        for (const SliceTable& table : job.slices) {
            double seconds = 0.0;
            for (const SliceLayer* slice : table)
                seconds += slice->GCodes.marlinTimeEstimator.totalTime();
            saved.instanceSeconds.push_back(seconds);
        }
        // the run has added the job's times up already: keep them as they were
        const MarlinTimeEstimator planned = job.timePlanner;
        const NaiveTimeEstimator naive = job.statistics;
        JobStatisticsTotals totals;
        accumulateJobStatistics(job, totals);
        job.timePlanner = planned;
        job.statistics = naive;
        for (const auto& [key, record] : totals.infill)
            if (record)
                saved.features[key] = record->writeXYDistance;
        for (const auto& [key, list] : totals.perimeter)
            for (const GCodeExtruder* record : list)
                if (record)
                    saved.features[key] += record->writeXYDistance;
        std::string error;
        const bool written = harness::writeAsSaved(job, "cubes.gcode", error);
        EXPECT_TRUE(written) << error;
        if (job.printMode == 2)
            for (size_t k = 0; k < job.slices.size(); ++k)
                saved.texts.push_back(readFileBytes("cubes_" + std::to_string(k) + ".gcode"));
        else
            saved.texts.push_back(readFileBytes("cubes.gcode"));
    }
    fs::current_path(previous);
    return saved;
}

// The slicer dialog's print order, thin top and bottom skins.
harness::QuickJobSettings cubeSettings(PrintMode printMode)
{
    harness::QuickJobSettings settings;
    settings.printOrder = true;
    settings.printMode = printMode;
    settings.firstLayerHeight = 0.2;
    settings.topBottomLayers = 2;
    return settings;
}

// Sum of the Z distances the file moves.
double zTravel(const std::string& text)
{
    std::istringstream in(text);
    double z = 0.0, total = 0.0;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("G0", 0) != 0 && line.rfind("G1", 0) != 0)
            continue;
        const size_t at = line.find(" Z");
        if (at == std::string::npos || line.find(';') < at)
            continue;
        const double nz = std::stod(line.substr(at + 2));
        total += std::fabs(nz - z);
        z = nz;
    }
    return total;
}

// Three instances, the middle one the first in the file, the short one printed between
// bands of the tall ones: the nozzle never passes through a printed part, and every way
// from one instance to another is retracted and above everything printed plus the margin.
TEST(PartialSequentialFile, WaysBetweenInstancesClearWhatIsPrinted)
{
    const harness::QuickJobSettings settings = cubeSettings(PrintModePartialSequentialMeshes);
    const double margin = 1.0;
    // A (25 layers) between B (12) and C (25), in the file in the order A, B, C
    const SavedJob saved =
        sliceCubes("PartialSequentialWays", {{5.0, 0.0}, {2.4, -12.0}, {5.0, 12.0}}, settings,
                   2.0, margin);
    ASSERT_EQ(saved.texts.size(), 1u);
    const std::string& text = saved.texts[0];
    const gcodereader::Report r = gcodereader::readGCode(text);
    EXPECT_TRUE(r.ok()) << r.errorText();
    EXPECT_EQ(r.movesThroughPrint, std::vector<int>()) << "first at line "
                                                       << (r.movesThroughPrint.empty() ? 0 : r.movesThroughPrint[0]);
    // between the last extrusion of one instance and the first of the next: a
    // retraction, and every XY move at or above the highest print so far plus the margin
    std::vector<std::string> lines;
    {
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
    }
    size_t e = 0;
    unsigned crossings = 0;
    double highest = 0.0;
    for (size_t b = 0; b + 1 < r.blocks.size(); ++b) {
        const gcodereader::SliceBlock& next = r.blocks[b + 1];
        for (; e < r.extrusions.size() && r.extrusions[e].line < next.line; ++e)
            highest = std::max(highest, r.extrusions[e].z);
        if (next.raft || next.instance == r.blocks[b].instance || e == 0)
            continue;
        const int from = r.extrusions[e - 1].line;
        const int to = e < r.extrusions.size() ? r.extrusions[e].line : int(lines.size());
        ++crossings;
        bool retracted = false;
        double z = r.extrusions[e - 1].z;
        for (int n = from; n < to - 1; ++n) {
            const std::string& line = lines[static_cast<size_t>(n)];
            if (line.rfind("G1 F", 0) == 0 && line.find(" E") != std::string::npos &&
                line.find(" X") == std::string::npos)
                retracted = true;
            const size_t zAt = line.find(" Z");
            if (zAt != std::string::npos)
                z = std::stod(line.substr(zAt + 2));
            if (line.rfind("G0", 0) == 0 && line.find(" X") != std::string::npos &&
                z < next.accZHeight - 1e-6) {
                SCOPED_TRACE(line);
                EXPECT_TRUE(retracted) << "line " << n + 1;
                EXPECT_GE(z, highest + margin - 1e-6) << "line " << n + 1;
            }
        }
        EXPECT_TRUE(retracted) << "crossing before line " << next.line;
    }
    EXPECT_GE(crossings, 5u);
}

// Two tools: each layer's tool passes follow each other in the layer, so the file and its
// Z travel stay near those of the continuous file. One instance, so that the ways between
// instances (which the continuous file has not) do not count, in one band of every layer
// and in bands of 1 mm.
TEST(PartialSequentialFile, TwoToolsGrowAsTheContinuousFile)
{
    harness::QuickJobSettings settings = cubeSettings(PrintModeContinuousSlices);
    settings.extruders = 2;
    settings.layerHeight = 0.05;
    settings.firstLayerHeight = 0.05;
    const std::vector<CubeSpec> cubes = {{4.0, 0.0}};
    const SavedJob continuous = sliceCubes("TwoToolsContinuous", cubes, settings, 0.0, 0.0);
    ASSERT_EQ(continuous.texts.size(), 1u);
    settings.printMode = PrintModePartialSequentialMeshes;
    for (const double bandHeight : {0.0, 1.0}) {
        SCOPED_TRACE(bandHeight);
        const SavedJob partial = sliceCubes("TwoToolsPartial", cubes, settings, bandHeight, 0.5);
        ASSERT_EQ(partial.texts.size(), 1u);
        const gcodereader::Report r = gcodereader::readGCode(partial.texts[0]);
        EXPECT_TRUE(r.ok()) << r.errorText();
        EXPECT_EQ(r.toolsUsed.size(), 2u);
        EXPECT_LT(double(partial.texts[0].size()), 1.5 * double(continuous.texts[0].size()));
        EXPECT_LT(zTravel(partial.texts[0]), 1.5 * zTravel(continuous.texts[0]));
    }
}

// The statistics of the sequential modes hold the same print phases, of the same
// lengths, as the continuous mode's.
TEST(SequentialStatistics, FeatureRowsAsInTheContinuousMode)
{
    harness::QuickJobSettings settings = cubeSettings(PrintModeContinuousSlices);
    const std::vector<CubeSpec> cubes = {{5.0, -8.0}, {5.0, 8.0}};
    const SavedJob continuous = sliceCubes("StatsContinuous", cubes, settings, 0.0, 0.0);
    ASSERT_GT(continuous.features.size(), 2u);
    for (const PrintMode mode : {PrintModePartialSequentialMeshes, PrintModeSequentialMeshes}) {
        SCOPED_TRACE(mode);
        settings.printMode = mode;
        const SavedJob saved =
            sliceCubes("Stats" + std::to_string(mode), cubes, settings, bandOrGantry(mode), 0.5);
        for (const auto& [key, length] : continuous.features) {
            if (key == "Z Move")
                continue;
            SCOPED_TRACE(key);
            ASSERT_EQ(saved.features.count(key), 1u);
            EXPECT_NEAR(saved.features.at(key), length, 0.01 * length);
        }
    }
}

// The value of a Griffin header line ("" when the header lacks it).
std::string griffinValue(const std::string& text, const std::string& key)
{
    const size_t end = text.find(";END_OF_HEADER");
    const size_t at = text.find("\n;" + key + ":");
    if (end == std::string::npos || at == std::string::npos || at > end)
        return std::string();
    const size_t start = at + key.size() + 3;
    return text.substr(start, text.find('\n', start) - start);
}

// Griffin files of the sequential modes, two tools: every file's head holds each tool the
// file uses with its temperature, the volume the file lays down and its nozzle, and the
// time of what the file prints (one instance in print mode 2, the job in print mode 1).
TEST(SequentialGriffinHeader, EveryFileTellsItsToolsAndTime)
{
    harness::QuickJobSettings settings = cubeSettings(PrintModeContinuousSlices);
    settings.extruders = 2;
    settings.dialect = GCodeDialect::Griffin;
    const double area = M_PI * settings.filamentDiameter * settings.filamentDiameter / 4.0;
    const std::vector<CubeSpec> cubes = {{5.0, -8.0}, {3.0, 8.0}};
    for (const PrintMode mode : {PrintModePartialSequentialMeshes, PrintModeSequentialMeshes}) {
        SCOPED_TRACE(mode);
        settings.printMode = mode;
        const SavedJob saved = sliceCubes("GriffinHeader" + std::to_string(mode), cubes, settings,
                                          bandOrGantry(mode), 0.5);
        ASSERT_EQ(saved.texts.size(), mode == 2 ? cubes.size() : 1u);
        ASSERT_EQ(saved.instanceSeconds.size(), cubes.size());
        double filesSeconds = 0.0;
        for (size_t f = 0; f < saved.texts.size(); ++f) {
            SCOPED_TRACE(f);
            const std::string& text = saved.texts[f];
            ASSERT_EQ(text.rfind(";START_OF_HEADER\n", 0), 0u);
            const gcodereader::Report r =
                gcodereader::readGCode(text, 1e-4, gcodereader::EAxes::Shared);
            EXPECT_TRUE(r.ok()) << r.errorText();
            EXPECT_EQ(r.toolsUsed, (std::set<std::string>{"T0", "T1"}));
            for (const std::string& tool : r.toolsUsed) {
                const std::string train = "EXTRUDER_TRAIN." + tool.substr(1);
                SCOPED_TRACE(train);
                const std::string temperature = griffinValue(text, train + ".INITIAL_TEMPERATURE");
                const std::string volume = griffinValue(text, train + ".MATERIAL.VOLUME_USED");
                ASSERT_FALSE(temperature.empty());
                ASSERT_FALSE(volume.empty());
                EXPECT_DOUBLE_EQ(std::stod(temperature), settings.nozzleTemperature);
                const double laid = r.extrudedMm.at(tool) * area;
                EXPECT_GT(laid, 1.0);
                // the header gives whole cubic millimetres
                EXPECT_NEAR(std::stod(volume), laid, std::max(0.01 * laid, 0.5));
                EXPECT_EQ(griffinValue(text, train + ".NOZZLE.DIAMETER"), "0.4");
            }
            // the plate's first temperature and the size of what the file prints
            const size_t bedAt = text.find("\nM190 S");
            ASSERT_NE(bedAt, std::string::npos);
            EXPECT_EQ(griffinValue(text, "BUILD_PLATE.INITIAL_TEMPERATURE"),
                      text.substr(bedAt + 7, text.find('\n', bedAt + 1) - bedAt - 7));
            double lo[3] = {1e300, 1e300, 1e300}, hi[3] = {-1e300, -1e300, -1e300};
            for (const gcodereader::Extrusion& e : r.extrusions) {
                const double p[3] = {e.x, e.y, e.z};
                for (int i = 0; i < 3; ++i)
                    lo[i] = std::min(lo[i], p[i]), hi[i] = std::max(hi[i], p[i]);
            }
            const char* axes[] = {"X", "Y", "Z"};
            for (int i = 0; i < 3; ++i) {
                SCOPED_TRACE(axes[i]);
                const std::string low = griffinValue(text, std::string("PRINT.SIZE.MIN.") + axes[i]);
                const std::string high = griffinValue(text, std::string("PRINT.SIZE.MAX.") + axes[i]);
                ASSERT_FALSE(low.empty());
                ASSERT_FALSE(high.empty());
                // the paths' ends bound the extrusions (the towers, near the origin, count
                // in each file); the bed is the lowest Z
                EXPECT_LE(std::stod(low), i == 2 ? 0.0 : lo[i] + 0.5);
                EXPECT_GE(std::stod(low), 0.0);
                EXPECT_NEAR(std::stod(high), hi[i], 0.5);
            }
            const double seconds = mode == 2 ? saved.instanceSeconds[f] : saved.jobSeconds;
            ASSERT_GT(seconds, 0.0);
            const std::string time = griffinValue(text, "PRINT.TIME");
            ASSERT_FALSE(time.empty());
            EXPECT_NEAR(std::stod(time), seconds, std::max(0.01 * seconds, 0.5)); // whole seconds
            filesSeconds += std::stod(time);
        }
        // the files of print mode 2 add up to the job
        EXPECT_NEAR(filesSeconds, saved.jobSeconds, 0.01 * saved.jobSeconds);
    }
}

} // namespace
