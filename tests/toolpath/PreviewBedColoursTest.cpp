// The preview's bed as it looks on the screen under its cameras: its own grey with the grid
// standing out, also from straight above, where both lights fall on it at once.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>

#include <Ogre.h>

#include <QImage>
#include <QTabWidget>

#include "tests/toolpath/ToolpathFixtures.h"
#include "viewer/QOgreWidget.h"
#include "viewer/tools/CameraDialog.h"
#include "viewer/tools/OgreBed.h"

using namespace toolpathfixtures;

namespace {

class PreviewBedColoursTest : public ToolpathWindowTest {
protected:
    QImage frame(const std::string& name)
    {
        processEventsFor(50);
        Ogre::RenderWindow* target = preview->ogreWidget->getRenderWindow();
        target->update(false);
        const std::filesystem::path dir = std::filesystem::path(SLICER_BUILD_DIR) / "test-screens";
        std::filesystem::create_directories(dir);
        const std::string file = (dir / (name + ".png")).string();
        target->writeContentsToFile(file);
        target->swapBuffers();
        return QImage(QString::fromStdString(file));
    }
    QPoint project(double xMm, double yMm) const
    {
        Ogre::Camera* camera = preview->cameraDialog->viewport->getCamera();
        const float s = float(preview->sceneScale);
        const Ogre::Vector4 clip = camera->getProjectionMatrix() * camera->getViewMatrix() *
                                   Ogre::Vector4(float(xMm) * s, float(yMm) * s, 0.0f, 1.0f);
        const int w = preview->ogreWidget->width(), h = preview->ogreWidget->height();
        return QPoint(int((clip.x / clip.w + 1.0f) * 0.5f * w), int((1.0f - clip.y / clip.w) * 0.5f * h));
    }
};

TEST_F(PreviewBedColoursTest, GreyBedAndVisibleGridUnderTheCameras)
{
    open(JobShape());  // no bed material named: the preview's default
    window.tabs->addTab(preview, "bed colours");
    window.tabs->setCurrentWidget(preview);
    const OgreBed& bed = preview->bed;
    CameraDialog* cameras = preview->cameraDialog;
    const std::pair<const char*, std::function<void()>> views[] = {
        {"standard", [&] { cameras->onCameraStandard(); }},
        {"top", [&] { cameras->onCameraTop(); }},
    };
    for (const auto& [name, choose] : views) {
        SCOPED_TRACE(name);
        choose();
        const QImage image = frame(std::string("preview-bed-") + name);
        ASSERT_FALSE(image.isNull());
        // the middle of a grid cell near a corner, away from the paths
        const double cellX = -bed.volumeX / 2.0 + bed.gridX * 2.5;
        const double cellY = -bed.volumeY / 2.0 + bed.gridY * 2.5;
        const QPoint inCell = project(cellX, cellY);
        ASSERT_TRUE(image.rect().contains(inCell));
        const QColor plate = image.pixelColor(inCell);
        EXPECT_LT(std::max({plate.red(), plate.green(), plate.blue()}), 235) << plate.name().toStdString();
        EXPECT_GT(std::max({plate.red(), plate.green(), plate.blue()}), 40) << plate.name().toStdString();
        // across the next three grid lines some pixel stands out from the bed (one line alone
        // may sink into the plate far from the camera)
        const QPoint from = project(cellX, cellY), to = project(cellX + bed.gridX * 3.0, cellY);
        int strongest = 0;
        const int steps = std::max(std::abs(to.x() - from.x()), std::abs(to.y() - from.y())) + 1;
        for (int k = 0; k <= steps; ++k) {
            const QPoint p = from + (to - from) * k / steps;
            if (!image.rect().contains(p))
                continue;
            const QColor c = image.pixelColor(p);
            strongest = std::max(strongest, std::abs(c.red() - plate.red()) + std::abs(c.green() - plate.green()) +
                                                std::abs(c.blue() - plate.blue()));
        }
        EXPECT_GE(strongest, 90) << "bed " << plate.name().toStdString();
    }
}

}  // namespace
