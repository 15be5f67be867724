// End to end: a plate of two different models, a T whose bar overhangs its stem and a
// 20 mm cube, printed one after the other (print modes 1 and 2) with one and two tools, a
// skirt and a brim, in the four dialects. The files are followed as one bed keeps what each
// object printed: nothing of one object is run into or printed over by another.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "slicing/SlicerConfiguration.h"
#include "slicing/gcode/GCodeExport.h"
#include "slicing/gcode/SequentialFileWriters.h"
#include "support/GCodeReader.h"
#include "support/TestPaths.h"
#include "tests/integration/PlateHead.h"
#include "tests/integration/QuickJobLauncher.h"
#include "tests/integration/SliceChecks.h"

namespace {

namespace fs = std::filesystem;

const char* const kDialects[] = {"RepRap", "Makerbot", "UltiGCode", "Griffin"};
const double kClearanceMm = 10.0;

// A 40 x 10 mm bar 10 mm thick on a 10 x 10 mm stem 20 mm high: the bar overhangs the stem
// by 15 mm on both sides, over where a skirt round the stem's first layer would run.
void addT(MeshModel& m)
{
    slicechecks::addBox(m, 15000, 0, 0, 25000, 10000, 20000);
    slicechecks::addBox(m, 0, 0, 20000, 40000, 10000, 30000);
}

void addCube(MeshModel& m) { slicechecks::addBox(m, 0, 0, 0, 20000, 20000, 20000); }

struct PlateCase {
    PrintMode printMode;
    uint32_t extruders;
};

struct PlateFiles {
    std::vector<std::vector<std::string>> texts; // per dialect: the files in print order
    std::vector<std::string> errors;             // per dialect: the writer's refusal
    std::vector<std::string> folder;             // every G-code file the writes left
};

// The model files of one plate: each model one mesh with `counts` instances, all in one grid.
struct Plate {
    std::vector<void (*)(MeshModel&)> models;
    std::vector<int> counts;
    double gapMm;
    double pitchWidthMm, pitchDepthMm;
    double gantryMm = 40.0;  // the height clearance of print mode 2
};

PlateFiles slicePlate(const Plate& plate, const PlateCase& c, const std::string& name,
                      harness::QuickJobSettings settings)
{
    PlateFiles w;
    const fs::path dir = scratchDir(name);
    const auto previous = fs::current_path();
    fs::current_path(dir);
    {
        settings.printOrder = true;
        settings.printMode = c.printMode;
        settings.extruders = c.extruders;
        harness::QuickJobLauncher launcher(settings);
        int total = 0;
        for (int n : plate.counts)
            total += n;
        const auto grid =
            harness::gridOffsets(total, plate.gapMm, plate.pitchWidthMm, plate.pitchDepthMm);
        size_t cell = 0;
        for (size_t m = 0; m < plate.models.size(); ++m) {
            auto mesh = std::make_unique<MeshModel>();
            plate.models[m](*mesh);
            MeshModel* model = mesh.get();
            launcher.models.push_back(std::move(mesh));
            const size_t n = size_t(plate.counts[m]);
            launcher.addMesh(model, "model" + std::to_string(m),
                             {grid.begin() + cell, grid.begin() + cell + n});
            cell += n;
        }
        QuickSlicer& job = launcher.launch();
        // bands of 2 mm in print mode 1; in print mode 2 the gantry passes above the parts
        job.clearanceHeight = c.printMode == PrintModeSequentialMeshes ? plate.gantryMm : 2.0;
        job.clearance = kClearanceMm;
        job.run(nullptr, nullptr, nullptr, nullptr, nullptr);
        for (uint32_t number = 0; number < 4; ++number) {
            const auto dialect = static_cast<GCodeDialect>(number);
            harness::forEachConfiguration(job, [&](SlicerConfiguration& conf) { conf.dialect = dialect; });
            for (SlicerConfiguration* conf : job.ownConfigurations)
                conf->dialect = dialect;
            const std::string file = "plate" + std::to_string(number) + ".gcode";
            std::string error;
            std::vector<std::string> texts;
            if (harness::writeAsSaved(job, file, error)) {
                const std::vector<std::string> names =
                    c.printMode == 2 ? sequentialFileNames(job, file) : std::vector<std::string>{file};
                for (const std::string& written : names)
                    texts.push_back(readFileBytes(written));
            }
            w.texts.push_back(texts);
            w.errors.push_back(error);
        }
    }
    fs::current_path(previous);
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().extension() == ".gcode")
            w.folder.push_back(entry.path().filename().string());
    return w;
}

