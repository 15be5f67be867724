// Mesh files, instances, cameras and per-mesh configuration sets of a project.
#include <gtest/gtest.h>

#include <functional>

#include "store/DAOLog.h"
#include "store/DAOMeshConf.h"
#include "store/DAOMeshInstance.h"
#include "store/DAOProject.h"
#include "tests/store/StoreFixtures.h"

using namespace storetest;

namespace {

// Stand-ins for mesh tree items: the store only uses their addresses.
QTreeWidgetItem* item(int n)
{
    // The addresses lie 16 bytes apart and are not null, so item(2) is 0x1020 and each number
    // gives a distinct map key. They point at no object and must not be dereferenced.
    return reinterpret_cast<QTreeWidgetItem*>(static_cast<quintptr>(0x1000 + 16 * n));
}

// Several values depend on n, so two instances that were mixed up would show. For n = 2 the
// translation is 502 and -24.5 and the material is "Material/2".
MeshInstanceRecord instance(int n, QTreeWidgetItem* meshItem)
{
    MeshInstanceRecord r;
    r.TranslationX = 500 + n;
    r.TranslationY = -12.25 * n;
    r.TranslationZ = 0.5;
    r.ScaleX = 1.5;
    r.ScaleY = 2.0 + n;
    r.ScaleZ = 0.75;
    r.RotationW = 0.5;
    r.RotationX = -0.5;
    r.RotationY = 0.5;
    r.RotationZ = n * 0.125;
    r.MaterialName = QString("Material/%1").arg(n);
    // The record holds the item's address as a plain integer, which is why it is cast here and
    // compared with 0 after a load.
    r.meshItem = reinterpret_cast<quintptr>(meshItem);
    return r;
}

// The file name is the part behind the last slash, so "/m/a.stl" gives "a.stl". Instances are
// numbered on from firstInstance; callers choose that number so that two meshes do not share items
// by accident.
DAOProject::Mesh mesh(const QString& path, int firstInstance, int instances)
{
    DAOProject::Mesh m;
    m.pathname = path;
    m.filename = path.section('/', -1);
    m.sha1 = "ab12" + m.filename;
    m.filesize = 5000000000LL + firstInstance; // beyond 32 bits
    for (int i = 0; i < instances; ++i)
        m.instances.append(instance(firstInstance + i, item(firstInstance + i)));
    return m;
}

// Compares the placement and the material. The key, the item address and the supports are left
// out, because they differ between a record that was saved and the one loaded for it.
void expectSameInstance(const MeshInstanceRecord& a, const MeshInstanceRecord& b)
{
    EXPECT_DOUBLE_EQ(a.TranslationX, b.TranslationX);
    EXPECT_DOUBLE_EQ(a.TranslationY, b.TranslationY);
    EXPECT_DOUBLE_EQ(a.TranslationZ, b.TranslationZ);
    EXPECT_DOUBLE_EQ(a.ScaleX, b.ScaleX);
    EXPECT_DOUBLE_EQ(a.ScaleY, b.ScaleY);
    EXPECT_DOUBLE_EQ(a.ScaleZ, b.ScaleZ);
    EXPECT_DOUBLE_EQ(a.RotationW, b.RotationW);
    EXPECT_DOUBLE_EQ(a.RotationX, b.RotationX);
    EXPECT_DOUBLE_EQ(a.RotationY, b.RotationY);
    EXPECT_DOUBLE_EQ(a.RotationZ, b.RotationZ);
    EXPECT_EQ(a.MaterialName, b.MaterialName);
}

} // namespace

