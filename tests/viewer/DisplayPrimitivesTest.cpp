// The scene furniture built by the shared OGRE set-up, read back from the objects' buffers
// without a render system.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include <Ogre.h>

#include "support/HeadlessOgre.h"
#include "support/VertexExpectations.h"
#include "viewer/OgreCommon.h"

namespace {

// Each test gets a new fixture object, and with it its own headless root and scene, so object
// names may repeat from one test to the next. The static helpers turn vertex buffers into
// triangles and boxes that the tests compare with numbers worked out by hand.
class DisplayPrimitivesTest : public testing::Test {
protected:
    void SetUp() override { scene = ogre.root()->createSceneManager(); }

    // The triangles of a triangle list, or of a strip with every other one turned back to
    // its drawn (front-face) winding.
    static std::vector<std::array<SectionVertex, 3>> triangles(const Ogre::ManualObject* object) {
        // Only the first section is looked at. In a strip each vertex from the third on closes a
        // triangle with the two before it, and the winding alternates: v0..v3 give (v0, v1, v2)
        // and then (v2, v1, v3), so that faceNormal() points to the front for both.
        std::vector<std::array<SectionVertex, 3>> out;
        const std::vector<SectionVertex> v = readSectionVertices(object);
        const Ogre::RenderOperation::OperationType type =
            object->getSections()[0]->getRenderOperation()->operationType;
        if (type == Ogre::RenderOperation::OT_TRIANGLE_LIST) {
            // Written as k + 2 < size because the size is unsigned: size - 2 would wrap round for
            // an object with fewer than two vertices.
            for (size_t k = 0; k + 2 < v.size(); k += 3) out.push_back({v[k], v[k + 1], v[k + 2]});
        } else if (type == Ogre::RenderOperation::OT_TRIANGLE_STRIP) {
            for (size_t k = 0; k + 2 < v.size(); ++k) {
                if (k % 2 == 0)
                    out.push_back({v[k], v[k + 1], v[k + 2]});
                else
                    out.push_back({v[k + 1], v[k], v[k + 2]});
            }
        }
        // Any operation type other than list and strip ends here with an empty result, and a loop
        // over it checks nothing. A test should therefore pin the type or the vertex count as
        // well.
        return out;
    }
    static Ogre::Vector3 faceNormal(const std::array<SectionVertex, 3>& t) {
        // Not normalised: the length is twice the area, so zero means a degenerate triangle. The
        // corners (0,0,0), (1,0,0), (0,1,0) give (0,0,1), towards the viewer who sees them
        // counter-clockwise.
        return (t[1].position - t[0].position).crossProduct(t[2].position - t[0].position);
    }
    static Ogre::Vector3 centroid(const std::array<SectionVertex, 3>& t) {
        return (t[0].position + t[1].position + t[2].position) / 3.0f;
    }
    // Every triangle has area, carries its own normal on its three vertices, and both look
    // away from `centre`.
    static void expectOutwardFlatFaces(const Ogre::ManualObject* object,
                                       const Ogre::Vector3& centre) {
        // Counted only for the trace, from 1, which matches the triangle numbers used in the
        // comments of the path segment test.
        int index = 0;
        for (const auto& t : triangles(object)) {
            SCOPED_TRACE("triangle " + std::to_string(++index));
            const Ogre::Vector3 drawn = faceNormal(t);
            // Has to come before the normal check, since a zero vector has no direction to
            // normalise. A failing ASSERT leaves this helper only; the calling test goes on.
            ASSERT_GT(drawn.length(), 0.0f);
            // Measured from the centre to the middle of the face, which tells outside from inside
            // for a convex body with `centre` within it.
            EXPECT_GT(drawn.dotProduct(centroid(t) - centre), 0.0f) << "drawn face looks inward";
            for (const SectionVertex& v : t) {
                ASSERT_TRUE(v.hasNormal);
                // Two unit vectors have the dot product 1 only when they point the same way; a
                // normal turned inward would give -1.
                EXPECT_NEAR(v.normal.dotProduct(drawn.normalisedCopy()), 1.0f, 1e-5f);
            }
        }
    }
    // The box of an entity's vertices (the mesh's own bounds are padded).
    static Ogre::AxisAlignedBox meshExtent(const Ogre::Entity* entity) {
        // Starts as a null box, so the first merge sets both corners to that vertex and the origin
        // is not drawn in by itself.
        Ogre::AxisAlignedBox box;
        const Ogre::MeshPtr& mesh = entity->getMesh();
        // A submesh either has vertices of its own or uses the ones shared by the whole mesh;
        // reading the wrong set would miss the geometry.
        for (const Ogre::SubMesh* sub : mesh->getSubMeshes())
            for (const SectionVertex& v :
                 readVertexData(sub->useSharedVertices ? mesh->sharedVertexData : sub->vertexData))
                box.merge(v.position);
        return box;
    }
    // A triangle-list object begun for the box builders.
    Ogre::ManualObject* openTarget(const std::string& name) {
        Ogre::ManualObject* target = scene->createManualObject(name);
        // The section is left open for the builder to append to. The caller must call end() before
        // reading the vertices or the bounding box back.
        target->begin("BaseWhiteNoLighting", Ogre::RenderOperation::OT_TRIANGLE_LIST);
        return target;
    }

