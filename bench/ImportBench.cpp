// Mesh import onto a plate, per file kind (binary STL, OBJ, GLB) and size (the corpus bunny,
// about 69 k facets, and the bunny subdivided to about 1.1 M facets): the file read alone
// (the readers into a MeshModel), the scene building alone (scene object, normals object,
// node) and the whole import of a viewer (both phases, tree items, arrangement). Needs a
// display (run under Xvfb, QT_QPA_PLATFORM=xcb). The files are written at start-up into a
// scratch folder that is removed at the end.
#include <benchmark/benchmark.h>

#include <botan/hash.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

#include <Ogre.h>

#include <QApplication>
#include <QStringList>

#include "bench/PlateWindowBench.h"
#include "bench/BenchMeshes.h"
#include "app/SlicerMain.h"
#include "geometry/MeshFacetAppender.h"
#include "geometry/MeshFileWalker.h"
#include "geometry/MeshModel.h"
#include "geometry/StlReader.h"
#include "support/GuiTestEnv.h"
#include "viewer/OgreViewer.h"
#include "viewer/SceneMeshBuilder.h"

namespace {

namespace fs = std::filesystem;

// Joins the STL reader to a MeshFacetAppender: the reader takes this class as its template
// argument and hands facets over through addStlFacet(). The appender needs setTarget() before a
// file is read, as both users below do.
class StlOwner : public StlReader<StlOwner> {
public:
    StlOwner() { _hash = Botan::HashFunction::create("SHA-1", ""); }
    // Coordinates come grouped by axis, not by corner: the first corner is (x0, y0, z0), the
    // first, fourth and seventh arguments.
    void addStlFacet(double x0, double x1, double x2, double y0, double y1, double y2, double z0,
                     double z1, double z2) {
        appender.add(x0, x1, x2, y0, y1, y2, z0, z1, z2);
    }
    void reserveStlFacets(uint64_t facets) { appender.reserve(facets); }
    MeshFacetAppender appender;
};


// Shared vertices of a mesh (file millimetres, as floats) and three indices per facet.
struct IndexedMesh {
    std::vector<float> positions;
    std::vector<uint32_t> indices;
};

// Merges corners that have the same coordinates after conversion to float. Two triangles sharing
// an edge have six corners but give four vertices, so positions holds 12 floats and indices six
// entries. Facet order and winding are kept.
IndexedMesh indexMesh(const MeshModel& m, double toMm) {
    struct Key {
        float v[3];
        // Compares bits, not values, to agree with Hash, which also works on the bits: equal keys
        // must hash alike. As a result 0.0 and -0.0 stay two vertices, although == on floats would
        // join them.
        bool operator==(const Key& o) const { return std::memcmp(v, o.v, sizeof v) == 0; }
    };
    struct Hash {
        size_t operator()(const Key& k) const {
            uint32_t b[3];
            std::memcpy(b, k.v, sizeof b);
            return (size_t(b[0]) * 73856093u) ^ (size_t(b[1]) * 19349663u) ^
                   (size_t(b[2]) * 83492791u);
        }
    };
    IndexedMesh out;
    std::unordered_map<Key, uint32_t, Hash> ids;
    ids.reserve(m.triangles.size());
    out.indices.reserve(m.triangles.size() * 3);
    auto vertex = [&](double x, double y, double z) {
        const Key key{{float(x * toMm), float(y * toMm), float(z * toMm)}};
        // The new id is the count of vertices stored so far, so id k owns floats 3k to 3k+2 of
        // positions. For a known corner emplace() changes nothing and returns the earlier entry,
        // whose id goes into indices.
        auto [at, added] = ids.emplace(key, uint32_t(ids.size()));
        if (added) out.positions.insert(out.positions.end(), key.v, key.v + 3);
        out.indices.push_back(at->second);
    };
    for (const MeshTriangle& t : m.triangles) {
        vertex(t.x0, t.y0, t.z0);
        vertex(t.x1, t.y1, t.z1);
        vertex(t.x2, t.y2, t.z2);
    }
    return out;
}

void writeObj(const std::string& path, const IndexedMesh& mesh) {
    FILE* out = std::fopen(path.c_str(), "w");
    if (out == nullptr) return;
    for (size_t i = 0; i + 2 < mesh.positions.size(); i += 3)
        std::fprintf(out, "v %.7g %.7g %.7g\n", mesh.positions[i], mesh.positions[i + 1],
                     mesh.positions[i + 2]);
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3)
        std::fprintf(out, "f %u %u %u\n", mesh.indices[i] + 1, mesh.indices[i + 1] + 1,
                     mesh.indices[i + 2] + 1);
    std::fclose(out);
}

