#pragma once

#include <string>
#include <vector>

class IndexModel;
class MeshInstanceSupport;
class MeshModel;

namespace Ogre {
class ManualObject;
}

// One imported mesh file of a view: its name, content hash, mesh and placed instances.
// Copies share every pointer and destroying an entry frees none of the objects: the owning
// ProjectMeshList frees them when the entry leaves it (removeNode) and when it goes.
class ProjectMeshEntry {
public:
    ProjectMeshEntry() = default;

    std::string name;  // the file's path as imported
    std::string sha1;  // upper-case hex SHA-1 of the file
    MeshModel* mesh = nullptr;               // owned (see above)
    IndexModel* indexModel = nullptr;        // built on demand; owned (see above)
    std::vector<Ogre::ManualObject*> instances;  // one per placed copy; null once removed
    std::vector<MeshInstanceSupport*> supports;  // same index as instances; owned
};
