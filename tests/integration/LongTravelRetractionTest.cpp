// Two cubes far apart, each layer travelling from one to the other over the air: with every
// extrusion shorter than the extruder's minimum extrusion distance, the travels at least as
// long as the travel settings let a travel go unretracted retract all the same, as the
// printer reads the file.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "slicing/gcode/GCodeExport.h"
#include "slicing/travel/TravelConf.h"
#include "support/GCodeReader.h"
#include "support/TestPaths.h"
#include "tests/integration/QuickJobLauncher.h"

namespace fs = std::filesystem;

namespace {

std::string writeTwoCubes(double minimumExtrusionMm, const std::string& dirName)
{
    const fs::path dir = scratchDir(dirName);
    harness::QuickJobSettings settings;
    settings.printOrder = true;
    settings.adjustTool = [minimumExtrusionMm](GCodeExtruder& x) {
        x.retraction.minimumExtrusionDistance = minimumExtrusionMm;
    };
    harness::QuickJobLauncher launcher(settings);
    MeshModel* model = launcher.readMesh(stlModel("polytopes/cube.bin.stl"), 5000.0);
    EXPECT_NE(model, nullptr) << launcher.readError;
    if (model == nullptr)
        return std::string();
    launcher.addMesh(model, "Cube", {{-35.0, 0.0}, {35.0, 0.0}});
    QuickSlicer& job = launcher.launch();
    const std::string file = (dir / "cubes.gcode").string();
    job.run(nullptr, nullptr, nullptr, nullptr, nullptr);
    job.runGCodeSetup(nullptr);
    PrintModeRecord mode;
    mode.PrintMode = job.printMode;
    std::string error;
    const bool ok = GCode(job, file, mode, job.gcodePrefix, job.gcodeSuffix, error);
    EXPECT_TRUE(ok) << error;
    return readFileBytes(file);
}

} // namespace

TEST(LongTravelRetraction, LongAirTravelsRetractAfterShortExtrusions)
{
    const double longMm = double(TravelConf().maxNonRetractionMoveDistance) / 1000.0;
    // 0.5 mm: the default; 1000 mm: every extrusion of the cubes is short
    for (const double minimumExtrusion : {0.5, 1000.0}) {
        SCOPED_TRACE(minimumExtrusion);
        const gcodereader::Report r = gcodereader::readGCode(writeTwoCubes(minimumExtrusion, "long-travel-retraction"));
        ASSERT_TRUE(r.ok()) << r.errorText();
        ASSERT_FALSE(r.extrusions.empty());
        const int firstExtrusion = r.extrusions.front().line;
        int crossings = 0;
        for (const gcodereader::Travel& t : r.travels) {
            if (t.line < firstExtrusion || std::hypot(t.x1 - t.x0, t.y1 - t.y0) < longMm)
                continue;
            ++crossings;
            EXPECT_TRUE(t.retracted) << "line " << t.line;
        }
        EXPECT_GT(crossings, 10);
    }
}
