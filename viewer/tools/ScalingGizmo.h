#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <OgreVector.h>

#include "viewer/tools/GizmoHandleSet.h"

class OgreViewer;

namespace Ogre {
class Entity;
class ManualObject;
class MovableObject;
class SceneNode;
}  // namespace Ogre

// Handles along X, Y and Z and a uniform one on "My_ScalingGizmo", shown with the scale
// tool and picked with the ray mask 8 (its handles' query flags while shown). Handles,
// ownership and visibility as for Gizmo.
class ScalingGizmo : public GizmoHandleSet<ScalingGizmo> {
public:
    static constexpr uint32_t shownFlags = 8;  // the tool's pick
    enum ScalingGizmoSelection : uint32_t {
        NoneSelection = 0,
        ScaleX,
        ScaleY,
        ScaleZ,
        ScaleSelection
    };

    explicit ScalingGizmo(OgreViewer* viewer);
    ~ScalingGizmo();
    ScalingGizmo(const ScalingGizmo&) = delete;
    ScalingGizmo& operator=(const ScalingGizmo&) = delete;

    void createHandles(const std::string& folder);
    // The entity takes the first empty slot of scaleXEntity ... scaleAllEntity.
    void loadObjectHelper(const std::string& folder, const std::string& fileName,
                          uint32_t handleState, const std::string& material);
    void DescribeState() const;
    void reset();

    Ogre::Entity* scaleXEntity = nullptr;
    Ogre::Entity* scaleYEntity = nullptr;
    Ogre::Entity* scaleZEntity = nullptr;
    Ogre::Entity* scaleAllEntity = nullptr;
};
