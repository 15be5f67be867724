// A project's plate: mesh files and instances, cameras and per-mesh configuration sets.
#include "store/DAOProject.h"

#include "store/DAOKey.h"
#include "store/DAOLog.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

namespace {

// Keys travel as unsigned numbers in this interface but are bound as signed ones. The cast keeps
// the value for keys up to 9223372036854775807.
QVariant key(qulonglong value)
{
    return DAOKey::bind(static_cast<qlonglong>(value));
}

// A profile key behind a map entry, or NULL; a missing item is added with a null pointer.
QVariant profileKey(std::map<QTreeWidgetItem*, qulonglong*>& map, QTreeWidgetItem* item)
{
    // operator[] inserts a null pointer when the item is absent, so the caller's map can grow
    // here. A lookup with find would leave the map short of the items that the set was saved with.
    qulonglong* found = map[item];
    // The typed but null variant is stored as NULL, not as 0. Loading relies on that difference to
    // set hasQuick and hasDetailed.
    return found ? key(*found) : QVariant(QVariant::ULongLong);
}

// Commits a transaction begun by the caller's operation itself; a failed commit is rolled back.
int commitOwn(QSqlDatabase* db, bool own, const QString& tag)
{
    // With own false nothing is committed and the result is 0; whether the rows last is then
    // decided by the transaction that was already open.
    if (own && !db->commit()) {
        DAOLog::line(tag + " commit failed", LogLevel::Error);
        db->rollback();
        return -1;
    }
    return 0;
}

} // namespace

// Each mesh is written in the order file row, project link, instances, because the link and the
// instances both need the file key that DAOMeshConf::Save hands back. No transaction is opened
// here, so a caller that wants all or nothing must open one.
int DAOProject::SaveProject_Meshes(QSqlDatabase* db, Meshes& meshes, qulonglong projectKey,
                                   MeshItemToInstanceKey& itemToKey, InstanceKeyToMeshItem& keyToItem)
{
    for (Mesh& mesh : meshes) {
        // Copies only the MeshConfRecord part of the mesh; the instances are left out and are
        // saved one by one below.
        const MeshConfRecord file = mesh;
        qlonglong fileKey = 0;
        int r = DAOMeshConf::Save(db, file, fileKey);
        if (r != 0)
            return r;
        QSqlQuery link(*db);
        link.prepare(QStringLiteral("INSERT INTO mapslicerprojectmeshconf( FK_slicerproject, FK_meshconf) "
                                    "VALUES (:FK_slicerproject, :FK_meshconf)"));
        link.bindValue(QStringLiteral(":FK_slicerproject"), key(projectKey));
        link.bindValue(QStringLiteral(":FK_meshconf"), DAOKey::bind(fileKey));
        if (!link.exec()) {
            DAOLog::statementReport(link);
            return -1;
        }
        // The loop must use a reference: DAOMeshInstance::Save writes new support keys into the
        // record, and with a copy the caller's meshes would never see them.
        for (MeshInstanceRecord& instance : mesh.instances) {
            qlonglong instanceKey = 0;
            r = DAOMeshInstance::Save(db, instance, fileKey, instanceKey, itemToKey, keyToItem);
            if (r != 0)
                return r;
        }
    }
    return 0;
}

// A mesh is appended only after both its file row and its instances have loaded, so a failure
// never adds a half-read mesh. Meshes appended before the failure stay in the list, and a file
// linked twice appears twice.
int DAOProject::LoadProject_Meshes(QSqlDatabase* db, qulonglong projectKey, Meshes* meshes)
{
    QSqlQuery links(*db);
    links.prepare(QStringLiteral("SELECT FK_meshconf FROM mapslicerprojectmeshconf WHERE FK_slicerproject = :fk_project"));
    links.bindValue(QStringLiteral(":fk_project"), key(projectKey));
    if (!links.exec()) {
        DAOLog::statementReport(links);
        return -1;
    }
    while (links.next()) {
        const qlonglong fileKey = links.value(0).toLongLong();
        Mesh mesh;
        int r = DAOMeshConf::Load(db, fileKey, mesh);
        if (r != 0)
            return r;
        r = DAOMeshInstance::LoadInstances(db, fileKey, mesh.instances);
        if (r != 0)
            return r;
        meshes->append(mesh);
    }
    return 0;
}

