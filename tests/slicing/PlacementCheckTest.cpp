// The placement check before slicing: a model with its skirt, brim or raft on a square and
// a round bed, near and past the edges.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "slicing/BrimConfiguration.h"
#include "slicing/PlacementCheck.h"
#include "slicing/RaftConfiguration.h"
#include "slicing/SkirtConfiguration.h"
#include "slicing/WipeTowerConfiguration.h"
#include "tests/slicing/JobFixtures.h"
#include "support/Borrowed.h"

namespace {

// A 200 mm square bed centred on the origin, as the bed dialog gives it.
ClipperLib::Paths squareBed()
{
    const ClipperLib::cInt h = 100000;
    return {{{-h, -h}, {-h, h}, {h, h}, {h, -h}}};
}

// A round bed of 200 mm, 600 corners.
ClipperLib::Paths roundBed()
{
    ClipperLib::Path p;
    for (int i = 0; i < 600; ++i)
        p.emplace_back(ClipperLib::cInt(std::llround(100000 * std::cos(2 * M_PI * i / 600))),
                       ClipperLib::cInt(std::llround(100000 * std::sin(2 * M_PI * i / 600))));
    return {p};
}

struct Placement {
    const char* name;
    bool roundBed;
    double xMm, yMm;  // where the 20 mm cube's centre is moved
    int skirtDistanceMm, skirtLoops;  // 0 loops: no skirt
    int brimLoops;                    // 0: no brim
    int raftDistanceMm;               // -1: no raft
    bool off;
};

class PlacementCheckTest : public testing::TestWithParam<Placement> {};

}  // namespace

TEST_P(PlacementCheckTest, ModelsWithTheirAdhesionStayOnTheBed)
{
    const Placement& c = GetParam();
    jobfixtures::ProjectBuilder job;
    job.models.push_back(std::make_unique<MeshModel>());
    MeshModel* cube = job.models.back().get();
    jobfixtures::addBox(*cube, -10000, -10000, 0, 10000, 10000, 10000);
    auto configuration = std::make_unique<SlicerConfiguration>();
    SkirtConfiguration skirt;
    BrimConfiguration brim;
    RaftConfiguration raft;
    if (c.skirtLoops > 0) {
        skirt.distance = c.skirtDistanceMm * 1000;
        skirt.perimeters = c.skirtLoops;
        configuration->skirt = borrowed(skirt);
    }
    if (c.brimLoops > 0) {
        brim.perimeters = c.brimLoops;
        configuration->brim = borrowed(brim);
    }
    if (c.raftDistanceMm >= 0) {
        raft.distance = c.raftDistanceMm * 1000;
        raft.extrusionWidth = 400;
        configuration->raft = borrowed(raft);
    }
    auto* mesh = new SlicerProjectMesh;
    mesh->name = "cube";
    mesh->mesh = cube;
    auto* instance = new SlicerProjectInstance;
    const double placed[16] = {1, 0, 0, c.xMm * 10, 0, 1, 0, c.yMm * 10, 0, 0, 1, 0, 0, 0, 0, 1};
    std::copy(placed, placed + 16, instance->transform);
    instance->configurations.push_back(configuration.get());
    mesh->instances.push_back(instance);
    job.project.meshes.push_back(mesh);

    const std::vector<std::string> off = modelsOffBed(job.project, c.roundBed ? roundBed() : squareBed());
    EXPECT_EQ(off, c.off ? std::vector<std::string>{"cube"} : std::vector<std::string>{}) << c.name;
    instance->configurations.clear();
    job.project.meshes.clear();
    delete mesh;
}

