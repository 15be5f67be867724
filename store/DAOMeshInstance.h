#pragma once

#include "store/DAOGridSupport.h"

#include <QString>
#include <QVector>
#include <QtGlobal>

#include <map>

class QSqlDatabase;
class QTreeWidgetItem;

// One meshinstance row: a placed copy of a mesh file. Positions in scene units of 0.1 mm.
class MeshInstanceRecord
{
public:
    double TranslationX = 0.0;
    double TranslationY = 0.0;
    double TranslationZ = 0.0;
    double ScaleX = 1.0;
    double ScaleY = 1.0;
    double ScaleZ = 1.0;
    double RotationW = 1.0;
    double RotationX = 0.0;
    double RotationY = 0.0;
    double RotationZ = 0.0;
    QString MaterialName;
    GridSupportConfigurationStore supports;
    // The instance's mesh tree item as a handle; only keys the two maps, never read. 0 when loaded.
    quint64 meshItem = 0;
    qlonglong key = 0;
};

using MeshItemToInstanceKey = std::map<QTreeWidgetItem*, qulonglong>;
using InstanceKeyToMeshItem = std::map<qulonglong, QTreeWidgetItem*>;

// Mesh instance rows with their support configurations. Failures write the statement report
// alone; a failed configuration load or save reports itself and its result is handed on.
class DAOMeshInstance
{
public:
    // No instance: -1, silent, key unchanged.
    static int LoadMeshConfKey(QSqlDatabase* db, qlonglong instanceKey, qlonglong& meshConfKey);
    // Appends the file's instances with their configurations; an instance whose configurations
    // fail to load is dropped and the failure returned.
    static int LoadInstances(QSqlDatabase* db, qlonglong meshConfKey, QVector<MeshInstanceRecord>& instances);
    // Inserts the row, enters the new key into both maps under record.meshItem (overwriting),
    // then saves the record's configurations under the new key.
    static int Save(QSqlDatabase* db, MeshInstanceRecord& record, qlonglong meshConfKey, qlonglong& newKey,
                    MeshItemToInstanceKey& itemToKey, InstanceKeyToMeshItem& keyToItem);
};
