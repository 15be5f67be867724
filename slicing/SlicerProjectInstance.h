#pragma once

#include <cstdint>
#include <vector>

class FaceSupports;
class OptimizedMesh;
class SlicerProjectMesh;
class SlicerConfiguration;

// One placed instance of a mesh in a slicing job.
class SlicerProjectInstance {
public:
    SlicerProjectInstance();
    SlicerProjectInstance(const SlicerProjectInstance&) = delete;
    SlicerProjectInstance& operator=(const SlicerProjectInstance&) = delete;
    // Frees the part meshes still held; never the configurations.
    ~SlicerProjectInstance();

    // Deletes every part mesh and sets its slot to null; the list keeps its length.
    void releaseParts();

    SlicerProjectMesh* owner = nullptr; // not owned
    FaceSupports* supportGrid = nullptr; // the face support grid; not owned, may be null
    // Row-major 4x4 placement; the translation column is in scene units (100 micrometres).
    double transform[16];
    int32_t mergeTolerance = 30; // micrometres
    uint8_t optimisationDebug = 0;
    // One per separate part, filled by the model optimisation; owned, null once released.
    std::vector<OptimizedMesh*> parts;
    // One per layer range, in range order; not owned.
    std::vector<SlicerConfiguration*> configurations;
};