    HeadlessOgre ogre{"displayprimitives"};
    // Bound to an object that `ogre` holds, so `ogre` has to stay declared above it: members are
    // initialised in the order of their declaration.
    OgreCommon& common = *ogre.common;
    Ogre::SceneManager* scene = nullptr;
};

// Expected on boxes and pillars, and on a path segment that is given no colour.
const Ogre::ColourValue kOpaqueGreen(0, 1, 0, 1);

}  // namespace

TEST_F(DisplayPrimitivesTest, GridLinesEveryStepFromTheNegativeEdge) {
    struct Case {
        const char* name;
        double sizeX, sizeY, stepX, stepY;
        std::vector<float> xs;  // lines along Y, scene units
        std::vector<float> ys;  // lines along X
    };
    // Sizes and steps are in millimetres, the expected lines in scene units, ten to the
    // millimetre. For "strip" the half width is 105 mm, so the lines start at -1050 and go on by
    // 500 up to 950; the next would be 1450, past the edge at 1050.
    const Case cases[] = {
        // the plate of 200 x 100 mm in 50 mm steps
        {"whole", 200, 100, 50, 50, {-1000, -500, 0, 500, 1000}, {-500, 0, 500}},
        // 210 is no multiple of 50: the strip from 950 to 1050 has no closing line
        {"strip", 210, 100, 50, 50, {-1050, -550, -50, 450, 950}, {-500, 0, 500}},
        // a step that is not positive draws nothing in its direction and returns
        {"zeroX", 200, 100, 0, 50, {}, {-500, 0, 500}},
        {"negativeY", 200, 100, 50, -5, {-1000, -500, 0, 500, 1000}, {}},
        {"noSteps", 200, 100, 0, -5, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ogre::SceneNode* node = nullptr;
        Ogre::ManualObject* object = nullptr;
        // Node and object come back through the last two arguments. Both start as null, so the
        // assertions below show that they were set even when no line is drawn.
        common.createGrid(scene, c.name, "KV/Metal1", c.sizeX, c.sizeY, 0.1, c.stepX, c.stepY, node,
                          object);
        ASSERT_NE(object, nullptr);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->getName(), c.name);
        EXPECT_EQ(object->getParentSceneNode(), node);
        EXPECT_EQ(object->getQueryFlags(), 16u);
        const std::vector<SectionVertex> v = readSectionVertices(object);
        // Two vertices to a line and none shared: "whole" has 5 + 3 lines and so 16 vertices.
        ASSERT_EQ(v.size(), 2 * (c.xs.size() + c.ys.size()));
        // "noSteps" draws no line, so there is no operation type to compare for it.
        if (!v.empty()) {
            EXPECT_EQ(object->getSections()[0]->getRenderOperation()->operationType,
                      Ogre::RenderOperation::OT_LINE_LIST);
        }
        // Half the size times ten units per millimetre makes the factor 5: 200 mm reach from -1000
        // to 1000.
        const float hx = float(c.sizeX * 5.0), hy = float(c.sizeY * 5.0);
        size_t k = 0;
        // The order in the buffer is part of the check: first the lines along Y from the negative
        // edge on, then those along X, each from its negative end to its positive one.
        for (float x : c.xs) {
            expectNear(v[k++].position, {x, -hy, 1});
            expectNear(v[k++].position, {x, hy, 1});
        }
        for (float y : c.ys) {
            expectNear(v[k++].position, {-hx, y, 1});
            expectNear(v[k++].position, {hx, y, 1});
        }
    }
}

