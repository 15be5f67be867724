// End to end: two cubes in print mode 0 with a skirt, a brim and a raft. Run under
// AddressSanitizer by the test script, this also checks the shared records are freed once.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <tuple>

#include "slicing/BrimConfiguration.h"
#include "slicing/RaftConfiguration.h"
#include "slicing/SkirtConfiguration.h"
#include "slicing/SliceLayer.h"
#include "slicing/SlicingReport.h"
#include "support/RecordingReport.h"
#include "slicing/supports/BrimGenerator.h"
#include "slicing/supports/RaftGenerator.h"
#include "slicing/supports/SkirtGenerator.h"
#include "slicing/gcode/GCodeExport.h"
#include "support/GCodeReader.h"
#include "support/TestPaths.h"
#include "tests/integration/QuickJobLauncher.h"

namespace {

bool inside(const ClipperLib::Paths& paths, const ClipperLib::IntPoint& point)
{
    for (const ClipperLib::Path& path : paths)
        if (ClipperLib::PointInPolygon(point, path) == 1)
            return true;
    return false;
}

// A skirt, brim or raft section over `slices` slices (and `additional` more in its window).
template <class Section>
Section section(int32_t slices, int32_t additional, int32_t perimeters)
{
    Section s;
    s.slices = slices;
    s.additionalSlices = additional;
    s.perimeters = perimeters;
    return s;
}

// Every layer range of the job points to the sections (null: none).
void attachSections(harness::QuickJobLauncher& launcher, SkirtConfiguration* skirt,
                    BrimConfiguration* brim, RaftConfiguration* raft)
{
    launcher.setSection(&SlicerConfiguration::skirt, static_cast<const SkirtConfiguration*>(skirt));
    launcher.setSection(&SlicerConfiguration::brim, static_cast<const BrimConfiguration*>(brim));
    launcher.setSection(&SlicerConfiguration::raft, static_cast<const RaftConfiguration*>(raft));
}

TEST(SkirtBrimRaftJob, TwoCubesStandLevelOnOneRaftWithSkirtAndBrim)
{
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(scratchDir("SkirtBrimRaftJob"));

    // the sections live longer than the job that points to them
    SkirtConfiguration skirt = section<SkirtConfiguration>(1, 2, 2);
    BrimConfiguration brim = section<BrimConfiguration>(1, 1, 3);
    RaftConfiguration raft = section<RaftConfiguration>(2, 1, 2);
    raft.thickSlices = 1;
    raft.thinSlices = 2;
    raft.distance = 2000;

    RecordingReport report;
    {
        harness::QuickJobLauncher launcher;
        MeshModel* model = launcher.readMesh(stlModel("polytopes/cube.bin.stl"), 5000.0);
        ASSERT_NE(model, nullptr);
        launcher.addMesh(model, "Cube", {{-15, 0}, {15, 0}});
        QuickSlicer& job = launcher.launch();
        attachSections(launcher, &skirt, &brim, &raft);
        job.run(nullptr, nullptr, nullptr, nullptr, &report);

        ASSERT_EQ(job.slices.size(), 2u);
        ASSERT_EQ(job.raftSlices.size(), 2u);
        // raft: thick 0.2, two thin 0.1, separation 0.2 under the first cube; the second
        // has its separation slice on top of the same raft
        ASSERT_EQ(job.raftSlices[0].size(), 4u);
        ASSERT_EQ(job.raftSlices[1].size(), 1u);
        EXPECT_NEAR(job.raftSlices[0].back()->accZHeight, 0.6, 1e-9);
        EXPECT_NEAR(job.raftSlices[1][0]->accZHeight, 0.6, 1e-9);
        EXPECT_NEAR(job.raftSlices[1][0]->zHeight, 0.2, 1e-12);
        ASSERT_NE(job.raftSlices[0][0]->raft, nullptr);
        ASSERT_NE(job.raftGenerator, nullptr);
        EXPECT_EQ(job.raftSlices[0][0]->raft->perimeterRings,
                  job.raftGenerator->perimeterRings);
        // one raft outline under both cubes (30 mm apart, 10 mm wide, 2.2 mm margin)
        const ClipperLib::Paths& outline = job.raftGenerator->outline;
        EXPECT_TRUE(inside(outline, {85000, 100000}));
        EXPECT_TRUE(inside(outline, {115000, 100000}));
        EXPECT_FALSE(inside(outline, {100000, 100000}));

        // the merger found nothing to insert: both cubes at the same heights
        ASSERT_EQ(job.slices[0].size(), job.slices[1].size());
        ASSERT_FALSE(job.slices[0].empty());
        for (size_t j = 0; j < job.slices[0].size(); ++j) {
            EXPECT_EQ(job.slices[0][j]->accZHeight, job.slices[1][j]->accZHeight) << j;
            EXPECT_EQ(job.slices[0][j]->insertedByMerger, 0) << j;
        }
        EXPECT_NEAR(job.slices[0][0]->accZHeight, 0.6 + 0.3, 1e-9);

        // skirt and brim on the bed round the raft: its first slice only, none on a cube
        const SkirtGenerator* shared = job.raftSlices[0][0]->skirt;
        ASSERT_NE(shared, nullptr);
        for (const SliceTable& table : job.slices)
            for (const SliceLayer* slice : table) {
                EXPECT_EQ(slice->skirt, nullptr);
                EXPECT_EQ(slice->brim, nullptr);
            }
        for (size_t j = 1; j < job.raftSlices[0].size(); ++j) {
            EXPECT_EQ(job.raftSlices[0][j]->skirt, nullptr) << j;
            EXPECT_EQ(job.raftSlices[0][j]->brim, nullptr) << j;
        }
        ASSERT_EQ(shared->output.size(), 1u);
        EXPECT_EQ(shared->output[0].paths.size(), 4u); // two loops round each raft part
        const BrimGenerator* copy = job.raftSlices[0][0]->brim;
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->rings.size(), 3u);
    }
    std::filesystem::current_path(previous);
}