// The statement is prepared once and run per camera. Every placeholder is bound again on each
// pass, so no value carries over from the camera before. An empty list runs nothing and returns 0;
// after a failure the cameras already inserted stay unless the caller rolls back.
int DAOProject::SaveProject_Cameras(QSqlDatabase* db, const Cameras& cameras, qulonglong projectKey)
{
    QSqlQuery q(*db);
    q.prepare(QStringLiteral(
        "INSERT INTO projectcamera(FK_slicerproject, Name, positionX, positionY, positionZ, lookAtX, lookAtY, "
        "lookAtZ, rotateW, rotateX, rotateY, rotateZ) VALUES (:FK_slicerproject, :Name, :positionX, :positionY, "
        ":positionZ, :lookAtX, :lookAtY, :lookAtZ, :rotateW, :rotateX, :rotateY, :rotateZ) "));
    for (const Camera& c : cameras) {
        q.bindValue(QStringLiteral(":FK_slicerproject"), key(projectKey));
        q.bindValue(QStringLiteral(":Name"), c.Name);
        q.bindValue(QStringLiteral(":positionX"), c.positionX);
        q.bindValue(QStringLiteral(":positionY"), c.positionY);
        q.bindValue(QStringLiteral(":positionZ"), c.positionZ);
        q.bindValue(QStringLiteral(":lookAtX"), c.lookAtX);
        q.bindValue(QStringLiteral(":lookAtY"), c.lookAtY);
        q.bindValue(QStringLiteral(":lookAtZ"), c.lookAtZ);
        q.bindValue(QStringLiteral(":rotateW"), c.rotateW);
        q.bindValue(QStringLiteral(":rotateX"), c.rotateX);
        q.bindValue(QStringLiteral(":rotateY"), c.rotateY);
        q.bindValue(QStringLiteral(":rotateZ"), c.rotateZ);
        if (!q.exec()) {
            DAOLog::statementReport(q);
            return -1;
        }
    }
    return 0;
}

// Values are read by position, so the indexes 0 to 10 must follow the column order of the SELECT.
// A NULL number reads as 0.0, which also replaces the default of 1.0 that Camera gives rotateW.
int DAOProject::LoadProject_Cameras(QSqlDatabase* db, qulonglong projectKey, Cameras* cameras)
{
    QSqlQuery q(*db);
    q.prepare(QStringLiteral("SELECT Name, positionX, positionY, positionZ, lookAtX, lookAtY, lookAtZ, rotateW, "
                             "rotateX, rotateY, rotateZ FROM projectcamera WHERE FK_slicerproject = :fk_project"));
    q.bindValue(QStringLiteral(":fk_project"), key(projectKey));
    if (!q.exec()) {
        DAOLog::statementReport(q);
        return -1;
    }
    while (q.next()) {
        Camera c;
        c.Name = q.value(0).toString();
        c.positionX = q.value(1).toDouble();
        c.positionY = q.value(2).toDouble();
        c.positionZ = q.value(3).toDouble();
        c.lookAtX = q.value(4).toDouble();
        c.lookAtY = q.value(5).toDouble();
        c.lookAtZ = q.value(6).toDouble();
        c.rotateW = q.value(7).toDouble();
        c.rotateX = q.value(8).toDouble();
        c.rotateY = q.value(9).toDouble();
        c.rotateZ = q.value(10).toDouble();
        cameras->append(c);
    }
    return 0;
}

int DAOProject::SaveProject_ConfigurationsForMeshes(QSqlDatabase* db, const MeshItemToInstanceKey& instanceMap,
                                                    std::map<QTreeWidgetItem*, qulonglong*>& quickMap,
                                                    std::map<QTreeWidgetItem*, qulonglong*>& detailedMap,
                                                    qulonglong projectKey)
{
    const QString tag = QStringLiteral("SaveProject_ConfigurationsForMeshes");
    // one transaction, so a refused entry leaves no half set; begun only when the caller
    // has none open (then the rows belong to the caller's)
    const bool own = db->transaction();
    // Shared exit for a refused statement: it logs the query's error, undoes the work only if the
    // transaction was begun here, and gives the -1 to return. Entries that profileKey has added to
    // the maps stay there even after a rollback.
    auto fail = [&](const QSqlQuery& q) {
        DAOLog::line(tag);
        DAOLog::statementReport(q);
        if (own)
            db->rollback();
        return -1;
    };
    // The set row comes first, since its new key is the FK_conf of every entry. An empty instance
    // map therefore still stores a set, one without entries.
    QSqlQuery set(*db);
    set.prepare(QStringLiteral("INSERT INTO projectconfmapslicerconftomeshinstances(FK_slicerproject) "
                               "VALUES (:FK_slicerproject)"));
    set.bindValue(QStringLiteral(":FK_slicerproject"), key(projectKey));
    if (!set.exec())
        return fail(set);
    const qlonglong setKey = set.lastInsertId().toLongLong();

    QSqlQuery entry(*db);
    entry.prepare(QStringLiteral(
        "INSERT INTO projectmapslicerconftomeshinstances(FK_conf, FK_meshinstance, FK_detailedslicerconf, "
        "FK_quickslicerconf) VALUES (:FK_conf, :FK_meshinstance, :FK_detailedslicerconf, :FK_quickslicerconf)"));
    // Bound once, as the value stays bound over all runs of this query; only the three columns
    // that differ per item are bound in the loop.
    entry.bindValue(QStringLiteral(":FK_conf"), DAOKey::bind(setKey));
    // Suppose items A and B have instance keys 11 and 12, quickMap holds only A with key 5, and
    // detailedMap is empty. The rows are then (11, quick 5, detailed NULL) and (12, both NULL).
    // Afterwards quickMap also holds B, and detailedMap holds A and B, all with null pointers.
    for (const auto& [item, instanceKey] : instanceMap) {
        entry.bindValue(QStringLiteral(":FK_meshinstance"), key(instanceKey));
        entry.bindValue(QStringLiteral(":FK_quickslicerconf"), profileKey(quickMap, item));
        entry.bindValue(QStringLiteral(":FK_detailedslicerconf"), profileKey(detailedMap, item));
        if (!entry.exec())
            return fail(entry);
    }
    return commitOwn(db, own, tag);
}