TEST(MeshFileStore, EmptyTextsAreNullAndLoadBackEmpty)
{
    TestDatabase t("meshconf-null");
    ASSERT_TRUE(t.ok);
    MeshConfRecord r;
    r.filename = "part.stl";
    r.filesize = 12;
    qlonglong key = 0;
    ASSERT_EQ(DAOMeshConf::Save(t.db(), r, key), 0);
    // The new key comes back through the separate variable; the key in the caller's record stays
    // 0.
    EXPECT_EQ(r.key, 0);
    // The query joins two flags and the name into one text, so "11part.stl" means that both the
    // path and the digest are NULL and the file name is stored.
    EXPECT_EQ(scalar(t.db(), "SELECT (pathname IS NULL) || (sha1 IS NULL) || filename FROM meshconf").toString(),
              "11part.stl");
    MeshConfRecord loaded;
    // The old text shows that a NULL column overwrites the field with an empty text instead of
    // leaving it alone.
    loaded.pathname = "stale";
    ASSERT_EQ(DAOMeshConf::Load(t.db(), key, loaded), 0);
    EXPECT_EQ(loaded.pathname, "");
    EXPECT_EQ(loaded.sha1, "");
    EXPECT_EQ(loaded.filename, "part.stl");
    EXPECT_EQ(loaded.filesize, 12);
    EXPECT_EQ(loaded.key, key);

    // a missing key leaves the record as it was
    MeshConfRecord untouched;
    untouched.pathname = "kept";
    // The call returns 0 here as well, so the return value does not reveal the missing row; the
    // key that is still 0 does.
    ASSERT_EQ(DAOMeshConf::Load(t.db(), key + 5, untouched), 0);
    EXPECT_EQ(untouched.pathname, "kept");
    EXPECT_EQ(untouched.key, 0);
}

TEST(MeshFileStore, AnUpdateStoresTheRepairedPathAndItsFileName)
{
    TestDatabase t("meshconf-update");
    ASSERT_TRUE(t.ok);
    DAOProject::Meshes meshes{mesh("/old/place/gear.stl", 0, 1)};
    MeshItemToInstanceKey itemToKey;
    InstanceKeyToMeshItem keyToItem;
    ASSERT_EQ(DAOProject::SaveProject_Meshes(t.db(), meshes, 3, itemToKey, keyToItem), 0);
    DAOProject::Meshes loaded;
    ASSERT_EQ(DAOProject::LoadProject_Meshes(t.db(), 3, &loaded), 0);
    ASSERT_EQ(loaded.size(), 1);
    // No file name is passed: the update takes it from the new path. The row keeps its key, so the
    // instance linked to it is still found by the load that follows.
    ASSERT_EQ(DAOMeshConf::Update(t.db(), loaded[0].key, "/new/home/gear-fixed.stl", "ffee", 77), 0);
    DAOProject::Meshes again;
    ASSERT_EQ(DAOProject::LoadProject_Meshes(t.db(), 3, &again), 0);
    ASSERT_EQ(again.size(), 1);
    EXPECT_EQ(again[0].pathname, "/new/home/gear-fixed.stl");
    EXPECT_EQ(again[0].filename, "gear-fixed.stl");
    EXPECT_EQ(again[0].sha1, "ffee");
    EXPECT_EQ(again[0].filesize, 77);
    EXPECT_EQ(again[0].instances.size(), 1);
}

