// The bed of the plate and the toolpath views: the rebuild from the bed dialog, the bed
// model, the outline for the slicers, the number check and the printer profiles.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>

#include <Ogre.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMetaMethod>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>

#include "app/SlicerMain.h"
#include "geometry/MeshModel.h"
#include "fuzz/HostileMeshFiles.h"
#include "store/StoreFixtures.h"
#include "support/GuiTestEnv.h"
#include "support/LogCapture.h"
#include "support/ViewerTestTools.h"
#include "toolpath/OgrePathViewer.h"
#include "viewer/OgreViewer.h"
#include "viewer/tools/BedParametersDialog.h"
#include "viewer/tools/CameraDialog.h"
#include "viewer/tools/Gizmo.h"
#include "viewer/tools/MaterialDialog.h"

namespace bedtest {

// Checks the bed dialog from its fields to the scene: a test fills the fields, onBedParameters()
// hands them to the bed of the dialog's view, and the rebuilt Ogre objects, the bed's numbers and
// the fields are read back. Tests that need a scene build a main window, add a view to it and
// close that view before the window goes; the outline, number check and profile tests use a dialog
// without a view. Three scales meet here: the fields hold millimetres, the scene 10 units per
// millimetre, and the outline for the slicers 1000 per millimetre.
class BedParametersTest : public testing::Test {
protected:
    // Runs ahead of the test body, so the database file is in the work directory before any window
    // is built.
    void SetUp() override { writeVersionOnlyDatabase(env.work + "/Core.db", "R1_1_0"); }

    // Enters the view in the window's list and makes it the current tab. The counter in the name
    // keeps two views of one test apart. The caller gives the view back through close().
    OgreViewer* addViewer(SlicerMain& window)
    {
        const std::string e;
        auto* viewer = new OgreViewer(&window.database, e, e, e, e, e, e, e, e, e, e, e, e, e, e, e, {},
                                      window.ogreCommon, "OgreViewer_bed" + std::to_string(++made),
                                      window.statusBar(), window.preferencesDialog, &window);
        viewer->slicerMain = &window;
        window.viewers.append(viewer);
        window.tabs->setCurrentIndex(window.tabs->addTab(viewer, "Project: untitled"));
        return viewer;
    }
    // Expects the view in the first tab. removeTab() only takes the page out and does not delete
    // it, so the view is deleted here, while the window and what it lent to the view still exist.
    void close(SlicerMain& window, OgreViewer* viewer)
    {
        window.tabs->removeTab(0);
        delete viewer;
    }
    // Types the bed fields of the dialog.
    static void type(BedParametersDialog* dialog, const char* x, const char* y, int shape)
    {
        // Setting the fields leaves the bed as it is until onBedParameters() runs;
        // getBedPolygons() sees the new text at once. Shape 0 is the rectangle, 1 the circle, 2
        // the hexagon.
        dialog->ui.maxX->setText(x);
        dialog->ui.maxY->setText(y);
        dialog->ui.bedShapeType->setCurrentIndex(shape);
    }

    // The object's own box in scene units, without the transform of its node.
    static Ogre::Vector3 sizeOf(const Ogre::MovableObject* object) { return object->getBoundingBox().getSize(); }

    // The radius of a regular polygon object: the box's half width.
    static float radiusOf(const Ogre::MovableObject* object) { return sizeOf(object).x * 0.5f; }

    // The lines `run` logs, each followed by a line feed.
    static std::string logged(const std::function<void()>& run)
    {
        // The capture lives just as long as this call, so lines logged earlier or later stay out
        // of the text.
        LogCapture capture;
        run();
        return capture.text();
    }

    // A member, so it exists before SetUp() writes into its work directory.
    GuiTestEnv env{"bedparameters"};
    int made = 0;
};

}  // namespace bedtest

using bedtest::BedParametersTest;

