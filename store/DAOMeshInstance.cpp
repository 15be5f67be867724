/*
 * Stores and loads placed copies of mesh files, each with the support configurations kept by
 * DAOGridSupport. The instance row comes first in both directions, since its key is what the
 * configurations are stored and looked up under. Save also links the new key with the tree item in
 * two maps, one for each direction of lookup.
 */
#include "store/DAOMeshInstance.h"

#include "store/DAOKey.h"
#include "store/DAOLog.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

int DAOMeshInstance::LoadMeshConfKey(QSqlDatabase* db, qlonglong instanceKey, qlonglong& meshConfKey)
{
    QSqlQuery q(*db);
    q.prepare(QStringLiteral("SELECT FK_meshconf PK FROM meshinstance WHERE PK = :PK_meshinstance"));
    q.bindValue(QStringLiteral(":PK_meshinstance"), DAOKey::bind(instanceKey));
    if (!q.exec()) {
        DAOLog::statementReport(q);
        return -1;
    }
    if (!q.next())
        return -1;
    // A NULL reference reads as 0 here and still counts as success.
    meshConfKey = q.value(0).toLongLong();
    return 0;
}

int DAOMeshInstance::LoadInstances(QSqlDatabase* db, qlonglong meshConfKey, QVector<MeshInstanceRecord>& instances)
{
    QSqlQuery q(*db);
    q.prepare(QStringLiteral("SELECT TranslationX, TranslationY, TranslationZ, ScaleX, ScaleY, ScaleZ, RotationW, "
                             "RotationX, RotationY, RotationZ, MaterialName, PK FROM meshinstance "
                             "WHERE FK_meshconf = :FK_meshconf"));
    q.bindValue(QStringLiteral(":FK_meshconf"), DAOKey::bind(meshConfKey));
    if (!q.exec()) {
        DAOLog::statementReport(q);
        return -1;
    }
    while (q.next()) {
        MeshInstanceRecord r;
        r.TranslationX = q.value(0).toDouble();
        r.TranslationY = q.value(1).toDouble();
        r.TranslationZ = q.value(2).toDouble();
        r.ScaleX = q.value(3).toDouble();
        r.ScaleY = q.value(4).toDouble();
        r.ScaleZ = q.value(5).toDouble();
        r.RotationW = q.value(6).toDouble();
        r.RotationX = q.value(7).toDouble();
        r.RotationY = q.value(8).toDouble();
        r.RotationZ = q.value(9).toDouble();
        r.MaterialName = q.value(10).toString();
        r.key = q.value(11).toLongLong();
        r.meshItem = 0;
        // Needs r.key from the row just read. Appending happens only after this succeeds, so a
        // failure leaves the instances of earlier rows in the caller's vector. The query has no
        // ORDER BY, so their sequence is not guaranteed.
        const int loaded = DAOGridSupport::LoadConfigurations(db, r.key, r.supports);
        if (loaded != 0)
            return loaded;
        instances.append(r);
    }
    return 0;
}

// The new key is returned through newKey; the record's own key field is not assigned here.
int DAOMeshInstance::Save(QSqlDatabase* db, MeshInstanceRecord& r, qlonglong meshConfKey, qlonglong& newKey,
                          MeshItemToInstanceKey& itemToKey, InstanceKeyToMeshItem& keyToItem)
{
    QSqlQuery q(*db);
    q.prepare(QStringLiteral(
        "INSERT INTO meshinstance(FK_meshconf, TranslationX, TranslationY, TranslationZ, ScaleX, ScaleY, ScaleZ, "
        "RotationW, RotationX, RotationY, RotationZ, MaterialName) VALUES (:FK_meshconf, :TranslationX, "
        ":TranslationY, :TranslationZ, :ScaleX, :ScaleY, :ScaleZ, :RotationW, :RotationX, :RotationY, :RotationZ, "
        ":MaterialName)"));
    q.bindValue(QStringLiteral(":FK_meshconf"), DAOKey::bind(meshConfKey));
    q.bindValue(QStringLiteral(":TranslationX"), r.TranslationX);
    q.bindValue(QStringLiteral(":TranslationY"), r.TranslationY);
    q.bindValue(QStringLiteral(":TranslationZ"), r.TranslationZ);
    q.bindValue(QStringLiteral(":ScaleX"), r.ScaleX);
    q.bindValue(QStringLiteral(":ScaleY"), r.ScaleY);
    q.bindValue(QStringLiteral(":ScaleZ"), r.ScaleZ);
    q.bindValue(QStringLiteral(":RotationW"), r.RotationW);
    q.bindValue(QStringLiteral(":RotationX"), r.RotationX);
    q.bindValue(QStringLiteral(":RotationY"), r.RotationY);
    q.bindValue(QStringLiteral(":RotationZ"), r.RotationZ);
    q.bindValue(QStringLiteral(":MaterialName"), r.MaterialName);
    if (!q.exec()) {
        DAOLog::statementReport(q);
        return -1;
    }
    newKey = q.lastInsertId().toLongLong();
    // The handle is turned back into a pointer only to serve as a map key and is not dereferenced.
    // Records with handle 0 share the null item: saved as rows 7 and 8, they leave itemToKey with
    // 8 alone, while keyToItem holds both.
    auto* item = reinterpret_cast<QTreeWidgetItem*>(static_cast<quintptr>(r.meshItem));
    itemToKey[item] = static_cast<qulonglong>(newKey);
    keyToItem[static_cast<qulonglong>(newKey)] = item;
    // By now the row exists and both maps know it, so a failure returned from here leaves those
    // entries and newKey set.
    return DAOGridSupport::SaveConfigurations(db, newKey, r.supports);
}
