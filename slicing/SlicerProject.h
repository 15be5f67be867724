#pragma once

#include <string>
#include <vector>

class CommonSlicer;
class SlicerConfiguration;
class SlicerProjectMesh;

// The meshes of a slicing job. The project never frees its mesh records; it owns the
// configurations its assembly made (`configurations`) until a launch hands them over.
class SlicerProject {
public:
    SlicerProject() = default;
    SlicerProject(const SlicerProject&) = delete;
    SlicerProject& operator=(const SlicerProject&) = delete;
    // Frees the configurations still owned.
    ~SlicerProject();

    // Frees the configurations still owned and empties every instance's list, before
    // the assembly builds them again.
    void releaseConfigurations();
    // Gives the job mesh and instance records of its own (sharing the meshes and support
    // grids) with the current configurations, which the job then frees. The project keeps
    // its records with empty configuration lists.
    void handOver(CommonSlicer& job);

    std::string name = "Unamed";
    std::string description;
    std::vector<SlicerProjectMesh*> meshes;
    std::vector<SlicerConfiguration*> configurations;  // made by the assembly; owned
};
