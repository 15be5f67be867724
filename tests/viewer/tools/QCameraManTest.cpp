// The camera controller on a camera hung on a scene node, without a render system.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <sstream>
#include <vector>

#include <Ogre.h>
#include <OgreDefaultHardwareBufferManager.h>

#include <QKeyEvent>
#include <QMouseEvent>

#include "viewer/tools/QCameraMan.h"
#include "support/LogCapture.h"

namespace {

using OgreBites::QCameraMan;

// OGRE without plug-ins: software buffers and the default material are enough for scene
// managers, nodes and cameras. The log manager exists once per process, so this set-up
// lives until the process ends.
void ensureOgre()
{
    // A function-local static runs the set-up at the first call and never again, so each rig can
    // call this freely. The order counts: Ogre::Root takes over a log manager that already exists
    // instead of making its own, and the material manager is there to initialise only once the
    // Root has been made.
    static bool ready = [] {
        auto* log = new Ogre::LogManager;
        // The flags make this the default log, with no debugger output and no file on disk.
        log->createLog("QCameraManTest.log", true, false, true);
        new Ogre::Root("", "", "");
        // The constructor registers the object as the singleton, which is how OGRE finds it, so
        // the pointer is not kept.
        new Ogre::DefaultHardwareBufferManager;
        Ogre::MaterialManager::getSingleton().initialise();
        return true;
    }();
    (void)ready;
}

// A scene with one camera on its own node, and its controller (made by a case).
struct CameraRig {
    CameraRig()
    {
        // Comes before the scene manager, which relies on OGRE's singletons from its constructor
        // on.
        ensureOgre();
        scene = std::make_unique<Ogre::DefaultSceneManager>("QCameraManTest");
        camera = scene->createCamera("rigCamera");
        node = scene->getRootSceneNode()->createChildSceneNode("rigCameraNode");
        // From here on the camera's derived pose follows the node, so a case can check either one.
        node->attachObject(camera);
    }
    ~CameraRig()
    {
        // The controller goes before the camera it was given. clearScene then removes the nodes
        // but leaves cameras alone, so those need a call of their own.
        man.reset();
        scene->clearScene();
        scene->destroyAllCameras();
    }
    // Made on request and not in the constructor, so that a case can move or turn the node first
    // and see what the controller does with that pose. A second call replaces the earlier
    // controller and invalidates references to it.
    QCameraMan& make()
    {
        man = std::make_unique<QCameraMan>(camera);
        return *man;
    }
    // The derived getters bring a pending node update up to date before they answer, so the checks
    // need no rendered frame in between.
    Ogre::Vector3 position() const { return node->_getDerivedPosition(); }
    Ogre::Quaternion orientation() const { return node->_getDerivedOrientation(); }

