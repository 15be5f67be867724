// Alignment of the selection on the selected mesh's exact box, groups as wholes, and the
// drop onto the bed by the exact triangles.
#include <functional>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include <Ogre.h>

#include <QSignalBlocker>
#include <QTreeWidget>
#include <QUndoStack>

#include "support/ProjectWindowTest.h"
#include "ui_viewerMainWindow.h"
#include "viewer/OgreViewer.h"
#include "viewer/TreeItemKind.h"

namespace {

// A tetrahedron with the corners (0,0,0), (s,0,0), (0,s,0), (0,0,s) millimetres.
void writeTetraStl(const std::string& path, float s)
{
    const std::array<float, 3> o{0, 0, 0}, x{s, 0, 0}, y{0, s, 0}, z{0, 0, s};
    writeTrianglesStl(path, {{o, y, x}, {o, x, z}, {o, z, y}, {x, y, z}}, "tetra");
}

// Cubes of 20, 10 and 10 mm, each from its own file.
class AlignTest : public CubeWindowTest {
protected:
    AlignTest() : CubeWindowTest("align") {}

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(CubeWindowTest::SetUp());
        QStringList files;
        const float sizes[] = {20, 10, 10};
        for (int i = 0; i < 3; ++i) {
            const std::string path = env.work + "/align" + std::to_string(i) + ".stl";
            writeCubeStl(path, sizes[i]);
            files << QString::fromStdString(path);
        }
        viewer->onImport(&files);
        ASSERT_EQ(viewer->meshList.entries.size(), 3u);
        tree = viewer->ui->treeWidget;
    }
    Ogre::ManualObject* object(int i) { return viewer->meshList.entries[size_t(i)].instances.at(0); }
    Ogre::SceneNode* node(int i) { return object(i)->getParentSceneNode(); }
    QTreeWidgetItem* item(int i) { return viewer->objectTreeItems.at(object(i)); }
    void select(const std::vector<QTreeWidgetItem*>& items)
    {
        tree->clearSelection();
        for (QTreeWidgetItem* i : items)
            i->setSelected(true);
    }
    // World box of an instance, millimetres.
    Ogre::AxisAlignedBox mm(int i)
    {
        node(i)->_update(true, false);
        Ogre::AxisAlignedBox b = object(i)->getWorldBoundingBox(true);
        return Ogre::AxisAlignedBox(b.getMinimum() / 10, b.getMaximum() / 10);
    }
    // Puts instance i's box minimum at (x, y, z) millimetres.
    void place(int i, float x, float y, float z)
    {
        const Ogre::AxisAlignedBox b = mm(i);
        node(i)->translate((Ogre::Vector3(x, y, z) - b.getMinimum()) * 10);
    }

    QTreeWidget* tree = nullptr;
};

}  // namespace

TEST_F(AlignTest, MeshesAlignOnTheSelectedOne)
{
    place(0, 10, 0, 0);   // X 10 to 30
    place(1, -5, 40, 0);  // X -5 to 5
    place(2, 100, 80, 0);
    select({item(0), item(1)});
    ASSERT_EQ(viewer->selectedNode, node(0));
    viewer->modified = false;
    const int commands = viewer->undoStack->count();
    viewer->onXMinAlign();
    EXPECT_NEAR(mm(1).getMinimum().x, 10, 1e-3);
    EXPECT_NEAR(mm(1).getMaximum().x, 20, 1e-3);
    EXPECT_NEAR(mm(1).getMinimum().y, 40, 1e-3);
    EXPECT_NEAR(mm(0).getMinimum().x, 10, 1e-3);  // the reference stays
    EXPECT_NEAR(mm(2).getMinimum().x, 100, 1e-3);  // not selected
    EXPECT_EQ(viewer->undoStack->count(), commands + 1);
    EXPECT_TRUE(viewer->modified);  // an alignment is a change of the plate

    viewer->onYMaxAlign();
    EXPECT_NEAR(mm(1).getMaximum().y, 20, 1e-3);
    viewer->onZCenterAlign();
    EXPECT_NEAR(mm(1).getCenter().z, 10, 1e-3);
}