TEST_F(DisplayPrimitivesTest, RegularPolygonIsAFanFromItsCentreFacingUp) {
    // The radius is taken in scene units as it is, without the factor ten of the grid.
    Ogre::ManualObject* hexagon =
        common.createRegularPolygon(scene, "KV/Metal1", "hexagon", 100, 6, 0);
    EXPECT_EQ(hexagon->getQueryFlags(), 16u);
    EXPECT_EQ(hexagon->getParentSceneNode(), nullptr);
    EXPECT_EQ(hexagon->getSections()[0]->getRenderOperation()->operationType,
              Ogre::RenderOperation::OT_TRIANGLE_FAN);
    const std::vector<SectionVertex> v = readSectionVertices(hexagon);
    // Six segments need eight vertices: the centre, six corners and the first corner once more to
    // close the fan. 86.6 is 100 times the sine of 60 degrees, rounded, which is why the positions
    // get a tolerance of 0.01.
    const std::vector<Ogre::Vector3> expected = {{0, 0, 0},       {100, 0, 0},  {50, 86.6f, 0},
                                                 {-50, 86.6f, 0}, {-100, 0, 0}, {-50, -86.6f, 0},
                                                 {50, -86.6f, 0}, {100, 0, 0}};
    ASSERT_EQ(v.size(), expected.size());
    for (size_t k = 0; k < v.size(); ++k) {
        SCOPED_TRACE(k);
        expectNear(v[k].position, expected[k], 0.01f);
        expectNear(v[k].normal, {0, 0, 1}, 1e-6f);
    }
    for (size_t k = 1; k + 1 < v.size(); ++k)  // counter-clockwise seen from +Z
        EXPECT_GT((v[k].position - v[0].position).crossProduct(v[k + 1].position - v[0].position).z,
                  0.0f);

    // The vertex count is the number of segments plus two, so -1 leaves one: the centre, at the
    // height given last.
    Ogre::ManualObject* centreOnly =
        common.createRegularPolygon(scene, "KV/Metal1", "none", 100, -1, 5);
    const std::vector<SectionVertex> one = readSectionVertices(centreOnly);
    ASSERT_EQ(one.size(), 1u);
    expectNear(one[0].position, {0, 0, 5});
    EXPECT_EQ(centreOnly->getQueryFlags(), 16u);
}

