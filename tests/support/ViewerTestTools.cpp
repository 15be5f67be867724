/*
 * Supports viewer tests with two kinds of tool: writers of small binary STL models, and helpers
 * that act on a live viewer. The cube writers build one box, writeBoxesStl turns boxes into facets
 * through boxTriangles, and writeTrianglesStl puts the bytes on disk. A test then imports such
 * files with importOntoPlate, grabs a frame with grabViewer, and uses projectToImage to find which
 * pixel a scene point falls on.
 */
#include "support/ViewerTestTools.h"

#include <cstring>
#include <filesystem>
#include <fstream>

#include <Ogre.h>

#include "adaptive/AdaptiveSliceDialog.h"
#include "dialogs/QuickSliceDialog.h"
#include "dialogs/SliceDialog.h"
#include "support/GuiTestEnv.h"
#include "viewer/OgreCommon.h"
#include "viewer/OgreViewer.h"
#include "viewer/QOgreWidget.h"
#include "viewer/tools/CameraDialog.h"

QImage grabViewer(OgreViewer* viewer, const std::string& pngName)
{
    processEventsFor(100);
    // Read the frame from the render window itself: a screen grab would also catch the
    // windows of other tests sharing the display.
    Ogre::RenderWindow* window = viewer->ogreWidget->getRenderWindow();
    // The false keeps Ogre from swapping buffers, so the new frame is saved before swapBuffers
    // shows it.
    window->update(false);
    const std::filesystem::path dir = std::filesystem::path(SLICER_BUILD_DIR) / "test-screens";
    std::filesystem::create_directories(dir);
    const std::string file = (dir / (pngName + ".png")).string();
    window->writeContentsToFile(file);
    window->swapBuffers();
    // QImage is null when the PNG can't be loaded. isUniform counts a null image as uniform, so a
    // check that something was drawn fails instead of reading pixels.
    return QImage(QString::fromStdString(file));
}

QPoint projectToImage(OgreViewer* viewer, float x, float y, float z)
{
    Ogre::Camera* camera = viewer->cameraDialog->viewport->getCamera();
    const Ogre::Vector4 clip =
        camera->getProjectionMatrix() * camera->getViewMatrix() * Ogre::Vector4(x, y, z, 1.0f);
    // Dividing by w gives coordinates from -1 to 1 for points in view.
    const float nx = clip.x / clip.w;
    const float ny = clip.y / clip.w;
    const int w = viewer->ogreWidget->width();
    const int h = viewer->ogreWidget->height();
    // Image rows grow downwards, so y is flipped. In an 800 x 600 widget, nx = 0.5 and ny = 0.5
    // give the pixel (600, 150).
    return QPoint(int((nx + 1.0f) * 0.5f * w), int((1.0f - ny) * 0.5f * h));
}

bool isUniform(const QImage& image)
{
    if (image.isNull())
        return true;
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != first)
                return false;
    return true;
}

void writeTrianglesStl(const std::string& path, const std::vector<StlTriangle>& triangles, const char* title)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    char header[80] = {};
    // At most 79 characters are copied, so the zeroed last byte stays and a longer title is cut.
    std::strncpy(header, title, sizeof header - 1);
    out.write(header, 80);
    const uint32_t count = uint32_t(triangles.size());
    // The count must equal the facets that follow. A facet takes 12 + 36 + 2 = 50 bytes, so a
    // 12-facet cube file has 80 + 4 + 600 = 684 bytes.
    out.write(reinterpret_cast<const char*>(&count), 4);
    for (const auto& triangle : triangles) {
        // The normal is left at zero, so only the order of the corners tells which side is
        // outside.
        const float normal[3] = {0, 0, 0};
        out.write(reinterpret_cast<const char*>(normal), 12);
        for (const auto& corner : triangle)
            out.write(reinterpret_cast<const char*>(corner.data()), 12);
        const uint16_t attributes = 0;
        out.write(reinterpret_cast<const char*>(&attributes), 2);
    }
}

std::vector<StlTriangle> boxTriangles(const std::array<float, 6>& b)
{
    // Indices into v, where 0 to 3 go round the box at b[2] and 4 to 7 lie above them at b[5]. The
    // order makes normals point outwards: {0, 2, 1} on a unit box gives (0, 0, -1), downwards.
    // This holds while the first three values of b are the lower ones.
    const int f[12][3] = {{0, 2, 1}, {0, 3, 2}, {4, 5, 6}, {4, 6, 7}, {0, 1, 5}, {0, 5, 4},
                          {1, 2, 6}, {1, 6, 5}, {2, 3, 7}, {2, 7, 6}, {3, 0, 4}, {3, 4, 7}};
    const std::array<float, 3> v[8] = {{b[0], b[1], b[2]}, {b[3], b[1], b[2]}, {b[3], b[4], b[2]},
                                       {b[0], b[4], b[2]}, {b[0], b[1], b[5]}, {b[3], b[1], b[5]},
                                       {b[3], b[4], b[5]}, {b[0], b[4], b[5]}};
    std::vector<StlTriangle> triangles;
    for (const auto& face : f)
        triangles.push_back({v[face[0]], v[face[1]], v[face[2]]});
    return triangles;
}

void writeBoxesStl(const std::string& path, const std::vector<std::array<float, 6>>& boxes, const char* title)
{
    std::vector<StlTriangle> triangles;
    for (const auto& box : boxes) {
        const auto faces = boxTriangles(box);
        triangles.insert(triangles.end(), faces.begin(), faces.end());
    }
    writeTrianglesStl(path, triangles, title);
}

void writeCubeStl(const std::string& path, float s)
{
    writeBoxesStl(path, {{0, 0, 0, s, s, s}}, "cube");
}

void writeCubeStlAt(const std::string& path, float s, float x, float y, float z)
{
    writeBoxesStl(path, {{x, y, z, x + s, y + s, z + s}}, "cube");
}

std::vector<Ogre::SceneNode*> importOntoPlate(OgreViewer* viewer, const QStringList& files, const QStringList& sha1s,
                                              const std::vector<qulonglong>& sizes, bool arrange)
{
    // importFiles also fills these lists of objects, keys and fixes, but callers get only the
    // nodes.
    std::vector<Ogre::ManualObject*> objects;
    std::vector<Ogre::SceneNode*> nodes;
    std::vector<OgreViewer::InstanceKey> keys;
    OgreViewer::Fixes<QString> fileFixes, sha1Fixes;
    OgreViewer::Fixes<qulonglong> sizeFixes;
    viewer->importFiles(files, sha1s, sizes, objects, nodes, keys, arrange, fileFixes, sha1Fixes, sizeFixes, true,
                        nullptr);
    return nodes;
}

void forgetSlicerDialogEdits(OgreViewer* viewer)
{
    if (QuickSliceDialog* quick = viewer->quickSliceDialog.existing())
        quick->setModified(false);
    if (SliceDialog* detailed = viewer->sliceDialog.existing())
        detailed->setModified(false);
    if (AdaptiveSliceDialog* adaptive = viewer->adaptiveSliceDialog.existing())
        adaptive->setModified(false);
}
