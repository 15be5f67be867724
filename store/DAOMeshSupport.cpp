/*
 * Stores and reads the support configurations of a mesh instance and the pillars under each
 * configuration, using prepared SQL statements. A configuration row refers to its mesh instance
 * and a pillar row to its configuration, so the configuration is inserted first and the key it
 * hands back goes into the pillar inserts. A loaded configuration carries no key, so the caller
 * has to supply one to load its pillars. No transaction is opened here: a set of inserts is all or
 * nothing only if the caller makes it so.
 */
#include "store/DAOMeshSupport.h"
#include "store/DAOFinite.h"

#include "store/DAOKey.h"
#include "store/DAOLog.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

// newKey is written only after a successful insert; on -1 it keeps the value the caller passed in.
int DAOMeshSupport::SaveProject_MeshSupportConfiguration(QSqlDatabase* db, qulonglong meshInstanceKey,
                                                         const MeshSupportConfigurationData& d, qulonglong& newKey)
{
    QSqlQuery q(*db);
    q.prepare(QStringLiteral(
        "INSERT INTO meshsupportconfiguration(Name, GridXInc, GridYInc, OverhangAngle, BedMinimumZHeight, "
        "ModelMinimumZHeight, MergeMaximumZHeight, ShowFacesSupports, FK_meshinstance) VALUES (:Name, :GridXInc, "
        ":GridYInc, :OverhangAngle, :BedMinimumZHeight, :ModelMinimumZHeight, :MergeMaximumZHeight, "
        ":ShowFacesSupports, :FK_meshinstance)"));
    // The name is held as UTF-8 bytes but bound as text, so it is decoded here and encoded again
    // by the load.
    q.bindValue(QStringLiteral(":Name"), QString::fromUtf8(d.Name));
    q.bindValue(QStringLiteral(":GridXInc"), d.GridXInc);
    q.bindValue(QStringLiteral(":GridYInc"), d.GridYInc);
    q.bindValue(QStringLiteral(":OverhangAngle"), d.OverhangAngle);
    q.bindValue(QStringLiteral(":BedMinimumZHeight"), d.BedMinimumZHeight);
    q.bindValue(QStringLiteral(":ModelMinimumZHeight"), d.ModelMinimumZHeight);
    q.bindValue(QStringLiteral(":MergeMaximumZHeight"), d.MergeMaximumZHeight);
    // The flag is stored as the integer 1 or 0, which the load turns back with a comparison
    // against 0.
    q.bindValue(QStringLiteral(":ShowFacesSupports"), QVariant(d.ShowFacesSupports ? 1 : 0));
    q.bindValue(QStringLiteral(":FK_meshinstance"), DAOKey::bind(static_cast<qlonglong>(meshInstanceKey)));
    if (!q.exec()) {
        DAOLog::statementReport(q);
        DAOLog::line(QStringLiteral("SaveProject_MeshSupportConfigurationError"), LogLevel::Error);
        return -1;
    }
    // The database assigns the key. The signed value is cast to the unsigned type that callers
    // use, and is cast back whenever a key is bound.
    newKey = static_cast<qulonglong>(q.lastInsertId().toLongLong());
    return 0;
}

