#pragma once

#include <QString>
#include <QtGlobal>

#include <map>

class QSqlDatabase;
class QTreeWidget;
class QTreeWidgetItem;

// One mapslicerprojectgroup row to insert; parentGroupKey null for a top-level group.
class DAOGroupData
{
public:
    QString name;
    const qulonglong* parentGroupKey = nullptr;
};

// One mapgroupmeshinstance row.
class DAOGroupMeshInstanceData
{
public:
    qulonglong groupKey = 0;
    qulonglong meshInstanceKey = 0;
};

// Mesh groups of a project's plate. In the mesh tree, items of type 2 are meshes and items of
// type 3 groups (column 0 the name). The tree operations are built into the GUI library.
class DAOGroup
{
public:
    // Pre-order over the whole tree: each group, then the links of its meshes, then its
    // inner groups. A mesh missing from the map is linked with key 0 (and added to it).
    static int Save_Group(QSqlDatabase* db, qulonglong projectKey, QTreeWidget* meshTree,
                          std::map<QTreeWidgetItem*, qulonglong>& instanceMap);
    static int Save_Group_rec(QSqlDatabase* db, qulonglong projectKey, QTreeWidgetItem* item,
                              const qulonglong* parentGroupKey, std::map<QTreeWidgetItem*, qulonglong>& instanceMap);
    static int Save(QSqlDatabase* db, qulonglong projectKey, const DAOGroupData& group, qulonglong* newGroupKey);
    static int SaveMeshInstance(QSqlDatabase* db, const DAOGroupMeshInstanceData& link);

    // Rebuilds the groups after the meshes were loaded at the top level: top-level groups
    // in ascending key appended to the top level, each inner group (ascending key) under its
    // group, and each linked mesh moved from the top level into its group in link order.
    static int Load(QSqlDatabase* db, qulonglong projectKey, QTreeWidget* meshTree,
                    std::map<qulonglong, QTreeWidgetItem*>& itemMap);
};
