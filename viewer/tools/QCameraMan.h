#pragma once

#include <OgreVector.h>

class QKeyEvent;
class QMouseEvent;

namespace Ogre {
class SceneNode;
}

namespace OgreBites {

// Camera controller driven by Qt events. The camera hangs on a scene node; in orbit style
// the node circles the target node (left button) or moves toward it (right button).
// Free-look turns the node in place and moves it with its movement flags.
class QCameraMan {
public:
    enum Style { CS_FREELOOK, CS_ORBIT, CS_MANUAL };

    explicit QCameraMan(Ogre::SceneNode* cameraNode = nullptr);

    void setCamera(Ogre::SceneNode* cameraNode);
    Ogre::SceneNode* getCamera() const { return mCamera; }
    void setTarget(Ogre::SceneNode* target);
    Ogre::SceneNode* getTarget() const { return mTarget; }
    void setStyle(Style style);
    Style getStyle() const { return mStyle; }

    // Left button starts orbiting, right button zooming; remembers the position.
    void injectMouseDown(const QMouseEvent* event);
    // Orbits, zooms or looks around by the distance from the last position seen.
    void injectMouseMove(const QMouseEvent* event);
    void injectMouseUp(const QMouseEvent* event);
    void injectKeyDown(const QKeyEvent* event);
    // Clears the movement flags of the released key.
    void injectKeyUp(const QKeyEvent* event);

    bool orbiting() const { return mOrbiting; }
    bool zooming() const { return mZooming; }
    bool moving() const { return mGoingForward || mGoingBack || mGoingLeft || mGoingRight || mGoingUp || mGoingDown; }

private:
    Ogre::SceneNode* mCamera = nullptr;
    Ogre::SceneNode* mTarget = nullptr;
    Style mStyle = CS_ORBIT;
    bool mOrbiting = false;
    bool mZooming = false;
    bool mGoingForward = false, mGoingBack = false, mGoingLeft = false, mGoingRight = false;
    bool mGoingUp = false, mGoingDown = false;
    int mLastX = 0, mLastY = 0;
};

}  // namespace OgreBites