// A mesh instance without a configuration is no error: the result is 0 with an empty list. The
// statement has no ORDER BY, so callers must not rely on the order of the rows.
int DAOMeshSupport::LoadProject_MeshSupportConfiguration(QSqlDatabase* db, qulonglong meshInstanceKey,
                                                         QList<MeshSupportConfigurationData>& list)
{
    // Clearing before the statement runs means that a failed load also leaves an empty list, not
    // the rows of an earlier call.
    list.clear();
    QSqlQuery q(*db);
    q.prepare(QStringLiteral("SELECT Name, GridXInc, GridYInc, OverhangAngle, BedMinimumZHeight, ModelMinimumZHeight, "
                             "MergeMaximumZHeight, ShowFacesSupports FROM meshsupportconfiguration "
                             "WHERE fk_meshinstance = :fk_meshinstance"));
    q.bindValue(QStringLiteral(":fk_meshinstance"), DAOKey::bind(static_cast<qlonglong>(meshInstanceKey)));
    if (!q.exec()) {
        DAOLog::statementReport(q);
        return -1;
    }
    // Values are read by their position in the SELECT list, so a column added in the middle shifts
    // each index after it.
    while (q.next()) {
        MeshSupportConfigurationData d;
        d.Name = q.value(0).toString().toUtf8();
        d.GridXInc = DAOFinite::number(q.value(1));
        d.GridYInc = DAOFinite::number(q.value(2));
        d.OverhangAngle = DAOFinite::number(q.value(3));
        d.BedMinimumZHeight = DAOFinite::number(q.value(4));
        d.ModelMinimumZHeight = DAOFinite::number(q.value(5));
        d.MergeMaximumZHeight = DAOFinite::number(q.value(6));
        d.ShowFacesSupports = q.value(7).toInt() != 0;
        list.append(d);
    }
    return 0;
}

// configurationKey is the key handed back by the configuration insert. Each call writes one
// pillar, so a list of pillars takes one call per entry.
int DAOMeshSupportPillar::SaveProject_MeshSupportPillar(QSqlDatabase* db, qulonglong configurationKey,
                                                        const MeshSupportPillarData& p, qulonglong& newKey)
{
    QSqlQuery q(*db);
    q.prepare(QStringLiteral("INSERT INTO meshsupportpillar(x,y,start,end,enabled, FK_meshsupportconfiguration) "
                             "VALUES (:x, :y, :start, :end, :enabled, :FK_meshsupportconfiguration)"));
    // The cast to unsigned wraps negative numbers: -1 would be bound as 4294967295.
    q.bindValue(QStringLiteral(":x"), QVariant(static_cast<uint>(p.x)));
    q.bindValue(QStringLiteral(":y"), QVariant(static_cast<uint>(p.y)));
    q.bindValue(QStringLiteral(":start"), QVariant(static_cast<uint>(p.start)));
    q.bindValue(QStringLiteral(":end"), QVariant(static_cast<uint>(p.end)));
    q.bindValue(QStringLiteral(":enabled"), QVariant(p.enabled ? 1 : 0));
    q.bindValue(QStringLiteral(":FK_meshsupportconfiguration"), DAOKey::bind(static_cast<qlonglong>(configurationKey)));
    if (!q.exec()) {
        DAOLog::statementReport(q);
        DAOLog::line(QStringLiteral("SaveProject_MeshSupportPillarError"), LogLevel::Error);
        return -1;
    }
    newKey = static_cast<qulonglong>(q.lastInsertId().toLongLong());
    return 0;
}

// Follows the pattern of the configuration load: no pillars gives 0 and an empty list, and the row
// order is unspecified.
int DAOMeshSupportPillar::LoadProject_MeshSupportPillar(QSqlDatabase* db, qulonglong configurationKey,
                                                        QList<MeshSupportPillarData>& list)
{
    list.clear();
    QSqlQuery q(*db);
    q.prepare(QStringLiteral("SELECT x, y, start, end, enabled FROM meshsupportpillar "
                             "WHERE fk_meshsupportconfiguration = :fk_meshsupportconfiguration"));
    q.bindValue(QStringLiteral(":fk_meshsupportconfiguration"), DAOKey::bind(static_cast<qlonglong>(configurationKey)));
    if (!q.exec()) {
        DAOLog::statementReport(q);
        return -1;
    }
    while (q.next()) {
        MeshSupportPillarData p;
        p.x = q.value(0).toInt();
        p.y = q.value(1).toInt();
        p.start = q.value(2).toInt();
        p.end = q.value(3).toInt();
        // Any stored number other than 0 counts as enabled, not just the 1 that the insert writes.
        p.enabled = q.value(4).toInt() != 0;
        list.append(p);
    }
    return 0;
}
