#pragma once

#include <cstdint>
#include <string>

class MeshModel;

// The facet callback shared by every STL reader owner: scales one facet (file units to
// micrometres), appends it to the target mesh and grows the mesh's box. A facet with a
// point that is not finite or lies more than 100 m from the origin (kMaxMeshMicrons), or
// a mesh wider than that, refuses the whole file, as the OBJ and glTF readers do: the
// first such facet is named (counted from 1 in file order) and later facets are ignored.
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

    // Ends the file: checks the mesh's size, and logs one line naming the file when it is
    // refused. True when the file gave at least one facet and was not refused.
    bool finishFile();

    // Why the file gave no usable mesh (empty while it gives one).
    std::string failureReason() const;

    double unitFactor() const { return _unitFactor; }
    uint64_t appendedCount() const { return _appended; }
    bool refused() const { return !_refusal.empty(); }

private:
    void refuse(const std::string& reason);

    MeshModel* _mesh = nullptr;
    std::string _fileName;
    double _unitFactor;
    uint64_t _appended = 0;
    uint64_t _seen = 0;     // facets handed in, the refused one included
    std::string _refusal;  // why the file is refused; empty while it is not
};
