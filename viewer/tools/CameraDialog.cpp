/*
 * Builds and drives the cameras of one view, either a plate view or a toolpath view, from the
 * buttons of a dialog. One of the create overloads must run first, because it stores the viewer
 * and sets up the cameras, manipulator, viewport, light and orbit target that the rest relies on.
 * A camera must then be chosen through onCamera or onCameraHelper, since steps, projection and
 * polygon modes act on currentCamera without testing it. The first camera chosen stays the current
 * one, and later choices only copy their pose into it. Line objects showing normals are kept per
 * scene node and attached or detached on demand.
 */
#include "viewer/tools/CameraDialog.h"

#include <algorithm>

#include <Ogre.h>

#include "geometry/IndexModel.h"
#include "geometry/MeshModel.h"
#include "toolpath/OgrePathViewer.h"
#include "viewer/OgreViewer.h"
#include "viewer/QOgreWidget.h"
#include "viewer/tools/QCameraMan.h"
#include "ui_cameraDialog.h"

namespace {

// What the rig's cameras and lines answer to in ray queries.
const Ogre::uint32 rigQueryFlags = 16;

// These names are also the keys of the camera records written by getCameras. If one changes,
// setCameras passes over records saved under the old name.
const char* const standardName = "QOgreWidget_Cam";
const char* const frontName = "Front_Cam";
const char* const topName = "Top_Cam";
const char* const sideName = "Side_Cam";

// A camera's pose is its node's, in world terms.
Ogre::SceneNode* nodeOf(Ogre::Camera* camera) { return camera->getParentSceneNode(); }
// Derived values include the transforms of parent nodes, so the helpers keep working in world
// terms even if a camera node gets a moved parent.
Ogre::Vector3 positionOf(Ogre::Camera* camera) { return nodeOf(camera)->_getDerivedPosition(); }
Ogre::Quaternion orientationOf(Ogre::Camera* camera) { return nodeOf(camera)->_getDerivedOrientation(); }
Ogre::Vector3 directionOf(Ogre::Camera* camera) { return camera->getDerivedDirection(); }
void setCameraPosition(Ogre::Camera* camera, const Ogre::Vector3& position)
{
    nodeOf(camera)->_setDerivedPosition(position);
}
void setCameraOrientation(Ogre::Camera* camera, const Ogre::Quaternion& orientation)
{
    nodeOf(camera)->_setDerivedOrientation(orientation);
}
void setCameraDirection(Ogre::Camera* camera, const Ogre::Vector3& direction)
{
    // setDirection turns the node's local -Z, the axis an Ogre camera looks along, toward the
    // given world direction. It fixes where the camera looks, whereas setCameraOrientation also
    // fixes its roll.
    nodeOf(camera)->setDirection(direction, Ogre::Node::TS_WORLD);
}

// A camera with automatic aspect ratio on a child node of the root at the origin.
Ogre::Camera* makeCamera(Ogre::SceneManager* scene, const std::string& name, const std::string& nodeName)
{
    // Ogre rejects a second camera of the same name in one scene manager, so a rig can be made
    // only once per scene. Two views can share the front, top and side names only because each
    // works in its own scene.
    Ogre::Camera* camera = scene->createCamera(name);
    camera->setAutoAspectRatio(true);
    camera->setQueryFlags(rigQueryFlags);
    scene->getRootSceneNode()->createChildSceneNode(nodeName)->attachObject(camera);
    return camera;
}

// Scales a base step by the user's increment and converts it to radians: 10 degrees with an
// increment of 1.5 gives 15 degrees, about 0.262 rad.
Ogre::Radian stepAngle(float degrees, double rotateIncrement)
{
    return Ogre::Radian(degrees * Ogre::Math::fDeg2Rad * float(rotateIncrement));
}

}  // namespace