TEST_F(DisplayPrimitivesTest, AxesAndFloorInSceneUnits) {
    Ogre::ManualObject* axes = nullptr;
    Ogre::SceneNode* node = nullptr;
    common.createAxes(scene, axes, node);
    EXPECT_EQ(axes->getName(), "XYZ");
    EXPECT_EQ(node->getName(), "xyz_");
    EXPECT_EQ(node->getParentSceneNode(), scene->getRootSceneNode());
    EXPECT_EQ(node->getPosition(), Ogre::Vector3(-1000, -1000, -100));
    EXPECT_EQ(axes->getParentSceneNode(), node);
    EXPECT_EQ(axes->getQueryFlags(), 16u);
    const std::vector<SectionVertex> v = readSectionVertices(axes);
    ASSERT_EQ(v.size(), 6u);
    // Each axis is a pair of vertices, the origin and then its end, both in the axis colour. The
    // node's position moves the whole cross, so the vertices themselves start at zero.
    const Ogre::Vector3 ends[3] = {{1000, 0, 0}, {0, 1000, 0}, {0, 0, 1000}};
    const Ogre::ColourValue colours[3] = {Ogre::ColourValue::Red, Ogre::ColourValue::Green,
                                          Ogre::ColourValue::Blue};
    for (int axis = 0; axis < 3; ++axis) {
        SCOPED_TRACE(axis);
        EXPECT_EQ(v[2 * axis].position, Ogre::Vector3::ZERO);
        EXPECT_EQ(v[2 * axis + 1].position, ends[axis]);
        expectColour(v[2 * axis], colours[axis]);
        expectColour(v[2 * axis + 1], colours[axis]);
    }

    // The bed sizes arrive as whole millimetres, as the views pass them.
    Ogre::Plane* plane = nullptr;
    Ogre::Entity* floor = nullptr;
    // The casts cut 200.9 to 200 and 100.5 to 100, so the half sizes are 1000 and 500 units; with
    // the fractions kept they would be 1004.5 and 502.5.
    common.createFloorPlane(scene, "floor", "KV/Metal1", plane, floor, int(200.9), int(100.5));
    ASSERT_NE(plane, nullptr);
    EXPECT_EQ(plane->normal, Ogre::Vector3::UNIT_Z);
    EXPECT_EQ(plane->d, 0.0f);
    expectNear(meshExtent(floor).getMinimum(), {-1000, -500, 0});
    expectNear(meshExtent(floor).getMaximum(), {1000, 500, 0});
    EXPECT_EQ(floor->getQueryFlags(), 16u);
    EXPECT_FALSE(floor->getCastShadows());
    ASSERT_NE(floor->getParentSceneNode(), nullptr);
    EXPECT_EQ(floor->getParentSceneNode()->getParentSceneNode(), scene->getRootSceneNode());

    // A second view keeps its own floor mesh while the first one's exists.
    Ogre::SceneManager* second = ogre.root()->createSceneManager();
    Ogre::Plane* secondPlane = nullptr;
    Ogre::Entity* secondFloor = nullptr;
    // The same name is used on purpose. Entities belong to their scene manager, but meshes are
    // kept by one manager for the whole process, so a mesh found again by name would give this
    // floor the size of the first: 1000 x 500 in place of 1500 x 1500.
    common.createFloorPlane(second, "floor", "KV/Metal1", secondPlane, secondFloor, 300, 300);
    EXPECT_NE(secondFloor->getMesh(), floor->getMesh());
    expectNear(meshExtent(secondFloor).getMaximum(), {1500, 1500, 0});
    // The planes are handed over to the caller, while the entities stay with their scene managers.
    delete plane;
    delete secondPlane;
}

TEST_F(DisplayPrimitivesTest, CylinderOfTwoDiscsAndAnOutwardBand) {
    struct Case {
        int segments;
        double radius, height;
    };
    const Case cases[] = {
        {600, 75, 300},  // the wipe towers' cylinders
        {7, 20, 5},      // coarse: the band's corners are far apart
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.segments);
        const std::string base = "tower" + std::to_string(c.segments);
        Ogre::ManualObject* bottom = nullptr;
        Ogre::ManualObject* top = nullptr;
        Ogre::ManualObject* side = nullptr;
        common.createCylinder(scene, "KV/Metal1", base, c.radius, c.segments, c.height, bottom, top,
                              side);
        ASSERT_NE(bottom, nullptr);
        ASSERT_NE(top, nullptr);
        ASSERT_NE(side, nullptr);
        EXPECT_EQ(top->getName(), base + "_top");
        EXPECT_EQ(bottom->getName(), base + "_bottom");
        EXPECT_EQ(side->getName(), base + "_side");
        for (Ogre::ManualObject* object : {bottom, top, side}) {
            EXPECT_EQ(object->getParentSceneNode(), nullptr);
            EXPECT_EQ(object->getQueryFlags(), 16u);
        }
        // Equal lowest and highest z show that the disc is flat and lies at the full height, in
        // the units given.
        EXPECT_FLOAT_EQ(top->getBoundingBox().getMinimum().z, float(c.height));
        EXPECT_FLOAT_EQ(top->getBoundingBox().getMaximum().z, float(c.height));
        EXPECT_FLOAT_EQ(bottom->getBoundingBox().getMaximum().z, 0.0f);
        EXPECT_EQ(readSectionVertices(top).size(), size_t(c.segments + 2));

        EXPECT_EQ(side->getSections()[0]->getRenderOperation()->operationType,
                  Ogre::RenderOperation::OT_TRIANGLE_STRIP);
        const std::vector<SectionVertex> band = readSectionVertices(side);
        // A pair of vertices for each segment border, with the first border repeated at the end: 7
        // segments give 8 pairs, 16 vertices.
        ASSERT_EQ(band.size(), size_t(2 * (c.segments + 1)));
        // from the angle 2 pi down to 0, a bottom vertex then a top one
        const float step = float(2.0f * Ogre::Math::PI / float(c.segments));
        for (size_t k = 0; k < band.size(); ++k) {
            SCOPED_TRACE(k);
            // Vertices 2n and 2n + 1 share one angle. With 7 segments, k = 0 and 1 are at 7 steps,
            // the full turn, and k = 14 and 15 at angle 0.
            const double angle = double(c.segments - int(k / 2)) * double(step);
            expectNear(band[k].position,
                       {float(c.radius * std::cos(angle)), float(c.radius * std::sin(angle)),
                        k % 2 == 0 ? 0.0f : float(c.height)});
            ASSERT_TRUE(band[k].hasNormal);
            // radial and outward at every vertex, so a lit tower shows no stripes
            expectNear(band[k].normal, {float(std::cos(angle)), float(std::sin(angle)), 0.0f},
                       1e-5f);
        }
        // The vertex normals above could be right while the faces are wound the wrong way and get
        // culled, so the drawn side is checked on its own. Dropping z from the centroid leaves the
        // direction straight out from the axis.
        for (const auto& t : triangles(side)) {
            const Ogre::Vector3 c0 = centroid(t);
            EXPECT_GT(faceNormal(t).dotProduct(Ogre::Vector3(c0.x, c0.y, 0)), 0.0f);
        }
    }

    EXPECT_EQ(
        readSectionVertices(common.createCylinderSide(scene, "KV/Metal1", "noBand", 10, 10, -1))
            .size(),
        0u);
}

