// Fuzz target of the STL reader: the input bytes are read as an STL file by an owner that
// fills a mesh through MeshFacetAppender; the mesh is indexed (volume, area, parts) and,
// when it is small enough to slice in a moment, goes through a quick job up to the infill
// step, so that odd, degenerate and inside-out facets reach the slicing steps too.
#include <botan/hash.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "geometry/IndexModel.h"
#include "geometry/MeshFacetAppender.h"
#include "geometry/MeshFileLimits.h"
#include "geometry/MeshModel.h"
#include "geometry/StlReader.h"
#include "slicing/QuickSlicer.h"
#include "tests/integration/QuickJobLauncher.h"

namespace {

// Jobs stay quick: few facets, at most 100 by 100 mm and 50 layers.
constexpr size_t kMaxJobFacets = 200;
constexpr double kMaxJobWidthMicrons = 100000.0;
constexpr double kMaxJobHeightMicrons = 25000.0;
constexpr double kJobLayerMm = 0.5;

class FuzzStlOwner : public StlReader<FuzzStlOwner> {
public:
    FuzzStlOwner() { _hash = Botan::HashFunction::create("SHA-1", ""); }
    void addStlFacet(double x0, double x1, double x2, double y0, double y1, double y2,
                     double z0, double z1, double z2)
    {
        appender.add(x0, x1, x2, y0, y1, y2, z0, z1, z2);
    }
    MeshFacetAppender appender;  // file units are millimetres
};

// The input as a file the reader can open by name: one anonymous in-memory file for the
// whole run, rewritten for each input and opened through /proc.
class MemoryFile {
public:
    MemoryFile() : fd(memfd_create("fuzz.stl", 0)), path("/proc/self/fd/" + std::to_string(fd))
    {
        if (fd < 0)
            std::abort();
    }
    void write(const uint8_t* data, size_t size)
    {
        if (ftruncate(fd, 0) != 0)
            std::abort();
        for (size_t done = 0; done < size;) {
            const ssize_t n = pwrite(fd, data + done, size - done, off_t(done));
            if (n <= 0)
                std::abort();
            done += size_t(n);
        }
    }
    const int fd;
    const std::string path;
};

// A check of the fuzz target itself: a broken promise is a crash libFuzzer keeps.
void expect(bool condition)
{
    if (!condition)
        std::abort();
}

bool fitsQuickJob(const MeshModel& mesh)
{
    const BoundingBox& b = mesh.box;
    return !mesh.triangles.empty() && mesh.triangles.size() <= kMaxJobFacets &&
           b.xMax - b.xMin <= kMaxJobWidthMicrons && b.yMax - b.yMin <= kMaxJobWidthMicrons &&
           b.zMax - b.zMin <= kMaxJobHeightMicrons;
}

void sliceThroughInfill(std::unique_ptr<MeshModel> mesh)
{
    harness::QuickJobSettings settings;
    settings.layerHeight = kJobLayerMm;
    settings.firstLayerHeight = kJobLayerMm;
    harness::QuickJobLauncher launcher(settings);
    MeshModel* model = mesh.get();
    launcher.models.push_back(std::move(mesh));
    launcher.addMesh(model, "fuzz.stl", {{0.0, 0.0}});
    QuickSlicer& job = launcher.launch();
    job.runModelOptimization(nullptr, nullptr);
    job.computeSmallestLayerHeight();
    job.slice(nullptr, nullptr);
    job.runPolygonsExtraction(nullptr, nullptr, nullptr);
    job.runInsets(nullptr, nullptr, nullptr);
    job.runInfills(nullptr, nullptr);
    job.releasePartMeshes();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static MemoryFile file;
    static FuzzStlOwner reader;
    file.write(data, size);

    auto mesh = std::make_unique<MeshModel>();
    reader.appender.setTarget(mesh.get());
    expect(reader.readStlFile(file.path.c_str()) == 0);
    expect(reader._sha1.size() == 40);
    expect(reader.appender.appendedCount() == mesh->triangles.size());
    // Whatever the file held, a mesh the appender hands on lies within 100 m of the origin,
    // is no wider, and every point is a finite float once scaled to the plate's scene.
    if (reader.appender.finishFile()) {
        const BoundingBox& b = mesh->box;
        expect(b.xMax - b.xMin <= kMaxMeshMicrons && b.yMax - b.yMin <= kMaxMeshMicrons &&
               b.zMax - b.zMin <= kMaxMeshMicrons);
    }
    for (const MeshTriangle& t : mesh->triangles)
        for (const double p : {t.x0, t.y0, t.z0, t.x1, t.y1, t.z1, t.x2, t.y2, t.z2})
            expect(saneCoordinate(p) && std::isfinite(float(p * 0.01)));

    {
        IndexModel index(mesh.get());
        expect(index.faces.size() == mesh->triangles.size());
        expect(index.vertices.size() <= 3 * mesh->triangles.size());
        for (const IndexedFace& f : index.faces) {
            expect(f.vertex0 < index.vertices.size() && f.vertex1 < index.vertices.size() &&
                   f.vertex2 < index.vertices.size());
            expect(f.part >= 1 && f.part <= index.partCount);
        }
        double volume = 0.0, area = 0.0;
        index.computeVolumeAndArea(1.0, 1.0, 1.0, volume, area);
        index.computeVolumeAndArea(2.0, -1.0, 0.5, volume, area);
        std::unique_ptr<MeshModel> part(index.extractPart({0}));
    }

    if (fitsQuickJob(*mesh))
        sliceThroughInfill(std::move(mesh));
    return 0;
}
