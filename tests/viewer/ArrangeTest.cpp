// Automatic arrangement of the plate and the placement of an imported mesh.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include <Ogre.h>

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>

#include "support/ProjectWindowTest.h"
#include "ui_arrangeDialog.h"
#include "viewer/OgreViewer.h"
#include "viewer/tools/ArrangeDialog.h"

namespace {

// Drives the arrange dialog and the import placement in a project window and checks where each
// mesh ends up. A test writes binary STL boxes into the fixture's work directory, imports them
// through the viewer and reads the node's world box back in millimetres. The scene holds 10 units
// per millimetre, so a translate() here counts tenths of a millimetre while the expected boxes and
// the dialog's fields count millimetres. Message boxes are answered by a ModalAnswerer that has to
// be alive while the call under test runs.
struct Triangle {
    float a[3], b[3], c[3];
};

// Writes 80 header bytes, a 4-byte count and 50 bytes per triangle, so a box of 12 triangles gives
// 84 + 600 = 684 bytes. Returns void because ASSERT_NE needs it; a failed open leaves only this
// function, and the caller runs on.
void writeStl(const std::string& path, const std::vector<Triangle>& triangles)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    char header[80] = {};
    std::fwrite(header, 1, 80, f);
    const uint32_t count = uint32_t(triangles.size());
    std::fwrite(&count, 4, 1, f);
    for (const Triangle& t : triangles) {
        // A zero normal leaves the facing of the triangle to the order of its corners.
        const float normal[3] = {0, 0, 0};
        std::fwrite(normal, 4, 3, f);
        std::fwrite(t.a, 4, 3, f);
        std::fwrite(t.b, 4, 3, f);
        std::fwrite(t.c, 4, 3, f);
        // These two bytes close the record: without them every triangle after the first would be
        // read 2 bytes off.
        const uint16_t attributes = 0;
        std::fwrite(&attributes, 2, 1, f);
    }
    std::fclose(f);
}

// A box of sx × sy × sz millimetres with a corner at the origin.
std::vector<Triangle> boxTriangles(float sx, float sy, float sz)
{
    // Corner i + 4 stands directly above corner i.
    const float v[8][3] = {{0, 0, 0}, {sx, 0, 0}, {sx, sy, 0}, {0, sy, 0},
                           {0, 0, sz}, {sx, 0, sz}, {sx, sy, sz}, {0, sy, sz}};
    // Two triangles a side, counter-clockwise seen from outside, so the normals that follow from
    // the corner order point out of the box.
    const int faces[12][3] = {{0, 2, 1}, {0, 3, 2}, {4, 5, 6}, {4, 6, 7}, {0, 1, 5}, {0, 5, 4},
                              {1, 2, 6}, {1, 6, 5}, {2, 3, 7}, {2, 7, 6}, {3, 0, 4}, {3, 4, 7}};
    std::vector<Triangle> result;
    for (const auto& f : faces) {
        Triangle t{};
        for (int k = 0; k < 3; ++k) {
            t.a[k] = v[f[0]][k];
            t.b[k] = v[f[1]][k];
            t.c[k] = v[f[2]][k];
        }
        result.push_back(t);
    }
    return result;
}

// World box of a node's mesh, millimetres.
struct Box {
    float minX, maxX, minY, maxY, minZ, maxZ;
};

class ArrangeTest : public CubeWindowTest {
protected:
    ArrangeTest() : CubeWindowTest("arrange") {}

    // The running number gives every box of a test its own file, even when two have the same size.
    Ogre::SceneNode* importBox(float sx, float sy, float sz)
    {
        const std::string path = env.work + "/box" + std::to_string(counter++) + ".stl";
        writeStl(path, boxTriangles(sx, sy, sz));
        return importFile(path);
    }
    // Takes the newest entry of the mesh list as the result, so the import has to add one: if it
    // added none, this would return the node of the mesh before, or read an empty list.
    Ogre::SceneNode* importFile(const std::string& path)
    {
        QStringList files = {QString::fromStdString(path)};
        {
            // The block ends this answerer before the caller sets up its own.
            ModalAnswerer answerer;  // a mesh the bed has no room for is said to stand off it
            viewer->onImport(&files);
        }
        const ProjectMeshEntry& entry = viewer->meshList.entries.back();
        return entry.instances.back()->getParentSceneNode();
    }
    // Needs an object attached to the node. The update comes first because a translate() just
    // before has not reached the derived transform yet; the division by 10 turns scene units into
    // millimetres.
    static Box boxOf(Ogre::SceneNode* node)
    {
        node->_update(true, false);
        const Ogre::AxisAlignedBox b = node->getAttachedObject(0)->getWorldBoundingBox(true);
        return {b.getMinimum().x / 10, b.getMaximum().x / 10, b.getMinimum().y / 10,
                b.getMaximum().y / 10, b.getMinimum().z / 10, b.getMaximum().z / 10};
    }
    Ui_arrangeDialog* form() { return viewer->arrangeDialog->ui; }

