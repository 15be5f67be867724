/*
 * Shows three arrow handles for translation under one scene node and forwards nearly all the work
 * to the gizmohandles helpers, which act on this object's public records. The constructor makes
 * the node, createHandles then loads one STL file per axis onto it, and show, hide, setPosition
 * and setScale act through that node.
 */
#include "viewer/tools/TranslationGizmo.h"

#include "viewer/tools/GizmoHandles.h"

namespace {
constexpr uint32_t kTranslationShownFlags = 16;  // no pick asks for them
}  // namespace

TranslationGizmo::TranslationGizmo(OgreViewer* viewer_) {
    gizmoNode = gizmohandles::construct(*this, viewer_, "My_TranslationGizmo");
}

TranslationGizmo::~TranslationGizmo() { gizmohandles::destroyHandles(*this, {gizmoNode}); }

void TranslationGizmo::reset() { gizmohandles::resetRecords(*this); }

void TranslationGizmo::createHandles(const std::string& folder) {
    gizmohandles::forgetHandles(*this);
    // The handle states are 1 for X, 3 for Y and 5 for Z.
    loadObjectHelper(folder, "TranslateXUp.stl", 1, "red_widget_ORIGNAL");
    loadObjectHelper(folder, "TranslateYUp.stl", 3, "green_widget");
    loadObjectHelper(folder, "TranslateZUp.stl", 5, "blue_widget");
}

void TranslationGizmo::loadObjectHelper(const std::string& folder, const std::string& fileName,
                                        uint32_t handleState, const std::string& material) {
    // The inner call loads the handle first, and its result goes straight to the node.
    gizmohandles::attachHandle(
        *this, gizmoNode,
        gizmohandles::loadHandle(*this, folder, fileName, handleState, material, 16,
                                 "TranslationGizmo: cannot open STL file"));
}

// Coordinates come grouped by axis, not by corner: corners (0,0,0), (1,0,0), (0,1,0) arrive as
// 0,1,0, then 0,0,1, then 0,0,0.
void TranslationGizmo::addStlFacet(double x1, double x2, double x3, double y1, double y2, double y3,
                                   double z1, double z2, double z3) {
    gizmohandles::addFacet(*this, x1, x2, x3, y1, y2, y3, z1, z2, z3);
}

void TranslationGizmo::show() {
    gizmohandles::setShown(*this, gizmoNode, true, kTranslationShownFlags);
}
void TranslationGizmo::hide() {
    gizmohandles::setShown(*this, gizmoNode, false, kTranslationShownFlags);
}

void TranslationGizmo::setPosition(const Ogre::Vector3& position) {
    gizmoNode->setPosition(position);
}
void TranslationGizmo::setScale(const Ogre::Vector3& scale) { gizmoNode->setScale(scale); }
