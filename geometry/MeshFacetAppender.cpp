/*
 * Collects the facets of one mesh file into a target mesh, converting units and checking each
 * point on the way. setTarget starts a file and clears the state of the last; reserve and add
 * follow, and finishFile closes with the size check. The first refusal is held in one string that
 * add, finishFile and failureReason consult; triangles appended before it stay in the mesh.
 */
#include "geometry/MeshFacetAppender.h"

#include <cmath>
#include <string>

#include "geometry/HugePages.h"
#include "geometry/Log.h"
#include "geometry/MeshFileLimits.h"
#include "geometry/MeshModel.h"

void MeshFacetAppender::setTarget(MeshModel* mesh, const std::string& fileName) {
    _mesh = mesh;
    _fileName = fileName;
    _appended = 0;
    _seen = 0;
    _refusal.clear();
}

void MeshFacetAppender::refuse(const std::string& reason) {
    // An empty reason changes nothing, which lets finishFile pass the result of sizeProblem
    // straight in.
    if (_refusal.empty()) _refusal = reason;
}

namespace {

// The advice on a triangle table's room is taken back before the room goes (MeshModel's
// destructor does the same).
void withdrawTriangleRoom(const std::vector<MeshTriangle>& triangles) {
    withdrawHugePages(triangles.data(), triangles.capacity() * sizeof(MeshTriangle));
}

}  // namespace

void MeshFacetAppender::reserve(uint64_t facets) {
    if (!_mesh) return;
    std::vector<MeshTriangle>& triangles = _mesh->triangles;
    const size_t wanted = triangles.size() + facets;
    if (wanted <= triangles.capacity()) return;
    // a large file's table is filled facet by facet: on fresh 4 KB pages every page faults
    withdrawTriangleRoom(triangles);
    triangles.reserve(wanted);
    adviseHugePages(triangles.data(), triangles.capacity() * sizeof(MeshTriangle));
}

void MeshFacetAppender::add(double x0, double x1, double x2, double y0, double y1, double y2,
                            double z0, double z1, double z2) {
    ++_seen;
    if (!_refusal.empty() || !_mesh) return;
    const double f = _unitFactor;
    // The arguments come grouped by axis, so corner c is v[c], v[3 + c], v[6 + c]. With the
    // default factor 1000 a file value of 100000 becomes 1e8, which is still accepted.
    const double v[9] = {x0 * f, x1 * f, x2 * f, y0 * f, y1 * f, y2 * f, z0 * f, z1 * f, z2 * f};
    for (int corner = 0; corner < 3; ++corner) {
        const double p[3] = {v[corner], v[3 + corner], v[6 + corner]};
        const std::string problem = pointProblem(p);
        if (!problem.empty()) {
            refuse("facet " + std::to_string(_seen) + " has a point that " + problem);
            return;
        }
    }
    MeshTriangle t;
    t.x0 = v[0], t.y0 = v[3], t.z0 = v[6];
    t.x1 = v[1], t.y1 = v[4], t.z1 = v[7];
    t.x2 = v[2], t.y2 = v[5], t.z2 = v[8];
    if (_mesh->triangles.size() == _mesh->triangles.capacity())
        withdrawTriangleRoom(_mesh->triangles);  // the room moves
    _mesh->triangles.push_back(t);
    _mesh->box.extendTriangle(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]);
    ++_appended;
}

bool MeshFacetAppender::finishFile() {
    // Points can each be in range while the mesh is too wide: x from -6e7 to 6e7 gives 1.2e8,
    // reported as 120 m. Without an appended facet the box is not measured.
    if (_refusal.empty() && _mesh && _appended > 0) {
        const BoundingBox& b = _mesh->box;
        refuse(sizeProblem(b.xMax - b.xMin, b.yMax - b.yMin, b.zMax - b.zMin));
    }
    if (!_refusal.empty()) {
        SLOG_WARNING(Mesh) << "MeshFacetAppender::finishFile" << " File " << _fileName << " : " << _refusal
                           << ". File refused.";
    }
    return _refusal.empty() && _appended > 0;
}

std::string MeshFacetAppender::failureReason() const {
    if (!_refusal.empty()) return _refusal;
    if (_appended > 0) return std::string();
    return "no facet";
}
