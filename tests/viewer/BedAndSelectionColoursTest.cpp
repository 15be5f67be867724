// The plate as it looks on the screen under each camera of the camera dialog: the bed
// keeps its colour and its grid, a selected mesh stays red.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <Ogre.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>

#include "support/ProjectWindowTest.h"
#include "viewer/QOgreWidget.h"
#include "viewer/tools/CameraDialog.h"
#include "viewer/tools/OgreBed.h"

namespace {

class BedAndSelectionColoursTest : public ProjectWindowTest {
protected:
    BedAndSelectionColoursTest() : ProjectWindowTest("bedandselectioncolours") {}

    // A sum of the three channels' differences.
    static int distance(const QColor& a, const QColor& b)
    {
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
    }
};

TEST_F(BedAndSelectionColoursTest, BedGridAndSelectionUnderEveryCamera)
{
    writeCubeStl(env.work + "/cube.stl", 20.0f);
    const std::vector<Ogre::SceneNode*> nodes =
        importOntoPlate(viewer, {QString::fromStdString(env.work + "/cube.stl")});
    ASSERT_EQ(nodes.size(), 1u);
    Ogre::SceneNode* cube = nodes[0];
    const float scale = float(viewer->sceneScale);
    const OgreBed& bed = viewer->bed;
    ASSERT_GT(bed.gridX, 0.0);

    struct Camera {
        const char* name;
        std::function<void()> choose;
        bool seesBedFromAbove;  // the front and side cameras look along the bed
    };
    CameraDialog* cameras = viewer->cameraDialog;
    const Camera views[] = {
        {"standard", [&] { cameras->onCameraStandard(); }, true},
        {"top", [&] { cameras->onCameraTop(); }, true},
        {"front", [&] { cameras->onCameraFront(); }, false},
        {"side", [&] { cameras->onCameraSide(); }, false},
    };
    bool selected = false;
    for (const Camera& view : views) {
        SCOPED_TRACE(view.name);
        view.choose();
        processEventsFor(50);
        cube->_update(true, false);
        const Ogre::AxisAlignedBox box = cube->_getWorldAABB();
        if (!selected) {
            // a double click on the cube, as a user selects it
            const QPoint at = projectToImage(viewer, box.getCenter().x, box.getCenter().y, box.getMaximum().z);
            QMouseEvent click(QEvent::MouseButtonDblClick, at, viewer->ogreWidget->mapToGlobal(at), Qt::LeftButton,
                              Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(viewer->ogreWidget, &click);
            ASSERT_EQ(viewer->selectedNode, cube);
            selected = true;
        }
        const QImage frame = grabViewer(viewer, std::string("plate-colours-") + view.name);
        ASSERT_FALSE(frame.isNull());

        // the selected cube: red, not orange or white, on the face turned most to the camera
        // (its middle, off the edges that the selection box draws)
        const Ogre::Vector3 eye = viewer->cameraDialog->viewport->getCamera()->getDerivedPosition();
        const Ogre::Vector3 c = box.getCenter(), half = box.getHalfSize();
        const Ogre::Vector3 normals[] = {Ogre::Vector3::UNIT_Z, Ogre::Vector3::UNIT_X, Ogre::Vector3::NEGATIVE_UNIT_X,
                                         Ogre::Vector3::UNIT_Y, Ogre::Vector3::NEGATIVE_UNIT_Y};
        Ogre::Vector3 face = c + half * Ogre::Vector3::UNIT_Z;
        float best = -2.0f;
        for (const Ogre::Vector3& n : normals) {
            const Ogre::Vector3 centre = c + half * n;
            const float facing = n.dotProduct((eye - centre).normalisedCopy());
            if (facing > best) {
                best = facing;
                face = centre;
            }
        }
        const QPoint middle = projectToImage(viewer, face.x, face.y, face.z);
        ASSERT_TRUE(frame.rect().contains(middle));
        const QColor red = frame.pixelColor(middle);
        EXPECT_GE(red.red(), 120) << red.name().toStdString();
        EXPECT_LE(red.green(), red.red() * 2 / 5) << red.name().toStdString();
        EXPECT_LE(red.blue(), red.red() * 2 / 5) << red.name().toStdString();

        if (!view.seesBedFromAbove)
            continue;
        // a grid cell away from the cube, the bed's own colour in its middle
        const double cellX = -bed.volumeX / 2.0 + bed.gridX * 2.5;
        const double cellY = -bed.volumeY / 2.0 + bed.gridY * 2.5;
        const QPoint inCell = projectToImage(viewer, float(cellX) * scale, float(cellY) * scale, 0.0f);
        ASSERT_TRUE(frame.rect().contains(inCell));
        const QColor plate = frame.pixelColor(inCell);
        EXPECT_LT(std::max({plate.red(), plate.green(), plate.blue()}), 235) << plate.name().toStdString();
        EXPECT_GT(std::max({plate.red(), plate.green(), plate.blue()}), 40) << plate.name().toStdString();
        // across the next three grid lines some pixel stands out from the bed (one line alone
        // may sink into the plate far from the camera)
        const QPoint from = projectToImage(viewer, float(cellX) * scale, float(cellY) * scale, 0.0f);
        const QPoint to = projectToImage(viewer, float(cellX + bed.gridX * 3.0) * scale, float(cellY) * scale, 0.0f);
        int strongest = 0;
        const int steps = std::max(std::abs(to.x() - from.x()), std::abs(to.y() - from.y())) + 1;
        for (int k = 0; k <= steps; ++k) {
            const QPoint p = from + (to - from) * k / steps;
            if (frame.rect().contains(p))
                strongest = std::max(strongest, distance(frame.pixelColor(p), plate));
        }
        EXPECT_GE(strongest, 90) << "bed " << plate.name().toStdString();
    }
}

}  // namespace
