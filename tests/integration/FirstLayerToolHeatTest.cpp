// End to end: two tools whose first layer is hotter than the later layers, the file's first
// tool not T0. Each tool is set to the first layer's temperature and waited for before its
// first extrusion, whatever the prefix heats, in every dialect that heats; the Griffin
// header gives each tool's first temperature.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "slicing/SlicerConfiguration.h"
#include "support/GCodeReader.h"
#include "support/TestPaths.h"
#include "tests/integration/QuickJobLauncher.h"
#include "tests/integration/SliceChecks.h"

namespace {

namespace fs = std::filesystem;

const char* const kDialects[] = {"RepRap", "Makerbot", "UltiGCode", "Griffin"};

// What the nozzle heaters hold at a line, as the firmware reads the commands: M104 sets,
// M109 sets and waits (Makerbot: M104 sets, M116 waits; its M109 is the plate), a command
// without a T word is the selected tool's.
struct Heaters {
    std::map<std::string, double> set;    // per tool
    std::map<std::string, double> waited; // per tool: the temperature last waited for
};

struct FirstUse {
    int line = 0;
    double set = -1.0;
    double waited = -1.0;
};

std::map<std::string, FirstUse> firstUses(const std::string& text, const gcodereader::Report& r,
                                          bool makerbot)
{
    std::map<std::string, int> firstLine;
    for (const gcodereader::Extrusion& e : r.extrusions)
        if (!firstLine.count(e.tool))
            firstLine[e.tool] = e.line;
    std::map<std::string, FirstUse> uses;
    Heaters h;
    std::string tool = "T0";
    std::istringstream in(text);
    int lineNo = 0;
    for (std::string raw; std::getline(in, raw);) {
        ++lineNo;
        for (const auto& [t, line] : firstLine)
            if (line == lineNo)
                uses[t] = {line, h.set.count(t) ? h.set[t] : -1.0,
                           h.waited.count(t) ? h.waited[t] : -1.0};
        std::istringstream words(raw.substr(0, raw.find(';')));
        std::string command;
        if (!(words >> command))
            continue;
        if (command.size() > 1 && command[0] == 'T') {
            tool = command;
            continue;
        }
        std::string target = tool;
        double s = -1.0;
        for (std::string w; words >> w;) {
            if (w[0] == 'T')
                target = w;
            if (w[0] == 'S')
                s = std::atof(w.c_str() + 1);
        }
        if (command == "M104" && s >= 0) {
            h.set[target] = s;
        } else if (command == "M109" && !makerbot && s >= 0) {
            h.set[target] = s;
            h.waited[target] = s;
        } else if (command == "M116") {
            if (raw.find(" T") != std::string::npos)
                h.waited[target] = h.set[target];
            else
                for (const auto& [t, v] : h.set)
                    h.waited[t] = v;
        }
    }
    return uses;
}

// The job of the cases below: a 20 x 20 x 5 mm cube, the skirt and the fills on T1, the
// insets on T0; its file as saved, and read back as the dialect's firmware reads it.
struct HeatJob {
    std::string text;
    gcodereader::Report report;
};

HeatJob runHeatJob(GCodeDialect dialect, double firstLayer, double regular) {
    harness::QuickJobSettings settings;
    settings.printOrder = true;
    settings.extruders = 2;
    settings.skirtLoops = 1;
    settings.firstLayerHeight = 0.2;
    settings.nozzleTemperature = regular;
    settings.firstLayerTemperature = firstLayer;
    settings.dialect = dialect;
    harness::QuickJobLauncher launcher(settings);
    auto mesh = std::make_unique<MeshModel>();
    slicechecks::addBox(*mesh, 0, 0, 0, 20000, 20000, 5000);
    MeshModel* model = mesh.get();
    launcher.models.push_back(std::move(mesh));
    launcher.addMesh(model, "cube", {{0, 0}});
    QuickSlicer& job = launcher.launch();
    job.run(nullptr, nullptr, nullptr, nullptr, nullptr);
    HeatJob out;
    std::string error;
    const bool written = harness::writeAsSaved(job, "heat.gcode", error);
    EXPECT_TRUE(written) << error;
    if (!written) return out;
    out.text = readFileBytes("heat.gcode");
    out.report =
        gcodereader::readGCode(out.text, 1e-4,
                               dialect == GCodeDialect::Makerbot ? gcodereader::EAxes::PerTool
                                                                 : gcodereader::EAxes::Shared);
    return out;
}

TEST(FirstLayerToolHeat, EveryToolWaitsForTheFirstLayerTemperatureBeforeItsFirstLine)
{
    const fs::path dir = scratchDir("FirstLayerToolHeat");
    const auto previous = fs::current_path();
    fs::current_path(dir);
    for (uint32_t number = 0; number < 4; ++number) {
        SCOPED_TRACE(kDialects[number]);
        const auto dialect = static_cast<GCodeDialect>(number);
        const HeatJob job = runHeatJob(dialect, 230.0, 210.0);
        const std::string& text = job.text;
        const gcodereader::Report& r = job.report;
        EXPECT_TRUE(r.ok()) << r.errorText();
        ASSERT_EQ(r.toolsUsed.size(), 2u);
        ASSERT_FALSE(r.extrusions.empty());
        EXPECT_EQ(r.extrusions.front().tool, "T1");
        if (dialect == GCodeDialect::UltiGCode)
            continue; // the printer heats from its own material settings
        for (const auto& [tool, use] : firstUses(text, r, dialect == GCodeDialect::Makerbot)) {
            SCOPED_TRACE(tool + " first extrudes at line " + std::to_string(use.line));
            EXPECT_EQ(use.set, 230.0);
            EXPECT_EQ(use.waited, 230.0);
        }
        if (dialect == GCodeDialect::Griffin)
            for (const char* train : {";EXTRUDER_TRAIN.0.INITIAL_TEMPERATURE:230\n",
                                      ";EXTRUDER_TRAIN.1.INITIAL_TEMPERATURE:230\n"})
                EXPECT_NE(text.find(train), std::string::npos) << train;
    }
    fs::current_path(previous);
}

// Not only a tool's first line: every line a tool lays is laid at its own heater's setting
// for that layer, the first layer's on layer 0 and the regular one above, whichever tool
// printed before it and whether the first layer is the hotter or the cooler.
TEST(FirstLayerToolHeat, EveryExtrusionIsAtItsToolsTemperatureForItsLayer) {
    struct Case {
        double firstLayer;
        double regular;
    };
    const Case cases[] = {
        {230.0, 210.0},  // the first layer hotter: both tools cool down after it
        {200.0, 230.0},  // the first layer cooler: both tools heat up after it
    };
    const fs::path dir = scratchDir("FirstLayerToolHeatLayers");
    const auto previous = fs::current_path();
    fs::current_path(dir);
    for (const Case& c : cases) {
        for (uint32_t number = 0; number < 4; ++number) {
            const auto dialect = static_cast<GCodeDialect>(number);
            if (dialect == GCodeDialect::UltiGCode)
                continue;  // the printer heats from its own material settings
            SCOPED_TRACE(std::string(kDialects[number]) + " first layer " +
                         std::to_string(c.firstLayer) + ", then " + std::to_string(c.regular));
            const HeatJob job = runHeatJob(dialect, c.firstLayer, c.regular);
            const gcodereader::Report& r = job.report;
            EXPECT_TRUE(r.ok()) << r.errorText();
            ASSERT_EQ(r.toolsUsed.size(), 2u);
            std::map<std::string, int> wrong;  // per tool: lines at another temperature
            std::map<std::string, std::string> firstWrong;
            std::set<unsigned> layers;
            for (const gcodereader::Extrusion& e : r.extrusions) {
                ASSERT_GE(e.block, 0) << "line " << e.line;
                const unsigned layer = r.blocks[size_t(e.block)].layer;
                layers.insert(layer);
                const double wanted = layer == 0 ? c.firstLayer : c.regular;
                if (e.temperature != wanted && wrong[e.tool]++ == 0)
                    firstWrong[e.tool] = "line " + std::to_string(e.line) + " layer " +
                                         std::to_string(layer) + " at " +
                                         std::to_string(e.temperature);
            }
            EXPECT_GT(layers.size(), 2u);
            for (const auto& [tool, count] : wrong)
                EXPECT_EQ(count, 0) << tool << ", first: " << firstWrong[tool];
        }
    }
    fs::current_path(previous);
}

} // namespace
