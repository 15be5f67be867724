#pragma once

#include <string>
#include <vector>

class MeshModel;
class SlicerProjectInstance;

// One mesh of a slicing job with its instances.
class SlicerProjectMesh {
public:
    SlicerProjectMesh() = default;
    SlicerProjectMesh(const SlicerProjectMesh&) = delete;
    SlicerProjectMesh& operator=(const SlicerProjectMesh&) = delete;
    // Deletes the instance records.
    ~SlicerProjectMesh();

    std::string name;
    std::string fileName;
    std::string sha1;
    MeshModel* mesh = nullptr; // not owned
    std::vector<SlicerProjectInstance*> instances; // owned, in instance order
};