    // Back at 0 for each test, since googletest builds a new fixture every time.
    int counter = 0;
};

}  // namespace

TEST_F(ArrangeTest, FormHoldsSixFieldsWithTheirDefaults)
{
    ArrangeDialog* d = viewer->arrangeDialog;
    EXPECT_EQ(d->objectName(), "arrangeDialog");
    EXPECT_EQ(d->windowTitle(), "Arrange");
    EXPECT_EQ(d->size(), QSize(400, 300));
    EXPECT_EQ(d->parent(), viewer);
    EXPECT_EQ(d->viewer, viewer);
    const struct {
        QLabel* label;
        const char* labelName;
        const char* text;
        QLineEdit* field;
        const char* fieldName;
        const char* initial;
        QSizePolicy::Policy horizontal;
    } rows[] = {
        {form()->label, "label", "Maximum Width (mm):", form()->maximumWidth, "maximumWidth", "200.0", QSizePolicy::Minimum},
        {form()->label_2, "label_2", "Width  Margin (mm):", form()->widthMargin, "widthMargin", "5.0", QSizePolicy::Minimum},
        {form()->label_3, "label_3", "Height Margin (mm):", form()->heightMargin, "heightMargin", "5.0", QSizePolicy::Minimum},
        {form()->label_4, "label_4", "Home Offset X (mm):", form()->homeOffsetX, "homeOffsetX", "-100.0", QSizePolicy::Minimum},
        {form()->label_5, "label_5", "Home Offset Y (mm):", form()->homeOffsetY, "homeOffsetY", "-100.0", QSizePolicy::Minimum},
        {form()->label_6, "label_6", "Home Offset Z (mm):", form()->homeOffsetZ, "homeOffsetZ", "0", QSizePolicy::Maximum},
    };
    // Stops here on a wrong count: the loop reads six rows, and itemAt() gives null for a missing
    // one.
    ASSERT_EQ(form()->formLayout->rowCount(), 6);
    for (int row = 0; row < 6; ++row) {
        SCOPED_TRACE(rows[row].fieldName);
        EXPECT_EQ(form()->formLayout->itemAt(row, QFormLayout::LabelRole)->widget(), rows[row].label);
        EXPECT_EQ(form()->formLayout->itemAt(row, QFormLayout::FieldRole)->widget(), rows[row].field);
        EXPECT_EQ(rows[row].label->objectName(), rows[row].labelName);
        EXPECT_EQ(rows[row].label->text(), rows[row].text);
        EXPECT_EQ(rows[row].field->objectName(), rows[row].fieldName);
        EXPECT_EQ(rows[row].field->text(), rows[row].initial);
        EXPECT_EQ(rows[row].field->sizePolicy().horizontalPolicy(), rows[row].horizontal);
        EXPECT_EQ(rows[row].field->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
        EXPECT_TRUE(rows[row].field->toolTip().isEmpty());
    }
    EXPECT_EQ(form()->buttonBox->standardButtons(), QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    // methodOffset() skips the inherited methods, so the list holds what the dialog itself
    // declares, in the order moc records it. A new signal or slot, or a changed order, has to be
    // entered here too.
    const QMetaObject& meta = ArrangeDialog::staticMetaObject;
    const char* const methods[] = {"modified()", "onArrange()", "stripPackingFirstFitDecreasingHeight()",
                                   "importFilesBasicArrange(std::string,std::string)",
                                   "importFilesBasicArrange(Ogre::SceneNode*,Ogre::ManualObject*)", "checkValues()"};
    ASSERT_EQ(meta.methodCount() - meta.methodOffset(), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(meta.method(meta.methodOffset() + i).methodSignature(), methods[i]);

    // Cancel closes and tells nothing
    QSignalSpy modified(d, &ArrangeDialog::modified);
    d->show();
    form()->buttonBox->button(QDialogButtonBox::Cancel)->click();
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(modified.count(), 0);
    EXPECT_FALSE(isUniform(saveWindowPng(d, "arrange-dialog")));
}

// Imported as 40, 80 and 60 mm deep, placed as 80, 60, 40. The first row starts at -90: the large
// box ends at -10, the middle one follows after the 5 mm margin from -5 to 75. The small one would
// then reach from 80 to 130, past the limit at 90, so it opens a second row at -90 + 80 + 5 = -5.
TEST_F(ArrangeTest, RowsFillFromTheHomeCornerDeepestFirst)
{
    Ogre::SceneNode* small = importBox(50, 40, 10);
    Ogre::SceneNode* large = importBox(80, 80, 10);
    Ogre::SceneNode* middle = importBox(80, 60, 10);
    // 300 scene units are 30 mm; the check of minZ below shows that arranging also puts the mesh
    // back on the bed.
    middle->translate(0, 0, -300);  // hangs below the bed
    QSignalSpy modified(viewer->arrangeDialog, &ArrangeDialog::modified);
    {
        ModalAnswerer answerer({QMessageBox::Yes});
        viewer->arrangeDialog->onArrange();
        // Ends the test if no box came up, as the next line reads the first one.
        ASSERT_EQ(answerer.titles(), std::vector<QString>{"Arrange"});
        EXPECT_EQ(answerer.boxes[0].text, "Are you sure you want to arrange all elements ?");
    }
    // One signal for the whole arrangement, not one per mesh.
    EXPECT_EQ(modified.count(), 1);
    const struct {
        const char* what;
        Ogre::SceneNode* node;
        float minX, maxX, minY, maxY;
    } expected[] = {// the rows start 10 mm inside the 200 mm bed and end 10 mm before its edge
                    {"80 x 80", large, -90, -10, -90, -10},
                    {"80 x 60", middle, -5, 75, -90, -30},
                    {"50 x 40", small, -90, -40, -5, 35}};
    for (const auto& e : expected) {
        SCOPED_TRACE(e.what);
        const Box b = boxOf(e.node);
        EXPECT_NEAR(b.minX, e.minX, 1e-3);
        EXPECT_NEAR(b.maxX, e.maxX, 1e-3);
        EXPECT_NEAR(b.minY, e.minY, 1e-3);
        EXPECT_NEAR(b.maxY, e.maxY, 1e-3);
        EXPECT_NEAR(b.minZ, 0, 1e-3);
    }
}

TEST_F(ArrangeTest, FieldsMoveTheRowsAndTheHeight)
{
    Ogre::SceneNode* wide = importBox(80, 80, 10);
    wide->translate(0, 0, 250);  // floats
    form()->maximumWidth->setText("50");  // narrower than the mesh: the first strip stays empty
    form()->homeOffsetZ->setText("3");
    // Called directly, so no question comes up and no answerer is needed.
    viewer->arrangeDialog->stripPackingFirstFitDecreasingHeight();
    const Box b = boxOf(wide);
    EXPECT_NEAR(b.minX, -90, 1e-3);  // the bed's edge and 10 mm for the skirt
    // The empty strip still takes the mesh's depth of 80 mm and the height margin of 5 mm, which
    // puts the mesh at -5.
    EXPECT_NEAR(b.minY, -90 + 80 + 5, 1e-3);
    EXPECT_NEAR(b.minZ, 3, 1e-3);
}

// Two ways to refuse: the user says No, or a field holds no number. Both leave the position
// untouched and send no signal.
TEST_F(ArrangeTest, RefusalsMoveNothing)
{
    Ogre::SceneNode* node = importBox(20, 20, 10);
    // Away from the place an arrangement would choose, so that any move shows.
    node->translate(123, 45, 6);
    const Ogre::Vector3 before = node->getPosition();
    QSignalSpy modified(viewer->arrangeDialog, &ArrangeDialog::modified);
    {
        ModalAnswerer answerer({QMessageBox::No});
        viewer->arrangeDialog->onArrange();
        EXPECT_EQ(answerer.titles(), std::vector<QString>{"Arrange"});
    }
    EXPECT_EQ(node->getPosition(), before);
    EXPECT_EQ(modified.count(), 0);

    form()->heightMargin->setText("five");
    {
        // Yes stands ready, yet the single box is the error: the number check comes before the
        // question and ends the call.
        ModalAnswerer answerer({QMessageBox::Yes});
        viewer->arrangeDialog->onArrange();
        ASSERT_EQ(answerer.boxes.size(), 1u);
        EXPECT_EQ(answerer.boxes[0].title, "Arrange");
        EXPECT_EQ(answerer.boxes[0].text, "A number is expected, please correct  highlighted fields.");
        EXPECT_EQ(answerer.boxes[0].icon, QMessageBox::Critical);
    }
    EXPECT_EQ(node->getPosition(), before);
    EXPECT_EQ(modified.count(), 0);
}

TEST_F(ArrangeTest, AnEmptyPlateStillTellsItChanged)
{
    QSignalSpy modified(viewer->arrangeDialog, &ArrangeDialog::modified);
    // Cleared first, so that the true below can only come from the arrangement.
    viewer->modified = false;
    ModalAnswerer answerer({QMessageBox::Yes});
    viewer->arrangeDialog->onArrange();
    EXPECT_EQ(modified.count(), 1);
    EXPECT_TRUE(viewer->modified);
}

TEST_F(ArrangeTest, ImportPlacementFindsFreeRoomBesideTheOthers)
{
    // an empty plate: centred on the origin, on the bed
    Ogre::SceneNode* first = importBox(10, 10, 10);
    // The file's box runs from 0 to 10 mm, so -5 to 5 shows that the import centres the mesh and
    // not its file origin.
    Box b = boxOf(first);
    EXPECT_NEAR(b.minX, -5, 1e-4);
    EXPECT_NEAR(b.maxY, 5, 1e-4);
    EXPECT_NEAR(b.minZ, 0, 1e-4);
    // beside the first in the bed's free room, 10 mm apart as Duplicate's copies stand
    Ogre::SceneNode* second = importBox(10, 10, 10);
    b = boxOf(second);
    // The first box ends at 5, and 10 mm of gap make 15; in Y both stand in line.
    EXPECT_NEAR(b.minX, 15, 1e-4);
    EXPECT_NEAR(b.minY, -5, 1e-4);
}

TEST_F(ArrangeTest, APlateOfNoXSizeDoesNotHoldTheImportForever)
{
    const std::string flat = env.work + "/flat.stl";
    // One triangle in the plane X = 0: a search that steps by this neighbour's width would step by
    // 0 and never get past it.
    writeStl(flat, {{{0, -10, 0}, {0, 10, 0}, {0, 0, 10}}});
    Ogre::SceneNode* wall = importFile(flat);
    // Without a width of zero the case under test would not arise.
    ASSERT_NEAR(boxOf(wall).maxX - boxOf(wall).minX, 0, 1e-6);
    Ogre::SceneNode* cubeNode = importBox(10, 10, 10);
    const Box c = boxOf(cubeNode), w = boxOf(wall);
    // Either side of the wall will do, as long as 10 mm stay free; the 1e-4 allows for float
    // rounding.
    EXPECT_TRUE(c.minX >= w.maxX + 10 - 1e-4 || c.maxX <= w.minX - 10 + 1e-4) << c.minX << " " << c.maxX;
}

TEST_F(ArrangeTest, ANullBoxIsReportedAndTheNodeStays)
{
    // A manual object without any section has a null bounding box.
    Ogre::ManualObject* empty = viewer->sceneManager->createManualObject("emptyImport");
    Ogre::SceneNode* node = viewer->sceneManager->getRootSceneNode()->createChildSceneNode("emptyImportNode");
    node->attachObject(empty);
    // Off the origin, so that a placement at the centre would be noticed.
    node->setPosition(7, 0, 0);
    {
        ModalAnswerer answerer;
        // This overload finds the node and the object by the names given to the scene manager
        // above.
        viewer->arrangeDialog->importFilesBasicArrange(std::string("emptyImportNode"), std::string("emptyImport"));
        ASSERT_EQ(answerer.boxes.size(), 1u);
        EXPECT_EQ(answerer.boxes[0].title, "Import File");
        EXPECT_EQ(answerer.boxes[0].text, "Issue with the mesh the axis aligned box is either null or infinite.");
    }
    EXPECT_EQ(node->getPosition(), Ogre::Vector3(7, 0, 0));
    // Both were made here, outside the viewer's mesh list, so the test removes them itself, and
    // parts them before either is destroyed.
    node->detachAllObjects();
    viewer->sceneManager->destroyManualObject(empty);
    viewer->sceneManager->destroySceneNode(node);
}

TEST_F(ArrangeTest, DepthOrderAndBoxShift)
{
    // Width and depth are swapped between the two and the height is equal, so a comparison by X
    // would give the opposite answer and one by Z none.
    Ogre::SceneNode* shallow = importBox(30, 10, 10);
    Ogre::SceneNode* deep = importBox(10, 30, 10);
    // The comparison works on world data, which has to be current first.
    shallow->_update(true, false);
    deep->_update(true, false);
    // True for the shallower one first: the order is ascending by Y size, 10 before 30.
    EXPECT_TRUE(compareNodesByDepth(shallow, deep));
    EXPECT_FALSE(compareNodesByDepth(deep, shallow));
    Ogre::AxisAlignedBox box(Ogre::Vector3(0, 0, 0), Ogre::Vector3(1, 2, 3));
    // Both corners move by the same vector, so the size of 1 x 2 x 3 stays.
    translateBox(box, Ogre::Vector3(10, 20, 30));
    EXPECT_TRUE(box.isFinite());
    EXPECT_EQ(box.getMinimum(), Ogre::Vector3(10, 20, 30));
    EXPECT_EQ(box.getMaximum(), Ogre::Vector3(11, 22, 33));
}