TEST(SkirtBrimRaftJob, TwoMeshesPrintTheSkirtAndBrimOnce)
{
    const auto previous = std::filesystem::current_path();
    const std::filesystem::path dir = scratchDir("SkirtBrimOnce");
    std::filesystem::current_path(dir);
    SkirtConfiguration skirt = section<SkirtConfiguration>(2, 1, 2);
    BrimConfiguration brim = section<BrimConfiguration>(2, 1, 2);
    {
        harness::QuickJobSettings settings;
        settings.printOrder = true;
        settings.firstLayerHeight = 0.2;
        harness::QuickJobLauncher launcher(settings);
        MeshModel* model = launcher.readMesh(stlModel("polytopes/cube.bin.stl"), 5000.0);
        ASSERT_NE(model, nullptr);
        // two meshes of one cube each, 30 mm apart
        launcher.addMesh(model, "Left", {{-15, 0}});
        launcher.addMesh(model, "Right", {{15, 0}});
        QuickSlicer& job = launcher.launch();
        attachSections(launcher, &skirt, &brim, nullptr);
        job.run(nullptr, nullptr, nullptr, nullptr, nullptr);
        job.runGCodeSetup(nullptr);
        PrintModeRecord mode;
        std::string error;
        const std::string out = (dir / "twice.gcode").string();
        const bool written = GCode(job, out, mode, job.gcodePrefix, job.gcodeSuffix, error);
        ASSERT_TRUE(written) << error;
        const gcodereader::Report r = gcodereader::readGCode(readFileBytes(out));
        EXPECT_TRUE(r.ok()) << r.errorText();

        // every extrusion outside the cubes (x 80..90 and 110..120 mm) ends at a point
        // of a skirt or brim loop: each point once per layer
        std::map<std::tuple<long, long, long>, int> ends;
        size_t outside = 0;
        for (const gcodereader::Extrusion& e : r.extrusions) {
            const bool inCube = e.y > 94.9 && e.y < 105.1 &&
                                ((e.x > 79.9 && e.x < 90.1) || (e.x > 109.9 && e.x < 120.1));
            if (inCube)
                continue;
            ++outside;
            const int seen = ++ends[{std::lround(e.x * 1000), std::lround(e.y * 1000),
                                     std::lround(e.z * 1000)}];
            EXPECT_EQ(seen, 1) << "line " << e.line;
        }
        EXPECT_GT(outside, 16u);
    }
    std::filesystem::current_path(previous);
}

// How far a point lies outside a box (mm, the larger of the two axes' distances; 0 inside).
double outsideBox(double x, double y, const std::array<double, 4>& box)
{
    const double dx = std::max({box[0] - x, x - box[2], 0.0});
    const double dy = std::max({box[1] - y, y - box[3], 0.0});
    return std::max(dx, dy);
}

std::array<double, 4> boxOf(const ClipperLib::Paths& paths)
{
    std::array<double, 4> box = {1e9, 1e9, -1e9, -1e9};
    for (const ClipperLib::Path& path : paths)
        for (const ClipperLib::IntPoint& p : path) {
            box[0] = std::min(box[0], p.X / 1000.0);
            box[1] = std::min(box[1], p.Y / 1000.0);
            box[2] = std::max(box[2], p.X / 1000.0);
            box[3] = std::max(box[3], p.Y / 1000.0);
        }
    return box;
}