// Runs one dialog and one bed through all rows, so each row also checks that the rebuild clears
// what the row before it left.
TEST_F(BedParametersTest, RebuildFromTheFields)
{
    struct Case {
        const char* x;
        const char* y;
        const char* gridX;
        int shape;
        double volumeX, volumeY;  // the bed taken
        double grid;              // grid X taken
        float floorX, floorY;     // rectangular plate, scene units
        float radius;             // round and hexagonal plate, scene units
        const char* shownX;       // the field afterwards
        const char* shownGridX;
    };
    // A circle or hexagon takes the larger side for both, so 200 x 150 becomes 200 x 200 and 150 x
    // 300 becomes 300 x 300. The rectangular plate drops the fraction of a millimetre, 200.7
    // giving 2000 units, while the radius keeps it: 200.7 * 10 / 2 = 1003.5. A rectangle leaves
    // "nan" standing in its field, whereas a round bed writes the common size back, hence the "0"
    // in the last row.
    const Case cases[] = {
        {"200", "150", "10", 1, 200, 200, 10, 2000, 2000, 1000, "200", "10"},
        {"200.7", "150.2", "10", 0, 200.7, 150.2, 10, 2000, 1500, 1003.5f, "200.7", "10"},
        // a grid finer than 1 mm and a bed beyond 1000 m are replaced, and the field says so
        {"200", "200", "0.5", 0, 200, 200, 10, 2000, 2000, 1000, "200", "10"},
        {"2000000", "200", "10", 0, 6000, 200, 10, 60000, 2000, 30000, "6000", "10"},
        {"1e17", "200", "10", 0, 6000, 200, 10, 60000, 2000, 30000, "6000", "10"},
        {"150", "300", "2", 2, 300, 300, 2, 3000, 3000, 1500, "300", "2"},
        // text that is not a finite number reads as 0: no plate, the grid's default spacing
        {"nan", "inf", "nan", 0, 0, 0, 10, 0, 0, 0, "nan", "nan"},
        {"-inf", "1e400", "inf", 1, 0, 0, 10, 0, 0, 0, "0", "inf"},
    };
    ModalAnswerer answerer;  // "1e400" is no number: the check's box
    SlicerMain window;
    OgreViewer* viewer = addViewer(window);
    BedParametersDialog* dialog = viewer->bedParametersDialog;
    // Ogre widens a mesh's bounds by this factor on both sides: at 0.01 a plate of 2000 units
    // measures 2040. The manual objects below are compared without it.
    const float pad = 1.0f + 2.0f * Ogre::MeshManager::getSingleton().getBoundsPaddingFactor();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.x) + " x " + c.y + " shape " + std::to_string(c.shape));
        type(dialog, c.x, c.y, c.shape);
        dialog->ui.gridX->setText(c.gridX);
        dialog->onBedParameters();
        const OgreBed& bed = viewer->bed;
        EXPECT_EQ(bed.volumeX, c.volumeX);
        EXPECT_EQ(bed.volumeY, c.volumeY);
        EXPECT_EQ(bed.gridX, c.grid);
        EXPECT_EQ(bed.bedShapeType, c.shape);
        EXPECT_EQ(dialog->ui.maxX->text(), c.shownX);
        EXPECT_EQ(dialog->ui.gridX->text(), c.shownGridX);
        EXPECT_FLOAT_EQ(sizeOf(bed.floorEntity).x, c.floorX * pad);
        EXPECT_FLOAT_EQ(sizeOf(bed.floorEntity).y, c.floorY * pad);
        // Circle and hexagon are built for every shape, also for a rectangle; the shape only
        // decides which plate is visible.
        EXPECT_NEAR(radiusOf(bed.circleObject), c.radius, 0.01f);
        EXPECT_NEAR(radiusOf(bed.hexagonObject), c.radius, 0.01f);
        // the grid spans the bed's rectangle as typed
        EXPECT_NEAR(sizeOf(bed.gridObject).x, float(c.volumeX * 10), 0.5f);
        // In the second row the grid is 2007 x 1502 units while the plate below it is 2000 x 1500,
        // so the two sizes must not be taken from one another.
        EXPECT_NEAR(sizeOf(bed.gridObject).y, float(c.volumeY * 10), 0.5f);
        // One plate at a time is visible, and the grid with each of them.
        EXPECT_EQ(bed.floorEntity->isVisible(), c.shape == 0);
        EXPECT_EQ(bed.circleObject->isVisible(), c.shape == 1);
        EXPECT_EQ(bed.hexagonObject->isVisible(), c.shape == 2);
        EXPECT_TRUE(bed.gridObject->isVisible());
        // The rebuilt floor is registered under the same name, which Ogre allows only once the
        // floor before it is gone.
        EXPECT_EQ(viewer->sceneManager->getEntity("floor"), bed.floorEntity);
    }
    close(window, viewer);
}

TEST_F(BedParametersTest, AShapeBeyondHexagonShowsTheHexagonAlone)
{
    SlicerMain window;
    OgreViewer* viewer = addViewer(window);
    // -1 turns into the largest unsigned value. It and 7 both end as 2; the 1 at the end shows
    // that a valid shape still works after them.
    for (unsigned int shape : {7u, unsigned(-1), 1u}) {
        SCOPED_TRACE(shape);
        // Starts from the visible rectangle, so that the next call has something to hide.
        viewer->bed.setBedShapeType(0);
        viewer->bed.setBedShapeType(shape);
        const int expected = shape == 1u ? 1 : 2;
        EXPECT_EQ(viewer->bed.bedShapeType, expected);
        EXPECT_FALSE(viewer->bed.floorEntity->isVisible());
        EXPECT_EQ(viewer->bed.hexagonObject->isVisible(), expected == 2);
        EXPECT_EQ(viewer->bed.circleObject->isVisible(), expected == 1);
    }
    close(window, viewer);
}