TEST(MeshFileStore, LookupsByDigestAndInstance)
{
    TestDatabase t("meshconf-lookups");
    ASSERT_TRUE(t.ok);
    // Two files at different paths share one digest. The digest is no unique key, so the lookup
    // returns lists, with the record at an index belonging to the key at the same index.
    MeshConfRecord a, b;
    a.pathname = "/a.stl";
    a.sha1 = "same";
    b.pathname = "/b.stl";
    b.sha1 = "same";
    qlonglong ka = 0, kb = 0;
    ASSERT_EQ(DAOMeshConf::Save(t.db(), a, ka), 0);
    ASSERT_EQ(DAOMeshConf::Save(t.db(), b, kb), 0);
    QList<qlonglong> keys;
    QList<MeshConfRecord> records;
    DAOLog::Capture out;
    // Finding nothing gives -1 but writes no message, as the empty capture at the end of the test
    // confirms. Callers must not take this result for a database error.
    EXPECT_EQ(DAOMeshConf::LoadBySha1(t.db(), "other", keys, records), -1);
    EXPECT_TRUE(keys.isEmpty() && records.isEmpty());
    ASSERT_EQ(DAOMeshConf::LoadBySha1(t.db(), "same", keys, records), 0);
    ASSERT_EQ(keys.size(), 2);
    ASSERT_EQ(records.size(), 2);
    EXPECT_EQ(records[0].key, keys[0]);
    // The order of two files with the same digest is left open, so the expected path is chosen by
    // the key that came second.
    EXPECT_EQ(records[1].pathname, QString(kb == keys[1] ? "/b.stl" : "/a.stl"));

    MeshItemToInstanceKey itemToKey;
    InstanceKeyToMeshItem keyToItem;
    MeshInstanceRecord r = instance(1, item(1));
    qlonglong instanceKey = 0;
    ASSERT_EQ(DAOMeshInstance::Save(t.db(), r, kb, instanceKey, itemToKey, keyToItem), 0);
    // The marker shows whether the output was written: it changes on success and stays at -7 when
    // the instance does not exist.
    qlonglong fileKey = -7;
    ASSERT_EQ(DAOMeshInstance::LoadMeshConfKey(t.db(), instanceKey, fileKey), 0);
    EXPECT_EQ(fileKey, kb);
    fileKey = -7;
    EXPECT_EQ(DAOMeshInstance::LoadMeshConfKey(t.db(), instanceKey + 1, fileKey), -1);
    EXPECT_EQ(fileKey, -7);
    EXPECT_EQ(out.text(), "");
}

TEST(MeshInstanceStore, OneItemTwiceAndTheMapsOfTwoProjects)
{
    TestDatabase t("meshinstance-maps");
    ASSERT_TRUE(t.ok);
    DAOProject::Meshes meshes{mesh("/m/a.stl", 0, 2), mesh("/m/b.stl", 2, 1)};
    meshes[0].instances[1].meshItem = meshes[0].instances[0].meshItem; // one item twice
    // The copy is taken before the save because the save writes keys into the support data of the
    // list it is given.
    const DAOProject::Meshes original = meshes;
    MeshItemToInstanceKey itemToKey;
    InstanceKeyToMeshItem keyToItem;
    DAOLog::Capture out;
    ASSERT_EQ(DAOProject::SaveProject_Meshes(t.db(), meshes, 1, itemToKey, keyToItem), 0);
    // Two instances share item 0 and one has item 2. That makes two entries in the map from items,
    // where a later instance replaces an earlier one, and three in the map from instance keys.
    EXPECT_EQ(itemToKey.size(), 2u);
    EXPECT_EQ(keyToItem.size(), 3u);
    const qulonglong lastOfItem0 = itemToKey[item(0)];
    EXPECT_EQ(keyToItem[lastOfItem0], item(0));
    EXPECT_EQ(lastOfItem0, keyToItem.begin()->first + 1); // the second of the two instances
    // the caller's records keep their keys; their support grids now name the rows written
    EXPECT_EQ(meshes[0].key, 0);
    EXPECT_EQ(meshes[0].instances[0].key, 0);
    EXPECT_TRUE(meshes[0].instances[0].supports.stored);
    EXPECT_EQ(meshes[0].instances[0].supports.meshInstanceKey, qlonglong(keyToItem.begin()->first));

    // the same plate under a second project: new rows, the item map keeps both saves
    ASSERT_EQ(DAOProject::SaveProject_Meshes(t.db(), meshes, 2, itemToKey, keyToItem), 0);
    // The second save adds three new keys to this map, while the entries in the other map now
    // point at the newer rows. Item 2 is saved last and so has the highest key.
    EXPECT_EQ(keyToItem.size(), 6u);
    EXPECT_EQ(itemToKey[item(2)], keyToItem.rbegin()->first);
    // Both files are written again for the second project, even though path and digest are the
    // same. The rows of one project can therefore be deleted without touching the other.
    EXPECT_EQ(scalar(t.db(), "SELECT count(*) FROM meshconf").toInt(), 4);
    EXPECT_EQ(scalar(t.db(), "SELECT count(*) FROM meshinstance").toInt(), 6);

    for (qulonglong project : {1ull, 2ull}) {
        DAOProject::Meshes loaded;
        ASSERT_EQ(DAOProject::LoadProject_Meshes(t.db(), project, &loaded), 0);
        ASSERT_EQ(loaded.size(), 2);
        for (int m = 0; m < 2; ++m) {
            EXPECT_EQ(loaded[m].pathname, original[m].pathname);
            EXPECT_EQ(loaded[m].filename, original[m].filename);
            EXPECT_EQ(loaded[m].sha1, original[m].sha1);
            EXPECT_EQ(loaded[m].filesize, original[m].filesize);
            EXPECT_GT(loaded[m].key, 0);
            ASSERT_EQ(loaded[m].instances.size(), original[m].instances.size());
            for (int i = 0; i < loaded[m].instances.size(); ++i) {
                const MeshInstanceRecord& l = loaded[m].instances[i];
                expectSameInstance(l, original[m].instances[i]);
                // A loaded instance has no tree item yet, so the address is 0. Its key, however,
                // is one of those the saves recorded in keyToItem.
                EXPECT_EQ(l.meshItem, 0u);
                EXPECT_EQ(keyToItem.count(static_cast<qulonglong>(l.key)), 1u);
                EXPECT_TRUE(l.supports.stored);
                EXPECT_EQ(l.supports.meshInstanceKey, l.key);
            }
        }
    }
    EXPECT_EQ(out.text(), "");
}

