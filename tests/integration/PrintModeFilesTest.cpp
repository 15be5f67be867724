// End to end: two cubes on a raft, sliced and saved in the three print modes and four
// dialects as the save action does (G-code set-up, then the export); every file must be
// one a printer takes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "slicing/BrimConfiguration.h"
#include "slicing/RaftConfiguration.h"
#include "slicing/SkirtConfiguration.h"
#include "slicing/SliceLayer.h"
#include "slicing/SlicingReport.h"
#include "support/RecordingReport.h"
#include "slicing/gcode/GCodeExport.h"
#include "support/GCodeReader.h"
#include "support/TestPaths.h"
#include "tests/integration/QuickJobLauncher.h"

namespace {

namespace fs = std::filesystem;

struct Box {
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
    void add(double x, double y)
    {
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    }
    bool holds(double x, double y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
};

// Lines where Z goes down while the nozzle is over the print of an instance other than
// the one whose slice block is being written (raft blocks aside: the raft is shared). The
// prints are told apart above the layers of the skirt and brim, which surround them all.
std::vector<int> loweringsOverOtherInstances(const std::string& text,
                                             const gcodereader::Report& r)
{
    std::map<unsigned, Box> boxes;
    {
        size_t b = 0;
        for (const gcodereader::Extrusion& e : r.extrusions) {
            while (b + 1 < r.blocks.size() && r.blocks[b + 1].line <= e.line)
                ++b;
            if (!r.blocks.empty() && r.blocks[b].line <= e.line && !r.blocks[b].raft &&
                r.blocks[b].layer >= 2)
                boxes[r.blocks[b].instance].add(e.x, e.y);
        }
    }
    std::vector<int> bad;
    std::istringstream in(text);
    double x = 0, y = 0, z = 0;
    int lineNo = 0;
    const gcodereader::SliceBlock* block = nullptr;
    size_t next = 0;
    for (std::string line; std::getline(in, line);) {
        ++lineNo;
        while (next < r.blocks.size() && r.blocks[next].line <= lineNo)
            block = &r.blocks[next++];
        if (line.rfind("G0", 0) != 0 && line.rfind("G1", 0) != 0)
            continue;
        std::istringstream words(line.substr(0, line.find(';')));
        double nz = z;
        for (std::string w; words >> w;) {
            if (w[0] == 'X') x = std::stod(w.substr(1));
            if (w[0] == 'Y') y = std::stod(w.substr(1));
            if (w[0] == 'Z') nz = std::stod(w.substr(1));
        }
        if (nz < z - 1e-9 && block && !block->raft)
            for (const auto& [instance, box] : boxes)
                if (instance != block->instance && box.holds(x, y))
                    bad.push_back(lineNo);
        z = nz;
    }
    return bad;
}

struct ModeCase {
    uint32_t printMode;
    const char* name;
};

class PrintModeFiles : public testing::TestWithParam<ModeCase> {};

TEST_P(PrintModeFiles, EveryDialectGivesFilesAPrinterTakes)
{
    const ModeCase& c = GetParam();
    const fs::path dir = scratchDir(std::string("PrintModeFiles_") + c.name);
    const auto previous = fs::current_path();
    fs::current_path(dir);

    SkirtConfiguration skirt;
    skirt.slices = 1;
    skirt.additionalSlices = 1;
    skirt.perimeters = 1;
    BrimConfiguration brim;
    brim.slices = 1;
    brim.additionalSlices = 0;
    brim.perimeters = 2;
    RaftConfiguration raft;
    raft.slices = 2;
    raft.additionalSlices = 1;
    raft.thickSlices = 1;
    raft.thinSlices = 1;
    raft.distance = 2000;
    raft.perimeters = 2;
    RecordingReport report;
    {
        harness::QuickJobSettings settings;
        settings.printMode = c.printMode;
        settings.layerHeight = 0.4;
        harness::QuickJobLauncher launcher(settings);
        MeshModel* model = launcher.readMesh(stlModel("polytopes/cube.bin.stl"), 2000.0);
        ASSERT_NE(model, nullptr);
        launcher.addMesh(model, "Cube", {{-10, 0}, {10, 0}});
        QuickSlicer& job = launcher.launch();
        job.clearanceHeight = 1.5; // bands of a few layers
        for (SlicerProjectMesh* mesh : job.meshes)
            for (SlicerProjectInstance* instance : mesh->instances)
                for (SlicerConfiguration* conf : instance->configurations)
                {
                    conf->skirt = &skirt;
                    conf->brim = &brim;
                    conf->raft = &raft;
                }
        testing::internal::CaptureStdout();
        job.run(nullptr, nullptr, nullptr, nullptr, &report);
        testing::internal::GetCapturedStdout();
        ASSERT_EQ(job.slices.size(), 2u);
        ASSERT_FALSE(job.raftSlices.empty());
        ASSERT_FALSE(job.raftSlices[0].empty());
        const std::pair<const char*, uint32_t> dialects[] = {
            {"RepRap", 0}, {"Makerbot", 1}, {"UltiGCode", 2}, {"Griffin", 3}};
        for (const auto& [dialect, number] : dialects) {
            SCOPED_TRACE(dialect);
            for (SlicerProjectMesh* mesh : job.meshes)
                for (SlicerProjectInstance* instance : mesh->instances)
                    for (SlicerConfiguration* conf : instance->configurations)
                        conf->gcode.dialect = number;
            for (SlicerConfiguration* conf : job.ownConfigurations)
                conf->gcode.dialect = number;
            const std::string file = std::string(dialect) + ".gcode";
            testing::internal::CaptureStdout();
            job.runGCodeSetup(&report);
            PrintModeRecord mode;
            mode.PrintMode = c.printMode;
            mode.partialSequentialHeight = job.clearanceHeight;
            std::string error;
            const bool saved = GCode(job, file, mode, job.gcodePrefix, job.gcodeSuffix, error);
            testing::internal::GetCapturedStdout();
            ASSERT_TRUE(saved) << error;
            std::vector<std::string> files;
            if (c.printMode == 2) {
                EXPECT_FALSE(fs::exists(file));
                files = {std::string(dialect) + "_0.gcode", std::string(dialect) + "_1.gcode"};
            } else {
                files = {file};
            }
            for (const std::string& name : files) {
                SCOPED_TRACE(name);
                ASSERT_TRUE(fs::exists(name));
                const std::string text = readFileBytes(name);
                const gcodereader::Report r = gcodereader::readGCode(text);
                EXPECT_TRUE(r.ok()) << r.errorText();
                EXPECT_FALSE(r.extrusions.empty());
                // the raft is printed too
                EXPECT_NE(text.find("Raft Slice [0]"), std::string::npos);
                EXPECT_NE(text.find("G90\nG21\n"), std::string::npos);
                EXPECT_EQ(text.find("-210"), std::string::npos);
                if (c.printMode == 1)
                    EXPECT_EQ(loweringsOverOtherInstances(text, r), std::vector<int>());
            }
        }
    }
    fs::current_path(previous);
}

INSTANTIATE_TEST_SUITE_P(Modes, PrintModeFiles,
                         testing::Values(ModeCase{0, "Continuous"},
                                         ModeCase{1, "PartialSequential"},
                                         ModeCase{2, "Sequential"}),
                         [](const testing::TestParamInfo<ModeCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
