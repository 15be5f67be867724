// The camera window of the plate viewer: its form, its meta-object table, and the zoom,
// move, turn, pose and display steps its buttons and the views' handlers call.
#include <gtest/gtest.h>

#include <Ogre.h>

#include <QApplication>
#include <QGridLayout>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "support/ProjectWindowTest.h"
#include "viewer/CameraRigChecks.h"
#include "viewer/QOgreWidget.h"
#include "viewer/tools/CameraDialog.h"
#include "viewer/tools/QCameraMan.h"
#include "ui_cameraDialog.h"

namespace {

// Checks the camera dialog from two sides: what its steps do to the camera, and how its form and
// slot table are built. The step tests set the viewer's presets, call a slot or click its button,
// and compare the pose of the current camera's node with one computed from the pose before the
// step. The helpers look up the dialog, camera and node afresh at each call, so a pose needed
// later has to be copied before the step runs. The form tests build a dialog without a viewer and
// hold it against a table of buttons and a list of slot signatures.
class CameraStepsTest : public ProjectWindowTest {
protected:
    CameraStepsTest() : ProjectWindowTest("camera-steps") {}

    CameraDialog* rig() { return viewer->cameraDialog; }
    Ogre::SceneNode* node() { return rig()->currentCamera->getParentSceneNode(); }
    Ogre::Vector3 position() { return node()->_getDerivedPosition(); }
    Ogre::Quaternion orientation() { return node()->_getDerivedOrientation(); }
    // Finds a button by its object name, which has to match a name in formRows(); a name that no
    // button carries gives null, and the callers use the result directly.
    QPushButton* button(const char* name) { return rig()->findChild<QPushButton*>(name); }
    // Writes to the viewer's presets, which the steps are expected to pick up when they run, so a
    // test can change them between two steps without rebuilding the dialog.
    void setPresets(double zoom, double translate, double rotate)
    {
        viewer->presets.ZoomIncrement = zoom;
        viewer->presets.TranslateIncrement = translate;
        viewer->presets.RotateIncrement = rotate;
    }
    // Compares by the angle between the two orientations, not by components: a quaternion and its
    // negative describe the same turn and both pass.
    void expectOrientation(const Ogre::Quaternion& expected)
    {
        EXPECT_TRUE(orientation().equals(expected, Ogre::Degree(0.01f)))
            << "got (" << orientation().w << ", " << orientation().x << ", " << orientation().y << ", "
            << orientation().z << ")";
    }
};

Ogre::Quaternion turn(float degrees, const Ogre::Vector3& axis) { return Ogre::Quaternion(Ogre::Degree(degrees), axis); }

// The expected distance is 10 times the display scale times the step: 10 x 10 x 1.0 = 100 units,
// or 50 at a step of 0.5.
TEST_F(CameraStepsTest, ZoomsAndMovesGoAlongTheCameraAxesByTenTimesTheScaleAndTheStep)
{
    // The offsets in the table are written out for a scale of 10, so with another scale each of
    // them would be wrong and the test stops here.
    ASSERT_EQ(rig()->displayScale(), 10.0);
    struct Case {
        const char* name;
        void (CameraDialog::*step)();
        // The rows with a step of 0.5 set the other increment to 3.0. A zoom that read the move
        // step by mistake would go 300 units instead of 50.
        double zoom, translate;
        Ogre::Vector3 along;  // display units, in the camera's own axes (+x right, +y up, +z back)
    };
    const Case cases[] = {
        {"Zoom In", &CameraDialog::onZoomIn, 1.0, 1.0, {0, 0, -100}},
        {"Zoom Out", &CameraDialog::onZoomOut, 1.0, 1.0, {0, 0, 100}},
        {"Zoom In, zoom step 0.5", &CameraDialog::onZoomIn, 0.5, 3.0, {0, 0, -50}},
        // "Left" moves the camera to its right: the scene slides left
        {"Left", &CameraDialog::onLeft, 1.0, 1.0, {100, 0, 0}},
        {"Right", &CameraDialog::onRight, 1.0, 1.0, {-100, 0, 0}},
        {"Up", &CameraDialog::onUp, 1.0, 1.0, {0, 100, 0}},
        {"Down", &CameraDialog::onDown, 1.0, 1.0, {0, -100, 0}},
        {"Left, move step 0.5", &CameraDialog::onLeft, 3.0, 0.5, {50, 0, 0}},
        {"Down, move step 0.5", &CameraDialog::onDown, 3.0, 0.5, {0, -50, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setPresets(c.zoom, c.translate, 1.0);
        // The camera is not put back between cases, so each case measures from where the one
        // before left it.
        const Ogre::Vector3 before = position();
        const Ogre::Quaternion facing = orientation();
        (rig()->*c.step)();
        expectNear(position(), before + facing * c.along, 1e-2f);
        expectOrientation(facing);
    }
    // strafing moves by the vector as given
    const Ogre::Vector3 before = position();
    // The last case left the presets at 3.0 and 0.5, so a strafe scaled by either of them would
    // miss the expected position.
    rig()->onStrafing(Ogre::Vector3(30, -20, 5));
    expectNear(position(), before + orientation() * Ogre::Vector3(30, -20, 5), 1e-2f);
}

TEST_F(CameraStepsTest, OrthographicZoomScalesTheWindowAndLeavesCameraAndTarget)
{
    rig()->onCameraSwitchMode();  // the target follows moves from now on
    // Mode 0 matters for the end of this test: there the target would follow a camera move, so an
    // unmoved target shows that the orthographic zoom made none.
    ASSERT_EQ(rig()->switchMode, 0);
    rig()->onCameraOrthographic();
    ASSERT_EQ(rig()->currentCamera->getProjectionType(), Ogre::PT_ORTHOGRAPHIC);
    // A round start height makes the factors easy to read: 400 becomes 360 after the zoom in and
    // 396 after the zoom out.
    rig()->currentCamera->setOrthoWindowHeight(400.0f);
    const Ogre::Vector3 at = position();
    const Ogre::Vector3 target = rig()->targetNode->getPosition();

    rig()->onZoomIn();
    EXPECT_NEAR(rig()->currentCamera->getOrthoWindowHeight(), 400.0f * 0.9f, 1e-3f);
    rig()->onZoomOut();
    // 0.9 x 1.1: not back to where it was
    EXPECT_NEAR(rig()->currentCamera->getOrthoWindowHeight(), 400.0f * 0.99f, 1e-3f);
    const float aspect = rig()->currentCamera->getAspectRatio();
    // The engine ties the window's width to its height by the aspect ratio, so scaling the height
    // has to carry the width along.
    EXPECT_NEAR(rig()->currentCamera->getOrthoWindowWidth(), 400.0f * 0.99f * aspect, 1e-2f);

    // The zoom step multiplies the factor itself: 2.0 x 0.9 = 1.8 and 2.0 x 1.1 = 2.2, so the
    // height goes from 400 to 720 and then to 1584.
    setPresets(2.0, 1.0, 1.0);
    rig()->currentCamera->setOrthoWindowHeight(400.0f);
    rig()->onZoomIn();
    EXPECT_NEAR(rig()->currentCamera->getOrthoWindowHeight(), 400.0f * 1.8f, 1e-3f);
    rig()->onZoomOut();
    EXPECT_NEAR(rig()->currentCamera->getOrthoWindowHeight(), 400.0f * 1.8f * 2.2f, 1e-2f);

    expectNear(position(), at, 1e-3f);
    expectNear(rig()->targetNode->getPosition(), target, 1e-3f);

    // back in perspective a zoom moves the camera again
    rig()->onCameraPerspective();
    EXPECT_EQ(rig()->currentCamera->getProjectionType(), Ogre::PT_PERSPECTIVE);
    rig()->onZoomIn();
    EXPECT_GT(position().distance(at), 1.0f);
}

TEST_F(CameraStepsTest, InSwitchModeZeroTheTargetFollowsEveryMoveAndInModeOneItStays)
{
    struct Step {
        const char* name;
        // A wrapper around each call lets strafing, which needs a vector, share one table with the
        // steps that take no argument.
        std::function<void(CameraDialog*)> run;
    };
    const Step steps[] = {
        {"Zoom In", [](CameraDialog* d) { d->onZoomIn(); }},
        {"Zoom Out", [](CameraDialog* d) { d->onZoomOut(); }},
        {"Left", [](CameraDialog* d) { d->onLeft(); }},
        {"Right", [](CameraDialog* d) { d->onRight(); }},
        {"Up", [](CameraDialog* d) { d->onUp(); }},
        {"Down", [](CameraDialog* d) { d->onDown(); }},
        {"strafing", [](CameraDialog* d) { d->onStrafing(Ogre::Vector3(40, 25, 0)); }},
    };
    const Ogre::Vector3 parked(123, 45, 6);
    for (int32_t mode : {0, 1}) {
        for (const Step& step : steps) {
            SCOPED_TRACE(std::string(step.name) + (mode == 0 ? ", follows" : ", stays"));
            // The field is written directly, so each case gets its mode whatever the one before it
            // used; going through the slot would toggle from the current value.
            rig()->switchMode = mode;
            // Parking the target anew before each step gives mode 1 a known point to stay at, and
            // keeps one step's result from passing as the next one's.
            rig()->targetNode->setPosition(parked);
            step.run(rig());
            // Read after the step has run: a following target sits 2 display units in front of the
            // camera's new position, along its line of sight.
            const Ogre::Vector3 ahead = position() + 2.0f * rig()->currentCamera->getDerivedDirection();
            expectNear(rig()->targetNode->getPosition(), mode == 0 ? ahead : parked, 1e-3f);
        }
    }
}

// The expected orientation is carried forward by multiplication instead of being read back after
// each turn, so an error in one turn also shows in the checks after it for that axis.
TEST_F(CameraStepsTest, TurnsAboutWorldAxesRollsAndPitchesByTheAngleTimesTheRotateStep)
{
    setPresets(1.0, 1.0, 0.5);
    struct Axis {
        const char* name;
        Ogre::Vector3 axis;
        // These point to the overloads that take an angle; the buttons named below reach the ones
        // without an argument, so both forms are covered for each axis.
        void (CameraDialog::*upBy)(float);
        void (CameraDialog::*downBy)(float);
        const char* upButton;
        const char* downButton;
    };
    const Axis axes[] = {
        {"X", Ogre::Vector3::UNIT_X, &CameraDialog::onRotateXUp, &CameraDialog::onRotateXDown, "pushButtonRotateXUp",
         "pushButtonRotateXDown"},
        {"Y", Ogre::Vector3::UNIT_Y, &CameraDialog::onRotateYUp, &CameraDialog::onRotateYDown, "pushButtonRotateYUp",
         "pushButtonRotateYDown"},
        {"Z", Ogre::Vector3::UNIT_Z, &CameraDialog::onRotateZUp, &CameraDialog::onRotateZDown, "pushButtonRotateZUp",
         "pushButtonRotateZDown"},
    };
    for (const Axis& a : axes) {
        SCOPED_TRACE(a.name);
        const Ogre::Vector3 at = position();
        Ogre::Quaternion expected = orientation();
        // both overloads turn by the angle given: the caller gives the sign
        (rig()->*a.upBy)(5.0f);
        // The new turn stands on the left because it is about a world axis. Its size is the angle
        // given times the rotate step: 5 x 0.5 = 2.5 degrees.
        expected = turn(2.5f, a.axis) * expected;
        expectOrientation(expected);
        (rig()->*a.downBy)(5.0f);
        expected = turn(2.5f, a.axis) * expected;
        expectOrientation(expected);
        // The buttons bring their own angle and sign: 10 degrees times the step of 0.5 makes 5,
        // negative for down and positive for up. Over the four turns each axis ends 5 degrees
        // ahead.
        button(a.downButton)->click();
        expected = turn(-5.0f, a.axis) * expected;
        expectOrientation(expected);
        button(a.upButton)->click();
        expected = turn(5.0f, a.axis) * expected;
        expectOrientation(expected);
        expectNear(position(), at, 1e-3f);  // turned in place
    }

    // rolls and pitches turn about the camera's own axes
    const Ogre::Quaternion start = orientation();
    rig()->onRollUp();
    expectOrientation(start * turn(5.0f, Ogre::Vector3::UNIT_Z));
    rig()->onRollDown();
    expectOrientation(start);
    rig()->onPitchUp();
    expectOrientation(start * turn(5.0f, Ogre::Vector3::UNIT_X));
    rig()->onPitchDown();
    expectOrientation(start);
}

TEST_F(CameraStepsTest, RollButtonsUndoEachOtherUnlessAMouseMoveRelevelsInBetween)
{
    // The helper brings the camera into the level state the test compares with later: its right
    // vector has no z part, so it lies parallel to the XY plane.
    rig()->onCameraHelper(rig()->currentCamera);
    const Ogre::Quaternion level = orientation();
    ASSERT_NEAR(rig()->currentCamera->getDerivedRight().z, 0.0f, 1e-5f);
    button("pushButtonRollUp")->click();
    // A roll of 10 degrees lifts the right vector by sin(10) = 0.17 times the z part of the
    // camera's up vector, far more than the 1e-5 that counts as level.
    EXPECT_GT(std::abs(rig()->currentCamera->getDerivedRight().z), 0.1f);
    button("pushButtonRollDown")->click();
    expectOrientation(level);

    button("pushButtonRollUp")->click();
    // No mouse button is held in this event, so plain hovering over the view is enough to level
    // the camera.
    QMouseEvent move(QEvent::MouseMove, QPointF(200, 150), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(viewer->ogreWidget, &move);
    EXPECT_NEAR(rig()->currentCamera->getDerivedRight().z, 0.0f, 1e-5f);
    // Levelling takes away the roll and nothing else: the camera faces the same way as before the
    // button was clicked.
    expectOrientation(level);
    button("pushButtonRollDown")->click();
    // The roll up is already gone, so the roll down has nothing to cancel and leaves the camera
    // tilted by its full 10 degrees the other way.
    expectOrientation(level * turn(-10.0f, Ogre::Vector3::UNIT_Z));
}

TEST_F(CameraStepsTest, StoredViewsAreSetShownAndReset)
{
    const Ogre::Vector3 top = poseOf(rig()->topCamera);
    button("pushButtonTopCamera")->click();
    expectNear(position(), top, 1e-3f);
    // Showing a stored view moves the standard camera to that pose and does not switch cameras, so
    // the current camera stays the same object.
    EXPECT_EQ(rig()->currentCamera, rig()->standardCamera);
    // the standard camera is the one shown: " 0" shows what is there, "Set" stores it in place
    button("pushButtonStandardCamera")->click();
    expectNear(position(), top, 1e-3f);
    button("pushButtonSetStandardCamera")->click();
    expectNear(poseOf(rig()->standardCamera), top, 1e-3f);

    // a view stored in the front camera comes back after moves
    rig()->onLeft();
    rig()->onPitchUp();
    const Ogre::Vector3 stored = position();
    const Ogre::Quaternion facing = orientation();
    button("pushButtonSetFrontCamera")->click();
    expectNear(poseOf(rig()->frontCamera), stored, 1e-3f);
    rig()->onZoomIn();
    rig()->onRight();
    button("pushButtonFrontCamera")->click();
    expectNear(position(), stored, 1e-2f);
    // Only the line of sight is compared here: a dot product of 1 between two unit vectors means
    // the same direction, but says nothing about roll.
    EXPECT_NEAR(rig()->currentCamera->getDerivedDirection().dotProduct(facing * Ogre::Vector3::NEGATIVE_UNIT_Z), 1.0f,
                1e-5f);

    // a reset changes the stored pose only
    button("pushButtonResetFrontCamera")->click();
    // This is the start pose of the front camera for a 200 by 200 mm bed: 15 x 200 = 3000 units
    // away and 3000 / 6 = 500 up.
    expectNear(poseOf(rig()->frontCamera), Ogre::Vector3(10, -3000, 500), 1e-3f);
    expectNear(position(), stored, 1e-2f);
}

// Solid comes last, after wireframe, so its check shows a real change of mode and not just the
// state the camera started in.
TEST_F(CameraStepsTest, PolygonModeButtonsSetTheCameraMode)
{
    const std::pair<const char*, Ogre::PolygonMode> rows[] = {{"pushButtonPointsMode", Ogre::PM_POINTS},
                                                              {"pushButtonWireframeMode", Ogre::PM_WIREFRAME},
                                                              {"pushButtonSolidMode", Ogre::PM_SOLID}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.first);
        button(row.first)->click();
        EXPECT_EQ(rig()->currentCamera->getPolygonMode(), row.second);
    }
}

// The form, on a dialog bound to no view.
struct ButtonRow {
    const char* name;
    // The tab number is the page's index in the tab widget and picks the grid in which the row and
    // column are looked up.
    int tab, row, column;
    const char* text;
    // Written in Qt's portable key notation; an empty string means that the button has no
    // shortcut.
    const char* shortcut;
    void (CameraDialog::*slot)();
};

// Lists the complete form, 40 buttons with 16, 5, 11 and 8 on the four tabs. The form test
// compares the counts as well, so a button added to the dialog needs a row here.
std::vector<ButtonRow> formRows()
{
    using D = CameraDialog;
    // The rotate slots exist with and without an angle, so their plain names would be ambiguous;
    // qOverload<>() picks the one without an argument, which fits the released signal.
    return {
        {"pushButtonZoomIn", 0, 0, 0, "Zoom In", "Ctrl++", &D::onZoomIn},
        {"pushButtonZoomOut", 0, 0, 1, "Zoom Out", "Ctrl+-", &D::onZoomOut},
        {"pushButtonLeft", 0, 1, 0, "Left", "Left", &D::onLeft},
        {"pushButtonRight", 0, 1, 1, "Right", "Right", &D::onRight},
        {"pushButtonUp", 0, 3, 0, "Up", "Up", &D::onUp},
        {"pushButtonDown", 0, 3, 1, "Down", "Down", &D::onDown},
        {"pushButtonRollUp", 0, 5, 0, "Roll up", "/", &D::onRollUp},
        {"pushButtonRollDown", 0, 5, 1, "Roll down", "*", &D::onRollDown},
        {"pushButtonPitchUp", 0, 6, 0, "Pitch up", "+", &D::onPitchUp},
        {"pushButtonPitchDown", 0, 6, 1, "Pitch down", "-", &D::onPitchDown},
        {"pushButtonRotateXUp", 0, 7, 0, "Rotate X up", "Ins", qOverload<>(&D::onRotateXUp)},
        {"pushButtonRotateXDown", 0, 7, 1, "Rotate X down", "Del", qOverload<>(&D::onRotateXDown)},
        {"pushButtonRotateYUp", 0, 8, 0, "Rotate Y up", "Home", qOverload<>(&D::onRotateYUp)},
        {"pushButtonRotateYDown", 0, 8, 1, "Rotate Y down", "End", qOverload<>(&D::onRotateYDown)},
        {"pushButtonRotateZUp", 0, 9, 0, "Rotate Z up", "PgUp", qOverload<>(&D::onRotateZUp)},
        {"pushButtonRotateZDown", 0, 9, 1, "Rotate Z down", "PgDown", qOverload<>(&D::onRotateZDown)},
        {"pushButtonShowNormals", 1, 0, 0, "Show Normals", "N", &D::onShowNormals},
        {"pushButtonSolidMode", 1, 2, 0, "Solid Mode", "S", &D::onSolidMode},
        {"pushButtonWireframeMode", 1, 3, 0, "Wireframe Mode", "W", &D::onWireframeMode},
        {"pushButtonPointsMode", 1, 4, 0, "Points Mode", "P", &D::onPointsMode},
        {"pushButtonShowVertexNormals", 1, 5, 0, "Show Vertex Normals", "V", &D::onShowVertexNormals},
        {"pushButtonStandardCamera", 2, 0, 0, " 0 Standard Camera", "0", &D::onCameraStandard},
        {"pushButtonSetStandardCamera", 2, 1, 0, "Set Standard Camera", "", &D::setOnCameraStandard},
        {"pushButtonTopCamera", 2, 2, 0, "1 Top Camera", "1", &D::onCameraTop},
        {"pushButtonResetTopCamera", 2, 3, 0, "Reset Top Camera", "", &D::resetTopCamera},
        {"pushButtonSetTopCamera", 2, 4, 0, "Set Top Camera", "", &D::setOnCameraTop},
        {"pushButtonFrontCamera", 2, 6, 0, "2 Front Camera", "2", &D::onCameraFront},
        {"pushButtonResetFrontCamera", 2, 7, 0, "Reset Front Camera", "", &D::resetFrontCamera},
        {"pushButtonSetFrontCamera", 2, 8, 0, "Set Front Camera", "", &D::setOnCameraFront},
        {"pushButtonSideCamera", 2, 9, 0, "3 Side Camera", "3", &D::onCameraSide},
        {"pushButtonResetSideCamera", 2, 10, 0, "Reset Side Camera", "", &D::resetSideCamera},
        {"pushButtonSetSideCamera", 2, 11, 0, "Set Side Camera", "", &D::setOnCameraSide},
        {"pushButtonOrbital", 3, 0, 0, "Orbital", "Ctrl+O", &D::onCameraOrbital},
        {"pushButtonOrbitAroundBed", 3, 1, 0, "Orbit Around Bed", "", &D::onCameraOrbitAroundBed},
        {"pushButtonOrbitAroundSelection", 3, 2, 0, "Orbit Around Selection", "Ctrl+S",
         &D::onCameraOrbitAroundSelection},
        {"pushButtonFreeLook", 3, 3, 0, "Free Look", "Ctrl+F", &D::onCameraFreeLook},
        {"pushButtonQuintrel3d", 3, 4, 0, "Pitch and Yaw", "Ctrl+P", &D::onCameraQuintrel3d},
        {"pushButtonSwitchMode", 3, 5, 0, "Switch Mode", "Space", &D::onCameraSwitchMode},
        {"pushButtonPerspective", 3, 6, 0, "Perspective", "", &D::onCameraPerspective},
        {"pushButtonOrthographic", 3, 7, 0, "Orthographic", "", &D::onCameraOrthographic},
    };
}

TEST(CameraDialogForm, EveryButtonSitsInItsCellWithItsTextAndShortcutAndReleasesIntoItsSlot)
{
    // Qt needs an application object before the first widget is constructed, so this has to stay
    // ahead of the dialog.
    ensureGuiApp();
    CameraDialog dialog;
    EXPECT_EQ(dialog.objectName(), "cameraDialog");
    EXPECT_EQ(dialog.size(), QSize(360, 467));
    EXPECT_EQ(dialog.windowTitle(), "Camera");
    ASSERT_NE(dialog.ui, nullptr);
    QTabWidget* tabs = dialog.ui->tabWidget;
    EXPECT_EQ(dialog.layout()->objectName(), "verticalLayout");
    EXPECT_EQ(dialog.layout()->itemAt(0)->widget(), tabs);
    ASSERT_EQ(tabs->count(), 4);
    EXPECT_EQ(tabs->currentIndex(), 0);
    const char* pages[] = {"tab", "tab_2", "tab_3", "tab_7"};
    const char* titles[] = {"Main", "Display", "Cameras", "Mode"};
    const char* columns[] = {"verticalLayout_2", "verticalLayout_3", "verticalLayout_4", "verticalLayout_5"};
    const char* grids[] = {"gridLayout", "gridLayout_3", "gridLayout_2", "gridLayout_6"};
    QGridLayout* gridOf[4] = {};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(titles[i]);
        QWidget* page = tabs->widget(i);
        EXPECT_EQ(page->objectName(), pages[i]);
        EXPECT_EQ(tabs->tabText(i), titles[i]);
        ASSERT_NE(page->layout(), nullptr);
        EXPECT_EQ(page->layout()->objectName(), columns[i]);
        // The checks on the layouts stop the test when they fail, because the grid found through
        // them is dereferenced here and again for each button.
        ASSERT_EQ(page->layout()->count(), 1);
        gridOf[i] = qobject_cast<QGridLayout*>(page->layout()->itemAt(0)->layout());
        ASSERT_NE(gridOf[i], nullptr);
        EXPECT_EQ(gridOf[i]->objectName(), grids[i]);
        EXPECT_EQ(gridOf[i]->spacing(), 0);
    }

    const std::vector<ButtonRow> rows = formRows();
    // Equal counts, together with the search for each name below, mean that the dialog holds no
    // button missing from the table.
    EXPECT_EQ(dialog.findChildren<QPushButton*>().size(), rows.size());
    int perTab[4] = {};
    for (const ButtonRow& row : rows) {
        SCOPED_TRACE(row.name);
        auto* button = dialog.findChild<QPushButton*>(row.name);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text(), row.text);
        // The portable form does not depend on the user's language or on the platform's key
        // symbols, so the text can be compared as it is.
        EXPECT_EQ(button->shortcut().toString(QKeySequence::PortableText), row.shortcut);
        EXPECT_TRUE(button->toolTip().isEmpty());
        EXPECT_TRUE(button->isEnabled());  // "Orbit Around Selection" too, though the form disables it
        // indexOf() gives -1 for a widget that is not in this grid, so a button on the wrong tab
        // stops the test before its cell is asked for.
        const int at = gridOf[row.tab]->indexOf(button);
        ASSERT_GE(at, 0) << "not in the grid of tab " << row.tab;
        ++perTab[row.tab];
        int r = -1, c = -1, rowSpan = 0, columnSpan = 0;
        gridOf[row.tab]->getItemPosition(at, &r, &c, &rowSpan, &columnSpan);
        EXPECT_EQ(r, row.row);
        EXPECT_EQ(c, row.column);
        // connected to its slot exactly once (a disconnect finds the connection)
        EXPECT_TRUE(QObject::disconnect(button, &QPushButton::released, &dialog, row.slot));
        // The checks take the connection away as they test it, so from here on a click on this
        // button no longer reaches its slot.
        EXPECT_FALSE(QObject::disconnect(button, &QPushButton::released, &dialog, row.slot));
        // A null slot stands for any slot of the dialog, so a false result means that clicked is
        // not connected to the dialog at all.
        EXPECT_FALSE(QObject::disconnect(button, &QPushButton::clicked, &dialog, nullptr));
    }
    // A layout counts spacers and nested layouts too, so equal numbers mean that the grid holds
    // the listed buttons and nothing else.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(gridOf[i]->count(), perTab[i]);
}

TEST(CameraDialogForm, TheMetaObjectListsTheFiftyOneSlotsInOrderAndNoSignal)
{
    ensureGuiApp();
    // The order follows the declarations in the class, and overloads are separate entries, so
    // adding, moving or retyping a slot means changing this list.
    const char* expected[] = {
        "onZoomIn()", "onZoomOut()", "onStrafing(Ogre::Vector3)", "onLeft()", "onRight()", "onUp()", "onDown()",
        "onRollUp()", "onRollDown()", "onPitchUp()", "onPitchDown()", "onRotateXUp(float)", "onRotateXUp()",
        "onRotateXDown(float)", "onRotateXDown()", "onRotateYUp(float)", "onRotateYUp()", "onRotateYDown(float)",
        "onRotateYDown()", "onRotateZUp(float)", "onRotateZUp()", "onRotateZDown(float)", "onRotateZDown()",
        "onPointsMode()", "onWireframeMode()", "onSolidMode()", "onShowNormals()", "onShowVertexNormals()",
        "onCameraStandard()", "setOnCameraStandard()", "onCameraFront()", "setOnCameraFront()", "onCameraSide()",
        "setOnCameraSide()", "onCameraTop()", "setOnCameraTop()", "onCamera(Ogre::Camera*)", "onCameraOrbital()",
        "onCameraFreeLook()", "onCameraOrbitAroundSelection()", "onCameraOrbitAroundBed()", "onCameraQuintrel3d()",
        "onCameraSwitchMode()", "followSwitchMode()", "create(OgreViewer*)", "create(OgrePathViewer*)",
        "resetTopCamera()", "resetFrontCamera()", "resetSideCamera()", "onCameraPerspective()",
        "onCameraOrthographic()",
    };
    const QMetaObject& meta = CameraDialog::staticMetaObject;
    // methodCount() includes the inherited methods and methodOffset() is where the class's own
    // begin, so the difference is what CameraDialog adds. It has to match before the loop uses the
    // list's length as its range.
    ASSERT_EQ(meta.methodCount() - meta.methodOffset(), int(std::size(expected)));
    for (int i = 0; i < int(std::size(expected)); ++i) {
        const QMetaMethod method = meta.method(meta.methodOffset() + i);
        // Each of the class's own methods has to be a slot, which together with the count rules
        // out a signal.
        EXPECT_EQ(method.methodType(), QMetaMethod::Slot) << i;
        EXPECT_EQ(method.access(), QMetaMethod::Public) << i;
        EXPECT_EQ(method.methodSignature().toStdString(), expected[i]) << "slot " << i;
    }
    CameraDialog dialog;
    // The cast by name gives the object for its own class and for its bases, and null for an
    // unrelated class, even one that the dialog works with.
    EXPECT_EQ(dialog.qt_metacast("CameraDialog"), static_cast<void*>(&dialog));
    EXPECT_NE(dialog.qt_metacast("QDialog"), nullptr);
    EXPECT_EQ(dialog.qt_metacast("OgreViewer"), nullptr);
    EXPECT_STREQ(meta.className(), "CameraDialog");
}

}  // namespace
