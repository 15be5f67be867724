// Meshes turned into scene objects, read back from their buffers without a render system.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <Ogre.h>

#include <QProgressDialog>
#include <QStatusBar>

#include "geometry/MeshModel.h"
#include "support/GuiTestEnv.h"
#include "support/HeadlessOgre.h"
#include "support/VertexExpectations.h"
#include "viewer/SceneMeshBuilder.h"
#include "support/LogCapture.h"

namespace {

// Runs the builder on a scene manager without a window and reads positions, normals, colours and
// indexes back from the buffers. `build` fills the two maps below, which the tests use to look up
// the recorded material and the object with the normal lines.
class SceneMeshBuilderTest : public testing::Test {
protected:
    void SetUp() override {
        // Qt needs an application object before any widget exists, and some tests create a
        // progress dialog and a status bar.
        ensureGuiApp();
        scene = ogre.root()->createSceneManager();
        // Plain materials under the names that `build` passes on, so that OGRE finds them when
        // sections refer to them.
        for (const char* name : {"solid", "wire"})
            Ogre::MaterialManager::getSingleton().create(
                name, Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME);
    }

    // Builds `mesh` at the plate viewer's scale 0.01 and returns what it printed.
    std::string build(SceneMeshBuilder& builder, const MeshModel& mesh, const std::string& name,
                      QProgressDialog* progress = nullptr, QStatusBar* statusBar = nullptr) {
        // Starts the capture just before the call, so the returned text holds the output of this
        // build and not of an earlier one.
        captureLog();
        builder.build(scene, mesh, materials, "solid", "wire", name, name + "_node", 0.01, 1,
                      progress, statusBar, normals);
        return capturedLog();
    }
    static std::vector<std::string> linesStartingWith(const std::string& text,
                                                      const std::string& start) {
        std::vector<std::string> found;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);)
            if (line.rfind(start, 0) == 0) found.push_back(line);
        return found;
    }
    // Returns an empty list for a section drawn without indexes. Otherwise it reads from
    // `indexStart` on and widens 16-bit values, so callers need not know which width OGRE chose.
    static std::vector<uint32_t> indexes(const Ogre::ManualObject* object) {
        std::vector<uint32_t> out;
        const Ogre::RenderOperation* op = object->getSections()[0]->getRenderOperation();
        if (!op->useIndexes) return out;
        const Ogre::HardwareIndexBufferSharedPtr& buffer = op->indexData->indexBuffer;
        const auto* data =
            static_cast<const unsigned char*>(buffer->lock(Ogre::HardwareBuffer::HBL_READ_ONLY));
        for (size_t k = 0; k < op->indexData->indexCount; ++k) {
            if (buffer->getType() == Ogre::HardwareIndexBuffer::IT_32BIT) {
                uint32_t v;
                // Copied byte by byte with `memcpy`, since the locked memory is seen as plain
                // bytes. An index takes 4 bytes here and 2 in the other branch.
                std::memcpy(&v, data + 4 * (op->indexData->indexStart + k), 4);
                out.push_back(v);
            } else {
                uint16_t v;
                std::memcpy(&v, data + 2 * (op->indexData->indexStart + k), 2);
                out.push_back(v);
            }
        }
        // A locked buffer cannot be locked again, so it has to be released before anyone else
        // reads it.
        buffer->unlock();
        return out;
    }
    // `faces` copies of one small face
    static std::unique_ptr<MeshModel> meshOf(size_t faces) {
        auto mesh = std::make_unique<MeshModel>();
        // The legs of 1000 become 10 scene units at the scale 0.01. Only the triangles are filled
        // in, and the mesh's box stays as constructed.
        mesh->triangles.resize(faces, MeshTriangle{0, 0, 0, 1000, 0, 0, 0, 1000, 0});
        return mesh;
    }

    HeadlessOgre ogre{"scenemeshbuilder"};
    Ogre::SceneManager* scene = nullptr;
    std::map<Ogre::MovableObject*, std::string> materials;
    std::map<Ogre::SceneNode*, Ogre::ManualObject*> normals;
};

}  // namespace

