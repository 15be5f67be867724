/*
 * Checks the adaptive dialog's face and range displays in the Ogre scene, and its window that
 * lists the ranges. A test first puts cubes on the plate, then builds a computed mapping from the
 * viewer's mesh list and hands it to the dialog, in that order, because the mapping copies its
 * triangles from the meshes on the plate. Displays are switched through the check boxes or by
 * calling the slots, and the results are read back from the scene by object name. The names carry
 * the mesh, instance and range numbers, which ties each object to one mapping entry. The last test
 * renders the window and compares pixels.
 */
#include <gtest/gtest.h>

#include <Ogre.h>

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>

#include "adaptive/AdaptiveRangeDialog.h"
#include "adaptive/AdaptiveTestFixture.h"
#include "adaptive/FaceMapping.h"
#include "geometry/MeshModel.h"
#include "support/HeadlessOgre.h"
#include "support/LogCapture.h"
#include "support/ViewerTestTools.h"
#include "viewer/tools/CameraDialog.h"
#include "viewer/tools/MaterialDialog.h"

using namespace adaptivetest;

namespace {

// A 10 mm cube on the plate (two instances when asked), and a face mapping of its
// instances: top and bottom ranges given, or one 0 to 90 each at 0.2 mm, first layer 0.3.
class AdaptiveDisplaysTest : public AdaptiveWindowTest {
protected:
    AdaptiveDisplaysTest() : AdaptiveWindowTest("adaptive-displays") {}

    // Importing the same path several times gives one mesh with several instances, so the second
    // cube is instance 1 of mesh 0. A failed ASSERT leaves just this function, hence the
    // ASSERT_NO_FATAL_FAILURE around the calls.
    void importCubes(int count)
    {
        const std::string path = env.work + "/cube.stl";
        writeCubeStl(path, 10.0f);
        QStringList files;
        for (int k = 0; k < count; ++k)
            files << QString::fromStdString(path);
        nodes = importOntoPlate(viewer, files);
        ASSERT_EQ(nodes.size(), size_t(count));
    }

    // Makes one entry per instance, ordered by mesh and then by instance. The checks in here do
    // not stop the caller, so a mapping is returned even when compute() fails.
    std::unique_ptr<FaceMapping> mapping(std::vector<SlopeRange> top = {{0, 90, 0.2}},
                                         std::vector<SlopeRange> bottom = {{0, 90, 0.2}})
    {
        std::vector<FaceMappingEntry> entries;
        const auto& meshes = viewer->meshList.entries;
        for (size_t m = 0; m < meshes.size(); ++m)
            for (size_t i = 0; i < meshes[m].instances.size(); ++i) {
                FaceMappingEntry entry;
                entry.meshIndex = uint32_t(m);
                entry.instanceIndex = uint32_t(i);
                // the mesh standing on the bed: its lowest point at z = 0
                auto placed = std::make_unique<MeshModel>();
                // Starts above any real coordinate, so the first triangle replaces it. A mesh
                // running from z = -5 to 5 gives low = -5 and is shifted to 0 to 10.
                double low = 1e300;
                for (const MeshTriangle& t : meshes[m].mesh->triangles)
                    low = std::min({low, t.z0, t.z1, t.z2});
                // Each triangle is taken by value, so the shift leaves the plate's own mesh as it
                // was. Order and count stay the same as in that mesh.
                for (MeshTriangle t : meshes[m].mesh->triangles) {
                    t.z0 -= low;
                    t.z1 -= low;
                    t.z2 -= low;
                    placed->triangles.push_back(t);
                }
                entry.triangles = std::move(placed);
                entry.topRanges = top;
                entry.bottomRanges = bottom;
                entry.firstLayer = std::make_unique<SlopeRange>(SlopeRange{0.0, 0.3, 0.3});
                entries.push_back(std::move(entry));
            }
        auto made = std::make_unique<FaceMapping>(std::move(entries));
        const bool computed = made->compute();
        EXPECT_TRUE(computed);
        return made;
    }

    Ogre::SceneManager* scene() { return viewer->sceneManager; }

