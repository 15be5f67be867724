#include "viewer/tools/CameraDialog.h"

#include <Ogre.h>

#include "viewer/OgreViewer.h"
#include "viewer/QOgreWidget.h"
#include "viewer/tools/QCameraMan.h"

CameraDialog::CameraDialog(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    setWindowTitle(tr("Camera"));
}

CameraDialog::~CameraDialog() { delete cameraMan; }

namespace {
// Puts the camera's node at `position`, +Z up, looking at the origin.
void placeCamera(Ogre::Camera* camera, const Ogre::Vector3& position)
{
    Ogre::SceneNode* node = camera->getParentSceneNode();
    node->setPosition(position);
    node->setFixedYawAxis(true, Ogre::Vector3::UNIT_Z);
    node->lookAt(Ogre::Vector3::ZERO, Ogre::Node::TS_WORLD);
}

Ogre::Camera* makeCamera(Ogre::SceneManager* scene, const std::string& name, const Ogre::Vector3& position)
{
    Ogre::Camera* camera = scene->createCamera(name);
    camera->setNearClipDistance(5.0f);
    camera->setFarClipDistance(200000.0f);
    camera->setAutoAspectRatio(true);
    scene->getRootSceneNode()->createChildSceneNode(name + "_Node")->attachObject(camera);
    placeCamera(camera, position);
    return camera;
}

// Scene units are tenths of a millimetre; the bed is about 2000 units wide.
const Ogre::Vector3 mainCameraPosition(0, -2600, 2000);
}  // namespace

void CameraDialog::create(OgreViewer* viewer)
{
    this->viewer = viewer;
    Ogre::SceneManager* scene = viewer->sceneManager;
    mainCamera = makeCamera(scene, "QOgreWidget_Cam", mainCameraPosition);
    frontCamera = makeCamera(scene, "Front_Cam", Ogre::Vector3(0, -3500, 200));
    topCamera = makeCamera(scene, "Top_Cam", Ogre::Vector3(0, -1, 3500));
    sideCamera = makeCamera(scene, "Side_Cam", Ogre::Vector3(3500, 0, 200));
    cameraNode = mainCamera->getParentSceneNode();
    cameraLight = scene->createLight("QOgreWidget_CamLight");
    cameraLight->setType(Ogre::Light::LT_POINT);
    cameraLight->setDiffuseColour(0.3f, 0.3f, 0.3f);
    // the light stays put between camera changes: it is moved, not carried
    scene->getRootSceneNode()->createChildSceneNode("QOgreWidget_CamLight_Node")->attachObject(cameraLight);
    targetNode = scene->getRootSceneNode()->createChildSceneNode("QOgreWidget_CamTarget_Node");
    viewport = viewer->ogreWidget->getRenderWindow()->addViewport(mainCamera);
    viewport->setBackgroundColour(Ogre::ColourValue(0.25f, 0.27f, 0.32f));
    delete cameraMan;
    cameraMan = new OgreBites::QCameraMan(mainCamera);
    cameraMan->setCamera(mainCamera);
    cameraMan->setStyle(OgreBites::QCameraMan::CS_ORBIT);
    cameraMan->setTarget(targetNode);
    // the controller placed the camera near its target: back to the view of the whole bed
    placeCamera(mainCamera, mainCameraPosition);
    onCameraHelper(mainCamera);
}

void CameraDialog::onCameraHelper(const std::string& camera)
{
    for (Ogre::Camera* c : {mainCamera, frontCamera, topCamera, sideCamera}) {
        if (c != nullptr && c->getName() == camera) {
            onCameraHelper(c);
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

void CameraDialog::onCameraHelper(Ogre::Camera* camera)
{
    if (camera == nullptr)
        return;
    if (camera != currentCamera) {
        currentCamera = camera;
        if (viewport != nullptr)
            viewport->setCamera(camera);
        if (cameraMan != nullptr) {
            cameraMan->setCamera(camera);
            cameraMan->setTarget(targetNode);
        }
    }
    if (cameraLight != nullptr && cameraLight->getParentSceneNode() != nullptr && camera->getParentSceneNode() != nullptr)
        cameraLight->getParentSceneNode()->setPosition(camera->getParentSceneNode()->_getDerivedPosition());
}

namespace {
void repaintView(OgreViewer* viewer)
{
    if (viewer != nullptr && viewer->ogreWidget != nullptr)
        viewer->ogreWidget->requestRender();
}
}  // namespace

void CameraDialog::onZoomIn()
{
    if (currentCamera == nullptr || currentCamera->getParentSceneNode() == nullptr)
        return;
    const double increment = viewer != nullptr ? viewer->presets.ZoomIncrement : 1.0;
    if (currentCamera->getProjectionType() == Ogre::PT_ORTHOGRAPHIC) {
        currentCamera->setOrthoWindowWidth(Ogre::Real(currentCamera->getOrthoWindowWidth() * 0.9 * increment));
    } else {
        const Ogre::Real step = Ogre::Real(10.0 * cameraStep * increment);
        currentCamera->getParentSceneNode()->translate(Ogre::Vector3(0, 0, -step), Ogre::Node::TS_LOCAL);
    }
    onCameraHelper(currentCamera);
    repaintView(viewer);
}

void CameraDialog::onZoomOut()
{
    if (currentCamera == nullptr || currentCamera->getParentSceneNode() == nullptr)
        return;
    const double increment = viewer != nullptr ? viewer->presets.ZoomIncrement : 1.0;
    if (currentCamera->getProjectionType() == Ogre::PT_ORTHOGRAPHIC) {
        if (increment != 0.0)
            currentCamera->setOrthoWindowWidth(Ogre::Real(currentCamera->getOrthoWindowWidth() / (0.9 * increment)));
    } else {
        const Ogre::Real step = Ogre::Real(10.0 * cameraStep * increment);
        currentCamera->getParentSceneNode()->translate(Ogre::Vector3(0, 0, step), Ogre::Node::TS_LOCAL);
    }
    onCameraHelper(currentCamera);
    repaintView(viewer);
}

namespace {
void moveCamera(CameraDialog* dialog, float x, float y)
{
    if (dialog->currentCamera == nullptr || dialog->currentCamera->getParentSceneNode() == nullptr)
        return;
    const double increment = dialog->viewer != nullptr ? dialog->viewer->presets.TranslateIncrement : 1.0;
    const float step = float(10.0 * dialog->cameraStep * increment);
    dialog->currentCamera->getParentSceneNode()->translate(Ogre::Vector3(x * step, y * step, 0),
                                                           Ogre::Node::TS_LOCAL);
    dialog->onCameraHelper(dialog->currentCamera);
    repaintView(dialog->viewer);
}
}  // namespace

void CameraDialog::onLeft() { moveCamera(this, -1, 0); }
void CameraDialog::onRight() { moveCamera(this, 1, 0); }
void CameraDialog::onUp() { moveCamera(this, 0, 1); }
void CameraDialog::onDown() { moveCamera(this, 0, -1); }

void CameraDialog::onStrafing(const Ogre::Vector3& move)
{
    if (currentCamera == nullptr || currentCamera->getParentSceneNode() == nullptr)
        return;
    Ogre::SceneNode* node = currentCamera->getParentSceneNode();
    const Ogre::Vector3 before = node->_getDerivedPosition();
    node->translate(move, Ogre::Node::TS_LOCAL);
    if (!switchMode && targetNode != nullptr)
        targetNode->translate(node->_getDerivedPosition() - before, Ogre::Node::TS_WORLD);
}
