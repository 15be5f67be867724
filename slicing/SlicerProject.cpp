/*
 * Passes the slicer configurations on to a launched job, or frees them if none took them.
 * Instances merely point at configurations, so releaseConfigurations and handOver empty the
 * instance lists along with the project's own. handOver rebuilds the mesh and instance tree for
 * the job and leaves out null entries.
 */
#include "slicing/SlicerProject.h"

#include <algorithm>

#include "slicing/CommonSlicer.h"
#include "slicing/SlicerConfiguration.h"
#include "slicing/SlicerProjectInstance.h"
#include "slicing/SlicerProjectMesh.h"

SlicerProject::~SlicerProject() {
    for (SlicerConfiguration* c : configurations) delete c;
}

void SlicerProject::releaseConfigurations() {
    // The instance lists go first, so that no instance is left pointing at a deleted
    // configuration.
    for (SlicerProjectMesh* mesh : meshes)
        if (mesh)
            for (SlicerProjectInstance* instance : mesh->instances)
                if (instance) instance->configurations.clear();
    for (SlicerConfiguration* c : configurations) delete c;
    configurations.clear();
}

void SlicerProject::handOver(CommonSlicer& job) {
    for (const SlicerProjectMesh* mesh : meshes) {
        if (!mesh) continue;
        auto* copy = new SlicerProjectMesh();
        copy->name = mesh->name;
        copy->fileName = mesh->fileName;
        copy->sha1 = mesh->sha1;
        copy->mesh = mesh->mesh;
        copy->releaseTriangles = mesh->releaseTriangles;
        for (SlicerProjectInstance* instance : mesh->instances) {
            if (!instance) continue;
            auto* own = new SlicerProjectInstance();
            own->owner = copy;
            own->supportGrid = instance->supportGrid;
            std::copy(instance->transform, instance->transform + 16, own->transform);
            own->mergeTolerance = instance->mergeTolerance;
            own->optimisationDebug = instance->optimisationDebug;
            own->configurations = instance->configurations;
            // The job frees these later; the project's instance must not keep pointers to them.
            instance->configurations.clear();
            copy->instances.push_back(own);
        }
        job.meshes.push_back(copy);
    }
    // Appended, so that configurations the job already owns stay listed.
    job.ownConfigurations.insert(job.ownConfigurations.end(), configurations.begin(),
                                 configurations.end());
    // Without this the destructor would delete them a second time.
    configurations.clear();
}
