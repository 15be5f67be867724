// A project's plate saved and loaded as the project dialog does it: meshes with instances and
// support grids, groups in the mesh tree, cameras and per-mesh configuration sets.
#include <gtest/gtest.h>

#include <QApplication>
#include <QStringList>
#include <QTreeWidget>
#include <QTreeWidgetItem>

#include "store/DAOGroup.h"
#include "store/DAOLog.h"
#include "store/DAOProject.h"
#include "tests/store/StoreFixtures.h"

using namespace storetest;

namespace {

// The group store tells tree items apart by their type number, so these two values must agree with
// the ones it tests for. Items of type 1 stand for mesh files in a later test.
constexpr int MeshType = 2;
constexpr int GroupType = 3;

// Widgets cannot be created without a QApplication. An environment builds it once before the first
// test and removes it after the last, so the tests in this program can share it.
class QtApplication : public ::testing::Environment
{
public:
    void SetUp() override
    {
        // QApplication keeps a reference to argc and uses argv for as long as it lives. Locals on
        // the stack would dangle once SetUp returns, hence the statics.
        static int argc = 1;
        static char name[] = "test_store_forms";
        static char* argv[] = {name, nullptr};
        // If an application already exists, app stays null, and the delete in TearDown then does
        // nothing to the one that belongs to someone else.
        if (!QApplication::instance())
            app = new QApplication(argc, argv);
    }
    void TearDown() override { delete app; }

private:
    QApplication* app = nullptr;
};

// The initializer runs before main, so the environment is known when the tests start. GoogleTest
// takes ownership of the pointer, so it must not be deleted here.
const auto* const registered = ::testing::AddGlobalTestEnvironment(new QtApplication);

// The tree as text, pre-order: "<depth><G|M>:<name>".
void describe(QTreeWidgetItem* item, int depth, QStringList& out)
{
    // Whatever is not a group is written as "M", including mesh file items of type 1.
    out << QString("%1%2:%3").arg(depth).arg(item->type() == GroupType ? "G" : "M").arg(item->text(0));
    for (int i = 0; i < item->childCount(); ++i)
        describe(item->child(i), depth + 1, out);
}

// Top-level items have depth 0. A group "outer" holding mesh "a" gives "0G:outer" and then "1M:a",
// so one list comparison checks order, nesting and names together.
QStringList describe(QTreeWidget& tree)
{
    QStringList out;
    for (int i = 0; i < tree.topLevelItemCount(); ++i)
        describe(tree.topLevelItem(i), 0, out);
    return out;
}

// Passing the tree as parent appends the item at the top level and gives the tree ownership of it.
QTreeWidgetItem* meshItem(QTreeWidget& tree, const QString& name)
{
    return new QTreeWidgetItem(&tree, QStringList{name}, MeshType);
}

QTreeWidgetItem* group(QTreeWidgetItem* parent, const QString& name)
{
    return new QTreeWidgetItem(parent, QStringList{name}, GroupType);
}

// What the viewer's mesh load does: one top-level mesh item per loaded instance, named by
// its material, entered into the item map.
void rebuildMeshItems(QTreeWidget& tree, const DAOProject::Meshes& meshes, InstanceKeyToMeshItem& keyToItem)
{
    // The items come out flat, in mesh and then instance order. Loading the groups afterwards
    // moves them into place, and it finds them through the keys entered here.
    for (const DAOProject::Mesh& m : meshes)
        for (const MeshInstanceRecord& r : m.instances)
            keyToItem[static_cast<qulonglong>(r.key)] = meshItem(tree, r.MaterialName);
}

// The second mesh item argument travels as an integer in the record. The mesh save uses it to
// connect each item with the key of its new row.
MeshInstanceRecord instance(const QString& name, QTreeWidgetItem* item, double x)
{
    MeshInstanceRecord r;
    r.TranslationX = x;
    r.TranslationY = x / 2;
    r.TranslationZ = 0;
    r.ScaleX = r.ScaleY = r.ScaleZ = 1.25;
    // 0.8 and 0.6 form a unit rotation, since 0.64 + 0.36 = 1. The values are compared exactly
    // after the load, so they must be stored without losing digits.
    r.RotationW = 0.8;
    r.RotationZ = 0.6;
    r.MaterialName = name;
    r.meshItem = reinterpret_cast<quintptr>(item);
    return r;
}

} // namespace

