#include "geometry/ProjectMeshEntry.h"

// The entry is a plain record; its rules of ownership are kept by ProjectMeshList.
