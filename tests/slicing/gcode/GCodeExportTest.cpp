#include <gtest/gtest.h>

#include <omp.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <set>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <locale>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "slicing/CommonSlicer.h"
#include "slicing/SliceLayer.h"
#include "slicing/travel/TravelOrderItem.h"
#include "slicing/gcode/ExtruderSetup.h"
#include "slicing/gcode/GCodeExport.h"
#include "slicing/gcode/GCodeExtruder.h"
#include "slicing/gcode/GCodeFormat.h"
#include "slicing/travel/ExtruderSelection.h"
#include "slicing/travel/TravelConf.h"
#include "slicing/travel/TravelOrderPath.h"
#include "slicing/travel/TravelTSP.h"
#include "slicing/travel/WipeTowerItem.h"
#include "support/GCodeReader.h"
#include "support/LogCapture.h"
#include "support/TestPaths.h"

namespace {

namespace fs = std::filesystem;

class TestJob : public CommonSlicer {
public:
    void slice(SlicingStatusBar*, SlicingProgressBar*) override {}
};

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

size_t count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// What a hand-built job holds.
struct JobShape {
    int instances = 1;
    int layers = 2;
    int raftLayers = 0;
    // tools of the inset path sets of layer L (cycled); one path set per entry
    std::vector<std::vector<std::string>> toolsByLayer = {{"T0"}};
    int fillerLayer = -1;     // instance 1's slice at this layer is a placeholder
    bool wipeTowers = false;  // a wipe tower (of the other tool) before every path set
    GCodeDialect dialect = GCodeDialect::RepRap;
    bool verbose = false;
    bool individualObjects = false;
    double bed = 60.0;  // <= 0: no bed temperature
    double originZ = 0.0;
    bool resetExtruderLayer = false;
};

// Jobs whose slices carry planned trees: per slice a Sequential Layer root with one Inset
// item, every path set a travel and a 10 mm extrusion inside a 200 mm bed.
struct ExportTest : testing::Test {
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    SliceLayer* makeSlice(const JobShape& shape, int instance, int layer, double acc, double z,
                          bool raft) {
        SliceLayer* s = job.makeSlice();
        s->zHeight = z;
        s->accZHeight = acc;
        SliceGCodes& g = s->GCodes;
        g.dialect = shape.dialect;
        g.verbose = shape.verbose;
        g.hasIndividualObjects = shape.individualObjects;
        g.originZ = shape.originZ;
        g.resetExtruderLayer = shape.resetExtruderLayer;
        g.platerTemperature = shape.bed > 0 ? &bed : nullptr;
        bed = shape.bed;
        TravelOrder& root = s->travelOrder;
        root.name = "Main";
        root.node.type = 4;
        auto* item = new TravelOrderItem();
        item->name = raft ? "Raft Insets" : "Insets";
        item->node.type = 1;
        item->node.OutsideToInsidePerimeters = true;
        item->parent = &root;
        root.children.push_back(item);
        const std::vector<std::string>& tools =
            shape.toolsByLayer[static_cast<size_t>(layer) % shape.toolsByLayer.size()];
        item->node.extruders.perimetersExtruder = new ExtruderList();
        item->node.insetTours = std::make_unique<TourList>();
        records.emplace_back(new std::vector<TravelOrderPath>(tools.size()));
        item->node.insetPaths = records.back().get();
        for (size_t k = 0; k < tools.size(); ++k) {
            auto* e = new GCodeExtruder();
            e->tool = tools[k];
            e->toolChange = tools[k];
            item->node.extruders.perimetersExtruder->push_back(e);
            item->node.insetTours->emplace_back();
            const int64_t x = 20000 + 30000 * instance;
            const int64_t y = 20000 + 5000 * static_cast<int64_t>(k);
            fill(item->node.insetTours->back(), x, y);
            // toured outside to inside: path set k is level k
            item->node.insetTours->back().insetLevel = static_cast<uint32_t>(k);
            if (shape.wipeTowers) {
                auto* t = new WipeTowerItem();
                t->towerSelection = std::make_unique<ExtruderSelection>();
                auto* te = new GCodeExtruder();
                te->tool = tools[k] == "T0" ? "T1" : "T0";
                te->toolChange = te->tool;
                t->towerSelection->perimetersExtruder = new ExtruderList{te};
                t->towerInsetTours = std::make_unique<TourList>();
                t->towerInsetTours->emplace_back();
                fill(t->towerInsetTours->back(), 150000, 150000);
                t->towerInsetTours->back().extruderSelection = t->towerSelection.get();
                (*item->node.insetPaths)[k].attachWipeTower(t, true);
            }
        }
        item->node.OutsideToInsidePerimeters = true;
        item->node.initDone();
        setupExtruders(g, &root);
        return s;
    }

