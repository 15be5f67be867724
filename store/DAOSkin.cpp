// The skin rows of DAOInfill.
#include "store/DAOInfill.h"

#include "store/DAOChecksum.h"
#include "store/DAOKey.h"
#include "store/DAOLog.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

// Inserts one skinconf row in one of two forms: one infill base shared by top and bottom, or one
// base for each. The shared key wins when all three pointers are given. outPK is set only on
// success, and the checksum is not touched here: Sha1_Skin adds the record separately.
int DAOInfill::SaveProfile_Infill(QSqlDatabase* db, qlonglong fkPrinterConf, qlonglong fkInfill,
                                  const qlonglong* fkTopBottom, const qlonglong* fkTop,
                                  const qlonglong* fkBottom, const DAOSkinConfData& r, qlonglong& outPK)
{
    QSqlQuery q(*db);
    // Each form names only its own key columns. LoadProfile_Skin later tells the forms apart by
    // whether the top and bottom columns are null, so the unused ones must not be filled with a
    // placeholder key.
    if (fkTopBottom) {
        q.prepare(QStringLiteral("INSERT INTO skinconf(Name, Description, downCount, upCount, infillOverlap, "
                                 "debug, vaseMode, FK_infill_infillbaseconf, FK_topBottom_infillbaseconf, "
                                 "FK_printerconf) VALUES (:Name, :Description, :downCount, :upCount, "
                                 ":infillOverlap, :debug, :vaseMode, :FK_infill_infillbaseconf, "
                                 ":FK_topBottom_infillbaseconf, :FK_printerconf)"));
        q.bindValue(QStringLiteral(":FK_topBottom_infillbaseconf"), DAOKey::bind(*fkTopBottom));
    } else if (fkTop && fkBottom) {
        q.prepare(QStringLiteral("INSERT INTO skinconf(Name, Description, downCount, upCount, infillOverlap, "
                                 "debug, vaseMode, FK_infill_infillbaseconf, FK_top_infillbaseconf, "
                                 "FK_bottom_infillbaseconf, FK_printerconf ) VALUES (:Name, :Description, "
                                 ":downCount, :upCount, :infillOverlap, :debug, :vaseMode, "
                                 ":FK_infill_infillbaseconf, :FK_top_infillbaseconf, :FK_bottom_infillbaseconf, "
                                 ":FK_printerconf)"));
        q.bindValue(QStringLiteral(":FK_top_infillbaseconf"), DAOKey::bind(*fkTop));
        q.bindValue(QStringLiteral(":FK_bottom_infillbaseconf"), DAOKey::bind(*fkBottom));
    } else {
        // Without a shared key both separate ones are required; with only one of them nothing is
        // executed or logged.
        return -1;
    }
    // Both statements use the same names for these placeholders, so one block of binds serves
    // either. It has to follow prepare, which discards earlier bindings.
    q.bindValue(QStringLiteral(":Name"), r.Name);
    q.bindValue(QStringLiteral(":Description"), r.Description);
    q.bindValue(QStringLiteral(":downCount"), r.downCount);
    q.bindValue(QStringLiteral(":upCount"), r.upCount);
    q.bindValue(QStringLiteral(":infillOverlap"), r.infillOverlap);
    q.bindValue(QStringLiteral(":debug"), r.debug);
    q.bindValue(QStringLiteral(":vaseMode"), r.vaseMode);
    q.bindValue(QStringLiteral(":FK_infill_infillbaseconf"), DAOKey::bind(fkInfill));
    q.bindValue(QStringLiteral(":FK_printerconf"), DAOKey::bind(fkPrinterConf));
    if (!q.exec()) {
        DAOLog::line(QStringLiteral("SaveProfile_Infill") + QStringLiteral("Error"), LogLevel::Error);
        return -1;
    }
    outPK = q.lastInsertId().toLongLong();
    return 0;
}

// Builds a record from the text and check states of a form. Description is not set here and keeps
// the record's default.
DAOSkinConfData DAOInfill::skinRecord(const QString& name, const QString& bottomLayers, const QString& topLayers,
                                      const QString& overlap, int debugState, int vaseModeState)
{
    DAOSkinConfData r;
    r.Name = name;
    // Text that is not a whole decimal number gives 0: "3" is 3, while "", "abc" and "2.5" are all
    // 0.
    r.downCount = bottomLayers.toInt(nullptr, 10);
    r.upCount = topLayers.toInt(nullptr, 10);
    r.infillOverlap = overlap.toInt(nullptr, 10);
    // A Qt check state can be 0, 1 or 2. Reducing it to 0 or 1 keeps the stored value and the
    // checksum the same for every state that is not off, and Equals_Skin compares these numbers
    // directly.
    r.debug = debugState != 0 ? 1 : 0;
    r.vaseMode = vaseModeState != 0 ? 1 : 0;
    return r;
}

// Reads one skin row and tells through `shared` which keys are valid: fkTopBottom when true, fkTop
// and fkBottom when false. The other outputs keep what the caller put in them.
int DAOInfill::LoadProfile_Skin(QSqlDatabase* db, qlonglong pk, DAOSkinConfData& record, qlonglong& fkInfill,
                                bool& shared, qlonglong& fkTopBottom, qlonglong& fkTop, qlonglong& fkBottom)
{
    QSqlQuery q(*db);
    q.prepare(QStringLiteral("SELECT Name, Description, downCount, upCount, infillOverlap,  "
                             "FK_infill_infillbaseconf, FK_top_infillbaseconf, FK_bottom_infillbaseconf, "
                             "FK_topbottom_infillbaseconf, debug, vaseMode FROM skinconf WHERE PK = :fk_infillbase"));
    q.bindValue(QStringLiteral(":fk_infillbase"), DAOKey::bind(pk));
    if (!q.exec()) {
        DAOLog::statementReport(q);
        return -1;
    }
    // A missing row is reported but still returns 0, with every output untouched, so the caller
    // has to preset them to recognise this case.
    if (!q.next()) {
        DAOLog::statementReport(q);
        return 0;
    }
    record.Name = q.value(0).toString();
    record.Description = q.value(1).isNull() ? QString() : q.value(1).toString();
    record.downCount = q.value(2).toInt();
    record.upCount = q.value(3).toInt();
    record.infillOverlap = q.value(4).toInt();
    fkInfill = q.value(5).toLongLong();
    // Both keys must be present for the separate form. Any other row is read as shared, and a null
    // shared key then comes out as 0.
    if (!q.value(6).isNull() && !q.value(7).isNull()) {
        fkTop = q.value(6).toLongLong();
        fkBottom = q.value(7).toLongLong();
        shared = false;
    } else {
        fkTopBottom = q.value(8).toLongLong();
        shared = true;
    }
    record.debug = q.value(9).toInt();
    record.vaseMode = q.value(10).toInt();
    return 0;
}

// The order is part of the checksum: vaseMode comes before debug here, unlike in the table's
// column lists, and moving a line would change the hash of an unchanged skin. The foreign keys are
// not hashed.
void DAOInfill::Sha1_Skin(const DAOSkinConfData& r, QCryptographicHash* sha1)
{
    DAOChecksum::addText(sha1, r.Name);
    DAOChecksum::addText(sha1, r.Description);
    DAOChecksum::addInt(sha1, r.downCount);
    DAOChecksum::addInt(sha1, r.upCount);
    DAOChecksum::addInt(sha1, r.infillOverlap);
    DAOChecksum::addInt(sha1, r.vaseMode);
    DAOChecksum::addInt(sha1, r.debug);
}