TEST(MeshInstanceStore, MissingRowsAndFailures)
{
    TestDatabase t("meshinstance-failures");
    ASSERT_TRUE(t.ok);
    MeshItemToInstanceKey itemToKey;
    InstanceKeyToMeshItem keyToItem;
    // nothing to save, nothing to load
    DAOProject::Meshes nothing;
    ASSERT_EQ(DAOProject::SaveProject_Meshes(t.db(), nothing, 1, itemToKey, keyToItem), 0);
    DAOProject::Meshes none;
    ASSERT_EQ(DAOProject::LoadProject_Meshes(t.db(), 1, &none), 0);
    EXPECT_TRUE(none.isEmpty());

    // a link to a missing meshconf row loads an empty mesh
    ASSERT_TRUE(exec(t.db(), "INSERT INTO mapslicerprojectmeshconf(FK_slicerproject, FK_meshconf) VALUES (4, 321)"));
    DAOProject::Meshes loaded;
    ASSERT_EQ(DAOProject::LoadProject_Meshes(t.db(), 4, &loaded), 0);
    // The dangling link still gives one mesh in the list, with key 0 and no instances. Code that
    // walks the loaded meshes has to expect such an entry.
    ASSERT_EQ(loaded.size(), 1);
    EXPECT_EQ(loaded[0].pathname, "");
    EXPECT_EQ(loaded[0].key, 0);
    EXPECT_EQ(loaded[0].filesize, 0);
    EXPECT_TRUE(loaded[0].instances.isEmpty());

    // an instance whose configurations fail to load is dropped, those before stay
    DAOProject::Meshes meshes{mesh("/f.stl", 0, 2)};
    // Just the second instance gets a configuration. With the pillar table gone, the first one
    // loads because it has none to read, and the second one fails.
    meshes[0].instances[1].supports.configurations.append(GridSupportConfiguration());
    ASSERT_EQ(DAOProject::SaveProject_Meshes(t.db(), meshes, 5, itemToKey, keyToItem), 0);
    ASSERT_TRUE(exec(t.db(), "DROP TABLE gridsupportpillars"));
    DAOProject::Meshes partial;
    DAOLog::Capture out;
    EXPECT_EQ(DAOProject::LoadProject_Meshes(t.db(), 5, &partial), -1);
    // The failure is handled differently at the two levels: the project load hands back no mesh at
    // all, while LoadInstances below keeps the one instance it had finished.
    EXPECT_TRUE(partial.isEmpty());
    EXPECT_EQ(out.text(), "LoadAllPillarsError\n");
    QVector<MeshInstanceRecord> instances;
    // The highest key belongs to the mesh file saved last, which is the one with the two
    // instances.
    EXPECT_EQ(DAOMeshInstance::LoadInstances(t.db(), scalar(t.db(), "SELECT max(PK) FROM meshconf").toLongLong(),
                                             instances),
              -1);
    EXPECT_EQ(instances.size(), 1);

    // a failing project link reports the statement alone
    ASSERT_TRUE(exec(t.db(), "CREATE TEMP TRIGGER refuse BEFORE INSERT ON mapslicerprojectmeshconf "
                             "BEGIN SELECT RAISE(ABORT, 'no link'); END"));
    DAOLog::Capture failure;
    DAOProject::Meshes refused{mesh("/g.stl", 7, 1)};
    EXPECT_EQ(DAOProject::SaveProject_Meshes(t.db(), refused, 6, itemToKey, keyToItem), -1);
    const QStringList lines = failure.text().split('\n');
    // Three line breaks give four pieces. The statement stands first, without a tag line in front
    // of it.
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0], "INSERT INTO mapslicerprojectmeshconf( FK_slicerproject, FK_meshconf) VALUES "
                        "(:FK_slicerproject, :FK_meshconf)");
    // The refused link also leaves no entry for the mesh's item, so the map does not lead to an
    // instance of a mesh that was not linked.
    EXPECT_EQ(itemToKey.count(item(7)), 0u);
}