// Only fills the form and wires its buttons. The cameras do not exist until create has run, so
// camera buttons must not be used before then.
CameraDialog::CameraDialog(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags), ui(new Ui::cameraDialog)
{
    ui->setupUi(this);
    ui->pushButtonOrbitAroundSelection->setEnabled(true);

    using D = CameraDialog;
    // One table serves all the buttons, so each handler in it needs the same signature: no
    // arguments and no result. The rotate handlers also have a float overload, hence qOverload<>,
    // which picks the one without arguments.
    const std::pair<QPushButton*, void (D::*)()> buttons[] = {
        {ui->pushButtonZoomIn, &D::onZoomIn},
        {ui->pushButtonZoomOut, &D::onZoomOut},
        {ui->pushButtonLeft, &D::onLeft},
        {ui->pushButtonRight, &D::onRight},
        {ui->pushButtonUp, &D::onUp},
        {ui->pushButtonDown, &D::onDown},
        {ui->pushButtonRollUp, &D::onRollUp},
        {ui->pushButtonRollDown, &D::onRollDown},
        {ui->pushButtonPitchUp, &D::onPitchUp},
        {ui->pushButtonPitchDown, &D::onPitchDown},
        {ui->pushButtonRotateXUp, qOverload<>(&D::onRotateXUp)},
        {ui->pushButtonRotateXDown, qOverload<>(&D::onRotateXDown)},
        {ui->pushButtonRotateYUp, qOverload<>(&D::onRotateYUp)},
        {ui->pushButtonRotateYDown, qOverload<>(&D::onRotateYDown)},
        {ui->pushButtonRotateZUp, qOverload<>(&D::onRotateZUp)},
        {ui->pushButtonRotateZDown, qOverload<>(&D::onRotateZDown)},
        {ui->pushButtonShowNormals, &D::onShowNormals},
        {ui->pushButtonShowVertexNormals, &D::onShowVertexNormals},
        {ui->pushButtonWireframeMode, &D::onWireframeMode},
        {ui->pushButtonPointsMode, &D::onPointsMode},
        {ui->pushButtonSolidMode, &D::onSolidMode},
        {ui->pushButtonStandardCamera, &D::onCameraStandard},
        {ui->pushButtonSetStandardCamera, &D::setOnCameraStandard},
        {ui->pushButtonFrontCamera, &D::onCameraFront},
        {ui->pushButtonSetFrontCamera, &D::setOnCameraFront},
        {ui->pushButtonSideCamera, &D::onCameraSide},
        {ui->pushButtonSetSideCamera, &D::setOnCameraSide},
        {ui->pushButtonTopCamera, &D::onCameraTop},
        {ui->pushButtonSetTopCamera, &D::setOnCameraTop},
        {ui->pushButtonOrbital, &D::onCameraOrbital},
        {ui->pushButtonFreeLook, &D::onCameraFreeLook},
        {ui->pushButtonOrbitAroundSelection, &D::onCameraOrbitAroundSelection},
        {ui->pushButtonQuintrel3d, &D::onCameraQuintrel3d},
        {ui->pushButtonOrbitAroundBed, &D::onCameraOrbitAroundBed},
        {ui->pushButtonSwitchMode, &D::onCameraSwitchMode},
        {ui->pushButtonResetTopCamera, &D::resetTopCamera},
        {ui->pushButtonResetFrontCamera, &D::resetFrontCamera},
        {ui->pushButtonResetSideCamera, &D::resetSideCamera},
        {ui->pushButtonPerspective, &D::onCameraPerspective},
        {ui->pushButtonOrthographic, &D::onCameraOrthographic},
    };
    for (const auto& button : buttons)
        connect(button.first, &QPushButton::released, this, button.second);
}

CameraDialog::~CameraDialog()
{
    // The tables hold plain pointers, so clearing them destroys no line objects; those remain with
    // the scene manager that created them.
    faceNormals.clear();
    vertexNormals.clear();
    delete cameraMan;
    delete ui;
}

void CameraDialog::create(OgreViewer* viewer)
{
    // The viewer is stored before createRig runs because the camera resets inside it read the bed
    // and scale through these pointers. Clearing the other pointer keeps one viewer at a time,
    // which displayScale, viewerPresets and viewerBed rely on.
    ogreViewer = viewer;
    pathViewer = nullptr;
    createRig(viewer->sceneManager, viewer->ogreWidget->getRenderWindow(), standardName);
}

void CameraDialog::create(OgrePathViewer* viewer)
{
    pathViewer = viewer;
    ogreViewer = nullptr;
    createRig(viewer->sceneManager, viewer->ogreWidget->getRenderWindow(), "QOgreWidget_Cam2");
}