// Binary glTF: one buffer of positions then 32-bit indices, one mesh, one node, one scene.
void writeGlb(const std::string& path, const IndexedMesh& mesh) {
    // glTF requires min and max on a POSITION accessor. The start values lie far outside the mesh,
    // so the first vertex replaces them; i % 3 picks the axis, as positions run x, y, z.
    float lo[3] = {1e30f, 1e30f, 1e30f}, hi[3] = {-1e30f, -1e30f, -1e30f};
    for (size_t i = 0; i < mesh.positions.size(); ++i) {
        lo[i % 3] = std::min(lo[i % 3], mesh.positions[i]);
        hi[i % 3] = std::max(hi[i % 3], mesh.positions[i]);
    }
    const size_t positionBytes = mesh.positions.size() * 4, indexBytes = mesh.indices.size() * 4;
    std::ostringstream json;
    json << "{\"asset\":{\"version\":\"2.0\"},\"scene\":0,\"scenes\":[{\"nodes\":[0]}],\"nodes\":[{"
            "\"mesh\":0}],"
         << "\"meshes\":[{\"primitives\":[{\"attributes\":{\"POSITION\":0},\"indices\":1,\"mode\":"
            "4}]}],"
         << "\"accessors\":[{\"bufferView\":0,\"componentType\":5126,\"type\":\"VEC3\",\"count\":"
         << mesh.positions.size() / 3 << ",\"min\":[" << lo[0] << "," << lo[1] << "," << lo[2]
         << "],\"max\":[" << hi[0] << "," << hi[1] << "," << hi[2] << "]},"
         << "{\"bufferView\":1,\"componentType\":5125,\"type\":\"SCALAR\",\"count\":"
         << mesh.indices.size() << "}],"
         << "\"bufferViews\":[{\"buffer\":0,\"byteOffset\":0,\"byteLength\":" << positionBytes
         << "},"
         << "{\"buffer\":0,\"byteOffset\":" << positionBytes << ",\"byteLength\":" << indexBytes
         << "}],"
         << "\"buffers\":[{\"byteLength\":" << positionBytes + indexBytes << "}]}";
    // GLB chunks must end on a 4-byte boundary, and JSON is padded with spaces: 601 characters
    // grow to 604. The binary chunk holds 4-byte values alone and needs no padding.
    std::string text = json.str();
    while (text.size() % 4 != 0) text += ' ';
    const uint32_t binLength = uint32_t(positionBytes + indexBytes);
    // A 12-byte file header, then 8 bytes ahead of each chunk. One triangle has 36 bytes of
    // positions and 12 of indices, so with 604 bytes of JSON the total is 12 + 8 + 604 + 8 + 48 =
    // 680.
    const uint32_t total = 12 + 8 + uint32_t(text.size()) + 8 + binLength;
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    u32(0x46546C67);  // "glTF"
    u32(2);
    u32(total);
    u32(uint32_t(text.size()));
    u32(0x4E4F534A);  // "JSON"
    out.write(text.data(), std::streamsize(text.size()));
    u32(binLength);
    u32(0x004E4942);  // "BIN"
    out.write(reinterpret_cast<const char*>(mesh.positions.data()), std::streamsize(positionBytes));
    out.write(reinterpret_cast<const char*>(mesh.indices.data()), std::streamsize(indexBytes));
}

// The values index extensions and the second dimension of World::files, and serve as the kind
// argument of the benchmarks, so all of these must keep one order.
enum Kind { Stl = 0, Obj = 1, Glb = 2 };
enum Size { Bunny = 0, Large = 1 };
const char* const extensions[] = {".stl", ".obj", ".glb"};

// State shared by main() and the benchmarks. The pointers are borrowed, and env is valid only
// while the inner block of main() lasts. While ready is false, the benchmarks skip themselves with
// an error.
struct World {
    GuiTestEnv* env = nullptr;
    SlicerMain* window = nullptr;
    OgreViewer* viewer = nullptr;
    std::string files[2][3];
    uint64_t facets[2] = {0, 0};
    bool ready = false;
};
World world;

std::string fileOf(Size size, Kind kind) { return world.files[size][kind]; }

