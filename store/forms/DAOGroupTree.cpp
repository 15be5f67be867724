// The group store's walks over the plate viewer's mesh tree.
#include "store/DAOGroup.h"

#include "store/DAOKey.h"
#include "store/DAOLog.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QTreeWidget>
#include <QTreeWidgetItem>
#include <QVariant>

namespace {

// Saves a tree of groups and meshes as rows and rebuilds the grouping from them. Saving walks the
// tree depth first, writing a row for a group before the rows that refer to its key. Loading
// starts from the groups without a parent and, for each one, moves its linked meshes in and then
// descends into its inner groups. The mesh items must already be in the tree and in the
// key-to-item map when loading starts, since loading creates group items only.
constexpr int MeshFileItemType = 1;
constexpr int MeshItemType = 2;
constexpr int GroupItemType = 3;

// Moves the group's linked meshes from the top level into it, in link order. An instance
// item under its mesh file item moves with that item, as the viewer groups them.
int attachMeshes(QSqlDatabase* db, QTreeWidget* tree, QTreeWidgetItem* group, qlonglong groupKey,
                 std::map<qulonglong, QTreeWidgetItem*>& itemMap)
{
    QSqlQuery links(*db);
    links.prepare(QStringLiteral("SELECT FK_meshinstance from mapgroupmeshinstance WHERE FK_group = :fk_group "
                                 "ORDER BY PK ASC"));
    links.bindValue(QStringLiteral(":fk_group"), DAOKey::bind(groupKey));
    if (!links.exec()) {
        DAOLog::line(QStringLiteral("LoadError"));
        return -1;
    }
    while (links.next()) {
        // An unknown key makes operator[] insert a null entry, so the test below catches both a
        // missing and a null item. Such a link is logged and skipped, and the load goes on.
        QTreeWidgetItem* mesh = itemMap[static_cast<qulonglong>(links.value(0).toLongLong())];
        if (!mesh) {
            DAOLog::line(QStringLiteral("LoadError null son"));
            continue;
        }
        QTreeWidgetItem* moved = mesh;
        if (mesh->parent() != nullptr && mesh->parent()->type() == MeshFileItemType)
            moved = mesh->parent();
        // The index is -1 once the item has left the top level. If a mesh file item holds
        // instances A and B, both linked here, A's link moves the file item with both, and B's
        // link then finds -1 and changes nothing.
        const int i = tree->indexOfTopLevelItem(moved);
        if (i >= 0) {
            // Taking the item out doesn't delete it, and it has to come first: addChild ignores an
            // item that still belongs to a tree or parent. The group owns it afterwards.
            tree->takeTopLevelItem(i);
            group->addChild(moved);
        }
    }
    return 0;
}

// The inner groups of one group, recursively, each after the meshes of its parent.
int loadInnerGroups(QSqlDatabase* db, qulonglong projectKey, QTreeWidget* tree, QTreeWidgetItem* parent,
                    qlonglong parentKey, std::map<qulonglong, QTreeWidgetItem*>& itemMap)
{
    QSqlQuery q(*db);
    q.prepare(QStringLiteral("SELECT name, PK FROM mapslicerprojectgroup WHERE fk_parent = :fk_parent "
                             "AND FK_slicerproject = :pk_project ORDER BY PK ASC"));
    q.bindValue(QStringLiteral(":fk_parent"), DAOKey::bind(parentKey));
    q.bindValue(QStringLiteral(":pk_project"), DAOKey::bind(static_cast<qlonglong>(projectKey)));
    if (!q.exec()) {
        DAOLog::line(QStringLiteral("LoadError"));
        return -1;
    }
    while (q.next()) {
        const qlonglong key = q.value(1).toLongLong();
        // Constructing the item with a parent appends it there, so query order becomes sibling
        // order and the tree owns the item.
        auto* group = new QTreeWidgetItem(parent, QStringList{q.value(0).toString()}, GroupItemType);
        group->setExpanded(true);
        if (attachMeshes(db, tree, group, key, itemMap) != 0
            || loadInnerGroups(db, projectKey, tree, group, key, itemMap) != 0)
            return -1;
    }
    return 0;
}

} // namespace

int DAOGroup::Save_Group(QSqlDatabase* db, qulonglong projectKey, QTreeWidget* meshTree,
                         std::map<QTreeWidgetItem*, qulonglong>& instanceMap)
{
    if (!meshTree)
        return -1;
    for (int i = 0; i < meshTree->topLevelItemCount(); ++i) {
        // The null parent key marks a top-level group, which Load finds again through fk_parent IS
        // NULL.
        const int r = Save_Group_rec(db, projectKey, meshTree->topLevelItem(i), nullptr, instanceMap);
        if (r != 0)
            return r;
    }
    return 0;
}

int DAOGroup::Save_Group_rec(QSqlDatabase* db, qulonglong projectKey, QTreeWidgetItem* item,
                             const qulonglong* parentGroupKey, std::map<QTreeWidgetItem*, qulonglong>& instanceMap)
{
    qulonglong groupKey = 0;
    // Items other than groups hand their own parent key down, so an instance below a mesh file
    // item is linked to the group around that file item.
    const qulonglong* childrenParent = parentGroupKey;
    if (item->type() == GroupItemType) {
        DAOGroupData group;
        group.name = item->data(0, Qt::DisplayRole).toString();
        group.parentGroupKey = parentGroupKey;
        const int r = Save(db, projectKey, group, &groupKey);
        if (r != 0)
            return r;
        // Points at this call's local, which stays valid because the children are saved before the
        // call returns.
        childrenParent = &groupKey;
    } else if (item->type() == MeshItemType && parentGroupKey) {
        // Reached only inside a group. A mesh outside any group gets no link row, so loading
        // leaves it where it is.
        DAOGroupMeshInstanceData link;
        link.groupKey = *parentGroupKey;
        link.meshInstanceKey = instanceMap[item];
        const int r = SaveMeshInstance(db, link);
        if (r != 0)
            return r;
    }
    for (int i = 0; i < item->childCount(); ++i) {
        const int r = Save_Group_rec(db, projectKey, item->child(i), childrenParent, instanceMap);
        if (r != 0)
            return r;
    }
    return 0;
}

int DAOGroup::Load(QSqlDatabase* db, qulonglong projectKey, QTreeWidget* meshTree,
                   std::map<qulonglong, QTreeWidgetItem*>& itemMap)
{
    if (!meshTree)
        return -1;
    QSqlQuery q(*db);
    q.prepare(QStringLiteral("SELECT name, PK FROM mapslicerprojectgroup  WHERE fk_parent IS NULL AND "
                             "FK_slicerproject = :pk_project ORDER BY PK ASC"));
    q.bindValue(QStringLiteral(":pk_project"), DAOKey::bind(static_cast<qlonglong>(projectKey)));
    if (!q.exec()) {
        DAOLog::line(QStringLiteral("LoadError"));
        return -1;
    }
    while (q.next()) {
        const qlonglong key = q.value(1).toLongLong();
        auto* group = new QTreeWidgetItem(meshTree, QStringList{q.value(0).toString()}, GroupItemType);
        group->setExpanded(true);
        // Meshes go in before inner groups, and a failure in either ends the load, with the items
        // built so far left in the tree.
        if (attachMeshes(db, meshTree, group, key, itemMap) != 0
            || loadInnerGroups(db, projectKey, meshTree, group, key, itemMap) != 0)
            return -1;
    }
    return 0;
}