// Builds the whole rig but leaves currentCamera unset. The viewport shows the standard camera at
// once, while the step and mode handlers still need a first onCamera call.
void CameraDialog::createRig(Ogre::SceneManager* scene, Ogre::RenderWindow* window, const std::string& name)
{
    standardCamera = makeCamera(scene, name, "CameraNode");
    cameraNode = nodeOf(standardCamera);
    frontCamera = makeCamera(scene, frontName, std::string(frontName) + "_Node");
    topCamera = makeCamera(scene, topName, std::string(topName) + "_Node");
    sideCamera = makeCamera(scene, sideName, std::string(sideName) + "_Node");

    // Deleting a null pointer does nothing, so the first run needs no test.
    delete cameraMan;
    cameraMan = new OgreBites::QCameraMan(standardCamera);
    cameraMan->setCamera(standardCamera);
    cameraMan->setStyle(OgreBites::QCameraMan::CS_ORBIT);  // about the root, yaw axis +Z

    viewport = window->addViewport(standardCamera, 0, 0.0f, 0.0f, 1.0f, 1.0f);
    viewport->setBackgroundColour(Ogre::ColourValue(0.0f, 0.0f, 0.0f, 1.0f));

    // The starting point lies about 3151 units from the scene origin, and the direction is almost
    // exactly the unit vector back to it: -850 / 3151 is about -0.27. Change the two together, or
    // the bed leaves the middle of the picture.
    setCameraPosition(standardCamera, Ogre::Vector3(850.0f, -2110.0f, 2180.0f));
    setCameraDirection(standardCamera, Ogre::Vector3(-0.270606f, 0.669772f, -0.691509f));

    resetTopCamera();
    resetFrontCamera();
    resetSideCamera();

    // at the node's origin, so always at the standard camera
    cameraLight = scene->createLight("CameraLight");
    cameraLight->setType(Ogre::Light::LT_POINT);
    cameraLight->setDiffuseColour(0.5f, 0.5f, 0.5f);
    cameraLight->setSpecularColour(1.0f, 1.0f, 1.0f);
    cameraLight->setVisible(true);
    cameraNode->attachObject(cameraLight);

    // The pivot for orbiting. It is a child of the root, so positions set on it are world
    // positions as long as the root stays unmoved.
    targetNode = scene->getRootSceneNode()->createChildSceneNode("_QUINTREL3D_Camera_SceneNode_");
}

// Scene units per bed unit, taken from whichever viewer is set. The fallback of 1 applies only
// before create.
double CameraDialog::displayScale() const
{
    if (ogreViewer != nullptr)
        return ogreViewer->sceneScale;
    if (pathViewer != nullptr)
        return pathViewer->sceneScale;
    return 1.0;
}

// Null before create. The step functions use the result without a test, so they depend on create
// having run.
OgreViewerPresets* CameraDialog::viewerPresets() const
{
    if (ogreViewer != nullptr)
        return &ogreViewer->presets;
    if (pathViewer != nullptr)
        return &pathViewer->presets;
    return nullptr;
}

// Points into the viewer, which keeps ownership. The resets use it untested, so a viewer must
// already be set.
OgreBed* CameraDialog::viewerBed() const
{
    if (ogreViewer != nullptr)
        return &ogreViewer->bed;
    if (pathViewer != nullptr)
        return &pathViewer->bed;
    return nullptr;
}

void CameraDialog::repaintView()
{
    if (ogreViewer != nullptr && ogreViewer->ogreWidget != nullptr)
        ogreViewer->ogreWidget->requestRender();
    if (pathViewer != nullptr && pathViewer->ogreWidget != nullptr)
        pathViewer->ogreWidget->requestRender();
}

// --- poses ---

void CameraDialog::onCameraHelper(Ogre::Camera* camera)
{
    if (camera == nullptr)
        return;
    // The first camera is adopted as it is. For any later one only the pose is copied, so
    // projection type, polygon mode and orthographic window stay as they were on the current
    // camera.
    if (currentCamera == nullptr) {
        currentCamera = camera;
    } else {
        // the direction last: about a fixed yaw axis it levels a rolled camera again
        const Ogre::Vector3 position = positionOf(camera);
        const Ogre::Quaternion orientation = orientationOf(camera);
        const Ogre::Vector3 direction = directionOf(camera);
        setCameraPosition(currentCamera, position);
        setCameraOrientation(currentCamera, orientation);
        setCameraDirection(currentCamera, direction);
    }
    // Ogre does not attach an object that already has a parent, so the light is detached first,
    // and only when it sits on another node.
    if (cameraLight != nullptr && cameraLight->getParentSceneNode() != nodeOf(currentCamera)) {
        cameraLight->detachFromParent();
        nodeOf(currentCamera)->attachObject(cameraLight);
    }
    if (cameraMan != nullptr)
        cameraMan->setCamera(currentCamera);
    if (viewport != nullptr) {
        viewport->setCamera(currentCamera);
        // Draws at once with the new pose; repaintView then asks the widget for its own repaint.
        viewport->update();
    }
    repaintView();
}