// Writes the six files from the corpus bunny (read as metres, written in millimetres).
bool writeFiles() {
    const std::string bunny = std::string(STL_MODELS_DIR) + "/objects/bunny.bin.stl";
    if (!fs::exists(bunny)) return false;
    MeshModel model;
    {
        StlOwner owner;
        owner.appender.setTarget(&model);
        std::ostringstream log;
        // The reader prints to std::cout. Its buffer is swapped for the read and put back before
        // log is destroyed, or std::cout would keep a dangling pointer.
        std::streambuf* saved = std::cout.rdbuf(log.rdbuf());
        owner.readStlFile(bunny.c_str());
        std::cout.rdbuf(saved);
    }
    for (int size = Bunny; size <= Large; ++size) {
        // The large mesh is made from the one the first pass left in model, so Bunny must come
        // first. Each subdivision turns a facet into four, and two give 16: about 69 k becomes 1.1
        // M.
        if (size == Large) {
            bench::subdivide(model);
            bench::subdivide(model);
        }
        world.facets[size] = model.triangles.size();
        const std::string stem = world.env->work + (size == Bunny ? "/bunny" : "/bunny_x16");
        for (int kind = Stl; kind <= Glb; ++kind) world.files[size][kind] = stem + extensions[kind];
        // read as millimetres, so one file unit of the corpus (a metre) becomes 1000
        model.toSTL(world.files[size][Stl].c_str(), "bench", uint32_t(model.triangles.size()), 1.0,
                    false);
        // A factor of 1.0 keeps the model's numbers: a width of 0.155 in the corpus became 155 on
        // reading and is written as 155.
        const IndexedMesh indexed = indexMesh(model, 1.0);
        writeObj(world.files[size][Obj], indexed);
        writeGlb(world.files[size][Glb], indexed);
    }
    return true;
}

// Reads one file as the viewer's readers do; the triangles land in `out`.
int readFile(Kind kind, const std::string& path, MeshModel& out) {
    if (kind == Stl) {
        StlOwner owner;
        owner.appender.setTarget(&out);
        const int result = owner.readStlFile(path.c_str());
        owner.appender.finishFile();
        return result;
    }
    MeshFileWalker walker;
    return kind == Obj ? walker.readObjFile(path, out) : walker.readGltfFile(path, out);
}

// Takes the kind from range(1), so it fits only benchmarks with both arguments; BM_SceneBuild has
// one and sets its counters itself.
void setCounters(benchmark::State& state, Size size) {
    state.counters["facets"] = double(world.facets[size]);
    // This flag multiplies the value by the iterations and divides by the time: 69,000 facets over
    // 10 iterations in 0.5 s show as 1.38 M/s.
    state.counters["facets/s"] = benchmark::Counter(double(world.facets[size]),
                                                    benchmark::Counter::kIsIterationInvariantRate);
    state.SetBytesProcessed(int64_t(state.iterations()) *
                            int64_t(fs::file_size(fileOf(size, Kind(state.range(1))))));
}

void BM_Read(benchmark::State& state) {
    if (!world.ready) {
        state.SkipWithError("stl-models corpus missing: run scripts/fetch-test-data.sh");
        return;
    }
    const Size size = Size(state.range(0));
    const Kind kind = Kind(state.range(1));
    std::ostringstream log;  // the readers log their digests
    std::streambuf* saved = std::cout.rdbuf(log.rdbuf());
    for (auto _ : state) {
        MeshModel mesh;
        if (readFile(kind, fileOf(size, kind), mesh) != 0 ||
            mesh.triangles.size() != world.facets[size]) {
            state.SkipWithError("the file did not read back whole");
            break;
        }
        benchmark::DoNotOptimize(mesh.triangles.data());
        log.str({});
    }
    // Reached after a failed read too, since that path leaves the loop with break; a return there
    // would leave std::cout on the destroyed log.
    std::cout.rdbuf(saved);
    setCounters(state, size);
}

// Bytes of the vertex and index buffers of a manual object's sections.
double sectionBytes(const Ogre::ManualObject* object) {
    double bytes = 0;
    for (Ogre::ManualObject::ManualObjectSection* section : object->getSections()) {
        const Ogre::RenderOperation* op = section->getRenderOperation();
        const Ogre::VertexBufferBinding::VertexBufferBindingMap& buffers =
            op->vertexData->vertexBufferBinding->getBindings();
        for (const auto& bound : buffers) bytes += double(bound.second->getSizeInBytes());
        if (op->useIndexes && op->indexData != nullptr) bytes += double(op->indexData->indexBuffer->getSizeInBytes());
    }
    return bytes;
}

