#pragma once

#include <cstdint>
#include <string>

#include "geometry/MeshTriangle.h"

// What an imported mesh costs in memory, weighed before its file is read, against what the
// machine can give. Bytes per facet of what keeps each facet once the mesh is on the plate:
namespace meshMemory {

// the mesh's triangle table (MeshModel)
constexpr uint64_t kReaderBytesPerFacet = sizeof(MeshTriangle);
// the plate's object: three vertices of position, normal and colour (28 bytes each) and three
// 32-bit indices, in OGRE's build buffer and again in the render system's; its normals
// object, one line of two such vertices, twice too
constexpr uint64_t kPlateBytesPerFacet = 2 * (3 * 28 + 3 * 4) + 2 * (2 * 28);
// the slicer's indexed form: the face (three vertex numbers and a part), its three entries
// in the vertex-to-face table, and half a merged vertex (a closed mesh has about half as
// many vertices as faces)
constexpr uint64_t kSlicerBytesPerFacet = 32 + 3 * 8 + 40 / 2;
constexpr uint64_t kBytesPerFacet =
    kReaderBytesPerFacet + kPlateBytesPerFacet + kSlicerBytesPerFacet;

// What this process may still take: the machine's available memory, and what the
// address-space limit (RLIMIT_AS) leaves, whichever is less. UINT64_MAX when neither is known.
uint64_t machineBudgetBytes();

// The memory a mesh of `facets` would take, with `heldBytes` more held by its reader while
// it builds them (the file's bytes, the reader's own tables).
uint64_t meshBytes(uint64_t facets, uint64_t heldBytes);

// Why a mesh of `facets`, read with `heldBytes` held, does not fit `budgetBytes`, to follow
// the file's name: "would take about 5.8 GB of memory for 15000000 facets, more than the
// 3.1 GB free"; empty when it fits.
std::string memoryProblem(uint64_t facets, uint64_t heldBytes, uint64_t budgetBytes);

}  // namespace meshMemory