// Two queries are needed because the inner one runs again for each set while the outer one is
// still being stepped through; reusing one object would drop the outer result. A set is appended
// once its entries are complete, and sets read before a failure remain in the list.
int DAOProject::LoadProject_ConfigurationsForMeshes(QSqlDatabase* db, qulonglong projectKey,
                                                    QVector<MeshConfiguration>* sets)
{
    const QString tag = QStringLiteral("LoadProject_ConfigurationsForMeshes");
    QSqlQuery q(*db);
    q.prepare(QStringLiteral("SELECT PK FROM projectconfmapslicerconftomeshinstances "
                             "WHERE FK_slicerproject = :FK_slicerproject ORDER BY PK ASC"));
    q.bindValue(QStringLiteral(":FK_slicerproject"), key(projectKey));
    if (!q.exec()) {
        DAOLog::line(tag);
        DAOLog::statementReport(q);
        return -1;
    }
    QSqlQuery entries(*db);
    entries.prepare(QStringLiteral("SELECT PK, FK_meshinstance, FK_detailedslicerconf, FK_quickslicerconf "
                                   "FROM projectmapslicerconftomeshinstances WHERE FK_conf = :FK_conf ORDER BY PK ASC"));
    while (q.next()) {
        MeshConfiguration set;
        set.key = q.value(0).toLongLong();
        entries.bindValue(QStringLiteral(":FK_conf"), DAOKey::bind(set.key));
        if (!entries.exec()) {
            DAOLog::line(tag);
            DAOLog::statementReport(entries);
            return -1;
        }
        while (entries.next()) {
            MeshConfigurationEntry e;
            e.meshInstanceKey = entries.value(1).toLongLong();
            e.detailedProfileKey = entries.value(2).toLongLong();
            e.quickProfileKey = entries.value(3).toLongLong();
            // The flags come from isNull and not from the key, because toLongLong gives 0 for NULL
            // and could not tell it from a stored 0.
            e.hasQuick = !entries.value(3).isNull();
            e.hasDetailed = !entries.value(2).isNull();
            set.entries.append(e);
        }
        sets->append(set);
    }
    return 0;
}

// The entries are found by the set's key and go before the row they point to. Both statements use
// the placeholder name :FK_conf, so one bind line serves them, although the second compares it
// with PK. A key that matches nothing still returns 0.
int DAOProject::DeleteProject_ConfigurationForMeshes(QSqlDatabase* db, qulonglong setKey)
{
    const QString tag = QStringLiteral("DeleteProject_ConfigurationForMeshes");
    const bool own = db->transaction();  // both deletes or neither
    const QString statements[] = {
        QStringLiteral("DELETE FROM projectmapslicerconftomeshinstances where FK_conf = :FK_conf"),
        QStringLiteral("DELETE FROM projectconfmapslicerconftomeshinstances where PK = :FK_conf"),
    };
    for (const QString& statement : statements) {
        QSqlQuery q(*db);
        q.prepare(statement);
        q.bindValue(QStringLiteral(":FK_conf"), key(setKey));
        if (!q.exec()) {
            DAOLog::line(tag);
            DAOLog::statementReport(q);
            // Inside a transaction of the caller, entries already deleted stay deleted until the
            // caller rolls back; the -1 is the signal to do so.
            if (own)
                db->rollback();
            return -1;
        }
    }
    return commitOwn(db, own, tag);
}