// Both stand 10 mm outside the corner and 10 mm below the bed: for 200 mm that is -(100 + 10) * 10
// = -1100, and for 300 x 100 it is -1600 and -600.
TEST_F(BedParametersTest, AxesAndTheCombinedGizmoOutsideTheBedCorner)
{
    SlicerMain window;
    OgreViewer* viewer = addViewer(window);
    BedParametersDialog* dialog = viewer->bedParametersDialog;
    type(dialog, "200", "200", 0);
    dialog->onBedParameters();
    EXPECT_EQ(viewer->axesNode->getPosition(), Ogre::Vector3(-1100, -1100, -100));
    EXPECT_EQ(viewer->gizmo->gizmoNode->getPosition(), Ogre::Vector3(-1100, -1100, -100));
    // Different sides show that X and Y are each taken from their own field.
    type(dialog, "300", "100", 0);
    dialog->onBedParameters();
    EXPECT_EQ(viewer->axesNode->getPosition(), Ogre::Vector3(-1600, -600, -100));
    close(window, viewer);
}

// Follows one bed model through its life: loaded while hidden, moved, given another material,
// loaded again and removed. The steps build on each other, so their order matters.
TEST_F(BedParametersTest, BedModelLoadedPlacedAndRemoved)
{
    const std::string cube = env.work + "/bedcube.stl";
    writeCubeStl(cube, 10.0f);
    SlicerMain window;
    OgreViewer* viewer = addViewer(window);
    BedParametersDialog* dialog = viewer->bedParametersDialog;
    Ogre::SceneManager* scene = viewer->sceneManager;
    // Model switched off, material left empty, position 10, 20, 0 mm.
    dialog->updateModelProperties(false, QString::fromStdString(cube), "", "10", "20", "0");
    dialog->onBedParameters();

    // The lines below go through this pointer, so the test ends here if nothing was loaded.
    ASSERT_NE(dialog->modelNode, nullptr);
    EXPECT_EQ(dialog->modelNode->getName(), "My_3DPrinter_");
    EXPECT_EQ(dialog->modelNode->getPosition(), Ogre::Vector3(100, 200, 0));
    // text that is not a finite number places the model at 0 on that axis
    dialog->ui.positionX->setText("inf");
    dialog->ui.positionY->setText("nan");
    // Moves the loaded model without reading its file again.
    dialog->onSetModelPosition();
    EXPECT_EQ(dialog->modelNode->getPosition(), Ogre::Vector3(0, 0, 0));
    dialog->ui.positionX->setText("10");
    dialog->ui.positionY->setText("20");
    dialog->onSetModelPosition();
    ASSERT_EQ(dialog->modelObjects.size(), 1u);
    Ogre::ManualObject* model = dialog->modelObjects[0];
    EXPECT_EQ(model->getName(), cube + "_ManualObject_");
    EXPECT_EQ(model->getParentSceneNode(), dialog->modelNode);
    EXPECT_EQ(model->getQueryFlags(), 16u);
    // an empty material is the grey default, shown in the field too
    EXPECT_EQ(dialog->ui.material->text(), "Template/Grey10");
    EXPECT_EQ(model->getSection(0)->getMaterialName(), "Template/Grey10");
    // the cube, 10 mm, in scene units
    EXPECT_NEAR(sizeOf(model).x, 100.0f, 0.01f);
    // OK also stores the model's settings in the view's bed, in millimetres and not in scene
    // units.
    EXPECT_EQ(viewer->bed.meshFile, cube);
    EXPECT_EQ(viewer->bed.meshPositionY, 20.0);
    EXPECT_FALSE(viewer->bed.enableMesh);
    // unchecked: loaded but hidden
    EXPECT_FALSE(dialog->modelVisible());
    EXPECT_FALSE(model->isVisible());

    // the picker: a hidden model is shown, a click gives every mesh object the material
    dialog->setMaterial();
    EXPECT_TRUE(dialog->modelVisible());
    EXPECT_TRUE(model->isVisible());
    QList<QListWidgetItem*> found = dialog->materialDialog->materialListWidget->findItems("red_widget", Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    // setCurrentItem() only changes the current row; Qt sends itemClicked for a mouse click alone,
    // so the signal is sent by hand.
    dialog->materialDialog->materialListWidget->setCurrentItem(found[0]);  // a click
    emit dialog->materialDialog->materialListWidget->itemClicked(found[0]);
    // The material is on the model before the picker's OK; that OK then writes its name into the
    // field.
    for (Ogre::ManualObject* object : dialog->modelObjects)
        EXPECT_EQ(object->getSection(0)->getMaterialName(), "red_widget");
    dialog->materialDialog->onOK();
    EXPECT_EQ(dialog->ui.material->text(), "red_widget");
    dialog->materialDialog->hide();

    // a second OK reloads the file: a second entry, the first one's mesh freed
    dialog->ui.enableModel->setChecked(true);
    dialog->onBedParameters();
    // The list of bed meshes grows with each load and keeps the old entry with a null mesh, so
    // code that walks it has to expect null.
    ASSERT_EQ(dialog->bedMeshes.entries.size(), 2u);
    EXPECT_EQ(dialog->bedMeshes.entries[0].mesh, nullptr);
    ASSERT_NE(dialog->bedMeshes.entries[1].mesh, nullptr);
    // A cube has 12 triangles, which shows that the file was read in full again.
    EXPECT_EQ(dialog->bedMeshes.entries[1].mesh->triangles.size(), 12u);
    EXPECT_TRUE(dialog->modelVisible());
    // The new object takes its material from the field that the picker filled.
    EXPECT_EQ(dialog->modelObjects[0]->getSection(0)->getMaterialName(), "red_widget");
    EXPECT_TRUE(viewer->bed.enableMesh);

    // an empty file name removes the model; the switch still follows the box
    dialog->ui.filename->clear();
    dialog->onBedParameters();
    EXPECT_EQ(dialog->modelNode, nullptr);
    EXPECT_TRUE(dialog->modelObjects.empty());
    EXPECT_FALSE(scene->hasSceneNode("My_3DPrinter_"));
    // Node and object have left the scene, so their names are free for another load of the same
    // file.
    EXPECT_FALSE(scene->hasManualObject(cube + "_ManualObject_"));
    // Removing the model adds no entry and takes none away.
    EXPECT_EQ(dialog->bedMeshes.entries.size(), 2u);
    EXPECT_TRUE(viewer->bed.enableMesh);
    close(window, viewer);
}

// A bed model whose points leave the scene's floats (3e38 mm) is left out; the program goes on.
TEST_F(BedParametersTest, ABedModelPastTheScenesFloatsIsLeftOut)
{
    // 3e38 still fits a float, whose largest value is about 3.4e38, but times 10 for the scene it
    // becomes infinite.
    const std::string far = env.work + "/far-bed.stl";
    // The stream is a temporary: it is closed at the end of this statement, so the file is
    // complete before the dialog opens it.
    std::ofstream(far, std::ios::binary) << hostile::binaryStlOf({{3e38f, 0, 0, 0, 3e38f, 0, 0, 0, 0}});
    SlicerMain window;
    OgreViewer* viewer = addViewer(window);
    BedParametersDialog* dialog = viewer->bedParametersDialog;
    dialog->updateModelProperties(true, QString::fromStdString(far), "", "0", "0", "0");
    const std::string log = logged([&] { dialog->onBedParameters(); });
    EXPECT_NE(log.find("does not fit the scene's numbers"), std::string::npos) << log;
    // Nothing half built stays behind: no node, no object, no name in the scene.
    EXPECT_EQ(dialog->modelNode, nullptr);
    EXPECT_TRUE(dialog->modelObjects.empty());
    EXPECT_FALSE(viewer->sceneManager->hasSceneNode("My_3DPrinter_"));
    close(window, viewer);
}

// The second OK tries the file again and reports it again, although the name has not changed.
TEST_F(BedParametersTest, AMissingModelFileIsReportedOnEveryOk)
{
    const QString missing = QString::fromStdString(env.work + "/missing.stl");
    // Built before the window and so destroyed after it, which covers boxes during the window's
    // whole life.
    ModalAnswerer answerer;
    SlicerMain window;
    OgreViewer* viewer = addViewer(window);
    BedParametersDialog* dialog = viewer->bedParametersDialog;
    dialog->updateModelProperties(true, missing, "", "0", "0", "0");
    dialog->onBedParameters();
    dialog->onBedParameters();
    ASSERT_EQ(answerer.boxes.size(), 2u);
    for (const ModalAnswerer::Box& box : answerer.boxes) {
        EXPECT_EQ(box.title, "Cannot open STL file");
        EXPECT_EQ(box.text, "Cannot open the following file " + missing);
        EXPECT_EQ(box.icon, QMessageBox::Critical);
    }
    EXPECT_EQ(dialog->modelNode, nullptr);
    // A file that cannot be opened adds no entry, yet the bed still stores its name.
    EXPECT_TRUE(dialog->bedMeshes.entries.empty());
    EXPECT_EQ(viewer->bed.meshFile, missing.toStdString());
    close(window, viewer);
}

TEST_F(BedParametersTest, BedOutlineFromTheFields)
{
    ensureGuiApp();
    BedParametersDialog dialog;
    using ClipperLib::IntPoint;
    type(&dialog, "200", "150", 0);
    // Half of 200 mm is 100000 at 1000 per millimetre. The first point is repeated at the end, so
    // the rectangle has five.
    const ClipperLib::Path rectangle = {IntPoint(-100000, -75000), IntPoint(-100000, 75000), IntPoint(100000, 75000),
                                        IntPoint(100000, -75000), IntPoint(-100000, -75000)};
    ASSERT_EQ(dialog.getBedPolygons().size(), 1u);
    EXPECT_EQ(dialog.getBedPolygons()[0], rectangle);
    // The rectangle runs clockwise, which ClipperLib reports as a negative area; the hexagon and
    // the circle run the other way round.
    EXPECT_LT(ClipperLib::Area(rectangle), 0.0);

    type(&dialog, "200", "150", 2);
    // The radius comes from X alone, so the 150 has no effect. Corners follow every 60 degrees,
    // and the fraction is cut off, not rounded: 86602.54 gives 86602, and a cosine a hair under
    // one half gives 49999. For the same reason the closing point is 99999 and not the first point
    // again.
    const ClipperLib::Path hexagon = {IntPoint(100000, 0),       IntPoint(49999, 86602),  IntPoint(-50000, 86602),
                                      IntPoint(-99999, 0),       IntPoint(-49999, -86602), IntPoint(50000, -86602),
                                      IntPoint(99999, 0)};
    EXPECT_EQ(dialog.getBedPolygons()[0], hexagon);

    type(&dialog, "200", "150", 1);
    const ClipperLib::Path circle = dialog.getBedPolygons()[0];
    // 600 steps of 0.6 degrees and the closing point. The second point is 100000 * cos 0.6° =
    // 99994.5 and 100000 * sin 0.6° = 1047.2, both cut to whole numbers.
    ASSERT_EQ(circle.size(), 601u);
    EXPECT_EQ(circle[0], IntPoint(100000, 0));
    EXPECT_EQ(circle[1], IntPoint(99994, 1047));
    EXPECT_EQ(circle[600], IntPoint(99999, 0));

    // text that is not a finite number reads as 0
    dialog.ui.bedShapeType->setCurrentIndex(0);
    dialog.ui.maxX->setText("nan");
    dialog.ui.maxY->setText("inf");
    EXPECT_EQ(dialog.getBedPolygons()[0], ClipperLib::Path(5, IntPoint(0, 0)));
    dialog.ui.maxX->setText("-inf");
    dialog.ui.maxY->setText("1e400");
    EXPECT_EQ(dialog.getBedPolygons()[0], ClipperLib::Path(5, IntPoint(0, 0)));

    // a finite size too large for a coordinate keeps the outline's shape, at the largest
    // coordinate the polygon library takes
    const ClipperLib::cInt largest = 0x3FFFFFFFFFFFFFFFLL;
    for (int shape : {0, 1, 2}) {
        SCOPED_TRACE(shape);
        // Half of 1e17 mm would be 5e19 in outline units, more than even a 64-bit integer holds,
        // so it has to be limited before the conversion.
        type(&dialog, "1e17", "1e17", shape);
        const ClipperLib::Path huge = dialog.getBedPolygons()[0];
        for (const IntPoint& p : huge) {
            EXPECT_LE(std::abs(p.X), largest);
            EXPECT_LE(std::abs(p.Y), largest);
        }
        // The rectangle has both coordinates of each corner at the limit; for the round shapes it
        // is the first point, at angle 0.
        if (shape == 0)
            EXPECT_EQ(huge, (ClipperLib::Path{IntPoint(-largest, -largest), IntPoint(-largest, largest),
                                              IntPoint(largest, largest), IntPoint(largest, -largest),
                                              IntPoint(-largest, -largest)}));
        else
            EXPECT_EQ(huge[0], IntPoint(largest, 0));
        ClipperLib::Paths kept;
        ClipperLib::Clipper clipper;
        // AddPath() throws on a coordinate beyond the library's range, which is why the limit
        // matters to the slicers.
        EXPECT_NO_THROW(clipper.AddPath(huge, ClipperLib::ptSubject, true));
        // The non-zero rule also keeps the clockwise rectangle, whose winding is -1. One polygon
        // in the result means that the outline neither collapsed nor fell apart.
        clipper.Execute(ClipperLib::ctUnion, kept, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
        EXPECT_EQ(kept.size(), 1u);
    }
}

// The outline is read from the fields and not from the bed, so an edit that has not been confirmed
// already changes it, and both OK and Cancel move it again by rewriting the fields.
TEST_F(BedParametersTest, TheOutlineIsTheEditedOneUntilCancel)
{
    ModalAnswerer answerer;
    SlicerMain window;
    OgreViewer* viewer = addViewer(window);
    BedParametersDialog* dialog = viewer->bedParametersDialog;
    // a circle typed as 200 by 300: the outline reads X until OK makes both 300
    type(dialog, "200", "300", 1);
    // Half of the 200 in X; the larger Y does not count yet.
    EXPECT_EQ(dialog->getBedPolygons()[0][0], ClipperLib::IntPoint(100000, 0));
    dialog->ui.buttonBox->button(QDialogButtonBox::Ok)->click();
    EXPECT_EQ(dialog->ui.maxX->text(), "300");
    EXPECT_EQ(dialog->ui.maxY->text(), "300");
    EXPECT_EQ(dialog->getBedPolygons()[0][0], ClipperLib::IntPoint(150000, 0));

    // Cancel puts the applied bed back into the fields
    type(dialog, "200", "200", 0);
    // This OK sets the state that the Cancel below has to bring back.
    dialog->ui.buttonBox->button(QDialogButtonBox::Ok)->click();
    // Shown first, so that the hidden dialog afterwards is the work of Cancel.
    dialog->show();
    dialog->ui.maxX->setText("300");
    dialog->ui.bedShapeType->setCurrentIndex(1);
    // A field of the model page, to show that Cancel restores more than the bed's size and shape.
    dialog->ui.positionX->setText("7");
    dialog->ui.buttonBox->button(QDialogButtonBox::Cancel)->click();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->ui.maxX->text(), "200");
    EXPECT_EQ(dialog->ui.bedShapeType->currentIndex(), 0);
    EXPECT_EQ(dialog->ui.positionX->text(), "0");
    // Point 2 of the rectangle is its upper right corner, half of 200 mm each way.
    EXPECT_EQ(dialog->getBedPolygons()[0][2], ClipperLib::IntPoint(100000, 100000));
    EXPECT_EQ(viewer->bed.volumeX, 200.0);
    EXPECT_TRUE(answerer.boxes.empty());
    close(window, viewer);
}

TEST_F(BedParametersTest, CheckValuesFlagsEveryBadFieldWithOneBox)
{
    ensureGuiApp();
    ModalAnswerer answerer;
    BedParametersDialog dialog;
    dialog.show();
    // Two bad fields on purpose: one box has to answer for both.
    dialog.ui.gridY->setText("abc");
    // A comma does not count as a decimal point.
    dialog.ui.positionX->setText("1,5");
    dialog.checkValues();
    ASSERT_EQ(answerer.boxes.size(), 1u);
    EXPECT_EQ(answerer.boxes[0].title, "Bed");
    EXPECT_EQ(answerer.boxes[0].text, "A number is expected, please correct  highlighted fields.");
    // The highlight is the field's text selection, so a bad field has its whole text selected and
    // a good one has none.
    EXPECT_EQ(dialog.ui.gridY->selectedText(), "abc");
    EXPECT_EQ(dialog.ui.positionX->selectedText(), "1,5");
    EXPECT_FALSE(dialog.ui.maxX->hasSelectedText());
    EXPECT_EQ(dialog.ui.gridY->text(), "abc");  // nothing changed
}

TEST_F(BedParametersTest, PrinterProfilesFillTheFields)
{
    ensureGuiApp();
    storetest::TestDatabase data("bedparameters-db");
    ASSERT_TRUE(data.ok) << data.error.toStdString();
    QSqlDatabase* db = data.db();
    // Each column has a value of its own, so two columns read in the wrong order would show.
    ASSERT_TRUE(storetest::exec(db, "INSERT INTO printercore (PK, Name, volumeX, volumeY, volumeZ, gridX, gridY, "
                                    "bedShapeType, enableMesh, meshFile, meshMaterial, meshPositionX, "
                                    "meshPositionY, meshPositionZ) VALUES (3, 'p', 210.5, 220, 230, 5, 6, 2, 1, "
                                    "'bed.stl', 'Glass', 12.3456789, -3, 0.5)"));
    // Both kinds of profile reach the printer over two keys: 40 or 50 leads to configuration 30,
    // and that to printer 3.
    ASSERT_TRUE(storetest::exec(db, "INSERT INTO printerconf (PK, Name, FK_PRINTERCORE) VALUES (30, 'c', 3)"));
    ASSERT_TRUE(storetest::exec(db, "INSERT INTO quickslicerprofile (PK, FK_PRINTERCONF) VALUES (40, 30)"));
    ASSERT_TRUE(storetest::exec(db, "INSERT INTO detailedslicerprofile (PK, FK_PRINTERCONF) VALUES (50, 30)"));

    struct Case {
        const char* name;
        std::function<void(BedParametersDialog&)> load;
        bool found;
    };
    const Case cases[] = {
        {"quick", [&](BedParametersDialog& d) { d.QuickSlice_Profile_Load(db, 40); }, true},
        {"detailed", [&](BedParametersDialog& d) { d.Slice_Profile_Load(db, 50); }, true},
        {"quick unknown", [&](BedParametersDialog& d) { d.QuickSlice_Profile_Load(db, 41); }, false},
        {"detailed unknown", [&](BedParametersDialog& d) { d.Slice_Profile_Load(db, qulonglong(-1)); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BedParametersDialog dialog;
        // Filled with values that no case expects, the switch set to the opposite of the result,
        // so that a field the load skips is noticed.
        dialog.updateModelProperties(!c.found, "old.stl", "old", "1", "2", "3");
        // An unknown profile is no error: the load logs nothing.
        EXPECT_EQ(logged([&] { c.load(dialog); }), "");
        const Ui_bedParametersDialog& ui = dialog.ui;
        const QStringList numbers = {ui.maxX->text(),      ui.maxY->text(),      ui.maxZ->text(),
                                     ui.gridX->text(),     ui.gridY->text(),     ui.positionX->text(),
                                     ui.positionY->text(), ui.positionZ->text()};
        if (c.found) {
            // Numbers appear with six significant digits: 12.3456789 is shown as 12.3457.
            EXPECT_EQ(numbers, QStringList({"210.5", "220", "230", "5", "6", "12.3457", "-3", "0.5"}));
            EXPECT_EQ(ui.bedShapeType->currentIndex(), 2);
            EXPECT_TRUE(ui.enableModel->isChecked());
            EXPECT_EQ(ui.filename->text(), "bed.stl");
            EXPECT_EQ(ui.material->text(), "Glass");
        } else {
            // An unknown profile clears the fields, so the values of the printer before it do not
            // linger.
            EXPECT_EQ(numbers, QStringList({"0", "0", "0", "0", "0", "0", "0", "0"}));
            EXPECT_EQ(ui.bedShapeType->currentIndex(), 0);
            EXPECT_FALSE(ui.enableModel->isChecked());
            EXPECT_TRUE(ui.filename->text().isEmpty());
            EXPECT_TRUE(ui.material->text().isEmpty());
        }
    }

    // Now the query itself fails, unlike the unknown key above, which merely finds no row. Each
    // loader then logs one error line.
    ASSERT_TRUE(storetest::exec(db, "DROP TABLE printercore"));
    BedParametersDialog dialog;
    LogCapture capture;
    dialog.QuickSlice_Profile_Load(db, 40);
    dialog.Slice_Profile_Load(db, 50);
    EXPECT_EQ(capture.text(), "QuickSlice_Profile_LoadError 4\nSlice_Profile_LoadError 4\n");
    EXPECT_EQ(capture.count(LogLevel::Error), 2u);
    EXPECT_EQ(dialog.ui.maxX->text(), "0");
}

TEST_F(BedParametersTest, TheToolpathViewsDialogRebuildsItsOwnBedOnly)
{
    ModalAnswerer answerer;  // the empty result's box
    SlicerMain window;
    OgreViewer* viewer = addViewer(window);
    const std::string none;
    auto* preview = new OgrePathViewer(nullptr, "KV/Metal", none, none, none, none, none, none, none, none, none,
                                       none, none, none, none, none, none, none, window.ogreCommon,
                                       "OgrePathViewer_bed", viewer, &window);
    // The dialog serves the view whose pointer is set: here pathViewer, with viewer null.
    BedParametersDialog* dialog = preview->bedDialog;
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->pathViewer, preview);
    EXPECT_EQ(dialog->viewer, nullptr);
    // Kept from before the OK: equal pointers afterwards show that the plate's bed was not even
    // rebuilt to the same size.
    Ogre::Entity* plateFloor = viewer->bed.floorEntity;
    Ogre::ManualObject* plateCircle = viewer->bed.circleObject;
    const Ogre::Vector3 plateSize = sizeOf(plateFloor);
    const Ogre::Vector3 plateAxes = viewer->axesNode->getPosition();

    type(dialog, "150", "120", 0);
    dialog->ui.buttonBox->button(QDialogButtonBox::Ok)->click();
    Ogre::SceneManager* scene = preview->sceneManager;
    // The preview's bed objects carry a P in their names, while the plate view's floor is plain
    // "floor".
    ASSERT_TRUE(scene->hasEntity("Pfloor"));
    EXPECT_EQ(scene->getEntity("Pfloor"), preview->bed.floorEntity);
    const float pad = 1.0f + 2.0f * Ogre::MeshManager::getSingleton().getBoundsPaddingFactor();
    EXPECT_FLOAT_EQ(sizeOf(preview->bed.floorEntity).x, 1500.0f * pad);
    EXPECT_FLOAT_EQ(sizeOf(preview->bed.floorEntity).y, 1200.0f * pad);
    EXPECT_TRUE(scene->hasSceneNode("Pgrid"));
    EXPECT_TRUE(scene->hasSceneNode("_Pcircle"));
    EXPECT_TRUE(scene->hasManualObject("Phexagon"));
    EXPECT_EQ(preview->bed.volumeX, 150.0);
    // The same 10 mm outside the corner as on the plate: -(75 + 10) * 10 = -850 and -(60 + 10) *
    // 10 = -700.
    EXPECT_EQ(preview->axesNode->getPosition(), Ogre::Vector3(-850, -700, -100));
    // the plate view keeps its bed
    EXPECT_EQ(viewer->bed.floorEntity, plateFloor);
    EXPECT_EQ(viewer->bed.circleObject, plateCircle);
    EXPECT_EQ(sizeOf(plateFloor), plateSize);
    EXPECT_EQ(viewer->sceneManager->getEntity("floor"), plateFloor);
    EXPECT_EQ(viewer->bed.volumeX, 200.0);
    EXPECT_EQ(viewer->axesNode->getPosition(), plateAxes);
    EXPECT_EQ(viewer->bedParametersDialog->ui.maxX->text(), "200");

    // the preview's bed model goes into its own scene
    const std::string cube = env.work + "/pathcube.stl";
    writeCubeStl(cube, 10.0f);
    dialog->updateModelProperties(true, QString::fromStdString(cube), "", "1", "2", "3");
    dialog->onBedParameters();
    ASSERT_NE(dialog->modelNode, nullptr);
    EXPECT_TRUE(scene->hasSceneNode("My_3DPrinter_"));
    // Names are unique per scene manager, so both views could hold a node of this name; here it
    // has to be in the preview's scene only.
    EXPECT_FALSE(viewer->sceneManager->hasSceneNode("My_3DPrinter_"));
    EXPECT_EQ(dialog->modelNode->getPosition(), Ogre::Vector3(10, 20, 30));
    // Before close(), because the preview was given a pointer to the plate view that close()
    // deletes.
    delete preview;
    close(window, viewer);
}

// Compares pixels of the two pictures: the circle has to be drawn at the centre and leave the
// square's corner to the background. The grid spans the full square under every shape, so the
// corner point has to lie between grid lines.
TEST_F(BedParametersTest, ARoundBedIsDrawnAloneOnScreen)
{
    SlicerMain window;
    window.resize(1000, 800);
    window.show();
    OgreViewer* viewer = addViewer(window);
    BedParametersDialog* dialog = viewer->bedParametersDialog;
    type(dialog, "200", "200", 0);
    dialog->onBedParameters();
    const QImage rectangle = grabViewer(viewer, "bed-rectangle");
    type(dialog, "200", "200", 1);
    dialog->onBedParameters();
    const QImage round = grabViewer(viewer, "bed-circle");
    const QPoint centre = projectToImage(viewer, 0, 0, 0);
    // a corner of the square 85 mm each way (120 mm out: off the circle), the first in sight
    QPoint corner(-1, -1);
    for (const QPointF c : {QPointF(-850, -850), QPointF(850, -850), QPointF(-850, 850), QPointF(850, 850)}) {
        const QPoint p = projectToImage(viewer, float(c.x()), float(c.y()), 0);
        if (round.rect().contains(p)) {
            corner = p;
            break;
        }
    }
    ASSERT_TRUE(round.rect().contains(centre));
    ASSERT_TRUE(round.rect().contains(corner));
    const Ogre::ColourValue clear = viewer->cameraDialog->viewport->getBackgroundColour();
    const QColor background = QColor::fromRgbF(clear.r, clear.g, clear.b);
    // Three steps of 255 per channel absorb the rounding from float colours to 8 bits.
    auto near = [](const QColor& a, const QColor& b) {
        return std::abs(a.red() - b.red()) <= 3 && std::abs(a.green() - b.green()) <= 3 &&
               std::abs(a.blue() - b.blue()) <= 3;
    };
    EXPECT_FALSE(near(round.pixelColor(centre), background)) << round.pixelColor(centre).name().toStdString();
    // The counter-check: the same pixel shows the plate under the rectangle, so the background
    // there in the round picture comes from the shape and not from a badly chosen point.
    EXPECT_FALSE(near(rectangle.pixelColor(corner), background)) << rectangle.pixelColor(corner).name().toStdString();
    EXPECT_TRUE(near(round.pixelColor(corner), background)) << round.pixelColor(corner).name().toStdString();

    dialog->show();
    saveWindowPng(dialog, "bed-parameters-bed-tab");
    dialog->ui.tabWidget->setCurrentIndex(1);
    saveWindowPng(dialog, "bed-parameters-model-tab");
    EXPECT_EQ(dialog->windowTitle(), "Bed Parameters");
    EXPECT_EQ(dialog->ui.tabWidget->tabText(0), "Bed");
    EXPECT_EQ(dialog->ui.tabWidget->tabText(1), "Model");
    dialog->hide();
    close(window, viewer);
}

// A dialog that belongs to no view has to stand on its own, as the profile and outline tests use
// it: both view pointers and the model node are null.
TEST_F(BedParametersTest, AFreshDialogServesNoViewAndHasItsOwnPicker)
{
    ensureGuiApp();
    BedParametersDialog dialog;
    EXPECT_EQ(dialog.materialDialog->windowTitle(), "Select Material");
    // As a child of the dialog the picker is deleted together with it.
    EXPECT_EQ(dialog.materialDialog->parent(), &dialog);
    EXPECT_EQ(dialog.viewer, nullptr);
    EXPECT_EQ(dialog.pathViewer, nullptr);
    EXPECT_EQ(dialog.modelNode, nullptr);
    // Has to cope with a null model node and answer false.
    EXPECT_FALSE(dialog.modelVisible());
}
