/*
 * Exercises the list that ties each project mesh to its placed instances and their support states,
 * using real scene objects in a headless Ogre. Within an entry, instances and supports run in
 * parallel, and a removed instance leaves null in both so that later positions stay valid. The
 * entry itself goes once no live instance remains, which shifts the entries behind it down. Tests
 * therefore save object pointers before removing anything and look entries up again afterwards.
 * The last test counts live allocations to show that an entry's owned objects are freed with it.
 */
#include <gtest/gtest.h>

#include <Ogre.h>

#include <memory>
#include <string>

#include "dialogs/MeshInstanceSupport.h"
#include "geometry/IndexModel.h"
#include "geometry/MeshModel.h"
#include "geometry/ProjectMeshList.h"
#include "support/HeadlessOgre.h"
#include "support/LiveAllocations.h"

namespace {

class ProjectMeshListTest : public testing::Test {
protected:
    void SetUp() override {
        scene = std::make_unique<Ogre::DefaultSceneManager>("ProjectMeshListTest");
    }
    // The list is a fixture member and outlives this method, so its entries are swapped into a
    // local that dies at the inner brace. Otherwise support states could still point to the scene
    // manager after scene.reset().
    void TearDown() override {
        {
            ProjectMeshList leftovers;  // frees what a test left, while the scene lives
            leftovers.entries.swap(list.entries);
        }
        scene->clearScene();
        scene.reset();
    }

    // An entry with `count` instances, each a manual object on its own node.
    ProjectMeshEntry& addEntry(const std::string& name, int count) {
        ProjectMeshEntry entry;
        entry.name = name;
        entry.mesh = new MeshModel;
        for (int k = 0; k < count; ++k) {
            Ogre::ManualObject* object = scene->createManualObject();
            scene->getRootSceneNode()->createChildSceneNode()->attachObject(object);
            entry.instances.push_back(object);
            entry.supports.push_back(new MeshInstanceSupport);
        }
        // The list receives a copy holding the same raw pointers, and from here on it is the list
        // that frees the mesh and the support states.
        list.entries.push_back(entry);
        // This reference holds only until the next addEntry, since push_back may move the entries
        // to new storage.
        return list.entries.back();
    }

    // Members are destroyed in reverse order, so Ogre, declared first, outlives both the scene and
    // the list.
    HeadlessOgre ogre{"projectmeshlist"};
    std::unique_ptr<Ogre::SceneManager> scene;
    ProjectMeshList list;
};

}  // namespace

TEST_F(ProjectMeshListTest, FindByNameMatchesWholeNamesFirstEntryFirst) {
    // 77 is a marker: a failed search must leave the caller's index as it was.
    uint32_t index = 77;
    EXPECT_FALSE(list.findByName("a.stl", index));
    EXPECT_EQ(index, 77u);
    addEntry("b.stl", 0);
    addEntry("a.stl", 0);
    addEntry("a.stl", 0);
    struct Case {
        const char* name;
        bool found;
        uint32_t index;
    };
    const Case cases[] = {
        {"a.stl", true, 1},   // two entries of that name: the first
        {"a.st", false, 77},  // a prefix is no match
        {"a.stl2", false, 77},
        {"b.stl", true, 0},
    };
    for (const Case& c : cases) {
        index = 77;
        EXPECT_EQ(list.findByName(c.name, index), c.found) << c.name;
        EXPECT_EQ(index, c.index) << c.name;
    }
}

TEST_F(ProjectMeshListTest, StlDebugNamesCount) {
    std::string first, second;
    for (int i = 1; i <= 3; ++i) {
        // The counter is raised before the names are built, so the first call yields 1, and both
        // names of one call share the same number.
        list.stlDebug(first, second);
        EXPECT_EQ(first, "stlDebug" + std::to_string(i));
        EXPECT_EQ(second, "stlDebug" + std::to_string(i) + "_");
    }
    EXPECT_EQ(list.stlDebugCounter, 3u);
}