TEST(ProjectCameras, FourCamerasRoundTripAndAppend)
{
    TestDatabase t("cameras");
    ASSERT_TRUE(t.ok);
    // The values include negative, very small and inexact decimal numbers, and some depend on i so
    // that cameras in the wrong order would show.
    DAOProject::Cameras cameras;
    const char* names[] = {"QOgreWidget_Cam", "Front_Cam", "Top_Cam", "Unknown Cam"};
    for (int i = 0; i < 4; ++i) {
        DAOProject::Camera c;
        c.Name = names[i];
        c.positionX = 1.5 * i;
        c.positionY = -2000.25;
        c.positionZ = 1e-7;
        c.lookAtX = 3;
        c.lookAtY = 4 + i;
        c.lookAtZ = 5;
        c.rotateW = 0.1;
        c.rotateX = 0.2;
        c.rotateY = -0.3;
        c.rotateZ = 0.4 * i;
        cameras.append(c);
    }
    ASSERT_EQ(DAOProject::SaveProject_Cameras(t.db(), cameras, 8), 0);
    // Saving an empty list succeeds and writes nothing, as the load for project 9 below shows.
    ASSERT_EQ(DAOProject::SaveProject_Cameras(t.db(), {}, 9), 0);
    DAOProject::Cameras loaded(1); // appended to
    ASSERT_EQ(DAOProject::LoadProject_Cameras(t.db(), 8, &loaded), 0);
    ASSERT_EQ(loaded.size(), 5);
    for (int i = 0; i < 4; ++i) {
        // The list held one camera before the load, so the camera saved at index i is found at i +
        // 1.
        const DAOProject::Camera& a = loaded[i + 1];
        const DAOProject::Camera& b = cameras[i];
        EXPECT_EQ(a.Name, b.Name);
        // These checks use plain equality without a tolerance, so 1e-7 and 0.1 must come back as
        // exactly the same values.
        EXPECT_EQ(a.positionX, b.positionX);
        EXPECT_EQ(a.positionY, b.positionY);
        EXPECT_EQ(a.positionZ, b.positionZ);
        EXPECT_EQ(a.lookAtX, b.lookAtX);
        EXPECT_EQ(a.lookAtY, b.lookAtY);
        EXPECT_EQ(a.lookAtZ, b.lookAtZ);
        EXPECT_EQ(a.rotateW, b.rotateW);
        EXPECT_EQ(a.rotateX, b.rotateX);
        EXPECT_EQ(a.rotateY, b.rotateY);
        EXPECT_EQ(a.rotateZ, b.rotateZ);
    }
    DAOProject::Cameras none;
    ASSERT_EQ(DAOProject::LoadProject_Cameras(t.db(), 9, &none), 0);
    EXPECT_TRUE(none.isEmpty());

    ASSERT_TRUE(exec(t.db(), "DROP TABLE projectcamera"));
    DAOLog::Capture out;
    EXPECT_EQ(DAOProject::SaveProject_Cameras(t.db(), cameras, 8), -1);
    EXPECT_EQ(DAOProject::LoadProject_Cameras(t.db(), 8, &none), -1);
    const QStringList lines = out.text().split('\n');
    // Each of the two failing calls writes three lines, and the split adds an empty piece after
    // the last line break: 2 * 3 + 1 = 7.
    ASSERT_EQ(lines.size(), 7);
    EXPECT_TRUE(lines[0].endsWith(":rotateZ) ")); // the insert's trailing blank
}

