#pragma once

#include <cstdint>

class MeshModel;

// The facet callback shared by every STL reader owner: scales one facet (file units to
// micrometres), appends it to the target mesh and grows the mesh's box. Facets with a
// non-finite coordinate are dropped and counted, so NaN never reaches integer geometry.
// After a read, appendedCount() == 0 means the file gave no usable facet.
class MeshFacetAppender {
public:
    explicit MeshFacetAppender(double unitFactor = 1000.0) : _unitFactor(unitFactor) {}

    // Starts a new file: facets go to `mesh` (not owned, may be null to drop them all).
    void setTarget(MeshModel* mesh);

    void add(double x0, double x1, double x2, double y0, double y1, double y2, double z0,
             double z1, double z2);

    double unitFactor() const { return _unitFactor; }
    uint64_t appendedCount() const { return _appended; }
    uint64_t droppedCount() const { return _dropped; }

private:
    MeshModel* _mesh = nullptr;
    double _unitFactor;
    uint64_t _appended = 0;
    uint64_t _dropped = 0;
};
