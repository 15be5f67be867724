/*
 * Frees a mesh's instance records, and through them their part meshes.
 */
#include "slicing/SlicerProjectMesh.h"

#include "slicing/SlicerProjectInstance.h"

SlicerProjectMesh::~SlicerProjectMesh()
{
    for (SlicerProjectInstance* instance : instances)
        delete instance;
    instances.clear();
}