TEST(MeshConfigurationSets, EntriesWithNullProfilesAndSetsInOrder)
{
    TestDatabase t("mesh-configurations");
    ASSERT_TRUE(t.ok);
    MeshItemToInstanceKey instances{{item(1), 11}, {item(2), 12}, {item(3), 13}};
    qulonglong quick1 = 101, detailed1 = 201, detailed3 = 203;
    // The maps cover the possible combinations: item 1 has both profiles, item 2 is in neither
    // map, and item 3 has a null pointer for one and a value for the other. Item 9 has a profile
    // but no instance, so no entry is written for it.
    std::map<QTreeWidgetItem*, qulonglong*> quickMap{{item(1), &quick1}, {item(3), nullptr}, {item(9), &quick1}};
    std::map<QTreeWidgetItem*, qulonglong*> detailedMap{{item(1), &detailed1}, {item(3), &detailed3}};
    DAOLog::Capture out;
    ASSERT_EQ(DAOProject::SaveProject_ConfigurationsForMeshes(t.db(), instances, quickMap, detailedMap, 4), 0);
    // a missing item joins the map with a null pointer
    ASSERT_EQ(quickMap.count(item(2)), 1u);
    EXPECT_EQ(quickMap[item(2)], nullptr);
    EXPECT_EQ(detailedMap[item(2)], nullptr);
    // The two rows are those of items 2 and 3: an item missing from the map and an item with a
    // null pointer are stored alike, as NULL.
    EXPECT_EQ(scalar(t.db(), "SELECT count(*) FROM projectmapslicerconftomeshinstances WHERE FK_quickslicerconf IS NULL")
                  .toInt(),
              2);
    // a later set without entries
    ASSERT_EQ(DAOProject::SaveProject_ConfigurationsForMeshes(t.db(), {}, quickMap, detailedMap, 4), 0);
    // The set of project 5 has the same entries. It must not show up when project 4 is loaded, and
    // it must survive the delete further down.
    ASSERT_EQ(DAOProject::SaveProject_ConfigurationsForMeshes(t.db(), instances, quickMap, detailedMap, 5), 0);

    // The list starts with one element because the load appends. The set with entries is therefore
    // at index 1 and the empty one, saved later and with a higher key, at index 2.
    QVector<DAOProject::MeshConfiguration> sets(1);
    ASSERT_EQ(DAOProject::LoadProject_ConfigurationsForMeshes(t.db(), 4, &sets), 0);
    ASSERT_EQ(sets.size(), 3);
    EXPECT_LT(sets[1].key, sets[2].key);
    EXPECT_TRUE(sets[2].entries.isEmpty());
    const QVector<DAOProject::MeshConfigurationEntry>& e = sets[1].entries;
    ASSERT_EQ(e.size(), 3);
    // A NULL profile loads as a cleared flag and key 0. Code that reads an entry should look at
    // the flag first and use the key when it is set.
    struct Expected
    {
        qlonglong instance;
        bool hasQuick;
        qlonglong quick;
        bool hasDetailed;
        qlonglong detailed;
    } expected[] = {{11, true, 101, true, 201}, {12, false, 0, false, 0}, {13, false, 0, true, 203}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(e[i].meshInstanceKey, expected[i].instance);
        EXPECT_EQ(e[i].hasQuick, expected[i].hasQuick);
        EXPECT_EQ(e[i].quickProfileKey, expected[i].quick);
        EXPECT_EQ(e[i].hasDetailed, expected[i].hasDetailed);
        EXPECT_EQ(e[i].detailedProfileKey, expected[i].detailed);
    }

    // deleting a set removes its entries first, then the set; a missing set succeeds
    ASSERT_EQ(DAOProject::DeleteProject_ConfigurationForMeshes(t.db(), sets[1].key), 0);
    ASSERT_EQ(DAOProject::DeleteProject_ConfigurationForMeshes(t.db(), 999), 0);
    QVector<DAOProject::MeshConfiguration> left;
    ASSERT_EQ(DAOProject::LoadProject_ConfigurationsForMeshes(t.db(), 4, &left), 0);
    ASSERT_EQ(left.size(), 1);
    EXPECT_EQ(left[0].key, sets[2].key);
    // The set that is left in project 4 has no entries, so the three remaining rows are those of
    // project 5.
    EXPECT_EQ(scalar(t.db(), "SELECT count(*) FROM projectmapslicerconftomeshinstances").toInt(), 3);
    EXPECT_EQ(out.text(), "");
}

