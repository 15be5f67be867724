/*
 * Turns Qt input into motion of the scene node that carries the camera. Mouse moves act at once,
 * as pixel differences from the last recorded position, while keys only set flags that
 * frameRenderingQueued turns into velocity and then into a translation. The style decides which
 * input counts, and setStyle prepares the node's yaw axis, the target and the motion state for it.
 * Nodes are moved by their derived, that is world, transforms, so the camera's node may itself
 * hang below other nodes.
 */
#include "viewer/tools/QCameraMan.h"

#include <cmath>
#include <limits>

#include <Ogre.h>

#include <QKeyEvent>
#include <QMouseEvent>

#include "geometry/Log.h"

namespace OgreBites {

// A camera's yaw turns about its fixed yaw axis in world space; a node's yaw does so only
// when told the space: every yaw here is in TS_WORLD.

namespace {
// The angle of `pixels` at `degreesPerPixel`, in single precision.
Ogre::Radian pixelAngle(int pixels, float degreesPerPixel)
{
    // A drag of 100 pixels at 0.25 degrees per pixel gives 25 degrees, about 0.436 radians.
    return Ogre::Radian(float(pixels) * degreesPerPixel * Ogre::Math::fDeg2Rad);
}

// Halves round upwards, also left of and above the widget.
int32_t roundPixel(qreal coordinate) { return int32_t(std::floor(coordinate + 0.5)); }
}  // namespace

// The style field starts at 0, which is no named style, so this call counts as a change and sets
// the yaw axis on the node.
QCameraMan::QCameraMan(Ogre::Camera* camera_) : camera(camera_) { setStyle(CS_FREELOOK); }

// The node is looked up on each use rather than stored, so attaching the camera to another node
// takes effect at once. Null means no camera or a camera without a node, and callers must check
// for it.
Ogre::SceneNode* QCameraMan::cameraNode() const
{
    return camera != nullptr ? camera->getParentSceneNode() : nullptr;
}

// Swaps the pointer only. The yaw axis belongs to the node that carried the camera when setStyle
// last changed the style.
void QCameraMan::setCamera(Ogre::Camera* camera_) { camera = camera_; }

Ogre::Camera* QCameraMan::getCamera() { return camera; }

// A null target leaves the camera where it is and only ends auto tracking, which would otherwise
// keep overriding the node's orientation.
void QCameraMan::setTarget(Ogre::SceneNode* target_)
{
    if (target_ == target)
        return;
    target = target_;
    if (target != nullptr) {
        setYawPitchDist(0.0f, Ogre::Degree(15.0f).valueRadians(), 150.0f);
        if (Ogre::SceneNode* node = cameraNode())
            node->setAutoTracking(false, target);
    } else if (Ogre::SceneNode* node = cameraNode()) {
        node->setAutoTracking(false);
    }
}

Ogre::SceneNode* QCameraMan::getTarget() { return target; }

// The order matters: the node first takes the target's place and orientation, then turns, and only
// then backs off along its own +Z, since a camera looks along -Z. The negated pitch tips the view
// down, which puts the camera above the target. With an unrotated target at the origin, yaw 0,
// pitch 15 degrees and distance 150, the camera ends near (0, 38.8, 144.9).
void QCameraMan::setYawPitchDist(Ogre::Real yaw, Ogre::Real pitch, Ogre::Real dist)
{
    Ogre::SceneNode* node = cameraNode();
    if (node == nullptr || target == nullptr)
        return;
    node->_setDerivedPosition(target->_getDerivedPosition());
    node->_setDerivedOrientation(target->_getDerivedOrientation());
    node->yaw(Ogre::Radian(yaw), Ogre::Node::TS_WORLD);
    node->pitch(Ogre::Radian(-pitch));
    node->translate(Ogre::Vector3(0.0f, 0.0f, dist), Ogre::Node::TS_LOCAL);
}

void QCameraMan::setTopSpeed(Ogre::Real topSpeed_) { topSpeed = topSpeed_; }

Ogre::Real QCameraMan::getTopSpeed() { return topSpeed; }

void QCameraMan::setStyle(CameraStyle style_)
{
    if (style_ != style) {
        Ogre::SceneNode* node = cameraNode();
        if (style_ == CS_ORBIT || style_ == CS_ROTATE_IN_PLACE) {
            Ogre::SceneNode* centre = target;
            if (centre == nullptr && camera != nullptr && camera->getSceneManager() != nullptr)
                centre = camera->getSceneManager()->getRootSceneNode();
            // A target already set makes this call return early, so the camera keeps its place.
            // Falling back to the scene root from no target moves the camera to the default
            // distance.
            setTarget(centre);
            if (node != nullptr)
                node->setFixedYawAxis(true, Ogre::Vector3::UNIT_Z);
            manualStop();
        } else if (style_ == CS_FREELOOK) {
            if (node != nullptr) {
                node->setAutoTracking(false);
                node->setFixedYawAxis(true, Ogre::Vector3::UNIT_Y);
            }
        } else if (style_ == CS_MANUAL) {
            if (node != nullptr)
                node->setAutoTracking(false);
            manualStop();
        }
    }
    // Assigned last on purpose of order: manualStop above acts only while `style` still says free
    // look, so an earlier assignment would leave the velocity and the direction flags set.
    style = style_;
}

QCameraMan::CameraStyle QCameraMan::getStyle() { return style; }

void QCameraMan::manualStop()
{
    if (style != CS_FREELOOK)
        return;
    goingForward = goingBack = goingLeft = goingRight = goingUp = goingDown = false;
    velocity = Ogre::Vector3::ZERO;
}

// Keys held give an acceleration of ten times the top speed per second, so full speed is reached
// from rest in about 0.1 seconds. At a top speed of 150 and a frame of 0.016 seconds, one step
// adds 24 units per second. Without a key the same frame takes 16 percent off the velocity.
bool QCameraMan::frameRenderingQueued(float t)
{
    Ogre::SceneNode* node = cameraNode();
    if (style != CS_FREELOOK || node == nullptr)
        return true;
    // Opposite keys held together cancel out, and a zero sum brakes like no key at all.
    // Normalising the sum keeps a diagonal from accelerating faster than a single direction.
    Ogre::Vector3 acc = Ogre::Vector3::ZERO;
    if (goingForward)
        acc += camera->getDerivedDirection();
    if (goingBack)
        acc -= camera->getDerivedDirection();
    if (goingRight)
        acc += camera->getDerivedRight();
    if (goingLeft)
        acc -= camera->getDerivedRight();
    if (goingUp)
        acc += camera->getDerivedUp();
    if (goingDown)
        acc -= camera->getDerivedUp();

    const Ogre::Real top = fastMove ? topSpeed * 20.0f : topSpeed;
    if (acc != Ogre::Vector3::ZERO) {
        acc.normalise();
        velocity += acc * top * t * 10.0f;
    } else {
        velocity -= velocity * t * 10.0f;
    }
    const Ogre::Real epsilon = std::numeric_limits<Ogre::Real>::epsilon();
    // The limit also applies after Shift is released: a speed of 3000 drops to 150 in the next
    // step. The lower bound ends the braking, which by itself only shrinks the velocity by a share
    // each frame.
    if (velocity.squaredLength() > top * top) {
        velocity.normalise();
        velocity *= top;
    } else if (velocity.squaredLength() < epsilon * epsilon) {
        velocity = Ogre::Vector3::ZERO;
    }
    if (velocity != Ogre::Vector3::ZERO)
        node->translate(velocity * t, Ogre::Node::TS_WORLD);
    return true;
}

// Releases are ignored outside free look too. The direction flags do not stick because setStyle
// clears them through manualStop when it leaves free look.
void QCameraMan::setKeyFlag(const QKeyEvent* event, bool value)
{
    if (event == nullptr || style != CS_FREELOOK)
        return;
    switch (event->key()) {
    case Qt::Key_W: case Qt::Key_Up: goingForward = value; break;
    case Qt::Key_S: case Qt::Key_Down: goingBack = value; break;
    case Qt::Key_A: case Qt::Key_Left: goingLeft = value; break;
    case Qt::Key_D: case Qt::Key_Right: goingRight = value; break;
    case Qt::Key_PageUp: goingUp = value; break;
    case Qt::Key_PageDown: goingDown = value; break;
    case Qt::Key_Shift: fastMove = value; break;
    default: break;
    }
}

void QCameraMan::injectKeyDown(const QKeyEvent* event) { setKeyFlag(event, true); }

void QCameraMan::injectKeyUp(const QKeyEvent* event) { setKeyFlag(event, false); }

void QCameraMan::injectMouseMove(const QMouseEvent* event)
{
    if (event == nullptr)
        return;
    const int32_t x = roundPixel(event->localPos().x());
    const int32_t y = roundPixel(event->localPos().y());
    if (lastMouseX == 0 && lastMouseY == 0) {
        lastMouseX = x;
        lastMouseY = y;
        return;
    }
    const int relX = x - lastMouseX;
    const int relY = y - lastMouseY;
    // Recorded before the node and target checks, so moves that turn nothing still count and the
    // next one causes no jump.
    lastMouseX = x;
    lastMouseY = y;

    Ogre::SceneNode* node = cameraNode();
    if (node == nullptr)
        return;
    if (style == CS_ORBIT || style == CS_ROTATE_IN_PLACE) {
        if (target == nullptr)
            return;
        const Ogre::Vector3 centre = target->_getDerivedPosition();
        const Ogre::Real dist = (node->_getDerivedPosition() - centre).length();
        if (orbiting) {
            const Ogre::Vector3 before = node->_getDerivedPosition();
            // Orbiting turns the node at the centre and then backs it off by the distance measured
            // before, which keeps the radius constant. Rotating in place makes the same turn and
            // then restores the old position.
            node->_setDerivedPosition(centre);
            node->yaw(pixelAngle(-relX, 0.25f), Ogre::Node::TS_WORLD);
            node->pitch(pixelAngle(-relY, 0.25f));
            node->translate(Ogre::Vector3(0.0f, 0.0f, dist), Ogre::Node::TS_LOCAL);
            if (style == CS_ROTATE_IN_PLACE)
                node->_setDerivedPosition(before);
        } else if (zooming) {
            // The step scales with the distance: 25 pixels down at 150 units moves the camera 15
            // units back, and the same drag at 10 units moves it 1.
            node->translate(Ogre::Vector3(0.0f, 0.0f, float(relY) * 0.004f * dist), Ogre::Node::TS_LOCAL);
        }
    } else if (style == CS_FREELOOK) {
        node->yaw(pixelAngle(-relX, 0.15f), Ogre::Node::TS_WORLD);
        node->pitch(pixelAngle(-relY, 0.15f));
    }
}

// Forgetting the last position applies in every style, so a new drag starts from where the cursor
// is and not from where the previous one ended. With both drags on, orbiting takes precedence in
// injectMouseMove; a press of a button other than left or right ends both.
void QCameraMan::injectMouseDown(const QMouseEvent* event)
{
    lastMouseX = 0;
    lastMouseY = 0;
    if (event == nullptr || style != CS_ORBIT)
        return;
    if (event->button() == Qt::LeftButton) {
        orbiting = true;
    } else if (event->button() == Qt::RightButton) {
        zooming = true;
    } else {
        orbiting = false;
        zooming = false;
    }
}

// Each button ends its own drag only: releasing the left one while the right is held lets zooming
// go on.
void QCameraMan::injectMouseUp(const QMouseEvent* event)
{
    if (event == nullptr || style != CS_ORBIT)
        return;
    if (event->button() == Qt::LeftButton) {
        orbiting = false;
    } else if (event->button() == Qt::RightButton) {
        zooming = false;
    } else {
        orbiting = false;
        zooming = false;
    }
}

void QCameraMan::debugCamera()
{
    if (camera == nullptr)
        return;
    const Ogre::Vector3 position = camera->getDerivedPosition();
    const Ogre::Vector3 direction = camera->getDerivedDirection();
    const Ogre::Quaternion orientation = camera->getDerivedOrientation();
    SLOG_DEBUG(View) << "debugCamera" << "BEGIN() \n"
                     << " position() = " << "Vector3(" << position.x << ", " << position.y << ", " << position.z
                     << ")\n"
                     << " direction() = " << "Vector3(" << direction.x << ", " << direction.y << ", "
                     << direction.z << ")\n"
                     << " orientation() = " << "Quaternion(" << orientation.w << ", " << orientation.x << ", "
                     << orientation.y << ", " << orientation.z << ")\n"
                     << "debugCamera" << "END() ";
}

}  // namespace OgreBites
