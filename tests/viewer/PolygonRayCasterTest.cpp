// The triangle under a ray, on scene meshes read back from software buffers.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include <Ogre.h>

#include "geometry/MeshModel.h"
#include "support/GuiTestEnv.h"
#include "support/HeadlessOgre.h"
#include "viewer/PolygonRayCaster.h"
#include "viewer/SceneMeshBuilder.h"

namespace {

// The tests trace their hits from this number: a top face lies at z = 200, and a ray at local
// (150, 50) falls well inside its x > y half.
constexpr float kSide = 200.0f;  // a 20 mm cube in scene units

// The faces of a cube of side `s` (micrometres) with the corner at the origin, outwards;
// faces 2 and 3 are the top, 10 and 11 the side x = 0.
void addCube(MeshModel& mesh, double s)
{
    // Corners 0 to 3 go round the bottom and 4 to 7 lie above them in the same order, so corner k
    // + 4 is corner k raised by s.
    const double v[8][3] = {{0, 0, 0}, {s, 0, 0}, {s, s, 0}, {0, s, 0}, {0, 0, s}, {s, 0, s}, {s, s, s}, {0, s, s}};
    // Each face runs counterclockwise seen from outside, which makes its normal point outwards.
    // The diagonal from corner 4 to 6 parts the top: face 2 has the points with x > y, face 3
    // those with y > x.
    const int f[12][3] = {{0, 2, 1}, {0, 3, 2}, {4, 5, 6}, {4, 6, 7}, {0, 1, 5}, {0, 5, 4},
                          {1, 2, 6}, {1, 6, 5}, {2, 3, 7}, {2, 7, 6}, {3, 0, 4}, {3, 4, 7}};
    for (const auto& face : f) {
        const double* a = v[face[0]];
        const double* b = v[face[1]];
        const double* c = v[face[2]];
        // Corners are copied, not shared, so the twelve faces give 36 vertices and face k owns
        // vertices 3k to 3k + 2. Face 3, for example, owns 9, 10 and 11.
        mesh.triangles.push_back(MeshTriangle{a[0], a[1], a[2], b[0], b[1], b[2], c[0], c[1], c[2]});
    }
}

// The tolerance is absolute and holds for x, y and z separately; the default suits coordinates in
// the hundreds held as floats.
bool sameVector(const Ogre::Vector3& a, const Ogre::Vector3& b, float tolerance = 1e-3f)
{
    return a.positionEquals(b, tolerance);
}

// The normal follows the winding: swapping two corners flips its sign. The mirrored cube's test
// relies on that to tell an upward face from a downward one.
Ogre::Vector3 faceNormal(const std::vector<Ogre::Vector3>& t)
{
    return (t[1] - t[0]).crossProduct(t[2] - t[0]).normalisedCopy();
}

// Keeps the order of the pairs and drops their triangle numbers, so a comparison also checks the
// order of the corners. An emptied pick gives an empty list.
std::vector<uint32_t> vertexNumbers(const std::vector<IndexPair>& pairs)
{
    std::vector<uint32_t> out;
    for (const IndexPair& p : pairs)
        out.push_back(p.vertex);
    return out;
}

class PolygonRayCasterTest : public testing::Test {
protected:
    void SetUp() override
    {
        ensureGuiApp();
        scene = ogre.root()->createSceneManager();
        Ogre::MaterialManager::getSingleton().create("solid", Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME);
        query = scene->createRayQuery(Ogre::Ray());
        // Results come nearest box first, and a maximum of 0 means no limit. The order is by
        // bounding box, not by triangle, so the first result need not hold the nearest hit.
        query->setSortByDistance(true, 0);
        caster.setQuery(query);
    }
    // Runs before the members are destroyed, while the scene that owns the query still exists. The
    // caster keeps its pointer to the query, so nothing may cast after this.
    void TearDown() override { scene->destroyQuery(query); }

