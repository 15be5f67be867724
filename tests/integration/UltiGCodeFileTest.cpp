// End to end: a job sliced and saved in UltiGCode, read back as such a printer runs the
// file (E in cubic millimetres, firmware retraction, heat from the printer's own material
// settings, the head's print time and volumes), against the same job saved in RepRap.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "slicing/SliceLayer.h"
#include "slicing/gcode/GCodeExport.h"
#include "slicing/gcode/GCodeExtruder.h"
#include "slicing/gcode/SequentialFileWriters.h"
#include "support/GCodeReader.h"
#include "support/TestPaths.h"
#include "tests/integration/QuickJobLauncher.h"

namespace {

struct UltiCase {
    const char* what;
    uint32_t extruders;
    PrintMode printMode;
    bool supports;
    double flow; // percent, every tool
};

const UltiCase kCases[] = {
    {"one tool", 1, PrintModeContinuousSlices, false, 100.0},
    // the flow scales cubic millimetres as it scales filament
    {"one tool at 90 percent flow", 1, PrintModeContinuousSlices, false, 90.0},
    // wipe towers, tool changes, supports on the second tool
    {"two tools with supports", 2, PrintModeContinuousSlices, true, 100.0},
    // one file per instance, each with its own head
    {"two tools, sequential meshes", 2, PrintModeSequentialMeshes, false, 100.0},
};

struct Saved {
    std::vector<std::string> texts; // the files in print order
    double jobSeconds = 0.0;
    std::vector<double> instanceSeconds;
};

// The gear wheel sliced and saved in `dialect` as the save action writes it.
Saved sliceAndSave(const UltiCase& c, GCodeDialect dialect, const std::filesystem::path& dir)
{
    harness::QuickJobSettings settings;
    settings.printOrder = true;
    settings.firstLayerHeight = 0.2;
    settings.infillDensity = 20.0;
    settings.topBottomLayers = 3;
    settings.skirtLoops = 1;
    settings.extruders = c.extruders;
    settings.printMode = c.printMode;
    settings.supports = c.supports;
    settings.dialect = dialect;
    const double flow = c.flow;
    settings.adjustTool = [flow](GCodeExtruder& x) { x.flow = flow; };
    harness::QuickJobLauncher launcher(settings);
    MeshModel* model = launcher.readMesh(stlModel("objects/gearwheel.bin.stl"), 1000.0);
    if (!model)
        return {};
    const std::vector<std::pair<double, double>> places =
        c.printMode == 2 ? std::vector<std::pair<double, double>>{{-35, 0}, {35, 0}}
                         : std::vector<std::pair<double, double>>{{0, 0}};
    launcher.addMesh(model, "gear", places, nullptr);
    QuickSlicer& job = launcher.launch();
    job.run(nullptr, nullptr, nullptr, nullptr, nullptr);
    job.runGCodeSetup(nullptr);
    PrintModeRecord mode;
    mode.PrintMode = job.printMode;
    const std::string out = (dir / ("d" + std::to_string(gcodeDialectNumber(dialect)) + ".gcode")).string();
    std::string error;
    const bool written = GCode(job, out, mode, job.gcodePrefix, job.gcodeSuffix, error);
    EXPECT_TRUE(written) << error;
    Saved saved;
    if (!written)
        return saved;
    for (const std::string& name :
         c.printMode == 2 ? sequentialFileNames(job, out) : std::vector<std::string>{out})
        saved.texts.push_back(readFileBytes(name));
    saved.jobSeconds = job.timePlanner.totalTime();
    for (const InstanceUse& use : job.instanceUse)
        saved.instanceSeconds.push_back(use.printSeconds);
    return saved;
}

class UltiGCodeFile : public testing::TestWithParam<UltiCase> {};

TEST_P(UltiGCodeFile, ReadsAsTheUltiGCodePrinterRunsIt)
{
    const UltiCase& c = GetParam();
    if (!std::filesystem::exists(stlModel("objects/gearwheel.bin.stl")))
        GTEST_SKIP() << "missing test mesh";
    const std::filesystem::path dir = scratchDir("UltiGCodeFile");
    const Saved ulti = sliceAndSave(c, GCodeDialect::UltiGCode, dir);
    const Saved reprap = sliceAndSave(c, GCodeDialect::RepRap, dir);
    ASSERT_FALSE(ulti.texts.empty());
    ASSERT_EQ(ulti.texts.size(), reprap.texts.size());
    ASSERT_EQ(ulti.texts.size(), c.printMode == 2 ? 2u : 1u);

    const std::set<std::string> tools =
        c.extruders == 2 ? std::set<std::string>{"T0", "T1"} : std::set<std::string>{"T0"};
    const double area = M_PI * 1.75 * 1.75 / 4.0;
    double ultiMm3 = 0.0, reprapMm3 = 0.0, filesSeconds = 0.0;
    for (size_t f = 0; f < ulti.texts.size(); ++f) {
        SCOPED_TRACE("file " + std::to_string(f));
        const std::string& text = ulti.texts[f];
        // firmware retraction, no heater command, each G10 restored by G11 before the next
        // extrusion, E in cubic millimetres: the reader's checks of the flavour
        const gcodereader::Report r = gcodereader::readGCode(text);
        EXPECT_TRUE(r.ok()) << r.errorText().substr(0, 2000);
        ASSERT_EQ(text.rfind(";FLAVOR:UltiGCode\n;TIME:", 0), 0u) << text.substr(0, 200);
        EXPECT_EQ(r.toolsUsed, tools);
        EXPECT_GT(r.retractionLines.size(), 10u);
        for (int line : r.retractionLines) {
            size_t at = 0;
            for (int n = 1; n < line; ++n)
                at = text.find('\n', at) + 1;
            EXPECT_EQ(text.compare(at, 4, "G10\n"), 0) << "line " << line;
        }
        // the head's volumes are what the moves push, extruder by extruder
        std::map<std::string, double> expected;
        for (const std::string& tool : tools)
            expected[tool] = r.extrudedMm3.count(tool) ? r.extrudedMm3.at(tool) : 0.0;
        ASSERT_EQ(r.headerMaterialMm3.size(), tools.size());
        for (const auto& [tool, laid] : expected) {
            SCOPED_TRACE(tool);
            ASSERT_TRUE(r.headerMaterialMm3.count(tool));
            EXPECT_GT(laid, 50.0);
            EXPECT_NEAR(r.headerMaterialMm3.at(tool), laid, 0.01 * laid);
            ultiMm3 += laid;
        }
        // and its time is the job's estimate of what the file prints
        const double seconds = c.printMode == 2 ? ulti.instanceSeconds.at(f) : ulti.jobSeconds;
        ASSERT_GT(seconds, 0.0);
        EXPECT_NEAR(r.headerSeconds, seconds, std::max(0.01 * seconds, 0.5));
        EXPECT_GT(r.headerSeconds, r.moveSeconds * 0.5);
        filesSeconds += r.headerSeconds;

        const gcodereader::Report rr = gcodereader::readGCode(reprap.texts[f]);
        EXPECT_TRUE(rr.ok()) << rr.errorText().substr(0, 2000);
        for (const auto& entry : rr.extrudedMm)
            reprapMm3 += entry.second * area;
    }
    if (c.printMode == 2)
        EXPECT_NEAR(filesSeconds, ulti.jobSeconds, 0.01 * ulti.jobSeconds);
    // the printer lays the volume the RepRap file of the same job lays
    ASSERT_GT(reprapMm3, 100.0);
    EXPECT_NEAR(ultiMm3, reprapMm3, 0.02 * reprapMm3);
}

INSTANTIATE_TEST_SUITE_P(Jobs, UltiGCodeFile, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<UltiCase>& info) {
                             std::string name = info.param.what;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return name;
                         });

} // namespace