    // Filled by importCubes in import order: nodes[0] carries the objects of instance 0, nodes[1]
    // those of instance 1.
    std::vector<Ogre::SceneNode*> nodes;
};

// The vertices of a display object whose normal points along `z` (+1 up, -1 down, 0 wall).
std::vector<SectionVertex> verticesFacing(Ogre::ManualObject* object, int z)
{
    std::vector<SectionVertex> out;
    // Just the z component is compared, so z = 0 picks walls facing any side. A 45 degree slope
    // has a normal z near 0.707 and matches none of the three values.
    for (const SectionVertex& v : readSectionVertices(object))
        if (std::abs(v.normal.z - float(z)) < 1e-3f)
            out.push_back(v);
    return out;
}

void expectColours(const std::vector<SectionVertex>& vertices, Ogre::ColourValue expected, const char* what)
{
    // An empty list would pass the loop without checking anything, so it counts as a failure.
    ASSERT_FALSE(vertices.empty()) << what;
    for (const SectionVertex& v : vertices) {
        ASSERT_TRUE(v.hasColour) << what;
        // One step of an 8-bit channel, about 0.004, is allowed for colours that were packed into
        // bytes.
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR(v.colour.ptr()[k], expected.ptr()[k], 1.0f / 255.0f) << what << " component " << k;
    }
}

// Follows one display from no mapping, through on and off, to the clearing done when the dialog is
// hidden.
TEST_F(AdaptiveDisplaysTest, TogglesBuildOneSetAndClearIt)
{
    ASSERT_NO_FATAL_FAILURE(importCubes(1));
    // without a mapping nothing is made
    dialog->ui.DebugTopFaces->setChecked(true);
    EXPECT_TRUE(dialog->topFacesObjects.empty());
    EXPECT_FALSE(scene()->hasManualObject("adaptativeTopFaces_0_0"));
    dialog->ui.DebugTopFaces->setChecked(false);

    // The box was switched off again before this, because setChecked emits nothing when the state
    // does not change, and the next call would then build nothing.
    dialog->setFaceMapping(mapping());
    dialog->ui.DebugTopFaces->setChecked(true);
    ASSERT_EQ(dialog->topFacesObjects.size(), 1u);
    ASSERT_TRUE(scene()->hasManualObject("adaptativeTopFaces_0_0"));
    Ogre::ManualObject* object = scene()->getManualObject("adaptativeTopFaces_0_0");
    EXPECT_EQ(object->getRenderQueueGroup(), 102);
    EXPECT_EQ(object->getQueryFlags(), 16u);
    EXPECT_EQ(object->getParentSceneNode(), nodes[0]);
    EXPECT_EQ(viewer->objectMaterials[object], "Voxel/Default");
    EXPECT_EQ(object->getSections()[0]->getMaterialName(), "Voxel/Default");
    EXPECT_EQ(readSectionVertices(object).size(), 6u);  // the two top triangles

    dialog->ui.DebugTopFaces->setChecked(false);
    EXPECT_TRUE(dialog->topFacesObjects.empty());
    EXPECT_FALSE(scene()->hasManualObject("adaptativeTopFaces_0_0"));
    // The object has left the scene by now. Its address serves as a lookup key here and must not
    // be dereferenced.
    EXPECT_EQ(viewer->objectMaterials.count(object), 0u);
    // Going on, off and on again would fail if an old object stayed behind, since Ogre refuses a
    // second manual object of the same name.
    dialog->ui.DebugTopFaces->setChecked(true);
    dialog->ui.DebugTopFaces->setChecked(false);
    dialog->ui.DebugTopFaces->setChecked(true);
    EXPECT_EQ(dialog->topFacesObjects.size(), 1u);

    dialog->ui.DebugBottomFaces->setChecked(true);
    dialog->ui.DebugTopRanges->setChecked(true);
    dialog->ui.DebugBottomRanges->setChecked(true);
    EXPECT_TRUE(scene()->hasManualObject("adaptativeBottomFaces_0_0"));
    EXPECT_TRUE(scene()->hasManualObject("adaptativeTopRange_0_0_0"));
    EXPECT_TRUE(scene()->hasManualObject("adaptativeBottomRange_0_0_0"));
    // hiding the dialog clears every display
    dialog->show();
    // The dialog has to be shown first, as Qt sends no hide event to a widget that is not visible.
    dialog->hide();
    EXPECT_TRUE(dialog->topFacesObjects.empty());
    EXPECT_TRUE(dialog->bottomRangesObjects.empty());
    EXPECT_FALSE(scene()->hasManualObject("adaptativeBottomRange_0_0_0"));
}

// Uses seven ranges so that range number 6, the first one above 0 that is both even and a multiple
// of 3, exists.
TEST_F(AdaptiveDisplaysTest, ColoursFollowTheSlopeAndTheRange)
{
    ASSERT_NO_FATAL_FAILURE(importCubes(1));
    // seven top ranges holding the flat top faces each
    dialog->setFaceMapping(mapping(std::vector<SlopeRange>(7, SlopeRange{0, 90, 0.2})));
    // The slots are called directly with 2, the value of Qt::Checked; 0 stands for unchecked.
    dialog->onDebugTopFaces(2);
    dialog->onDebugBottomFaces(2);
    dialog->onDebugTopRanges(2);
    expectColours(verticesFacing(scene()->getManualObject("adaptativeTopFaces_0_0"), 1), Ogre::ColourValue(0, 0, 1, 1), "flat top");
    Ogre::ManualObject* bottom = scene()->getManualObject("adaptativeBottomFaces_0_0");
    // The bottom display also holds the walls, since their 90 degrees still lie in the 0 to 90
    // range. They are told apart by their normals.
    expectColours(verticesFacing(bottom, -1), Ogre::ColourValue(1, 0, 0, 1), "flat bottom");
    expectColours(verticesFacing(bottom, 0), Ogre::ColourValue(0, 0, 0, 1), "wall");
    // range k adds red when even, green when a multiple of 3; sums are held at 1
    const struct {
        int k;
        Ogre::ColourValue colour;
    } ranges[] = {{1, Ogre::ColourValue(0, 0, 1, 1)},
                  {2, Ogre::ColourValue(1, 0, 1, 1)},
                  {3, Ogre::ColourValue(0, 1, 1, 1)},
                  {6, Ogre::ColourValue(1, 1, 1, 1)}};
    // Each range starts from blue: 1 stays blue, 2 gains red, 3 gains green, and 6 gains both and
    // ends up white.
    for (const auto& r : ranges) {
        const std::string name = "adaptativeTopRange_0_0_" + std::to_string(r.k);
        ASSERT_TRUE(scene()->hasManualObject(name));
        expectColours(readSectionVertices(scene()->getManualObject(name)), r.colour, name.c_str());
    }
}

// Covers objects moving with their instance, two dialogs displaying on one scene, and a plate that
// changed after the mapping was made.
TEST_F(AdaptiveDisplaysTest, ObjectsFollowTheInstanceAndSkipAChangedPlate)
{
    ASSERT_NO_FATAL_FAILURE(importCubes(2));
    dialog->setFaceMapping(mapping());
    dialog->onDebugTopFaces(2);
    ASSERT_EQ(dialog->topFacesObjects.size(), 2u);
    Ogre::ManualObject* second = scene()->getManualObject("adaptativeTopFaces_0_1");
    nodes[1]->setPosition(nodes[1]->getPosition() + Ogre::Vector3(50, 0, 0));
    // No frame is drawn between the move and the check, so the node's derived position has to be
    // brought up to date by hand.
    nodes[1]->_update(true, false);
    EXPECT_NEAR(second->getWorldBoundingBox(true).getCenter().x, nodes[1]->_getDerivedPosition().x, 1e-2);

    // a read-only dialog on the same plate builds beside this one
    AdaptiveSliceDialog* copy = makeDialog(true);
    copy->setFaceMapping(mapping());
    // Both dialogs build for the same instances in one scene, so equal names would make Ogre
    // throw. The read-only dialog therefore adds a suffix.
    EXPECT_NO_THROW(copy->onDebugTopFaces(2));
    ASSERT_EQ(copy->topFacesObjects.size(), 2u);
    EXPECT_NE(copy->topFacesObjects[0]->getName(), "adaptativeTopFaces_0_0");
    // rfind with position 0 looks at the start of the name only, so this is a starts-with test.
    EXPECT_EQ(copy->topFacesObjects[0]->getName().rfind("adaptativeTopFaces_0_0_readOnly", 0), 0u);
    EXPECT_EQ(dialog->topFacesObjects.size(), 2u);
    delete copy;
    EXPECT_EQ(dialog->topFacesObjects.size(), 2u);
    EXPECT_TRUE(scene()->hasManualObject("adaptativeTopFaces_0_0"));

    // the second instance removed: its entry is skipped
    dialog->onDebugTopFaces(0);
    // The displays were cleared first because their objects hang on the node that goes away here.
    // The mapping keeps both entries, and entry 1 now names an instance that the plate lacks.
    viewer->onDeleteHelper(nodes[1]);
    LogCapture capture;
    dialog->onDebugTopFaces(2);
    dialog->onDebugTopRanges(2);
    const std::string out = capture.text();
    EXPECT_NE(out.find("no longer matches the plate"), std::string::npos) << out;
    EXPECT_TRUE(scene()->hasManualObject("adaptativeTopFaces_0_0"));
    EXPECT_FALSE(scene()->hasManualObject("adaptativeTopFaces_0_1"));
    EXPECT_FALSE(scene()->hasManualObject("adaptativeTopRange_0_1_0"));

    // a mesh with fewer triangles than mapped: skipped, nothing read past its end
    dialog->onDebugTopFaces(0);
    // Instance 0 is still on the plate, so the empty result below comes from the triangle count
    // alone.
    viewer->meshList.entries[0].mesh->triangles.resize(4);
    dialog->onDebugTopFaces(2);
    EXPECT_TRUE(dialog->topFacesObjects.empty());
}

// Goes through the overview window from the mesh list to the ranges of one mesh, the box drawn for
// a picked range, and that box's material.
TEST_F(AdaptiveDisplaysTest, OverviewListsInstancesAndRanges)
{
    ASSERT_NO_FATAL_FAILURE(importCubes(2));
    // without a mapping the window stays hidden
    dialog->onShowRanges(2);
    EXPECT_FALSE(dialog->rangeDialog->isVisible());

    dialog->setFaceMapping(mapping());
    const Ui_rangeDialog& form = dialog->rangeUi;
    EXPECT_EQ(dialog->rangeDialog->objectName(), "rangeDialog");
    EXPECT_EQ(dialog->rangeDialog->windowTitle(), "Show Ranges");
    // With a mapping, even 0 opens the window and lists the entries. The range table stays empty
    // because no mesh row has been picked.
    dialog->onShowRanges(0);
    EXPECT_TRUE(dialog->rangeDialog->isVisible());
    ASSERT_EQ(form.tableMeshes->rowCount(), 2);
    EXPECT_EQ(cellText(form.tableMeshes, 0, 0), "Mesh_0");
    // Rows are numbered by mapping entry, not by mesh: both cubes share mesh 0.
    EXPECT_EQ(cellText(form.tableMeshes, 1, 0), "Mesh_1");
    EXPECT_EQ(form.tableRanges->rowCount(), 0);

    dialog->onShowRanges(2);  // no row chosen: the first entry
    EXPECT_EQ(form.tableMeshes->currentRow(), 0);
    const std::vector<AdaptiveLayerRange>& layers = dialog->faceMapping->results[0].layerRanges;
    ASSERT_EQ(form.tableRanges->rowCount(), int(layers.size()));
    // Row 1 is picked further down, so at least two ranges are needed.
    ASSERT_GE(layers.size(), 2u);
    EXPECT_EQ(cellText(form.tableRanges, 0, 3), "Yes");  // the first layer
    EXPECT_EQ(cellText(form.tableRanges, 0, 4), "0");
    int bottomRow = -1;
    for (size_t j = 0; j < layers.size(); ++j) {
        // Six significant digits hide rounding noise: 0.3 + 0.2 reads 0.5 whatever its last bits
        // are.
        EXPECT_EQ(cellText(form.tableRanges, int(j), 0), QString::number(layers[j].zFrom, 'g', 6));
        if (layers[j].source == LayerRangeSource::Bottom)
            bottomRow = int(j);
    }
    ASSERT_GE(bottomRow, 0);
    EXPECT_EQ(cellText(form.tableRanges, bottomRow, 3), "No");

    // a picked range is one box; each clicked material redraws it, Cancel restores
    const std::string earlier = dialog->rangeMaterial();
    form.tableRanges->setCurrentCell(1, 0);
    ASSERT_EQ(viewer->layerRangeObjects.size(), 1);
    EXPECT_EQ(viewer->layerRangeObjects[0]->getSections()[0]->getMaterialName(), earlier);
    saveWindowPng(dialog->rangeDialog, "adaptive-range-overview");
    grabViewer(viewer, "adaptive-range-box");
    emit form.setRangeMaterial->clicked();
    EXPECT_TRUE(dialog->materialDialog->isVisible());
    QListWidget* list = dialog->materialDialog->materialListWidget;
    int clicked = 0;
    for (int row = 0; row < list->count() && clicked < 2; ++row) {
        const QString name = list->item(row)->text();
        if (name != "BaseWhite" && name != "Voxel/Default")
            continue;
        // The signal is emitted by hand, as a click would do. The count must stay at 1, because
        // the new box replaces the old one.
        emit dialog->materialDialog->itemClicked(list->item(row));
        ASSERT_EQ(viewer->layerRangeObjects.size(), 1);
        EXPECT_EQ(QString::fromStdString(viewer->layerRangeObjects[0]->getSections()[0]->getMaterialName()), name);
        ++clicked;
    }
    // Without this count, a list lacking either material would skip the checks in the loop
    // unnoticed.
    EXPECT_EQ(clicked, 2);
    // Cancel goes back to the material from before the dialog opened, not to the one clicked
    // before last.
    dialog->materialDialog->onCancel();
    EXPECT_EQ(dialog->rangeMaterial(), earlier);
    ASSERT_EQ(viewer->layerRangeObjects.size(), 1);
    EXPECT_EQ(viewer->layerRangeObjects[0]->getSections()[0]->getMaterialName(), earlier);

    // OK of the overview removes the box
    dialog->rangeDialog->accept();
    EXPECT_TRUE(viewer->layerRangeObjects.isEmpty());
}

// Reads the render window; runs alone with the other screen tests.
class AdaptiveDisplaysScreenTest : public AdaptiveDisplaysTest {};

// Compares the same pixel above the cube's centre with the display off and on, seen from the top.
TEST_F(AdaptiveDisplaysScreenTest, TopFacesDrawOverTheSolidMesh)
{
    ASSERT_NO_FATAL_FAILURE(importCubes(1));
    ASSERT_NE(viewer->cameraDialog, nullptr);
    viewer->cameraDialog->onCameraTop();
    dialog->setFaceMapping(mapping());
    const Ogre::Vector3 centre = nodes[0]->_getDerivedPosition();
    // Must be grabbed before the display is switched on, as it is the reference for the pixel
    // check.
    const QImage off = grabViewer(viewer, "adaptive-top-faces-off");
    const QPoint at = projectToImage(viewer, centre.x, centre.y, centre.z + 50.0f);
    ASSERT_TRUE(off.rect().contains(at));
    dialog->onDebugTopFaces(2);
    const QImage on = grabViewer(viewer, "adaptive-top-faces");
    const QColor shown = on.pixelColor(at);
    const QColor before = off.pixelColor(at);
    // A lead of 40 out of 255 leaves room for shading: a grey pixel fails, while one with blue 200
    // and red and green 90 passes.
    EXPECT_GT(shown.blue(), shown.red() + 40) << shown.name().toStdString();
    EXPECT_GT(shown.blue(), shown.green() + 40) << shown.name().toStdString();
    // The pixel must not look blue beforehand, or the check above would prove nothing about the
    // display.
    EXPECT_FALSE(before.blue() > before.red() + 40 && before.blue() > before.green() + 40)
        << before.name().toStdString();
    // The remaining displays are just saved as pictures, without checks. Each is switched off
    // before the next so that a picture shows one display.
    dialog->onDebugTopFaces(0);
    dialog->onDebugBottomFaces(2);
    grabViewer(viewer, "adaptive-bottom-faces");
    dialog->onDebugBottomFaces(0);
    dialog->onDebugTopRanges(2);
    grabViewer(viewer, "adaptive-top-ranges");
    dialog->onDebugTopRanges(0);
    dialog->onDebugBottomRanges(2);
    grabViewer(viewer, "adaptive-bottom-ranges");
}

}  // namespace