    // A scene mesh of a cube of side `side` (scene units) at `at`, with `filler` tiny faces
    // far below behind its twelve.
    Ogre::ManualObject* cube(const std::string& name, const Ogre::Vector3& at, float side = kSide,
                             size_t filler = 0)
    {
        MeshModel mesh;
        // Scene units become micrometres here and the builder's factor 0.01 turns them back: 200 *
        // 100 = 20000, and 20000 * 0.01 = 200.
        addCube(mesh, side * 100.0);
        // The filler goes in after the cube, so faces 0 to 11 keep their numbers. It lies at z =
        // -10000 in scene units and is 0.1 wide, out of the way of the tests' rays.
        for (size_t k = 0; k < filler; ++k)
            mesh.triangles.push_back(MeshTriangle{0, 0, -1e6, 10, 0, -1e6, 0, 10, -1e6});
        SceneMeshBuilder builder;
        builder.build(scene, mesh, materials, "solid", "solid", name, name + "_node", 0.01, 1, nullptr, nullptr,
                      normals);
        // This moves the node alone; world transforms and boxes follow at the update in cast().
        builder.node->setPosition(at);
        return builder.object;
    }
    bool cast(const Ogre::Ray& ray)
    {
        // No frame is rendered here, so nothing else brings the derived transforms and world boxes
        // up to date. Without this the query would work with the places from before the last move,
        // turn or scale.
        scene->getRootSceneNode()->_update(true, false);
        return caster.cast(ray, hit, triangle, pairs, object);
    }
    // The default height is above every mesh in these tests, so the ray enters each from outside.
    static Ogre::Ray down(float x, float y, float z = 1000.0f)
    {
        return Ogre::Ray(Ogre::Vector3(x, y, z), Ogre::Vector3::NEGATIVE_UNIT_Z);
    }

