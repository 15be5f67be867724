// End to end: two-tool jobs written to a file and read back as a firmware with one E
// axis reads them: forced wipe towers, a tool per inset ring, tool offsets.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "slicing/SliceLayer.h"
#include "slicing/WipeTowerConfiguration.h"
#include "slicing/gcode/GCodeExport.h"
#include "slicing/gcode/GCodeExtruder.h"
#include "slicing/travel/TravelOrderConfiguration.h"
#include "support/GCodeReader.h"
#include "support/TestPaths.h"
#include "tests/integration/QuickJobLauncher.h"

namespace {

struct TwoToolJob {
    TwoToolJob(const std::string& file, double unitFactor, bool supports = false,
               const std::function<void(harness::QuickJobSettings&)>& adjust = {})
        : TwoToolJob(file, unitFactor, supports, 20.0, adjust) {}
    TwoToolJob(const std::string& file, double unitFactor, bool supports, double infillDensity,
               const std::function<void(harness::QuickJobSettings&)>& adjust = {}) {
        settings.printOrder = true;
        settings.supports = supports;
        settings.infillDensity = infillDensity;
        settings.extruders = 2;
        settings.skirtLoops = 0;
        if (adjust) adjust(settings);
        launcher = std::make_unique<harness::QuickJobLauncher>(settings);
        model = launcher->readMesh(stlModel(file), unitFactor);
        if (model)
            launcher->addMesh(model, file, {{0, 0}});
    }

    // Every extruder the configurations hold: the scheduling trees and the towers.
    void forEachExtruder(const std::function<void(GCodeExtruder&, const std::string& phase,
                                                  size_t level)>& visit)
    {
        std::set<const void*> seen;
        std::function<void(TravelOrderConfiguration&)> walk = [&](TravelOrderConfiguration& n) {
            if (seen.insert(&n).second) {
                if (n.extruders.infillExtruder)
                    visit(*n.extruders.infillExtruder, n.Name, 0);
                if (n.extruders.perimetersExtruder)
                    for (size_t L = 0; L < n.extruders.perimetersExtruder->size(); ++L)
                        visit(*(*n.extruders.perimetersExtruder)[L], n.Name, L);
            }
            for (TravelOrderConfiguration* child : n.children)
                walk(*child);
        };
        for (SlicerProjectMesh* mesh : job->meshes)
            for (SlicerProjectInstance* instance : mesh->instances)
                for (SlicerConfiguration* c : instance->configurations) {
                    if (c->schedulingRoot) walk(*c->schedulingRoot);
                    if (c->wipeTowers)
                        for (WipeTowerEntry& t : c->wipeTowers->towers)
                            if (t.extruder && seen.insert(t.extruder.get()).second)
                                visit(*t.extruder, "WipeTower", 0);
                }
    }

    // The file of `name` (print mode 2: the first instance's, "<name>_0.gcode").
    gcodereader::Report run(const std::string& name)
    {
        job->run(nullptr, nullptr, nullptr, nullptr, nullptr);
        job->runGCodeSetup(nullptr);
        const std::string out = testing::TempDir() + name;
        PrintModeRecord mode;
        mode.PrintMode = settings.printMode;
        std::string error;
        EXPECT_TRUE(GCode(*job, out, mode, job->gcodePrefix, job->gcodeSuffix, error)) << error;
        const std::string stem = out.substr(0, out.rfind('.'));
        text = readFileBytes(settings.printMode == PrintModeSequentialMeshes ? stem + "_0.gcode"
                                                                             : out);
        return gcodereader::readGCode(text);
    }

    // The layer of the slice block holding a line, -1 outside the slices.
    static int layerOf(const gcodereader::Report& r, int line)
    {
        int layer = -1;
        for (const gcodereader::SliceBlock& b : r.blocks)
            if (b.line < line && !b.raft)
                layer = static_cast<int>(b.layer);
        return layer;
    }

