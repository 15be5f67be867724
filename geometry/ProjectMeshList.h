#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "geometry/ProjectMeshEntry.h"

namespace Ogre {
class Matrix4;
}

// The meshes of one view, in import order; the facet callbacks fill the last entry.
// Lookups compare scene objects by pointer, visit entries and instances in order and take
// the first match; a null object matches nothing. Used by the GUI thread only.
class ProjectMeshList {
public:
    ProjectMeshList() = default;
    // The list owns what its entries point at (mesh, indexed model, support states):
    // one list, one owner.
    ProjectMeshList(const ProjectMeshList&) = delete;
    ProjectMeshList& operator=(const ProjectMeshList&) = delete;
    // Frees every entry's mesh, indexed model and support states.
    ~ProjectMeshList();

    // Position of the first entry whose name equals `name`; `index` untouched on failure.
    bool findByName(const std::string& name, uint32_t& index) const;

    // A fresh pair of unique scene object names: "stlDebugN" and "stlDebugN_".
    void stlDebug(std::string& firstName, std::string& secondName);

    ProjectMeshEntry* findEntryByNode(const Ogre::ManualObject* object);

    // Entry position, then instance position; written only when found.
    bool findIndexesByNode(const Ogre::ManualObject* object, std::array<uint32_t, 2>& indexes) const;

    bool nameOfNode(const Ogre::ManualObject* object, std::string& name) const;

    // Placement of the node `object` is attached to (its own position, scale and
    // orientation, scene units). A null or unattached object leaves `matrix` unchanged.
    void nodeTransform(Ogre::Matrix4& matrix, const Ogre::ManualObject* object) const;

    // Clears the instance slot of `object` and frees its support state; an entry left
    // without instances loses its mesh, indexed model and remaining support states and is
    // removed (entries behind it move forward).
    void removeNode(const Ogre::ManualObject* object);

    std::vector<ProjectMeshEntry> entries;
    uint32_t stlDebugCounter = 0;  // name pairs handed out so far
};