harness::QuickJobSettings plateSettings()
{
    harness::QuickJobSettings s;
    s.firstLayerHeight = 0.2;
    s.topBottomLayers = 3;
    s.liftZ = 0.4;
    s.skirtLoops = 1;
    s.brimMm = 3.0;
    return s;
}

// The T and the cube, 25 mm apart, sliced once per case.
const PlateFiles& tAndCube(const PlateCase& c)
{
    static std::map<std::pair<uint32_t, uint32_t>, PlateFiles> sliced;
    const auto key = std::make_pair(c.printMode, c.extruders);
    auto found = sliced.find(key);
    if (found == sliced.end()) {
        const Plate plate{{addT, addCube}, {1, 1}, 25.0, 40.0, 20.0};
        found = sliced
                    .emplace(key, slicePlate(plate, c,
                                             "SequentialPlate_" + std::to_string(c.printMode) +
                                                 "_" + std::to_string(c.extruders),
                                             plateSettings()))
                    .first;
    }
    return found->second;
}

gcodereader::Report readAs(const std::string& text, GCodeDialect dialect)
{
    return gcodereader::readGCode(text, 1e-4,
                                  dialect == GCodeDialect::Makerbot ? gcodereader::EAxes::PerTool : gcodereader::EAxes::Shared);
}

class SequentialPlate : public testing::TestWithParam<PlateCase> {};

// Each model's skirt and brim go round its own instance and are printed with it: no move
// runs below what another object printed (the skirt of the whole plate ran round the
// finished T under its bar), nothing is printed over another object's lines (the cube's
// file printed the T's loops again), and no travel passes within the head clearance of a
// finished taller object below its top.
TEST_P(SequentialPlate, NoObjectRunsIntoAnother)
{
    const PlateCase& c = GetParam();
    const PlateFiles& w = tAndCube(c);
    for (uint32_t d = 0; d < 4; ++d) {
        SCOPED_TRACE(kDialects[d]);
        ASSERT_TRUE(w.errors[d].empty()) << w.errors[d];
        ASSERT_EQ(w.texts[d].size(), c.printMode == 2 ? 2u : 1u);
        platehead::Plate bed(kClearanceMm);
        for (size_t f = 0; f < w.texts[d].size(); ++f) {
            SCOPED_TRACE("file " + std::to_string(f));
            const gcodereader::Report r = readAs(w.texts[d][f], static_cast<GCodeDialect>(d));
            EXPECT_TRUE(r.ok()) << r.errorText();
            bed.follow(w.texts[d][f], r, int(f), c.printMode == 2 ? int(f) : -1);
        }
        const platehead::Findings& k = bed.findings;
        EXPECT_EQ(k.throughOther.size(), 0u) << platehead::Findings::first(k.throughOther);
        EXPECT_EQ(k.onOther.size(), 0u) << platehead::Findings::first(k.onOther);
        EXPECT_EQ(k.nearOther.size(), 0u) << platehead::Findings::first(k.nearOther);
        EXPECT_EQ(k.homesZOnPrinted.size(), 0u) << platehead::Findings::first(k.homesZOnPrinted);
    }
}