TEST_F(SceneMeshBuilderTest, EmptyMeshStillGetsItsNodeAndBothRecords) {
    SceneMeshBuilder builder;
    EXPECT_FALSE(builder.wireframe);
    EXPECT_EQ(builder.object, nullptr);
    EXPECT_EQ(builder.node, nullptr);
    const std::string printed = build(builder, MeshModel{}, "empty");
    ASSERT_NE(builder.object, nullptr);
    ASSERT_NE(builder.node, nullptr);
    EXPECT_EQ(builder.node->getName(), "empty_node");
    EXPECT_EQ(builder.node->getParentSceneNode(), scene->getRootSceneNode());
    EXPECT_EQ(builder.object->getParentSceneNode(), builder.node);
    // With no faces there is no section to draw and the bounding box stays null, but the object
    // still hangs on its node below the scene's root.
    EXPECT_TRUE(builder.object->getSections().empty());
    EXPECT_TRUE(builder.object->getBoundingBox().isNull());
    EXPECT_EQ(materials.at(builder.object), "solid");
    ASSERT_EQ(normals.count(builder.node), 1u);
    // The object with the normals is named after the mesh object plus a fixed suffix, and it is
    // recorded under the node, not under the mesh object.
    EXPECT_EQ(normals.at(builder.node)->getName(), "empty_QUINTREL3D_Normals");
    EXPECT_TRUE(normals.at(builder.node)->getSections().empty());
    EXPECT_TRUE(linesStartingWith(printed, "Face").empty());
    EXPECT_EQ(linesStartingWith(printed, "Time for: Geometry Setup ").size(), 1u);
}

// One console line and one progress step per 100 000 faces, not per face or per per cent.
TEST_F(SceneMeshBuilderTest, FaceLinesAndProgressOncePerHundredThousandFaces) {
    struct Case {
        size_t faces;
        std::vector<std::string> lines;
        int progressValue;  // the last value set
    };
    // A line is due at each face index divisible by 100000, counting from 0. So 100000 faces end
    // at index 99999 with one line, and 100001 faces reach index 100000 and print a second.
    const Case cases[] = {
        {5, {"Face 0/5"}, 0},
        {100000, {"Face 0/100000"}, 0},
        {100001, {"Face 0/100001", "Face 100000/100001"}, 100000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.faces);
        QProgressDialog progress;
        // With auto-reset on, Qt resets the dialog when the value reaches the maximum, and the
        // last value set could no longer be read.
        progress.setAutoReset(false);
        progress.setAutoClose(false);
        QStatusBar statusBar;
        std::vector<QString> messages;
        QObject::connect(&statusBar, &QStatusBar::messageChanged,
                         [&](const QString& text) { messages.push_back(text); });
        SceneMeshBuilder builder;
        const std::string printed = build(builder, *meshOf(c.faces),
                                          "faces" + std::to_string(c.faces), &progress, &statusBar);
        EXPECT_EQ(linesStartingWith(printed, "Face"), c.lines);
        EXPECT_EQ(progress.maximum(), int(c.faces));
        EXPECT_EQ(progress.value(), c.progressValue);
        // Two messages for the whole build, whatever the number of faces: one at the start and one
        // at the end.
        EXPECT_EQ(messages, (std::vector<QString>{"STL File Importing in progress",
                                                  "STL File successfully imported"}));
        EXPECT_EQ(statusBar.currentMessage(), "STL File successfully imported");
        // Three vertices per face and two per normal line, none of them shared. For 100001 faces
        // that makes 300003 and 200002, more than 16-bit indexes can address.
        EXPECT_EQ(readSectionVertices(builder.object).size(), 3 * c.faces);
        EXPECT_EQ(readSectionVertices(normals.at(builder.node)).size(), 2 * c.faces);
    }
}

