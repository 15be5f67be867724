#pragma once

#include <cstdint>
#include <string>

class MeshModel;

// The facet callback shared by every STL reader owner: scales one facet (file units to
// micrometres), appends it to the target mesh and grows the mesh's box. Facets with a
// non-finite coordinate are dropped and counted, so NaN never reaches integer geometry.
// After a read, appendedCount() == 0 means the file gave no usable facet.
class MeshFacetAppender {
public:
    explicit MeshFacetAppender(double unitFactor = 1000.0) : _unitFactor(unitFactor) {}

    // Starts a new file: facets go to `mesh` (not owned, may be null to drop them all);
    // `fileName` names the file in the log line of finishFile.
    void setTarget(MeshModel* mesh, const std::string& fileName = std::string());

    // Room for `facets` more triangles in the target mesh.
    void reserve(uint64_t facets);

    void add(double x0, double x1, double x2, double y0, double y1, double y2, double z0,
             double z1, double z2);

    // Ends the file: one log line naming the file when facets were dropped. Returns
    // appendedCount() > 0.
    bool finishFile();

    // Why the file gave no usable facet (empty while it gave one).
    std::string failureReason() const;

    double unitFactor() const { return _unitFactor; }
    uint64_t appendedCount() const { return _appended; }
    uint64_t droppedCount() const { return _dropped; }

private:
    MeshModel* _mesh = nullptr;
    std::string _fileName;
    double _unitFactor;
    uint64_t _appended = 0;
    uint64_t _dropped = 0;
};
