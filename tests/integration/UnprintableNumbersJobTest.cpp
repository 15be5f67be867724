// A job whose numbers no printer takes (an extruder without filament: every E is infinite;
// a feed rate of 0, a temperature below 0 or beyond any heater) fails at the writer, naming
// the feature and the layer, and leaves no file behind; the same job with sound values
// writes its file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "slicing/gcode/GCodeExport.h"
#include "support/TestPaths.h"
#include "tests/integration/QuickJobLauncher.h"

namespace fs = std::filesystem;

namespace {

struct Written {
    bool ok = false;
    std::string error;
    bool fileLeft = false;
};

Written writeCube(const harness::QuickJobSettings& base, const std::string& dirName)
{
    Written w;
    const fs::path dir = scratchDir(dirName);
    harness::QuickJobSettings settings = base;
    settings.printOrder = true;
    harness::QuickJobLauncher launcher(settings);
    MeshModel* model = launcher.readMesh(stlModel("polytopes/cube.bin.stl"), 5000.0);
    EXPECT_NE(model, nullptr) << launcher.readError;
    if (model == nullptr)
        return w;
    launcher.addMesh(model, "Cube", {{0, 0}});
    QuickSlicer& job = launcher.launch();
    const std::string file = (dir / "cube.gcode").string();
    job.run(nullptr, nullptr, nullptr, nullptr, nullptr);
    job.runGCodeSetup(nullptr);
    PrintModeRecord mode;
    mode.PrintMode = job.printMode;
    w.ok = GCode(job, file, mode, job.gcodePrefix, job.gcodeSuffix, w.error);
    w.fileLeft = fs::exists(file);
    return w;
}

struct BadValue {
    const char* name;
    void (*set)(harness::QuickJobSettings&);
    const char* written; // the refused number as the message quotes it
};

const BadValue kBadValues[] = {
    {"no filament", [](harness::QuickJobSettings& s) { s.filamentDiameter = 0.0; }, "inf"},
    {"print speed 0",
     [](harness::QuickJobSettings& s) { s.adjustTool = [](GCodeExtruder& x) { x.writeSpeed = 0; }; },
     "\"F0\""},
    {"travel speed below 0",
     [](harness::QuickJobSettings& s) { s.adjustTool = [](GCodeExtruder& x) { x.moveSpeed = -600; }; },
     "\"F-600\""},
    {"Z speed 0",
     [](harness::QuickJobSettings& s) { s.adjustTool = [](GCodeExtruder& x) { x.zMoveSpeed = 0; }; },
     "\"F0\""},
    {"nozzle below 0",
     [](harness::QuickJobSettings& s) { s.adjustTool = [](GCodeExtruder& x) { x.temperature = -210.0; }; },
     "\"S-210\""},
    {"nozzle beyond any heater",
     [](harness::QuickJobSettings& s) { s.adjustTool = [](GCodeExtruder& x) { x.temperature = 2100.0; }; },
     "\"S2100\""},
};

} // namespace

TEST(UnprintableNumbersJob, FailsNamingTheFeatureAndLayerAndLeavesNoFile)
{
    for (const BadValue& c : kBadValues) {
        SCOPED_TRACE(c.name);
        harness::QuickJobSettings settings;
        c.set(settings);
        const Written bad = writeCube(settings, "unprintable-numbers");
        EXPECT_FALSE(bad.ok);
        EXPECT_FALSE(bad.fileLeft);
        EXPECT_NE(bad.error.find("The G-code of \""), std::string::npos) << bad.error;
        EXPECT_NE(bad.error.find("at layer "), std::string::npos) << bad.error;
        EXPECT_NE(bad.error.find(c.written), std::string::npos) << bad.error;
        EXPECT_NE(bad.error.find("which no printer takes"), std::string::npos) << bad.error;
    }

    const Written good = writeCube(harness::QuickJobSettings(), "printable-numbers");
    EXPECT_TRUE(good.ok) << good.error;
    EXPECT_TRUE(good.fileLeft);
}

// The bed's heat beyond any heater: refused where it is written (the file's start and the
// first layer); a bed below 0 means none and writes no heat at all.
TEST(UnprintableNumbersJob, BedBeyondAnyHeaterIsRefused)
{
    harness::QuickJobSettings settings;
    settings.bedTemperature = 600.0;
    const Written bad = writeCube(settings, "unprintable-bed");
    EXPECT_FALSE(bad.ok);
    EXPECT_FALSE(bad.fileLeft);
    EXPECT_NE(bad.error.find("\"S600\""), std::string::npos) << bad.error;

    settings.bedTemperature = -60.0;
    const Written none = writeCube(settings, "no-bed");
    EXPECT_TRUE(none.ok) << none.error;
}