    // Declared first and so destroyed last: the caster and the maps go while OGRE is still up.
    HeadlessOgre ogre{"polygonraycaster"};
    Ogre::SceneManager* scene = nullptr;
    Ogre::RaySceneQuery* query = nullptr;
    std::map<Ogre::MovableObject*, std::string> materials;
    std::map<Ogre::SceneNode*, Ogre::ManualObject*> normals;
    PolygonRayCaster caster;
    // From here to `object` are the outputs of cast(). They are not reset between casts, so after
    // a failed cast they still hold the earlier hit.
    Ogre::Vector3 hit;
    std::vector<Ogre::Vector3> triangle;
    // One entry for each corner of the hit triangle: its vertex number in the record and the
    // number of the triangle, the same in all three.
    std::vector<IndexPair> pairs;
    Ogre::MovableObject* object = nullptr;
};

TEST_F(PolygonRayCasterTest, FromAboveTheTopFaceFromInsideNothing)
{
    Ogre::ManualObject* a = cube("a", Ogre::Vector3(10, 20, 0));
    // Its top is at z = -300, straight under the first cube and on the same ray.
    Ogre::ManualObject* below = cube("below", Ogre::Vector3(10, 20, -500));
    // local (150, 50): face 2, corners 4, 5, 6 of the cube, vertices 6, 7, 8
    ASSERT_TRUE(cast(down(160, 70)));
    EXPECT_EQ(object, a);
    EXPECT_TRUE(sameVector(hit, Ogre::Vector3(160, 70, kSide)));
    ASSERT_EQ(triangle.size(), 3u);
    EXPECT_TRUE(sameVector(triangle[0], Ogre::Vector3(10, 20, kSide)));
    EXPECT_TRUE(sameVector(triangle[1], Ogre::Vector3(210, 20, kSide)));
    EXPECT_TRUE(sameVector(triangle[2], Ogre::Vector3(210, 220, kSide)));
    ASSERT_EQ(pairs.size(), 3u);
    EXPECT_EQ(vertexNumbers(pairs), (std::vector<uint32_t>{6, 7, 8}));
    for (const IndexPair& p : pairs)
        EXPECT_EQ(p.triangle, 2u);
    // the cube below is farther than the hit: never examined
    EXPECT_EQ(caster.displays.count(below), 0u);
    ASSERT_NE(caster.getDisplay(a), nullptr);
    // The record holds the whole mesh, 12 faces of 3 vertices, not just the triangle hit.
    EXPECT_EQ(caster.getDisplay(a)->vertices.size(), 36u);
    EXPECT_EQ(caster.getDisplay(a)->pickedIndexes.size(), 1u);

    // from inside, every face is seen from its back
    object = nullptr;
    // The start is local (100, 100, 100), in the middle of the cube. The ray leaves through the
    // top at local (130, 120, 200), crossing face 2 from behind, so the cast fails and adds no
    // pick.
    EXPECT_FALSE(cast(Ogre::Ray(Ogre::Vector3(110, 120, 100), Ogre::Vector3(0.3f, 0.2f, 1).normalisedCopy())));
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(caster.getDisplay(a)->pickedIndexes.size(), 1u);
}

// A cube turned 45 degrees about Z leaves its box corners empty.
TEST_F(PolygonRayCasterTest, ABoxWithoutAFrontFaceGoesOnToTheNextResult)
{
    Ogre::ManualObject* turned = cube("turned", Ogre::Vector3::ZERO);
    // The turned cube's box spans x from -141 to 141 and y from 0 to 283, but at y = 20 the cube
    // itself only reaches from x = -20 to 20. The ray at (-120, 20) enters the box at z = 200 and
    // passes the cube by.
    turned->getParentSceneNode()->setOrientation(Ogre::Quaternion(Ogre::Degree(45), Ogre::Vector3::UNIT_Z));
    Ogre::ManualObject* small = cube("small", Ogre::Vector3(-130, 10, 0), 20.0f);
    ASSERT_TRUE(cast(down(-120, 20)));
    EXPECT_EQ(object, small);
    EXPECT_NEAR(hit.z, 20.0f, 1e-3);
    EXPECT_NE(caster.displays.count(turned), 0u);  // examined, not hit
}

// A cube tipped 30 degrees about X: the ray enters its box well above its slanted top,
// and a small cube in between is nearer than that top.
TEST_F(PolygonRayCasterTest, OverlappingBoxesTheNearerTriangleWins)
{
    Ogre::ManualObject* tipped = cube("tipped", Ogre::Vector3::ZERO);
    // At y = -50 the slanted top is at z = 202, while the box reaches up to 273. The small cube's
    // top at 240 lies between, so its box comes second though its triangle is nearer.
    tipped->getParentSceneNode()->setOrientation(Ogre::Quaternion(Ogre::Degree(30), Ogre::Vector3::UNIT_X));
    Ogre::ManualObject* small = cube("small", Ogre::Vector3(90, -60, 220), 20.0f);
    ASSERT_TRUE(cast(down(100, -50)));
    EXPECT_EQ(object, small);
    EXPECT_NEAR(hit.z, 240.0f, 1e-3);
    // The tipped cube was hit as well, but a pick is recorded only for the object that wins.
    EXPECT_EQ(caster.getDisplay(tipped)->pickedIndexes.size(), 0u);
    EXPECT_EQ(caster.getDisplay(small)->pickedIndexes.size(), 1u);

    // without the small cube the tipped top is hit
    caster.releaseDisplay(small);
    small->setVisible(false);
    // Zero flags match no query mask, which is what takes the object out of the results.
    small->setQueryFlags(0);
    ASSERT_TRUE(cast(down(100, -50)));
    EXPECT_EQ(object, tipped);
    // The top at y = -50 comes from local y = 50 / cos 30 = 57.7. Turning adds 57.7 * sin 30 =
    // 28.9, which is 50 * tan 30, to 200 * cos 30 = 173.2, together 202.1.
    EXPECT_NEAR(hit.z, 50.0f * std::tan(Ogre::Math::PI / 6) + kSide * std::cos(Ogre::Math::PI / 6), 1e-2);
}

TEST_F(PolygonRayCasterTest, TwoTrianglesAtOneDistanceTheFirstFoundStays)
{
    // the top's diagonal: faces 2 and 3 at one distance, the lower index wins
    Ogre::ManualObject* first = cube("first", Ogre::Vector3::ZERO);
    // The point (100, 100) lies on the edge that both top faces share.
    ASSERT_TRUE(cast(down(100, 100)));
    EXPECT_EQ(object, first);
    EXPECT_EQ(pairs[0].triangle, 2u);

    // two cubes in one place: the query's earlier result
    cube("second", Ogre::Vector3::ZERO);
    // The query is run directly below, without cast(), so the update has to be made by hand.
    scene->getRootSceneNode()->_update(true, false);
    query->setRay(down(60, 140));
    // Both boxes are at the same distance and their order is the query's own. The expected winner
    // is therefore read from the query rather than assumed to be the first cube made.
    const Ogre::RaySceneQueryResult results = query->execute();
    ASSERT_EQ(results.size(), 2u);
    ASSERT_TRUE(cast(down(60, 140)));
    EXPECT_EQ(object, results.front().movable);
    EXPECT_EQ(pairs[0].triangle, 3u);
}

TEST_F(PolygonRayCasterTest, SixteenAndThirtyTwoBitIndexesNumberAlike)
{
    // 21,846 faces make 65,538 vertices: past what 16 bits number
    const struct {
        const char* name;
        // The cube's own twelve faces count towards the total, hence the 12 taken off below.
        size_t filler;
        Ogre::HardwareIndexBuffer::IndexType type;
    } cases[] = {{"narrow", 0, Ogre::HardwareIndexBuffer::IT_16BIT},
                 {"wide", 21846 - 12, Ogre::HardwareIndexBuffer::IT_32BIT}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Ogre::ManualObject* mesh = cube(c.name, Ogre::Vector3(1000, 0, 0), kSide, c.filler);
        EXPECT_EQ(mesh->getSections()[0]->getRenderOperation()->indexData->indexBuffer->getType(), c.type);
        ASSERT_TRUE(cast(down(1150, 50)));
        EXPECT_EQ(object, mesh);
        EXPECT_EQ(vertexNumbers(pairs), (std::vector<uint32_t>{6, 7, 8}));
        EXPECT_EQ(pairs[2].triangle, 2u);
        EXPECT_EQ(caster.getDisplay(mesh)->indexes.size(), 3 * (12 + c.filler));
        // Records are kept by object pointer. Releasing before the object is destroyed keeps a
        // later object at the same address from meeting an old record.
        caster.releaseDisplay(mesh);
        // The next cube stands in the same place; with this one left there, the two would tie.
        scene->destroyManualObject(mesh);
    }
}

TEST_F(PolygonRayCasterTest, OnlyIndexedTriangleListSectionsAreNumbered)
{
    Ogre::ManualObject* manual = scene->createManualObject("sections");
    scene->getRootSceneNode()->createChildSceneNode()->attachObject(manual);
    // Adds one section: a square of side 100 at height z, facing up. Its second triangle, corners
    // 0, 2 and 3, has the half with y > x.
    const auto square = [&](float z, Ogre::RenderOperation::OperationType type, bool indexed) {
        manual->begin("BaseWhiteNoLighting", type);
        for (const Ogre::Vector3& p : {Ogre::Vector3(0, 0, z), Ogre::Vector3(100, 0, z), Ogre::Vector3(100, 100, z),
                                       Ogre::Vector3(0, 100, z)})
            manual->position(p);
        if (indexed) {
            manual->triangle(0, 1, 2);
            manual->triangle(0, 2, 3);
        }
        manual->end();
    };
    square(50, Ogre::RenderOperation::OT_LINE_LIST, false);  // adds nothing
    square(10, Ogre::RenderOperation::OT_TRIANGLE_LIST, true);
    square(20, Ogre::RenderOperation::OT_TRIANGLE_LIST, false);  // not indexed: adds nothing
    // Only the square at z = 10 was numbered before this one, with 4 vertices and 2 triangles. At
    // (20, 60) the ray meets this square's second triangle, so corners 0, 2, 3 become vertices 4,
    // 6, 7 and the triangle is number 3.
    square(30, Ogre::RenderOperation::OT_TRIANGLE_LIST, true);
    ASSERT_TRUE(cast(down(20, 60)));
    EXPECT_NEAR(hit.z, 30.0f, 1e-4);
    EXPECT_EQ(vertexNumbers(pairs), (std::vector<uint32_t>{4, 6, 7}));
    EXPECT_EQ(pairs[0].triangle, 3u);
    const PickDisplay* record = caster.getDisplay(manual);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->vertices.size(), 8u);
    // Each section's indexes are shifted by the vertices already read, and the skipped sections
    // leave no gap.
    EXPECT_EQ(record->indexes, (std::vector<uint32_t>{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}));
}