TEST_F(AlignTest, AGroupAlignsAsAWhole)
{
    place(0, 10, 0, 0);   // the reference, X centre 20
    place(1, -50, 0, 0);  // the group: X -50 to -40 and -30 to -20, centre -35
    place(2, -30, 30, 0);
    select({item(1), item(2)});
    viewer->onGroup();
    QTreeWidgetItem* group = item(1)->parent()->parent();
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->type(), int(TreeItemGroup));
    {
        const QSignalBlocker quiet(tree);  // the reference first, then the group
        tree->clearSelection();
        item(0)->setSelected(true);
        group->setSelected(true);
    }
    viewer->meshChangeSelectedItems();
    ASSERT_EQ(viewer->selectedNode, node(0));
    const int commands = viewer->undoStack->count();
    viewer->onXCenterAlign();
    EXPECT_NEAR(mm(1).getMinimum().x, 5, 1e-3);  // -35 to 20: +55
    EXPECT_NEAR(mm(2).getMinimum().x, 25, 1e-3);
    EXPECT_NEAR(mm(2).getMinimum().y, 30, 1e-3);
    EXPECT_EQ(viewer->undoStack->count(), commands + 2);
}

TEST_F(AlignTest, OneSelectedMeshIsNotEnough)
{
    select({item(0)});
    const struct {
        void (OgreViewer::*slot)();
        const char* title;
    } aligns[] = {{&OgreViewer::onXMinAlign, "Align Meshes on XMin"},
                  {&OgreViewer::onXMaxAlign, "Align Meshes on XMax"},
                  {&OgreViewer::onXCenterAlign, "Align Meshes on XCenter"},
                  {&OgreViewer::onYMinAlign, "Align Meshes on YMin"},
                  {&OgreViewer::onYMaxAlign, "Align Meshes on YMax"},
                  {&OgreViewer::onYCenterAlign, "Align Meshes on YCenter"},
                  {&OgreViewer::onZMinAlign, "Align Meshes on ZMin"},
                  {&OgreViewer::onZMaxAlign, "Align Meshes on ZMax"},
                  {&OgreViewer::onZCenterAlign, "Align Meshes on ZCenter"}};
    const Ogre::Vector3 before = node(0)->getPosition();
    for (const auto& a : aligns) {
        SCOPED_TRACE(a.title);
        ModalAnswerer answerer;
        std::invoke(a.slot, viewer);
        ASSERT_EQ(answerer.boxes.size(), 1u);
        EXPECT_EQ(answerer.boxes[0].title, a.title);
        EXPECT_EQ(answerer.boxes[0].text, "Please select at least 2 meshes before");
    }
    EXPECT_EQ(node(0)->getPosition(), before);
}

TEST_F(AlignTest, DropsOntoTheBedByTheExactTriangles)
{
    place(1, 0, 0, -3);
    select({item(1)});
    viewer->modified = false;
    viewer->onZZeroAlign();
    EXPECT_NEAR(mm(1).getMinimum().z, 0, 1e-3);
    EXPECT_TRUE(viewer->modified);

    // a tetrahedron standing on its tip: its box's corner reaches far lower than any vertex
    const std::string tetra = env.work + "/tetra.stl";
    writeTetraStl(tetra, 10);
    QStringList files = {QString::fromStdString(tetra)};
    viewer->onImport(&files);
    Ogre::ManualObject* t = viewer->meshList.entries.back().instances.at(0);
    Ogre::SceneNode* n = t->getParentSceneNode();
    n->setOrientation(Ogre::Vector3(1, 1, 1).normalisedCopy().getRotationTo(Ogre::Vector3::NEGATIVE_UNIT_Z));
    n->setPosition(n->getPosition().x, n->getPosition().y, 300);
    select({viewer->objectTreeItems.at(t)});
    viewer->onZZeroAlign(false);
    // the box is centred on the node, the tip points up: every vertex lies at least
    // 5 / sqrt(3) mm above the node, the box's lowest corner 5 sqrt(3) mm below it
    EXPECT_NEAR(n->getPosition().z / 10, -5 / std::sqrt(3.0f), 1e-3);
}
