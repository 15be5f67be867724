/*
 * Stores and reads back the support grids of mesh instances across three tables: configuration
 * rows, link rows that tie them to an instance, and pillar rows that belong to a configuration.
 * Saving starts with the configuration row, since the link and the pillars need its new key;
 * loading follows the links to the configurations and then fetches the pillars of each. Results
 * are 0 for success and nonzero for failure, and the first failure ends the work. The PK member
 * carries a row's key from a save or load to the later settings updates.
 */
#include "store/DAOGridSupport.h"
#include "store/DAOFinite.h"

#include "store/DAOKey.h"
#include "store/DAOLog.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

namespace {

// Success means that the statement executed, not that it touched a row, so an UPDATE whose key
// matches nothing still counts as success.
bool run(QSqlQuery& q)
{
    if (q.exec())
        return true;
    DAOLog::statementReport(q);
    return false;
}

// Integer settings go in signed: an unsigned 64-bit value would reach SQLite as text.
QVariant integer(qlonglong value)
{
    return QVariant(value);
}

// The twelve stored columns of a configuration, by their placeholders.
void bindSettings(QSqlQuery& q, const GridSupportConfiguration& c)
{
    // The INSERT of SaveConfiguration and the UPDATE of UpdateSettings share these placeholder
    // names, so a new stored column needs a line here and a placeholder in both statements. PK is
    // left out because the INSERT has no such placeholder.
    q.bindValue(QStringLiteral(":Name"), c.Name);
    q.bindValue(QStringLiteral(":Description"), c.Description);
    q.bindValue(QStringLiteral(":isDefault"), c.isDefault);
    q.bindValue(QStringLiteral(":gridXInc"), integer(c.gridXInc));
    q.bindValue(QStringLiteral(":gridYInc"), integer(c.gridYInc));
    q.bindValue(QStringLiteral(":supportAngle"), c.supportAngle);
    q.bindValue(QStringLiteral(":bedMinimumZHeight"), integer(c.bedMinimumZHeight));
    q.bindValue(QStringLiteral(":modelMinimumZHeight"), integer(c.modelMinimumZHeight));
    q.bindValue(QStringLiteral(":mergeMaximumZHeight"), integer(c.mergeMaximumZHeight));
    q.bindValue(QStringLiteral(":minSupportSurfaceArea"), integer(c.minSupportSurfaceArea));
    q.bindValue(QStringLiteral(":showPillarSupportsSurfaces"), c.showPillarSupportsSurfaces);
    q.bindValue(QStringLiteral(":showReverseSupportsSurfaces"), c.showReverseSupportsSurfaces);
}

// Stops at the first pillar that fails: if the third of five fails, the first two have been
// inserted and the last two are not tried. An empty list gives 0.
int savePillars(QSqlDatabase* db, qlonglong configurationKey, const QVector<DAOGridSupportPillarData>& pillars)
{
    for (const DAOGridSupportPillarData& pillar : pillars) {
        const int r = DAOGridSupport::SavePillar(db, configurationKey, pillar);
        if (r != 0)
            return r;
    }
    return 0;
}

} // namespace

int DAOGridSupport::SaveConfiguration(QSqlDatabase* db, qlonglong meshInstanceKey,
                                      const GridSupportConfiguration& c, qlonglong& outKey)
{
    QSqlQuery q(*db);
    q.prepare(QStringLiteral(
        "INSERT INTO gridsupportconf(Name, Description, isDefault, gridXInc, gridYInc, supportAngle, "
        "bedMinimumZHeight, modelMinimumZHeight, mergeMaximumZHeight, minSupportSurfaceArea, "
        "showPillarSupportsSurfaces, showReverseSupportsSurfaces) VALUES(:Name, :Description, :isDefault, "
        ":gridXInc, :gridYInc, :supportAngle, :bedMinimumZHeight, :modelMinimumZHeight, :mergeMaximumZHeight, "
        ":minSupportSurfaceArea, :showPillarSupportsSurfaces, :showReverseSupportsSurfaces)"));
    bindSettings(q, c);
    if (!run(q))
        return -1;
    // Read before the link insert because the link row needs this key.
    outKey = q.lastInsertId().toLongLong();

    QSqlQuery link(*db);
    link.prepare(QStringLiteral("INSERT INTO mapmeshinstancetogridsupportconf(FK_meshinstance, FK_gridsupportconf) "
                                "VALUES(:fk_meshinstance, :fk_gridsupportconf)"));
    link.bindValue(QStringLiteral(":fk_meshinstance"), DAOKey::bind(meshInstanceKey));
    link.bindValue(QStringLiteral(":fk_gridsupportconf"), DAOKey::bind(outKey));
    return run(link) ? 0 : -1;
}

