/*
 * Builds the three rotation rings from STL files and hangs them on one scene node, so turning that
 * node turns them together. The shared gizmohandles functions do the loading, attaching and
 * teardown, while this class supplies the file, state and material of each ring and keeps a
 * pointer to it.
 */
#include "viewer/tools/RotationGizmo.h"

#include "viewer/tools/GizmoHandles.h"

namespace {
// Indexed by the selection state, so the order must follow RotationGizmoSelection.
const char* const kRotationStateNames[] = {"NoneSelection", "RotationX", "RotationY", "RotationZ"};
}  // namespace

RotationGizmo::RotationGizmo(OgreViewer* viewer_) {
    gizmoNode = gizmohandles::construct(*this, viewer_, "My_RotationGizmoRotate");
}

RotationGizmo::~RotationGizmo() { gizmohandles::destroyHandles(*this, {gizmoNode}); }

// Clears pointers and state without destroying an entity here; teardown belongs to the destructor.
void RotationGizmo::reset() {
    state = NoneSelection;
    selectedEntity = nullptr;
    rotateXEntity = nullptr;
    rotateYEntity = nullptr;
    rotateZEntity = nullptr;
    gizmohandles::resetRecords(*this);
}

void RotationGizmo::createHandles(const std::string& folder) {
    gizmohandles::forgetHandles(*this);
    struct Ring {
        const char* file;
        RotationGizmoSelection state;
        const char* material;
        // A pointer to member lets the loop below store each ring in its own field.
        Ogre::Entity* RotationGizmo::*slot;
    };
    const Ring rings[] = {
        {"RotateX.stl", RotationX, "red_widget_ORIGNAL", &RotationGizmo::rotateXEntity},
        {"RotateY.stl", RotationY, "green_widget", &RotationGizmo::rotateYEntity},
        {"RotateZ.stl", RotationZ, "blue_widget", &RotationGizmo::rotateZEntity}};
    for (const Ring& ring : rings) {
        loadObjectHelper(folder, ring.file, ring.state, ring.material);
        // a missing ring takes the ring loaded before it
        if (!handleEntities.empty()) this->*ring.slot = handleEntities.back();
    }
}

void RotationGizmo::loadObjectHelper(const std::string& folder, const std::string& fileName,
                                     uint32_t handleState, const std::string& material) {
    // The 4 is the ring's pick mask and has to agree with shownFlags.
    gizmohandles::attachHandle(
        *this, gizmoNode,
        gizmohandles::loadHandle(*this, folder, fileName, handleState, material, 4,
                                 "RotationGizmo: cannot open STL file"));
}

void RotationGizmo::setOrientation(const Ogre::Quaternion& orientation) {
    gizmoNode->setOrientation(orientation);
}

void RotationGizmo::DescribeState() const { gizmohandles::describe(state, kRotationStateNames); }