// Reads the manipulator's style before the switch and sets it again afterwards, so choosing
// another view keeps the user's mode whatever setCamera does to it. Unlike onCameraHelper it needs
// cameraMan to exist.
void CameraDialog::onCamera(Ogre::Camera* camera)
{
    const OgreBites::QCameraMan::CameraStyle style = cameraMan->getStyle();
    onCameraHelper(camera);
    cameraMan->setStyle(style);
}

void CameraDialog::onCameraStandard() { onCamera(standardCamera); }
void CameraDialog::onCameraFront() { onCamera(frontCamera); }
void CameraDialog::onCameraSide() { onCamera(sideCamera); }
void CameraDialog::onCameraTop() { onCamera(topCamera); }

namespace {
// Here the orientation comes last and replaces what the direction set, so the stored camera keeps
// any roll. onCameraHelper uses the opposite order to level the view.
void storePose(Ogre::Camera* into, Ogre::Camera* from)
{
    setCameraPosition(into, positionOf(from));
    setCameraDirection(into, directionOf(from));
    setCameraOrientation(into, orientationOf(from));
}
}  // namespace

// The four setters read the pose of currentCamera, so a camera must have been chosen before they
// are called.
void CameraDialog::setOnCameraStandard() { storePose(standardCamera, currentCamera); }
void CameraDialog::setOnCameraFront() { storePose(frontCamera, currentCamera); }
void CameraDialog::setOnCameraSide() { storePose(sideCamera, currentCamera); }
void CameraDialog::setOnCameraTop() { storePose(topCamera, currentCamera); }

