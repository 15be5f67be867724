#pragma once

#include <QByteArray>
#include <QList>
#include <QtGlobal>

class QSqlDatabase;

// One meshsupportconfiguration row.
class MeshSupportConfigurationData
{
public:
    QByteArray Name; // UTF-8
    double GridXInc = 0.0;
    double GridYInc = 0.0;
    double OverhangAngle = 0.0;
    double BedMinimumZHeight = 0.0;
    double ModelMinimumZHeight = 0.0;
    double MergeMaximumZHeight = 0.0;
    bool ShowFacesSupports = false;
};

// One meshsupportpillar row: grid cell (x, y) and the pillar's ends.
class MeshSupportPillarData
{
public:
    int x = 0;
    int y = 0;
    int start = 0;
    int end = 0;
    bool enabled = false;
};

// The simple support store of a mesh instance: one configuration with a flat pillar list.
// Inserts write the statement report then their tag line; loads the statement report alone.
class DAOMeshSupport
{
public:
    static int SaveProject_MeshSupportConfiguration(QSqlDatabase* db, qulonglong meshInstanceKey,
                                                    const MeshSupportConfigurationData& data, qulonglong& newKey);
    // Empties the list first.
    static int LoadProject_MeshSupportConfiguration(QSqlDatabase* db, qulonglong meshInstanceKey,
                                                    QList<MeshSupportConfigurationData>& list);
};

class DAOMeshSupportPillar
{
public:
    static int SaveProject_MeshSupportPillar(QSqlDatabase* db, qulonglong configurationKey,
                                             const MeshSupportPillarData& pillar, qulonglong& newKey);
    // Empties the list first.
    static int LoadProject_MeshSupportPillar(QSqlDatabase* db, qulonglong configurationKey,
                                             QList<MeshSupportPillarData>& list);
};