// The steps build on each other. The project row gives the key for the rest, the mesh save fills
// the two maps, and the groups and configuration sets then need those maps to name the instances.
TEST(PlateRoundTrip, AWholePlateComesBackTheSame)
{
    TestDatabase t("plate-roundtrip");
    ASSERT_TRUE(t.ok);
    QTreeWidget tree;
    // outer group of two meshes and an inner group with one mesh; one mesh at the top
    QTreeWidgetItem* top = meshItem(tree, "top");
    auto* outer = new QTreeWidgetItem(&tree, QStringList{"outer"}, GroupType);
    QTreeWidgetItem* a = new QTreeWidgetItem(outer, QStringList{"a"}, MeshType);
    QTreeWidgetItem* b = new QTreeWidgetItem(outer, QStringList{"b"}, MeshType);
    // Within a group the load puts the meshes first and the inner groups after them, so the plate
    // is built in that order.
    QTreeWidgetItem* inner = group(outer, "inner");
    QTreeWidgetItem* c = new QTreeWidgetItem(inner, QStringList{"c"}, MeshType);
    // A group without contents has no links to meshes, yet it must come back as well.
    group(inner, "deepest");
    (void)top;
    const QStringList plate = describe(tree);

    DAOProject::Meshes meshes(2);
    meshes[0].pathname = "/plate/one.stl";
    meshes[0].filename = "one.stl";
    meshes[0].sha1 = "11aa";
    meshes[0].filesize = 684;
    meshes[0].instances = {instance("a", a, 100), instance("b", b, 200)};
    meshes[1].pathname = "/plate/two.stl";
    meshes[1].filename = "two.stl";
    meshes[1].sha1 = "22bb";
    meshes[1].filesize = 1284;
    // This mesh lists "c" before "top", while the tree has "top" first, so the tree order cannot
    // simply be copied from the instance order.
    meshes[1].instances = {instance("c", c, 300), instance("top", top, -40)};
    // One configuration keeps its defaults and has no pillars; the other sets both flags and has
    // two pillars. A load that mixed up the two, or dropped the empty one, would show.
    GridSupportConfiguration plain;
    plain.Name = "plain";
    GridSupportConfiguration pillars;
    pillars.Name = "pillars";
    pillars.isDefault = true;
    pillars.showReverseSupportsSurfaces = true;
    // The pillars differ in start, end, enabled flag and index, so swapping them or losing the
    // disabled one fails a comparison below.
    pillars.pillars = {{1, 2, 0, 800, true, 0}, {1, 2, 900, 1500, false, 1}};
    meshes[0].instances[1].supports.configurations = {plain, pillars};

    DAOProject::Cameras cameras;
    for (const char* name : {"QOgreWidget_Cam", "Front_Cam", "Top_Cam", "Side_Cam"}) {
        DAOProject::Camera cam;
        cam.Name = name;
        cam.positionZ = 2000;
        // The size is read before the append, so the cameras get 0, 1, 2 and 3. The load is later
        // checked against these numbers to prove that the order was kept.
        cam.lookAtX = cameras.size();
        cameras.append(cam);
    }

    DAOLog::Capture out;
    qulonglong project = 0;
    QString date;
    ASSERT_EQ(DAOProject::saveProject_slicerproject(t.db(), "plate", "", "", &project, &date), 0);
    MeshItemToInstanceKey itemToKey;
    InstanceKeyToMeshItem keyToItem;
    // Both maps go in empty and are filled here: item to key for the later saves, key to item for
    // the checks at the end of the test.
    ASSERT_EQ(DAOProject::SaveProject_Meshes(t.db(), meshes, project, itemToKey, keyToItem), 0);
    ASSERT_EQ(DAOGroup::Save_Group(t.db(), project, &tree, itemToKey), 0);
    ASSERT_EQ(DAOProject::SaveProject_Cameras(t.db(), cameras, project), 0);
    // Distinct numbers show which profile ended up where. They are stored as plain keys, and no
    // profile is saved in this test.
    qulonglong quickA = 31, detailedA = 41, detailedC = 43;
    std::map<QTreeWidgetItem*, qulonglong*> quickMap{{a, &quickA}};
    std::map<QTreeWidgetItem*, qulonglong*> detailedMap{{a, &detailedA}, {c, &detailedC}};
    // The call is repeated on purpose: each one adds a new set and leaves the earlier one alone.
    // The load must therefore return two sets.
    ASSERT_EQ(DAOProject::SaveProject_ConfigurationsForMeshes(t.db(), itemToKey, quickMap, detailedMap, project), 0);
    ASSERT_EQ(DAOProject::SaveProject_ConfigurationsForMeshes(t.db(), itemToKey, quickMap, detailedMap, project), 0);

    // load into a fresh tree
    QTreeWidget fresh;
    DAOProject::Meshes loaded;
    ASSERT_EQ(DAOProject::LoadProject_Meshes(t.db(), project, &loaded), 0);
    InstanceKeyToMeshItem loadedItems;
    // The items must exist before the groups are loaded, because that load moves existing items
    // and does not create meshes.
    rebuildMeshItems(fresh, loaded, loadedItems);
    ASSERT_EQ(DAOGroup::Load(t.db(), project, &fresh, loadedItems), 0);
    DAOProject::Cameras loadedCameras;
    ASSERT_EQ(DAOProject::LoadProject_Cameras(t.db(), project, &loadedCameras), 0);
    QVector<DAOProject::MeshConfiguration> sets;
    ASSERT_EQ(DAOProject::LoadProject_ConfigurationsForMeshes(t.db(), project, &sets), 0);
    EXPECT_EQ(out.text(), "");

    // groups with their meshes in link order, inner groups under their group
    EXPECT_EQ(describe(fresh), plate);

    ASSERT_EQ(loaded.size(), 2);
    for (int m = 0; m < 2; ++m) {
        SCOPED_TRACE(m);
        EXPECT_EQ(loaded[m].pathname, meshes[m].pathname);
        EXPECT_EQ(loaded[m].filename, meshes[m].filename);
        EXPECT_EQ(loaded[m].sha1, meshes[m].sha1);
        EXPECT_EQ(loaded[m].filesize, meshes[m].filesize);
        ASSERT_EQ(loaded[m].instances.size(), 2);
        for (int i = 0; i < 2; ++i) {
            const MeshInstanceRecord& l = loaded[m].instances[i];
            const MeshInstanceRecord& s = meshes[m].instances[i];
            EXPECT_EQ(l.MaterialName, s.MaterialName);
            EXPECT_EQ(l.TranslationX, s.TranslationX);
            EXPECT_EQ(l.TranslationY, s.TranslationY);
            EXPECT_EQ(l.ScaleY, s.ScaleY);
            EXPECT_EQ(l.RotationW, s.RotationW);
            EXPECT_EQ(l.RotationZ, s.RotationZ);
            // the item map of the save names this instance's item
            EXPECT_EQ(keyToItem[static_cast<qulonglong>(l.key)], reinterpret_cast<QTreeWidgetItem*>(s.meshItem));
            // The sizes are asserted before indexing, so a lost configuration ends the test here
            // and does not read past the end of a list.
            ASSERT_EQ(l.supports.configurations.size(), s.supports.configurations.size());
            for (int k = 0; k < l.supports.configurations.size(); ++k) {
                const GridSupportConfiguration& lc = l.supports.configurations[k];
                const GridSupportConfiguration& sc = s.supports.configurations[k];
                EXPECT_EQ(lc.Name, sc.Name);
                EXPECT_EQ(lc.isDefault, sc.isDefault);
                EXPECT_EQ(lc.showReverseSupportsSurfaces, sc.showReverseSupportsSurfaces);
                ASSERT_EQ(lc.pillars.size(), sc.pillars.size());
                for (int p = 0; p < lc.pillars.size(); ++p) {
                    EXPECT_EQ(lc.pillars[p].startZ, sc.pillars[p].startZ);
                    EXPECT_EQ(lc.pillars[p].endZ, sc.pillars[p].endZ);
                    EXPECT_EQ(lc.pillars[p].enabled, sc.pillars[p].enabled);
                    EXPECT_EQ(lc.pillars[p].pillarIndex, sc.pillars[p].pillarIndex);
                }
            }
        }
    }

    ASSERT_EQ(loadedCameras.size(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(loadedCameras[i].Name, cameras[i].Name);
        EXPECT_EQ(loadedCameras[i].positionZ, 2000);
        EXPECT_EQ(loadedCameras[i].lookAtX, i);
    }

    ASSERT_EQ(sets.size(), 2);
    for (const DAOProject::MeshConfiguration& set : sets) {
        // A set has an entry for each of the four instances, including "b" and "top", which have
        // no profile at all. Theirs carry false flags and key 0.
        ASSERT_EQ(set.entries.size(), 4);
        for (const DAOProject::MeshConfigurationEntry& e : set.entries) {
            // The saved item is looked up by instance key, so the expected values do not depend on
            // the order of the entries. For "c" that means no quick profile and detailed key 43.
            QTreeWidgetItem* saved = keyToItem[static_cast<qulonglong>(e.meshInstanceKey)];
            EXPECT_EQ(e.hasQuick, saved == a);
            EXPECT_EQ(e.quickProfileKey, saved == a ? 31 : 0);
            EXPECT_EQ(e.hasDetailed, saved == a || saved == c);
            EXPECT_EQ(e.detailedProfileKey, saved == a ? 41 : saved == c ? 43 : 0);
        }
    }
}

TEST(GroupStore, SaveWritesGroupsBeforeTheirContents)
{
    TestDatabase t("groups-save");
    ASSERT_TRUE(t.ok);
    QTreeWidget tree;
    // no group items, or no items at all: nothing written
    MeshItemToInstanceKey empty;
    ASSERT_EQ(DAOGroup::Save_Group(t.db(), 1, &tree, empty), 0);
    // A mesh outside a group leaves no trace in the group tables; its place at the top level
    // follows from having no link.
    QTreeWidgetItem* lone = meshItem(tree, "lone");
    MeshItemToInstanceKey keys{{lone, 5}};
    ASSERT_EQ(DAOGroup::Save_Group(t.db(), 1, &tree, keys), 0);
    EXPECT_EQ(scalar(t.db(), "SELECT count(*) FROM mapgroupmeshinstance").toInt(), 0);

    auto* outer = new QTreeWidgetItem(&tree, QStringList{"outer"}, GroupType);
    QTreeWidgetItem* m1 = new QTreeWidgetItem(outer, QStringList{"m1"}, MeshType);
    // This mesh is deliberately missing from the key map.
    QTreeWidgetItem* unknown = new QTreeWidgetItem(outer, QStringList{"unknown"}, MeshType);
    QTreeWidgetItem* inner = group(outer, "inner");
    // Type 0 is neither mesh nor group, so this item must produce no link.
    new QTreeWidgetItem(inner, QStringList{"other type"}, 0);
    keys[m1] = 6;
    DAOLog::Capture out;
    ASSERT_EQ(DAOGroup::Save_Group(t.db(), 2, &tree, keys), 0);
    EXPECT_EQ(keys.count(unknown), 1u); // linked with key 0 and added to the map
    EXPECT_EQ(keys[unknown], 0u);
    // Group keys start at 1, so the two saves before this one wrote no group. "inner" refers to
    // parent 1, which requires the outer row to be inserted first. ifnull is needed because a NULL
    // parent would make the joined text NULL, and group_concat skips NULLs.
    EXPECT_EQ(scalar(t.db(), "SELECT group_concat(PK || ':' || name || ':' || ifnull(fk_parent, 'null'), ',') "
                             "FROM mapslicerprojectgroup WHERE FK_slicerproject = 2")
                  .toString(),
              "1:outer:null,2:inner:1");
    EXPECT_EQ(scalar(t.db(), "SELECT group_concat(FK_group || ':' || FK_meshinstance, ',') FROM mapgroupmeshinstance")
                  .toString(),
              "1:6,1:0");
    // A null tree is reported through the return value alone; nothing is logged.
    EXPECT_EQ(DAOGroup::Save_Group(t.db(), 2, nullptr, keys), -1);
    EXPECT_EQ(out.text(), "");
}

TEST(GroupStore, FailingInsertsStopTheSave)
{
    struct Case
    {
        const char* table;
        QString tag;
    } cases[] = {{"mapslicerprojectgroup", "Save"}, {"mapgroupmeshinstance", "SaveMeshInstance"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        TestDatabase t("groups-save-failure");
        ASSERT_TRUE(t.ok);
        // The trigger makes each insert into the chosen table fail while the other table keeps
        // working, so the two insert steps can be made to fail separately.
        ASSERT_TRUE(exec(t.db(), QString("CREATE TEMP TRIGGER f BEFORE INSERT ON %1 BEGIN SELECT RAISE(ABORT, 'x'); END")
                                     .arg(c.table)));
        QTreeWidget tree;
        auto* g = new QTreeWidgetItem(&tree, QStringList{"g"}, GroupType);
        QTreeWidgetItem* m = new QTreeWidgetItem(g, QStringList{"m"}, MeshType);
        // A second group shows whether the save goes on after the failure.
        new QTreeWidgetItem(&tree, QStringList{"second"}, GroupType);
        MeshItemToInstanceKey keys{{m, 3}};
        DAOLog::Capture out;
        EXPECT_EQ(DAOGroup::Save_Group(t.db(), 1, &tree, keys), -1);
        const QStringList lines = out.text().split('\n');
        // Five pieces mean four line breaks in the log. The first line names the step that failed.
        ASSERT_EQ(lines.size(), 5);
        EXPECT_EQ(lines[0], c.tag);
        // The count is 0 when the group insert fails and 1 when the link insert fails. Two would
        // mean that the save had moved on to "second".
        EXPECT_LE(scalar(t.db(), "SELECT count(*) FROM mapslicerprojectgroup").toInt(), 1);
    }
}

// The viewer keeps instances under their mesh file's item: a group takes the file's item, once.
TEST(GroupStore, LoadMovesAnInstancesMeshFileItem)
{
    TestDatabase t("groups-load-files");
    ASSERT_TRUE(t.ok);
    ASSERT_TRUE(exec(t.db(), "INSERT INTO mapslicerprojectgroup(PK, FK_slicerproject, name, fk_parent) VALUES "
                             "(1, 7, 'group', NULL)"));
    // Both instances belong to the same file item, so the second link asks for an item that has
    // already been moved.
    ASSERT_TRUE(exec(t.db(), "INSERT INTO mapgroupmeshinstance(PK, FK_group, FK_meshinstance) VALUES "
                             "(10, 1, 21), (11, 1, 22)"));
    QTreeWidget tree;
    auto* grouped = new QTreeWidgetItem(&tree, QStringList{"grouped.stl"}, 1);
    auto* alone = new QTreeWidgetItem(&tree, QStringList{"alone.stl"}, 1);
    InstanceKeyToMeshItem items;
    // The instances hang under their file items here, not at the top level as in the round trip,
    // and that decides what the load moves.
    items[21] = new QTreeWidgetItem(grouped, QStringList{"i21"}, MeshType);
    items[22] = new QTreeWidgetItem(grouped, QStringList{"i22"}, MeshType);
    items[23] = new QTreeWidgetItem(alone, QStringList{"i23"}, MeshType);
    ASSERT_EQ(DAOGroup::Load(t.db(), 7, &tree, items), 0);
    // The file item moves with both its children and appears once. "alone.stl" has no link and
    // stays in front, since the new group is appended at the end.
    EXPECT_EQ(describe(tree),
              (QStringList{"0M:alone.stl", "1M:i23", "0G:group", "1M:grouped.stl", "2M:i21", "2M:i22"}));
}

TEST(GroupStore, LoadMovesMeshesInLinkOrderAndReportsUnknownInstances)
{
    TestDatabase t("groups-load");
    ASSERT_TRUE(t.ok);
    // groups 1 and 2 at the top, 3 empty at the top, 4 inside 1; another project's group 5
    ASSERT_TRUE(exec(t.db(), "INSERT INTO mapslicerprojectgroup(PK, FK_slicerproject, name, fk_parent) VALUES "
                             "(2, 7, 'second', NULL), (1, 7, 'first', NULL), (3, 7, 'empty', NULL), "
                             "(4, 7, 'inside', 1), (5, 8, 'elsewhere', NULL)"));
    // links: mesh 12 before 11 in group 1 (link order, not key order), 11 also in group 2,
    // an unknown instance 99, mesh 13 in the inner group
    ASSERT_TRUE(exec(t.db(), "INSERT INTO mapgroupmeshinstance(PK, FK_group, FK_meshinstance) VALUES "
                             "(10, 1, 12), (11, 1, 99), (12, 1, 11), (13, 2, 11), (14, 4, 13)"));
    QTreeWidget tree;
    InstanceKeyToMeshItem items;
    // m14 has no link and must remain at the top level.
    for (int k : {11, 12, 13, 14})
        items[k] = meshItem(tree, QString("m%1").arg(k));
    DAOLog::Capture out;
    ASSERT_EQ(DAOGroup::Load(t.db(), 7, &tree, items), 0);
    // The unknown instance 99 costs one message. The load skips it and still returns 0, and m11,
    // linked after it, is placed as usual.
    EXPECT_EQ(out.text(), "LoadError null son\n");
    // m11 is linked to groups 1 and 2 but stays in the first, which leaves "second" empty. Groups
    // follow their keys, not the order of the insert, and the group of project 8 does not appear.
    EXPECT_EQ(describe(tree), (QStringList{"0M:m14", "0G:first", "1M:m12", "1M:m11", "1G:inside", "2M:m13",
                                           "0G:second", "0G:empty"}));
    for (int i = 0; i < tree.topLevelItemCount(); ++i) {
        if (tree.topLevelItem(i)->type() == GroupType) {
            EXPECT_TRUE(tree.topLevelItem(i)->isExpanded());
        }
    }
    // The lookup of the unknown key adds it to the caller's map with a null item, so the map may
    // grow during a load.
    EXPECT_EQ(items.count(99), 1u);
    EXPECT_EQ(items[99], nullptr);
    EXPECT_EQ(DAOGroup::Load(t.db(), 7, nullptr, items), -1);

    // Without the link table the groups can still be read, so the failure comes after the first
    // group has been created.
    ASSERT_TRUE(exec(t.db(), "DROP TABLE mapgroupmeshinstance"));
    QTreeWidget other;
    DAOLog::Capture failure;
    EXPECT_EQ(DAOGroup::Load(t.db(), 7, &other, items), -1);
    EXPECT_EQ(failure.text(), "LoadError\n");
    EXPECT_EQ(other.topLevelItemCount(), 1); // the group made before the failure stays
}