TEST_F(ProjectMeshListTest, RemovingAMiddleInstanceKeepsPositions) {
    addEntry("first.stl", 1);
    ProjectMeshEntry& entry = addEntry("three.stl", 3);
    MeshModel* mesh = entry.mesh;
    Ogre::ManualObject* middle = entry.instances[1];
    Ogre::ManualObject* third = entry.instances[2];
    // The support state of the instance owns a generated object in the scene.
    entry.supports[1]->sceneManager = scene.get();
    entry.supports[1]->supportObjects.push_back(scene->createManualObject("support"));

    list.removeNode(middle);
    ASSERT_EQ(list.entries.size(), 2u);
    const ProjectMeshEntry& kept = list.entries[1];
    EXPECT_EQ(kept.mesh, mesh);
    EXPECT_EQ(kept.name, "three.stl");
    ASSERT_EQ(kept.instances.size(), 3u);
    EXPECT_EQ(kept.instances[1], nullptr);
    ASSERT_EQ(kept.supports.size(), 3u);
    EXPECT_EQ(kept.supports[1], nullptr);
    EXPECT_NE(kept.supports[2], nullptr);
    EXPECT_FALSE(scene->hasManualObject("support"));
    // On success the first value is the entry's position and the second the instance's. The third
    // object stays at 2 although slot 1 is now null.
    std::array<uint32_t, 2> at = {9, 9};
    ASSERT_TRUE(list.findIndexesByNode(third, at));
    EXPECT_EQ(at[0], 1u);
    EXPECT_EQ(at[1], 2u);
    EXPECT_FALSE(list.findIndexesByNode(middle, at));
    // Once first.stl is gone, three.stl moves to position 0, so the same expression two lines
    // below names a different object. Its null slots do not keep the entry alive after the last
    // real instance leaves.
    list.removeNode(list.entries[0].instances[0]);
    list.removeNode(third);
    list.removeNode(list.entries[0].instances[0]);
    EXPECT_TRUE(list.entries.empty());
}

TEST_F(ProjectMeshListTest, RemovingTheLastInstanceDropsTheEntry) {
    ProjectMeshEntry& first = addEntry("first.stl", 1);
    // Read before the second addEntry, which may invalidate the reference first.
    Ogre::ManualObject* only = first.instances[0];
    ProjectMeshEntry& second = addEntry("second.stl", 2);
    Ogre::ManualObject* secondObject = second.instances[1];
    MeshModel* secondMesh = second.mesh;
    list.removeNode(only);
    ASSERT_EQ(list.entries.size(), 1u);
    EXPECT_EQ(list.entries[0].mesh, secondMesh);
    std::array<uint32_t, 2> at;
    ASSERT_TRUE(list.findIndexesByNode(secondObject, at));
    EXPECT_EQ(at[0], 0u);
    EXPECT_EQ(list.findEntryByNode(only), nullptr);
    list.removeNode(list.entries[0].instances[0]);
    list.removeNode(secondObject);
    EXPECT_TRUE(list.entries.empty());
}

TEST_F(ProjectMeshListTest, UnknownObjectStillDropsEntriesWithoutInstances) {
    addEntry("empty.stl", 0);
    ProjectMeshEntry& placed = addEntry("placed.stl", 1);
    Ogre::ManualObject* object = placed.instances[0];
    Ogre::ManualObject* stranger = scene->createManualObject("stranger");

    list.removeNode(nullptr);  // a null object changes nothing at all
    ASSERT_EQ(list.entries.size(), 2u);

    // An object found in no entry still triggers the sweep for entries without live instances, so
    // empty.stl goes and placed.stl moves to position 0. The null call above returns before that
    // sweep.
    list.removeNode(stranger);
    ASSERT_EQ(list.entries.size(), 1u);
    EXPECT_EQ(list.entries[0].name, "placed.stl");
    EXPECT_EQ(list.entries[0].instances[0], object);
    list.removeNode(object);
    EXPECT_TRUE(list.entries.empty());
}

TEST_F(ProjectMeshListTest, NullObjectFindsNothing) {
    ProjectMeshEntry& entry = addEntry("a.stl", 2);
    // With a null in slot 0, a plain pointer search for nullptr would match this entry, so the
    // lookups have to reject null first.
    entry.instances[0] = nullptr;  // a removed slot, as removeNode leaves it
    delete entry.supports[0];
    // Clearing the pointer after the delete keeps the list from freeing the same support state
    // again when the entry is dropped.
    entry.supports[0] = nullptr;
    std::array<uint32_t, 2> at = {5, 5};
    std::string name = "unchanged";
    EXPECT_EQ(list.findEntryByNode(nullptr), nullptr);
    EXPECT_FALSE(list.findIndexesByNode(nullptr, at));
    EXPECT_FALSE(list.nameOfNode(nullptr, name));
    EXPECT_EQ(at[0], 5u);
    EXPECT_EQ(name, "unchanged");
    EXPECT_TRUE(list.nameOfNode(entry.instances[1], name));
    EXPECT_EQ(name, "a.stl");
    EXPECT_EQ(list.findEntryByNode(entry.instances[1]), &list.entries[0]);
    list.removeNode(entry.instances[1]);
    EXPECT_TRUE(list.entries.empty());
}