TEST_F(DisplayPrimitivesTest, BoxAndPillarAreTheTemplateInGreen) {
    Ogre::ManualObject* box = openTarget("box");
    // Three sizes and then the lowest corner, in millimetres: x runs from -100 to 100 mm and z
    // from 5 to 15 mm, which makes -1000 to 1000 and 50 to 150 units.
    common.createBox(box, 200, 100, 10, -100, -50, 5);
    box->end();
    EXPECT_FALSE(box->getSections()[0]->getRenderOperation()->useIndexes);
    const std::vector<SectionVertex> v = readSectionVertices(box);
    // Six faces of two triangles with three vertices each. Nothing is shared or indexed, because a
    // corner needs a different normal on each of its three faces.
    ASSERT_EQ(v.size(), 36u);
    expectNear(box->getBoundingBox().getMinimum(), {-1000, -500, 50});
    expectNear(box->getBoundingBox().getMaximum(), {1000, 500, 150});
    // The first triangle pins the order of the template: it belongs to the floor and is wound so
    // that it faces down.
    expectNear(v[0].position, {1000, 500, 50});
    expectNear(v[1].position, {1000, -500, 50});
    expectNear(v[2].position, {-1000, -500, 50});
    for (int k = 0; k < 3; ++k) expectNear(v[k].normal, {0, 0, -1}, 1e-6f);
    for (const SectionVertex& vertex : v) expectColour(vertex, kOpaqueGreen);
    expectOutwardFlatFaces(box, {0, 0, 100});

    // Unlike the box, the pillar comes back as a finished object with its section closed, and its
    // lowest corner is at the origin.
    Ogre::ManualObject* pillar = common.createPillar(scene, "pillar", 20, 30, 40);
    EXPECT_EQ(pillar->getParentSceneNode(), nullptr);
    EXPECT_EQ(pillar->getSections()[0]->getMaterialName(), "BaseWhiteNoLighting");
    EXPECT_EQ(pillar->getSections()[0]->getRenderOperation()->operationType,
              Ogre::RenderOperation::OT_TRIANGLE_LIST);
    const std::vector<SectionVertex> p = readSectionVertices(pillar);
    ASSERT_EQ(p.size(), 36u);
    expectNear(pillar->getBoundingBox().getMinimum(), {0, 0, 0});
    expectNear(pillar->getBoundingBox().getMaximum(), {200, 300, 400});
    for (const SectionVertex& vertex : p) expectColour(vertex, kOpaqueGreen);
    expectOutwardFlatFaces(pillar, {100, 150, 200});
}

