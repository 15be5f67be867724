// Solid blocks on the screen: a wide wall seen from the top camera shows its tool colour.
#include <cstdlib>
#include <string>

#include <Ogre.h>

#include <QImage>
#include <QTabWidget>

#include "support/GuiTestEnv.h"
#include "tests/toolpath/ToolpathFixtures.h"
#include "viewer/QOgreWidget.h"
#include "viewer/tools/CameraDialog.h"

using namespace toolpathfixtures;

namespace {

// Opens a wide wall in the preview, turns the camera to the top and compares the pixel in the
// middle of the view with the colour the preview gives for tool T0.
class SolidWallScreenTest : public ToolpathWindowTest {};

TEST_F(SolidWallScreenTest, AWideWallFromTheTopShowsItsToolColour)
{
    openWideWall("solid wall", 2);
    ASSERT_EQ(preview->tubeObjects.count("Insets"), 1u);
    preview->cameraDialog->onCameraTop();

    const QImage image = saveWindowPng(&window, "toolpath-solid-wall-top");
    ASSERT_FALSE(image.isNull());
    // The image covers the whole window, so the view's centre is mapped into window coordinates
    // first.
    const QPoint centre = preview->ogreWidget->mapTo(&window, preview->ogreWidget->rect().center());
    ASSERT_TRUE(image.rect().contains(centre));
    Ogre::ColourValue tool;
    preview->getToolColour("T0", tool);
    const QColor pixel = image.pixelColor(centre);
    // Ogre's channels run from 0 to 1 and are scaled to 255: a channel of 0.5 becomes 128, and
    // pixels from 126 to 130 pass.
    EXPECT_LE(std::abs(pixel.red() - int(std::lround(tool.r * 255.0f))), 2) << pixel.name().toStdString();
    EXPECT_LE(std::abs(pixel.green() - int(std::lround(tool.g * 255.0f))), 2) << pixel.name().toStdString();
    EXPECT_LE(std::abs(pixel.blue() - int(std::lround(tool.b * 255.0f))), 2) << pixel.name().toStdString();
}

}  // namespace