TEST_F(ProjectMeshListTest, NodeTransformFromTheObjectsNode) {
    ProjectMeshEntry& entry = addEntry("a.stl", 2);
    Ogre::SceneNode* node = entry.instances[0]->getParentSceneNode();
    node->setPosition(1, 2, 3);
    Ogre::Matrix4 m = Ogre::Matrix4::ZERO;
    list.nodeTransform(m, entry.instances[0]);
    Ogre::Matrix4 expected = Ogre::Matrix4::IDENTITY;
    expected.setTrans(Ogre::Vector3(1, 2, 3));
    EXPECT_EQ(m, expected);

    // Traced for (1, 0, 0): scaling gives (2, 0, 0), the quarter turn (0, 2, 0) and the shift (10,
    // 2, 0). Translating first would end at (0, 22, 0), so the check tells the orders apart.
    Ogre::SceneNode* turned = entry.instances[1]->getParentSceneNode();
    turned->setScale(2, 2, 2);
    turned->setOrientation(Ogre::Quaternion(Ogre::Degree(90), Ogre::Vector3::UNIT_Z));
    turned->setPosition(10, 0, 0);
    list.nodeTransform(m, entry.instances[1]);
    // Scale, then rotation, then translation: x goes to 2y, shifted by 10 in x.
    const Ogre::Vector3 p = m * Ogre::Vector3(1, 0, 0);
    EXPECT_NEAR(p.x, 10, 1e-5);
    EXPECT_NEAR(p.y, 2, 1e-5);
    EXPECT_NEAR(p.z, 0, 1e-5);

    // Neither a null object nor one never attached to a node has a transform to report, so the
    // matrix must stay zero.
    Ogre::Matrix4 untouched = Ogre::Matrix4::ZERO;
    list.nodeTransform(untouched, nullptr);
    Ogre::ManualObject* loose = scene->createManualObject("loose");
    list.nodeTransform(untouched, loose);
    EXPECT_EQ(untouched, Ogre::Matrix4::ZERO);
    // This only nulls slot 0, so the reference entry and position 1 remain valid for the next
    // call.
    list.removeNode(entry.instances[0]);
    list.removeNode(entry.instances[1]);
    EXPECT_TRUE(list.entries.empty());
}

// What an entry owns goes with it: its mesh, its indexed model and the support states
// still held, whether the entry leaves through removeNode or with the list.
TEST_F(ProjectMeshListTest, EntriesFreeWhatTheyOwn) {
    enum class Leaves { ThroughRemoveNode, WithTheList };
    {
        // a first indexing sets up what lives as long as the process (the thread pool)
        MeshModel warmUp;
        warmUp.triangles.push_back({0, 0, 0, 1000, 0, 0, 0, 1000, 0});
        IndexModel{&warmUp};
    }
    for (Leaves leaves : {Leaves::ThroughRemoveNode, Leaves::WithTheList}) {
        SCOPED_TRACE(leaves == Leaves::WithTheList ? "with the list" : "through removeNode");
        auto owned = std::make_unique<ProjectMeshList>();
        // Storage for the one entry is allocated before the baseline count, so push_back adds no
        // entry array of its own and the count after removeNode can be compared for equality.
        owned->entries.reserve(1);
        Ogre::ManualObject* objects[1] = {scene->createManualObject()};
        scene->getRootSceneNode()->createChildSceneNode()->attachObject(objects[0]);
        const int64_t before = liveallocations::count();
        {
            // The inner scope destroys this local's own vectors before the next count, leaving
            // just the list's copy and what it owns.
            ProjectMeshEntry entry;
            entry.mesh = new MeshModel;
            entry.mesh->triangles.push_back({0, 0, 0, 1000, 0, 0, 0, 1000, 0});
            entry.indexModel = new IndexModel(entry.mesh);
            // the second instance is gone already, its support state is still held
            entry.instances = {objects[0], nullptr};
            entry.supports = {new MeshInstanceSupport, new MeshInstanceSupport};
            owned->entries.push_back(entry);
        }
        const int64_t built = liveallocations::count();
        if (leaves == Leaves::ThroughRemoveNode) {
            owned->removeNode(objects[0]);
            EXPECT_TRUE(owned->entries.empty());
        }
        const int64_t afterwards =
            leaves == Leaves::ThroughRemoveNode ? liveallocations::count() : -1;
        owned.reset();
        const int64_t end = liveallocations::count();
        // The removal and destruction above run even when counting is unavailable; only the
        // comparisons are skipped.
        if (!liveallocations::available()) continue;  // the sanitizer's leak check sees it
        EXPECT_GT(built, before);
        if (leaves == Leaves::ThroughRemoveNode) {
            EXPECT_EQ(afterwards, before);
        }
        EXPECT_LE(end, before);  // the list's own storage went too
    }
}
