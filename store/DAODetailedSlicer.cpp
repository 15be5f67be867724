#include "store/DAODetailedSlicer.h"
#include "store/DAOFinite.h"

#include "store/DAOChecksum.h"
#include "store/DAODate.h"
#include "store/DAOKey.h"
#include "store/DAOLog.h"

#include <QCryptographicHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

void DAODetailedSlicer::Sha1_DetailedSlice(const DAODetailedProfileData& r, QCryptographicHash* sha1)
{
    DAOChecksum::addText(sha1, r.gcodePrefix);
    DAOChecksum::addText(sha1, r.gcodeSuffix);
    DAOChecksum::addDouble(sha1, r.homeOffsetX);
    DAOChecksum::addDouble(sha1, r.homeOffsetY);
    DAOChecksum::addDouble(sha1, r.homeOffsetZ);
}

int DAODetailedSlicer::LoadProfile_DetailedSlice(QSqlDatabase* db, qlonglong key, DAODetailedProfileData& r)
{
    QSqlQuery q(*db);
    q.prepare(QStringLiteral("SELECT name, description, CreationDate, gcodePrefix, gcodeSuffix, homeOffsetX, "
                             "homeOffsetY, homeOffsetZ FROM detailedslicerprofile WHERE PK = :pk"));
    q.bindValue(QStringLiteral(":pk"), DAOKey::bind(key));
    if (!q.exec())
        return -1;
    if (!q.next()) {
        DAOLog::statementReport(q);
        return -1;
    }
    r.Name = q.value(0).toString();
    r.Description = q.value(1).toString();
    r.CreationDate = DAODate::storedToLocal(q.value(2).toString());
    r.gcodePrefix = q.value(3).toString();
    r.gcodeSuffix = q.value(4).toString();
    r.homeOffsetX = DAOFinite::number(q.value(5));
    r.homeOffsetY = DAOFinite::number(q.value(6));
    r.homeOffsetZ = DAOFinite::number(q.value(7));
    return 0;
}

int DAODetailedSlicer::SaveProfile_DetailedSlice(QSqlDatabase* db, DAODetailedProfileData& r, qlonglong fkPrinterConf,
                                                 qlonglong& outKey)
{
    QSqlQuery q(*db);
    q.prepare(QStringLiteral("INSERT INTO detailedslicerprofile(Name, Description, CreationDate, gcodePrefix, "
                             "gcodeSuffix, homeOffsetX, homeOffsetY, homeOffsetZ, FK_printerconf) VALUES (:Name, "
                             ":Description, :CreationDate, :gcodePrefix, :gcodeSuffix, :homeOffsetX, :homeOffsetY, "
                             ":homeOffsetZ, :FK_printerconf)"));
    q.bindValue(QStringLiteral(":Name"), r.Name);
    q.bindValue(QStringLiteral(":Description"), r.Description);
    r.CreationDate = DAODate::nowStored();
    q.bindValue(QStringLiteral(":CreationDate"), r.CreationDate);
    q.bindValue(QStringLiteral(":gcodePrefix"), r.gcodePrefix);
    q.bindValue(QStringLiteral(":gcodeSuffix"), r.gcodeSuffix);
    q.bindValue(QStringLiteral(":homeOffsetX"), r.homeOffsetX);
    q.bindValue(QStringLiteral(":homeOffsetY"), r.homeOffsetY);
    q.bindValue(QStringLiteral(":homeOffsetZ"), r.homeOffsetZ);
    q.bindValue(QStringLiteral(":FK_printerconf"), DAOKey::bind(fkPrinterConf));
    if (!q.exec()) {
        DAOLog::line(QStringLiteral("SaveProfile_DetailedSlice") + QStringLiteral(" Error"), LogLevel::Error);
        return -1;
    }
    outKey = q.lastInsertId().toLongLong();
    return 0;
}

int DAODetailedSlicer::LoadSha1(QSqlDatabase* db, qlonglong key, QString& sha1)
{
    QSqlQuery q(*db);
    q.prepare(QStringLiteral("SELECT sha1 FROM detailedslicerprofile WHERE PK = :pk"));
    q.bindValue(QStringLiteral(":pk"), DAOKey::bind(key));
    if (!q.exec())
        return -1;
    sha1 = QString();
    while (q.next())
        sha1 = q.value(0).toString();
    return 0;
}

