#include "viewer/tools/CameraDialog.h"

#include <Ogre.h>

#include "viewer/OgreViewer.h"
#include "viewer/QOgreWidget.h"

CameraDialog::CameraDialog(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    setWindowTitle(tr("Camera"));
}

namespace {
Ogre::Camera* makeCamera(Ogre::SceneManager* scene, const std::string& name, const Ogre::Vector3& position)
{
    Ogre::Camera* camera = scene->createCamera(name);
    camera->setNearClipDistance(5.0f);
    camera->setFarClipDistance(200000.0f);
    camera->setAutoAspectRatio(true);
    Ogre::SceneNode* node = scene->getRootSceneNode()->createChildSceneNode(name + "_Node");
    node->setPosition(position);
    node->setFixedYawAxis(true, Ogre::Vector3::UNIT_Z);
    node->lookAt(Ogre::Vector3::ZERO, Ogre::Node::TS_WORLD);
    node->attachObject(camera);
    return camera;
}
}  // namespace

void CameraDialog::create(OgreViewer* viewer)
{
    Ogre::SceneManager* scene = viewer->sceneManager;
    // Scene units are tenths of a millimetre; the bed is about 2000 units wide.
    mainCamera = makeCamera(scene, "QOgreWidget_Cam", Ogre::Vector3(0, -2600, 2000));
    frontCamera = makeCamera(scene, "Front_Cam", Ogre::Vector3(0, -3500, 200));
    topCamera = makeCamera(scene, "Top_Cam", Ogre::Vector3(0, -1, 3500));
    sideCamera = makeCamera(scene, "Side_Cam", Ogre::Vector3(3500, 0, 200));
    cameraNode = mainCamera->getParentSceneNode();
    cameraLight = scene->createLight("QOgreWidget_CamLight");
    cameraLight->setType(Ogre::Light::LT_POINT);
    cameraLight->setDiffuseColour(0.3f, 0.3f, 0.3f);
    cameraNode->attachObject(cameraLight);
    viewport = viewer->ogreWidget->getRenderWindow()->addViewport(mainCamera);
    viewport->setBackgroundColour(Ogre::ColourValue(0.25f, 0.27f, 0.32f));
}

void CameraDialog::onCameraHelper(const std::string& camera)
{
    if (viewport == nullptr)
        return;
    for (Ogre::Camera* c : {mainCamera, frontCamera, topCamera, sideCamera}) {
        if (c != nullptr && c->getName() == camera) {
            viewport->setCamera(c);
            return;
        }
    }
}

void CameraDialog::onShowNormals(bool show)
{
    for (const auto& entry : normalsMap) {
        Ogre::ManualObject* normals = entry.second;
        if (normals == nullptr || entry.first == nullptr)
            continue;
        if (show && !normals->isAttached())
            entry.first->attachObject(normals);
        else if (!show && normals->isAttached())
            normals->detachFromParent();
    }
}