INSTANTIATE_TEST_SUITE_P(
    Placements, PlacementCheckTest,
    testing::Values(
        // in the middle with every kind of adhesion
        Placement{"centre", false, 0, 0, 5, 3, 5, 3, false},
        // the cube's edge 0.5 mm from the bed's edge, nothing around it
        Placement{"edgeBare", false, 89.5, 0, 0, 0, 0, -1, false},
        // the same place with a skirt 5 mm out: its loops leave the bed
        Placement{"edgeSkirt", false, 89.5, 0, 5, 3, 0, -1, true},
        // a brim of 5 loops (2 mm) beside an edge 3 mm away stays on
        Placement{"brimFits", false, 87, 0, 0, 0, 5, -1, false},
        // and 1.5 mm away it does not
        Placement{"brimLeaves", false, 88.5, 0, 0, 0, 5, -1, true},
        // a raft 3 mm out beside an edge 2 mm away leaves
        Placement{"raftLeaves", false, -88, 0, 0, 0, 0, 3, true},
        // a cube past the bed's corner
        Placement{"pastCorner", false, 120, 120, 0, 0, 0, -1, true},
        // a square bed's corner is off a round bed
        Placement{"roundCorner", true, 70, 70, 0, 0, 0, -1, true},
        // well inside a round bed with a skirt
        Placement{"roundInside", true, 40, 0, 5, 3, 0, -1, false}),
    [](const testing::TestParamInfo<Placement>& info) { return std::string(info.param.name); });

namespace {

struct TowerPlacement {
    const char* name;
    double xMm, yMm;  // the tower's centre
    bool rectangular;
    bool offBed;
    bool inCube;
};

}  // namespace

// Towers beside the 20 mm cube at the bed's centre, on the square bed of 200 mm: each one
// off the bed, standing in the cube or in the T0 tower before it is named, with what is
// wrong, the others are not.
TEST(PlacementCheckTowers, TowersOffTheBedOrInAModelAreNamed) {
    const TowerPlacement cases[] = {
        {"clear", 50, 50, true, false, false},          // on the bed, clear of the cube
        {"pastEdge", 97, 0, true, true, false},         // half a 10 mm tower past the edge
        {"inCube", 5, 0, true, false, true},            // half in the cube
        {"roundPastEdge", -97, 0, false, true, false},  // a round tower past the left edge
        {"touchingFree", 15.5, 0, true, false, false},  // 0.5 mm beside the cube
        {"inTower", 55, -50, true, false, false},       // half in the T0 tower
    };
    for (const TowerPlacement& c : cases) {
        SCOPED_TRACE(c.name);
        jobfixtures::ProjectBuilder job;
        job.models.push_back(std::make_unique<MeshModel>());
        jobfixtures::addBox(*job.models.back(), -10000, -10000, 0, 10000, 10000, 10000);
        SlicerConfiguration configuration;
        configuration.wipeTowers = std::make_shared<WipeTowerConfiguration>();
        WipeTowerEntry tower;
        tower.id.tool = "T1";
        tower.positionX = c.xMm * 10.0;  // scene units
        tower.positionY = c.yMm * 10.0;
        tower.width = tower.length = 10.0;
        tower.rectangular = c.rectangular;
        // first a T0 tower at (50, -50), clear of everything
        WipeTowerEntry fixed = tower;
        fixed.id.tool = "T0";
        fixed.positionX = 500.0;
        fixed.positionY = -500.0;
        fixed.rectangular = true;
        configuration.wipeTowers->towers.push_back(fixed);
        configuration.wipeTowers->towers.push_back(tower);
        auto mesh = std::make_unique<SlicerProjectMesh>();
        mesh->name = "cube";
        mesh->mesh = job.models.back().get();
        auto instance = std::make_unique<SlicerProjectInstance>();
        const double placed[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        std::copy(placed, placed + 16, instance->transform);
        instance->configurations.push_back(&configuration);
        mesh->instances.push_back(instance.get());
        job.project.meshes.push_back(mesh.get());

        const std::vector<MisplacedTower> found = misplacedTowers(job.project, squareBed());
        const bool inTower = std::string(c.name) == "inTower";
        if (!c.offBed && !c.inCube && !inTower) {
            EXPECT_TRUE(found.empty());
        } else {
            ASSERT_EQ(found.size(), 1u);
            EXPECT_EQ(found[0].key, "T1__");
            EXPECT_EQ(found[0].offBed, c.offBed);
            EXPECT_EQ(found[0].model, c.inCube ? "cube" : "");
            EXPECT_EQ(found[0].tower, inTower ? "T0__" : "");
        }
        instance->configurations.clear();
        mesh->instances.clear();
        job.project.meshes.clear();
    }
}