    void fill(TravelTSP& t, int64_t x, int64_t y) {
        t.points = {{0, 0}, {x, y}, {x + 10000, y}};
        t.order = {0, 1, 2};
        t.stepKinds.resize(2);
        t.stepKinds.set(1);
        t.retractions = std::make_unique<TravelBits>(2);
        t.retractions->set(0);
        t.travelConf = &conf;
    }

    void build(const JobShape& shape) {
        job.slices.resize(static_cast<size_t>(shape.instances));
        job.raftSlices.resize(static_cast<size_t>(shape.instances));
        for (int i = 0; i < shape.instances; ++i) {
            const int rafts = i == 0 ? shape.raftLayers : 0;
            double acc = 0.0;
            for (int L = 0; L < rafts; ++L) {
                acc += 0.3;
                job.raftSlices[static_cast<size_t>(i)].push_back(
                    makeSlice(shape, i, L, acc, 0.3, true));
            }
            acc = 0.3 * shape.raftLayers;
            for (int L = 0; L < shape.layers; ++L) {
                acc += 0.2;
                if (i == 1 && L == shape.fillerLayer) {
                    SliceLayer* filler = job.makeSlice();
                    filler->insertedByMerger = 1;
                    filler->accZHeight = acc;
                    job.slices[1].push_back(filler);
                    continue;
                }
                job.slices[static_cast<size_t>(i)].push_back(
                    makeSlice(shape, i, L, acc, 0.2, false));
            }
        }
    }

    // Writes the job; true on success, the file's text in `text`.
    bool save(const std::string& prefix = "", const std::string& suffix = "",
              PrintMode mode = PrintModeContinuousSlices) {
        fs::create_directories(dir);
        PrintModeRecord record;
        record.PrintMode = mode;
        const bool ok = GCode(job, file, record, prefix, suffix, error);
        text = fs::exists(file) ? readFileBytes(file) : std::string();
        return ok;
    }

    // Every slice block's first extrusion is at the slice's height (plus the origin) and
    // the heights never go down.
    void expectBlocksAtTheirHeights(const gcodereader::Report& r, double originZ) {
        double last = -1.0;
        for (const gcodereader::SliceBlock& b : r.blocks) {
            if (std::isnan(b.firstExtrusionZ)) continue;
            // heights are truncated to whole micrometres
            EXPECT_NEAR(b.firstExtrusionZ, b.accZHeight + originZ, 1e-3 + 1e-9)
                << "line " << b.line;
            EXPECT_GE(b.firstExtrusionZ, last - 1e-9) << "line " << b.line;
            last = b.firstExtrusionZ;
        }
    }