int DAODetailedSlicer::UpdateProfile_DetailedSlice(QSqlDatabase* db, qlonglong key, QCryptographicHash* sha1)
{
    QSqlQuery q(*db);
    q.prepare(QStringLiteral("UPDATE detailedslicerprofile SET sha1 = :sha1 WHERE PK = :PK"));
    q.bindValue(QStringLiteral(":sha1"), QString::fromLatin1(sha1->result().toHex()));
    q.bindValue(QStringLiteral(":PK"), DAOKey::bind(key));
    if (!q.exec()) {
        DAOLog::line(QStringLiteral("UpdateProfile_DetailedSlice") + QStringLiteral(" Error"), LogLevel::Error);
        return -1;
    }
    return 0;
}

int DAODetailedSlicer::LoadParentPrinterConf(QSqlDatabase* db, qlonglong key, qlonglong& fkPrinterConf)
{
    QSqlQuery q(*db);
    q.prepare(QStringLiteral("SELECT FK_PRINTERCONF FROM detailedslicerprofile WHERE PK = :pk"));
    q.bindValue(QStringLiteral(":pk"), DAOKey::bind(key));
    if (!q.exec())
        return -1;
    while (q.next())
        fkPrinterConf = q.value(0).toLongLong();
    return 0;
}

int DAODetailedSlicer::LoadProfile_MapDetailedSlice(QSqlDatabase* db, qlonglong key, QList<qlonglong>& slicerKeys)
{
    slicerKeys.clear();
    QSqlQuery q(*db);
    q.prepare(QStringLiteral("SELECT FK_slicer  FROM mapdetailedslicertoslicer WHERE FK_detailedslicerprofile = :fk "
                             "ORDER BY  FK_slicer ASC"));
    q.bindValue(QStringLiteral(":fk"), DAOKey::bind(key));
    if (!q.exec())
        return -1;
    while (q.next())
        slicerKeys.append(q.value(0).toLongLong());
    return 0;
}

int DAODetailedSlicer::LoadAll(QSqlDatabase* db, qlonglong fkPrinterConf, QList<qlonglong>& keys, QStringList& sha1s)
{
    QSqlQuery q(*db);
    q.prepare(QStringLiteral("SELECT PK, sha1 FROM detailedslicerprofile WHERE FK_PRINTERCONF = :pk"));
    q.bindValue(QStringLiteral(":pk"), DAOKey::bind(fkPrinterConf));
    if (!q.exec()) {
        DAOLog::statementReport(q);
        return -1;
    }
    while (q.next()) {
        keys.append(q.value(0).toLongLong());
        sha1s.append(q.value(1).toString());
    }
    return 0;
}

namespace {

struct RepointStatement {
    const char* text;
    bool takesNewKey;
};

// Fixed statements only; both keys are bound.
const RepointStatement kDetailedRepoint[] = {
    {"UPDATE mapslicerprojectdetailedslicerprofile SET FK_detailedslicerprofile = :newKey "
     "WHERE FK_detailedslicerprofile = :oldKey",
     true},
    {"UPDATE projectmapslicerconftomeshinstances SET FK_detailedslicerconf = :newKey "
     "WHERE FK_detailedslicerconf = :oldKey",
     true},
    {"UPDATE mapdetailslicertostats SET FK_detailslicerprofile = :newKey WHERE FK_detailslicerprofile = :oldKey",
     true},
    {"UPDATE defaultprofile SET FK_tablename = :newKey WHERE name = 'Slice_DefaultPrinter' "
     "AND tablename = 'DetailedProfileTable' AND FK_tablename = :oldKey",
     true},
    {"DELETE FROM mapdetailedslicertoslicer WHERE FK_detailedslicerprofile = :oldKey", false},
    {"DELETE FROM detailedslicerprintermodeconf WHERE FK_detailedslicerprofile = :oldKey", false},
    {"DELETE FROM mapdefaultextruder WHERE FK_detailedprofile = :oldKey", false},
};

}  // namespace

int DAODetailedSlicer::RepointProfile(QSqlDatabase* db, qlonglong oldKey, qlonglong newKey)
{
    for (const RepointStatement& s : kDetailedRepoint) {
        QSqlQuery query(*db);
        query.prepare(QString::fromLatin1(s.text));
        query.bindValue(QStringLiteral(":oldKey"), DAOKey::bind(oldKey));
        if (s.takesNewKey)
            query.bindValue(QStringLiteral(":newKey"), DAOKey::bind(newKey));
        if (!query.exec()) {
            DAOLog::statementReport(query);
            DAOLog::line(QStringLiteral("RepointProfile") + QStringLiteral(" Error"), LogLevel::Error);
            return -1;
        }
    }
    return 0;
}