// Places the camera above the centre at one and a half bed heights: with a scale of 10 and volumeZ
// 200 it stands at z = 3000. The identity orientation looks straight down -Z, with +Y up in the
// picture.
void CameraDialog::resetTopCamera()
{
    const OgreBed* bed = viewerBed();
    const double s = displayScale();
    setCameraPosition(topCamera, Ogre::Vector3(0.0f, 0.0f, float(1.5 * s * bed->volumeZ)));
    setCameraOrientation(topCamera, Ogre::Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
}

// Stands in front of the bed on the negative Y side. With a scale of 10 and volumeX and volumeZ of
// 200, y is -3000 and z is 500. The quaternion is a turn of about 89 degrees around X, so the
// camera looks along +Y, tilted one degree down.
void CameraDialog::resetFrontCamera()
{
    const OgreBed* bed = viewerBed();
    const double s = displayScale();
    setCameraPosition(frontCamera, Ogre::Vector3(10.0f, float(-1.5 * s * bed->volumeX), float(0.25 * s * bed->volumeZ)));
    setCameraOrientation(frontCamera, Ogre::Quaternion(0.713254f, 0.700914f, 0.0f, 0.0f));
}

// Stands on the negative X side at a distance that follows volumeX. This quaternion maps the
// viewing axis -Z to +X and the camera's up axis to +Z.
void CameraDialog::resetSideCamera()
{
    const OgreBed* bed = viewerBed();
    const double s = displayScale();
    setCameraPosition(sideCamera,
                Ogre::Vector3(float(-1.5 * s * bed->volumeX), -78.33f, float(0.25 * s * bed->volumeZ)));
    setCameraOrientation(sideCamera, Ogre::Quaternion(0.5f, 0.5f, -0.5f, -0.5f));
}

// --- project cameras ---

void CameraDialog::fillCameraRecord(Ogre::Camera* camera, const QString& name, DAOProject::Camera& record)
{
    const Ogre::Vector3 position = positionOf(camera);
    // The direction is a unit vector, so the look-at point lies 2000 scene units ahead: a camera
    // at z = 3000 looking straight down gets a point at z = 1000.
    const Ogre::Vector3 lookAt = position + 2000.0f * directionOf(camera);
    const Ogre::Quaternion orientation = orientationOf(camera);
    record.Name = name;
    record.positionX = position.x;
    record.positionY = position.y;
    record.positionZ = position.z;
    record.lookAtX = lookAt.x;
    record.lookAtY = lookAt.y;
    record.lookAtZ = lookAt.z;
    record.rotateW = orientation.w;
    record.rotateX = orientation.x;
    record.rotateY = orientation.y;
    record.rotateZ = orientation.z;
}

void CameraDialog::applyCameraRecord(const DAOProject::Camera& record, Ogre::Camera* camera)
{
    // The position must come first, because lookAt aims from where the node stands. The stored
    // orientation comes last and has the final word, which brings back a roll that a look-at point
    // cannot express.
    setCameraPosition(camera, Ogre::Vector3(float(record.positionX), float(record.positionY), float(record.positionZ)));
    nodeOf(camera)->lookAt(Ogre::Vector3(float(record.lookAtX), float(record.lookAtY), float(record.lookAtZ)),
                           Ogre::Node::TS_WORLD);
    setCameraOrientation(camera, Ogre::Quaternion(float(record.rotateW), float(record.rotateX), float(record.rotateY),
                                            float(record.rotateZ)));
}

// Appends four records without clearing the list, so a list that already holds them would end up
// with duplicates. Each record gets the name from this table rather than the Ogre camera's own, so
// both kinds of view write the same keys.
void CameraDialog::getCameras(DAOProject::Cameras& cameras)
{
    const std::pair<Ogre::Camera*, const char*> rows[] = {
        {standardCamera, standardName}, {frontCamera, frontName}, {topCamera, topName}, {sideCamera, sideName}};
    for (const auto& row : rows) {
        DAOProject::Camera record;
        fillCameraRecord(row.first, QString::fromLatin1(row.second), record);
        cameras.append(record);
    }
}

// Matches records by name. Unknown names are ignored, cameras without a record keep their pose,
// and of two records with the same name the later wins. Nothing is repainted here, so the caller
// has to ask for that.
void CameraDialog::setCameras(const DAOProject::Cameras& cameras)
{
    const std::pair<Ogre::Camera*, const char*> rows[] = {
        {standardCamera, standardName}, {frontCamera, frontName}, {topCamera, topName}, {sideCamera, sideName}};
    for (const DAOProject::Camera& record : cameras)
        for (const auto& row : rows)
            if (record.Name == QLatin1String(row.second))
                applyCameraRecord(record, row.first);
}

// --- styles and the switch mode ---

void CameraDialog::onCameraOrbital()
{
    // Orbits around the pivot wherever it stands now, while the two handlers for bed and selection
    // move it first.
    cameraMan->setStyle(OgreBites::QCameraMan::CS_ORBIT);
    cameraMan->setTarget(targetNode);
}

void CameraDialog::onCameraFreeLook() { cameraMan->setStyle(OgreBites::QCameraMan::CS_FREELOOK); }

void CameraDialog::onCameraQuintrel3d() { cameraMan->setStyle(OgreBites::QCameraMan::CS_ROTATE_IN_PLACE); }

void CameraDialog::onCameraOrbitAroundBed()
{
    // getCreator returns the scene manager that made the node, so the root is found without asking
    // which kind of viewer is set.
    targetNode->setPosition(targetNode->getCreator()->getRootSceneNode()->getPosition());
    cameraMan->setTarget(targetNode);
    cameraMan->setStyle(OgreBites::QCameraMan::CS_ORBIT);
}

// Copies the position of the selected node once, so the pivot does not follow if the model moves
// later. With nothing selected, or in a toolpath view, the pivot goes to the bed instead.
void CameraDialog::onCameraOrbitAroundSelection()
{
    if (ogreViewer != nullptr && ogreViewer->selectedNode != nullptr) {
        targetNode->setPosition(ogreViewer->selectedNode->_getDerivedPosition());
        cameraMan->setTarget(targetNode);
    } else {
        onCameraOrbitAroundBed();
    }
    cameraMan->setStyle(OgreBites::QCameraMan::CS_ORBIT);
}

// Puts the pivot just 2 units ahead of the camera: at z = 3000 looking down, it lands at z = 2998.
// Orbiting around so near a point is almost the same as turning on the spot.
void CameraDialog::updateTargetNode()
{
    targetNode->setPosition(positionOf(currentCamera) + 2.0f * directionOf(currentCamera));
}

// Toggles the pivot between a point just ahead of the camera (mode 0) and the selection or bed
// (mode 1). The flag is what tells follow whether the pivot must move along with the camera.
void CameraDialog::onCameraSwitchMode()
{
    if (switchMode != 0) {
        updateTargetNode();
        switchMode = 0;
    } else {
        onCameraOrbitAroundSelection();
        switchMode = 1;
    }
    repaintView();
}

void CameraDialog::followSwitchMode() { follow(); }

void CameraDialog::follow()
{
    // In mode 0 a moved camera would leave its pivot behind, and the next orbit would swing around
    // the old place. In mode 1 the pivot has to stay on its object, so nothing is done.
    if (switchMode == 0)
        updateTargetNode();
}

// --- projection and steps ---

void CameraDialog::onCameraPerspective()
{
    // Set on the current camera only. As switching views copies just the pose, the projection
    // stays in force for the next view too.
    currentCamera->setProjectionType(Ogre::PT_PERSPECTIVE);
    repaintView();
}

void CameraDialog::onCameraOrthographic()
{
    currentCamera->setProjectionType(Ogre::PT_ORTHOGRAPHIC);
    repaintView();
}

// Moves along the camera's own axes: +X is right, +Y is up and -Z is forward. It does not repaint,
// so that is left to the callers, including those of onStrafing.
void CameraDialog::move(const Ogre::Vector3& by)
{
    nodeOf(currentCamera)->translate(by, Ogre::Node::TS_LOCAL);
    follow();
}

// A perspective camera is moved along its viewing axis, whereas an orthographic one has its window
// resized, because distance does not change the size of things in a parallel projection.
void CameraDialog::zoom(float perspectiveSign, double orthographicFactor)
{
    const double z = viewerPresets()->ZoomIncrement;
    if (currentCamera->getProjectionType() == Ogre::PT_PERSPECTIVE) {
        // With a scale of 10 and an increment of 1 the step is 100 units. The camera looks along
        // -Z, so a sign of -1 brings it closer.
        move(Ogre::Vector3(0.0f, 0.0f, perspectiveSign * float(10.0 * displayScale() * z)));
    } else {
        // Both sizes are read before either is set. Ogre derives the orthographic width from the
        // height and the aspect ratio, so setting one changes the other, and a later read would
        // apply the factor twice. With an increment of 1, a width of 1000 becomes 900 on zooming
        // in and 1100 on zooming out.
        const double w = currentCamera->getOrthoWindowWidth();
        const double h = currentCamera->getOrthoWindowHeight();
        currentCamera->setOrthoWindowWidth(Ogre::Real(w * orthographicFactor * z));
        currentCamera->setOrthoWindowHeight(Ogre::Real(h * orthographicFactor * z));
    }
    repaintView();
}

void CameraDialog::onZoomIn() { zoom(-1.0f, 0.9); }
void CameraDialog::onZoomOut() { zoom(1.0f, 1.1); }

void CameraDialog::onStrafing(Ogre::Vector3 by) { move(by); }

namespace {
// Scene units per click: 10 bed units times the scale and the user's increment, so a scale of 10
// and an increment of 1 give 100.
float moveStep(const CameraDialog& dialog)
{
    return float(10.0 * dialog.displayScale() * dialog.viewerPresets()->TranslateIncrement);
}
}  // namespace

void CameraDialog::onLeft()
{
    // The camera moves to its own right, which makes the scene slide left in the picture.
    move(Ogre::Vector3(moveStep(*this), 0.0f, 0.0f));
    repaintView();
}

void CameraDialog::onRight()
{
    move(Ogre::Vector3(-moveStep(*this), 0.0f, 0.0f));
    repaintView();
}

void CameraDialog::onUp()
{
    move(Ogre::Vector3(0.0f, moveStep(*this), 0.0f));
    repaintView();
}

void CameraDialog::onDown()
{
    move(Ogre::Vector3(0.0f, -moveStep(*this), 0.0f));
    repaintView();
}

// Roll and pitch turn around the camera's own axes, so their effect on the picture is the same
// whichever way it faces. The rotate handlers use the world axes instead.
void CameraDialog::onRollUp() { turnCamera(Ogre::Vector3::UNIT_Z, 10.0f, Ogre::Node::TS_LOCAL); }
void CameraDialog::onRollDown() { turnCamera(Ogre::Vector3::UNIT_Z, -10.0f, Ogre::Node::TS_LOCAL); }
void CameraDialog::onPitchUp() { turnCamera(Ogre::Vector3::UNIT_X, 10.0f, Ogre::Node::TS_LOCAL); }
void CameraDialog::onPitchDown() { turnCamera(Ogre::Vector3::UNIT_X, -10.0f, Ogre::Node::TS_LOCAL); }

// Turns the node around its own origin, so the camera's position stays the same in either space.
// The space arrives as an int and must be a value of Ogre's TransformSpace.
void CameraDialog::turnCamera(const Ogre::Vector3& axis, float degrees, int space)
{
    nodeOf(currentCamera)->rotate(axis, stepAngle(degrees, viewerPresets()->RotateIncrement),
                                  Ogre::Node::TransformSpace(space));
    repaintView();
}

void CameraDialog::rotateInPlace(const Ogre::Vector3& axis, float degrees)
{
    turnCamera(axis, degrees, Ogre::Node::TS_WORLD);
}

void CameraDialog::onRotateXUp(float degrees) { rotateInPlace(Ogre::Vector3::UNIT_X, degrees); }
void CameraDialog::onRotateXUp() { onRotateXUp(10.0f); }
// The float overload does not negate its argument; the version without arguments supplies the -10.
// A caller of the float version therefore gives the sign itself.
void CameraDialog::onRotateXDown(float degrees) { rotateInPlace(Ogre::Vector3::UNIT_X, degrees); }
void CameraDialog::onRotateXDown() { onRotateXDown(-10.0f); }
void CameraDialog::onRotateYUp(float degrees) { rotateInPlace(Ogre::Vector3::UNIT_Y, degrees); }
void CameraDialog::onRotateYUp() { onRotateYUp(10.0f); }
void CameraDialog::onRotateYDown(float degrees) { rotateInPlace(Ogre::Vector3::UNIT_Y, degrees); }
void CameraDialog::onRotateYDown() { onRotateYDown(-10.0f); }
void CameraDialog::onRotateZUp(float degrees) { rotateInPlace(Ogre::Vector3::UNIT_Z, degrees); }
void CameraDialog::onRotateZUp() { onRotateZUp(10.0f); }
void CameraDialog::onRotateZDown(float degrees) { rotateInPlace(Ogre::Vector3::UNIT_Z, degrees); }
void CameraDialog::onRotateZDown() { onRotateZDown(-10.0f); }

void CameraDialog::onPointsMode()
{
    // The polygon mode belongs to the camera, so everything drawn through it changes while the
    // materials stay untouched.
    currentCamera->setPolygonMode(Ogre::PM_POINTS);
    repaintView();
}

void CameraDialog::onWireframeMode()
{
    currentCamera->setPolygonMode(Ogre::PM_WIREFRAME);
    repaintView();
}

void CameraDialog::onSolidMode()
{
    currentCamera->setPolygonMode(Ogre::PM_SOLID);
    repaintView();
}

// --- normals ---

void CameraDialog::toggleNormals(NormalsMap& normals, bool& shown)
{
    // The flag flips even when the table is empty. Hiding only detaches the lines, so showing them
    // again needs no rebuild.
    const bool show = !shown;
    shown = show;
    for (const auto& entry : normals) {
        Ogre::ManualObject* lines = entry.second;
        if (entry.first == nullptr || lines == nullptr)
            continue;
        // The attachment tests keep entries that are already in the wanted state from being
        // attached or detached a second time.
        if (show && !lines->isAttached())
            entry.first->attachObject(lines);
        else if (!show && lines->isAttached())
            lines->detachFromParent();
    }
    repaintView();
}

void CameraDialog::onShowNormals() { toggleNormals(faceNormals, normalsShown); }

// Works only in a plate view. Missing lines are built first and the display is toggled last,
// because toggleNormals reaches only what is in the table.
void CameraDialog::onShowVertexNormals()
{
    if (pathViewer != nullptr || ogreViewer == nullptr)
        return;
    ProjectMeshList& meshes = ogreViewer->meshList;
    // lines for every instance that has none yet (meshes imported since the last time too)
    const auto lacksLines = [this](const Ogre::ManualObject* instance) {
        // The table is keyed by the instance's parent node, so two instances under one node count
        // as one. A null instance never asks for lines.
        return instance != nullptr && vertexNormals.count(instance->getParentSceneNode()) == 0;
    };
    {
        Ogre::SceneManager* scene = ogreViewer->sceneManager;
        // Converts mesh coordinates to scene units: with a scale of 10 and a factor of 1000, a
        // coordinate of 20000 becomes 200.
        const double toScene = displayScale() / ogreViewer->unitFactor;
        const Ogre::ColourValue colour(0.5f, 1.0f, 1.0f, 1.0f);
        for (ProjectMeshEntry& entry : meshes.entries) {
            // Indexing walks the whole mesh, so a mesh is skipped when it has no instances or all
            // of them already have lines.
            if (entry.mesh == nullptr ||
                std::none_of(entry.instances.begin(), entry.instances.end(), lacksLines))
                continue;
            const IndexModel index(entry.mesh);
            // The smaller count keeps the loop inside both arrays if their lengths differ.
            const size_t count = std::min(index.vertices.size(), index.vertexNormals.size());
            for (Ogre::ManualObject* instance : entry.instances) {
                // Asked again for each instance, since the test above only shows that at least one
                // lacks lines, and an earlier pass of this loop may have served the same node.
                if (!lacksLines(instance))
                    continue;
                Ogre::SceneNode* key = instance->getParentSceneNode();
                std::string name, nodeName;
                // Ogre refuses a manual object name already used in the scene, so a name is
                // fetched for each instance rather than once per mesh.
                meshes.stlDebug(name, nodeName);
                Ogre::ManualObject* lines = scene->createManualObject(name + "_QUINTREL3D_VNormals");
                // Only a reservation hint, as the buffer grows if needed. It comes close for a
                // closed mesh with shared corners: a cube has 12 triangles and 8 vertices, which
                // make 16 line points.
                lines->estimateVertexCount(entry.mesh->triangles.size());
                lines->begin("BaseWhiteNoLighting", Ogre::RenderOperation::OT_LINE_LIST,
                             Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME);
                for (size_t i = 0; i < count; ++i) {
                    const IndexedVertex& v = index.vertices[i];
                    const IndexModel::Normal& n = index.vertexNormals[i];
                    const Ogre::Vector3 start(float(v.x * toScene), float(v.y * toScene), float(v.z * toScene));
                    for (const Ogre::Vector3& point : {start, start + 100.0f * Ogre::Vector3(n[0], n[1], n[2])}) {
                        // position opens a new vertex, and the colour and normal that follow
                        // belong to it. Each pair of points makes one line, from the mesh vertex
                        // to 100 scene units along its normal. The constant normal has no visible
                        // effect because the material is unlit.
                        lines->position(point);
                        lines->colour(colour);
                        lines->normal(Ogre::Vector3::UNIT_Y);
                    }
                }
                lines->end();
                lines->setQueryFlags(rigQueryFlags);
                Ogre::ManualObject*& slot = vertexNormals[key];
                if (slot != nullptr && slot != lines)
                    scene->destroyManualObject(slot);
                // The table now refers to the lines, but the scene manager still owns them, so
                // they must be destroyed through it, as forgetNormals does.
                slot = lines;
            }
        }
    }
    toggleNormals(vertexNormals, vertexNormalsShown);
}

// To be called before the node is destroyed. A stale key would leave toggleNormals with a dangling
// pointer, and a new node at the same address would seem to have its lines already. A node without
// lines is simply passed over.
void CameraDialog::forgetNormals(Ogre::SceneNode* node)
{
    for (NormalsMap* table : {&faceNormals, &vertexNormals}) {
        const auto found = table->find(node);
        if (found == table->end())
            continue;
        if (Ogre::ManualObject* lines = found->second) {
            lines->detachFromParent();
            // The object names its own scene manager, so this works for either kind of viewer. The
            // table entry goes right after, so no pointer to the destroyed lines remains.
            lines->_getManager()->destroyManualObject(lines);
        }
        table->erase(found);
    }
}
