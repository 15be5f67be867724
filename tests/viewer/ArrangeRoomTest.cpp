// The arrangement keeps the meshes on the bed with room for a skirt and a brim, and the
// import placement ends whatever the sizes of the meshes it steps past.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <Ogre.h>

#include <QProgressDialog>

#include "support/ProjectWindowTest.h"
#include "support/ViewerTestTools.h"
#include "viewer/OgreViewer.h"
#include "viewer/tools/ArrangeDialog.h"

namespace {

// World box of a node's mesh, millimetres.
struct FootprintMm {
    float minX, maxX, minY, maxY;
};

class ArrangeRoomTest : public CubeWindowTest {
protected:
    ArrangeRoomTest() : CubeWindowTest("arrange-room") {}

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(CubeWindowTest::SetUp());
        answerer.otherModal = [](QWidget* modal) { return qobject_cast<QProgressDialog*>(modal) != nullptr; };
    }

    Ogre::SceneNode* importCube(float size)
    {
        const std::string path = env.work + "/cube" + std::to_string(counter++) + ".stl";
        writeCubeStl(path, size);
        QStringList files = {QString::fromStdString(path)};
        viewer->onImport(&files);
        return viewer->meshList.entries.back().instances.back()->getParentSceneNode();
    }
    static FootprintMm boxOf(Ogre::SceneNode* node)
    {
        node->_update(true, false);
        const Ogre::AxisAlignedBox b = node->getAttachedObject(0)->getWorldBoundingBox(true);
        return {b.getMinimum().x / 10, b.getMaximum().x / 10, b.getMinimum().y / 10, b.getMaximum().y / 10};
    }
    // Arrange as the user does: the dialog's OK on its defaults, then Yes.
    void arrange()
    {
        answerer.answers = {QMessageBox::Yes};
        viewer->arrangeDialog->onArrange();
    }

    ModalAnswerer answerer;
    int counter = 0;
};

}  // namespace

// Meshes that fit the bed end on it with at least 10 mm to every edge, and apart: the skirt
// (5 mm out, two loops) and the brim (ten loops of 0.4 mm) stay on the bed.
TEST_F(ArrangeRoomTest, ArrangedMeshesKeepRoomForTheSkirtAndTheBrim)
{
    ASSERT_GT(viewer->bed.volumeX, 40.0);
    const float half = float(viewer->bed.volumeX) / 2, halfY = float(viewer->bed.volumeY) / 2;
    struct Case {
        const char* what;
        std::vector<float> sizes;  // cube sides, millimetres
    };
    const Case cases[] = {
        {"four 20 mm cubes on the defaults", {20, 20, 20, 20}},
        {"a big and a small mesh", {half * 2 - 30, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        viewer->clearBed();
        std::vector<Ogre::SceneNode*> nodes;
        for (float size : c.sizes)
            nodes.push_back(importCube(size));
        arrange();
        for (size_t i = 0; i < nodes.size(); ++i) {
            const FootprintMm b = boxOf(nodes[i]);
            EXPECT_GE(b.minX, -half + 10 - 1e-3) << i;
            EXPECT_LE(b.maxX, half - 10 + 1e-3) << i;
            EXPECT_GE(b.minY, -halfY + 10 - 1e-3) << i;
            EXPECT_LE(b.maxY, halfY - 10 + 1e-3) << i;
            for (size_t k = 0; k < i; ++k) {
                const FootprintMm o = boxOf(nodes[k]);
                EXPECT_TRUE(b.maxX < o.minX || o.maxX < b.minX || b.maxY < o.minY || o.maxY < b.minY) << i << " " << k;
            }
        }
    }
}

// A mesh far wider than its neighbour would take a step per half of the neighbour's width,
// and past float precision a step moves nothing: the placement still ends, past the other.
TEST_F(ArrangeRoomTest, ImportPlacementEndsWhateverTheSizes)
{
    Ogre::SceneNode* small = importCube(20);
    const struct {
        const char* what;
        float scale;
    } cases[] = {
        {"10 000 steps of 10 mm", 1000},      // 20 m wide
        {"steps a float cannot take", 1e9f},  // 20 000 km: a 10 mm step is lost in rounding
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Ogre::SceneNode* big = importCube(20);
        big->setScale(c.scale, 1, 1);
        big->setPosition(0, 0, 0);
        viewer->arrangeDialog->importFilesBasicArrange(big, static_cast<Ogre::ManualObject*>(big->getAttachedObject(0)));
        EXPECT_GT(big->getPosition().x, 0.0f);
        if (c.scale < 1e6f) {
            EXPECT_GT(boxOf(big).minX, boxOf(small).maxX);
        }
    }
}