int DAOGridSupport::SavePillar(QSqlDatabase* db, qlonglong configurationKey, const DAOGridSupportPillarData& p)
{
    QSqlQuery q(*db);
    q.prepare(QStringLiteral("INSERT INTO gridsupportpillars(FK_gridsupportconf, XIndex, YIndex, startZ, endZ, "
                             "enabled, pillarIndex) VALUES(:fk_gridsupportconf, :xindex, :yindex, :startz, :endz, "
                             ":enabled, :pillarIndex)"));
    q.bindValue(QStringLiteral(":fk_gridsupportconf"), DAOKey::bind(configurationKey));
    q.bindValue(QStringLiteral(":xindex"), p.XIndex);
    q.bindValue(QStringLiteral(":yindex"), p.YIndex);
    q.bindValue(QStringLiteral(":startz"), p.startZ);
    q.bindValue(QStringLiteral(":endz"), p.endZ);
    q.bindValue(QStringLiteral(":enabled"), p.enabled);
    q.bindValue(QStringLiteral(":pillarIndex"), p.pillarIndex);
    return run(q) ? 0 : -1;
}

// The incoming configuration.PK is not read, so saving the same configuration twice inserts two
// rows with two links, and PK ends up as the second key.
int DAOGridSupport::Save(QSqlDatabase* db, qlonglong meshInstanceKey, GridSupportConfiguration& configuration)
{
    qlonglong key = 0;
    int r = SaveConfiguration(db, meshInstanceKey, configuration, key);
    // The pillars are tied to the local key, since configuration.PK still has its former value at
    // this point.
    if (r == 0)
        r = savePillars(db, key, configuration.pillars);
    // only a complete row set is addressed by later updates
    if (r == 0)
        configuration.PK = key;
    return r;
}

int DAOGridSupport::Update(QSqlDatabase* db, const GridSupportConfiguration& c)
{
    QSqlQuery q(*db);
    q.prepare(QStringLiteral("UPDATE gridsupportconf SET Name = :Name, Description = :Description, "
                             "isDefault = :isDefault WHERE PK = :PK"));
    q.bindValue(QStringLiteral(":Name"), c.Name);
    q.bindValue(QStringLiteral(":Description"), c.Description);
    q.bindValue(QStringLiteral(":isDefault"), c.isDefault);
    q.bindValue(QStringLiteral(":PK"), DAOKey::bind(c.PK));
    return run(q) ? 0 : -1;
}

int DAOGridSupport::UpdateSettings(QSqlDatabase* db, const GridSupportConfiguration& c)
{
    QSqlQuery q(*db);
    q.prepare(QStringLiteral(
        "UPDATE gridsupportconf SET Name = :Name, Description = :Description, isDefault = :isDefault, "
        "gridXInc = :gridXInc, gridYInc = :gridYInc, supportAngle = :supportAngle, "
        "bedMinimumZHeight = :bedMinimumZHeight, modelMinimumZHeight = :modelMinimumZHeight, "
        "mergeMaximumZHeight = :mergeMaximumZHeight, minSupportSurfaceArea = :minSupportSurfaceArea, "
        "showPillarSupportsSurfaces = :showPillarSupportsSurfaces, "
        "showReverseSupportsSurfaces = :showReverseSupportsSurfaces WHERE PK = :PK"));
    bindSettings(q, c);
    // bindSettings covers the SET list but not the WHERE key. The configuration is const here, so
    // resetting its modified flag is left to the caller.
    q.bindValue(QStringLiteral(":PK"), DAOKey::bind(c.PK));
    return run(q) ? 0 : -1;
}

// The old rows have to go before the new ones are written, because the DELETE matches by
// configuration key and would remove the new ones too. An empty list leaves the configuration
// without pillars.
int DAOGridSupport::UpdatePillars(QSqlDatabase* db, qlonglong configurationKey,
                                  const QVector<DAOGridSupportPillarData>& pillars)
{
    QSqlQuery q(*db);
    q.prepare(QStringLiteral("DELETE FROM gridsupportpillars WHERE FK_gridsupportconf = :fk_gridsupportconf"));
    q.bindValue(QStringLiteral(":fk_gridsupportconf"), DAOKey::bind(configurationKey));
    if (!run(q))
        return -1;
    return savePillars(db, configurationKey, pillars);
}

