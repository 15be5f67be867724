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

class SolidWallScreenTest : public ToolpathWindowTest {};

TEST_F(SolidWallScreenTest, AWideWallFromTheTopShowsItsToolColour)
{
    JobShape shape;
    shape.modelSlices = 5;
    open(shape);
    // every slice's insets become one wall across the bed centre: 60 mm long, a line of 40 mm
    // (a block half as wide)
    for (SliceLayer* slice : job->slices[0]) {
        TravelOrderItem* insets = slice->travelOrder.root().children[0];
        setTour(insets->node.insetTours->front(), {{-30000, 0}, {30000, 0}}, {true});
        insets->node.extruders.perimetersExtruder->front()->lineWidth = 40.0;
    }
    preview->shownItems[3] = false;  // the infill line on top
    window.tabs->addTab(preview, "solid wall");
    window.tabs->setCurrentWidget(preview);
    preview->ToolpathMode = 3;
    preview->ViewerMode = 2;
    build(0, 5);
    ASSERT_EQ(preview->tubeObjects.count("Insets"), 1u);
    preview->cameraDialog->onCameraTop();

    const QImage image = saveWindowPng(&window, "toolpath-solid-wall-top");
    ASSERT_FALSE(image.isNull());
    const QPoint centre = preview->ogreWidget->mapTo(&window, preview->ogreWidget->rect().center());
    ASSERT_TRUE(image.rect().contains(centre));
    Ogre::ColourValue tool;
    preview->getToolColour("T0", tool);
    const QColor pixel = image.pixelColor(centre);
    EXPECT_LE(std::abs(pixel.red() - int(std::lround(tool.r * 255.0f))), 2) << pixel.name().toStdString();
    EXPECT_LE(std::abs(pixel.green() - int(std::lround(tool.g * 255.0f))), 2) << pixel.name().toStdString();
    EXPECT_LE(std::abs(pixel.blue() - int(std::lround(tool.b * 255.0f))), 2) << pixel.name().toStdString();
}

}  // namespace
