/*
 * Writes and reads one slicerconf row, whose foreign keys join the settings sections of a layer
 * range. Saving takes keys of section rows that already have one, builds an INSERT naming just the
 * optional sections present, adds the record to the caller's running hash and hands back the new
 * row's key. Loading goes the other way: from a row key to the record and the section keys, with a
 * flag for each optional section. The statement text and the binds depend on the same four
 * optional keys, so both have to change together.
 */
#include "store/DAOSlicerConf.h"
#include "store/DAOFinite.h"

#include "store/DAOChecksum.h"
#include "store/DAOKey.h"
#include "store/DAOLog.h"

#include <QSqlQuery>
#include <QVariant>

void DAOSlicerConf::Sha1_SlicerConf(const DAOSlicerConfData& record, QCryptographicHash* hash)
{
    // The fields enter the running hash in this fixed order and the digest is not finished here.
    // Reordering, adding or dropping a call gives another digest for the same record, so digests
    // computed earlier would no longer match.
    DAOChecksum::addText(hash, record.Name);
    DAOChecksum::addText(hash, record.Description);
    DAOChecksum::addDouble(hash, record.sliceFrom);
    DAOChecksum::addDouble(hash, record.sliceTo);
    DAOChecksum::addDouble(hash, record.sliceInc);
}

QString DAOSlicerConf::insertStatement(bool skirt, bool brim, bool raft, bool support)
{
    // The column list and the VALUES list are built in the same order, because SQL pairs them by
    // position. A new column needs its name in the first half and its placeholder at the same
    // place in the second.
    QString text = QStringLiteral("INSERT INTO slicerconf(Name, Description, sliceFrom, sliceTo, sliceInc,");
    text += QStringLiteral("FK_polygonconf, FK_insetconf, FK_skinconf, FK_travelcomputationconf, "
                           "FK_gcodeconf, FK_coolingconf, ");
    // Each optional piece brings its own trailing comma, and the printer key, which is there in
    // every case, closes the list, so no comma is left before the bracket. With only skirt set the
    // columns end "FK_coolingconf, FK_skirtconf,FK_printerconf)" and the values end
    // ":FK_coolingconf, :FK_skirtconf,:FK_printerconf)".
    if (skirt)
        text += QStringLiteral("FK_skirtconf,");
    if (brim)
        text += QStringLiteral("FK_brimconf,");
    if (raft)
        text += QStringLiteral("FK_raftconf,");
    if (support)
        text += QStringLiteral("FK_supportconf,");
    text += QStringLiteral("FK_printerconf) VALUES (:Name, :Description, :sliceFrom, :sliceTo, :sliceInc,");
    text += QStringLiteral(":FK_polygonconf, :FK_insetconf, :FK_skinconf, :FK_travelcomputationconf, "
                           ":FK_gcodeconf, :FK_coolingconf, ");
    if (skirt)
        text += QStringLiteral(":FK_skirtconf,");
    if (brim)
        text += QStringLiteral(":FK_brimconf,");
    if (raft)
        text += QStringLiteral(":FK_raftconf,");
    if (support)
        text += QStringLiteral(":FK_supportconf,");
    text += QStringLiteral(":FK_printerconf)");
    return text;
}

