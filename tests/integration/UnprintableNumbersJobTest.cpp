// A job whose numbers no printer takes (an extruder without filament: every E is infinite)
// fails at the writer, naming the feature and the layer, and leaves no file behind; the same
// job with filament writes its file.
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

Written writeCube(double filamentDiameter, const std::string& dirName)
{
    Written w;
    const fs::path dir = scratchDir(dirName);
    harness::QuickJobSettings settings;
    settings.printOrder = true;
    settings.filamentDiameter = filamentDiameter;
    harness::QuickJobLauncher launcher(settings);
    MeshModel* model = launcher.readMesh(stlModel("polytopes/cube.bin.stl"), 5000.0);
    EXPECT_NE(model, nullptr) << launcher.readError;
    if (model == nullptr)
        return w;
    launcher.addMesh(model, "Cube", {{0, 0}});
    QuickSlicer& job = launcher.launch();
    const std::string file = (dir / "cube.gcode").string();
    testing::internal::CaptureStdout();
    job.run(nullptr, nullptr, nullptr, nullptr, nullptr);
    job.runGCodeSetup(nullptr);
    PrintModeRecord mode;
    mode.PrintMode = job.printMode;
    w.ok = GCode(job, file, mode, job.gcodePrefix, job.gcodeSuffix, w.error);
    testing::internal::GetCapturedStdout();
    w.fileLeft = fs::exists(file);
    return w;
}

} // namespace

TEST(UnprintableNumbersJob, FailsNamingTheFeatureAndLayerAndLeavesNoFile)
{
    const Written bad = writeCube(0.0, "unprintable-numbers");
    EXPECT_FALSE(bad.ok);
    EXPECT_FALSE(bad.fileLeft);
    EXPECT_NE(bad.error.find("at layer "), std::string::npos) << bad.error;
    EXPECT_NE(bad.error.find("which no printer takes"), std::string::npos) << bad.error;

    const Written good = writeCube(1.75, "printable-numbers");
    EXPECT_TRUE(good.ok) << good.error;
    EXPECT_TRUE(good.fileLeft);
}
