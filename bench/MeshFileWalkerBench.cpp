// Reading a binary glTF of many small primitives with the mesh file walker: one mesh of N
// primitives, each one triangle of its own positions, shown by one node, and the same N
// triangles as N nodes of a one-primitive mesh. The time per triangle stays flat as N
// grows (the reported complexity is linear): the triangle list grows geometrically, not
// by one exact reserve per primitive or node.
#include <benchmark/benchmark.h>

#include <iostream>
#include <sstream>
#include <string>

#include "fuzz/HostileMeshFiles.h"
#include "geometry/MeshFileWalker.h"
#include "geometry/MeshModel.h"

namespace {

// `primitives` primitives in one mesh shown by one node, or (`asNodes`) as many nodes
// showing a mesh of one primitive. Every primitive has its own positions accessor.
std::string manyPrimitivesGlb(int count, bool asNodes)
{
    std::string bin;
    std::string views, accessors, primitives;
    const int accessorCount = asNodes ? 1 : count;
    for (int i = 0; i < accessorCount; ++i) {
        const float x = float(i);
        const float corners[9] = {x, 0, 0, x + 1, 0, 0, x, 1, 0};
        for (const float f : corners)
            hostile::putFloat(bin, f);
        const std::string sep = i > 0 ? "," : "";
        views += sep + "{\"buffer\":0,\"byteOffset\":" + std::to_string(i * 36) + ",\"byteLength\":36}";
        accessors += sep + "{\"bufferView\":" + std::to_string(i) +
                     ",\"componentType\":5126,\"count\":3,\"type\":\"VEC3\",\"min\":[0,0,0],\"max\":[1,1,0]}";
        primitives += sep + "{\"attributes\":{\"POSITION\":" + std::to_string(i) + "}}";
    }
    std::string nodes = "[";
    std::string roots = "[";
    const int nodeCount = asNodes ? count : 1;
    for (int i = 0; i < nodeCount; ++i) {
        nodes += std::string(i > 0 ? "," : "") + "{\"mesh\":0}";
        roots += std::string(i > 0 ? "," : "") + std::to_string(i);
    }
    nodes += "]";
    roots += "]";
    const std::string json = "{\"asset\":{\"version\":\"2.0\"},\"scene\":0,\"scenes\":[{\"nodes\":" + roots +
                             "}],\"nodes\":" + nodes + ",\"meshes\":[{\"primitives\":[" + primitives +
                             "]}],\"accessors\":[" + accessors + "],\"bufferViews\":[" + views +
                             "],\"buffers\":[{\"byteLength\":" + std::to_string(bin.size()) + "}]}";
    return hostile::glb(json, bin);
}

void readMany(benchmark::State& state, bool asNodes)
{
    const int count = int(state.range(0));
    const std::string bytes = manyPrimitivesGlb(count, asNodes);
    // the walker logs every node and primitive
    std::ostringstream sink;
    std::streambuf* const kept = std::cout.rdbuf(sink.rdbuf());
    std::streambuf* const keptErr = std::cerr.rdbuf(sink.rdbuf());
    MeshFileWalker walker;
    for (auto _ : state) {
        MeshModel mesh;
        const int result =
            walker.readGltfBytes(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), mesh);
        if (result != 0 || mesh.triangles.size() != size_t(count)) {
            state.SkipWithError(("read failed: " + walker.error).c_str());
            break;
        }
        benchmark::DoNotOptimize(mesh.triangles.data());
        sink.str(std::string());
    }
    std::cout.rdbuf(kept);
    std::cerr.rdbuf(keptErr);
    state.SetComplexityN(count);
    state.SetItemsProcessed(state.iterations() * count);
}

void BM_WalkerManyPrimitives(benchmark::State& state) { readMany(state, false); }
void BM_WalkerManyNodes(benchmark::State& state) { readMany(state, true); }

}  // namespace

BENCHMARK(BM_WalkerManyPrimitives)->RangeMultiplier(4)->Range(1 << 10, 1 << 18)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(BM_WalkerManyNodes)->RangeMultiplier(4)->Range(1 << 10, 1 << 18)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

BENCHMARK_MAIN();