TEST(MeshConfigurationSets, FailuresWriteTheTagAndTheStatement)
{
    // Each case pairs a statement that breaks the database with the operation it should break and
    // the tag expected in the log. The operation is stored as a function, so that one loop can run
    // saves, loads and deletes alike.
    struct Case
    {
        const char* trigger; // a statement that makes the operation fail
        std::function<int(QSqlDatabase*)> run;
        QString tag;
    } cases[] = {
        {"CREATE TEMP TRIGGER f BEFORE INSERT ON projectconfmapslicerconftomeshinstances BEGIN SELECT RAISE(ABORT, 'x'); END",
         [](QSqlDatabase* db) {
             // The maps are named variables because the save adds missing items to them, so it
             // needs something it can modify.
             std::map<QTreeWidgetItem*, qulonglong*> q, d;
             return DAOProject::SaveProject_ConfigurationsForMeshes(db, {{item(1), 1}}, q, d, 1);
         },
         "SaveProject_ConfigurationsForMeshes"},
        {"CREATE TEMP TRIGGER f BEFORE INSERT ON projectmapslicerconftomeshinstances BEGIN SELECT RAISE(ABORT, 'x'); END",
         [](QSqlDatabase* db) {
             std::map<QTreeWidgetItem*, qulonglong*> q, d;
             return DAOProject::SaveProject_ConfigurationsForMeshes(db, {{item(1), 1}}, q, d, 1);
         },
         "SaveProject_ConfigurationsForMeshes"},
        {"DROP TABLE projectmapslicerconftomeshinstances",
         [](QSqlDatabase* db) {
             QVector<DAOProject::MeshConfiguration> sets;
             // Gives the load a set whose entries it has to read from the table that was dropped.
             exec(db, "INSERT INTO projectconfmapslicerconftomeshinstances(FK_slicerproject) VALUES (1)");
             const int r = DAOProject::LoadProject_ConfigurationsForMeshes(db, 1, &sets);
             // The 99 folds a second check into the result: the -1 expected below is reached when
             // the load failed and also left the list empty.
             return sets.isEmpty() ? r : 99;
         },
         "LoadProject_ConfigurationsForMeshes"},
        {"DROP TABLE projectmapslicerconftomeshinstances",
         [](QSqlDatabase* db) { return DAOProject::DeleteProject_ConfigurationForMeshes(db, 1); },
         "DeleteProject_ConfigurationForMeshes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trigger);
        // A new database for each case keeps a trigger or a dropped table from affecting the next
        // one, and lets the triggers share the name f.
        TestDatabase t("mesh-configurations-failure");
        ASSERT_TRUE(t.ok);
        ASSERT_TRUE(exec(t.db(), c.trigger));
        DAOLog::Capture out;
        EXPECT_EQ(c.run(t.db()), -1);
        const QStringList lines = out.text().split('\n');
        // Four line breaks give five pieces, one more than for a failure that logs the statement
        // alone, because the tag takes the first line.
        ASSERT_EQ(lines.size(), 5);
        EXPECT_EQ(lines[0], c.tag);
    }
}

TEST(ProjectPlateStore, ASavedPlateHandsBackTheKeysOfItsSupportGrids)
{
    struct Case {
        const char* what;
        bool loadedFirst; // the grid came from an earlier save of the project
    };
    const Case cases[] = {{"a grid made on the plate", false}, {"a grid loaded from an earlier save", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestDatabase t("plate-grid-keys");
        ASSERT_TRUE(t.ok);
        DAOProject::Meshes meshes{mesh("/s.stl", 0, 1)};
        GridSupportConfiguration grid;
        grid.Name = "first";
        grid.pillars.append(DAOGridSupportPillarData());
        meshes[0].instances[0].supports.configurations.append(grid);
        MeshItemToInstanceKey itemToKey;
        InstanceKeyToMeshItem keyToItem;
        DAOLog::Capture out;
        // In this case the grid already carries the key of its row under project 1. Saving it
        // under project 2 must write a new row and replace that key in the record.
        if (c.loadedFirst) {
            ASSERT_EQ(DAOProject::SaveProject_Meshes(t.db(), meshes, 1, itemToKey, keyToItem), 0);
            DAOProject::Meshes loaded;
            ASSERT_EQ(DAOProject::LoadProject_Meshes(t.db(), 1, &loaded), 0);
            meshes = loaded;
        }
        ASSERT_EQ(DAOProject::SaveProject_Meshes(t.db(), meshes, 2, itemToKey, keyToItem), 0);
        // Keys grow with each insert into this table, so the highest one belongs to the row
        // written by the save just above.
        const qlonglong newest = scalar(t.db(), "SELECT max(PK) FROM gridsupportconf").toLongLong();
        GridSupportConfiguration& saved = meshes[0].instances[0].supports.configurations[0];
        EXPECT_EQ(saved.PK, newest);
        EXPECT_EQ(meshes[0].instances[0].supports.meshInstanceKey,
                  scalar(t.db(), "SELECT max(PK) FROM meshinstance").toLongLong());

        // the support dialog's update after the save edits the row just written
        saved.Name = "renamed";
        // The update finds its row through the PK in the record. If the save had left the older
        // key there, this would rename the grid of project 1 and leave the new row unchanged.
        ASSERT_EQ(DAOGridSupport::Update(t.db(), saved), 0);
        EXPECT_EQ(scalar(t.db(), QString("SELECT Name FROM gridsupportconf WHERE PK = %1").arg(newest)).toString(),
                  "renamed");
        // In the second case there are two grids, both saved as "first". A count of one shows that
        // the update changed the new row and no other.
        EXPECT_EQ(scalar(t.db(), "SELECT count(*) FROM gridsupportconf WHERE Name = 'renamed'").toInt(), 1);
    }
}
