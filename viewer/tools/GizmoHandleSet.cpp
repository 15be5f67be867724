/*
 * Forwards the handle operations common to the rotation and scaling gizmos to the gizmohandles
 * templates, passing itself as the record store, with only the shown query flags taken from G.
 */
#include "viewer/tools/GizmoHandleSet.h"

#include "viewer/tools/GizmoHandles.h"
#include "viewer/tools/RotationGizmo.h"
#include "viewer/tools/ScalingGizmo.h"

template <class G>
void GizmoHandleSet<G>::addStlFacet(double x1, double x2, double x3, double y1, double y2, double y3, double z1,
                                    double z2, double z3)
{
    gizmohandles::addFacet(*this, x1, x2, x3, y1, y2, y3, z1, z2, z3);
}

template <class G>
void GizmoHandleSet<G>::show()
{
    gizmohandles::setShown(*this, gizmoNode, true, G::shownFlags);
}

template <class G>
void GizmoHandleSet<G>::hide()
{
    gizmohandles::setShown(*this, gizmoNode, false, G::shownFlags);
}

template <class G>
void GizmoHandleSet<G>::setPosition(const Ogre::Vector3& position)
{
    // gizmoNode must be set by now; unlike show and hide, this has no null test.
    gizmoNode->setPosition(position);
}

template <class G>
void GizmoHandleSet<G>::setScale(const Ogre::Vector3& scale)
{
    gizmoNode->setScale(scale);
}

template <class G>
void GizmoHandleSet<G>::setSelectedEntity(Ogre::Entity* entity, const std::string& material)
{
    gizmohandles::setSelected(*this, entity, material);
}

template <class G>
void GizmoHandleSet<G>::restoreSelectedEntityMaterial()
{
    gizmohandles::restoreSelected(*this);
}

// The member bodies are visible in this file alone, so another gizmo class needs its own line here
// to link.
template class GizmoHandleSet<RotationGizmo>;
template class GizmoHandleSet<ScalingGizmo>;
