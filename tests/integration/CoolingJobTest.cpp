// End to end: quick jobs through the cooling step and the saved file.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "slicing/SliceLayer.h"
#include "slicing/travel/TravelOrderItem.h"
#include "slicing/gcode/GCodeExport.h"
#include "slicing/gcode/GCodeExtruder.h"
#include "support/GCodeReader.h"
#include "support/TestPaths.h"
#include "tests/integration/QuickJobLauncher.h"

namespace {

// The text of each slice block, by layer index.
std::vector<std::string> sliceBlocks(const std::string& text)
{
    std::vector<std::string> blocks;
    std::istringstream in(text);
    std::string line;
    std::string* current = nullptr;
    while (std::getline(in, line)) {
        if (line.rfind(";Start Slice [", 0) == 0) {
            blocks.emplace_back();
            current = &blocks.back();
        } else if (line.rfind(";End Slice [", 0) == 0) {
            current = nullptr;
        } else if (current) {
            *current += line + "\n";
        }
    }
    return blocks;
}

// The extruders of a slice's tree that print perimeters or infill.
void collectExtruders(TravelOrderItem& item, std::vector<GCodeExtruder*>& out)
{
    const ExtruderSelection& s = item.node.extruders;
    if (s.infillExtruder)
        out.push_back(s.infillExtruder);
    for (ExtruderList* list : {s.perimetersExtruder, s.advancedInfillExtruder})
        if (list)
            for (GCodeExtruder* e : *list)
                if (e)
                    out.push_back(e);
    for (TravelOrderItem* child : item.children)
        collectExtruders(*child, out);
}

GCodeExtruder* insetExtruder(TravelOrderItem& item)
{
    if (item.name == "Insets" && item.node.extruders.perimetersExtruder &&
        !item.node.extruders.perimetersExtruder->empty())
        return item.node.extruders.perimetersExtruder->front();
    for (TravelOrderItem* child : item.children)
        if (GCodeExtruder* e = insetExtruder(*child))
            return e;
    return nullptr;
}

std::string saveFile(QuickSlicer& job, const std::string& name)
{
    // the save action sets the job up once more before writing
    job.runGCodeSetup(nullptr);
    const std::string file = testing::TempDir() + name;
    PrintModeRecord mode;
    mode.PrintMode = job.printMode;
    std::string error;
    EXPECT_TRUE(GCode(job, file, mode, job.gcodePrefix, job.gcodeSuffix, error)) << error;
    return readFileBytes(file);
}

TEST(CoolingJobTest, FirstLayerKeepsItsBedTemperatureAndThickness)
{
    double bed = 60.0;
    // the dialog's road: its extruders print at the range's 0.2 mm; first layer 0.3
    harness::QuickJobSettings settings;
    settings.printOrder = true;
    harness::QuickJobLauncher launcher(settings);
    launcher.factory.firstLayerPlaterTemperature = 65.0;
    launcher.factory.firstLayerFanSpeed = 100.0;
    MeshModel* model = launcher.readMesh(stlModel("polytopes/cube.bin.stl"), 2000.0);
    ASSERT_NE(model, nullptr);
    launcher.addMesh(model, "Cube", {{0, 0}});
    QuickSlicer& job = launcher.launch();
    harness::forEachConfiguration(job, [&](SlicerConfiguration& c) { c.platerTemperature = bed; });
    job.run(nullptr, nullptr, nullptr, nullptr, nullptr);

    ASSERT_EQ(job.slices.size(), 1u);
    const SliceTable& t = job.slices[0];
    ASSERT_GE(t.size(), 4u);
    ASSERT_FALSE(t[2]->travelOrder.root().children.empty());
    for (const SliceLayer* s : t)
        EXPECT_GT(s->GCodes.marlinTimeEstimator.totalTime(), 0.0) << s->accZHeight;
    // slice 1 lies in the regular range: it extrudes per mm as slice 2 does
    GCodeExtruder* one = insetExtruder(t[1]->travelOrder.root());
    GCodeExtruder* two = insetExtruder(t[2]->travelOrder.root());
    GCodeExtruder* zero = insetExtruder(t[0]->travelOrder.root());
    ASSERT_TRUE(one && two && zero);
    EXPECT_DOUBLE_EQ(one->extrusionPerMM, two->extrusionPerMM);
    EXPECT_DOUBLE_EQ(one->layerThickness, 0.2);
    EXPECT_DOUBLE_EQ(zero->layerThickness, 0.3);
    EXPECT_NEAR(zero->extrusionPerMM / one->extrusionPerMM, 1.5, 1e-9);

    const std::string text = saveFile(job, "cooling_first_layer.gcode");
    const gcodereader::Report r = gcodereader::readGCode(text);
    EXPECT_TRUE(r.ok()) << r.errorText();
    const size_t slice0 = text.find(";Start Slice [0]");
    const size_t slice1 = text.find(";Start Slice [1]");
    ASSERT_NE(slice0, std::string::npos);
    ASSERT_NE(slice1, std::string::npos);
    const size_t hot = text.find(" S65\n");
    EXPECT_LT(hot, slice1);
    EXPECT_EQ(text.find("M140 S60"), text.find("M140 S60", slice1));
    EXPECT_NE(text.find("M140 S60", slice1), std::string::npos);
}

// A 2 mm pillar 20 mm tall, the corpus cube (-1..1) stretched along Z, launched with fan
// 100 on its first layer; null without the test mesh.
QuickSlicer* launchPillar(harness::QuickJobLauncher& launcher)
{
    launcher.factory.firstLayerFanSpeed = 100.0;
    MeshModel* model = launcher.readMesh(stlModel("polytopes/cube.bin.stl"), 1000.0);
    if (model == nullptr)
        return nullptr;
    const double stretch[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 10, 0, 0, 0, 0, 1};
    launcher.addMesh(model, "Pillar", {{0, 0}}, stretch);
    return &launcher.launch();
}

TEST(CoolingJobTest, ShortLayersAreSlowedFannedAndSmoothedInTheFile)
{
    int32_t fan = 100;
    harness::QuickJobLauncher launcher;
    QuickSlicer* pillar = launchPillar(launcher);
    ASSERT_NE(pillar, nullptr);
    QuickSlicer& job = *pillar;
    harness::forEachConfiguration(job, [&](SlicerConfiguration& k) {
        k.fanSpeed = fan;
        k.speedOverrides = true;
        k.thresholdSpeedLayerTime = 30.0;
        k.minimumPrintSpeed = 300;
        k.minimumXYMoveSpeed = 600;
        k.fanOverrides = true;
        k.thresholdFanLayerTime = 30.0;
        k.maximumSpeed = 255;
        k.fwdSliceSpeedSmoothing = true;
        k.fwdMaxSpeedRatio = 1.3;
        k.bwdSliceSpeedSmoothing = true;
        k.bwdMaxSpeedRatio = 1.3;
    });
    job.run(nullptr, nullptr, nullptr, nullptr, nullptr);
    const std::string text = saveFile(job, "cooling_pillar.gcode");
    ASSERT_EQ(job.slices.size(), 1u);
    ASSERT_FALSE(job.slices[0].empty());
    ASSERT_FALSE(job.slices[0][0]->travelOrder.root().children.empty());

    EXPECT_GT(job.timePlanner.totalTime(), 0.0);
    EXPECT_EQ(fan, 100); // the range's own value is never written through
    const gcodereader::Report r = gcodereader::readGCode(text);
    EXPECT_TRUE(r.ok()) << r.errorText();
    EXPECT_EQ(text.find(" F0 "), std::string::npos);
    EXPECT_EQ(text.find(" F0\n"), std::string::npos);

    const SliceTable& t = job.slices[0];
    const std::vector<std::string> blocks = sliceBlocks(text);
    ASSERT_EQ(blocks.size(), t.size());
    ASSERT_GT(t.size(), 50u);
    static const std::regex feed("^G1 F([0-9]+) X.* E.*$");
    static const std::regex fanLine("^M106 S(-?[0-9]+)$");
    int32_t inForce = std::numeric_limits<int32_t>::min();
    size_t slowed = 0;
    for (size_t j = 0; j < t.size(); ++j) {
        std::vector<GCodeExtruder*> extruders;
        collectExtruders(t[j]->travelOrder.root(), extruders);
        std::set<int64_t> speeds;
        for (const GCodeExtruder* e : extruders) {
            speeds.insert(e->writeSpeed);
            if (e->enableOverspeed)
                speeds.insert(e->overspeed);
            if (e->writeSpeed < 1800)
                ++slowed;
        }
        std::istringstream in(blocks[j]);
        int fanLines = 0;
        for (std::string line; std::getline(in, line);) {
            std::smatch m;
            if (std::regex_match(line, m, feed)) {
                EXPECT_EQ(speeds.count(std::stoll(m[1])), 1u) << "slice " << j << ": " << line;
            }
            if (std::regex_match(line, m, fanLine)) {
                const int32_t v = std::stoi(m[1]);
                EXPECT_NE(v, inForce) << "slice " << j << ": unchanged fan written again";
                inForce = v;
                ++fanLines;
            }
        }
        ASSERT_NE(t[j]->GCodes.fanSpeed, nullptr) << j;
        EXPECT_EQ(inForce, *t[j]->GCodes.fanSpeed) << j;
        EXPECT_LE(fanLines, 1) << j;
    }
    EXPECT_GT(slowed, 0u);
}

} // namespace

