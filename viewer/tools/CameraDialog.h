#pragma once

#include <cstdint>
#include <map>
#include <string>

#include <QDialog>

#include <OgreVector.h>

#include "store/DAOProject.h"

class OgreBed;
class OgrePathViewer;
class OgreViewer;
class OgreViewerPresets;

namespace OgreBites {
class QCameraMan;
}

namespace Ui {
class cameraDialog;
}

namespace Ogre {
class Camera;
class Light;
class ManualObject;
class RenderWindow;
class SceneManager;
class SceneNode;
class Viewport;
}  // namespace Ogre

// The camera rig of one 3D view (a plate viewer or a toolpath viewer) and its camera
// window: the standard camera that renders the view, the stored top, front and side poses,
// the viewport, a light that rides on the standard camera's node "CameraNode", the camera
// controller, the node the controller orbits and the normal lines of the plate's meshes.
// Every camera hangs on a node of its own: a camera's pose is its node's, in world terms.
// Everything in the scene belongs to the view's scene manager; the controller is ours.
// `create` binds the dialog to its view before anything else is used. The window's buttons
// act on release; their shortcuts work while the window is active. GUI thread only.
class CameraDialog : public QDialog {
    Q_OBJECT
public:
    CameraDialog(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CameraDialog() override;

    using NormalsMap = std::map<Ogre::SceneNode*, Ogre::ManualObject*>;

    NormalsMap faceNormals;  // per-face lines, by instance node; filled by the plate viewer
    Ogre::Camera* standardCamera = nullptr;
    Ogre::Camera* currentCamera = nullptr;  // what every operation moves
    OgreBites::QCameraMan* cameraMan = nullptr;  // owned
    Ogre::SceneNode* targetNode = nullptr;       // what the orbit styles orbit
    OgreViewer* ogreViewer = nullptr;            // bound view, or null
    OgrePathViewer* pathViewer = nullptr;        // bound view, or null
    Ui::cameraDialog* ui = nullptr;              // owned; the buttons of the four tabs
    Ogre::Viewport* viewport = nullptr;
    Ogre::SceneNode* cameraNode = nullptr;  // the standard camera's node, with the light
    Ogre::Light* cameraLight = nullptr;
    Ogre::Camera* frontCamera = nullptr;
    Ogre::Camera* topCamera = nullptr;
    Ogre::Camera* sideCamera = nullptr;
    bool normalsShown = false;
    bool vertexNormalsShown = false;
    NormalsMap vertexNormals;  // per-vertex lines, by instance node; built on first use
    // 1: the target node stays where it was put; 0: it follows the current camera.
    int32_t switchMode = 1;

public slots:
    // Zoom: perspective moves the camera 10 x s x ZoomIncrement forward (back);
    // orthographic scales its window by 0.9 (1.1) x ZoomIncrement.
    void onZoomIn();
    void onZoomOut();
    // Moves the current camera by `move` along its own axes; no repaint.
    void onStrafing(Ogre::Vector3 move);
    // Moves of 10 x s x TranslateIncrement: "Left" moves the camera to its right.
    void onLeft();
    void onRight();
    void onUp();
    void onDown();
    // Turns of 10 degrees x RotateIncrement about the camera's own axes.
    void onRollUp();
    void onRollDown();
    void onPitchUp();
    void onPitchDown();
    // Turns in place by `degrees` x RotateIncrement about a world axis; both overloads of
    // an axis turn the same way, the caller gives the sign. Without an angle: +10 and -10.
    void onRotateXUp(float degrees);
    void onRotateXUp();
    void onRotateXDown(float degrees);
    void onRotateXDown();
    void onRotateYUp(float degrees);
    void onRotateYUp();
    void onRotateYDown(float degrees);
    void onRotateYDown();
    void onRotateZUp(float degrees);
    void onRotateZUp();
    void onRotateZDown(float degrees);
    void onRotateZDown();
    void onPointsMode();
    void onWireframeMode();
    void onSolidMode();
    void onShowNormals();
    // Plate viewer only; builds the lines from the plate's meshes on first use.
    void onShowVertexNormals();
    void onCameraStandard();
    void setOnCameraStandard();
    void onCameraFront();
    void setOnCameraFront();
    void onCameraSide();
    void setOnCameraSide();
    void onCameraTop();
    void setOnCameraTop();
    // Shows the stored pose `camera`, keeping the controller's style.
    void onCamera(Ogre::Camera* camera);
    void onCameraOrbital();
    void onCameraFreeLook();
    void onCameraOrbitAroundSelection();
    void onCameraOrbitAroundBed();
    void onCameraQuintrel3d();
    void onCameraSwitchMode();
    void followSwitchMode();
    // Builds the rig in the view's scene; the view's scene manager and render window exist.
    void create(OgreViewer* viewer);
    void create(OgrePathViewer* viewer);
    // The stored poses back to their defaults for the bound view's bed.
    void resetTopCamera();
    void resetFrontCamera();
    void resetSideCamera();
    void onCameraPerspective();
    void onCameraOrthographic();

public:
    // Shows `camera`'s pose: the current camera takes its position, orientation and then
    // direction (re-levelling it about its fixed yaw axis); the first call makes `camera`
    // the current one. Then the light, the controller and the viewport follow; repaints.
    void onCameraHelper(Ogre::Camera* camera);
    // Appends the standard, front, top and side poses as "QOgreWidget_Cam", "Front_Cam",
    // "Top_Cam", "Side_Cam".
    void getCameras(DAOProject::Cameras& cameras);
    // Applies every record named exactly as one of those four, in list order.
    void setCameras(const DAOProject::Cameras& cameras);
    void fillCameraRecord(Ogre::Camera* camera, const QString& name, DAOProject::Camera& record);
    void applyCameraRecord(const DAOProject::Camera& record, Ogre::Camera* camera);
    // The target node 2 units in front of the current camera.
    void updateTargetNode();
    void repaintView();
    double displayScale() const;
    OgreViewerPresets* viewerPresets() const;
    OgreBed* viewerBed() const;
    // Destroys the normal lines of an instance node that leaves the scene and forgets them.
    void forgetNormals(Ogre::SceneNode* node);

private:
    // The steps of `create` once the view's scene manager and render window are known.
    void createRig(Ogre::SceneManager* sceneManager, Ogre::RenderWindow* window, const std::string& standardName);
    void follow();
    void move(const Ogre::Vector3& by);
    void zoom(float perspectiveSign, double orthographicFactor);
    // By `degrees` x RotateIncrement about `axis` of the camera's own frame or the world
    // (an Ogre::Node::TransformSpace).
    void turnCamera(const Ogre::Vector3& axis, float degrees, int space);
    void rotateInPlace(const Ogre::Vector3& axis, float degrees);
    void toggleNormals(NormalsMap& normals, bool& shown);
};