    harness::QuickJobSettings settings;
    std::unique_ptr<harness::QuickJobLauncher> launcher;
    MeshModel* model = nullptr;
    QuickSlicer* job = nullptr;
    std::string text;
};

// The towers stand near the bed's front left corner, the model in the middle.
bool inTowerCorner(const gcodereader::Extrusion& e) { return e.x < 60.0 && e.y < 40.0; }

TEST(ToolChangeJobTest, EveryForcedTowerIsInTheFile)
{
    // no sparse infill: the middle layers print only rings, with T0, while T1 prints the
    // bottom and top layers, so T1's tower is forced in between
    TwoToolJob t("objects/gearwheel.bin.stl", 1000.0, false, 0.0);
    ASSERT_NE(t.model, nullptr);
    t.job = &t.launcher->launch();
    const gcodereader::Report r = t.run("forced_towers.gcode");
    EXPECT_TRUE(r.ok()) << r.errorText();

    // the tools extruding in the tower corner, by layer
    std::map<int, std::set<std::string>> towerTools;
    for (const gcodereader::Extrusion& e : r.extrusions)
        if (inTowerCorner(e))
            towerTools[TwoToolJob::layerOf(r, e.line)].insert(e.tool);
    size_t forced = 0;
    const SliceTable& slices = t.job->slices.at(0);
    for (size_t L = 0; L < slices.size(); ++L)
        for (const ForcedWipeTower& f : slices[L]->forcedWipeTowers) {
            ++forced;
            EXPECT_EQ(towerTools[int(L)].count(f.tool), 1u) << "layer " << L << " tool " << f.tool;
        }
    EXPECT_GT(forced, 0u);
}

// Two tools, a tower each: every change of tool is made on the tower of the tool taken,
// so the change's retraction, its wait and its prime ooze there and not on the part; the
// head leaves the tower retracted, and no heater is waited for over the part.
// A tower's extruder that names no tool (as the towers dialog made them) still serves the
// tool of the tower's key.
TEST(ToolChangeJobTest, EveryToolChangeIsMadeOnATower) {
    for (const PrintMode printMode : {PrintModeContinuousSlices, PrintModeSequentialMeshes}) {
        for (const bool toolless : {false, true}) {
            SCOPED_TRACE("print mode " + std::to_string(printMode));
            SCOPED_TRACE(toolless ? "the towers' extruders name no tool"
                                  : "the towers' extruders name their tool");
            TwoToolJob t("polytopes/cube.bin.stl", 5000.0, true,
                         [toolless, printMode](harness::QuickJobSettings& s) {
                             s.printMode = printMode;  // 2: the file of the one instance
                             s.firstLayerHeight = 0.2;
                             s.firstLayerTemperature = 230.0;
                             s.nozzleTemperature = 210.0;
                             if (toolless)
                                 s.adjustTower = [](TowerRecord& tower) {
                                     tower.extruder->tool.clear();
                                     tower.extruder->toolChange.clear();
                                 };
                         });
            ASSERT_NE(t.model, nullptr);
            t.job = &t.launcher->launch();
            const gcodereader::Report r = t.run("changes_on_towers.gcode");
            EXPECT_TRUE(r.ok()) << r.errorText();
            ASSERT_EQ(r.toolsUsed.size(), 2u);
            const auto inTower = [](double x, double y) { return x < 60.0 && y < 40.0; };
            size_t changes = 0;
            for (size_t k = 0; k < r.toolChanges.size(); ++k) {
                const gcodereader::ToolSelection& c = r.toolChanges[k];
                if (k == 0 || c.from == c.to)
                    continue;  // the file's first selection: nothing printed yet
                ++changes;
                EXPECT_TRUE(inTower(c.x, c.y)) << c.from << " to " << c.to << " at line " << c.line
                                               << " (" << c.x << ", " << c.y << ")";
            }
            EXPECT_GT(changes, 2u);
            // the tool taken is already heating, so that its wait is short
            for (const gcodereader::ToolSelection& c : r.toolChanges)
                EXPECT_GT(c.toTemperature, 0.0) << c.to << " taken cold at line " << c.line;
            const int firstExtrusion = r.extrusions.empty() ? 0 : r.extrusions.front().line;
            for (const gcodereader::HeaterWait& w : r.waits)
                if (w.line > firstExtrusion)
                    EXPECT_TRUE(inTower(w.x, w.y)) << w.tool << " waited for at line " << w.line
                                                   << " (" << w.x << ", " << w.y << ")";
            for (const gcodereader::Travel& travel : r.travels)
                if (inTower(travel.x0, travel.y0) && !inTower(travel.x1, travel.y1))
                    EXPECT_TRUE(travel.retracted)
                        << "from the tower to the part, line " << travel.line;
            // the towers too at each tool's temperature for the layer
            size_t wrongHeat = 0, onTowers = 0;
            for (const gcodereader::Extrusion& e : r.extrusions) {
                const int layer = TwoToolJob::layerOf(r, e.line);
                if (layer < 0) continue;
                onTowers += inTower(e.x, e.y);
                const double wanted = layer == 0 ? 230.0 : 210.0;
                if (e.temperature != wanted && wrongHeat++ < 3)
                    ADD_FAILURE() << e.tool << " lays line " << e.line << " (layer " << layer
                                  << ") at " << e.temperature << ", not " << wanted;
            }
            EXPECT_EQ(wrongHeat, 0u);
            EXPECT_GT(onTowers, 0u);
        }
    }
}

// Both towers stand on the plate, but every extruder prints with T0: nothing changes tool,
// so no tower is printed.
TEST(ToolChangeJobTest, AOneToolJobPrintsNoTower) {
    TwoToolJob t("polytopes/cube.bin.stl", 5000.0, true, [](harness::QuickJobSettings& s) {
        s.adjustTool = [](GCodeExtruder& e) { e.tool = e.toolChange = e.Name = "T0"; };
    });
    ASSERT_NE(t.model, nullptr);
    t.job = &t.launcher->launch();
    const gcodereader::Report r = t.run("one_tool_towers.gcode");
    EXPECT_TRUE(r.ok()) << r.errorText();
    EXPECT_EQ(r.toolsUsed, std::set<std::string>{"T0"});
    size_t inCorner = 0;
    for (const gcodereader::Extrusion& e : r.extrusions) inCorner += inTowerCorner(e);
    EXPECT_EQ(inCorner, 0u);
    EXPECT_FALSE(r.extrusions.empty());
}

// Two cubes, each printed by its own tool, layer after layer (print mode 0) without a
// tower: the tool is changed where the last one stopped, before the head leaves, and the
// head travels to the other cube retracted, the change's retraction answered on arrival.
TEST(ToolChangeJobTest, TwoModelsOnTwoToolsTravelRetracted) {
    TwoToolJob t("polytopes/cube.bin.stl", 5000.0, false, [](harness::QuickJobSettings& s) {
        s.extruders = 1;  // no towers; the second cube's records take T1 below
    });
    ASSERT_NE(t.model, nullptr);
    t.launcher->addMesh(t.model, "second", {{40.0, 0.0}});
    t.job = &t.launcher->launch();
    ASSERT_EQ(t.job->meshes.size(), 2u);
    std::set<const void*> seen;
    std::function<void(TravelOrderConfiguration&)> retool = [&](TravelOrderConfiguration& n) {
        const auto set = [&](GCodeExtruder* e) {
            if (e && seen.insert(e).second) e->tool = e->toolChange = "T1";
        };
        set(n.extruders.infillExtruder);
        if (n.extruders.perimetersExtruder)
            for (GCodeExtruder* e : *n.extruders.perimetersExtruder) set(e);
        for (TravelOrderConfiguration* child : n.children) retool(*child);
    };
    for (SlicerProjectInstance* instance : t.job->meshes[1]->instances)
        for (SlicerConfiguration* c : instance->configurations)
            if (c->schedulingRoot) retool(*c->schedulingRoot);
    const gcodereader::Report r = t.run("two_models_two_tools.gcode");
    EXPECT_TRUE(r.ok()) << r.errorText();
    ASSERT_EQ(r.toolsUsed, (std::set<std::string>{"T0", "T1"}));
    size_t longTravels = 0;
    for (const gcodereader::Travel& travel : r.travels) {
        const double length = std::hypot(travel.x1 - travel.x0, travel.y1 - travel.y0);
        if (length < 20.0 || travel.line < r.extrusions.front().line)
            continue;  // within a cube (10 mm; the other is 30 mm away), or nothing laid yet
        ++longTravels;
        EXPECT_TRUE(travel.retracted) << "line " << travel.line << ", " << length << " mm";
    }
    EXPECT_GT(longTravels, 2u);
    // each change where the tool before stopped: no travel between its last line and the T
    size_t changes = 0;
    for (const gcodereader::ToolSelection& c : r.toolChanges) {
        if (c.from == c.to || c.line < r.extrusions.front().line) continue;
        ++changes;
        int lastExtrusion = 0;
        for (const gcodereader::Extrusion& e : r.extrusions)
            if (e.line < c.line) lastExtrusion = e.line;
        for (const gcodereader::Travel& travel : r.travels)
            EXPECT_FALSE(travel.line > lastExtrusion && travel.line < c.line &&
                         std::hypot(travel.x1 - travel.x0, travel.y1 - travel.y0) >= 20.0)
                << "the head went to the other cube before the change at line " << c.line;
    }
    EXPECT_GT(changes, 2u);
}

// Saving again walks the same trees: the forced towers written the first time are written
// the second time too, each path set with its verbose mark.
TEST(ToolChangeJobTest, ASecondSaveWritesEveryForcedTowerAgain)
{
    TwoToolJob t("objects/gearwheel.bin.stl", 1000.0, false, 0.0);
    ASSERT_NE(t.model, nullptr);
    t.job = &t.launcher->launch();
    for (SlicerProjectMesh* mesh : t.job->meshes)
        for (SlicerProjectInstance* instance : mesh->instances)
            for (SlicerConfiguration* c : instance->configurations)
                c->verbose = true;
    t.job->run(nullptr, nullptr, nullptr, nullptr, nullptr);
    t.job->runGCodeSetup(nullptr);
    size_t marks[2] = {0, 0};
    for (int save = 0; save < 2; ++save) {
        const std::string out = testing::TempDir() + "forced_towers_save" +
                                std::to_string(save) + ".gcode";
        PrintModeRecord mode;
        std::string error;
        EXPECT_TRUE(GCode(*t.job, out, mode, t.job->gcodePrefix, t.job->gcodeSuffix, error))
            << error;
        const std::string text = readFileBytes(out);
        const std::string mark = ";Start ForcedWipeTower Component\n";
        for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + 1))
            ++marks[save];
    }

    size_t forced = 0;
    for (const auto& slice : t.job->slices.at(0))
        forced += slice->forcedWipeTowers.size();
    ASSERT_GT(forced, 0u);
    // every forced tower has at least one path set
    EXPECT_GE(marks[0], forced);
    EXPECT_EQ(marks[1], marks[0]);
}