// The way back from a wipe tower (near the bed's front left corner) to the part crosses the
// air: it retracts, as any such travel does, in every print mode.
TEST(SequentialPlateTowers, TheWayBackFromATowerRetracts)
{
    for (const PrintMode mode :
         {PrintModeContinuousSlices, PrintModePartialSequentialMeshes, PrintModeSequentialMeshes}) {
        SCOPED_TRACE("mode " + std::to_string(mode));
        const PlateFiles& w = tAndCube({mode, 2});
        for (uint32_t d = 0; d < 4; ++d) {
            SCOPED_TRACE(kDialects[d]);
            ASSERT_FALSE(w.texts[d].empty()) << w.errors[d];
            for (size_t f = 0; f < w.texts[d].size(); ++f) {
                SCOPED_TRACE("file " + std::to_string(f));
                const gcodereader::Report r = readAs(w.texts[d][f], static_cast<GCodeDialect>(d));
                size_t returns = 0;
                // the way from the homed corner at the start has nothing to retract
                const int firstExtrusion = r.extrusions.empty() ? 0 : r.extrusions.front().line;
                for (const gcodereader::Travel& t : r.travels) {
                    const bool fromTower = t.line > firstExtrusion && t.x0 < 40.0 && t.y0 < 25.0;
                    const bool toPart = t.x1 > 40.0 && t.y1 > 40.0;
                    if (!fromTower || !toPart)
                        continue;
                    ++returns;
                    EXPECT_TRUE(t.retracted) << "line " << t.line;
                }
                if (f == 0)
                    EXPECT_GT(returns, 0u);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, SequentialPlate,
                         testing::Values(PlateCase{PrintModePartialSequentialMeshes, 1},
                                         PlateCase{PrintModePartialSequentialMeshes, 2},
                                         PlateCase{PrintModeSequentialMeshes, 1},
                                         PlateCase{PrintModeSequentialMeshes, 2}),
                         [](const testing::TestParamInfo<PlateCase>& info) {
                             return "Mode" + std::to_string(info.param.printMode) + "Tools" +
                                    std::to_string(info.param.extruders);
                         });

// Every sequential file says what it prints: the Griffin size of the cube's file is the
// cube's (with its skirt and brim), not the tower the T's file left standing; and a file
// printed after another homes X and Y only, above what stands on the bed.
TEST(SequentialPlateFiles, ALaterFileDescribesAndHomesAsItPrints)
{
    const PlateFiles& w = tAndCube({PrintModeSequentialMeshes, 2});
    for (uint32_t d = 0; d < 4; ++d) {
        SCOPED_TRACE(kDialects[d]);
        ASSERT_EQ(w.texts[d].size(), 2u);
        const std::string& later = w.texts[d][1];
        EXPECT_EQ(later.find("\nG28\n"), std::string::npos);
        EXPECT_NE(later.find("\nG28 X0 Y0\n"), std::string::npos);
        if (d != 3)
            continue;
        const gcodereader::Report r = readAs(later, static_cast<GCodeDialect>(d));
        double lo[2] = {1e300, 1e300}, hi[2] = {-1e300, -1e300};
        for (const gcodereader::Extrusion& e : r.extrusions) {
            lo[0] = std::min(lo[0], e.x), lo[1] = std::min(lo[1], e.y);
            hi[0] = std::max(hi[0], e.x), hi[1] = std::max(hi[1], e.y);
        }
        auto header = [&](const std::string& key) {
            const size_t at = later.find(";PRINT.SIZE." + key + ":");
            return at == std::string::npos ? std::nan("")
                                           : std::atof(later.c_str() + at + key.size() + 13);
        };
        EXPECT_NEAR(header("MIN.X"), lo[0], 0.05);
        EXPECT_NEAR(header("MIN.Y"), lo[1], 0.05);
        EXPECT_NEAR(header("MAX.X"), hi[0], 0.05);
        EXPECT_NEAR(header("MAX.Y"), hi[1], 0.05);
    }
}

// Nine cubes 5 mm apart, under a head of 10 mm clearance: both sequential modes refuse the
// plate, naming every pair too close (side by side and corner to corner) as the tree names
// them, and write nothing. The gaps are taken between the skirts' outer edges, 5.4 mm round
// each cube: neighbours' skirts overlap, the cubes two apart keep 14.2 mm.
TEST(SequentialPlateClearance, InstancesCloserThanTheHeadAreRefused)
{
    const Plate plate{{addCube}, {9}, 5.0, 20.0, 20.0};
    for (const PrintMode mode : {PrintModePartialSequentialMeshes, PrintModeSequentialMeshes}) {
        SCOPED_TRACE("mode " + std::to_string(mode));
        harness::QuickJobSettings s = plateSettings();
        s.brimMm = 0.0;
        const PlateFiles w = slicePlate(plate, {mode, 1}, "SequentialPlateNine_" + std::to_string(mode), s);
        for (uint32_t d = 0; d < 4; ++d) {
            SCOPED_TRACE(kDialects[d]);
            EXPECT_TRUE(w.texts[d].empty());
            const std::string& e = w.errors[d];
            EXPECT_NE(e.find("closer to each other than the head clearance of 10 mm"), std::string::npos) << e;
            // the grid's rows of three: neighbours across (1-2), along (1-4) and diagonal (1-5)
            int pairs = 0;
            for (size_t at = e.find(" mm apart"); at != std::string::npos;
                 at = e.find(" mm apart", at + 1))
                ++pairs;
            EXPECT_EQ(pairs, 6 + 6 + 8) << e;
            for (const char* pair : {"model0 (instance 1) and model0 (instance 2), 0 mm apart",
                                     "model0 (instance 1) and model0 (instance 4), 0 mm apart",
                                     "model0 (instance 1) and model0 (instance 5), 0 mm apart",
                                     "model0 (instance 8) and model0 (instance 9), 0 mm apart"})
                EXPECT_NE(e.find(pair), std::string::npos) << pair << "\n" << e;
            EXPECT_EQ(e.find("model0 (instance 1) and model0 (instance 3)"), std::string::npos)
                << e;
        }
        for (const std::string& file : w.folder)
            ADD_FAILURE() << "written: " << file;
    }
}

// Print mode 2 under a gantry 25 mm above the nozzle: the 30 mm T printed before the cube
// would stand under the gantry while the cube prints, so the plate is refused, the T named,
// and nothing written; printed last, the T passes.
TEST(SequentialPlateGantry, ATallPartPrintedFirstIsRefused) {
    struct Order {
        const char* name;
        std::vector<void (*)(MeshModel&)> models;
        bool refused;
    };
    const Order orders[] = {{"T first", {addT, addCube}, true}, {"T last", {addCube, addT}, false}};
    for (const Order& o : orders) {
        SCOPED_TRACE(o.name);
        Plate plate{o.models, {1, 1}, 25.0, 40.0, 20.0};
        plate.gantryMm = 25.0;
        const PlateFiles w =
            slicePlate(plate, {PrintModeSequentialMeshes, 1},
                       std::string("SequentialGantry_") + (o.refused ? "1" : "0"), plateSettings());
        for (uint32_t d = 0; d < 4; ++d) {
            SCOPED_TRACE(kDialects[d]);
            const std::string& e = w.errors[d];
            EXPECT_EQ(e.find("taller than the height clearance of 25 mm and print before others: "
                             "model0, 30 mm.") != std::string::npos,
                      o.refused)
                << e;
            EXPECT_EQ(w.texts[d].size(), o.refused ? 0u : 2u) << e;
        }
        EXPECT_EQ(w.folder.size(), o.refused ? 0u : 8u);
    }
}

// The plate of different models as the slice job benchmark lays it out: the T (40 mm wide)
// and the 20 mm cube side by side with a gap of 5 mm between their outlines, whatever their
// sizes (a grid pitched by the largest footprint left 15 mm). The outer lines' middles lie
// half a line inside each outline.
TEST(PlateLayout, DifferentModelsStandTheGapApart) {
    const auto offsets = harness::rowOffsets({{40.0, 10.0}, {20.0, 20.0}}, 5.0);
    ASSERT_EQ(offsets.size(), 2u);
    const fs::path dir = scratchDir("PlateLayout");
    const auto previous = fs::current_path();
    fs::current_path(dir);
    std::string text, error;
    {
        harness::QuickJobSettings settings = plateSettings();
        settings.skirtLoops = 0;
        settings.brimMm = 0.0;
        harness::QuickJobLauncher launcher(settings);
        for (auto add : {addT, addCube}) {
            launcher.models.push_back(std::make_unique<MeshModel>());
            add(*launcher.models.back());
        }
        launcher.addMesh(launcher.models[0].get(), "T", {offsets[0]});
        launcher.addMesh(launcher.models[1].get(), "cube", {offsets[1]});
        QuickSlicer& job = launcher.launch();
        job.run(nullptr, nullptr, nullptr, nullptr, nullptr);
        ASSERT_TRUE(harness::writeAsSaved(job, "layout.gcode", error)) << error;
        text = readFileBytes("layout.gcode");
    }
    fs::current_path(previous);
    const gcodereader::Report r = gcodereader::readGCode(text);
    ASSERT_TRUE(r.ok()) << r.errorText();
    // the T's right-hand edge and the cube's left-hand one on the bed (its centre at 100, 100)
    const double split = 100.0 + offsets[0].first + 20.0 + 2.5;
    double tRight = -1e300, cubeLeft = 1e300;
    for (const gcodereader::Extrusion& e : r.extrusions)
        (e.x < split ? tRight : cubeLeft) =
            e.x < split ? std::max(tRight, e.x) : std::min(cubeLeft, e.x);
    EXPECT_NEAR(cubeLeft - tRight - 0.4, 5.0, 0.02);
}

} // namespace
