/*
 * Checks FaceSupports from the sorting of mesh triangles by their normals, through grid cells,
 * surfaces and pillars, to the height filters, merging and cloning. Tests of the generation call
 * init and setModel and then run the steps in a fixed order, since each step reads what earlier
 * ones stored in the generator. Filter and merge tests write pillars straight into the grid and
 * need no model. Lengths are in micrometres. The OpenMP thread count is a global setting, so tests
 * that change it put the old value back, and results must not depend on it.
 */
#include <gtest/gtest.h>
#include <omp.h>

#include <cmath>
#include <iterator>
#include <memory>
#include <string>

#include "geometry/MeshModel.h"
#include "slicing/supports/FaceSupports.h"
#include "support/LogCapture.h"

namespace {

MeshTriangle tri(double x0, double y0, double z0, double x1, double y1, double z1, double x2,
                 double y2, double z2)
{
    MeshTriangle t;
    t.x0 = x0; t.y0 = y0; t.z0 = z0;
    t.x1 = x1; t.y1 = y1; t.z1 = z1;
    t.x2 = x2; t.y2 = y2; t.z2 = z2;
    return t;
}

// The box has to grow with every triangle because the grid is laid out from it: the first cell
// starts at the model's lowest X.
void add(MeshModel& m, const MeshTriangle& t)
{
    m.triangles.push_back(t);
    m.box.extendTriangle(t.x0, t.x1, t.x2, t.y0, t.y1, t.y2, t.z0, t.z1, t.z2);
}

// Stops after the classification of the faces. The generator keeps a pointer to m, so the model
// must outlive the returned object.
FaceSupports generator(MeshModel& m, double angle = 45.0, int64_t inc = 4000)
{
    FaceSupports g;
    // After the two grid increments and the angle come the bed minimum height, the model minimum
    // height, the largest gap to merge and the smallest surface area.
    g.init(inc, inc, angle, 0, 4000, 4000, 1000000);
    g.setModel(&m);
    g.computeBasicModel();
    return g;
}

TEST(FaceSupports, FacesByTheirNormals)
{
    MeshModel m;
    // This face and the next have the same three points; only their order, and with it the
    // direction of the normal, differs.
    add(m, tri(0, 0, 5000, 0, 1000, 5000, 1000, 0, 5000)); // flat, facing down
    add(m, tri(0, 0, 5000, 1000, 0, 5000, 0, 1000, 5000)); // flat, facing up
    add(m, tri(0, 0, 0, 1000, 0, 0, 0, 0, 1000));          // vertical
    add(m, tri(0, 0, 0, 1000, 0, 0, 2000, 0, 0));          // degenerate
    add(m, tri(0, 0, 5000, 0, 1000, 5000, 1000, 0, 5500)); // 26.6 degrees off straight down
    FaceSupports g = generator(m);
    EXPECT_TRUE(g.facesNeedingSupport[0]);
    // The stored value is the angle between the normal and straight up, so a face pointing
    // straight down has pi.
    EXPECT_NEAR(g.normalValues[0], M_PI, 1e-12);
    EXPECT_TRUE(g.reverseFaces[1]);
    EXPECT_FALSE(g.facesNeedingSupport[1]);
    // The vertical and the degenerate face belong to neither set. Their value must be exactly 0.0,
    // which also shows that the zero-length normal of the degenerate face does not lead to NaN.
    for (size_t i : {2u, 3u}) {
        EXPECT_FALSE(g.facesNeedingSupport[i]) << i;
        EXPECT_FALSE(g.reverseFaces[i]) << i;
        EXPECT_EQ(g.normalValues[i], 0.0) << i;
    }
    EXPECT_TRUE(g.facesNeedingSupport[4]);
    EXPECT_TRUE(g.hasFacesNeedingSupport());

    // A face needs support when its normal lies within 90 degrees minus the angle of straight
    // down. With 26.6 degrees, face 4 passes at 0 and 45 but fails at 70, where the limit is 20.
    // At 90 nothing is left, not even the flat face.
    FaceSupports flat = generator(m, 0.0);
    EXPECT_TRUE(flat.facesNeedingSupport[4]);
    FaceSupports steep = generator(m, 70.0); // only within 20 degrees of straight down
    EXPECT_TRUE(steep.facesNeedingSupport[0]);
    EXPECT_FALSE(steep.facesNeedingSupport[4]);
    FaceSupports none = generator(m, 90.0);
    EXPECT_FALSE(none.hasFacesNeedingSupport());
}

TEST(FaceSupports, RayOnAnEdgeHits)
{
    FaceSupports g;
    const double a[3] = {0, 0, 0}, b[3] = {1000, 0, 0}, c[3] = {0, 1000, 0};
    const double down[3] = {0, 0, -1};
    double t, u, v;
    // Points on the border count as inside: here one barycentric coordinate is 0, and on the
    // hypotenuse the two add up to exactly 1. Otherwise a ray through the shared edge of two
    // triangles could miss both.
    const double onEdge[3] = {500, 0, 10};
    EXPECT_TRUE(g.rayTriangleIntersection(onEdge, down, a, b, c, t, u, v));
    const double onHypotenuse[3] = {500, 500, 10};
    EXPECT_TRUE(g.rayTriangleIntersection(onHypotenuse, down, a, b, c, t, u, v));
    EXPECT_NEAR(t, 10.0, 1e-9);
    const double behind[3] = {100, 100, -10}; // the whole line counts
    EXPECT_TRUE(g.rayTriangleIntersection(behind, down, a, b, c, t, u, v));
    const double outside[3] = {800, 800, 10};
    EXPECT_FALSE(g.rayTriangleIntersection(outside, down, a, b, c, t, u, v));
    // The line through onEdge still crosses the triangle, and crossings behind the origin count,
    // so this miss comes only from meeting the side that the winding marks as the back.
    const double up[3] = {0, 0, 1}; // back side
    EXPECT_FALSE(g.rayTriangleIntersection(onEdge, up, a, b, c, t, u, v));
}

TEST(FaceSupports, GridCellsAndBorders)
{
    MeshModel m;
    // The grid starts at -10, so the first cell ends at 3990. A face is listed from the cell of
    // its lowest X to the cell of its highest X: this one covers (3990 + 10) / 4000 = 1 and so
    // reaches cells 0 and 1, while the next begins in cell 1 and is not listed in cell 0.
    add(m, tri(-10.5, 0, 0, 3990, 0, 0, -10.5, 100, 0)); // max X on the next cell's lower X
    add(m, tri(3990, 200, 0, 7000, 200, 0, 3990, 300, 0)); // min X on a cell's lower X
    FaceSupports g = generator(m);
    g.buildGridCells();
    ASSERT_EQ(g.grid.size(), 1u);
    ASSERT_EQ(g.grid[0].size(), 2u);
    EXPECT_EQ(g.grid[0][0].xMin, -10); // truncated toward zero
    EXPECT_EQ(g.grid[0][0].xMax, 3990);
    EXPECT_EQ(g.grid[0][1].xMin, 3990);
    EXPECT_EQ(g.grid[0][0].faces, std::vector<uint32_t>{0});
    EXPECT_EQ(g.grid[0][1].faces, (std::vector<uint32_t>{0, 1}));

    MeshModel empty;
    FaceSupports e = generator(empty);
    e.buildGridCells();
    EXPECT_TRUE(e.grid.empty());
    EXPECT_FALSE(e.hasFacesNeedingSupport());

    // An increment of 0 cannot divide the model into cells, so the step reports it and leaves the
    // grid empty.
    FaceSupports bad = generator(m, 45.0, 0);
    LogCapture capture;
    bad.buildGridCells();
    EXPECT_EQ(capture.text(),
              "buildGridCells Error : grid increments must be positive \n");
    EXPECT_TRUE(bad.grid.empty());
}

TEST(FaceSupports, ClassificationIgnoresTheThreadCount)
{
    MeshModel m;
    for (int k = 0; k < 1000; ++k) {
        const double z = 1000.0 + k;
        if (k % 3 == 0)
            add(m, tri(k, 0, z, k, 100, z, k + 100, 0, z)); // down
        else if (k % 3 == 1)
            add(m, tri(k, 0, z, k + 100, 0, z, k, 100, z)); // up
        else
            add(m, tri(k, 0, z, k + 100, 0, z, k, 0, z + 100)); // vertical
    }
    // The setting outlives the test, so it is saved here and restored as soon as both generators
    // are built.
    const int before = omp_get_max_threads();
    omp_set_num_threads(1);
    FaceSupports one = generator(m);
    omp_set_num_threads(3);
    FaceSupports three = generator(m);
    omp_set_num_threads(before);
    EXPECT_EQ(one.facesNeedingSupport, three.facesNeedingSupport);
    EXPECT_EQ(one.reverseFaces, three.reverseFaces);
    EXPECT_EQ(one.normalValues, three.normalValues);
    // Of k = 0 to 999, 334 are divisible by 3 and 333 leave remainder 1. The fixed counts catch an
    // error that both runs would share.
    EXPECT_EQ(one.facesNeedingSupport.count(), 334u);
    EXPECT_EQ(one.reverseFaces.count(), 333u);
}

// Faces facing down (need support) and up (can carry a pillar), flat at height z.
MeshTriangle down(double x0, double y0, double x1, double y1, double x2, double y2, double z)
{
    // clockwise seen from above
    return tri(x0, y0, z, x2, y2, z, x1, y1, z);
}

// Keeps the order of the points, while down swaps the last two. The same counterclockwise
// arguments therefore give one outline with opposite normals.
MeshTriangle up(double x0, double y0, double x1, double y1, double x2, double y2, double z)
{
    return tri(x0, y0, z, x1, y1, z, x2, y2, z);
}

// The generation sequence up to the pillars, log captured.
void buildPillars(FaceSupports& g)
{
    // The order is fixed: faces are classified, sorted into cells and grouped into surfaces before
    // pillars can be made and their heights worked out. The caller has already done init and
    // setModel.
    g.computeBasicModel();
    g.buildGridCells();
    g.computeSupportSurfaces();
    g.prepareSurfaces();
    g.generateSurfacesPillars();
    g.computeSurfacesPillars();
}

// One row of the table. startZ and endZ run in parallel with one entry per pillar, and in these
// rows each kept surface gives exactly one pillar.
struct PillarCase {
    const char* name;
    std::vector<MeshTriangle> faces; // all inside cell (0, 0) of a 4000 grid from (0, 0)
    size_t surfaces;                 // support surfaces of cell (0, 0)
    std::vector<int64_t> startZ;     // pillars' startZ, in surface order
    std::vector<int64_t> endZ;
};

class FaceSupportPillars : public testing::TestWithParam<PillarCase> {};

TEST_P(FaceSupportPillars, SurfacesAndPillarsOfOneCell)
{
    const PillarCase& c = GetParam();
    MeshModel m;
    for (const MeshTriangle& t : c.faces)
        add(m, t);
    FaceSupports g;
    g.init(4000, 4000, 45.0, 0, 4000, 4000, 1000000);
    g.setModel(&m);
    buildPillars(g);
    // A face reaching 4000 from the model's lowest corner would open a second cell, so the
    // coordinates in the table go no further than 3900.
    ASSERT_EQ(g.grid.size(), 1u);
    ASSERT_EQ(g.grid[0].size(), 1u);
    const SupportGridCell& cell = g.grid[0][0];
    EXPECT_EQ(cell.supportSurfaces.size(), c.surfaces);
    // Each support surface keeps its own entry here, even if no upward surface blocks it.
    ASSERT_EQ(cell.pillarSupportSurfaces.size(), cell.supportSurfaces.size());
    ASSERT_EQ(cell.pillars.size(), c.startZ.size());
    for (size_t k = 0; k < cell.pillars.size(); ++k) {
        const SupportPillar& p = cell.pillars[k];
        EXPECT_EQ(p.startZ, c.startZ[k]) << k;
        EXPECT_EQ(p.endZ, c.endZ[k]) << k;
        // A pillar is on the bed exactly when it starts at 0; one that starts on an upward surface
        // is not.
        EXPECT_EQ(bool(p.onBed), p.startZ == 0) << k;
        EXPECT_TRUE(p.enabled) << k;
    }
}

// A pillar runs up to the highest Z of its surface, cut to whole micrometres: 5000.7 gives 5000,
// and the touching faces join into one surface ending at 5000. The area is that of the bounding
// box: 1000 x 1000 meets the minimum of 1,000,000 and 999 x 1000 misses it. For a single face the
// highest blocking surface below it counts, so 4000 wins over 2000; between the faces of one
// surface the lowest of their hits counts, so there 2000 wins over 4000.
const PillarCase kPillarCases[] = {
    // one face, nothing below: a bed pillar up to its height
    {"OneFaceStandsOnTheBed", {down(0, 0, 2000, 0, 0, 2000, 5000.7)}, 1, {0}, {5000}},
    // a face at the bed plane and one under it are dropped
    {"FacesAtOrUnderTheBedDropped",
     {down(0, 0, 2000, 0, 0, 2000, 0), down(0, 0, 2000, 0, 0, 2000, -300)}, 0, {}, {}},
    {"OneFaceUnderTheBedDropped", {down(0, 0, 2000, 0, 0, 2000, -300)}, 0, {}, {}},
    // z ranges [3000, 4000] and [4000, 6000] touch: one surface
    {"TouchingRangesMerge",
     {tri(0, 0, 4000, 0, 2000, 3000, 2000, 0, 3000), tri(0, 0, 5000, 0, 2000, 4000, 2000, 0, 4000)},
     1, {0}, {5000}},
    {"SeparateRangesStayApart",
     {down(0, 0, 2000, 0, 0, 2000, 3000), down(0, 0, 2000, 0, 0, 2000, 6000)},
     2, {0, 0}, {3000, 6000}},
    // bounding boxes 1000 x 1000 (1/16 of the cell) and 999 x 1000
    {"AreaAtTheMinimumKept", {down(0, 0, 1000, 0, 0, 1000, 5000)}, 1, {0}, {5000}},
    {"AreaBelowTheMinimumRemoved", {down(0, 0, 999, 0, 0, 1000, 5000)}, 0, {}, {}},
    // an upward face under the support face: its vertex lies inside the support outline
    {"UpwardVertexInsideBlocks",
     {down(0, 0, 3000, 0, 0, 3000, 8000), up(500, 500, 1000, 500, 500, 1000, 2000)},
     1, {2000}, {8000}},
    // the support face lies inside the upward face's outline
    {"SupportVertexInsideBlocks",
     {down(1000, 1000, 2000, 1000, 1000, 2000, 8000), up(0, 0, 3900, 0, 0, 3900, 2000)},
     1, {2000}, {8000}},
    // two triangles of a hexagram: the outlines cross, no vertex inside the other
    {"CrossingEdgesDoNotBlock",
     {down(500, 1000, 3500, 1000, 2000, 3600, 8000), up(500, 3000, 2000, 400, 3500, 3000, 2000)},
     1, {0}, {8000}},
    // the upward face below reaches above the support face: the scan ends before it
    {"ReverseReachingAboveEndsTheScan",
     {down(0, 0, 3000, 0, 0, 3000, 8000), tri(500, 500, 2000, 1000, 500, 2000, 500, 1000, 9000)},
     1, {0}, {8000}},
    // the highest candidate blocks first; a reverse surface above the face never blocks
    {"HighestCandidateBlocksFirst",
     {down(0, 0, 3000, 0, 0, 3000, 8000), up(500, 500, 1000, 500, 500, 1000, 2000),
      up(1500, 200, 2000, 200, 1500, 700, 4000), up(0, 0, 3000, 0, 0, 3000, 9000)},
     1, {4000}, {8000}},
    // two faces of one surface blocked at different heights: the lower start wins
    {"LowestBlockingSurfaceStartsThePillar",
     {down(0, 0, 1500, 0, 0, 1500, 8000), down(2000, 2000, 3500, 2000, 2000, 3500, 8000),
      up(200, 200, 600, 200, 200, 600, 2000), up(2200, 2200, 2600, 2200, 2200, 2600, 4000)},
     1, {2000}, {8000}},
};

INSTANTIATE_TEST_SUITE_P(Cells, FaceSupportPillars, testing::ValuesIn(kPillarCases),
                         [](const testing::TestParamInfo<PillarCase>& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names and needs them to be unique, which binds the name of each
                             // table row.
                             return info.param.name;
                         });

TEST(FaceSupports, OnlyReverseSurfacesOfTheSameCellBlock)
{
    MeshModel m;
    // The grid starts at the lowest corner, (500, 500), so the second cell begins at X = 4500. The
    // upward face is the same outline moved by exactly one cell, and it must not stop the pillar
    // of the first cell.
    add(m, down(500, 500, 3500, 500, 500, 3500, 8000)); // cell (0, 0)
    add(m, up(4500, 500, 7500, 500, 4500, 3500, 2000)); // cell (0, 1), same size
    FaceSupports g;
    g.init(4000, 4000, 45.0, 0, 4000, 4000, 1000000);
    g.setModel(&m);
    buildPillars(g);
    ASSERT_EQ(g.grid.size(), 1u);
    ASSERT_EQ(g.grid[0].size(), 2u);
    ASSERT_EQ(g.grid[0][0].pillars.size(), 1u);
    EXPECT_EQ(g.grid[0][0].pillars[0].startZ, 0);
    EXPECT_EQ(g.grid[0][1].reverseSupportSurfaces.size(), 1u);
    EXPECT_TRUE(g.grid[0][1].pillars.empty());
}

TEST(FaceSupports, ReverseSurfacesUnderTheBedKeptBeforeTheLast)
{
    MeshModel m;
    add(m, up(0, 0, 1000, 0, 0, 1000, -500)); // earlier surface under the bed: kept
    add(m, up(0, 0, 1000, 0, 0, 1000, 2000));
    FaceSupports g;
    g.init(4000, 4000, 45.0, 0, 4000, 4000, 1000000);
    g.setModel(&m);
    buildPillars(g);
    // Both surfaces stay, including the one at -500, because the comparison with the bed plane
    // concerns only the highest surface.
    ASSERT_EQ(g.grid[0][0].reverseSupportSurfaces.size(), 2u);
    EXPECT_EQ(g.grid[0][0].reverseSupportSurfaces[0].zMax, -500);

    MeshModel last; // the highest surface lies on the bed plane: only it is dropped
    // Added first but highest, so it is still the last surface: the order follows the height and
    // not the order in the mesh.
    add(last, up(0, 0, 1000, 0, 0, 1000, 0));
    add(last, up(0, 0, 1000, 0, 0, 1000, -500));
    FaceSupports h;
    h.init(4000, 4000, 45.0, 0, 4000, 4000, 1000000);
    h.setModel(&last);
    buildPillars(h);
    ASSERT_EQ(h.grid[0][0].reverseSupportSurfaces.size(), 1u);
    EXPECT_EQ(h.grid[0][0].reverseSupportSurfaces[0].zMax, -500);
}

// A 40 x 40 mm field of overhangs and ledges at varying heights, many cells and faces.
void addField(MeshModel& m, int n)
{
    // Positions, heights and sizes come from fixed products and remainders, so the field looks
    // scattered but is the same on each run. With a 32-bit int the products stay in range for n up
    // to about 20000.
    for (int i = 0; i < n; ++i) {
        const double x = (i * 7919) % 40000, y = (i * 104729) % 40000;
        const double z = 1000.0 + (i * 31) % 20000;
        const double s = 300.0 + (i * 17) % 3000;
        // Odd entries are overhangs and even ones ledges. Halving the ledge heights puts many of
        // them below overhangs, where they can block a pillar.
        if (i % 2)
            add(m, down(x, y, x + s, y, x, y + s, z));
        else
            add(m, up(x, y, x + s, y, x, y + s, z / 2));
    }
}

TEST(FaceSupports, PillarsIgnoreTheThreadCount)
{
    MeshModel m;
    addField(m, 3001);
    const int before = omp_get_max_threads();
    // One list of plain numbers per cell, so that == compares all pillars and face hits of both
    // runs at once.
    std::vector<std::vector<std::vector<int64_t>>> pillars[2];
    std::string logs[2];
    size_t blocked = 0, onBed = 0;
    for (int run = 0; run < 2; ++run) {
        omp_set_num_threads(run == 0 ? 1 : 4);
        FaceSupports g;
        // The minimum area is again 1/16 of a cell, here 2000 x 2000, and the bed minimum of 2000
        // gives the height filter something to remove.
        g.init(2000, 2000, 45.0, 2000, 4000, 4000, 250000);
        g.setModel(&m);
        buildPillars(g);
        captureLog();
        // The filter writes its totals to the log, so comparing the logs also compares the counts
        // gathered by the threads.
        g.applyZHeightFilters();
        logs[run] = capturedLog();
        for (const auto& row : g.grid) {
            pillars[run].emplace_back();
            for (const SupportGridCell& cell : row) {
                std::vector<int64_t> flat;
                for (const SupportPillar& p : cell.pillars) {
                    flat.insert(flat.end(), {p.startZ, p.endZ, p.onBed, p.enabled});
                    // Counted in the first run only; the second run must produce the same pillars
                    // anyway.
                    blocked += run == 0 && p.startZ > 0;
                    onBed += run == 0 && p.onBed;
                }
                // The surface hit by each face is compared too, so a difference shows even where
                // it leaves the pillar's start unchanged.
                for (const SupportSurface& s : cell.supportSurfaces)
                    for (size_t j = 0; j < s.faces.size(); ++j)
                        flat.insert(flat.end(), {s.faces[j], s.faceHitSurface[j]});
                pillars[run].back().push_back(flat);
            }
        }
    }
    omp_set_num_threads(before);
    EXPECT_EQ(pillars[0], pillars[1]);
    EXPECT_EQ(logs[0], logs[1]);
    // the field gives both kinds, so the comparison covers the ray casts
    EXPECT_GT(blocked, 10u);
    EXPECT_GT(onBed, 10u);
}

// Pillars set directly: one cell per entry.
FaceSupports withPillars(const std::vector<SupportPillar>& pillars, int64_t bedMinimum,
                         int64_t modelMinimum, int64_t mergeMaximum = 4000)
{
    // No model is set: filters and merging read only the pillars in the grid. The cells form one
    // row in the order of the entries, so g.grid[0][k] belongs to entry k.
    FaceSupports g;
    g.init(4000, 4000, 45.0, bedMinimum, modelMinimum, mergeMaximum, 1000000);
    g.grid.resize(1);
    for (const SupportPillar& p : pillars) {
        SupportGridCell cell;
        cell.pillars.push_back(p);
        g.grid[0].push_back(cell);
    }
    return g;
}

// onBed follows from startZ == 0 alone, so a pillar starting below zero gets a false flag.
SupportPillar pillar(int64_t startZ, int64_t endZ, bool enabled = true)
{
    SupportPillar p;
    p.startZ = startZ;
    p.endZ = endZ;
    p.onBed = startZ == 0;
    p.enabled = enabled;
    return p;
}

TEST(FaceSupports, HeightFilters)
{
    struct Row {
        SupportPillar pillar;
        bool enabledAfter;
    };
    // The minimum is 2000 for bed pillars and 4000 for the others, and reaching it exactly is
    // enough. The pillar from -100 has no onBed flag but is counted with the bed pillars, so the
    // filter goes by startZ. This gives two removals of each kind: lengths 1999 and 1900 on the
    // bed, 3999 and 100 on the model.
    const Row rows[] = {
        {pillar(0, 2000), true},       // bed, exactly the minimum
        {pillar(0, 1999), false},      // bed, 1 micrometre short
        {pillar(-100, 1800), false},   // below the bed plane: a bed pillar, 1900 long
        {pillar(1, 4001), true},       // model, exactly the minimum
        {pillar(1, 4000), false},      // model, 1 micrometre short
        {pillar(5000, 5100, false), false}, // already off, counted again
    };
    std::vector<SupportPillar> pillars;
    for (const Row& r : rows)
        pillars.push_back(r.pillar);
    FaceSupports g = withPillars(pillars, 2000, 4000);
    const int before = omp_get_max_threads();
    omp_set_num_threads(4);
    std::string logs[2];
    // Filters the same grid twice. The second log must equal the first, since a pillar is counted
    // by its height even when it is already off, and none is switched on again.
    for (std::string& log : logs) {
        captureLog();
        g.applyZHeightFilters();
        log = capturedLog();
    }
    omp_set_num_threads(before);
    for (size_t k = 0; k < std::size(rows); ++k)
        EXPECT_EQ(bool(g.grid[0][k].pillars[0].enabled), rows[k].enabledAfter) << k;
    EXPECT_EQ(logs[0], "applyZHeightFilters bedMinimumZHeight = 2000 modelMinimumZHeight 4000\n"
                       "applyZHeightFilters Filter out bed pillars = 2\n"
                       "applyZHeightFilters Filter out model pillars = 2\n");
    EXPECT_EQ(logs[1], logs[0]);
    EXPECT_TRUE(g.hasSupportSurfaces());

    // Length 0 against a minimum of 0 stays on, as only shorter pillars are removed.
    FaceSupports zero = withPillars({pillar(0, 0)}, 0, 4000);
    zero.applyZHeightFilters();
    EXPECT_TRUE(zero.grid[0][0].pillars[0].enabled);

    // Pillars that exist but are all switched off count as no support.
    FaceSupports off = withPillars({pillar(0, 10, false), pillar(10, 90, false)}, 0, 0);
    EXPECT_FALSE(off.hasSupportSurfaces());
    FaceSupports empty;
    EXPECT_FALSE(empty.hasSupportSurfaces());
}

TEST(FaceSupports, HeightFilterCountsSummedOverThreads)
{
    // many rows of short pillars: every thread's count must reach the total
    FaceSupports g;
    g.init(4000, 4000, 45.0, 100, 100, 4000, 1000000);
    // 97 rows of 13 cells make 1261 cells, each with one short bed pillar, one short model pillar
    // and one that stays. 97 does not divide evenly by 4 threads, so their shares differ and a
    // lost partial count changes the total.
    g.grid.resize(97);
    for (auto& row : g.grid) {
        row.resize(13);
        for (SupportGridCell& cell : row)
            cell.pillars = {pillar(0, 50), pillar(10, 50), pillar(0, 500)};
    }
    const int before = omp_get_max_threads();
    omp_set_num_threads(4);
    captureLog();
    g.applyZHeightFilters();
    const std::string log = capturedLog();
    omp_set_num_threads(before);
    EXPECT_NE(log.find("Filter out bed pillars = 1261\n"), std::string::npos) << log;
    EXPECT_NE(log.find("Filter out model pillars = 1261\n"), std::string::npos) << log;
}

TEST(FaceSupports, PillarMerge)
{
    struct Row {
        const char* name;
        std::vector<SupportPillar> in;
        int64_t limit;
        std::vector<std::pair<int64_t, int64_t>> out;
    };
    // The gap runs from the end of one pillar to the start of the next, after sorting: 5000 - 1000
    // = 4000 meets the limit, 5001 - 1000 = 4001 does not. A pillar inside another must not
    // shorten it, so the end stays at 9000 and does not become 3000. In the chain, 1500 - 1000 =
    // 500 merges up to 2000, and the next gap of 6000 ends the merge.
    const Row rows[] = {
        {"GapAtTheLimitMerges", {pillar(5000, 9000), pillar(0, 1000)}, 4000, {{0, 9000}}},
        {"OneMoreDoesNot", {pillar(0, 1000), pillar(5001, 9000)}, 4000, {{0, 1000}, {5001, 9000}}},
        {"InnerPillarKeepsTheOuterEnd", {pillar(0, 9000), pillar(2000, 3000)}, 0, {{0, 9000}}},
        {"ChainOfThree",
         {pillar(0, 1000), pillar(1500, 2000), pillar(8000, 9000)},
         500,
         {{0, 2000}, {8000, 9000}}},
        {"SinglePillar", {pillar(300, 400)}, 0, {{300, 400}}},
    };
    for (const Row& r : rows) {
        FaceSupports g;
        g.init(4000, 4000, 45.0, 0, 0, r.limit, 0);
        g.grid.resize(1);
        g.grid[0].resize(1);
        g.grid[0][0].pillars = r.in;
        // Where there are several pillars, the first one given is off. The results do not change
        // with it, so merging looks at heights and not at the enabled flag.
        g.grid[0][0].pillars[0].enabled = r.in.size() > 1 ? 0 : 1;
        captureLog();
        g.mergePillarsZHeightFilter();
        const std::string log = capturedLog();
        EXPECT_EQ(log, "mergePillarsZHeightFilter mergePillarsZHeight = " +
                           std::to_string(r.limit) + "\n")
            << r.name;
        std::vector<std::pair<int64_t, int64_t>> out;
        for (const SupportPillar& p : g.grid[0][0].pillars)
            out.emplace_back(p.startZ, p.endZ);
        EXPECT_EQ(out, r.out) << r.name;
    }
    // the merged pillar keeps the flags of the one it started from
    FaceSupports g;
    g.init(4000, 4000, 45.0, 0, 0, 100, 0);
    g.grid.resize(1);
    g.grid[0].resize(1);
    // Sorted, the pillar from 0 to 40 comes first, and the gap of 10 is within the limit of 100.
    // The merged pillar takes its flags: on the bed, and switched off even though the upper one
    // was on.
    g.grid[0][0].pillars = {pillar(50, 80, true), pillar(0, 40, false)};
    g.mergePillarsZHeightFilter();
    ASSERT_EQ(g.grid[0][0].pillars.size(), 1u);
    EXPECT_FALSE(g.grid[0][0].pillars[0].enabled);
    EXPECT_TRUE(g.grid[0][0].pillars[0].onBed);
}

TEST(FaceSupports, CloneIsDeepWithoutAModel)
{
    MeshModel m;
    addField(m, 400);
    FaceSupports g;
    g.init(2000, 3000, 40.0, 100, 4000, 3000, 250000);
    g.setModel(&m);
    buildPillars(g);
    size_t pillars = 0;
    for (auto& row : g.grid)
        for (SupportGridCell& cell : row)
            for (SupportPillar& p : cell.pillars)
                p.enabled = (pillars++ % 3) != 0; // the user switched some off
    ASSERT_GT(pillars, 10u);
    std::unique_ptr<FaceSupports> copy(g.clone());
    // The clone carries the results but no model, so it does not depend on how long m lives.
    EXPECT_EQ(copy->model, nullptr);
    EXPECT_EQ(copy->gridXInc, 2000);
    EXPECT_EQ(copy->gridYInc, 3000);
    EXPECT_EQ(copy->supportAngle, 40.0);
    EXPECT_EQ(copy->bedMinimumZHeight, 100);
    EXPECT_EQ(copy->modelMinimumZHeight, 4000);
    EXPECT_EQ(copy->mergeMaximumZHeight, 3000);
    EXPECT_EQ(copy->minSupportSurfaceArea, 250000);
    EXPECT_EQ(copy->facesNeedingSupport, g.facesNeedingSupport);
    EXPECT_EQ(copy->reverseFaces, g.reverseFaces);
    EXPECT_EQ(copy->normalValues, g.normalValues);
    ASSERT_EQ(copy->grid.size(), g.grid.size());
    for (size_t r = 0; r < g.grid.size(); ++r) {
        ASSERT_EQ(copy->grid[r].size(), g.grid[r].size());
        for (size_t c = 0; c < g.grid[r].size(); ++c) {
            // The row and cell counts were asserted just before, so these indexes exist in both
            // grids.
            const SupportGridCell &a = g.grid[r][c], &b = copy->grid[r][c];
            EXPECT_EQ(a.faces, b.faces);
            ASSERT_EQ(a.pillars.size(), b.pillars.size());
            for (size_t k = 0; k < a.pillars.size(); ++k) {
                EXPECT_EQ(a.pillars[k].enabled, b.pillars[k].enabled);
                EXPECT_EQ(a.pillars[k].startZ, b.pillars[k].startZ);
            }
            ASSERT_EQ(a.supportSurfaces.size(), b.supportSurfaces.size());
            for (size_t k = 0; k < a.supportSurfaces.size(); ++k) {
                EXPECT_EQ(a.supportSurfaces[k].faceHit, b.supportSurfaces[k].faceHit);
                EXPECT_EQ(a.supportSurfaces[k].faceHitSurface, b.supportSurfaces[k].faceHitSurface);
            }
            EXPECT_EQ(a.reverseSupportSurfaces.size(), b.reverseSupportSurfaces.size());
        }
    }
    // The original is emptied while the copy is still in use; a shared grid would be empty in
    // both.
    g.clear();
    EXPECT_TRUE(g.grid.empty());
    EXPECT_FALSE(copy->grid.empty()); // nothing shared
    copy->clear();
}

} // namespace