// Level 0 (the outer ring) on T1, level 1 on T0: each ring is read back with its tool.
TEST(ToolChangeJobTest, EachInsetRingPrintsWithItsLevelsTool)
{
    TwoToolJob t("polytopes/cube.bin.stl", 5000.0);
    ASSERT_NE(t.model, nullptr);
    t.job = &t.launcher->launch();
    GCodeExtruder* tools[2] = {nullptr, nullptr};
    t.forEachExtruder([&](GCodeExtruder& e, const std::string&, size_t) {
        tools[e.tool == "T1" ? 1 : 0] = &e;
    });
    ASSERT_TRUE(tools[0] && tools[1]);
    const GCodeExtruder t0 = *tools[0];
    const GCodeExtruder t1 = *tools[1];
    t.forEachExtruder([&](GCodeExtruder& e, const std::string& phase, size_t level) {
        if (phase == "Insets")
            e = level % 2 == 0 ? t1 : t0;
    });
    const gcodereader::Report r = t.run("ring_tools.gcode");
    EXPECT_TRUE(r.ok()) << r.errorText();

    // the 10 mm cube at the bed centre: rings at 4.8 mm (level 0) and 4.4 mm (level 1)
    const double half = t.settings.extrusionWidthMicrons / 2000.0;
    size_t outer = 0, inner = 0;
    for (const gcodereader::Extrusion& e : r.extrusions) {
        if (TwoToolJob::layerOf(r, e.line) < 0)
            continue;
        const double d = std::max(std::fabs(e.x - t.settings.bedWidth / 2.0),
                                  std::fabs(e.y - t.settings.bedDepth / 2.0));
        if (std::fabs(d - (5.0 - half)) < 0.1) {
            EXPECT_EQ(e.tool, "T1") << "outer ring, line " << e.line;
            ++outer;
        } else if (std::fabs(d - (5.0 - 3 * half)) < 0.05) {
            EXPECT_EQ(e.tool, "T0") << "inner ring, line " << e.line;
            ++inner;
        }
    }
    EXPECT_GT(outer, 0u);
    EXPECT_GT(inner, 0u);
}

