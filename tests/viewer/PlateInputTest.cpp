/*
 * Runs a real viewer inside the main window, feeds it hand-made Qt mouse, wheel and key events,
 * and checks how selection, gizmos, camera, support painting, face-on-bed and undo respond. The
 * fixture imports two cubes and places the camera above them. Tests then turn world points into
 * widget pixels, send events to those pixels and read the viewer's fields straight afterwards. The
 * scene node, its tree item, its material and its bounding box describe one selection, so many
 * tests compare several of them. Pixels depend on the current camera and node transforms, so they
 * have to be computed after a change to either and before the node is deleted.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include <Ogre.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTabWidget>
#include <QKeyEvent>
#include <QSignalBlocker>
#include <QTest>
#include <QTreeWidget>
#include <QUndoStack>
#include <QWheelEvent>

#include "app/SlicerMain.h"
#include "dialogs/MeshInstanceSupport.h"
#include "support/GuiTestEnv.h"
#include "support/ViewerTestTools.h"
#include "ui_viewerMainWindow.h"
#include "viewer/OgreCommon.h"
#include "viewer/OgreViewer.h"
#include "viewer/PolygonRayCaster.h"
#include "viewer/TreeItemKind.h"
#include "viewer/QOgreWidget.h"
#include "viewer/tools/CameraDialog.h"
#include "viewer/tools/Gizmo.h"
#include "viewer/tools/QCameraMan.h"
#include "viewer/tools/RotationGizmo.h"
#include "viewer/tools/ScalingGizmo.h"
#include "viewer/tools/TranslationGizmo.h"

namespace {

// A shown plate with two 20 mm cubes side by side, seen from straight above.
class PlateInputTest : public testing::Test {
protected:
    // The database file is written first, so that it is there when the window and its database
    // come up. If an ASSERT here fails, gtest skips the test body but still runs TearDown, which
    // is why the viewer is stored in its member as soon as it exists.
    void SetUp() override
    {
        writeVersionOnlyDatabase(env.work + "/Core.db", "R1_1_0");
        window = std::make_unique<SlicerMain>();
        const std::string e;
        viewer = new OgreViewer(&window->database, e, e, e, e, e, e, e, e, e, e, e, e, e, e, e, {},
                                window->ogreCommon, "OgreViewer_input", window->statusBar(),
                                window->preferencesDialog, window.get());
        // The viewer is hooked into the window by hand: back pointer, viewer list and tab. It is
        // added as a tab page before the window is shown, so it gets its real size from the resize
        // below.
        viewer->slicerMain = window.get();
        window->viewers.append(viewer);
        window->tabs->setCurrentIndex(window->tabs->addTab(viewer, "Project: untitled"));
        window->resize(1100, 800);
        window->show();
        // Lets the show and resize events run before anything is projected, because the pixel of a
        // world point depends on the widget's final size.
        processEventsFor(100);

        // Scene units are tenths of a millimetre, so this 20 mm cube is 200 units wide and reaches
        // 100 units from its centre to each side. Offsets such as 40, 80 or 600 in the tests are
        // in these units.
        writeCubeStl(env.work + "/cube.stl", 20.0f);
        const QString cube = QString::fromStdString(env.work + "/cube.stl");
        std::vector<Ogre::ManualObject*> objects;
        std::vector<Ogre::SceneNode*> nodes;
        std::vector<OgreViewer::InstanceKey> keys;
        OgreViewer::Fixes<QString> fileFixes, sha1Fixes;
        OgreViewer::Fixes<qulonglong> sizeFixes;
        // The same file is given twice on purpose: it yields two instances, each with its own node
        // and object, while both belong to one mesh entry.
        viewer->importFiles({cube, cube}, {}, {}, objects, nodes, keys, true, fileFixes, sha1Fixes, sizeFixes, true,
                            nullptr);
        ASSERT_EQ(nodes.size(), 2u);
        a = nodes[0];
        b = nodes[1];
        objectA = objects[0];
        objectB = objects[1];

        // The camera stands 100 units off the vertical through the midpoint, so its view direction
        // is not exactly parallel to Z. The orbit target goes to the same midpoint, because the
        // wheel test measures zoom as distance to that node: at the start sqrt(2500² + 100²),
        // about 2502 units.
        const Ogre::Vector3 middle = (a->getPosition() + b->getPosition()) * 0.5f;
        Ogre::SceneNode* camera = viewer->cameraDialog->currentCamera->getParentSceneNode();
        camera->setPosition(middle.x, middle.y - 100.0f, 2500.0f);
        camera->lookAt(Ogre::Vector3(middle.x, middle.y, 0.0f), Ogre::Node::TS_WORLD);
        viewer->cameraDialog->targetNode->setPosition(middle.x, middle.y, 0.0f);
        processEventsFor(50);
    }

    void TearDown() override
    {
        // The viewer was given pointers to the window's database, status bar and dialogs, so it
        // has to go while the window still lives. removeTab only takes the page out and does not
        // delete it, hence the explicit delete.
        if (window) {
            window->tabs->removeTab(0);
            delete viewer;
        }
    }

    // Pixel of the top centre of a node's mesh.
    QPoint topOf(Ogre::SceneNode* node)
    {
        // Moves and turns set on a node reach its world box only with an update, which normally
        // comes with the next frame. Forcing it here lets a test change a node and ask for its
        // pixel at once. The top of the box is used because the camera looks from above and meets
        // that face first.
        node->_update(true, false);
        const Ogre::Vector3 c = node->_getWorldAABB().getCenter();
        return projectToImage(viewer, c.x, c.y, node->_getWorldAABB().getMaximum().z);
    }
    // 600 units in y from the first cube's centre, well past its edge at 100. It reads the node's
    // position, so the first cube must still exist when this is called.
    QPoint emptySpace() { return projectToImage(viewer, a->getPosition().x, a->getPosition().y + 600.0f, 0.0f); }

    // `button` is the button that caused the event and `held` is the state after it, so a release
    // passes its button with Qt::NoButton held. sendEvent delivers synchronously: the handler has
    // finished when this returns, and no event loop is needed before checking.
    void mouse(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QMouseEvent event(type, at, viewer->ogreWidget->mapToGlobal(at), button, held, modifiers);
        QApplication::sendEvent(viewer->ogreWidget, &event);
    }
    // Sends the double click event alone, without the press and release that a user's double click
    // brings first. Press handling such as orbiting or painting therefore does not run.
    void doubleClick(QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        mouse(QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton, modifiers);
    }
    // Qt reports a move with no causing button, so the pressed ones go into `held` alone.
    void move(QPoint at, Qt::MouseButtons held, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        mouse(QEvent::MouseMove, at, Qt::NoButton, held, modifiers);
    }
    // Sends press and release as a pair, so a key listed twice in a table counts as two separate
    // strokes.
    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QKeyEvent press(QEvent::KeyPress, k, modifiers);
        QApplication::sendEvent(viewer->ogreWidget, &press);
        QKeyEvent release(QEvent::KeyRelease, k, modifiers);
        QApplication::sendEvent(viewer->ogreWidget, &release);
    }
    // An ASSERT in a helper leaves the helper, not the calling test. If the selection fails, the
    // failure is recorded and the test goes on without a selected node.
    void selectA()
    {
        doubleClick(topOf(a));
        ASSERT_EQ(viewer->selectedNode, a);
    }
    // Reads the first section alone, which is enough to tell the selection material from the
    // object's own.
    std::string materialOf(Ogre::ManualObject* object) { return object->getSection(0)->getMaterialName(); }
    // Looked up at each call, so it follows whichever camera is current.
    Ogre::SceneNode* cameraNode() { return viewer->cameraDialog->currentCamera->getParentSceneNode(); }

    // Declared before the window and so destroyed after it: the working folder's owner outlives
    // the window that was opened on the database in it.
    GuiTestEnv env{"plateinput"};
    std::unique_ptr<SlicerMain> window;
    OgreViewer* viewer = nullptr;
    Ogre::SceneNode* a = nullptr;
    Ogre::SceneNode* b = nullptr;
    Ogre::ManualObject* objectA = nullptr;
    Ogre::ManualObject* objectB = nullptr;
};

}  // namespace

TEST_F(PlateInputTest, PressesReachTheCameraControllerExceptInFaceAndPaintModes)
{
    // The modes are single bits: 1 select, 2 translate, 4 rotate, 8 scale, 32 manual supports, 64
    // combined gizmo, 128 face on bed, 256 support painting. In the last two a left press means a
    // pick on a mesh, so it must not start an orbit as well.
    const struct {
        int mode;
        bool camera;
    } rows[] = {{1, true}, {2, true}, {4, true}, {8, true}, {32, true}, {64, true}, {128, false}, {256, false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.mode);
        // The `orbiting` flag answers to a left press in the orbit style, so in another style the
        // check below would say nothing about whether the press arrived.
        ASSERT_EQ(viewer->cameraDialog->cameraMan->getStyle(), OgreBites::QCameraMan::CS_ORBIT);
        viewer->cameraDialog->cameraMan->orbiting = false;  // a press of another button would clear it
        viewer->selectionMode = row.mode;
        // Empty space keeps meshes and gizmo handles out of the way, so the outcome depends on the
        // mode alone.
        mouse(QEvent::MouseButtonPress, emptySpace(), Qt::LeftButton, Qt::LeftButton);
        EXPECT_EQ(viewer->cameraDialog->cameraMan->orbiting, row.camera);
        mouse(QEvent::MouseButtonRelease, emptySpace(), Qt::LeftButton, Qt::NoButton);
        EXPECT_FALSE(viewer->dragging);
    }
}

TEST_F(PlateInputTest, PanningIsArmedByTheFirstMoveAndStrafesByTenTimesTheDelta)
{
    // A value other than 1 shows that the increment is really multiplied in: the shift is delta ×
    // 10 × 2.
    viewer->presets.StrafingIncrement = 2.0;
    const struct {
        const char* name;
        Qt::MouseButtons held;
        Qt::KeyboardModifiers modifiers;
        bool pans;
    } rows[] = {{"middle", Qt::MiddleButton, Qt::NoModifier, true},
                {"left with Ctrl alone", Qt::LeftButton, Qt::ControlModifier, true},
                {"left with Ctrl and Shift", Qt::LeftButton, Qt::ControlModifier | Qt::ShiftModifier, false},
                {"left and right with Ctrl", Qt::LeftButton | Qt::RightButton, Qt::ControlModifier, false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        viewer->dragging = false;
        const QPoint start(400, 300);
        move(start, Qt::NoButton);
        // Position and orientation are taken before the pan. The orientation is later used to turn
        // the world shift into camera axes.
        const Ogre::Vector3 before = cameraNode()->getPosition();
        const Ogre::Quaternion orientation = cameraNode()->getOrientation();
        // The pointer goes from (400, 300) to (405, 297). The camera must stay put here, as
        // otherwise a pan would begin with a jump.
        move(start + QPoint(5, -3), row.held, row.modifiers);  // arms the pan only
        EXPECT_EQ(viewer->dragging, row.pans);
        if (row.pans)
            EXPECT_EQ(cameraNode()->getPosition(), before);
        const Ogre::Vector3 armed = cameraNode()->getPosition();
        // The delta is old minus new: 405 - 409 = -4 and 297 - 299 = -2. With factor 10 and
        // increment 2 the camera shifts by -80 along its own x and -40 along its own y.
        move(start + QPoint(9, -1), row.held, row.modifiers);  // dx = -4, dy = -2
        if (row.pans) {
            // The inverse orientation expresses the world shift in the camera's own axes. A strafe
            // has no part along the view axis, so z must come out near 0.
            const Ogre::Vector3 local = orientation.Inverse() * (cameraNode()->getPosition() - armed);
            EXPECT_NEAR(local.x, -4 * 10 * 2, 1e-2);
            EXPECT_NEAR(local.y, -2 * 10 * 2, 1e-2);
            EXPECT_NEAR(local.z, 0, 1e-2);
        } else {
            EXPECT_FALSE(viewer->dragging);
        }
        // A middle release ends the drag in the rows held with the left button too.
        mouse(QEvent::MouseButtonRelease, start, Qt::MiddleButton, Qt::NoButton);
        EXPECT_FALSE(viewer->dragging);
    }
}

TEST_F(PlateInputTest, WheelZoomsInOnlyForAPositiveAngle)
{
    // The angle's sign picks the direction and its size plays no part. An angle of 0 counts as not
    // positive and zooms out by the full step, so the distance runs from about 2502 to 2402, back
    // to 2502 and then to 2602.
    const struct {
        int angle;
        bool closer;
    } rows[] = {{120, true}, {0, false}, {-120, false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.angle);
        // Set by hand so that the check at the end of the row shows the wheel ending a drag in
        // progress.
        viewer->dragging = true;
        const Ogre::Vector3 target = viewer->cameraDialog->targetNode->getPosition();
        const float before = cameraNode()->getPosition().distance(target);
        QWheelEvent wheel(QPointF(400, 300), viewer->ogreWidget->mapToGlobal(QPoint(400, 300)), QPoint(),
                          QPoint(0, row.angle), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewer->ogreWidget, &wheel);
        const float after = cameraNode()->getPosition().distance(target);
        EXPECT_NEAR(std::abs(after - before), 100.0f, 1e-2);  // 10 x step 10 x zoom step 1
        EXPECT_EQ(after < before, row.closer);
        EXPECT_FALSE(viewer->dragging);
    }
}

TEST_F(PlateInputTest, KeysSwitchTheToolModes)
{
    // One sequence of key strokes and the state it must end in. `select` picks the first cube
    // before the first key, because T, R and S need a selection while G does not.
    struct Row {
        const char* name;
        bool select;
        std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> keys;
        int mode;
        int shown;  // the one gizmo visible (an index of `visible`), or -1
    };
    // These are indexes into the vector built by `visible`, so the two orders must match. -1
    // equals no index from 0 to 3, which makes `none` demand that all four gizmos are hidden.
    const int none = -1, combined = 0, translation = 1, rotation = 2, scaling = 3;
    auto visible = [this] {
        return std::vector<bool>{viewer->gizmo->isVisible(), viewer->translationGizmo->isVisible(),
                                 viewer->rotationGizmo->isVisible(), viewer->scalingGizmo->isVisible()};
    };
    // A tool key pressed again returns to mode 1, and another tool key switches straight over. Alt
    // is ignored, whereas Ctrl or Shift makes T a different key that does nothing.
    const Row rows[] = {
        {"T without selection", false, {{Qt::Key_T, Qt::NoModifier}}, 1, none},
        {"T", true, {{Qt::Key_T, Qt::NoModifier}}, 2, translation},
        {"T twice", true, {{Qt::Key_T, Qt::NoModifier}, {Qt::Key_T, Qt::NoModifier}}, 1, none},
        {"Alt+T acts as T", true, {{Qt::Key_T, Qt::AltModifier}}, 2, translation},
        {"Ctrl+T is not listed", true, {{Qt::Key_T, Qt::ControlModifier}}, 1, none},
        {"Shift+T is not listed", true, {{Qt::Key_T, Qt::ShiftModifier}}, 1, none},
        {"R", true, {{Qt::Key_R, Qt::NoModifier}}, 4, rotation},
        {"S", true, {{Qt::Key_S, Qt::NoModifier}}, 8, scaling},
        {"R then S", true, {{Qt::Key_R, Qt::NoModifier}, {Qt::Key_S, Qt::NoModifier}}, 8, scaling},
        {"S twice", true, {{Qt::Key_S, Qt::NoModifier}, {Qt::Key_S, Qt::NoModifier}}, 1, none},
        {"G without selection", false, {{Qt::Key_G, Qt::NoModifier}}, 64, combined},
        {"G twice", false, {{Qt::Key_G, Qt::NoModifier}, {Qt::Key_G, Qt::NoModifier}}, 1, none},
        {"T then G", true, {{Qt::Key_T, Qt::NoModifier}, {Qt::Key_G, Qt::NoModifier}}, 64, combined},
        {"unknown key", true, {{Qt::Key_X, Qt::NoModifier}}, 1, none},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The rows share one viewer, so each starts by going back to select mode and then dropping
        // the selection. Without this the mode left by one row would turn the next row's key into
        // a toggle.
        viewer->onSelectAction();
        viewer->onDeselectAll();
        if (row.select)
            selectA();
        for (const auto& k : row.keys)
            key(k.first, k.second);
        EXPECT_EQ(viewer->selectionMode, row.mode);
        const std::vector<bool> shown = visible();
        // Compares all four gizmos, so one left showing from an earlier tool fails the row just as
        // a missing one does.
        for (int g = 0; g < 4; ++g)
            EXPECT_EQ(shown[size_t(g)], g == row.shown) << g;
        // The three open flags have to follow the mode exactly. The combined gizmo, mode 64, sets
        // none of them.
        EXPECT_EQ(viewer->translateToolOpen, row.mode == 2);
        EXPECT_EQ(viewer->rotateToolOpen, row.mode == 4);
        EXPECT_EQ(viewer->scaleToolOpen, row.mode == 8);
    }
    // Ctrl with the arrows moves the camera; key releases reach the controller only
    viewer->onSelectAction();
    // The distance check takes no side on direction, and the mode check shows that the arrow key
    // was not taken for a tool switch.
    const Ogre::Vector3 before = cameraNode()->getPosition();
    key(Qt::Key_Down, Qt::ControlModifier);
    EXPECT_GT(cameraNode()->getPosition().distance(before), 99.0f);
    EXPECT_EQ(viewer->selectionMode, 1);
}

TEST_F(PlateInputTest, DoubleClicksSelectThroughTheTree)
{
    // The selection is held in two places: `selectedNode` is the first node and `selectionList`
    // holds the further ones, without the first. A single pick therefore leaves the list empty.
    doubleClick(topOf(a));
    EXPECT_EQ(viewer->selectedNode, a);
    EXPECT_TRUE(viewer->selectionList.empty());
    EXPECT_TRUE(a->getShowBoundingBox());
    EXPECT_FALSE(b->getShowBoundingBox());
    EXPECT_EQ(materialOf(objectA), viewer->selectionMaterial);
    // `objectMaterials` keeps the object's own material, which is what deselecting has to put back
    // in place of the selection material.
    EXPECT_EQ(materialOf(objectB), viewer->objectMaterials[objectB]);
    EXPECT_TRUE(viewer->objectTreeItems.at(objectA)->isSelected());
    EXPECT_FALSE(viewer->objectTreeItems.at(objectB)->isSelected());

    // Ctrl on empty space changes nothing; Ctrl adds and removes
    doubleClick(emptySpace(), Qt::ControlModifier);
    EXPECT_EQ(viewer->selectedNode, a);
    doubleClick(topOf(b), Qt::ControlModifier);
    EXPECT_EQ(viewer->selectedNode, a);
    EXPECT_EQ(viewer->selectionList, std::list<Ogre::SceneNode*>{b});
    EXPECT_TRUE(viewer->objectTreeItems.at(objectB)->isSelected());
    EXPECT_EQ(materialOf(objectB), viewer->selectionMaterial);
    doubleClick(topOf(b), Qt::ControlModifier);  // listed: removed
    EXPECT_TRUE(viewer->selectionList.empty());
    EXPECT_EQ(materialOf(objectB), viewer->objectMaterials[objectB]);
    // Builds the pair again, first cube as `selectedNode` and second in the list, so that the next
    // click takes away the first of two. A non-empty list must never be left without a
    // `selectedNode`.
    doubleClick(topOf(b), Qt::ControlModifier);
    doubleClick(topOf(a), Qt::ControlModifier);  // the first one: the listed one moves up
    EXPECT_EQ(viewer->selectedNode, b);
    EXPECT_TRUE(viewer->selectionList.empty());
    EXPECT_FALSE(viewer->objectTreeItems.at(objectA)->isSelected());
    EXPECT_FALSE(a->getShowBoundingBox());

    // without Ctrl, empty space clears everything
    doubleClick(emptySpace());
    EXPECT_EQ(viewer->selectedNode, nullptr);
    EXPECT_TRUE(viewer->selectionList.empty());
    EXPECT_TRUE(viewer->ui->treeWidget->selectedItems().isEmpty());
    EXPECT_FALSE(b->getShowBoundingBox());
}

TEST_F(PlateInputTest, APickOnTheCombinedGizmoKeepsTheFirstNode)
{
    selectA();
    doubleClick(topOf(b), Qt::ControlModifier);
    // A second selected node is needed here, or the empty list expected at the end would prove
    // nothing.
    ASSERT_EQ(viewer->selectionList.size(), 1u);
    key(Qt::Key_G);
    ASSERT_EQ(viewer->selectionMode, 64);
    // The gizmo was placed by the selection and key above, with no frame drawn since, so its world
    // position is brought up to date before it is projected.
    viewer->gizmo->gizmoNode->_update(true, false);
    const Ogre::Vector3 centre = viewer->gizmo->gizmoNode->_getDerivedPosition();
    doubleClick(projectToImage(viewer, centre.x, centre.y, centre.z));
    EXPECT_EQ(viewer->selectedNode, a);
    EXPECT_TRUE(viewer->selectionList.empty());  // the others went with the cleared selection
    EXPECT_EQ(viewer->selectionMode, 64);
    EXPECT_TRUE(viewer->objectTreeItems.at(objectA)->isSelected());
}

// A click in the tree turns the combined gizmo's rings to the node, as a pick on the plate does.
TEST_F(PlateInputTest, ATreeClickTurnsTheCombinedGizmoToTheNode)
{
    // The axis is normalised because a quaternion built from an angle and an axis needs a unit
    // axis. The turn is set on the node directly, behind the viewer's back, so the rings can learn
    // of it only from the click.
    const Ogre::Quaternion tilted(Ogre::Degree(35), Ogre::Vector3(1, 2, 3).normalisedCopy());
    a->setOrientation(tilted);
    QTreeWidget* tree = viewer->ui->treeWidget;
    // Item rectangles are in viewport coordinates, so the click goes to the viewport and not to
    // the tree. Scrolling comes first, since an item out of view has a rectangle outside the
    // clickable area.
    auto click = [&](Ogre::ManualObject* object) {  // the tree's clicks toggle an item
        QTreeWidgetItem* item = viewer->objectTreeItems.at(object);
        tree->scrollToItem(item);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, tree->visualItemRect(item).center());
        QApplication::processEvents();
    };
    // The order goes tilted, upright, tilted, so an orientation left over from the node before
    // shows up in both directions.
    for (Ogre::ManualObject* object : {objectA, objectB, objectA}) {
        Ogre::SceneNode* node = object->getParentSceneNode();
        SCOPED_TRACE(node == a ? "tilted" : "upright");
        click(object);
        ASSERT_EQ(viewer->selectedNode, node);
        EXPECT_TRUE(viewer->gizmo->rotateNode->getOrientation().equals(node->getOrientation(), Ogre::Degree(0.01f)));
        // The second click deselects the item again. Without it the next object would join the
        // selection and `selectedNode` would stay with the old one.
        click(object);
        ASSERT_EQ(viewer->selectedNode, nullptr);
    }
}

TEST_F(PlateInputTest, DoubleClickByMode)
{
    // Writing the field changes how events are routed but runs no tool action: no gizmo is shown
    // and no open flag is set. In mode 32 a double click on a mesh selects nothing; in mode 2 it
    // selects and keeps the tool.
    viewer->selectionMode = 32;
    doubleClick(topOf(a));
    EXPECT_EQ(viewer->selectedNode, nullptr);

    viewer->selectionMode = 2;
    doubleClick(topOf(a));
    EXPECT_EQ(viewer->selectionMode, 2);
    EXPECT_EQ(viewer->selectedNode, a);
    EXPECT_TRUE(viewer->objectTreeItems.at(objectA)->isSelected());
}

// A tool works on what the tree shows selected: the tree drives the scene in every mode.
TEST_F(PlateInputTest, TreeSelectionRebuildsTheSceneSelectionInEveryMode)
{
    struct Mode {
        const char* what;
        int mode;
    };
    const Mode modes[] = {{"select", 1}, {"translate", 2}, {"rotate", 4}, {"scale", 8},
                          {"manual supports", 32}, {"gizmo", 64}, {"face on bed", 128}};
    for (const Mode& m : modes) {
        SCOPED_TRACE(m.what);
        viewer->selectionMode = m.mode;
        // setSelected fires the tree's selection signal before it returns, so the scene can be
        // checked at once. The first item selected becomes `selectedNode` and the second goes to
        // the list.
        viewer->objectTreeItems.at(objectA)->setSelected(true);
        viewer->objectTreeItems.at(objectB)->setSelected(true);
        EXPECT_EQ(viewer->selectedNode, a);
        EXPECT_EQ(viewer->selectionList, std::list<Ogre::SceneNode*>{b});
        EXPECT_TRUE(a->getShowBoundingBox());
        EXPECT_EQ(materialOf(objectA), viewer->selectionMaterial);

        // Deselecting has to clear the tree and the scene together, including the box and the
        // material. The next mode starts from this empty state.
        viewer->onDeselectAll();
        EXPECT_TRUE(viewer->ui->treeWidget->selectedItems().isEmpty());
        EXPECT_EQ(viewer->selectedNode, nullptr);
        EXPECT_TRUE(viewer->selectionList.empty());
        EXPECT_FALSE(a->getShowBoundingBox());
        EXPECT_EQ(materialOf(objectA), viewer->objectMaterials[objectA]);
    }
    viewer->selectionMode = 1;
}

TEST_F(PlateInputTest, SelectingOneGroupMemberSelectsTheWholeTopLevelGroup)
{
    QTreeWidget* tree = viewer->ui->treeWidget;
    QTreeWidgetItem* instanceA = viewer->objectTreeItems.at(objectA);
    QTreeWidgetItem* instanceB = viewer->objectTreeItems.at(objectB);
    QTreeWidgetItem* fileA = instanceA->parent();
    QTreeWidgetItem* fileB = instanceB->parent();
    // Each imported instance hangs under its own file item, even though both come from the same
    // path. The regrouping below moves these two parents separately.
    ASSERT_NE(fileA, fileB);
    {
        // Signals stay blocked while items are moved, so no selection handler runs on a half-built
        // tree. The block ends with the scope, before the selection that is to be tested.
        const QSignalBlocker blocker(tree);
        auto* group = new QTreeWidgetItem(tree, QStringList("Group"), TreeItemGroup);
        auto* inner = new QTreeWidgetItem(group, QStringList("Group"), TreeItemGroup);
        // takeTopLevelItem detaches the item without deleting it and addChild hands it to its new
        // parent. The index is looked up anew for each item because taking one out shifts those
        // after it. The result is an outer group holding the first file and an inner group, which
        // holds the second.
        group->addChild(tree->takeTopLevelItem(tree->indexOfTopLevelItem(fileA)));
        inner->addChild(tree->takeTopLevelItem(tree->indexOfTopLevelItem(fileB)));
    }
    instanceB->setSelected(true);  // the member of the nested group
    EXPECT_TRUE(instanceA->isSelected());
    // The outer group was added to the tree last, so it is the last top-level item.
    EXPECT_TRUE(tree->topLevelItem(tree->topLevelItemCount() - 1)->isSelected());
    EXPECT_EQ(viewer->selectedNode != nullptr, true);
    // Which of the two becomes `selectedNode` is left open. Both lists are sorted by pointer so
    // that they compare as sets.
    std::list<Ogre::SceneNode*> scene = viewer->selectionList;
    scene.push_front(viewer->selectedNode);
    scene.sort();
    std::list<Ogre::SceneNode*> expected{a, b};
    expected.sort();
    EXPECT_EQ(scene, expected);
}

TEST_F(PlateInputTest, PaintingAddsWithoutModifierAndErasesWithShift)
{
    // The mode and the query flag use the same number, 256. Bit 1 stays set, so the object still
    // counts as an ordinary instance for other picks.
    objectA->setQueryFlags(1 | 256);  // shown as a support surface
    viewer->selectionMode = 256;
    PolygonRayCaster* caster = viewer->supportPaintRayCaster;
    // picks that still hold a triangle
    auto painted = [&]() -> size_t {
        // There is no record until the first paint, so a null one counts as zero. Erased picks
        // stay in the list as empty vectors, and for that reason the list's size is no measure of
        // what is painted.
        const PickDisplay* record = caster->getDisplay(objectA);
        size_t n = 0;
        if (record != nullptr)
            for (const std::vector<IndexPair>& pick : record->pickedIndexes)
                n += pick.empty() ? 0 : 1;
        return n;
    };
    mouse(QEvent::MouseButtonPress, topOf(a), Qt::LeftButton, Qt::LeftButton, Qt::ControlModifier);
    EXPECT_EQ(painted(), 0u);
    mouse(QEvent::MouseButtonPress, topOf(a), Qt::LeftButton, Qt::LeftButton);
    ASSERT_EQ(painted(), 1u);
    // Fetched after the first paint, which creates it. The loop further down keeps using this same
    // record.
    PickDisplay* display = caster->getDisplay(objectA);
    ASSERT_NE(display->display, nullptr);
    // Flag 512 shares no bit with 1 or 256, so a ray query masked for instances or support
    // surfaces does not meet the painted overlay lying on the mesh.
    EXPECT_EQ(display->display->getQueryFlags(), 512u);
    EXPECT_EQ(display->display->getName(), "_QUINTREL3D_SPRAYCAST____1");
    EXPECT_EQ(display->display->getParentSceneNode(), viewer->supportPaintNode);
    // drawn after the scene in OGRE's last queue group
    EXPECT_EQ(display->display->getRenderQueueGroup(), 105);
    mouse(QEvent::MouseButtonPress, topOf(a), Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(painted(), 0u);
    mouse(QEvent::MouseButtonRelease, topOf(a), Qt::LeftButton, Qt::NoButton);

    // the same triangle painted twice makes two picks; one removal takes both
    const struct {
        // Shift or Alt erases, also together with Ctrl. Ctrl alone neither paints nor erases, so
        // both picks are left.
        const char* what;
        Qt::KeyboardModifiers modifiers;
        size_t left;
    } removals[] = {{"Ctrl alone", Qt::ControlModifier, 2},
                    {"Alt alone", Qt::AltModifier, 0},
                    {"Shift", Qt::ShiftModifier, 0},
                    {"Shift and Ctrl", Qt::ShiftModifier | Qt::ControlModifier, 0}};
    for (const auto& removal : removals) {
        SCOPED_TRACE(removal.what);
        // The list only grows in this test. With Ctrl alone a row ends at before + 2; an erasing
        // row ends at before + 3, since its own cast is recorded and then emptied with the rest.
        const size_t before = display->pickedIndexes.size();
        mouse(QEvent::MouseButtonPress, topOf(a), Qt::LeftButton, Qt::LeftButton);
        mouse(QEvent::MouseButtonPress, topOf(a), Qt::LeftButton, Qt::LeftButton);
        ASSERT_EQ(painted(), 2u);
        mouse(QEvent::MouseButtonPress, topOf(a), Qt::LeftButton, Qt::LeftButton, removal.modifiers);
        EXPECT_EQ(painted(), removal.left);
        // a removal's cast adds a pick of its own; the emptied picks stay
        EXPECT_EQ(display->pickedIndexes.size(), before + 2 + (removal.left == 0 ? 1 : 0));
        mouse(QEvent::MouseButtonRelease, topOf(a), Qt::LeftButton, Qt::NoButton);
        // Erases what the Ctrl row left painted, so that the next row starts from zero again.
        if (removal.left != 0)
            mouse(QEvent::MouseButtonPress, topOf(a), Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier);
        ASSERT_EQ(painted(), 0u);
    }
}

TEST_F(PlateInputTest, DeletedMeshLeavesNoPaintedDisplayBehind)
{
    objectA->setQueryFlags(1 | 256);
    viewer->selectionMode = 256;
    PolygonRayCaster* paint = viewer->supportPaintRayCaster;
    // Pixel and display name are copied while the mesh exists. After the delete, `objectA` and `a`
    // are dangling and the rest of the test must not touch them.
    const QPoint where = topOf(a);
    mouse(QEvent::MouseButtonPress, where, Qt::LeftButton, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, where, Qt::LeftButton, Qt::NoButton);
    ASSERT_NE(paint->getDisplay(objectA), nullptr);
    const std::string shown = paint->getDisplay(objectA)->display->getName();
    // The map may keep a key whose record is gone, so non-null records are counted and not the
    // map's size.
    auto records = [](const PolygonRayCaster* caster) {
        size_t n = 0;
        for (const auto& entry : caster->displays)
            n += entry.second ? 1 : 0;
        return n;
    };

    // The overlay is a separate object on the paint node, not on the mesh's node, so removing the
    // mesh does not take it along by itself. Record, manual object and attachment are each
    // checked.
    viewer->onDeleteHelper(a);
    EXPECT_EQ(records(paint), 0u);
    EXPECT_EQ(records(viewer->faceOrientationRayCaster), 0u);
    EXPECT_FALSE(viewer->sceneManager->hasManualObject(shown));
    EXPECT_EQ(viewer->supportPaintNode->numAttachedObjects(), 0u);

    // a pick where the mesh stood finds nothing (and touches nothing freed)
    mouse(QEvent::MouseButtonPress, where, Qt::LeftButton, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, where, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(records(paint), 0u);
    mouse(QEvent::MouseButtonPress, where, Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(records(paint), 0u);

    // the other mesh paints as before
    objectB->setQueryFlags(1 | 256);
    // The second cube gets a fresh record with a single pick, so the delete has not disturbed
    // painting as such.
    mouse(QEvent::MouseButtonPress, topOf(b), Qt::LeftButton, Qt::LeftButton);
    ASSERT_NE(paint->getDisplay(objectB), nullptr);
    EXPECT_EQ(paint->getDisplay(objectB)->pickedIndexes.size(), 1u);
}

TEST_F(PlateInputTest, ClearingTheBedLeavesNoPaintedDisplayBehind)
{
    objectA->setQueryFlags(1 | 256);
    viewer->selectionMode = 256;
    mouse(QEvent::MouseButtonPress, topOf(a), Qt::LeftButton, Qt::LeftButton);
    ASSERT_NE(viewer->supportPaintRayCaster->getDisplay(objectA), nullptr);
    // The name is copied because the display object has to be gone by the time it is looked up in
    // the scene manager.
    const std::string shown = viewer->supportPaintRayCaster->getDisplay(objectA)->display->getName();
    objectA->setQueryFlags(1);  // a plain instance again, as the clearing looks for
    viewer->clearBed();
    for (const auto& entry : viewer->supportPaintRayCaster->displays)
        EXPECT_FALSE(entry.second);
    EXPECT_EQ(viewer->supportPaintNode->numAttachedObjects(), 0u);
    EXPECT_FALSE(viewer->sceneManager->hasManualObject(shown));
}

// Scaled (-1, 1, 1), the cube's world triangles are inside out: a ray into its top that
// leaves through a side must still find the top.
TEST_F(PlateInputTest, FaceOnBedLaysAMirroredCubesTopDown)
{
    // A negative scale on one axis reverses the winding of the world triangles, so a normal worked
    // out from their corners points into the cube.
    a->setScale(-1, 1, 1);
    selectA();
    a->_update(true, false);
    const Ogre::AxisAlignedBox box = a->_getWorldAABB();
    const Ogre::Vector3 top(box.getCenter().x, box.getCenter().y, box.getMaximum().z);
    Ogre::SceneNode* camera = cameraNode();
    // The camera offset is (-1400, 0, 2000), so the ray falls 1 unit for every 0.7 it moves in x.
    // From the top's centre it reaches the side, 100 units away, at a depth of about 143, before
    // the bottom at 200.
    camera->setPosition(top + Ogre::Vector3(-700, 0, 1000) * 2.0f);
    camera->lookAt(top, Ogre::Node::TS_WORLD);
    processEventsFor(20);

    viewer->onFaceOrientationRayCastAction();
    ASSERT_EQ(viewer->selectionMode, 128);
    const QPoint at = projectToImage(viewer, top.x, top.y, top.z);
    mouse(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    // Exactly one step: selecting the cube and switching the tool on add nothing to the undo
    // stack.
    ASSERT_EQ(viewer->undoStack->count(), 1);
    // Mirroring in x leaves z alone, so the top's normal in the mesh's own frame is still +Z. Laid
    // on the bed, it must point to world -Z.
    const Ogre::Vector3 world = a->getOrientation() * Ogre::Vector3::UNIT_Z;
    EXPECT_NEAR(world.x, 0.0f, 1e-5);
    EXPECT_NEAR(world.y, 0.0f, 1e-5);
    EXPECT_NEAR(world.z, -1.0f, 1e-5);
    // the tool keeps no picks
    const PickDisplay* record = viewer->faceOrientationRayCaster->getDisplay(objectA);
    ASSERT_NE(record, nullptr);
    EXPECT_TRUE(record->pickedIndexes.empty());
}

TEST_F(PlateInputTest, AMirroredCubesPaintedTopIsDrawn)
{
    a->setScale(-1, 1, 1);
    objectA->setQueryFlags(1 | 256);
    viewer->selectionMode = 256;
    a->_update(true, false);
    const Ogre::AxisAlignedBox box = a->_getWorldAABB();
    // off the top's diagonal, inside one of its two triangles
    const QPoint at = projectToImage(viewer, box.getCenter().x + 40, box.getCenter().y + 40, box.getMaximum().z);
    mouse(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    const PickDisplay* record = viewer->supportPaintRayCaster->getDisplay(objectA);
    ASSERT_NE(record, nullptr);
    ASSERT_NE(record->display, nullptr);
    // With the mesh hidden, the pixel's colour has to come from the painted overlay. The overlay
    // hangs on the paint node and is not hidden along with the mesh.
    a->setVisible(false);
    // The overlay's triangles are written in two ways, appended while painting and rebuilt by
    // redrawAll. Both have to face the camera on a mirrored mesh.
    for (bool redrawn : {false, true}) {
        SCOPED_TRACE(redrawn ? "redrawn" : "appended");
        if (redrawn)
            viewer->supportPaintRayCaster->redrawAll();
        const QImage image = grabViewer(viewer, redrawn ? "plateinput-mirrored-paint-redrawn"
                                                        : "plateinput-mirrored-paint");
        // A pixel outside the image has no valid colour, so the position is checked before it is
        // read.
        ASSERT_TRUE(image.rect().contains(at));
        const QColor shown = image.pixelColor(at);
        EXPECT_GT(shown.red(), 240) << shown.name().toStdString();
        EXPECT_GT(shown.green(), 240) << shown.name().toStdString();
        EXPECT_GT(shown.blue(), 240) << shown.name().toStdString();
    }
}

TEST_F(PlateInputTest, FaceOnBedWithoutSelectionOnlyHighlights)
{
    // Has to exist before the action, since the message box is modal and would otherwise wait for
    // a user.
    ModalAnswerer answerer;
    viewer->onFaceOrientationRayCastAction();
    ASSERT_EQ(answerer.boxes.size(), 1u);
    EXPECT_EQ(answerer.boxes[0].title, "Select Mesh, Align To Bed");
    EXPECT_EQ(answerer.boxes[0].text, "Please select a model before");
    EXPECT_EQ(viewer->selectionMode, 1);
    EXPECT_FALSE(viewer->faceOrientationActive);

    viewer->selectionMode = 128;  // as a tool dialog would leave it
    const Ogre::Quaternion before = a->getOrientation();
    // Cleared so that the flag checked below can only have been set by this press.
    viewer->modified = false;
    mouse(QEvent::MouseButtonPress, topOf(a), Qt::LeftButton, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, topOf(a), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(viewer->selectionMode, 128);
    EXPECT_EQ(a->getOrientation(), before);
    EXPECT_FALSE(viewer->modified);
    // One section with three vertices is a single highlighted triangle: the pick was found but
    // turned nothing.
    ASSERT_EQ(viewer->faceOrientationObject->getNumSections(), 1u);
    EXPECT_EQ(viewer->faceOrientationObject->getSection(0)->getRenderOperation()->vertexData->vertexCount, 3u);
    EXPECT_EQ(viewer->undoStack->count(), 0);
}

TEST_F(PlateInputTest, FaceOnBedLaysThePickedFaceDownFromAnyOrientation)
{
    selectA();
    const Ogre::Quaternion start(Ogre::Degree(90), Ogre::Vector3::UNIT_X);
    // The last argument decides whether an undo step is pushed. With false the stack stays empty,
    // so the single step counted later belongs to the face pick.
    viewer->onPerformAbsRotation(a, start, true, false);
    // the face seen from above has the world normal +Z; in the mesh's own frame:
    const Ogre::Vector3 local = start.Inverse() * Ogre::Vector3::UNIT_Z;

    viewer->onFaceOrientationRayCastAction();
    ASSERT_EQ(viewer->selectionMode, 128);
    viewer->modified = false;
    mouse(QEvent::MouseButtonPress, topOf(a), Qt::LeftButton, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, topOf(a), Qt::LeftButton, Qt::NoButton);
    EXPECT_TRUE(viewer->modified);  // closing the plate asks to save the turn
    // The same local normal, turned by the new orientation, has to point straight down.
    const Ogre::Vector3 world = a->getOrientation() * local;
    EXPECT_NEAR(world.x, 0.0f, 1e-5);
    EXPECT_NEAR(world.y, 0.0f, 1e-5);
    EXPECT_NEAR(world.z, -1.0f, 1e-5);
    EXPECT_EQ(viewer->selectionMode, 1);  // the tool turned itself off
    EXPECT_FALSE(viewer->faceOrientationActive);
    ASSERT_EQ(viewer->undoStack->count(), 1);
    EXPECT_EQ(viewer->undoStack->text(0), "Rotate");

    // Undo must return to the 90 degree start, not to the unrotated mesh, and redo must lay the
    // same face down again.
    viewer->onUndo();
    EXPECT_TRUE(a->getOrientation().equals(start, Ogre::Radian(1e-5f)));
    viewer->onRedo();
    EXPECT_NEAR((a->getOrientation() * local).z, -1.0f, 1e-5);
}

TEST_F(PlateInputTest, AFaceOfAnotherMeshTurnsNothing)
{
    selectA();
    viewer->onFaceOrientationRayCastAction();
    // Both orientations are kept and compared exactly: a pick on the wrong mesh may turn neither
    // the selected cube nor the one that was hit.
    const Ogre::Quaternion beforeA = a->getOrientation();
    const Ogre::Quaternion beforeB = b->getOrientation();
    mouse(QEvent::MouseButtonPress, topOf(b), Qt::LeftButton, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, topOf(b), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(b->getOrientation(), beforeB);
    EXPECT_EQ(a->getOrientation(), beforeA);
    EXPECT_EQ(viewer->undoStack->count(), 0);
    // the face stays highlighted and the tool stays on for a face of the selected mesh
    EXPECT_EQ(viewer->selectionMode, 128);
    EXPECT_EQ(viewer->faceOrientationObject->getNumSections(), 1u);
    // The tool is not switched on a second time: the same session takes the next press, now on the
    // selected cube, and then ends itself.
    mouse(QEvent::MouseButtonPress, topOf(a), Qt::LeftButton, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, topOf(a), Qt::LeftButton, Qt::NoButton);
    EXPECT_NEAR((a->getOrientation() * Ogre::Vector3::UNIT_Z).z, -1.0f, 1e-5);
    EXPECT_EQ(viewer->selectionMode, 1);
}

// Every undo step of a mesh that is taken off the plate (deleted, or the bed cleared) does
// nothing afterwards and leaves the stack; a mesh imported since (which may reuse the
// freed memory) is never touched.
TEST_F(PlateInputTest, UndoStepsOfARemovedMeshTouchNothing)
{
    // Three edits and two removals give six rounds. Each edit has to push exactly one undo step,
    // which the ASSERT after it checks.
    struct Edit {
        const char* what;
        std::function<void(OgreViewer*, Ogre::SceneNode*)> run;
    };
    const Edit edits[] = {
        {"material", [](OgreViewer* v, Ogre::SceneNode* n) { v->onChangeMaterial(n, "blue_widget", true); }},
        {"move", [](OgreViewer* v, Ogre::SceneNode* n) { v->onPerformTranslation(n, {40, 0, 0}, true, true); }},
        {"rotation",
         [](OgreViewer* v, Ogre::SceneNode* n) {
             v->onPerformAbsRotation(n, Ogre::Quaternion(Ogre::Degree(90), Ogre::Vector3::UNIT_X), true, true);
         }},
    };
    struct Removal {
        const char* what;
        std::function<void(OgreViewer*, Ogre::SceneNode*)> run;
    };
    // The second removal empties the whole plate, so the two cubes from SetUp must not be used
    // once it has run.
    const Removal removals[] = {
        {"delete", [](OgreViewer* v, Ogre::SceneNode* n) { v->onDeleteHelper(n); }},
        // the plate cleared without the Clear Bed command's own step
        {"clear bed", [](OgreViewer* v, Ogre::SceneNode*) { v->clearPlate(); }},
    };
    const QString cube = QString::fromStdString(env.work + "/cube.stl");
    // Returns the new node and hands its object back through the reference; both are null if the
    // import yields nothing.
    auto importOne = [&](Ogre::ManualObject*& object) {
        std::vector<Ogre::ManualObject*> objects;
        std::vector<Ogre::SceneNode*> nodes;
        std::vector<OgreViewer::InstanceKey> keys;
        OgreViewer::Fixes<QString> fileFixes, sha1Fixes;
        OgreViewer::Fixes<qulonglong> sizeFixes;
        viewer->importFiles({cube}, {}, {}, objects, nodes, keys, true, fileFixes, sha1Fixes, sizeFixes, true,
                            nullptr);
        object = objects.empty() ? nullptr : objects[0];
        return nodes.empty() ? nullptr : nodes[0];
    };
    for (const Edit& edit : edits) {
        for (const Removal& removal : removals) {
            SCOPED_TRACE(std::string(edit.what) + ", " + removal.what);
            // Each round counts from an empty stack, so a step left over from another round cannot
            // stand in for this one's.
            viewer->undoStack->clear();
            Ogre::ManualObject* object = nullptr;
            Ogre::SceneNode* edited = importOne(object);
            ASSERT_NE(edited, nullptr);
            edit.run(viewer, edited);
            ASSERT_EQ(viewer->undoStack->count(), 1);
            removal.run(viewer, edited);

            // Imported after the removal, when the allocator may hand out the address the edited
            // node had. A step that told its mesh by the bare pointer would then act on this one.
            Ogre::ManualObject* laterObject = nullptr;
            Ogre::SceneNode* later = importOne(laterObject);
            ASSERT_NE(later, nullptr);
            const Ogre::Vector3 position = later->getPosition();
            const Ogre::Quaternion orientation = later->getOrientation();
            const std::string material = materialOf(laterObject);
            // This undo meets a step whose mesh is gone and has to drop it, so the count falls
            // from 1 to 0. The redo and undo after it run on an empty stack and must change
            // nothing either.
            viewer->onUndo();
            EXPECT_EQ(viewer->undoStack->count(), 0);
            viewer->onRedo();
            viewer->onUndo();
            EXPECT_EQ(later->getPosition(), position);
            EXPECT_EQ(later->getOrientation(), orientation);
            EXPECT_EQ(materialOf(laterObject), material);
            // Takes the later mesh away again, so it does not pile up over the rounds.
            viewer->onDeleteHelper(later);
        }
    }
}

// A pillar of a deleted mesh's supports is forgotten by the pillar modes: the next move
// in the manual support mode reads nothing freed. Another mesh's pillar stays.
TEST_F(PlateInputTest, DeletingAMeshForgetsItsHoveredAndPickedPillars)
{
    // Both cubes come from one file and share mesh entry 0. Support slot 0 belongs to the first
    // and slot 1 to the second, and the helper below relies on that order.
    ASSERT_EQ(viewer->meshList.entries[0].supports[0]->node, a);
    ASSERT_EQ(viewer->meshList.entries[0].supports[1]->node, b);
    // A bare scene node entered in an instance's `sceneNodes` counts as one of its pillars; it
    // needs no geometry for this test.
    auto pillarOf = [this](size_t instance) {
        Ogre::SceneNode* pillar = viewer->sceneManager->getRootSceneNode()->createChildSceneNode();
        viewer->meshList.entries[0].supports[instance]->sceneNodes.push_back(pillar);
        return pillar;
    };
    Ogre::SceneNode* pillarOfA = pillarOf(0);
    Ogre::SceneNode* pillarOfB = pillarOf(1);
    viewer->selectionMode = 32;
    const QPoint empty = emptySpace();  // taken while its mesh is there

    struct Step {
        Ogre::SceneNode* deleted;
        Ogre::SceneNode* hovered;       // before the delete
        Ogre::SceneNode* picked;
        Ogre::SceneNode* pickedAfter;   // the hovered one always goes: it is the deleted mesh's
    };
    // In the first step the hovered pillar goes with its mesh and the picked one survives. In the
    // second both pointers name the same pillar and both must become null. The first pillar is
    // gone after step one, so the second row does not mention it.
    const Step steps[] = {
        {a, pillarOfA, pillarOfB, pillarOfB},  // another mesh's pillar stays
        {b, pillarOfB, pillarOfB, nullptr},
    };
    for (const Step& step : steps) {
        viewer->hoveredPillarNode = step.hovered;
        viewer->pickedPillarNode = step.picked;
        viewer->onDeleteHelper(step.deleted);
        EXPECT_EQ(viewer->hoveredPillarNode, nullptr);
        EXPECT_EQ(viewer->pickedPillarNode, step.pickedAfter);
        // Runs the hover code of the manual support mode right after the delete, which is where a
        // stale pillar pointer would be read.
        move(empty, Qt::NoButton);
    }
}

TEST_F(PlateInputTest, GizmosStandAboveTheSelectedNode)
{
    // The height covers the node with all its children, so it works for a gizmo made of several
    // parts as well as for a mesh.
    auto heightOf = [](Ogre::SceneNode* node) {
        node->_update(true, false);
        return double(node->_getWorldAABB().getSize().z);
    };
    // nothing selected: nothing moves
    const Ogre::Vector3 start = viewer->translationGizmo->gizmoNode->getPosition();
    viewer->updateAfterTranslation(false);
    EXPECT_EQ(viewer->translationGizmo->gizmoNode->getPosition(), start);

    // a mesh 20 units high at z = 10
    writeCubeStl(env.work + "/small.stl", 2.0f);
    std::vector<Ogre::ManualObject*> objects;
    std::vector<Ogre::SceneNode*> nodes;
    std::vector<OgreViewer::InstanceKey> keys;
    OgreViewer::Fixes<QString> fileFixes, sha1Fixes;
    OgreViewer::Fixes<qulonglong> sizeFixes;
    viewer->importFiles({QString::fromStdString(env.work + "/small.stl")}, {}, {}, objects, nodes, keys, false,
                        fileFixes, sha1Fixes, sizeFixes, true, nullptr);
    ASSERT_EQ(nodes.size(), 1u);
    Ogre::SceneNode* small = nodes[0];
    // The mesh is centred on its node: at z = 10 with a height of 20 it reaches from 0 to 20. The
    // expected gizmo height is therefore 10 + 10 plus half the gizmo's own height.
    small->setPosition(300.0f, 400.0f, 10.0f);
    ASSERT_NEAR(heightOf(small), 20.0, 1e-3);
    // Set directly, past the tree, so that the placing call alone is tested.
    viewer->selectedNode = small;
    viewer->updateAfterTranslation(false);
    const double translationHeight = heightOf(viewer->translationGizmo->gizmoNode);
    ASSERT_GT(translationHeight, 0.0);
    const Ogre::Vector3 placed = viewer->translationGizmo->gizmoNode->getPosition();
    EXPECT_EQ(placed.x, 300.0f);
    EXPECT_EQ(placed.y, 400.0f);
    EXPECT_NEAR(placed.z, 20.0 + 0.5 * translationHeight, 1e-3);
    EXPECT_NEAR(viewer->gizmo->gizmoNode->getPosition().z, 20.0 + 0.5 * heightOf(viewer->gizmo->gizmoNode), 1e-3);
    // rotation and scaling gizmos are raised by the translation gizmo's height
    ASSERT_NE(heightOf(viewer->rotationGizmo->gizmoNode), translationHeight);
    EXPECT_NEAR(viewer->rotationGizmo->gizmoNode->getPosition().z, 20.0 + 0.5 * translationHeight, 1e-3);
    EXPECT_NEAR(viewer->scalingGizmo->gizmoNode->getPosition().z, 20.0 + 0.5 * translationHeight, 1e-3);

    // only the rotation gizmo turns with the node
    const Ogre::Quaternion turn(Ogre::Degree(30), Ogre::Vector3::UNIT_Z);
    small->setOrientation(turn);
    viewer->updateAfterTranslation(false);
    EXPECT_EQ(viewer->rotationGizmo->gizmoNode->getOrientation(), turn);
    EXPECT_EQ(viewer->translationGizmo->gizmoNode->getOrientation(), Ogre::Quaternion::IDENTITY);
    EXPECT_EQ(viewer->scalingGizmo->gizmoNode->getOrientation(), Ogre::Quaternion::IDENTITY);

    // a node without geometry: raised by half the gizmo only
    Ogre::SceneNode* empty = viewer->sceneManager->getRootSceneNode()->createChildSceneNode();
    // With no geometry there is no mesh height to add: from z = 50 the gizmo rises by half its own
    // height and nothing more.
    empty->setPosition(5.0f, 6.0f, 50.0f);
    viewer->selectedNode = empty;
    viewer->placeTranslationGizmo();
    EXPECT_NEAR(viewer->translationGizmo->gizmoNode->getPosition().z, 50.0 + 0.5 * translationHeight, 1e-3);
    // The pointer is cleared before the node is destroyed, so the viewer is not left with a
    // selected node that no longer exists.
    viewer->selectedNode = nullptr;
    viewer->sceneManager->destroySceneNode(empty);
}

TEST_F(PlateInputTest, SelectedCubeWithItsGizmoIsDrawn)
{
    // Taken before anything is selected, so both images are compared at the same pixel.
    const QPoint centre = topOf(a);
    const QImage plain = grabViewer(viewer, "plateinput-unselected");
    selectA();
    key(Qt::Key_T);
    ASSERT_TRUE(viewer->translationGizmo->isVisible());
    const QImage selected = grabViewer(viewer, "plateinput-selected-with-gizmo");
    EXPECT_FALSE(isUniform(selected));
    // The shift of 12 pixels in x goes away from the other cube. The pixel lies on the cube's top,
    // where the selection material must change the colour.
    const QPoint offCentre = centre + QPoint(centre.x() < topOf(b).x() ? -12 : 12, 12);  // beside the gizmo
    EXPECT_NE(plain.pixel(offCentre), selected.pixel(offCentre));
}

// A ray query meets hidden objects too: only shown handles may answer a pick.
TEST_F(PlateInputTest, HiddenGizmosTakeNoPicks)
{
    // the combined gizmo's arrow inside the hidden rotation rings (scale 2) and arrows
    selectA();
    key(Qt::Key_G);
    ASSERT_EQ(viewer->selectionMode, 64);
    Gizmo* combined = viewer->gizmo;
    combined->gizmoNode->_update(true, false);
    // 45 units along x from the centre lies on the combined gizmo's X arrow.
    const Ogre::Vector3 at = combined->gizmoNode->_getDerivedPosition() + Ogre::Vector3(45, 0, 0);
    const QPoint onArrow = projectToImage(viewer, at.x, at.y, at.z);
    mouse(QEvent::MouseButtonPress, onArrow, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(combined->state, uint32_t(TranslateXUp));
    ASSERT_NE(combined->getSelectedEntity(), nullptr);
    EXPECT_EQ(combined->entityStates.at(combined->getSelectedEntity()), uint32_t(TranslateXUp));
    EXPECT_EQ(combined->getSelectedEntity()->getSubEntity(0)->getMaterialName(), "BaseWhiteNoLighting");
    // The pointer is kept because the release clears the gizmo's selected entity, and the entity's
    // material has to be checked after that.
    Ogre::Entity* picked = combined->getSelectedEntity();
    mouse(QEvent::MouseButtonRelease, onArrow, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(combined->state, 0u);
    EXPECT_EQ(combined->getSelectedEntity(), nullptr);
    EXPECT_EQ(picked->getSubEntity(0)->getMaterialName(), "red_widget_ORIGNAL");

    // a select double click through the shown translation arrow reaches the cube below
    viewer->onSelectAction();
    viewer->onDeselectAll();
    selectA();
    key(Qt::Key_T);
    ASSERT_TRUE(viewer->translationGizmo->isVisible());
    viewer->translationGizmo->gizmoNode->_update(true, false);
    // 80 units is less than the cube's half width of 100, so the pixel covers the arrow with the
    // cube beneath it.
    const Ogre::Vector3 arrow = viewer->translationGizmo->gizmoNode->_getDerivedPosition() + Ogre::Vector3(80, 0, 0);
    doubleClick(projectToImage(viewer, arrow.x, arrow.y, arrow.z));
    EXPECT_EQ(viewer->selectedNode, a);
}

TEST_F(PlateInputTest, ShownCombinedGizmoIsDrawn)
{
    selectA();
    // The pixel is worked out while the gizmo is still hidden, so selecting the cube must already
    // have placed it. The offset gives sqrt(28.28² + 28.28²) = 40 units, which is the 4 mm radius.
    viewer->gizmo->rotateNode->_update(true, false);
    // on the ring about Z (radius 4 mm at the scale 0.5), off every arrow
    const Ogre::Vector3 onRing =
        viewer->gizmo->rotateNode->_getDerivedPosition() + Ogre::Vector3(28.28f, 28.28f, 0.0f);
    const QPoint pixel = projectToImage(viewer, onRing.x, onRing.y, onRing.z);
    const QImage before = grabViewer(viewer, "plateinput-gizmo-hidden");
    key(Qt::Key_G);
    const QImage shown = grabViewer(viewer, "plateinput-gizmo-shown");
    ASSERT_TRUE(shown.rect().contains(pixel));
    EXPECT_NE(before.pixel(pixel), shown.pixel(pixel));
    const QColor ring = shown.pixelColor(pixel);
    EXPECT_GT(ring.blue(), ring.red()) << ring.name().toStdString();
}

// The free-support hover takes the first shown node with flag 32: never the gizmo over it.
TEST_F(PlateInputTest, FreeSupportHoverLooksThroughTheShownGizmo)
{
    selectA();
    key(Qt::Key_G);
    ASSERT_TRUE(viewer->gizmo->isVisible());
    // Written directly after the G key, so the mode changes while the gizmo stays visible. Going
    // through a tool action could hide it and leave nothing to look through.
    viewer->selectionMode = 32;
    viewer->gizmo->gizmoNode->_update(true, false);
    const Ogre::Vector3 centre = viewer->gizmo->gizmoNode->_getDerivedPosition();
    Ogre::ManualObject* pillar = viewer->ogreCommon->createPillar(viewer->sceneManager, "hoverPillar", 4, 4, 30);
    // The hover looks for this bit, which is the same number as the manual support mode.
    pillar->setQueryFlags(32);
    Ogre::SceneNode* pillarNode = viewer->sceneManager->getRootSceneNode()->createChildSceneNode();
    pillarNode->setPosition(centre.x - 20.0f, centre.y - 20.0f, 0.0f);
    pillarNode->attachObject(pillar);
    // No frame is drawn between attaching the pillar and the move, so its world bounds are updated
    // here for the ray query to find it.
    pillarNode->_update(true, false);
    move(projectToImage(viewer, centre.x, centre.y, centre.z), Qt::NoButton);
    EXPECT_EQ(viewer->hoveredPillarNode, pillarNode);
    viewer->selectionMode = 1;
}