namespace {

// The fan rules without the speed rules: the short layers get more fan, and every layer
// keeps the speeds it was sliced with.
TEST(CoolingJobTest, FanRulesAloneKeepTheSpeeds)
{
    int32_t fan = 100;
    harness::QuickJobLauncher launcher;
    QuickSlicer* pillar = launchPillar(launcher);
    ASSERT_NE(pillar, nullptr);
    QuickSlicer& job = *pillar;
    harness::forEachConfiguration(job, [&](SlicerConfiguration& k) {
        k.fanSpeed = fan;
        k.speedOverrides = false;
        k.thresholdSpeedLayerTime = 30.0;
        k.minimumPrintSpeed = 300;
        k.minimumXYMoveSpeed = 600;
        k.fanOverrides = true;
        k.thresholdFanLayerTime = 30.0;
        k.maximumSpeed = 255;
    });
    job.run(nullptr, nullptr, nullptr, nullptr, nullptr);
    const std::string text = saveFile(job, "fan_pillar.gcode");
    const gcodereader::Report r = gcodereader::readGCode(text);
    EXPECT_TRUE(r.ok()) << r.errorText();
    static const std::regex feed("^G1 F([0-9]+) X.* E.*$");
    static const std::regex fanLine("^M106 S(-?[0-9]+)$");
    std::istringstream in(text);
    int32_t slowest = std::numeric_limits<int32_t>::max(), mostFan = 0;
    for (std::string line; std::getline(in, line);) {
        std::smatch m;
        if (std::regex_match(line, m, feed))
            slowest = std::min(slowest, std::stoi(m[1]));
        if (std::regex_match(line, m, fanLine))
            mostFan = std::max(mostFan, std::stoi(m[1]));
    }
    EXPECT_EQ(slowest, 1800); // the job's print speed
    EXPECT_GT(mostFan, 100);
}

// The fan value in force at each slice block of a file, -1 before the first command.
std::vector<int32_t> fanPerBlock(const std::string& text)
{
    std::vector<int32_t> out;
    static const std::regex fanLine("^M106 S(-?[0-9]+)$");
    int32_t inForce = -1;
    for (const std::string& block : sliceBlocks(text)) {
        std::istringstream in(block);
        for (std::string line; std::getline(in, line);) {
            std::smatch m;
            if (std::regex_match(line, m, fanLine))
                inForce = std::stoi(m[1]);
        }
        out.push_back(inForce);
    }
    return out;
}

// The fan rules on the gear wheel, base fan 100 and a 255 cap: a layer measured at half
// the threshold gets 200, one far below it 255, one at or above it keeps 100 (the rules'
// worked examples), each in its own slice block of the file.
TEST(CoolingJobTest, GearGetsTheFanOfItsLayerTimes)
{
    const std::string path = stlModel("objects/gearwheel.bin.stl");
    if (!std::ifstream(path))
        GTEST_SKIP() << "missing test mesh";
    struct Case {
        const char* what;
        size_t halfTimeLayer;            // the threshold is twice this layer's time
        std::set<int32_t> worked;        // values that must appear
    };
    // layer 10 is one of the short layers of the middle, layer 36 a long one near the top
    const Case cases[] = {{"threshold below the long layers", 10, {200, 100}},
                          {"threshold above every layer", 36, {200, 255}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int32_t fan = 100;
        // a first job measures the layers, a second one the same has the fan rules
        std::unique_ptr<harness::QuickJobLauncher> launchers[2];
        QuickSlicer* jobs[2] = {nullptr, nullptr};
        for (int k = 0; k < 2; ++k) {
            launchers[k] = std::make_unique<harness::QuickJobLauncher>();
            MeshModel* model = launchers[k]->readMesh(path, 1000.0);
            ASSERT_NE(model, nullptr);
            launchers[k]->addMesh(model, "Gear", {{0, 0}});
            jobs[k] = &launchers[k]->launch();
            jobs[k]->firstLayer->fanSpeed = 100.0;
        }
        jobs[0]->run(nullptr, nullptr, nullptr, nullptr, nullptr);
        ASSERT_GT(jobs[0]->slices.at(0).size(), c.halfTimeLayer);
        // the layers are measured as the printer takes them
        const double threshold =
            2.0 * jobs[0]->slices[0][c.halfTimeLayer]->GCodes.marlinTimeEstimator.totalTime();
        ASSERT_GT(threshold, 0.0);
        QuickSlicer& job = *jobs[1];
        for (SlicerProjectMesh* mesh : job.meshes)
            for (SlicerProjectInstance* instance : mesh->instances)
                for (SlicerConfiguration* k : instance->configurations) {
                    k->fanSpeed = fan;
                    k->fanOverrides = true;
                    k->thresholdFanLayerTime = threshold;
                    k->maximumSpeed = 255;
                    // the fan rules also run the speed reduction: no layer is slowed
                    k->thresholdSpeedLayerTime = 0.0;
                }
        job.run(nullptr, nullptr, nullptr, nullptr, nullptr);
        std::vector<double> times;
        for (const SliceLayer* s : job.slices[0])
            times.push_back(s->GCodes.marlinTimeEstimator.totalTime());
        const std::string text = saveFile(job, "cooling_gear.gcode");
        EXPECT_EQ(fan, 100);
        const std::vector<int32_t> fans = fanPerBlock(text);
        ASSERT_EQ(fans.size(), times.size());
        std::set<int32_t> seen;
        for (size_t j = 0; j < times.size(); ++j) {
            int32_t expected = 100;
            if (threshold > times[j]) {
                const double v = 100.0 / (times[j] / threshold);
                expected = v >= 255.0 ? 255 : static_cast<int32_t>(std::trunc(v));
            }
            EXPECT_EQ(fans[j], expected) << "layer " << j << ", " << times[j] << " s";
            seen.insert(fans[j]);
        }
        for (int32_t v : c.worked)
            EXPECT_EQ(seen.count(v), 1u) << v;
    }
}

} // namespace

namespace {

// Every item of a tree whose phase the slice's extruder maps name must be what the maps
// hold: the records the statistics and the file head read are the ones the tree prints
// with. Only the addresses are compared.
void expectMapsFollowTree(const TravelOrderItem& item, const SliceGCodes& g,
                          const std::string& where)
{
    const ExtruderSelection& s = item.node.extruders;
    const auto infill = g.infillExtruders.find(item.name);
    if (infill != g.infillExtruders.end() && s.infillExtruder && !s.advancedInfillExtruder) {
        EXPECT_EQ(infill->second, s.infillExtruder) << where << " " << item.name;
    }
    const auto rings = g.perimeterExtruders.find(item.name);
    if (rings != g.perimeterExtruders.end() && s.perimetersExtruder) {
        EXPECT_EQ(rings->second, *s.perimetersExtruder) << where << " " << item.name;
    }
    for (const TravelOrderItem* child : item.children)
        expectMapsFollowTree(*child, g, where);
}

// Two tools in sequential meshes with every layer slowed: the slices' trees share their
// extruders until the cooling writes them, and the maps the dry passes keep from their
// first walk must move to the slice's own copies (they kept the shared records, which
// were freed once the last slice took its copy, and the job statistics read them).
TEST(CoolingJobTest, SequentialTwoToolsKeepTheirStatisticsOnTheirOwnExtruders)
{
    harness::QuickJobSettings settings;
    settings.printOrder = true;
    settings.printMode = PrintModeSequentialMeshes;
    settings.extruders = 2;
    settings.firstLayerHeight = 0.2;
    harness::QuickJobLauncher launcher(settings);
    MeshModel* model = launcher.readMesh(stlModel("polytopes/cube.bin.stl"), 2000.0);
    ASSERT_NE(model, nullptr);
    launcher.addMesh(model, "Cube", {{0, 0}});
    QuickSlicer& job = launcher.launch();
    int32_t fan = 100;
    harness::forEachConfiguration(job, [&](SlicerConfiguration& k) {
        k.fanSpeed = fan;
        // thresholds above every layer: each one is slowed in steps
        k.speedOverrides = k.fanOverrides = true;
        k.thresholdSpeedLayerTime = k.thresholdFanLayerTime = 1000.0;
        k.minimumPrintSpeed = 60;
        k.minimumXYMoveSpeed = 600;
        k.maximumSpeed = 255;
        k.fwdSliceSpeedSmoothing = k.bwdSliceSpeedSmoothing = true;
        k.fwdMaxSpeedRatio = k.bwdMaxSpeedRatio = 1.3;
    });
    job.run(nullptr, nullptr, nullptr, nullptr, nullptr);
    ASSERT_EQ(job.slices.size(), 1u);
    const SliceTable& t = job.slices[0];
    ASSERT_GT(t.size(), 10u);
    for (size_t j = 0; j < t.size(); ++j) {
        EXPECT_FALSE(t[j]->GCodes.infillExtruders.empty()) << j;
        expectMapsFollowTree(t[j]->travelOrder.root(), t[j]->GCodes, "slice " + std::to_string(j));
    }

    saveFile(job, "cooling_two_tools.gcode");
    // print mode 2: one file per instance
    const std::string text = readFileBytes(testing::TempDir() + "cooling_two_tools_0.gcode");
    const gcodereader::Report r = gcodereader::readGCode(text, 1e-4, gcodereader::EAxes::Shared);
    EXPECT_TRUE(r.ok()) << r.errorText();
    EXPECT_EQ(r.toolsUsed, (std::set<std::string>{"T0", "T1"}));
    EXPECT_EQ(r.blocks.size(), t.size());
    EXPECT_EQ(text.find(" F0 "), std::string::npos);
    EXPECT_EQ(text.find(" F0\n"), std::string::npos);
}

} // namespace
