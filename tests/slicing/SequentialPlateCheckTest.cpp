// The check of a plate printed part after part: gaps between the parts' outer edges (skirt,
// brim and raft included) against the head's clearance, and in print mode 2 the parts the
// gantry would hit; the records it reads made from a project's placed meshes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "slicing/BrimConfiguration.h"
#include "slicing/RaftConfiguration.h"
#include "slicing/SequentialPlateCheck.h"
#include "slicing/SkirtConfiguration.h"
#include "support/Borrowed.h"
#include "tests/slicing/JobFixtures.h"

namespace {

// A square part `sideMm` wide with its corner at (xMm, yMm).
SequentialPart square(const std::string& name, double xMm, double yMm, double sideMm,
                      double reachMm = 0.0, double heightMm = 10.0) {
    const auto um = [](double mm) { return ClipperLib::cInt(std::llround(mm * 1000.0)); };
    SequentialPart p;
    p.name = name;
    p.outline = {{um(xMm), um(yMm)},
                 {um(xMm + sideMm), um(yMm)},
                 {um(xMm + sideMm), um(yMm + sideMm)},
                 {um(xMm), um(yMm + sideMm)}};
    p.reach = um(reachMm);
    p.height = um(heightMm);
    return p;
}

std::string joined(const std::vector<std::string>& problems) {
    std::string text;
    for (const std::string& p : problems) text += p + "\n";
    return text;
}

struct GapCase {
    const char* name;
    double bxMm, byMm;  // where B's corner stands; A is 20 mm square at the origin, B too
    double reachMm;     // the outer edge of each part's adhesion beyond its outline
    double clearanceMm;
    const char* pair;  // the named pair with its gap, or null: the plate prints
};

class SequentialPlateGaps : public testing::TestWithParam<GapCase> {};

TEST_P(SequentialPlateGaps, PartsCloserThanTheHeadAreNamedWithTheirGap) {
    const GapCase& c = GetParam();
    for (const PrintMode mode : {PrintModePartialSequentialMeshes, PrintModeSequentialMeshes}) {
        SCOPED_TRACE(mode);
        SequentialPlate plate;
        plate.printMode = mode;
        plate.clearanceMm = c.clearanceMm;
        plate.parts = {square("A", 0, 0, 20, c.reachMm),
                       square("B", c.bxMm, c.byMm, 20, c.reachMm)};
        const std::vector<std::string> problems = sequentialPlateProblems(plate);
        if (c.pair == nullptr) {
            EXPECT_TRUE(problems.empty()) << joined(problems);
            continue;
        }
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_NE(problems[0].find("closer to each other than the head clearance of " +
                                   std::to_string(int(c.clearanceMm)) + " mm"),
                  std::string::npos)
            << problems[0];
        EXPECT_NE(problems[0].find(c.pair), std::string::npos) << problems[0];
    }
    // printed layer by layer, the head never comes down beside a finished part
    SequentialPlate continuous;
    continuous.clearanceMm = c.clearanceMm;
    continuous.parts = {square("A", 0, 0, 20, c.reachMm),
                        square("B", c.bxMm, c.byMm, 20, c.reachMm)};
    EXPECT_TRUE(sequentialPlateProblems(continuous).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Gaps, SequentialPlateGaps,
    testing::Values(
        // 12 mm between the edges under a 10 mm head
        GapCase{"apart", 32, 0, 0, 10, nullptr},
        // exactly the clearance still fits
        GapCase{"atTheClearance", 30, 0, 0, 10, nullptr},
        // the gap between the outlines themselves, not between lines half a width inside
        GapCase{"edgeToEdge", 29.8, 0, 0, 10, "A and B, 9.8 mm apart"},
        // skirts 1.5 mm out of each leave 9 of the 12 mm
        GapCase{"adhesionIncluded", 32, 0, 1.5, 10, "A and B, 9 mm apart"},
        // corner to corner, 8 mm along both axes: 11.314 mm
        GapCase{"diagonalApart", 28, 28, 0, 10, nullptr},
        // with mitred adhesion 1 mm out the corners stay square: 6 mm both ways
        GapCase{"diagonalAdhesion", 28, 28, 1, 10, "A and B, 8.485 mm apart"},
        // overlapping skirts
        GapCase{"overlapping", 22, 0, 3, 10, "A and B, 0 mm apart"},
        // no clearance given: nothing to check
        GapCase{"noClearance", 21, 0, 0, 0, nullptr}),
    [](const testing::TestParamInfo<GapCase>& info) { return std::string(info.param.name); });

struct HeightCase {
    const char* name;
    PrintMode mode;
    std::vector<double> heightsMm;  // parts P0, P1, ... in print order
    double heightClearanceMm;
    const char* tall;  // the parts named as too tall, or null
};

class SequentialPlateHeights : public testing::TestWithParam<HeightCase> {};

TEST_P(SequentialPlateHeights, PartsTheGantryWouldHitAreNamed) {
    const HeightCase& c = GetParam();
    SequentialPlate plate;
    plate.printMode = c.mode;
    plate.clearanceMm = 10.0;
    plate.heightClearanceMm = c.heightClearanceMm;
    for (size_t k = 0; k < c.heightsMm.size(); ++k)
        plate.parts.push_back(
            square("P" + std::to_string(k), 40.0 * double(k), 0, 20, 0, c.heightsMm[k]));
    const std::vector<std::string> problems = sequentialPlateProblems(plate);
    if (c.tall == nullptr) {
        EXPECT_TRUE(problems.empty()) << joined(problems);
        return;
    }
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("taller than the height clearance of " +
                               std::to_string(int(c.heightClearanceMm)) +
                               " mm and print before others: " + c.tall + "."),
              std::string::npos)
        << problems[0];
}

INSTANTIATE_TEST_SUITE_P(
    Heights, SequentialPlateHeights,
    testing::Values(
        // a 36 mm part first, lower ones after it, under a gantry 20 mm up
        HeightCase{"tallFirst", PrintModeSequentialMeshes, {36, 10}, 20, "P0, 36 mm"},
        // the tall part printed last: nothing stands under the gantry that it could hit
        HeightCase{"tallLast", PrintModeSequentialMeshes, {10, 36}, 20, nullptr},
        // every part but the last is named
        HeightCase{
            "twoTall", PrintModeSequentialMeshes, {36, 30, 10, 40}, 20, "P0, 36 mm; P1, 30 mm"},
        // as tall as the clearance passes
        HeightCase{"atTheClearance", PrintModeSequentialMeshes, {20, 10}, 20, nullptr},
        // print mode 1 prints bands no taller than the height clearance
        HeightCase{"bands", PrintModePartialSequentialMeshes, {36, 10}, 20, nullptr},
        // no height clearance given
        HeightCase{"noHeightClearance", PrintModeSequentialMeshes, {36, 10}, 0, nullptr}),
    [](const testing::TestParamInfo<HeightCase>& info) { return std::string(info.param.name); });

// The records a window makes before slicing: each instance named as the tree shows it, its
// outline and top from the placed mesh, its reach from the skirt its mesh shares and from its
// own brim, every part raised by the raft.
TEST(SequentialPlateOfProject, PartsFromThePlacedMeshes) {
    jobfixtures::ProjectBuilder job;
    job.models.push_back(std::make_unique<MeshModel>());
    MeshModel* t = job.models.back().get();
    jobfixtures::addBox(*t, 15000, 0, 0, 25000, 10000, 20000);  // the stem
    jobfixtures::addBox(*t, 0, 0, 20000, 40000, 10000, 30000);  // the bar above it
    MeshModel* cube = job.box(20.0);

    SkirtConfiguration skirt;
    skirt.distance = 3000;
    skirt.perimeters = 2;
    skirt.extrusionWidth = 400;
    BrimConfiguration brim;
    brim.perimeters = 5;
    brim.extrusionWidth = 400;
    RaftConfiguration raft;
    raft.distance = 1000;
    raft.perimeters = 1;
    raft.extrusionWidth = 400;
    raft.thickSlices = 1;
    raft.thickSliceHeight = 0.3;
    raft.thinSlices = 1;
    raft.thinSliceHeight = 0.1;
    raft.separation = 0.2;
    SlicerConfiguration* withBrim = job.range(0, 100, 0.2);
    withBrim->brim = borrowed(brim);
    SlicerConfiguration* withSkirt = job.range(0, 100, 0.2);
    withSkirt->skirt = borrowed(skirt);
    withSkirt->raft = borrowed(raft);
    SlicerConfiguration* bare = job.range(0, 100, 0.2);

    SlicerProjectMesh* tMesh = job.mesh(t);
    tMesh->name = "T.stl";
    jobfixtures::ProjectBuilder::instance(tMesh, {withBrim})->transform[3] =
        -800.0;  // 80 mm to the left
    SlicerProjectMesh* cubeMesh = job.mesh(cube);
    cubeMesh->name = "cube.stl";
    jobfixtures::ProjectBuilder::instance(cubeMesh, {bare});
    jobfixtures::ProjectBuilder::instance(cubeMesh, {withSkirt})->transform[7] =
        300.0;                                        // 30 mm back
    SlicerProjectMesh* unloaded = job.mesh(nullptr);  // a mesh without its model is left out
    jobfixtures::ProjectBuilder::instance(unloaded, {bare});

    const SequentialPlate plate =
        plannedSequentialPlate(job.project.meshes, PrintModeSequentialMeshes, 12.5, 25.0);
    EXPECT_EQ(plate.printMode, PrintModeSequentialMeshes);
    EXPECT_DOUBLE_EQ(plate.clearanceMm, 12.5);
    EXPECT_DOUBLE_EQ(plate.heightClearanceMm, 25.0);
    ASSERT_EQ(plate.parts.size(), 3u);
    struct Expected {
        const char* name;
        ClipperLib::cInt x0, y0, x1, y1;  // the outline's box
        int64_t height, reach;
    };
    const Expected expected[] = {
        // the bar's outline, 30 mm up on the 0.6 mm raft; the brim's 5 lines end 2.2 mm out
        {"T.stl", -80000, 0, -40000, 10000, 30600, 2200},
        // the skirt of 2 lines 3 mm out goes round both cubes; the raft's outer edge
        // (1 mm + a line and a half) stays inside it
        {"cube.stl (instance 1)", 0, 0, 20000, 20000, 20600, 3800},
        {"cube.stl (instance 2)", 0, 30000, 20000, 50000, 20600, 3800},
    };
    for (size_t k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        const SequentialPart& p = plate.parts[k];
        EXPECT_EQ(p.name, expected[k].name);
        ClipperLib::cInt box[4] = {INT64_MAX, INT64_MAX, INT64_MIN, INT64_MIN};
        for (const ClipperLib::IntPoint& q : p.outline) {
            box[0] = std::min(box[0], q.X), box[1] = std::min(box[1], q.Y);
            box[2] = std::max(box[2], q.X), box[3] = std::max(box[3], q.Y);
        }
        EXPECT_EQ(p.outline.size(), 4u);
        EXPECT_EQ(box[0], expected[k].x0);
        EXPECT_EQ(box[1], expected[k].y0);
        EXPECT_EQ(box[2], expected[k].x1);
        EXPECT_EQ(box[3], expected[k].y1);
        EXPECT_EQ(p.height, expected[k].height);
        EXPECT_EQ(p.reach, expected[k].reach);
    }
    // the T prints first and is taller than the gantry; the cubes' skirts leave 10 - 7.6 mm
    const std::string text = joined(sequentialPlateProblems(plate));
    EXPECT_NE(text.find("T.stl, 30.6 mm"), std::string::npos) << text;
    EXPECT_NE(text.find("cube.stl (instance 1) and cube.stl (instance 2), 2.4 mm apart"),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find("T.stl and"), std::string::npos) << text;

    for (SlicerProjectMesh* mesh : job.project.meshes) {
        for (SlicerProjectInstance* instance : mesh->instances) instance->configurations.clear();
        delete mesh;
    }
    job.project.meshes.clear();
}

}  // namespace
