#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <OgreQuaternion.h>
#include <OgreVector.h>

#include "viewer/tools/GizmoHandleSet.h"

class OgreViewer;

namespace Ogre {
class Entity;
class ManualObject;
class MovableObject;
class SceneNode;
}  // namespace Ogre

// Three rings about X, Y and Z on "My_RotationGizmoRotate", shown with the rotate tool and
// picked with the ray mask 4 (its handles' query flags while shown). Handles, ownership and
// visibility as for Gizmo.
class RotationGizmo : public GizmoHandleSet<RotationGizmo> {
public:
    static constexpr uint32_t shownFlags = 4;  // the tool's pick
    enum RotationGizmoSelection : uint32_t { NoneSelection = 0, RotationX, RotationY, RotationZ };

    explicit RotationGizmo(OgreViewer* viewer);
    ~RotationGizmo();
    RotationGizmo(const RotationGizmo&) = delete;
    RotationGizmo& operator=(const RotationGizmo&) = delete;

    void createHandles(const std::string& folder);
    void loadObjectHelper(const std::string& folder, const std::string& fileName,
                          uint32_t handleState, const std::string& material);
    void setOrientation(const Ogre::Quaternion& orientation);
    void DescribeState() const;
    void reset();

    Ogre::Entity* rotateXEntity = nullptr;
    Ogre::Entity* rotateYEntity = nullptr;
    Ogre::Entity* rotateZEntity = nullptr;
};
