/*
 * Builds the three axis handles and the uniform one from STL files and hangs them on one scene
 * node. createHandles fixes the load order, and loadObjectHelper gives each loaded entity the next
 * free slot, so the slots depend on that order and on which files load.
 */
#include "viewer/tools/ScalingGizmo.h"

#include "viewer/tools/GizmoHandles.h"

namespace {
// Indexed by the selection state from 0 to 4, in the order of ScalingGizmoSelection.
const char* const kScalingStateNames[] = {"NoneSelection", "ScaleX", "ScaleY", "ScaleZ",
                                          "ScaleSelection"};
}  // namespace

ScalingGizmo::ScalingGizmo(OgreViewer* viewer_) {
    gizmoNode = gizmohandles::construct(*this, viewer_, "My_ScalingGizmo");
}

ScalingGizmo::~ScalingGizmo() { gizmohandles::destroyHandles(*this, {gizmoNode}); }

void ScalingGizmo::reset() {
    state = NoneSelection;
    selectedEntity = nullptr;
    scaleXEntity = nullptr;
    scaleYEntity = nullptr;
    scaleZEntity = nullptr;
    scaleAllEntity = nullptr;
    gizmohandles::resetRecords(*this);
}

void ScalingGizmo::createHandles(const std::string& folder) {
    gizmohandles::forgetHandles(*this);
    loadObjectHelper(folder, "ScaleX.stl", ScaleX, "red_widget_ORIGNAL");
    loadObjectHelper(folder, "ScaleY.stl", ScaleY, "green_widget");
    loadObjectHelper(folder, "ScaleZ.stl", ScaleZ, "blue_widget");
    loadObjectHelper(folder, "Scale.stl", ScaleSelection, "yellow_widget");
}

void ScalingGizmo::loadObjectHelper(const std::string& folder, const std::string& fileName,
                                    uint32_t handleState, const std::string& material) {
    Ogre::Entity* entity = gizmohandles::loadHandle(*this, folder, fileName, handleState, material,
                                                    8, "Gizmo: cannot open STL file");
    // A handle that did not load uses up no slot. If only ScaleY.stl fails with all slots empty,
    // the Z handle lands in scaleYEntity, the uniform one in scaleZEntity, and scaleAllEntity
    // stays null.
    if (entity == nullptr) return;
    // the handles that exist fill the slots in load order
    Ogre::Entity** slot = nullptr;
    for (Ogre::Entity** candidate :
         {&scaleXEntity, &scaleYEntity, &scaleZEntity, &scaleAllEntity}) {
        if (*candidate == nullptr) {
            slot = candidate;
            break;
        }
    }
    if (slot != nullptr)
        *slot = entity;
    else
        SLOG_ERROR(View) << "loadObjectHelper"
                         << " Error ";
    // Reached with all slots taken as well: such an entity is logged but still attached.
    gizmohandles::attachHandle(*this, gizmoNode, entity);
}

void ScalingGizmo::DescribeState() const { gizmohandles::describe(state, kScalingStateNames); }