TEST_F(DisplayPrimitivesTest, PathSegmentIsABarSquareToItsSegmentFacingOut) {
    const Ogre::ColourValue blue(0.1f, 0.2f, 0.9f, 1.0f);
    {
        SCOPED_TRACE("along +X");
        Ogre::ManualObject* bar = openTarget("alongX");
        common.createPathSegment(bar, 0, 0, 10, 0, 0, 3, 2, &blue);
        bar->end();
        // scene units as given: no scene scale
        expectNear(bar->getBoundingBox().getMinimum(), {0, -1, 0});
        expectNear(bar->getBoundingBox().getMaximum(), {10, 1, 3});
        const std::vector<SectionVertex> v = readSectionVertices(bar);
        ASSERT_EQ(v.size(), 36u);
        for (int k = 0; k < 6; ++k)
            expectNear(v[k].normal, {0, 0, -1}, 1e-6f);  // the floor, triangles 1 and 2
        for (int k = 12; k < 18; ++k)
            expectNear(v[k].normal, {0, 0, 1}, 1e-6f);  // the roof, triangles 5 and 6
        for (const SectionVertex& vertex : v) expectColour(vertex, blue);
    }

    // Eight directions from (1, 2): long sides at half the width from the segment, ends
    // through its two points, every face looking away from the bar's middle.
    for (int octant = 0; octant < 8; ++octant) {
        SCOPED_TRACE("direction " + std::to_string(octant * 45) + " degrees");
        // The bar is looked at in its own directions. For 90 degrees it runs from (1, 2) to (1,
        // 12); a corner at (0.8, 12) has rx = -0.2 and ry = 10, which gives along = 10 and across
        // = 0.2.
        const double a = octant * Ogre::Math::PI / 4.0;
        const double x0 = 1, y0 = 2, length = 10, width = 0.4;
        const double x1 = x0 + length * std::cos(a), y1 = y0 + length * std::sin(a);
        Ogre::ManualObject* bar = openTarget("bar" + std::to_string(octant));
        common.createPathSegment(bar, x0, y0, x1, y1, 0.2, 0.4, width, nullptr);
        bar->end();
        const std::vector<SectionVertex> v = readSectionVertices(bar);
        ASSERT_EQ(v.size(), 36u);
        for (const SectionVertex& vertex : v) {
            const double rx = vertex.position.x - x0, ry = vertex.position.y - y0;
            const double along = rx * std::cos(a) + ry * std::sin(a);
            const double across = -rx * std::sin(a) + ry * std::cos(a);
            // Zero when the vertex lies level with either end, so the bar is neither lengthened
            // nor cut short at its two points.
            EXPECT_NEAR(std::min(std::abs(along), std::abs(along - length)), 0.0, 1e-4);
            EXPECT_NEAR(std::abs(across), width / 2, 1e-4);
            expectColour(vertex, kOpaqueGreen);  // no colour given
        }
        expectOutwardFlatFaces(bar, {float((x0 + x1) / 2), float((y0 + y1) / 2), 0.3f});
    }

    {
        SCOPED_TRACE("zero length");
        Ogre::ManualObject* bar = openTarget("point");
        // Two equal points give no direction to set the width against. The bar still has its 36
        // vertices, moved by half the width, 0.2, in x and y alike, so they stand on the diagonal
        // from 4.8 to 5.2. Coordinates that were not numbers would fail the comparison too.
        common.createPathSegment(bar, 5, 5, 5, 5, 0, 1, 0.4, &blue);
        bar->end();
        const std::vector<SectionVertex> v = readSectionVertices(bar);
        ASSERT_EQ(v.size(), 36u);
        for (const SectionVertex& vertex : v) {
            EXPECT_FLOAT_EQ(vertex.position.x, vertex.position.y);  // on the diagonal
            expectColour(vertex, blue);
        }
        expectNear(bar->getBoundingBox().getMinimum(), {4.8f, 4.8f, 0});
        expectNear(bar->getBoundingBox().getMaximum(), {5.2f, 5.2f, 1});
    }

    // Passes when the call returns without touching the missing object.
    common.createPathSegment(nullptr, 0, 0, 1, 1, 0, 1, 1, &blue);  // nothing to append to
}
