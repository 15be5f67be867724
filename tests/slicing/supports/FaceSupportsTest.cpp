#include <gtest/gtest.h>
#include <omp.h>

#include <cmath>

#include "geometry/MeshModel.h"
#include "slicing/supports/FaceSupports.h"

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

void add(MeshModel& m, const MeshTriangle& t)
{
    m.triangles.push_back(t);
    m.box.extendTriangle(t.x0, t.x1, t.x2, t.y0, t.y1, t.y2, t.z0, t.z1, t.z2);
}

FaceSupports generator(MeshModel& m, double angle = 45.0, int64_t inc = 4000)
{
    FaceSupports g;
    g.init(inc, inc, angle, 0, 4000, 4000, 1000000);
    g.setModel(&m);
    testing::internal::CaptureStdout();
    g.computeBasicModel();
    testing::internal::GetCapturedStdout();
    return g;
}

TEST(FaceSupports, FacesByTheirNormals)
{
    MeshModel m;
    add(m, tri(0, 0, 5000, 0, 1000, 5000, 1000, 0, 5000)); // flat, facing down
    add(m, tri(0, 0, 5000, 1000, 0, 5000, 0, 1000, 5000)); // flat, facing up
    add(m, tri(0, 0, 0, 1000, 0, 0, 0, 0, 1000));          // vertical
    add(m, tri(0, 0, 0, 1000, 0, 0, 2000, 0, 0));          // degenerate
    add(m, tri(0, 0, 5000, 0, 1000, 5000, 1000, 0, 5500)); // 26.6 degrees off straight down
    FaceSupports g = generator(m);
    EXPECT_TRUE(g.facesNeedingSupport[0]);
    EXPECT_NEAR(g.normalValues[0], M_PI, 1e-12);
    EXPECT_TRUE(g.reverseFaces[1]);
    EXPECT_FALSE(g.facesNeedingSupport[1]);
    for (size_t i : {2u, 3u}) {
        EXPECT_FALSE(g.facesNeedingSupport[i]) << i;
        EXPECT_FALSE(g.reverseFaces[i]) << i;
        EXPECT_EQ(g.normalValues[i], 0.0) << i;
    }
    EXPECT_TRUE(g.facesNeedingSupport[4]);
    EXPECT_TRUE(g.hasFacesNeedingSupport());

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
    const double onEdge[3] = {500, 0, 10};
    EXPECT_TRUE(g.rayTriangleIntersection(onEdge, down, a, b, c, t, u, v));
    const double onHypotenuse[3] = {500, 500, 10};
    EXPECT_TRUE(g.rayTriangleIntersection(onHypotenuse, down, a, b, c, t, u, v));
    EXPECT_NEAR(t, 10.0, 1e-9);
    const double behind[3] = {100, 100, -10}; // the whole line counts
    EXPECT_TRUE(g.rayTriangleIntersection(behind, down, a, b, c, t, u, v));
    const double outside[3] = {800, 800, 10};
    EXPECT_FALSE(g.rayTriangleIntersection(outside, down, a, b, c, t, u, v));
    const double up[3] = {0, 0, 1}; // back side
    EXPECT_FALSE(g.rayTriangleIntersection(onEdge, up, a, b, c, t, u, v));
}

TEST(FaceSupports, GridCellsAndBorders)
{
    MeshModel m;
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

    FaceSupports bad = generator(m, 45.0, 0);
    testing::internal::CaptureStdout();
    bad.buildGridCells();
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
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
    const int before = omp_get_max_threads();
    omp_set_num_threads(1);
    FaceSupports one = generator(m);
    omp_set_num_threads(3);
    FaceSupports three = generator(m);
    omp_set_num_threads(before);
    EXPECT_EQ(one.facesNeedingSupport, three.facesNeedingSupport);
    EXPECT_EQ(one.reverseFaces, three.reverseFaces);
    EXPECT_EQ(one.normalValues, three.normalValues);
    EXPECT_EQ(one.facesNeedingSupport.count(), 334u);
    EXPECT_EQ(one.reverseFaces.count(), 333u);
}

} // namespace
