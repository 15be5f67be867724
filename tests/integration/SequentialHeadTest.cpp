// End to end: four supported T parts in a grid, sliced in the three print modes with one
// and two tools and written in the four dialects; every file is followed as the print head
// moves over a bed that keeps what the files before it printed.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "slicing/SlicerConfiguration.h"
#include "slicing/gcode/GCodeExport.h"
#include "support/GCodeReader.h"
#include "support/RecordingReport.h"
#include "support/TestPaths.h"
#include "tests/integration/QuickJobLauncher.h"
#include "tests/integration/SliceChecks.h"

namespace {

namespace fs = std::filesystem;

const double kPartWidthMm = 20.0, kPartDepthMm = 6.0;

// A bar 20 x 6 x 3 mm on a 6 x 6 mm stem 8 mm high: the bar's wings need supports.
void addTPart(MeshModel& m)
{
    slicechecks::addBox(m, 7000, 0, 0, 13000, 6000, 8000);
    slicechecks::addBox(m, 0, 0, 8000, 20000, 6000, 11000);
}

struct Written {
    std::vector<std::string> texts; // per dialect number: the files in print order
    std::vector<std::vector<std::string>> files;
    std::string report;             // what the job told the user
    std::vector<std::string> errors; // per dialect number: why the writer refused, or empty
};

struct JobCase {
    PrintMode printMode;
    uint32_t extruders;
    double gapMm;
    double clearanceMm; // head clearance
};

Written sliceTParts(const JobCase& c)
{
    Written w;
    const fs::path dir = scratchDir("SequentialHead_" + std::to_string(c.printMode) + "_" +
                                    std::to_string(c.extruders) + "_" +
                                    std::to_string(int(c.gapMm)));
    const auto previous = fs::current_path();
    fs::current_path(dir);
    {
        harness::QuickJobSettings settings;
        settings.printOrder = true;
        settings.printMode = c.printMode;
        settings.extruders = c.extruders;
        settings.supports = true;
        settings.firstLayerHeight = 0.2;
        settings.topBottomLayers = 3;
        settings.liftZ = 0.4;
        settings.skirtLoops = 1;
        harness::QuickJobLauncher launcher(settings);
        auto mesh = std::make_unique<MeshModel>();
        addTPart(*mesh);
        MeshModel* model = mesh.get();
        launcher.models.push_back(std::move(mesh));
        launcher.addMesh(model, "T",
                         harness::gridOffsets(4, c.gapMm, kPartWidthMm, kPartDepthMm));
        QuickSlicer& job = launcher.launch();
        // bands of 2 mm in print mode 1; in print mode 2 the gantry passes above the parts
        job.clearanceHeight = c.printMode == PrintModeSequentialMeshes ? 20.0 : 2.0;
        job.clearance = c.clearanceMm;
        RecordingReport report;
        job.run(nullptr, nullptr, nullptr, nullptr, &report);
        for (uint32_t number = 0; number < 4; ++number) {
            const auto dialect = static_cast<GCodeDialect>(number);
            for (SlicerProjectMesh* m : job.meshes)
                for (SlicerProjectInstance* instance : m->instances)
                    for (SlicerConfiguration* conf : instance->configurations)
                        conf->dialect = dialect;
            for (SlicerConfiguration* conf : job.ownConfigurations)
                conf->dialect = dialect;
            job.runGCodeSetup(&report);
            PrintModeRecord mode;
            mode.PrintMode = c.printMode;
            mode.partialSequentialHeight = job.clearanceHeight;
            const std::string name = "T" + std::to_string(number) + ".gcode";
            std::string error;
            const bool written = GCode(job, name, mode, job.gcodePrefix, job.gcodeSuffix, error);
            w.errors.push_back(error);
            std::vector<std::string> texts;
            if (!written)
                ;
            else if (c.printMode == 2)
                for (size_t k = 0; k < job.slices.size(); ++k)
                    texts.push_back(readFileBytes("T" + std::to_string(number) + "_" +
                                                  std::to_string(k) + ".gcode"));
            else
                texts.push_back(readFileBytes(name));
            w.files.push_back(texts);
        }
        w.report = report.html;
    }
    fs::current_path(previous);
    return w;
}

std::string lines(const std::vector<int>& numbers)
{
    std::string text;
    for (size_t i = 0; i < numbers.size() && i < 5; ++i)
        text += " " + std::to_string(numbers[i]);
    return text;
}

class SequentialHead : public testing::TestWithParam<JobCase> {};

// The files as a printer runs them one after another on one bed: every tool heated and
// waited for before it extrudes, nothing at or below the bed, no move through what is
// printed; in print mode 2 no travel within the head clearance of a finished part below
// its top.
TEST_P(SequentialHead, FilesNeverRunIntoWhatIsPrinted)
{
    const JobCase& c = GetParam();
    const Written w = sliceTParts(c);
    ASSERT_EQ(w.files.size(), 4u);
    for (const std::string& error : w.errors)
        ASSERT_TRUE(error.empty()) << error;
    const char* const dialects[] = {"RepRap", "Makerbot", "UltiGCode", "Griffin"};
    for (size_t d = 0; d < 4; ++d) {
        SCOPED_TRACE(dialects[d]);
        gcodereader::Bed bed;
        for (size_t f = 0; f < w.files[d].size(); ++f) {
            SCOPED_TRACE("file " + std::to_string(f));
            const std::string& text = w.files[d][f];
            const gcodereader::Report r = gcodereader::readGCode(
                text, 1e-4, d == 1 ? gcodereader::EAxes::PerTool : gcodereader::EAxes::Shared);
            EXPECT_TRUE(r.ok()) << r.errorText();
            EXPECT_FALSE(r.extrusions.empty());
            EXPECT_EQ(r.movesThroughPrint.size(), 0u) << "lines" << lines(r.movesThroughPrint);
            // the way to a wipe tower (near the bed's front left corner) retracts
            for (const gcodereader::Travel& t : r.travels)
                if (c.extruders > 1 && t.x1 < 40.0 && t.y1 < 25.0 &&
                    std::hypot(t.x1 - t.x0, t.y1 - t.y0) > 20.0)
                    EXPECT_TRUE(t.retracted) << "line " << t.line;
            const gcodereader::HeadPath head = gcodereader::followHead(text, bed, c.clearanceMm);
            EXPECT_EQ(head.throughPrint.size(), 0u) << "lines" << lines(head.throughPrint);
            if (c.printMode == 2)
                EXPECT_EQ(head.nearFinished.size(), 0u) << "lines" << lines(head.nearFinished);
            bed.finish(r);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Grids, SequentialHead,
    testing::Values(JobCase{PrintModeContinuousSlices, 1, 25.0, 10.0},
                    JobCase{PrintModePartialSequentialMeshes, 1, 25.0, 10.0},
                    JobCase{PrintModeSequentialMeshes, 1, 25.0, 10.0},
                    JobCase{PrintModeContinuousSlices, 2, 25.0, 10.0},
                    JobCase{PrintModePartialSequentialMeshes, 2, 25.0, 10.0},
                    JobCase{PrintModeSequentialMeshes, 2, 25.0, 10.0},
                    // closer, with a head clearance that still fits between their skirts
                    JobCase{PrintModePartialSequentialMeshes, 1, 20.0, 8.0},
                    JobCase{PrintModeSequentialMeshes, 1, 20.0, 8.0},
                    JobCase{PrintModePartialSequentialMeshes, 2, 20.0, 8.0},
                    JobCase{PrintModeSequentialMeshes, 2, 20.0, 8.0}),
    [](const testing::TestParamInfo<JobCase>& info) {
        return "Mode" + std::to_string(info.param.printMode) + "Tools" +
               std::to_string(info.param.extruders) + "Gap" +
               std::to_string(int(info.param.gapMm));
    });

// Instances nearer to each other than the head clearance are refused, with the pairs named,
// when the instances print one after the other; far enough apart, or printed together, they
// are written.
TEST(SequentialHeadClearance, InstancesTooCloseAreRefused)
{
    struct Row {
        JobCase job;
        bool refused;
    };
    const Row rows[] = {
        {{PrintModePartialSequentialMeshes, 1, 10.0, 15.0}, true},
        {{PrintModeSequentialMeshes, 1, 10.0, 15.0}, true},
        {{PrintModeSequentialMeshes, 1, 25.0, 10.0}, false},
        // 10 mm between the parts, but their skirts (5.4 mm round each) leave 0 between them
        {{PrintModeSequentialMeshes, 1, 10.0, 8.0}, true},
        {{PrintModeContinuousSlices, 1, 10.0, 15.0}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("mode " + std::to_string(row.job.printMode) + ", gap " +
                     std::to_string(row.job.gapMm));
        const Written w = sliceTParts(row.job);
        for (size_t d = 0; d < w.errors.size(); ++d) {
            const std::string& e = w.errors[d];
            EXPECT_EQ(e.find("closer to each other than the head clearance") != std::string::npos,
                      row.refused)
                << e;
            EXPECT_EQ(e.find("T (instance 1) and T (instance 2), ") != std::string::npos,
                      row.refused)
                << e;
            EXPECT_EQ(w.files[d].empty(), row.refused);
        }
    }
}

// Each tool's first heat-and-wait, on the first layer, waits for the first layer's own
// temperature (210 °C against 240 °C of the later layers) in every dialect that heats.
TEST(SequentialHeadHeat, FirstLayerToolsWaitForTheFirstLayerTemperature)
{
    const fs::path dir = scratchDir("FirstLayerHeat");
    const auto previous = fs::current_path();
    fs::current_path(dir);
    {
        harness::QuickJobSettings settings;
        settings.printOrder = true;
        settings.extruders = 2;
        settings.nozzleTemperature = 240.0;
        settings.firstLayerHeight = 0.2;
        for (const GCodeDialect dialect :
             {GCodeDialect::RepRap, GCodeDialect::Makerbot, GCodeDialect::Griffin}) {
            SCOPED_TRACE(gcodeDialectNumber(dialect));
            settings.dialect = dialect;
            harness::QuickJobLauncher launcher(settings);
            auto mesh = std::make_unique<MeshModel>();
            addTPart(*mesh);
            MeshModel* model = mesh.get();
            launcher.models.push_back(std::move(mesh));
            launcher.addMesh(model, "T", {{0, 0}});
            QuickSlicer& job = launcher.launch();
            job.run(nullptr, nullptr, nullptr, nullptr, nullptr);
            job.runGCodeSetup(nullptr);
            PrintModeRecord mode;
            std::string error;
            const bool written = GCode(job, "heat.gcode", mode, job.gcodePrefix, job.gcodeSuffix, error);
            ASSERT_TRUE(written) << error;
            const std::string text = readFileBytes("heat.gcode");
            // the first wait of each tool, all within the first layer
            std::vector<std::string> lines;
            {
                std::istringstream in(text.substr(0, text.find(";Start Slice [1]")));
                for (std::string line; std::getline(in, line);)
                    lines.push_back(line);
            }
            for (const std::string tool : {"T0", "T1"}) {
                SCOPED_TRACE(tool);
                std::string heat;
                for (size_t n = 0; n < lines.size() && heat.empty(); ++n) {
                    const std::string& l = lines[n];
                    const bool ends = l.size() > tool.size() &&
                                      l.compare(l.size() - tool.size() - 1, std::string::npos,
                                                " " + tool) == 0;
                    if (dialect == GCodeDialect::Makerbot && l == "M116 " + tool && n > 0)
                        heat = lines[n - 1];
                    else if (dialect != GCodeDialect::Makerbot && l.rfind("M109 S", 0) == 0 && ends)
                        heat = l;
                }
                EXPECT_EQ(heat, (dialect == GCodeDialect::Makerbot ? "M104 S210 " : "M109 S210 ") + tool);
            }
        }
    }
    fs::current_path(previous);
}

} // namespace
