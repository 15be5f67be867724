/*
 * Builds and drives a manipulator of sixteen STL handles, handing most of the work to the
 * gizmohandles templates, which keep their records in this object. The constructor makes two
 * sibling nodes, createHandles then hangs the handles on them. Neither node is the other's child,
 * so moving, scaling, showing and hiding must be done to both.
 */
#include "viewer/tools/Gizmo.h"

#include "viewer/tools/GizmoHandles.h"

namespace {
struct HandleRow {
    const char* file;
    GizmoSelection state;
    const char* material;
};
// The state is what the handle's entity is recorded under in entityStates; the material is also
// the one restoreSelectedEntityMaterial returns to.
const HandleRow kHandles[] = {
    {"RotateX.stl", RotationX, "red_widget_ORIGNAL"},
    {"RotateY.stl", RotationY, "green_widget"},
    {"RotateZ.stl", RotationZ, "blue_widget"},
    {"TranslateXUp.stl", TranslateXUp, "red_widget_ORIGNAL"},
    {"TranslateXDown.stl", TranslateXDown, "red_widget_ORIGNAL"},
    {"TranslateYUp.stl", TranslateYUp, "green_widget"},
    {"TranslateYDown.stl", TranslateYDown, "green_widget"},
    {"TranslateZUp.stl", TranslateZUp, "blue_widget"},
    {"TranslateZDown.stl", TranslateZDown, "blue_widget"},
    {"ScaleXUp.stl", ScaleXUp, "red_widget_ORIGNAL"},
    {"ScaleXDown.stl", ScaleXDown, "red_widget_ORIGNAL"},
    {"ScaleYUp.stl", ScaleYUp, "green_widget"},
    {"ScaleYDown.stl", ScaleYDown, "green_widget"},
    {"ScaleZUp.stl", ScaleZUp, "blue_widget"},
    {"ScaleZDown.stl", ScaleZDown, "blue_widget"},
    {"Scale.stl", ScaleSelection, "yellow_widget"},
};
// Indexed by the numeric state, so the order must match GizmoSelection: state 4 prints
// TranslateXUp. From 20 up, describe prints no name.
const char* const kStateNames[] = {
    "NoneSelection",  "RotationX",      "RotationY",      "RotationZ",    "TranslateXUp",
    "TranslateXDown", "TranslateYUp",   "TranslateYDown", "TranslateZUp", "TranslateZDown",
    "ScaleXUp",       "ScaleXDown",     "ScaleYUp",       "ScaleYDown",   "ScaleZUp",
    "ScaleZDown",     "ScaleSelection", "PlaneXY",        "PlaneXZ",      "PlaneYZ"};
// what the gizmo's own pick (64) and the select pick (1) look for
constexpr uint32_t kShownFlags = 64 | 1;
}  // namespace

Gizmo::Gizmo(OgreViewer* viewer_) {
    gizmoNode = gizmohandles::construct(*this, viewer_, "My_Gizmo");
    // Must follow construct, whose reset nulls rotateNode and which then sets the viewer member
    // read here.
    rotateNode = viewer->sceneManager->getRootSceneNode()->createChildSceneNode("My_GizmoRotate");
}

Gizmo::~Gizmo() { gizmohandles::destroyHandles(*this, {gizmoNode, rotateNode}); }

// Drops the node pointers without destroying any scene object. With viewer null afterwards, the
// destructor's teardown returns early.
void Gizmo::reset() {
    state = NoneSelection;
    rotationSpace = 0;
    rotateNode = nullptr;
    selectedEntity = nullptr;
    gizmohandles::resetRecords(*this);
}

void Gizmo::createHandles(const std::string& folder) {
    gizmohandles::forgetHandles(*this);
    for (const HandleRow& row : kHandles)
        loadObjectHelper(folder, row.file, row.state, row.material);
}

void Gizmo::loadObjectHelper(const std::string& folder, const std::string& fileName,
                             uint32_t handleState, const std::string& material) {
    Ogre::Entity* entity = gizmohandles::loadHandle(*this, folder, fileName, handleState, material,
                                                    64, "Gizmo: cannot open STL file");
    if (entity == nullptr) return;
    const bool ring =
        handleState == RotationX || handleState == RotationY || handleState == RotationZ;
    // attachHandle ends in hide, so a loaded handle is invisible and has query flags 0 until show,
    // despite the 64 given to the loader.
    gizmohandles::attachHandle(*this, ring ? rotateNode : gizmoNode, entity);
}

void Gizmo::addStlFacet(double x1, double x2, double x3, double y1, double y2, double y3, double z1,
                        double z2, double z3) {
    gizmohandles::addFacet(*this, x1, x2, x3, y1, y2, y3, z1, z2, z3);
}

void Gizmo::show() {
    gizmohandles::setShown(*this, gizmoNode, true, kShownFlags);
    // setShown has already set the query flags of the rings too, but it switched the visibility of
    // gizmoNode's subtree only.
    if (rotateNode != nullptr) rotateNode->setVisible(true, true);
}

void Gizmo::hide() {
    gizmohandles::setShown(*this, gizmoNode, false, kShownFlags);
    if (rotateNode != nullptr) rotateNode->setVisible(false, true);
}

void Gizmo::setPosition(const Ogre::Vector3& position) {
    for (Ogre::SceneNode* node : {gizmoNode, rotateNode})
        if (node != nullptr) node->setPosition(position);
}

void Gizmo::setScale(const Ogre::Vector3& scale) {
    for (Ogre::SceneNode* node : {gizmoNode, rotateNode})
        if (node != nullptr) node->setScale(scale);
}

// Overwrites the remembered entity, so restoreSelectedEntityMaterial has to run first if the
// previous handle is to lose its highlight.
void Gizmo::setSelectedEntity(Ogre::Entity* entity, const std::string& material) {
    gizmohandles::setSelected(*this, entity, material);
}

void Gizmo::restoreSelectedEntityMaterial() { gizmohandles::restoreSelected(*this); }

void Gizmo::DescribeState() const { gizmohandles::describe(state, kStateNames); }