// A second tool offset by (1, 2, 0.5) mm: its extrusions lie shifted by the offsets, and
// each layer is printed at one nozzle height.
TEST(ToolChangeJobTest, ToolOffsetsShiftEveryMoveOfTheTool)
{
    std::vector<gcodereader::Extrusion> plain;
    for (bool offsets : {false, true}) {
        TwoToolJob t("polytopes/cube.bin.stl", 5000.0);
        ASSERT_NE(t.model, nullptr);
        t.job = &t.launcher->launch();
        // the rings on T1, so the offset tool prints first in every layer
        t.forEachExtruder([&](GCodeExtruder& e, const std::string& phase, size_t) {
            if (phase == "Insets")
                e.tool = e.toolChange = "T1";
            else if (phase != "WipeTower")
                e.tool = e.toolChange = "T0";
            if (offsets && e.tool == "T1")
                e.offsetX = 1.0, e.offsetY = 2.0, e.offsetZ = 0.5;
        });
        const gcodereader::Report r = t.run(offsets ? "offsets.gcode" : "no_offsets.gcode");
        EXPECT_TRUE(r.ok()) << r.errorText();
        std::vector<gcodereader::Extrusion> second;
        std::map<int, std::vector<double>> heights; // nozzle height per layer
        for (const gcodereader::Extrusion& e : r.extrusions) {
            const int layer = TwoToolJob::layerOf(r, e.line);
            if (layer < 0)
                continue;
            const bool shifted = offsets && e.tool == "T1";
            heights[layer].push_back(e.z - (shifted ? 0.5 : 0.0));
            if (e.tool == "T1")
                second.push_back(e);
        }
        for (const auto& layer : heights)
            for (double z : layer.second)
                EXPECT_NEAR(z, layer.second.front(), 1e-3 + 1e-9) << "layer " << layer.first;
        if (!offsets) {
            plain = second;
            continue;
        }
        ASSERT_EQ(second.size(), plain.size());
        ASSERT_FALSE(second.empty());
        for (size_t i = 0; i < second.size(); ++i) {
            EXPECT_NEAR(second[i].x - plain[i].x, 1.0, 1e-6) << second[i].line;
            EXPECT_NEAR(second[i].y - plain[i].y, 2.0, 1e-6) << second[i].line;
            EXPECT_NEAR(second[i].z - plain[i].z, 0.5, 1e-6) << second[i].line;
        }
    }
}