// Scene object, normals object and node of one mesh, as phase 2 of the import builds them.
void BM_SceneBuild(benchmark::State& state) {
    if (!world.ready) {
        state.SkipWithError("stl-models corpus missing: run scripts/fetch-test-data.sh");
        return;
    }
    const Size size = Size(state.range(0));
    MeshModel mesh;
    {
        std::ostringstream log;
        std::streambuf* saved = std::cout.rdbuf(log.rdbuf());
        readFile(Stl, fileOf(size, Stl), mesh);
        std::cout.rdbuf(saved);
    }
    Ogre::SceneManager* scene = world.viewer->sceneManager;
    std::map<Ogre::MovableObject*, std::string> materials;
    std::map<Ogre::SceneNode*, Ogre::ManualObject*> normals;
    int n = 0;
    double bufferBytes = 0;
    std::ostringstream log;  // the builder's face lines and timing
    std::streambuf* saved = std::cout.rdbuf(log.rdbuf());
    for (auto _ : state) {
        // Ogre refuses a second manual object or node under a name still in use in the scene
        // manager; the counter gives each iteration its own.
        const std::string name = "bench_object_" + std::to_string(n++);
        SceneMeshBuilder builder;
        builder.build(scene, mesh, materials, world.viewer->solidMaterial,
                      world.viewer->wireframeMaterial, name, name + "_node",
                      world.viewer->sceneScale / world.viewer->unitFactor, 1, nullptr, nullptr,
                      normals);
        // Measuring and tearing down are kept out of the time. The sizes are read first, while
        // both objects still exist.
        state.PauseTiming();
        bufferBytes = sectionBytes(builder.object) + sectionBytes(normals[builder.node]);
        // Destroying a node does not destroy what is attached to it, so the objects are detached
        // here and then destroyed one by one.
        builder.node->detachAllObjects();
        scene->destroySceneNode(builder.node);
        scene->destroyManualObject(builder.object);
        scene->destroyManualObject(normals[builder.node]);
        // Cleared only now, as the line above finds the normals object through this map. A stale
        // entry could match a later node created at the same address.
        normals.clear();
        materials.clear();
        log.str({});
        state.ResumeTiming();
    }
    std::cout.rdbuf(saved);
    state.counters["facets"] = double(world.facets[size]);
    state.counters["facets/s"] = benchmark::Counter(double(world.facets[size]),
                                                    benchmark::Counter::kIsIterationInvariantRate);
    state.counters["MB/instance"] = bufferBytes / 1e6;  // vertex and index buffers of both objects
}

// The whole import of one file into an empty plate: read, centre, scene building, support
// state, the three trees' items, arrangement on the bed (progress dialogs shown).
void BM_ImportFiles(benchmark::State& state) {
    if (!world.ready) {
        state.SkipWithError("stl-models corpus missing: run scripts/fetch-test-data.sh");
        return;
    }
    const Size size = Size(state.range(0));
    const Kind kind = Kind(state.range(1));
    OgreViewer* viewer = world.viewer;
    std::ostringstream log;
    std::streambuf* saved = std::cout.rdbuf(log.rdbuf());
    for (auto _ : state) {
        std::vector<Ogre::ManualObject*> objects;
        std::vector<Ogre::SceneNode*> nodes;
        std::vector<OgreViewer::InstanceKey> keys;
        OgreViewer::Fixes<QString> fileFixes, sha1Fixes;
        OgreViewer::Fixes<qulonglong> sizeFixes;
        viewer->importFiles({QString::fromStdString(fileOf(size, kind))}, {}, {}, objects, nodes,
                            keys, true, fileFixes, sha1Fixes, sizeFixes, true, nullptr);
        if (objects.size() != 1) {
            state.SkipWithError("the import placed no instance");
            break;
        }
        state.PauseTiming();
        viewer->clearBed();  // the entry goes with its last instance: the next run reads again
        log.str({});
        state.ResumeTiming();
    }
    std::cout.rdbuf(saved);
    setCounters(state, size);
}

// Registers six runs, size first and kind second, to match range(0) and range(1): {1, 2} is the
// large GLB and shows as large:1/kind:2. UseRealTime() measures by the wall clock, so waiting
// counts as well as processor time.
void kindsAndSizes(benchmark::internal::Benchmark* b) {
    for (int size = Bunny; size <= Large; ++size)
        for (int kind = Stl; kind <= Glb; ++kind) b->Args({size, kind});
    b->ArgNames({"large", "kind"})->Unit(benchmark::kMillisecond)->UseRealTime();
}

}  // namespace

BENCHMARK(BM_Read)->Apply(kindsAndSizes);
BENCHMARK(BM_SceneBuild)
    ->Arg(Bunny)
    ->Arg(Large)
    ->ArgName("large")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_ImportFiles)->Apply(kindsAndSizes)->Iterations(3);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    int status = 0;
    std::string scratch;
    {
        // The inner block ends the life of env before the folder is deleted, so scratch keeps its
        // own copy of the root path.
        GuiTestEnv env("import-bench");
        scratch = env.root;
        world.env = &env;
        writeVersionOnlyDatabase(env.work + "/Core.db", "R1_1_0");
        {
            status = bench::runOnPlateWindow(world.window, [](SlicerMain& window) {
                world.viewer = window.currentViewer();
                // Needs world.env, set above. A missing corpus gives false here and does not end
                // the program; the benchmarks then report the reason.
                world.ready = writeFiles();
            });
        }
    }
    std::error_code ignored;
    // Errors go into the error_code instead of being thrown, so a folder that cannot be removed
    // leaves the exit status unchanged.
    fs::remove_all(scratch, ignored);
    benchmark::Shutdown();
    return status;
}