TEST_F(PolygonRayCasterTest, NothingToCastLeavesTheOutputsAlone)
{
    Ogre::MeshManager::getSingleton().createPlane("plane", Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME,
                                                  Ogre::Plane(Ogre::Vector3::UNIT_Z, 0), 500, 500);
    // An entity is a query result but not a manual object: the ray at (0, 0) finds it, yet no
    // record is made for it.
    scene->getRootSceneNode()->createChildSceneNode()->attachObject(scene->createEntity("plane"));
    const Ogre::Vector3 before(1, 2, 3);
    // Only an address to compare with: it is not a movable object and must not be dereferenced.
    // Any write to the output would replace it.
    auto* mark = reinterpret_cast<Ogre::MovableObject*>(&caster);
    const struct {
        const char* what;
        bool withQuery;
        Ogre::Ray ray;
    } cases[] = {{"no query", false, down(0, 0)},
                 {"no result", true, down(5000, 5000)},
                 {"only entities", true, down(0, 0)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        caster.setQuery(c.withQuery ? query : nullptr);
        hit = before;
        triangle = {before};
        pairs = {IndexPair{7, 9}};
        object = mark;
        EXPECT_FALSE(cast(c.ray));
        EXPECT_EQ(hit, before);
        EXPECT_EQ(triangle.size(), 1u);
        ASSERT_EQ(pairs.size(), 1u);
        EXPECT_EQ(pairs[0].vertex, 7u);
        EXPECT_EQ(object, mark);
    }
    EXPECT_TRUE(caster.displays.empty());
}

TEST_F(PolygonRayCasterTest, EveryPickOfATriangleGoesInOneRemoval)
{
    Ogre::ManualObject* a = cube("a", Ogre::Vector3::ZERO);
    ASSERT_TRUE(cast(down(150, 50)));
    const std::vector<IndexPair> top = pairs;
    // Also in face 2, as 140 > 30. A triangle that is already picked is recorded again, once for
    // each cast.
    ASSERT_TRUE(cast(down(140, 30)));
    ASSERT_TRUE(cast(down(50, 150)));  // the other half of the top
    PickDisplay* record = caster.getDisplay(a);
    ASSERT_EQ(record->pickedIndexes.size(), 3u);
    EXPECT_EQ(vertexNumbers(record->pickedIndexes[0]), vertexNumbers(record->pickedIndexes[1]));

    // the triangle members are not compared
    std::vector<IndexPair> removal = top;
    for (IndexPair& p : removal)
        p.triangle = 99;
    // Matching picks are emptied in place, not erased, so the pick behind them keeps its position
    // 2.
    caster.removePicked(a, removal);
    ASSERT_EQ(record->pickedIndexes.size(), 3u);
    EXPECT_TRUE(record->pickedIndexes[0].empty());
    EXPECT_TRUE(record->pickedIndexes[1].empty());
    EXPECT_EQ(vertexNumbers(record->pickedIndexes[2]), (std::vector<uint32_t>{9, 10, 11}));

    caster.removePicked(nullptr, top);  // never examined: nothing
    // Drops the picks but keeps the geometry that was read.
    record->clear();
    EXPECT_TRUE(record->pickedIndexes.empty());
    EXPECT_EQ(record->vertices.size(), 36u);
}

TEST_F(PolygonRayCasterTest, DisplaysAreNamedQueuedAndRedrawnOnlyWhenAsked)
{
    caster.namePrefix = "_QUINTREL3D_SPRAYCAST_";
    caster.nameInfix = "__";
    Ogre::SceneNode* paintNode = scene->getRootSceneNode()->createChildSceneNode("paint");
    Ogre::ManualObject* a = cube("a", Ogre::Vector3::ZERO);
    ASSERT_TRUE(cast(down(150, 50)));
    PickDisplay* record = caster.getDisplay(a);
    EXPECT_FALSE(record->enabled);
    // There is no display yet, so this draws nothing: after the same call below, made with a
    // display, there is one section and not two.
    record->appendToShow(pairs, Ogre::Vector3::ZERO, Ogre::Quaternion::IDENTITY, Ogre::Vector3::UNIT_SCALE);
    record->createDisplay(caster.nextDisplayName(), scene, paintNode);
    ASSERT_NE(record->display, nullptr);
    EXPECT_EQ(record->display->getName(), "_QUINTREL3D_SPRAYCAST____1");
    EXPECT_EQ(record->display->getParentSceneNode(), paintNode);
    record->appendToShow(pairs, Ogre::Vector3::ZERO, Ogre::Quaternion::IDENTITY, Ogre::Vector3::UNIT_SCALE);
    ASSERT_EQ(record->display->getSections().size(), 1u);
    // a queue group past OGRE's last would fail its check when drawn
    EXPECT_EQ(record->display->getRenderQueueGroup(), Ogre::RENDER_QUEUE_MAX);
    EXPECT_LE(record->display->getRenderQueueGroup(), 105);
    // The first corner of face 2 is cube corner 4, at (0, 0, 200).
    EXPECT_EQ(readSectionVertices(record->display)[0].position, Ogre::Vector3(0, 0, kSide));

    a->getParentSceneNode()->setPosition(500, 0, 0);
    // The ray moves along with the cube: 650 - 500 is local x = 150, so face 2 is picked a second
    // time.
    ASSERT_TRUE(cast(down(650, 50)));
    Ogre::Node* node = a->getParentNode();
    // Appending adds a section with the transform given here and leaves the earlier sections as
    // they were drawn.
    record->appendToShow(pairs, node->getPosition(), node->getOrientation(), node->getScale());
    ASSERT_EQ(record->display->getSections().size(), 2u);
    EXPECT_EQ(readSectionVertices(record->display, 0)[0].position, Ogre::Vector3(0, 0, kSide));  // old place
    EXPECT_EQ(readSectionVertices(record->display, 1)[0].position, Ogre::Vector3(500, 0, kSide));
    // Replaces all sections by one, drawn from the recorded picks with the node's present
    // transform: 2 picks of 3 vertices make 6.
    caster.redrawAll();
    ASSERT_EQ(record->display->getSections().size(), 1u);
    const std::vector<SectionVertex> drawn = readSectionVertices(record->display);
    ASSERT_EQ(drawn.size(), 6u);  // both picks, at the new place
    EXPECT_EQ(drawn[0].position, Ogre::Vector3(500, 0, kSide));
    EXPECT_EQ(drawn[3].position, Ogre::Vector3(500, 0, kSide));
    EXPECT_EQ(record->display->getRenderQueueGroup(), Ogre::RENDER_QUEUE_MAX);
    // The second name asked for gets number 2: redrawing used none up.
    EXPECT_EQ(caster.nextDisplayName(), "_QUINTREL3D_SPRAYCAST____2");
}

TEST_F(PolygonRayCasterTest, AReleasedRecordIsReadAgainFromTheNewGeometry)
{
    Ogre::SceneNode* paintNode = scene->getRootSceneNode()->createChildSceneNode("paint");
    Ogre::ManualObject* a = cube("a", Ogre::Vector3::ZERO);
    ASSERT_TRUE(cast(down(150, 50)));
    PickDisplay* record = caster.getDisplay(a);
    record->createDisplay("shown", scene, paintNode);
    record->appendToShow(pairs, Ogre::Vector3::ZERO, Ogre::Quaternion::IDENTITY, Ogre::Vector3::UNIT_SCALE);
    // The record and its display object both go, so `record` must not be used after this line.
    caster.releaseDisplay(a);
    EXPECT_EQ(caster.getDisplay(a), nullptr);
    EXPECT_FALSE(scene->hasManualObject("shown"));
    EXPECT_EQ(paintNode->numAttachedObjects(), 0u);

    // the same object, cleared and rebuilt with a floor before the box
    a->clear();
    a->begin("solid", Ogre::RenderOperation::OT_TRIANGLE_LIST);
    for (const Ogre::Vector3& p : {Ogre::Vector3(-400, -400, 0), Ogre::Vector3(400, -400, 0),
                                   Ogre::Vector3(400, 400, 0), Ogre::Vector3(0, 0, 300),
                                   Ogre::Vector3(400, 0, 300), Ogre::Vector3(400, 400, 300)})
        a->position(p);
    // The floor takes vertices 0 to 2 and the triangle at z = 300 takes 3 to 5. The ray at (150,
    // 50) crosses both and the higher one wins; the old record would have answered with the cube's
    // top at 200.
    a->triangle(0, 1, 2);
    a->triangle(3, 4, 5);
    a->end();
    ASSERT_TRUE(cast(down(150, 50)));
    EXPECT_EQ(object, a);
    EXPECT_NEAR(hit.z, 300.0f, 1e-4);
    EXPECT_EQ(vertexNumbers(pairs), (std::vector<uint32_t>{3, 4, 5}));
    EXPECT_EQ(pairs[0].triangle, 1u);
    EXPECT_EQ(caster.getDisplay(a)->vertices.size(), 6u);
    EXPECT_EQ(caster.getDisplay(a)->pickedIndexes.size(), 1u);
    // A null object has no record, and releasing it is allowed.
    caster.releaseDisplay(nullptr);
}

// Scaled (-1, 1, 1), the cube's world triangles turn inside out.
TEST_F(PolygonRayCasterTest, AMirroredCubeShowsItsOwnFaces)
{
    Ogre::ManualObject* mirrored = cube("mirrored", Ogre::Vector3::ZERO);
    mirrored->getParentSceneNode()->setScale(-1, 1, 1);
    // into the top at (-50, 150) and out through the side x = 0
    const Ogre::Vector3 entry(-50, 150, kSide);
    // The ray drops 1 for every 0.7 in x, so it leaves through x = 0 at about z = 129. With the
    // winding taken as it stands after mirroring, that far side would count as a front face and
    // the top would not.
    const Ogre::Vector3 direction = Ogre::Vector3(0.7f, 0, -1).normalisedCopy();
    ASSERT_TRUE(cast(Ogre::Ray(entry - direction * 500, direction)));
    EXPECT_EQ(object, mirrored);
    EXPECT_TRUE(sameVector(hit, entry));
    // The corners of the returned triangle are ordered for the mirrored world, so that the normal
    // points out of the cube.
    EXPECT_TRUE(sameVector(faceNormal(triangle), Ogre::Vector3::UNIT_Z, 1e-5f));
    EXPECT_EQ(pairs[0].triangle, 3u);  // local (50, 150); the pairs keep the index order
    EXPECT_EQ(vertexNumbers(pairs), (std::vector<uint32_t>{9, 10, 11}));

    // drawn wound to face up, so it is not culled from above
    PickDisplay* record = caster.getDisplay(mirrored);
    record->createDisplay("shown", scene, scene->getRootSceneNode());
    Ogre::Node* node = mirrored->getParentNode();
    // Appending and redrawing are checked in turn, as each has to turn the winding round for a
    // mirrored node. The append comes first, while the display is still empty.
    for (int redraw = 0; redraw < 2; ++redraw) {
        SCOPED_TRACE(redraw ? "redrawn" : "appended");
        if (redraw)
            caster.redrawAll();
        else
            record->appendToShow(pairs, node->getPosition(), node->getOrientation(), node->getScale());
        const std::vector<SectionVertex> drawn = readSectionVertices(record->display);
        ASSERT_EQ(drawn.size(), 3u);
        const Ogre::Vector3 n = faceNormal({drawn[0].position, drawn[1].position, drawn[2].position});
        EXPECT_TRUE(sameVector(n, Ogre::Vector3::UNIT_Z, 1e-5f));
    }
}

}  // namespace