    // declared before the job: the slices' trees point into them
    std::vector<std::unique_ptr<std::vector<TravelOrderPath>>> records;
    TravelConf conf;
    double bed = 60.0;
    TestJob job;
    std::string dir = testing::TempDir() + "gcode-export-" + std::to_string(::getpid());
    std::string file = dir + "/out.gcode";
    std::string error;
    std::string text;
};

// ---- files a printer takes ----

struct DialectCase {
    const char* name;
    GCodeDialect dialect;
    bool verbose;
};

class ExportDialects : public ExportTest, public testing::WithParamInterface<DialectCase> {
protected:
    // A two-layer job of one tool in the case's dialect saved with the default prefix and
    // suffix, read back as the dialect's firmware counts E.
    gcodereader::Report saveAndRead() {
        JobShape shape;
        shape.dialect = GetParam().dialect;
        shape.verbose = GetParam().verbose;
        build(shape);
        EXPECT_TRUE(save()) << error;
        return gcodereader::readGCode(text, 1e-4, makerbot() ? gcodereader::EAxes::PerTool
                                                             : gcodereader::EAxes::Shared);
    }
    bool makerbot() const { return GetParam().dialect == GCodeDialect::Makerbot; }
};

TEST_P(ExportDialects, HandBuiltJobPassesTheReader) {
    JobShape shape;
    shape.instances = 2;
    shape.layers = 4;
    shape.raftLayers = 1;
    shape.fillerLayer = 3;
    shape.toolsByLayer = {{"T0", "T1"}};
    shape.wipeTowers = true;
    shape.dialect = GetParam().dialect;
    shape.verbose = GetParam().verbose;
    shape.originZ = 0.5;
    shape.resetExtruderLayer = true;
    build(shape);
    ASSERT_TRUE(save()) << error;
    // read as the dialect's firmware counts E: Makerbot's tools have axes of their own
    const gcodereader::Report r = gcodereader::readGCode(
        text, 1e-4, shape.dialect == GCodeDialect::Makerbot ? gcodereader::EAxes::PerTool : gcodereader::EAxes::Shared);
    EXPECT_TRUE(r.ok()) << r.errorText();
    EXPECT_EQ(r.toolsUsed, (std::set<std::string>{"T0", "T1"}));
    // an UltiGCode printer heats its plate from its own settings
    EXPECT_EQ(r.bedTemperatureBeforeFirstSlice, shape.dialect != GCodeDialect::UltiGCode);
    EXPECT_EQ(r.flavor, shape.dialect == GCodeDialect::UltiGCode ? "UltiGCode"
                        : shape.dialect == GCodeDialect::Griffin ? "Griffin"
                                                                 : "");
    expectBlocksAtTheirHeights(r, shape.originZ);
    // a layer of two tools takes several passes, each a whole block per instance
    const size_t passes = count(text, ";Start Slice [2] for Mesh index [0]");
    EXPECT_GE(passes, 2u);
    EXPECT_EQ(count(text, ";End Slice [2] for Mesh index [0]"), passes);
    EXPECT_EQ(count(text, ";Start Slice [2] for Mesh index [1]"), passes);
    EXPECT_GE(count(text, ";Start Raft Slice [0]"), 2u);
    // the placeholder: start line and its comment in every pass of its layer, no end line
    EXPECT_EQ(count(text, "; Empty slice \n"), count(text, ";Start Slice [3] for Mesh index [1]"));
    EXPECT_EQ(count(text, ";End Slice [3] for Mesh index [1]"), 0u);
    for (const std::string& line : lines(text)) EXPECT_NE(line, " Empty slice ");
}

// The bed and the nozzle start heating at once and the nozzle waits last, in every dialect
// that heats: a nozzle hot while the bed heats oozes. An UltiGCode printer heats itself.
TEST_P(ExportDialects, BothHeatersStartAtOnceAndTheNozzleWaitsLast) {
    const gcodereader::Report r = saveAndRead();
    EXPECT_TRUE(r.ok()) << r.errorText();  // also: no heater command in an UltiGCode file
    if (GetParam().dialect == GCodeDialect::UltiGCode) return;
    const bool makerbot = this->makerbot();
    const size_t bedWait = text.find("M190 S60\n");
    const size_t nozzleStart = text.find(makerbot ? "M104 S210 T0\n" : "M104 S210\n");
    // Makerbot's M109 sets the plate: its tool waits with M116
    const size_t nozzleWait = text.find(makerbot ? "M116 T0\n" : "M109 S210");
    ASSERT_NE(bedWait, std::string::npos) << text;
    ASSERT_NE(nozzleStart, std::string::npos) << text;
    ASSERT_NE(nozzleWait, std::string::npos) << text;
    EXPECT_LT(nozzleStart, bedWait) << text;
    EXPECT_LT(bedWait, nozzleWait) << text;
    // and no wait of the nozzle comes before the bed's
    if (!makerbot) EXPECT_EQ(text.find("M109 "), nozzleWait) << text;
    // before the first extrusion
    ASSERT_FALSE(r.extrusions.empty());
    const long waitLine = std::count(text.begin(), text.begin() + long(nozzleWait), '\n') + 1;
    EXPECT_LT(waitLine, r.extrusions.front().line);
}

// A profile without end code leaves the printer safe: the heaters (which an UltiGCode
// printer turns off itself) and the fan off, the nozzle lifted above the print, the head
// parked and the motors released.
TEST_P(ExportDialects, TheDefaultEndLeavesThePrinterSafe) {
    const gcodereader::Report r = saveAndRead();
    EXPECT_TRUE(r.ok()) << r.errorText();
    if (GetParam().dialect != GCodeDialect::UltiGCode) {
        ASSERT_FALSE(r.nozzleTarget.empty()) << text;
        for (const auto& [tool, target] : r.nozzleTarget) EXPECT_EQ(target, 0.0) << tool;
        EXPECT_EQ(r.bedTarget, 0.0);
    }
    EXPECT_EQ(r.endFan, 0.0);
    EXPECT_GE(r.endZ, r.highestPrinted() + 5.0);
    EXPECT_TRUE(r.motorsReleased);
}

const DialectCase kDialects[] = {
    {"RepRap", GCodeDialect::RepRap, false},
    {"RepRapVerbose", GCodeDialect::RepRap, true},
    {"Makerbot", GCodeDialect::Makerbot, false},
    {"MakerbotVerbose", GCodeDialect::Makerbot, true},
    {"UltiGCode", GCodeDialect::UltiGCode, false},
    {"Griffin", GCodeDialect::Griffin, false},
    {"GriffinVerbose", GCodeDialect::Griffin, true},
};

INSTANTIATE_TEST_SUITE_P(Files, ExportDialects, testing::ValuesIn(kDialects),
                         [](const testing::TestParamInfo<DialectCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(ExportTest, AlternatingToolsKeepEachToolsERising) {
    JobShape shape;
    shape.layers = 4;
    shape.toolsByLayer = {{"T0", "T1"}, {"T1", "T0"}};
    build(shape);
    ASSERT_TRUE(save()) << error;
    const gcodereader::Report r = gcodereader::readGCode(text);
    EXPECT_TRUE(r.ok()) << r.errorText();
    // the E of every extruding move of a tool is above that tool's previous one
    std::map<std::string, double> last;
    std::string tool = "T0";
    for (const std::string& line : lines(text)) {
        if (line.size() >= 2 && line[0] == 'T') tool = line;
        double x = 0, e = 0;
        if (std::sscanf(line.c_str(), "G1 F%*d X%lf Y%*f E%lf", &x, &e) == 2 ||
            std::sscanf(line.c_str(), "G1 X%lf Y%*f E%lf", &x, &e) == 2) {
            if (last.count(tool)) {
                EXPECT_GT(e, last[tool]) << line;
            }
            last[tool] = e;
        }
    }
    EXPECT_EQ(last.size(), 2u);
    // eight path sets, each extruding once
    EXPECT_EQ(r.extrusions.size(), 8u);
}

TEST_F(ExportTest, DryPassLeftoversDoNotReachTheFile) {
    JobShape shape;
    shape.layers = 3;
    build(shape);
    // what a statistics pass leaves: retracted, a feed rate in force
    for (SliceLayer* s : job.slices[0]) {
        s->GCodes.state.retracted = true;
        s->GCodes.state.feedRate = 3000;
    }
    ASSERT_TRUE(save()) << error;
    const gcodereader::Report r = gcodereader::readGCode(text);
    EXPECT_TRUE(r.ok()) << r.errorText() << text;
    EXPECT_EQ(r.extrusions.size(), 3u);
}

TEST_F(ExportTest, EveryUsedToolAndTheBedAreWaitedFor) {
    JobShape shape;
    shape.toolsByLayer = {{"T1", "T0"}};
    build(shape);
    // a prefix that heats nothing, and no standby switch
    ASSERT_TRUE(save("G90\nG21\n")) << error;
    const gcodereader::Report r = gcodereader::readGCode(text);
    EXPECT_TRUE(r.ok()) << r.errorText();
    // the printer starts on T0: its wait may name it or not, once
    EXPECT_EQ(count(text, "M109 S210 T0\n") + count(text, "M109 S210\n"), 1u) << text;
    EXPECT_EQ(count(text, "M109 S210 T1\n"), 1u);
    const size_t wait = text.find("M190 S60\n");
    ASSERT_NE(wait, std::string::npos);
    EXPECT_LT(wait, text.find(";Start Slice [0]"));
}

// A prefix's wait stands for the tool's own when it waits for the tool's first temperature
// (210 here).
TEST_F(ExportTest, APrefixThatWaitsIsLeftAlone) {
    JobShape shape;
    shape.toolsByLayer = {{"T0", "T1"}};
    build(shape);
    ASSERT_TRUE(save("G90\nG21\nM190 S60\nM109 S210 T1\n")) << error;
    EXPECT_EQ(count(text, "M190"), 1u);
    EXPECT_EQ(count(text, "M109 S210 T1"), 1u) << text; // the prefix's own
    EXPECT_TRUE(gcodereader::readGCode(text).ok());
}

// A wait for another temperature is not the tool's: it would print at 200. The tool gets
// its own wait before it prints.
TEST_F(ExportTest, APrefixWaitAtAnotherTemperatureIsNotTheToolsWait) {
    JobShape shape;
    shape.toolsByLayer = {{"T0", "T1"}};
    build(shape);
    job.toolUse["T1"].temperature = 210.0; // what the run's tool count finds
    ASSERT_TRUE(save("G90\nG21\nM190 S60\nM109 S200 T1\n")) << error;
    EXPECT_EQ(count(text, "M190"), 1u);
    EXPECT_EQ(count(text, "M109 S210 T1"), 1u) << text;
    EXPECT_LT(text.find("M109 S200 T1"), text.find("M109 S210 T1"));
    EXPECT_TRUE(gcodereader::readGCode(text).ok());
}

// ---- the frame, exactly ----

TEST_F(ExportTest, DefaultPrefixEmptySuffixAndNoRaft) {
    JobShape shape;
    shape.layers = 1;
    shape.bed = 0;
    build(shape);
    ASSERT_TRUE(save()) << error;
    const std::vector<std::string> out = lines(text);
    const std::vector<std::string> head = {";Start Quintrel3D Slicer GCode",
                                           // the heaters before a prefix that heats nothing
                                           "M109 S210",
                                           ";Start GCode Prefix",
                                           "G90",
                                           "G21",
                                           "G28",
                                           "G92 E0",
                                           ";End GCode Prefix",
                                           ";Start Raft Slices",
                                           ";End Raft Slices",
                                           ";Start Slices",
                                           ";Start Slice [0] for Mesh index [0] heights[0.2;0.2]",
                                           ""};
    ASSERT_GE(out.size(), head.size());
    EXPECT_EQ(std::vector<std::string>(out.begin(), out.begin() + head.size()), head);
    // the default end: heaters and fan off, the head lifted and parked, the motors released
    const std::vector<std::string> tail = {";End Slice [0] for Mesh index [0] heights[0.2;0.2]",
                                           ";End Slices",
                                           ";Start GCode Suffix",
                                           "M104 S0",
                                           "M140 S0",
                                           "M107",
                                           "G91",
                                           "G1 F600 Z10",
                                           "G90",
                                           "G0 F6000 X0 Y0",
                                           "M84",
                                           ";End GCode Suffix",
                                           ";End Quintrel3D Slicer GCode"};
    ASSERT_GE(out.size(), tail.size());
    EXPECT_EQ(std::vector<std::string>(out.end() - long(tail.size()), out.end()), tail);
}

TEST_F(ExportTest, UserPrefixAndSuffixVerbatim) {
    JobShape shape;
    shape.layers = 1;
    build(shape);
    ASSERT_TRUE(save("G90\nG21\nM109 S215\n", "M104 S0\n")) << error;
    EXPECT_NE(text.find("\nG90\nG21\nM109 S215\n;End GCode Prefix\n"), std::string::npos) << text;
    EXPECT_NE(text.find(";End Slices\n;Start GCode Suffix\nM104 S0\n;End GCode Suffix\n"
                        ";End Quintrel3D Slicer GCode\n"),
              std::string::npos);
}

// A last line typed without its newline stays a line of its own: glued to the marker it
// would turn the command into a comment's prefix ("M109 S215;End ...") or the marker
// into part of the command.
TEST_F(ExportTest, UserPrefixAndSuffixWithoutFinalNewlineEndTheirLine) {
    JobShape shape;
    shape.layers = 1;
    build(shape);
    ASSERT_TRUE(save("G90\nG21\nM109 S215", "M104 S0")) << error;
    const std::vector<std::string> out = lines(text);
    const auto has = [&](const std::string& line) {
        return std::find(out.begin(), out.end(), line) != out.end();
    };
    EXPECT_TRUE(has("M109 S215")) << text;
    EXPECT_TRUE(has(";End GCode Prefix")) << text;
    EXPECT_TRUE(has("M104 S0")) << text;
    EXPECT_TRUE(has(";End GCode Suffix")) << text;
    EXPECT_EQ(text.find("S215;"), std::string::npos);
    EXPECT_EQ(text.find("S0;"), std::string::npos);
}

TEST_F(ExportTest, RaftCountLineOnEveryPass) {
    JobShape shape;
    shape.instances = 2;
    shape.layers = 1;
    shape.raftLayers = 2;
    shape.individualObjects = true;
    build(shape);
    ASSERT_TRUE(save()) << error;
    EXPECT_EQ(count(text, ";Start Raft Slices (2)\n"), 3u);
    EXPECT_EQ(count(text, ";Start Raft Slices ("), 3u);
    EXPECT_NE(text.find(";Start Raft Slice [1] for Mesh index [0] heights[0.3;0.6]\nM486 S0\n"),
              std::string::npos);
    EXPECT_NE(text.find(";Start Slice [0] for Mesh index [1] heights[0.2;0.8]\nM486 S1\n"),
              std::string::npos);
    EXPECT_EQ(count(text, "M486 S"), 4u);
}

TEST_F(ExportTest, HeaderHeightsWithoutTrailingZeros) {
    JobShape shape;
    shape.layers = 1;
    build(shape);
    job.slices[0][0]->accZHeight = 10.0;
    ASSERT_TRUE(save()) << error;
    EXPECT_NE(text.find(";Start Slice [0] for Mesh index [0] heights[0.2;10]\n"), std::string::npos)
        << text;
}

TEST_F(ExportTest, GriffinHeaderOnlyFromTheFirstSlice) {
    JobShape shape;
    shape.layers = 2;
    shape.dialect = GCodeDialect::Griffin;
    build(shape);
    ASSERT_TRUE(save()) << error;
    const std::vector<std::string> out = lines(text);
    ASSERT_GE(out.size(), 22u);
    EXPECT_EQ(out[0], ";START_OF_HEADER");
    EXPECT_EQ(out[20], ";END_OF_HEADER");
    EXPECT_EQ(out[21], ";Start Quintrel3D Slicer GCode");

    job.slices[0][0]->GCodes.dialect = GCodeDialect::RepRap;
    ASSERT_TRUE(save()) << error;
    EXPECT_EQ(count(text, ";START_OF_HEADER"), 0u);
}

// ---- failures ----

TEST_F(ExportTest, UnknownPrintModeWritesNoFile) {
    build(JobShape());
    LogCapture capture;
    EXPECT_FALSE(save("", "", static_cast<PrintMode>(5)));
    EXPECT_EQ(capture.text(), "GCode : Unknown kind of printMode \n");
    EXPECT_FALSE(fs::exists(file));
    EXPECT_NE(error.find(file), std::string::npos);
    ASSERT_FALSE(job.stepTimings.empty());
    EXPECT_EQ(job.stepTimings.back().name, "GCode Generation");
}

TEST_F(ExportTest, TargetsThatCannotBeWrittenFail) {
    build(JobShape());
    fs::create_directories(dir + "/folder.gcode");
    struct Target {
        std::string name;
        bool skipAsRoot;  // root writes read-only files anyway
    };
    const std::string readOnly = dir + "/readonly.gcode";
    std::ofstream(readOnly) << "kept\n";
    fs::permissions(readOnly, fs::perms::owner_read);
    const Target targets[] = {
        {dir + "/folder.gcode", false},       // a folder
        {dir + "/missing/out.gcode", false},  // a folder that does not exist
        {"/dev/full", false},                 // writes fail when flushed
        {readOnly, true},
    };
    for (const Target& t : targets) {
        if (t.skipAsRoot && ::geteuid() == 0) continue;
        SCOPED_TRACE(t.name);
        std::string why;
        PrintModeRecord mode;
        EXPECT_FALSE(GCode(job, t.name, mode, "", "", why));
        EXPECT_NE(why.find(t.name), std::string::npos) << why;
    }
    EXPECT_TRUE(fs::exists("/dev/full"));  // never removed
    EXPECT_TRUE(fs::is_directory(dir + "/folder.gcode"));
}

// ---- locales ----

struct CommaDecimals : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
};

TEST_F(ExportTest, CommaStreamLocaleStillGivesPointsAndIsRestored) {
    JobShape shape;
    shape.layers = 1;
    build(shape);
    const std::locale before =
        std::locale::global(std::locale(std::locale::classic(), new CommaDecimals));
    ASSERT_TRUE(save()) << error;
    std::ostringstream probe;
    probe << 1.5;
    const std::string restored = probe.str();
    std::locale::global(before);
    EXPECT_EQ(restored, "1,5");
    EXPECT_NE(text.find("heights[0.2;0.2]"), std::string::npos);
    EXPECT_EQ(text.find(','), std::string::npos);
    EXPECT_TRUE(gcodereader::readGCode(text).ok());
}

// The output gathers its text into blocks that another thread writes: a file of several
// blocks, in pieces that straddle them, holds every piece once and in order; a target
// that refuses the writes fails the close with the reason.
TEST(GCodeOutputTest, BlocksReachTheFileInOrderAndFailuresAreReported) {
    const std::string dir = testing::TempDir() + "gcode-output-" + std::to_string(::getpid());
    fs::create_directories(dir);
    const std::string name = dir + "/blocks.gcode";
    struct Case {
        const char* what;
        size_t pieces;
        size_t pieceBytes;
    };
    const Case cases[] = {
        {"less than a block", 10, 1000},
        {"three and a half blocks in pieces that straddle them", 70,
         GCodeOutput::kBlockBytes / 20 + 7},
        {"a piece larger than a block", 3, GCodeOutput::kBlockBytes * 2 + 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string expected;
        GCodeOutput out;
        ASSERT_TRUE(out.open(name)) << out.error;
        for (size_t i = 0; i < c.pieces; ++i) {
            std::string piece = ";piece " + std::to_string(i) + "\n";
            piece.resize(c.pieceBytes, char('a' + i % 26));
            expected += piece;
            out.write(piece);
        }
        ASSERT_TRUE(out.close()) << out.error;
        std::ifstream in(name, std::ios::binary);
        const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(written.size(), expected.size());
        EXPECT_TRUE(written == expected);
    }
    // move lines recorded while the file is open reach it formatted, in order, whether the
    // blocks are formatted by tasks of their own or by the disk thread
    const int threadsBefore = omp_get_max_threads();
    for (int threads : {1, 4}) {
        SCOPED_TRACE(threads);
        omp_set_num_threads(threads);
        for (size_t pieces : {size_t(3), size_t(4000)}) {
            SCOPED_TRACE(pieces);
            std::string expected;
            std::vector<MoveLine> moves;
            for (size_t i = 0; i < 24; ++i) {
                MoveLine m;
                m.extruding = i % 2 == 1;
                m.withFeedRate = i % 5 == 0;
                m.feedRate = 1800 + int32_t(i);
                m.x = 100.0 + double(i) * 0.0137;
                m.y = -double(i) / 7.0;
                m.withE = m.extruding;
                m.e = double(i) * 0.123456789;
                moves.push_back(m);
                appendMoveLine(expected, m);
            }
            std::string second;
            appendMoveLine(second, moves[1]);
            GCodeOutput out;
            ASSERT_TRUE(out.open(name)) << out.error;
            std::string all;
            size_t recordedBytes = 0;
            for (size_t i = 0; i < pieces; ++i) {
                std::string piece = ";piece " + std::to_string(i) + "\n";
                for (const MoveLine& m : moves) appendMoveLine(piece, m);
                recordedBytes += piece.size();
                out.write(piece);
                all += ";piece " + std::to_string(i) + "\n" + expected;
            }
            ASSERT_TRUE(out.close()) << out.error;
            EXPECT_NE(recordedBytes, all.size()) << "the lines were not recorded";
            std::ifstream in(name, std::ios::binary);
            const std::string written((std::istreambuf_iterator<char>(in)),
                                      std::istreambuf_iterator<char>());
            EXPECT_EQ(written.size(), all.size());
            EXPECT_TRUE(written == all);
            EXPECT_EQ(out.bytesWritten, all.size());
            // closed: lines are formatted at once again
            std::string after;
            appendMoveLine(after, moves[1]);
            EXPECT_EQ(after, second);
        }
    }
    omp_set_num_threads(threadsBefore);
    for (size_t blocks : {size_t(0), size_t(3)}) {
        SCOPED_TRACE(blocks);
        GCodeOutput out;
        ASSERT_TRUE(out.open("/dev/full"));
        out.write(std::string(GCodeOutput::kBlockBytes * blocks + 100, 'x'));
        out.write("G1 X1\n");
        EXPECT_FALSE(out.close());
        EXPECT_NE(out.error.find("Cannot write the G-code file \"/dev/full\""), std::string::npos)
            << out.error;
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
}

}  // namespace