    std::unique_ptr<Ogre::SceneManager> scene;
    Ogre::Camera* camera = nullptr;
    Ogre::SceneNode* node = nullptr;
    std::unique_ptr<QCameraMan> man;
};

void press(QCameraMan& man, Qt::MouseButton button, QPointF at = QPointF(100, 100))
{
    // At a press Qt lists the new button among the held ones too, hence `button` twice.
    QMouseEvent event(QEvent::MouseButtonPress, at, button, button, Qt::NoModifier);
    man.injectMouseDown(&event);
}

void release(QCameraMan& man, Qt::MouseButton button)
{
    QMouseEvent event(QEvent::MouseButtonRelease, QPointF(100, 100), button, Qt::NoButton, Qt::NoModifier);
    man.injectMouseUp(&event);
}

void moveTo(QCameraMan& man, QPointF at, Qt::MouseButtons held = Qt::LeftButton)
{
    QMouseEvent event(QEvent::MouseMove, at, Qt::NoButton, held, Qt::NoModifier);
    man.injectMouseMove(&event);
}

void key(QCameraMan& man, int code, bool down)
{
    QKeyEvent event(down ? QEvent::KeyPress : QEvent::KeyRelease, code, Qt::NoModifier);
    if (down)
        man.injectKeyDown(&event);
    else
        man.injectKeyUp(&event);
}

// Whether the node's yaw axis is fixed to `axis`: turned to look somewhere, a node with a
// fixed yaw axis keeps its X axis square to that axis, a free node keeps its roll. The
// node is left as it was.
bool yawsAbout(Ogre::SceneNode* node, const Ogre::Vector3& axis)
{
    const Ogre::Quaternion before = node->getOrientation();
    // The tilt gives the node some roll to begin with. A free node carries that roll through
    // setDirection and fails the test below, while a fixed yaw axis removes it.
    node->setOrientation(Ogre::Quaternion(Ogre::Degree(35), Ogre::Vector3(1, 2, 3).normalisedCopy()));
    // This direction is parallel to neither +Y nor +Z, the axes the cases ask about. Looking along
    // the axis itself would leave the X axis without a defined square position.
    node->setDirection(Ogre::Vector3(2, -1, -3).normalisedCopy(), Ogre::Node::TS_WORLD);
    const Ogre::Vector3 x = node->getOrientation() * Ogre::Vector3::UNIT_X;
    const Ogre::Vector3 y = node->getOrientation() * Ogre::Vector3::UNIT_Y;
    node->setOrientation(before);
    // The second condition rejects a node that is square to the axis but upside down.
    return std::abs(x.dotProduct(axis)) < 1e-4f && y.dotProduct(axis) > 0.0f;
}

void expectNear(const Ogre::Vector3& actual, const Ogre::Vector3& expected, float tolerance = 1e-3f)
{
    // The default tolerance of 1e-3 is far above the spacing of floats near 150, about 1.5e-5, so
    // the rounding of a few chained rotations passes. Checking each component names the one that
    // is off.
    EXPECT_NEAR(actual.x, expected.x, tolerance) << "x";
    EXPECT_NEAR(actual.y, expected.y, tolerance) << "y";
    EXPECT_NEAR(actual.z, expected.z, tolerance) << "z";
}

void expectSameTurn(const Ogre::Quaternion& actual, const Ogre::Quaternion& expected)
{
    // equals() measures the angle between the two turns, so q and -q, which describe the same
    // orientation, count as equal. Comparing the components would reject that pair.
    EXPECT_TRUE(actual.equals(expected, Ogre::Degree(0.001f)))
        << "got (" << actual.w << ", " << actual.x << ", " << actual.y << ", " << actual.z << ") expected ("
        << expected.w << ", " << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

// An orbiting controller aimed at the scene root, the left drag armed and its first move
// recorded at (100, 100).
QCameraMan& orbitReady(CameraRig& rig, Qt::MouseButton button)
{
    // The style has to come before the press, because a press raises the drag flags in orbit style
    // only. Entering orbit also places the node, so callers must read their "before" pose after
    // this returns.
    QCameraMan& man = rig.make();
    man.setStyle(QCameraMan::CS_ORBIT);
    press(man, button);
    moveTo(man, QPointF(100, 100));
    return man;
}

// Orbit turns 0.25 degrees per pixel, negative for a move to the right: 40 px x -0.25 = -10
// degrees.
const Ogre::Quaternion yawMinus10AboutZ(Ogre::Degree(-10.0f), Ogre::Vector3::UNIT_Z);

struct Case {
    const char* name;
    std::function<void(CameraRig&)> run;  // builds its controller and checks
};

const std::vector<Case> cases = {
    {"a new controller looks freely, its yaw axis +Y of the parent",
     [](CameraRig& rig) {
         rig.node->pitch(Ogre::Degree(30));  // a free yaw would turn about the tilted local Y
         QCameraMan& man = rig.make();
         EXPECT_EQ(man.getStyle(), QCameraMan::CS_FREELOOK);
         EXPECT_EQ(man.getCamera(), rig.camera);
         EXPECT_EQ(man.getTarget(), nullptr);
         EXPECT_EQ(man.getTopSpeed(), 150.0f);
         EXPECT_EQ(man.velocity, Ogre::Vector3::ZERO);
         EXPECT_FALSE(man.orbiting || man.zooming || man.fastMove);
         EXPECT_TRUE(yawsAbout(rig.node, Ogre::Vector3::UNIT_Y));
         EXPECT_EQ(rig.position(), Ogre::Vector3::ZERO);  // placed nowhere
     }},
    {"orbit without a target: at the root, pitched -15 degrees, 150 units back, yaw axis +Z",
     [](CameraRig& rig) {
         // A start far from the root shows that the placement does not depend on where the node
         // was.
         rig.node->setPosition(500, -700, 300);
         QCameraMan& man = rig.make();
         man.setStyle(QCameraMan::CS_ORBIT);
         EXPECT_EQ(man.getStyle(), QCameraMan::CS_ORBIT);
         EXPECT_EQ(man.getTarget(), rig.scene->getRootSceneNode());
         const Ogre::Quaternion pitched(Ogre::Degree(-15.0f), Ogre::Vector3::UNIT_X);
         expectSameTurn(rig.orientation(), pitched);
         // Pitching (0, 0, 150) by -15 degrees gives about (0, 38.8, 144.9): behind the target
         // along +Z and somewhat above it in Y.
         expectNear(rig.position(), pitched * Ogre::Vector3(0, 0, 150));
         EXPECT_NEAR(rig.position().length(), 150.0f, 1e-3f);
         // it looks at the target
         expectNear(rig.camera->getDerivedDirection(), -rig.position().normalisedCopy());
         EXPECT_TRUE(yawsAbout(rig.node, Ogre::Vector3::UNIT_Z));
     }},
    {"setTarget with the current target moves nothing; a new one places the camera 150 from it",
     [](CameraRig& rig) {
         QCameraMan& man = rig.make();
         man.setStyle(QCameraMan::CS_ORBIT);
         // A spot the controller would not choose by itself, so that any new placement would show
         // up in the exact comparisons below.
         rig.node->setPosition(10, 20, 30);
         man.setTarget(rig.scene->getRootSceneNode());
         EXPECT_EQ(rig.position(), Ogre::Vector3(10, 20, 30));
         man.setStyle(QCameraMan::CS_ORBIT);  // the same style again does nothing either
         EXPECT_EQ(rig.position(), Ogre::Vector3(10, 20, 30));

         Ogre::SceneNode* other = rig.scene->getRootSceneNode()->createChildSceneNode(Ogre::Vector3(100, 200, 0));
         man.setTarget(other);
         EXPECT_EQ(man.getTarget(), other);
         // Only the distance is fixed here, not the side of the target from which the camera
         // looks.
         EXPECT_NEAR((rig.position() - Ogre::Vector3(100, 200, 0)).length(), 150.0f, 1e-3f);
     }},
    {"orbit, 40 px to the right: yaw -10 degrees about the target at constant distance",
     [](CameraRig& rig) {
         QCameraMan& man = orbitReady(rig, Qt::LeftButton);
         EXPECT_TRUE(man.orbiting);
         const Ogre::Vector3 before = rig.position();
         const Ogre::Quaternion turn = rig.orientation();
         moveTo(man, QPointF(140, 100));
         // Multiplying from the left turns about the scene's Z axis through the root, which is the
         // target here. Position and orientation get the same turn, and that keeps the camera
         // facing the target.
         expectNear(rig.position(), yawMinus10AboutZ * before);
         EXPECT_NEAR(rig.position().length(), before.length(), 1e-3f);
         expectSameTurn(rig.orientation(), yawMinus10AboutZ * turn);
     }},
    {"orbit: pixel positions round halves upwards",
     [](CameraRig& rig) {
         QCameraMan& man = orbitReady(rig, Qt::LeftButton);
         const Ogre::Vector3 before = rig.position();
         // 109.5 becomes 110, and 10 px x -0.25 = -2.5 degrees. Cutting the fraction off would
         // give 9 px and -2.25 degrees. The 100.2 rounds to 100, so no pitch joins in.
         moveTo(man, QPointF(109.5, 100.2));  // 10 px, not 9
         const Ogre::Quaternion right(Ogre::Degree(-2.5f), Ogre::Vector3::UNIT_Z);
         expectNear(rig.position(), right * before);
         // Counted from the stored 110, -9 is 119 px away, and 119 x 0.25 = 29.75 degrees.
         // Rounding away from zero would end at -10 and give 30 degrees.
         moveTo(man, QPointF(-9.5, 100.0));  // to -9, not -10: 119 px to the left
         expectNear(rig.position(), Ogre::Quaternion(Ogre::Degree(29.75f), Ogre::Vector3::UNIT_Z) * right * before);
     }},
    {"zoom, 10 px down: back by 0.04 times the distance",
     [](CameraRig& rig) {
         QCameraMan& man = orbitReady(rig, Qt::RightButton);
         EXPECT_TRUE(man.zooming);
         EXPECT_FALSE(man.orbiting);
         const Ogre::Vector3 before = rig.position();
         const Ogre::Quaternion turn = rig.orientation();
         moveTo(man, QPointF(100, 110), Qt::RightButton);
         // The target is the origin, so scaling the position moves the camera straight back along
         // its line of sight: from 150 to 156 units.
         expectNear(rig.position(), before * 1.04f);
         expectSameTurn(rig.orientation(), turn);
     }},
    {"rotate in place: the orbit's turn, the position kept",
     [](CameraRig& rig) {
         QCameraMan& man = orbitReady(rig, Qt::LeftButton);
         // Switched only after orbit has placed the node, so that pose and the +Z yaw axis are
         // what this style must carry on with.
         man.setStyle(QCameraMan::CS_ROTATE_IN_PLACE);
         EXPECT_TRUE(yawsAbout(rig.node, Ogre::Vector3::UNIT_Z));
         press(man, Qt::LeftButton);  // in this style a press only restarts the drag
         // The flag is still the one raised by the orbit drag; neither the change of style nor the
         // second press lowered it.
         EXPECT_TRUE(man.orbiting);
         // The press forgot the last position, so this move only records a new one.
         moveTo(man, QPointF(100, 100));
         const Ogre::Vector3 before = rig.position();
         const Ogre::Quaternion turn = rig.orientation();
         moveTo(man, QPointF(140, 100));
         // Exact equality on purpose: the position must not even be recomputed to nearly the same
         // value.
         EXPECT_EQ(rig.position(), before);
         expectSameTurn(rig.orientation(), yawMinus10AboutZ * turn);
     }},
    {"the first move after a press, and a move while the last position is (0, 0), turn nothing",
     [](CameraRig& rig) {
         QCameraMan& man = rig.make();  // free look turns on every move
         const Ogre::Quaternion turn = rig.orientation();
         press(man, Qt::LeftButton);
         moveTo(man, QPointF(300, 200));
         expectSameTurn(rig.orientation(), turn);
         EXPECT_EQ(man.lastMouseX, 300);
         EXPECT_EQ(man.lastMouseY, 200);
         // 300 px to the left at 0.15 degrees per pixel is a yaw of 45 degrees, well beyond the 1
         // degree asked for below.
         moveTo(man, QPointF(0, 0));  // turns, then stores (0, 0)
         const Ogre::Quaternion atOrigin = rig.orientation();
         EXPECT_FALSE(atOrigin.equals(turn, Ogre::Degree(1)));
         moveTo(man, QPointF(50, 50));
         expectSameTurn(rig.orientation(), atOrigin);
         moveTo(man, QPointF(60, 50));  // now 10 px: yaw -1.5 degrees about +Y
         // Free look turns 0.15 degrees per pixel, against 0.25 in orbit. The factor stands on the
         // left because the yaw is about the parent's +Y and not about the node's pitched Y.
         const Ogre::Quaternion turned = Ogre::Quaternion(Ogre::Degree(-1.5f), Ogre::Vector3::UNIT_Y) * atOrigin;
         expectSameTurn(rig.orientation(), turned);
         press(man, Qt::RightButton);  // every press forgets the last position
         EXPECT_EQ(man.lastMouseX, 0);
         EXPECT_EQ(man.lastMouseY, 0);
         moveTo(man, QPointF(500, 400));
         expectSameTurn(rig.orientation(), turned);
     }},
    {"orbit flags: presses set, releases and other buttons clear; other styles ignore presses",
     [](CameraRig& rig) {
         QCameraMan& man = orbitReady(rig, Qt::LeftButton);
         press(man, Qt::RightButton);
         EXPECT_TRUE(man.orbiting && man.zooming);
         // The event names no held buttons, yet zooming survives: a release lowers the flag of its
         // own button only.
         release(man, Qt::LeftButton);
         EXPECT_FALSE(man.orbiting);
         EXPECT_TRUE(man.zooming);
         // Raises the left flag again, so that the middle button has both to clear.
         press(man, Qt::LeftButton);
         press(man, Qt::MiddleButton);
         EXPECT_FALSE(man.orbiting || man.zooming);
         // Both flags are down at this point, so a style that reacted to a press would be seen
         // raising one.
         for (QCameraMan::CameraStyle style :
              {QCameraMan::CS_FREELOOK, QCameraMan::CS_MANUAL, QCameraMan::CS_ROTATE_IN_PLACE}) {
             man.setStyle(style);
             press(man, Qt::LeftButton);
             press(man, Qt::RightButton);
             EXPECT_FALSE(man.orbiting || man.zooming) << style;
         }
     }},
    {"manual style: moves do nothing",
     [](CameraRig& rig) {
         QCameraMan& man = orbitReady(rig, Qt::LeftButton);
         man.setStyle(QCameraMan::CS_MANUAL);
         const Ogre::Vector3 before = rig.position();
         const Ogre::Quaternion turn = rig.orientation();
         // The drag is still armed from orbit at (100, 100), so this move of 40 and 30 px would
         // turn the node in any style that handled it.
         moveTo(man, QPointF(140, 130));
         EXPECT_EQ(rig.position(), before);
         EXPECT_EQ(rig.orientation(), turn);
     }},
};

TEST(QCameraManTest, StylesPlaceAndTurnTheCameraNode)
{
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new rig for each case keeps poses and flags from leaking into the next, and the trace
        // above names the case in a failure.
        CameraRig rig;
        c.run(rig);
    }
}

TEST(QCameraManTest, FreeLookReachesTheTopSpeedInSixFramesAndDecaysAfterTheRelease)
{
    // With this step a frame adds 10 x top / 60, a sixth of the top speed; that is where the six
    // frames come from.
    const float t = 1.0f / 60.0f;
    // Shift raises the top speed twentyfold. The acceleration is a multiple of the top speed, so
    // both rows climb in the same number of frames.
    const struct {
        const char* name;
        bool shift;
        float top;  // scene units per second
    } rows[] = {{"W", false, 150.0f}, {"W with Shift", true, 3000.0f}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        CameraRig rig;
        QCameraMan& man = rig.make();
        key(man, Qt::Key_W, true);
        if (row.shift)
            key(man, Qt::Key_Shift, true);
        const Ogre::Vector3 forward = rig.camera->getDerivedDirection();
        Ogre::Vector3 travelled = Ogre::Vector3::ZERO;
        // Without Shift the speeds are 25, 50, 75, 100, 125 and 150; frames 7 and 8 show that the
        // limit holds.
        for (int frame = 1; frame <= 8; ++frame) {
            EXPECT_TRUE(man.frameRenderingQueued(t));
            // Adding up the velocity after each frame matches a controller that updates its
            // velocity first and then moves by the new value.
            travelled += man.velocity * t;
            // 10 x top x t per frame, up to the top speed
            EXPECT_NEAR(man.velocity.length(), row.top * std::min(frame, 6) / 6.0f, row.top * 1e-5f) << frame;
            expectNear(man.velocity.normalisedCopy(), forward, 1e-5f);
        }
        expectNear(rig.position(), travelled, row.top * 1e-5f);

        key(man, Qt::Key_W, false);
        const float epsilon = std::numeric_limits<float>::epsilon();
        float speed = man.velocity.length();
        int frames = 0;
        // The limit of 1000 ends the loop even if the speed never reached zero; the check after it
        // would then fail.
        while (speed > 0.0f && frames < 1000) {
            man.frameRenderingQueued(t);
            ++frames;
            const float next = man.velocity.length();
            if (next > 0.0f) {
                // Each frame takes away 10 x t, a sixth of the speed: 150, 125, about 104.2 and so
                // on. The decay alone would only approach zero.
                EXPECT_NEAR(next / speed, 1.0f - 10.0f * t, 1e-4f) << frames;
                EXPECT_GE(next, epsilon * 0.999f);
            } else {
                // The last step is a jump to exactly zero, allowed only where the decayed speed
                // would have dropped below the epsilon. The factor 1.001 leaves room for rounding.
                EXPECT_LT(speed * (1.0f - 10.0f * t), epsilon * 1.001f) << "stopped only under the epsilon";
            }
            speed = next;
        }
        EXPECT_EQ(man.velocity, Ogre::Vector3::ZERO);
        EXPECT_GT(frames, 100);  // 150 x (5/6)^n falls under 1.2e-7 after about 115 frames
        const Ogre::Vector3 stopped = rig.position();
        // One more frame at zero velocity must leave the position exactly as it is.
        man.frameRenderingQueued(t);
        EXPECT_EQ(rig.position(), stopped);
    }
}

TEST(QCameraManTest, KeysSetTheirFlagInFreeLookOnly)
{
    const struct {
        int key;
        // Pointers to members let one loop serve all keys; where two keys share a flag, each has
        // its own row.
        bool QCameraMan::*flag;
    } keys[] = {{Qt::Key_W, &QCameraMan::goingForward},   {Qt::Key_Up, &QCameraMan::goingForward},
                {Qt::Key_S, &QCameraMan::goingBack},      {Qt::Key_Down, &QCameraMan::goingBack},
                {Qt::Key_A, &QCameraMan::goingLeft},      {Qt::Key_Left, &QCameraMan::goingLeft},
                {Qt::Key_D, &QCameraMan::goingRight},     {Qt::Key_Right, &QCameraMan::goingRight},
                {Qt::Key_PageUp, &QCameraMan::goingUp},   {Qt::Key_PageDown, &QCameraMan::goingDown},
                {Qt::Key_Shift, &QCameraMan::fastMove}};
    bool QCameraMan::*const allFlags[] = {&QCameraMan::goingForward, &QCameraMan::goingBack, &QCameraMan::goingLeft,
                                          &QCameraMan::goingRight,   &QCameraMan::goingUp,   &QCameraMan::goingDown,
                                          &QCameraMan::fastMove};
    for (QCameraMan::CameraStyle style : {QCameraMan::CS_FREELOOK, QCameraMan::CS_ORBIT, QCameraMan::CS_MANUAL,
                                          QCameraMan::CS_ROTATE_IN_PLACE}) {
        for (const auto& k : keys) {
            SCOPED_TRACE(testing::Message() << "style " << style << " key " << k.key);
            CameraRig rig;
            QCameraMan& man = rig.make();
            man.setStyle(style);
            key(man, k.key, true);
            // Every flag is compared, not just the expected one, so a key that also raised a
            // second flag would fail.
            for (bool QCameraMan::*flag : allFlags)
                EXPECT_EQ(man.*flag, style == QCameraMan::CS_FREELOOK && flag == k.flag);
            key(man, Qt::Key_X, false);  // an unknown key changes nothing
            EXPECT_EQ(man.*k.flag, style == QCameraMan::CS_FREELOOK);
            key(man, k.key, false);
            EXPECT_FALSE(man.*k.flag);
        }
    }

    // a stop clears the movement, not Shift; a switch to orbit stops too
    CameraRig rig;
    QCameraMan& man = rig.make();
    key(man, Qt::Key_W, true);
    key(man, Qt::Key_Shift, true);
    // One frame of 0.1 s reaches the full 3000 with Shift (10 x 3000 x 0.1), so the stop has a
    // real velocity to clear.
    man.frameRenderingQueued(0.1f);
    man.manualStop();
    EXPECT_FALSE(man.goingForward);
    EXPECT_TRUE(man.fastMove);
    EXPECT_EQ(man.velocity, Ogre::Vector3::ZERO);
    key(man, Qt::Key_D, true);
    man.frameRenderingQueued(0.1f);
    man.setStyle(QCameraMan::CS_ORBIT);
    EXPECT_FALSE(man.goingRight);
    EXPECT_EQ(man.velocity, Ogre::Vector3::ZERO);
    const Ogre::Vector3 orbitPosition = rig.position();
    key(man, Qt::Key_Shift, false);  // ignored in orbit
    // Set directly, since keys are ignored in orbit. This shows that the frame step itself checks
    // the style and does not rely on the flags being down.
    man.goingForward = true;
    EXPECT_TRUE(man.frameRenderingQueued(0.1f));
    EXPECT_EQ(rig.position(), orbitPosition);  // no free-look motion outside free look
}

TEST(QCameraManTest, DebugCameraPrintsItsLinesExactly)
{
    CameraRig rig;
    // These values have short exact decimals, so the position line below can be written out
    // literally.
    rig.node->setPosition(1.5f, -2, 3);
    rig.node->yaw(Ogre::Degree(180));
    QCameraMan& man = rig.make();
    // Begun only after the controller is made, so that the set-up's output stays out of the
    // compared text.
    LogCapture capture;
    man.debugCamera();
    // The half turn leaves small rounding remainders in these values. They are printed from the
    // camera through the same kind of stream instead of being written as ideal numbers.
    const Ogre::Quaternion q = rig.camera->getDerivedOrientation();
    const Ogre::Vector3 d = rig.camera->getDerivedDirection();
    std::ostringstream expected;
    expected << "debugCameraBEGIN() \n"
             << " position() = Vector3(1.5, -2, 3)\n"
             << " direction() = Vector3(" << d.x << ", " << d.y << ", " << d.z << ")\n"
             << " orientation() = Quaternion(" << q.w << ", " << q.x << ", " << q.y << ", " << q.z << ")\n"
             << "debugCameraEND() \n";
    EXPECT_EQ(capture.text(), expected.str());
    EXPECT_NEAR(d.z, 1.0f, 1e-6f);  // turned round: it looks along +Z
    // A half turn about Y is (0, 0, 1, 0) or its negative, and both are the same turn, hence the
    // absolute value.
    EXPECT_NEAR(std::abs(q.y), 1.0f, 1e-6f);
}

}  // namespace