// Firmware retraction counts E in cubic millimetres: the file says so with "M200 D", or
// the firmware reads every E as filament length and pushes ~6 times too much.
TEST(ToolChangeJobTest, VolumetricEIsAnnouncedToTheFirmware)
{
    TwoToolJob t("polytopes/cube.bin.stl", 5000.0);
    ASSERT_NE(t.model, nullptr);
    t.job = &t.launcher->launch();
    t.forEachExtruder([](GCodeExtruder& e, const std::string&, size_t) {
        e.useFirmwareRetraction = true;
        e.firmwareRetraction = "G10";
        e.firmwareDeRetraction = "G11";
    });
    const gcodereader::Report r = t.run("volumetric.gcode");
    EXPECT_TRUE(r.ok()) << r.errorText();
    std::ostringstream line;
    line << "\nM200 D" << t.settings.filamentDiameter << "\n";
    const size_t m200 = t.text.find(line.str());
    ASSERT_NE(m200, std::string::npos);
    EXPECT_LT(m200, t.text.find(";Start Slices"));
    ASSERT_EQ(t.job->toolUse.size(), 2u);
    for (const auto& entry : t.job->toolUse) {
        EXPECT_TRUE(entry.second.volumetric);
        EXPECT_NEAR(r.extrudedMm.at(entry.first), entry.second.filamentMm,
                    entry.second.filamentMm * 1e-3)
            << entry.first;
    }
}

} // namespace
