#pragma once

#include "store/DAOMeshConf.h"
#include "store/DAOMeshInstance.h"

#include <QString>
#include <QVector>
#include <QtGlobal>

#include <map>

class QSqlDatabase;
class QTableWidgetItem;
class QTreeWidget;
class QTreeWidgetItem;

// Projects and what hangs under them. Stateless; every operation runs on the caller's
// connection, returns 0 or -1 and reports failures in the log. The operations that
// fill tree or table widgets are built into the GUI library.
class DAOProject
{
public:
    // One listed profile link: brand, printer name, printer key, configuration name,
    // configuration key, profile name, profile description, profile key. The caller owns
    // the cells.
    using ProfileRow = QVector<QTableWidgetItem*>;
    using ProfileRows = QVector<ProfileRow>;

    // One mesh file of a project with its instances.
    class Mesh : public MeshConfRecord
    {
    public:
        QVector<MeshInstanceRecord> instances;
    };
    using Meshes = QVector<Mesh>;

    // One named camera of the plate viewer, in scene units.
    class Camera
    {
    public:
        QString Name;
        double positionX = 0.0, positionY = 0.0, positionZ = 0.0;
        double lookAtX = 0.0, lookAtY = 0.0, lookAtZ = 0.0;
        double rotateW = 1.0, rotateX = 0.0, rotateY = 0.0, rotateZ = 0.0;
    };
    using Cameras = QVector<Camera>;

    // One entry of a per-mesh configuration set; a key whose flag is false reads 0.
    class MeshConfigurationEntry
    {
    public:
        bool hasQuick = false;
        qlonglong quickProfileKey = 0;
        bool hasDetailed = false;
        qlonglong detailedProfileKey = 0;
        qlonglong meshInstanceKey = 0;
    };
    // One set: for each mesh instance of the plate, its own quick and detailed profiles.
    class MeshConfiguration
    {
    public:
        qlonglong key = 0;
        QVector<MeshConfigurationEntry> entries; // ascending entry key
    };

    // --- slicerproject ---

    // parentKeyText: the parent's key in decimal, or empty for a top-level project (NULL).
    // creationDateText receives the local-time creation date even when the insert fails;
    // newKey is left alone on failure.
    static int saveProject_slicerproject(QSqlDatabase* db, const QString& name,
                                         const QString& description, const QString& parentKeyText,
                                         qulonglong* newKey, QString* creationDateText);
    // An empty name is stored as "ChangeMe" and handed back in `name`.
    static int renameProject(QSqlDatabase* db, const qulonglong& key, QString& name);
    static int updateProjectDescription(QSqlDatabase* db, const qulonglong& key,
                                        const QString& description);
    // The row alone: children, links and plate rows stay.
    static int delete_slicerproject(QSqlDatabase* db, qulonglong key);
    // The project and every row stored under it: meshes and instances with their supports,
    // groups, per-mesh sets, wipe towers with their extruder and infill rows, cameras,
    // statistics links and profile links; its children move to parentKeyText (empty: top
    // level). Stops at the first failing statement (-1); the caller owns the transaction.
    static int deleteProject(QSqlDatabase* db, qulonglong projectKey, const QString& parentKeyText);

    // Appends the project tree to `tree` (never cleared here): items of type 1 with the
    // texts Name, Description, local creation date, PK, parent PK in columns 0 to 4,
    // depth-first, siblings in ascending PK, every item expanded.
    static int updateProjectList(QTreeWidget* tree, QSqlDatabase* db);
    static int updateProjectList_rec(QTreeWidget* tree, QSqlDatabase* db,
                                     QTreeWidgetItem* parentItem, qulonglong parentKey);

    // --- meshes and cameras ---

    // Every mesh file, its project link and its instances (which enter both maps under their
    // meshItem). Each instance's support configurations receive their new keys and stored
    // state in place, so later updates address the rows just written. Rows written before a
    // failure stay.
    static int SaveProject_Meshes(QSqlDatabase* db, Meshes& meshes, qulonglong projectKey,
                                  MeshItemToInstanceKey& itemToKey, InstanceKeyToMeshItem& keyToItem);
    // Appends; a link to a missing meshconf row gives an empty mesh without instances.
    static int LoadProject_Meshes(QSqlDatabase* db, qulonglong projectKey, Meshes* meshes);
    static int SaveProject_Cameras(QSqlDatabase* db, const Cameras& cameras, qulonglong projectKey);
    // Appends, in the order the database returns the rows.
    static int LoadProject_Cameras(QSqlDatabase* db, qulonglong projectKey, Cameras* cameras);

    // --- per-mesh configuration sets ---

    // A new set with one entry per instance-map item; an item missing from the quick or
    // detailed map is added to it with a null pointer, and a null pointer stores NULL.
    static int SaveProject_ConfigurationsForMeshes(QSqlDatabase* db, const MeshItemToInstanceKey& instanceMap,
                                                   std::map<QTreeWidgetItem*, qulonglong*>& quickMap,
                                                   std::map<QTreeWidgetItem*, qulonglong*>& detailedMap,
                                                   qulonglong projectKey);
    // Appends every set of the project in ascending key.
    static int LoadProject_ConfigurationsForMeshes(QSqlDatabase* db, qulonglong projectKey,
                                                   QVector<MeshConfiguration>* sets);
    // Entries first, then the set row.
    static int DeleteProject_ConfigurationForMeshes(QSqlDatabase* db, qulonglong setKey);

    // --- profile links ---

    static int saveProjectQuickSlice_map(QSqlDatabase* db, qulonglong projectKey,
                                         qulonglong quickProfileKey, qulonglong* linkKey);
    static int saveProjectDetailedSlice_map(QSqlDatabase* db, qulonglong projectKey,
                                            qulonglong detailedProfileKey, qulonglong* linkKey);
    static int delete_mapslicerproject2quickslicer(QSqlDatabase* db, qulonglong projectKey,
                                                   qulonglong quickProfileKey);
    static int delete_mapslicerproject2detailedslicer(QSqlDatabase* db, qulonglong projectKey,
                                                      qulonglong detailedProfileKey);
    static int delete_mapslicerproject2quickslicerAll(QSqlDatabase* db, qulonglong projectKey);
    static int delete_mapslicerproject2detailedslicerAll(QSqlDatabase* db, qulonglong projectKey);

    // The first quick and the first detailed link; a flag that stays false leaves its key
    // as the caller set it. A failed quick query leaves the detailed outputs untouched.
    static int LoadProject_Profiles(QSqlDatabase* db, qulonglong projectKey, bool* hasQuick,
                                    qlonglong* quickProfileKey, bool* hasDetailed,
                                    qlonglong* detailedProfileKey);

    // Append one row per link, in the order the link query returns them. A missing profile,
    // configuration or printer gives empty texts and key -1 (written "18446744073709551615").
    static int select_mapslicerproject2quickslicer(QSqlDatabase* db, qulonglong projectKey,
                                                   ProfileRows* rows);
    static int select_mapslicerproject2detailedslicer(QSqlDatabase* db, qulonglong projectKey,
                                                      ProfileRows* rows);
};