TEST_F(SceneMeshBuilderTest, FilledFacesIndexedWithTheirNormalAndTenUnitNormalLines) {
    MeshModel mesh;
    mesh.triangles.push_back({0, 0, 0, 1000, 0, 0, 0, 1000, 0});              // small, facing +Z
    mesh.triangles.push_back({0, 0, 0, 0, 0, 50000, 0, 80000, 0});            // large, facing -X
    mesh.triangles.push_back({0, 0, 0, 1000, 1000, 1000, 2000, 2000, 2000});  // degenerate
    SceneMeshBuilder builder;
    build(builder, mesh, "faces");
    Ogre::ManualObject* object = builder.object;
    EXPECT_EQ(object->getQueryFlags(), 1u);
    EXPECT_EQ(object->getSections()[0]->getMaterialName(), "solid");
    EXPECT_EQ(object->getSections()[0]->getRenderOperation()->operationType,
              Ogre::RenderOperation::OT_TRIANGLE_LIST);
    // Nine separate vertices in order, although all three faces start at the same point. Each
    // corner carries its own face's normal, so corners are not merged.
    EXPECT_EQ(indexes(object), (std::vector<uint32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    const std::vector<SectionVertex> v = readSectionVertices(object);
    ASSERT_EQ(v.size(), 9u);
    // The second face has edges along +Z and +Y from the origin, whose cross product points to -X.
    // The third has its points on one line and gets a zero normal.
    const Ogre::Vector3 faceNormals[3] = {{0, 0, 1}, {-1, 0, 0}, {0, 0, 0}};
    for (size_t k = 0; k < v.size(); ++k) {
        SCOPED_TRACE(k);
        const MeshTriangle& t = mesh.triangles[k / 3];
        // Steps through the triangle as nine doubles in a row, so it relies on the coordinates
        // being declared in that order. For k = 4 this is corner 1 of face 1, (0, 0, 50000),
        // expected at (0, 0, 500).
        const double* xyz = &t.x0 + 3 * (k % 3);
        expectNear(v[k].position,
                   {float(xyz[0] * 0.01), float(xyz[1] * 0.01), float(xyz[2] * 0.01)});
        expectNear(v[k].normal, faceNormals[k / 3], 1e-6f);
        expectColour(v[k], Ogre::ColourValue(0, 1, 0, 1));
    }

    Ogre::ManualObject* lines = normals.at(builder.node);
    // The lines are built but not attached to a node, so they are not drawn until something
    // attaches them.
    EXPECT_EQ(lines->getParentSceneNode(), nullptr);
    // A flag other than the mesh's 1, so a scene query with a mask can tell the lines from the
    // mesh.
    EXPECT_EQ(lines->getQueryFlags(), 16u);
    EXPECT_EQ(lines->getSections()[0]->getMaterialName(), "BaseWhiteNoLighting");
    EXPECT_EQ(lines->getSections()[0]->getRenderOperation()->operationType,
              Ogre::RenderOperation::OT_LINE_LIST);
    EXPECT_FALSE(lines->getSections()[0]->getRenderOperation()->useIndexes);
    const std::vector<SectionVertex> n = readSectionVertices(lines);
    ASSERT_EQ(n.size(), 6u);
    for (size_t f = 0; f < 3; ++f) {
        SCOPED_TRACE(f);
        const Ogre::Vector3 centre =
            (v[3 * f].position + v[3 * f + 1].position + v[3 * f + 2].position) / 3.0f;
        // For the first face the line starts at (3.33, 3.33, 0) and ends 10 units higher, since
        // 1000 model units times 0.01 are 10. For the degenerate face both ends fall on (10, 10,
        // 10).
        expectNear(n[2 * f].position, centre);
        // 1 mm of model length whatever the face's size; none for a degenerate face
        expectNear(n[2 * f + 1].position, centre + faceNormals[f] * 10.0f);
        expectColour(n[2 * f], Ogre::ColourValue(0.5f, 1, 1, 1));
        expectColour(n[2 * f + 1], Ogre::ColourValue(0, 1, 1, 1));
        expectNear(n[2 * f].normal, faceNormals[f], 1e-6f);
    }
}

TEST_F(SceneMeshBuilderTest, WireframeDrawsTheEdgesWithoutATimer) {
    SceneMeshBuilder builder;
    builder.wireframe = true;
    MeshModel mesh;
    mesh.triangles.push_back({0, 0, 0, 1000, 0, 0, 0, 1000, 0});
    const std::string printed = build(builder, mesh, "wire");
    EXPECT_TRUE(linesStartingWith(printed, "Time for:").empty());
    // The map records the solid material even though the section is drawn with the wire one, as
    // the next check shows.
    EXPECT_EQ(materials.at(builder.object), "solid");
    EXPECT_EQ(builder.object->getSections()[0]->getMaterialName(), "wire");
    EXPECT_EQ(builder.object->getSections()[0]->getRenderOperation()->operationType,
              Ogre::RenderOperation::OT_LINE_LIST);
    EXPECT_TRUE(indexes(builder.object).empty());
    const std::vector<SectionVertex> v = readSectionVertices(builder.object);
    // Each edge is a pair of points and the last one closes the triangle, so a face gives six
    // vertices and no indexes.
    const std::vector<Ogre::Vector3> edges = {{0, 0, 0},  {10, 0, 0}, {10, 0, 0},
                                              {0, 10, 0}, {0, 10, 0}, {0, 0, 0}};
    ASSERT_EQ(v.size(), edges.size());
    for (size_t k = 0; k < v.size(); ++k) {
        expectNear(v[k].position, edges[k]);
        expectNear(v[k].normal, {0, 0, 1});
    }
}

TEST_F(SceneMeshBuilderTest, ATakenNameThrows) {
    SceneMeshBuilder first;
    build(first, *meshOf(1), "twice");
    SceneMeshBuilder second;
    // The node name is new, so the clash can come only from the object name that the first build
    // took.
    EXPECT_THROW(second.build(scene, *meshOf(1), materials, "solid", "wire", "twice", "other_node",
                              0.01, 1, nullptr, nullptr, normals),
                 Ogre::Exception);
}

// A mesh whose points leave the floats once scaled (3e38 mm from a file, in micrometres) is
// refused before any scene object is made: OGRE would assert on its box.
TEST_F(SceneMeshBuilderTest, AMeshPastTheScenesFloatsThrowsAndMakesNothing) {
    MeshModel mesh;
    mesh.triangles.push_back(MeshTriangle{3e41, 0, 0, 0, 3e41, 0, 0, 0, 0});
    // The box is extended by the same points, so that box and triangles agree on the size. Scaled
    // by 0.01, 3e41 becomes 3e39, beyond the largest float of about 3.4e38.
    mesh.box.extendTriangle(3e41, 0, 0, 0, 3e41, 0, 0, 0, 0);
    SceneMeshBuilder builder;
    EXPECT_THROW(builder.build(scene, mesh, materials, "solid", "wire", "far", "far_node", 0.01, 1,
                               nullptr, nullptr, normals),
                 std::range_error);
    // None of the three names may be taken after the exception, so the failed build leaves nothing
    // behind in the scene.
    EXPECT_FALSE(scene->hasManualObject("far"));
    EXPECT_FALSE(scene->hasManualObject("far_QUINTREL3D_Normals"));
    EXPECT_FALSE(scene->hasSceneNode("far_node"));
    EXPECT_EQ(builder.object, nullptr);
}

// The order of the points decides the sign: the same square gives +Z counter-clockwise and -Z
// clockwise. Points on a line, or no points, give a zero vector rather than a division by zero.
TEST(PolygonNormal, NewellsMethod) {
    struct Case {
        const char* name;
        std::vector<Ogre::Vector3> points;
        Ogre::Vector3 normal;
    };
    // For the tilted triangle the edges (1, 0, 0) and (0, 1, 1) have the cross product (0, -1, 1).
    // Its length is the root of 2, so each part becomes about 0.707.
    const float h = std::sqrt(0.5f);
    const Case cases[] = {
        {"counter-clockwise square", {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}}, {0, 0, 1}},
        {"clockwise square", {{0, 0, 0}, {0, 2, 0}, {2, 2, 0}, {2, 0, 0}}, {0, 0, -1}},
        {"tilted triangle", {{0, 0, 0}, {1, 0, 0}, {0, 1, 1}}, {0, -h, h}},
        {"collinear", {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}}, {0, 0, 0}},
        {"empty", {}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts with a value that no case expects, so the zero results have to be written by the
        // function and cannot be left over.
        Ogre::Vector3 normal(7, 7, 7);
        polygonNormal(c.points, normal);
        EXPECT_NEAR(normal.x, c.normal.x, 1e-6f);
        EXPECT_NEAR(normal.y, c.normal.y, 1e-6f);
        EXPECT_NEAR(normal.z, c.normal.z, 1e-6f);
    }
}
