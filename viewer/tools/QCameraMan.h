#pragma once

#include <cstdint>

#include <OgreVector.h>

class QKeyEvent;
class QMouseEvent;

namespace Ogre {
class Camera;
class SceneNode;
}  // namespace Ogre

namespace OgreBites {

// Moves one camera from Qt mouse and key events: orbits it about a target node, turns it in
// place, or flies it freely. Every placement acts on the camera's scene node (the camera
// must hang on one); the camera and the target are borrowed. Scene units and radians. It
// holds no widget and repaints nothing: the caller repaints after handing over an event.
// GUI thread only.
class QCameraMan {
public:
    // Nested: OGRE's own Bites header declares a CameraStyle of its namespace.
    enum CameraStyle : int32_t {
        CS_FREELOOK = 1,         // the mouse turns the camera, the movement keys fly it
        CS_ORBIT = 2,            // left drag orbits about the target, right drag zooms
        CS_MANUAL = 3,           // input does nothing
        CS_ROTATE_IN_PLACE = 4,  // as orbit, but the camera keeps its position
    };

    // Starts in free look.
    explicit QCameraMan(Ogre::Camera* camera);
    virtual ~QCameraMan() {}

    virtual void setCamera(Ogre::Camera* camera);
    virtual Ogre::Camera* getCamera();
    // A new target (not null) places the camera 150 units from it, 15 degrees above its
    // horizon; the current target changes nothing.
    virtual void setTarget(Ogre::SceneNode* target);
    virtual Ogre::SceneNode* getTarget();
    // Puts the camera at the target, yaws and pitches it and moves it `dist` back along its
    // own view axis. Needs a target.
    virtual void setYawPitchDist(Ogre::Real yaw, Ogre::Real pitch, Ogre::Real dist);
    virtual void setTopSpeed(Ogre::Real topSpeed);  // scene units per second
    virtual Ogre::Real getTopSpeed();
    // Orbit and rotate in place fix the yaw axis to +Z and target the scene root when no
    // target is set; free look fixes it to +Y.
    virtual void setStyle(CameraStyle style);
    virtual CameraStyle getStyle();
    // Free look only: stops at once (the Shift flag stays).
    virtual void manualStop();
    // Free look only: one step of the motion, `timeSinceLastFrame` in seconds. Always true.
    virtual bool frameRenderingQueued(float timeSinceLastFrame);
    virtual void injectKeyDown(const QKeyEvent* event);
    virtual void injectKeyUp(const QKeyEvent* event);
    // The first move after a press only records the position.
    virtual void injectMouseMove(const QMouseEvent* event);
    virtual void injectMouseDown(const QMouseEvent* event);
    virtual void injectMouseUp(const QMouseEvent* event);

    // Prints the camera's position, direction and orientation as one debug line of the log.
    void debugCamera();

    Ogre::Camera* camera = nullptr;
    CameraStyle style = CameraStyle(0);
    Ogre::SceneNode* target = nullptr;
    bool orbiting = false;  // left press in orbit style; stays until another press
    bool zooming = false;   // right press in orbit style
    Ogre::Real topSpeed = 150.0f;  // scene units per second
    Ogre::Vector3 velocity = Ogre::Vector3::ZERO;  // scene units per second
    bool goingForward = false;
    bool goingBack = false;
    bool goingLeft = false;
    bool goingRight = false;
    bool goingUp = false;
    bool goingDown = false;
    bool fastMove = false;  // Shift held: twenty times the top speed
    int32_t lastMouseX = 0;  // pixels; (0, 0): no move seen since the last press
    int32_t lastMouseY = 0;

private:
    Ogre::SceneNode* cameraNode() const;
    void setKeyFlag(const QKeyEvent* event, bool value);
};

}  // namespace OgreBites
