#pragma once

#include <QString>
#include <QVector>
#include <QtGlobal>

class QSqlDatabase;

// One gridsupportconf row. Lengths in micrometres, areas in square micrometres.
class DAOGridSupportConfData
{
public:
    qlonglong gridXInc = 4000;
    qlonglong gridYInc = 4000;
    double supportAngle = 45.0; // degrees
    qlonglong bedMinimumZHeight = 0;
    qlonglong modelMinimumZHeight = 4000;
    qlonglong mergeMaximumZHeight = 4000;
    qlonglong minSupportSurfaceArea = 1000000;
    // Display options of the support dialog; only the pillar and reverse surfaces are stored.
    bool showSupportsSurfaces = false;
    bool showPillarSupportsSurfaces = false;
    bool showReverseSupportsSurfaces = false;
    bool showBedPillars = false;
    bool showObjPillars = false;
    bool showNormalValues = false;
    bool isDefault = false;
    QString Name;
    QString Description;
    qlonglong PK = 0;
    bool modified = false; // edited since last stored
    bool stored = false;   // has a row in the database
};

// One gridsupportpillars row: cell XIndex of row YIndex, pillar pillarIndex of that cell.
class DAOGridSupportPillarData
{
public:
    int XIndex = 0;
    int YIndex = 0;
    int startZ = 0; // micrometres
    int endZ = 0;   // micrometres
    bool enabled = false;
    int pillarIndex = 0;
};

class GridSupportConfiguration : public DAOGridSupportConfData
{
public:
    GridSupportConfiguration() = default;
    explicit GridSupportConfiguration(const DAOGridSupportConfData& settings) : DAOGridSupportConfData(settings) {}
    QVector<DAOGridSupportPillarData> pillars;
};

// The stored support configurations of one mesh instance, in link-row order.
class GridSupportConfigurationStore
{
public:
    QVector<GridSupportConfiguration> configurations;
    bool modified = false;
    bool stored = false;
    qlonglong meshInstanceKey = 0; // meshinstance key of the last load or save
};

// Support grids of mesh instances. Inserts, updates and deletes write the statement report
// alone; the two list loads write their tag line alone. Nothing is undone on failure: callers
// that need all-or-nothing wrap the calls in a transaction of their own.
class DAOGridSupport
{
public:
    // The configuration row and its link to the instance; outKey keeps the new key even
    // when the link insert fails.
    static int SaveConfiguration(QSqlDatabase* db, qlonglong meshInstanceKey,
                                 const GridSupportConfiguration& configuration, qlonglong& outKey);
    static int SavePillar(QSqlDatabase* db, qlonglong configurationKey, const DAOGridSupportPillarData& pillar);
    // Configuration and pillars; on success the new key is written into configuration.PK,
    // so later updates address that row.
    static int Save(QSqlDatabase* db, qlonglong meshInstanceKey, GridSupportConfiguration& configuration);
    // Name, Description and isDefault of row configuration.PK; the rest stays as stored.
    static int Update(QSqlDatabase* db, const GridSupportConfiguration& configuration);
    // Every column SaveConfiguration inserts, of row configuration.PK: the texts, the
    // default flag, the grid settings and the two stored display flags.
    static int UpdateSettings(QSqlDatabase* db, const GridSupportConfiguration& configuration);
    // Replaces every pillar of the configuration.
    static int UpdatePillars(QSqlDatabase* db, qlonglong configurationKey,
                             const QVector<DAOGridSupportPillarData>& pillars);
    static int LoadAllConfigurations(QSqlDatabase* db, qlonglong meshInstanceKey,
                                     QVector<DAOGridSupportConfData>& configurations);
    static int LoadAllPillars(QSqlDatabase* db, qlonglong configurationKey,
                              QVector<DAOGridSupportPillarData>& pillars);
    // Replaces store.configurations; on success modified false, stored true, the key kept.
    static int LoadConfigurations(QSqlDatabase* db, qlonglong meshInstanceKey, GridSupportConfigurationStore& store);
    // Writes every configuration under the instance key (new rows, their keys written into
    // the configurations, each then stored and not modified); on success the same state as
    // a load.
    static int SaveConfigurations(QSqlDatabase* db, qlonglong meshInstanceKey, GridSupportConfigurationStore& store);
};
