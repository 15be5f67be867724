// Fuzz target of the OBJ and glTF readers: every input is read as an OBJ file and as a
// glTF file (text, or binary when it starts with the GLB magic). A read either refuses the
// input or gives at most the limit's triangles, every point within 100 m of the origin and
// inside the mesh's box, no mesh wider than 100 m, and every point a finite float once
// scaled as the plate's scene scales it.
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "geometry/Log.h"
#include "geometry/MeshFileLimits.h"
#include "geometry/MeshFileWalker.h"
#include "geometry/MeshModel.h"

namespace {

void expect(bool condition)
{
    if (!condition)
        std::abort();
}

// Micrometres to the plate scene's units, as its mesh builder scales them.
constexpr double kSceneScale = 0.01;

bool fitsTheScene(double micrometres)
{
    return saneCoordinate(micrometres) && std::isfinite(float(micrometres * kSceneScale));
}

void checkInsideBox(const MeshModel& mesh)
{
    const BoundingBox& b = mesh.box;
    if (!mesh.triangles.empty())
        expect(b.xMax - b.xMin <= kMaxMeshMicrons && b.yMax - b.yMin <= kMaxMeshMicrons &&
               b.zMax - b.zMin <= kMaxMeshMicrons);
    for (const MeshTriangle& t : mesh.triangles)
        for (const double* p : {&t.x0, &t.y0, &t.z0, &t.x1, &t.y1, &t.z1, &t.x2, &t.y2, &t.z2})
            expect(fitsTheScene(*p));
    for (const MeshTriangle& t : mesh.triangles) {
        for (const double* p : {&t.x0, &t.x1, &t.x2})
            expect(std::isfinite(*p) && *p >= b.xMin && *p <= b.xMax);
        for (const double* p : {&t.y0, &t.y1, &t.y2})
            expect(std::isfinite(*p) && *p >= b.yMin && *p <= b.yMax);
        for (const double* p : {&t.z0, &t.z1, &t.z2})
            expect(std::isfinite(*p) && *p >= b.zMin && *p <= b.zMax);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // the readers log every node and primitive; keep the run's output readable
    static const bool quiet = (logging::setConsoleThreshold(LogLevel::Off), true);
    (void)quiet;

    MeshFileWalker walker;
    for (int kind = 0; kind < 2; ++kind) {
        MeshModel mesh;
        const int result = kind == 0 ? walker.readObjBytes(data, size, mesh) : walker.readGltfBytes(data, size, mesh);
        expect(result == 0 || result == -1);
        expect(result == 0 ? walker.error.empty() : !walker.error.empty());
        if (result == 0) {
            expect(mesh.triangles.size() <= walker.limits.maxTriangles);
            checkInsideBox(mesh);
        }
    }
    return 0;
}
