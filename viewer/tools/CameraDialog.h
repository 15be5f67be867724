#pragma once

#include <map>
#include <string>

#include <QDialog>

#include <OgreVector.h>

class OgreViewer;

namespace OgreBites {
class QCameraMan;
}

namespace Ogre {
class Camera;
class Light;
class ManualObject;
class SceneNode;
class Viewport;
}  // namespace Ogre

// The cameras of one plate viewer: the main camera "QOgreWidget_Cam" looking at the bed
// from the front and above, and "Front_Cam", "Top_Cam", "Side_Cam"; a light that follows
// the camera. The camera controls grow here.
class CameraDialog : public QDialog {
    Q_OBJECT
public:
    CameraDialog(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CameraDialog() override;

    // Creates the cameras, their node and light in the viewer's scene and the viewport of
    // the viewer's render window (on the main camera).
    void create(OgreViewer* viewer);
    // Makes the named camera the viewport's camera; unknown names change nothing.
    void onCameraHelper(const std::string& camera);

    // "Show Normals": attaches (or detaches) every normals object of normalsMap to its node.
    void onShowNormals(bool show);

    Ogre::Camera* mainCamera = nullptr;
    Ogre::Camera* frontCamera = nullptr;
    Ogre::Camera* topCamera = nullptr;
    Ogre::Camera* sideCamera = nullptr;
    Ogre::SceneNode* cameraNode = nullptr;
    Ogre::Light* cameraLight = nullptr;
    Ogre::Viewport* viewport = nullptr;
    // The normals object of each mesh instance, by its node; attached by "Show Normals".
    std::map<Ogre::SceneNode*, Ogre::ManualObject*> normalsMap;

    // camera moves and the camera controller
public slots:
    // One zoom step of the current camera: perspective moves it 10 x cameraStep x the
    // viewer's zoom step forward (back); orthographic shrinks (grows) its window by 0.9.
    void onZoomIn();
    void onZoomOut();
    // Moves the current camera 10 x cameraStep x the viewer's translate step, in its own
    // frame, and repaints.
    void onLeft();
    void onRight();
    void onUp();
    void onDown();

public:
    // Moves the current camera by `move` in its own frame; unless switchMode is on the
    // target node follows.
    void onStrafing(const Ogre::Vector3& move);
    // Makes `camera` the current one (taking the pose of the camera it replaces), moves the
    // light to it and binds the controller and the viewport; given the current camera it
    // only moves the light.
    void onCameraHelper(Ogre::Camera* camera);

    OgreViewer* viewer = nullptr;              // borrowed
    Ogre::Camera* currentCamera = nullptr;
    OgreBites::QCameraMan* cameraMan = nullptr;  // owned
    Ogre::SceneNode* targetNode = nullptr;       // what the camera orbits
    bool switchMode = false;                     // strafing leaves the target behind
    double cameraStep = 10.0;                    // scene units
};
