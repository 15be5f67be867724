#pragma once

#include <botan/hash.h>

#include <string>

#include "geometry/MeshFacetAppender.h"
#include "geometry/MeshModel.h"
#include "geometry/StlReader.h"

// Small meshes built in code for the geometry tests (micrometres).
namespace fixtures {

inline void addTriangle(MeshModel& m, double x0, double y0, double z0, double x1, double y1,
                        double z1, double x2, double y2, double z2) {
    m.triangles.push_back({x0, y0, z0, x1, y1, z1, x2, y2, z2});
    m.box.extendTriangle(x0, x1, x2, y0, y1, y2, z0, z1, z2);
}

struct P {
    double x, y, z;
};

// Two triangles (p0, p1, p2) and (p0, p2, p3).
inline void addQuad(MeshModel& m, P p0, P p1, P p2, P p3, bool outward) {
    if (!outward) std::swap(p1, p3);
    addTriangle(m, p0.x, p0.y, p0.z, p1.x, p1.y, p1.z, p2.x, p2.y, p2.z);
    addTriangle(m, p0.x, p0.y, p0.z, p2.x, p2.y, p2.z, p3.x, p3.y, p3.z);
}

// A closed box of 12 consistently oriented triangles (outward or inward normals).
// `skipTop` leaves out the two top triangles, which opens a square hole.
inline void addBox(MeshModel& m, double x0, double y0, double z0, double x1, double y1,
                   double z1, bool outward = true, bool skipTop = false) {
    addQuad(m, {x0, y0, z0}, {x0, y1, z0}, {x1, y1, z0}, {x1, y0, z0}, outward);  // -z
    if (!skipTop) addQuad(m, {x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}, outward);
    addQuad(m, {x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}, {x0, y0, z1}, outward);  // -y
    addQuad(m, {x0, y1, z0}, {x0, y1, z1}, {x1, y1, z1}, {x1, y1, z0}, outward);  // +y
    addQuad(m, {x0, y0, z0}, {x0, y0, z1}, {x0, y1, z1}, {x0, y1, z0}, outward);  // -x
    addQuad(m, {x1, y0, z0}, {x1, y1, z0}, {x1, y1, z1}, {x1, y0, z1}, outward);  // +x
}

// Reads an STL file into a mesh the way every owner does (file units times `unitFactor`).
class StlMeshReader : public StlReader<StlMeshReader> {
public:
    explicit StlMeshReader(double unitFactor = 1000.0) : appender(unitFactor) {
        _hash = Botan::HashFunction::create("SHA-1", "");
    }
    void addStlFacet(double x0, double x1, double x2, double y0, double y1, double y2,
                     double z0, double z1, double z2) {
        appender.add(x0, x1, x2, y0, y1, y2, z0, z1, z2);
    }
    // Returns false when the file cannot be opened.
    bool readInto(const std::string& path, MeshModel& mesh) {
        appender.setTarget(&mesh);
        return readStlFile(path.c_str()) == 0;
    }
    MeshFacetAppender appender;
};

// The bunny of the corpus is 0.15 units across; read it as a 150 mm model.
constexpr double kBunnyUnitFactor = 1e6;

}  // namespace fixtures
