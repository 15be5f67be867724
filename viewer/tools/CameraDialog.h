#pragma once

#include <map>
#include <string>

#include <QDialog>

class OgreViewer;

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
};