int DAOSlicerConf::SaveProfile_SlicerConf(QSqlDatabase db, qlonglong printerConfKey,
                                          const DAOSlicerConfData& record, qlonglong polygonKey,
                                          qlonglong insetKey, qlonglong skinKey, qlonglong travelComputationKey,
                                          qlonglong gcodeKey, qlonglong coolingKey, const qlonglong* skirtKey,
                                          const qlonglong* brimKey, const qlonglong* raftKey,
                                          const qlonglong* supportKey, qlonglong& outKey,
                                          QCryptographicHash* hash)
{
    // The pointers convert to bool here: a non-null one puts its column into the statement,
    // whatever key value it points to.
    const QString statement = insertStatement(skirtKey, brimKey, raftKey, supportKey);
    // hashed before the statement runs, so a failed insert has hashed the record too
    Sha1_SlicerConf(record, hash);
    QSqlQuery query(db);
    query.prepare(statement);
    query.bindValue(QStringLiteral(":Name"), record.Name);
    query.bindValue(QStringLiteral(":Description"), record.Description);
    query.bindValue(QStringLiteral(":sliceFrom"), record.sliceFrom);
    query.bindValue(QStringLiteral(":sliceTo"), record.sliceTo);
    query.bindValue(QStringLiteral(":sliceInc"), record.sliceInc);
    query.bindValue(QStringLiteral(":FK_polygonconf"), DAOKey::bind(polygonKey));
    query.bindValue(QStringLiteral(":FK_insetconf"), DAOKey::bind(insetKey));
    query.bindValue(QStringLiteral(":FK_skinconf"), DAOKey::bind(skinKey));
    query.bindValue(QStringLiteral(":FK_travelcomputationconf"), DAOKey::bind(travelComputationKey));
    query.bindValue(QStringLiteral(":FK_gcodeconf"), DAOKey::bind(gcodeKey));
    query.bindValue(QStringLiteral(":FK_coolingconf"), DAOKey::bind(coolingKey));
    query.bindValue(QStringLiteral(":FK_printerconf"), DAOKey::bind(printerConfKey));
    // These four tests repeat the choice made for the statement text, so a placeholder is bound
    // exactly when the text contains it, and a null pointer is not dereferenced.
    if (skirtKey)
        query.bindValue(QStringLiteral(":FK_skirtconf"), DAOKey::bind(*skirtKey));
    if (brimKey)
        query.bindValue(QStringLiteral(":FK_brimconf"), DAOKey::bind(*brimKey));
    if (raftKey)
        query.bindValue(QStringLiteral(":FK_raftconf"), DAOKey::bind(*raftKey));
    if (supportKey)
        query.bindValue(QStringLiteral(":FK_supportconf"), DAOKey::bind(*supportKey));
    if (!query.exec()) {
        DAOLog::line(QStringLiteral("SaveProfile_SlicerConf") + QStringLiteral("Error"), LogLevel::Error);
        DAOLog::statementReport(query);
        return -1;
    }
    // Reached only after a successful insert, so outKey keeps the caller's value on failure.
    outKey = query.lastInsertId().toLongLong();
    return 0;
}

int DAOSlicerConf::LoadProfile_SlicerConf(QSqlDatabase db, qlonglong key, qlonglong& polygonKey,
                                          qlonglong& insetKey, qlonglong& skinKey,
                                          qlonglong& travelComputationKey, qlonglong& gcodeKey,
                                          qlonglong& coolingKey, bool& hasSkirt, qlonglong& skirtKey,
                                          bool& hasBrim, qlonglong& brimKey, bool& hasRaft, qlonglong& raftKey,
                                          bool& hasSupport, qlonglong& supportKey, DAOSlicerConfData& record)
{
    // Cleared before the query runs, so the early return below leaves no flag from an earlier load
    // standing.
    hasSkirt = hasBrim = hasRaft = hasSupport = false;
    QSqlQuery query(db);
    query.prepare(QStringLiteral(
        "SELECT Name, Description, sliceFrom, sliceTo, sliceInc, FK_polygonconf, FK_insetconf, "
        "FK_skinconf, FK_travelcomputationconf, FK_gcodeconf, FK_skirtconf, FK_brimconf, FK_raftconf, "
        "FK_supportconf, FK_coolingconf, FK_printerconf FROM slicerconf WHERE PK = :id"));
    query.bindValue(QStringLiteral(":id"), DAOKey::bind(key));
    // A failed statement and a key without a row end the same way: a report and -1, with the
    // record and all the section keys still as the caller passed them.
    if (!query.exec() || !query.next()) {
        DAOLog::statementReport(query);
        return -1;
    }
    record.Name = query.value(0).toString();
    record.Description = query.value(1).toString();
    record.sliceFrom = DAOFinite::number(query.value(2));
    record.sliceTo = DAOFinite::number(query.value(3));
    record.sliceInc = DAOFinite::number(query.value(4));
    // The indexes follow the SELECT list, not the order of the INSERT: the cooling key comes after
    // the four optional keys, at 14. Inserting a column into the SELECT shifts the numbers here
    // and in the isNull calls below.
    polygonKey = query.value(5).toLongLong();
    insetKey = query.value(6).toLongLong();
    skinKey = query.value(7).toLongLong();
    travelComputationKey = query.value(8).toLongLong();
    gcodeKey = query.value(9).toLongLong();
    skirtKey = query.value(10).toLongLong();
    brimKey = query.value(11).toLongLong();
    raftKey = query.value(12).toLongLong();
    supportKey = query.value(13).toLongLong();
    coolingKey = query.value(14).toLongLong();
    // A NULL column converts to key 0, so the number alone cannot tell an absent section from a
    // stored 0. The flags therefore come from the column itself.
    hasSkirt = !query.isNull(10);
    hasBrim = !query.isNull(11);
    hasRaft = !query.isNull(12);
    hasSupport = !query.isNull(13);
    return 0;
}