// Appends to configurations without clearing it, so the caller passes an empty list to get this
// instance alone. On -1 the entries read so far stay in the list.
int DAOGridSupport::LoadAllConfigurations(QSqlDatabase* db, qlonglong meshInstanceKey,
                                          QVector<DAOGridSupportConfData>& configurations)
{
    QSqlQuery links(*db);
    links.prepare(QStringLiteral("SELECT FK_gridsupportconf FROM mapmeshinstancetogridsupportconf "
                                 "WHERE FK_meshinstance = :pk_meshinstance ORDER BY PK ASC"));
    links.bindValue(QStringLiteral(":pk_meshinstance"), DAOKey::bind(meshInstanceKey));
    if (!links.exec()) {
        DAOLog::line(QStringLiteral("LoadAllConfigurationsError"), LogLevel::Error);
        return -1;
    }
    // Each link gets its own lookup. A link whose configuration row is absent adds nothing and is
    // no error, and a configuration linked twice to the instance appears twice.
    while (links.next()) {
        const qlonglong key = links.value(0).toLongLong();
        QSqlQuery q(*db);
        q.prepare(QStringLiteral(
            "SELECT Name, Description, isDefault, gridXInc, gridYInc, supportAngle, bedMinimumZHeight, "
            "modelMinimumZHeight, mergeMaximumZHeight, minSupportSurfaceArea, showPillarSupportsSurfaces, "
            "showReverseSupportsSurfaces FROM gridsupportconf WHERE PK = :my_pk"));
        q.bindValue(QStringLiteral(":my_pk"), DAOKey::bind(key));
        if (!q.exec()) {
            DAOLog::line(QStringLiteral("LoadAllConfigurationsError"), LogLevel::Error);
            return -1;
        }
        while (q.next()) {
            DAOGridSupportConfData c;
            c.Name = q.value(0).toString();
            c.Description = q.value(1).toString();
            c.isDefault = q.value(2).toInt() != 0;
            c.gridXInc = q.value(3).toLongLong();
            c.gridYInc = q.value(4).toLongLong();
            c.supportAngle = DAOFinite::number(q.value(5));
            c.bedMinimumZHeight = q.value(6).toLongLong();
            c.modelMinimumZHeight = q.value(7).toLongLong();
            c.mergeMaximumZHeight = q.value(8).toLongLong();
            c.minSupportSurfaceArea = q.value(9).toLongLong();
            c.showPillarSupportsSurfaces = q.value(10).toInt() != 0;
            c.showReverseSupportsSurfaces = q.value(11).toInt() != 0;
            // The key comes from the link row, as the SELECT does not fetch it. Display options
            // without a column keep their class defaults.
            c.PK = key;
            c.modified = false;
            c.stored = true;
            configurations.append(c);
        }
    }
    return 0;
}

// Appends to pillars as well. The query sets no order, so a pillar is to be identified by XIndex,
// YIndex and pillarIndex, not by its position in the list.
int DAOGridSupport::LoadAllPillars(QSqlDatabase* db, qlonglong configurationKey,
                                   QVector<DAOGridSupportPillarData>& pillars)
{
    QSqlQuery q(*db);
    q.prepare(QStringLiteral("SELECT XIndex, YIndex, startZ, endZ, enabled, pillarIndex FROM gridsupportpillars "
                             "WHERE FK_gridsupportconf = :fk_gridsupportconf"));
    q.bindValue(QStringLiteral(":fk_gridsupportconf"), DAOKey::bind(configurationKey));
    if (!q.exec()) {
        DAOLog::line(QStringLiteral("LoadAllPillarsError"), LogLevel::Error);
        return -1;
    }
    while (q.next()) {
        DAOGridSupportPillarData p;
        p.XIndex = q.value(0).toInt();
        p.YIndex = q.value(1).toInt();
        p.startZ = q.value(2).toInt();
        p.endZ = q.value(3).toInt();
        p.enabled = q.value(4).toInt() != 0;
        p.pillarIndex = q.value(5).toInt();
        pillars.append(p);
    }
    return 0;
}

int DAOGridSupport::LoadConfigurations(QSqlDatabase* db, qlonglong meshInstanceKey,
                                       GridSupportConfigurationStore& store)
{
    // Loading into a local list first means that a failure to read the configurations leaves the
    // store as it was.
    QVector<DAOGridSupportConfData> loaded;
    int r = LoadAllConfigurations(db, meshInstanceKey, loaded);
    if (r != 0)
        return r;
    store.configurations.clear();
    for (const DAOGridSupportConfData& settings : loaded)
        store.configurations.append(GridSupportConfiguration(settings));
    // The pillars need a second pass by key, as the rows loaded above carry settings alone. A
    // failure here returns with the new configurations already in place but the store's flags and
    // key not updated.
    for (GridSupportConfiguration& c : store.configurations) {
        QVector<DAOGridSupportPillarData> pillars;
        r = LoadAllPillars(db, c.PK, pillars);
        if (r != 0)
            return r;
        c.pillars = pillars;
    }
    store.modified = false;
    store.stored = true;
    store.meshInstanceKey = meshInstanceKey;
    return 0;
}

// With three configurations and the second failing, the first has its new PK and is marked stored,
// the second keeps its old PK, the third is not tried, and the store's own flags and key stay
// unchanged.
int DAOGridSupport::SaveConfigurations(QSqlDatabase* db, qlonglong meshInstanceKey,
                                       GridSupportConfigurationStore& store)
{
    for (GridSupportConfiguration& c : store.configurations) {
        const int r = Save(db, meshInstanceKey, c);
        if (r != 0)
            return r;
        c.modified = false;
        c.stored = true;
    }
    // Reached once each configuration has been saved; an empty store gets here too and is marked
    // stored without a row being written.
    store.modified = false;
    store.stored = true;
    store.meshInstanceKey = meshInstanceKey;
    return 0;
}
