// The triangle under the mouse on the scene mesh of the corpus bunny subdivided twice
// (about 1.1 million faces), headless (software buffers): the first cast, which reads the
// object's buffers, and the casts after it, which work on the copy.
#include <benchmark/benchmark.h>

#include <iostream>
#include <map>
#include <memory>
#include <string>

#include <Ogre.h>

#include "BenchBunny.h"
#include "BenchMeshes.h"
#include "geometry/MeshModel.h"
#include "support/HeadlessOgre.h"
#include "viewer/PolygonRayCaster.h"
#include "viewer/SceneMeshBuilder.h"

namespace {

// One headless scene with the bunny's scene mesh and a ray down through its middle.
struct Scene {
    std::unique_ptr<HeadlessOgre> ogre;
    Ogre::SceneManager* manager = nullptr;
    Ogre::RaySceneQuery* query = nullptr;
    Ogre::ManualObject* object = nullptr;
    Ogre::Ray ray;
    size_t faces = 0;
};

Scene* scene()
{
    static std::unique_ptr<Scene> made;
    static bool tried = false;
    if (tried)
        return made.get();
    tried = true;
    MeshModel bunny;
    if (!bench::readBunny(bunny, STL_MODELS_DIR))
        return nullptr;
    bench::subdivide(bunny);
    bench::subdivide(bunny);

    auto s = std::make_unique<Scene>();
    s->ogre = std::make_unique<HeadlessOgre>("bench-polygonraycaster");
    s->manager = s->ogre->root()->createSceneManager();
    Ogre::MaterialManager::getSingleton().create("solid", Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME);
    std::map<Ogre::MovableObject*, std::string> materials;
    std::map<Ogre::SceneNode*, Ogre::ManualObject*> normals;
    SceneMeshBuilder builder;
    std::streambuf* out = std::cout.rdbuf(nullptr);
    builder.build(s->manager, bunny, materials, "solid", "solid", "bunny", "bunny_node", 0.01, 1, nullptr, nullptr,
                  normals);
    std::cout.rdbuf(out);
    s->object = builder.object;
    s->faces = bunny.triangles.size();
    s->manager->getRootSceneNode()->_update(true, false);
    // the corpus bunny's up axis is +y: straight down along -y through the box centre
    const Ogre::AxisAlignedBox box = builder.node->_getWorldAABB();
    const Ogre::Vector3 centre = box.getCenter();
    s->ray = Ogre::Ray(Ogre::Vector3(centre.x, box.getMaximum().y + 100.0f, centre.z), Ogre::Vector3::NEGATIVE_UNIT_Y);
    s->query = s->manager->createRayQuery(s->ray);
    s->query->setSortByDistance(true, 0);
    made = std::move(s);
    return made.get();
}

bool castOnce(Scene& s, PolygonRayCaster& caster)
{
    Ogre::Vector3 hit;
    std::vector<Ogre::Vector3> triangle;
    std::vector<IndexPair> pairs;
    Ogre::MovableObject* object = nullptr;
    const bool found = caster.cast(s.ray, hit, triangle, pairs, object);
    benchmark::DoNotOptimize(hit);
    return found;
}

void BM_FirstCast(benchmark::State& state)
{
    Scene* s = scene();
    if (s == nullptr) {
        state.SkipWithError("missing objects/bunny.bin.stl");
        return;
    }
    for (auto _ : state) {
        PolygonRayCaster caster;
        caster.setQuery(s->query);
        if (!castOnce(*s, caster)) {
            state.SkipWithError("the ray missed the bunny");
            return;
        }
        state.PauseTiming();  // freeing the copy is not the cast's
        caster.displays.clear();
        state.ResumeTiming();
    }
    state.counters["faces"] = double(s->faces);
}

void BM_NextCast(benchmark::State& state)
{
    Scene* s = scene();
    if (s == nullptr) {
        state.SkipWithError("missing objects/bunny.bin.stl");
        return;
    }
    PolygonRayCaster caster;
    caster.setQuery(s->query);
    if (!castOnce(*s, caster)) {
        state.SkipWithError("the ray missed the bunny");
        return;
    }
    PickDisplay* record = caster.getDisplay(s->object);
    for (auto _ : state) {
        castOnce(*s, caster);
        record->clear();
    }
    state.counters["faces"] = double(s->faces);
}

BENCHMARK(BM_FirstCast)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_NextCast)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
