#pragma once

#include <string>
#include <vector>

class SlicerProjectMesh;

// The meshes handed to a slicing job. The job takes the records over at launch;
// the project itself never frees them.
class SlicerProject {
public:
    std::string name = "Unamed";
    std::string description;
    std::vector<SlicerProjectMesh*> meshes;
};
