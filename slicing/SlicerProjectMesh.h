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
    // Set by an owner that reads the mesh's triangles no more once the job is launched (a
    // batch slice): the job frees them as soon as it has indexed them, keeping the box.
    // Left unset where the mesh is shown or sliced again.
    bool releaseTriangles = false;
    std::vector<SlicerProjectInstance*> instances; // owned, in instance order
};