// A 10 mm cube with a brim of three loops on five layers and a skirt of two loops 10 mm
// out on two layers, read back from the saved file. With a raft both lie on the bed round
// the raft's outer edge, on the first layer only; without one the brim goes round the part.
// Either way the skirt keeps its 10 mm from the brim's outer edge.
TEST(SkirtBrimRaftJob, TheSkirtKeepsItsDistanceFromTheBrimOnTheBedRoundARaft)
{
    const auto previous = std::filesystem::current_path();
    const std::filesystem::path dir = scratchDir("SkirtBrimRoundRaft");
    std::filesystem::current_path(dir);
    SkirtConfiguration skirt = section<SkirtConfiguration>(1, 2, 2);
    skirt.distance = 10000;
    BrimConfiguration brim = section<BrimConfiguration>(1, 5, 3);
    for (const bool withRaft : {true, false}) {
        SCOPED_TRACE(withRaft ? "raft" : "no raft");
        harness::QuickJobSettings settings;
        settings.printOrder = true;
        settings.raft = withRaft;
        harness::QuickJobLauncher launcher(settings);
        MeshModel* model = launcher.readMesh(stlModel("polytopes/cube.bin.stl"), 5000.0);
        ASSERT_NE(model, nullptr);
        launcher.addMesh(model, "Cube", {{0, 0}});
        QuickSlicer& job = launcher.launch();
        launcher.setSection(&SlicerConfiguration::skirt,
                            static_cast<const SkirtConfiguration*>(&skirt));
        launcher.setSection(&SlicerConfiguration::brim, static_cast<const BrimConfiguration*>(&brim));
        job.run(nullptr, nullptr, nullptr, nullptr, nullptr);
        job.runGCodeSetup(nullptr);
        // the outline the skirt and brim go round: the raft's outer edge, else the cube
        std::array<double, 4> foot = {95.0, 95.0, 105.0, 105.0};
        if (withRaft) {
            ASSERT_NE(job.raftGenerator, nullptr);
            foot = boxOf(job.raftGenerator->outerEdge());
            // the cube grown by 2 mm and half a line, then the raft's three rings of 0.4 mm
            EXPECT_NEAR(foot[0], 95.0 - 2.2 - 1.2, 0.01);
        }
        PrintModeRecord mode;
        std::string error;
        const std::string out = (dir / "round.gcode").string();
        ASSERT_TRUE(GCode(job, out, mode, job.gcodePrefix, job.gcodeSuffix, error)) << error;
        const gcodereader::Report r = gcodereader::readGCode(readFileBytes(out));
        ASSERT_TRUE(r.ok()) << r.errorText();
        ASSERT_FALSE(r.extrusions.empty());

        double bedZ = 1e9;
        for (const gcodereader::Extrusion& e : r.extrusions)
            bedZ = std::min(bedZ, e.z);
        const double brimEdge = 0.2 + 3 * 0.4; // half a line's gap, three loops
        size_t brimLines = 0, skirtLines = 0;
        std::set<long> layers;
        for (const gcodereader::Extrusion& e : r.extrusions) {
            const double d = outsideBox(e.x, e.y, foot);
            if (d < 0.05)
                continue;
            layers.insert(std::lround(e.z * 1000));
            if (withRaft)
                EXPECT_NEAR(e.z, bedZ, 1e-6) << "line " << e.line << " over the raft";
            if (d <= brimEdge + 0.05)
                ++brimLines;
            else if (d >= brimEdge + 10.0 + 0.2 - 0.05)
                ++skirtLines;
            else
                ADD_FAILURE() << "line " << e.line << " " << d << " mm out: within 10 mm of the brim";
        }
        EXPECT_GT(brimLines, 8u);
        EXPECT_GT(skirtLines, 4u);
        // without a raft, the layers the sections ask for
        EXPECT_EQ(layers.size(), withRaft ? 1u : 5u);
    }
    std::filesystem::current_path(previous);
}

// The meshes print one after the other (print modes 1 and 2): each mesh's first instance
// that has the skirt carries one, also where the mesh's own first instance has none.
TEST(SkirtBrimRaftJob, EveryMeshOfASequentialPrintGetsItsSkirt)
{
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(scratchDir("SkirtSequential"));
    SkirtConfiguration skirt = section<SkirtConfiguration>(1, 0, 1);
    for (const PrintMode mode : {PrintModePartialSequentialMeshes, PrintModeSequentialMeshes}) {
        SCOPED_TRACE(mode);
        harness::QuickJobSettings settings;
        settings.printMode = mode;
        harness::QuickJobLauncher launcher(settings);
        MeshModel* model = launcher.readMesh(stlModel("polytopes/cube.bin.stl"), 2000.0);
        ASSERT_NE(model, nullptr);
        launcher.addMesh(model, "A", {{-30, 0}, {-10, 0}});
        launcher.addMesh(model, "B", {{10, 0}, {30, 0}});
        QuickSlicer& job = launcher.launch();
        job.clearanceHeight = 1.0;
        attachSections(launcher, &skirt, nullptr, nullptr);
        // for each mesh, the first instance without a skirt of its own
        for (SlicerProjectMesh* mesh : job.meshes)
            for (SlicerConfiguration* c : mesh->instances[0]->configurations)
                c->skirt = nullptr;
        job.run(nullptr, nullptr, nullptr, nullptr, nullptr);
        ASSERT_EQ(job.slices.size(), 4u);
        for (size_t k = 0; k < 4; ++k) {
            SCOPED_TRACE(k);
            ASSERT_FALSE(job.slices[k].empty());
            // instances 1 and 3: the second of each mesh
            EXPECT_EQ(job.slices[k][0]->skirt != nullptr, k % 2 == 1);
        }
    }
    std::filesystem::current_path(previous);
}

} // namespace
