/*
 * Reads quick slicing profiles and their first-layer settings, feeds them into checksums and links
 * profiles to slicer configurations. Typically a record is loaded by key, passed to the matching
 * Sha1 method together with a running hash, and the finished digest is then written back to the
 * profile row. The loaders fill in values for some NULL columns before hashing, so the digest
 * covers the effective settings and not the raw row. No state is kept between calls: all of it
 * lives in the database, the records and the caller's hash. Methods that touch the database return
 * 0 on success.
 */
#include "store/DAOQuickSlicer.h"

#include "store/DAOChecksum.h"
#include "store/DAODate.h"
#include "store/DAOFinite.h"
#include "store/DAOKey.h"
#include "store/DAOLog.h"
#include "store/DAOPrinterCore.h"

#include <QCryptographicHash>
#include <QSqlQuery>
#include <QVariant>

namespace {

QString num(double value)
{
    return DAOChecksum::textOf(value);
}

// Turns the finished hash into lower-case hex text. Without a hash the result is a null string,
// which is stored as NULL and so marks a profile without a checksum.
QString hexDigest(QCryptographicHash* hash)
{
    return hash ? QString::fromLatin1(hash->result().toHex()) : QString();
}

} // namespace

// Logs the same fields that Sha1_QuickConf hashes, so two log extracts can be compared when
// digests differ. The name, description, creation date and stored checksum are not logged, as they
// do not enter the digest either.
void DAOQuickProfileData::dump() const
{
    DAOLog::line(QStringLiteral("dump") + QStringLiteral(" BEGIN() "));
    DAOLog::line(QStringLiteral("nozzleDiameter = ") + num(nozzleDiameter) + QStringLiteral(" allPrintSpeed = ")
                 + num(allPrintSpeed));
    DAOLog::line(QStringLiteral("infillPercentage = ") + num(infillPercentage) + QStringLiteral(" infillType = ")
                 + QString::number(infillType));
    DAOLog::line(QStringLiteral("gcodePrefix = ") + gcodePrefix + QStringLiteral(" gcodeSuffix = ") + gcodeSuffix);
    DAOLog::line(QStringLiteral("layerStartGCode = ") + layerStartGCode + QStringLiteral(" layerEndGCode = ")
                 + layerEndGCode);
    DAOLog::line(QStringLiteral("homeOffsetX = ") + num(homeOffsetX) + QStringLiteral(" homeOffsetY = ")
                 + num(homeOffsetY) + QStringLiteral(" homeOffsetZ = ") + num(homeOffsetZ));
    DAOLog::line(QStringLiteral("lastInsetPrintSpeed = ") + num(lastInsetPrintSpeed)
                 + QStringLiteral(" enableAllPrintSpeed = ") + (enableAllPrintSpeed ? "1" : "0")
                 + QStringLiteral(" topInfillPercentage = ") + num(topInfillPercentage)
                 + QStringLiteral(" bottomInfillPercentage = ") + num(bottomInfillPercentage));
    DAOLog::line(QStringLiteral("dump") + QStringLiteral(" END() "));
}

// A missing row counts as a failure, so `found` is true exactly when the result is 0. After -1 the
// record may already be partly or wholly overwritten and must not be used.
int DAOQuickSlicer::LoadProfile_QuickSlice(QSqlDatabase db, qlonglong profileKey, DAOQuickProfileData& record,
                                           bool& found)
{
    found = false;
    QSqlQuery query(db);
    query.prepare(QStringLiteral(
        "SELECT name, nozzleDiameter, allPrintSpeed, infillPercentage, infillType, gcodePrefix, "
        "gcodeSuffix, layerStartGCode, layerEndGCode, homeOffsetX, homeOffsetY, homeOffsetZ, "
        "lastInsetPrintSpeed, enableAllPrintSpeed, topInfillPercentage, bottomInfillPercentage, "
        "CreationDate, description, sha1 FROM quickslicerprofile WHERE PK = :pk"));
    query.bindValue(QStringLiteral(":pk"), DAOKey::bind(profileKey));
    if (!query.exec())
        return -1;
    if (!query.next()) {
        DAOLog::statementReport(query);
        return -1;
    }
    // Passed to every DAOFinite read and tested once after the last column, so a single flagged
    // value fails the whole load. The indexes below follow the column order of the SELECT; a
    // column added in the middle shifts all that come after it.
    bool bad = false;
    record.name = query.value(0).toString();
    record.nozzleDiameter = DAOFinite::value(query, 1, bad);
    record.allPrintSpeed = DAOFinite::value(query, 2, bad);
    record.infillPercentage = DAOFinite::value(query, 3, bad);
    record.infillType = query.value(4).toInt();
    record.gcodePrefix = query.value(5).toString();
    record.gcodeSuffix = query.value(6).toString();
    record.layerStartGCode = query.value(7).toString();
    record.layerEndGCode = query.value(8).toString();
    record.homeOffsetX = DAOFinite::value(query, 9, bad);
    record.homeOffsetY = DAOFinite::value(query, 10, bad);
    record.homeOffsetZ = DAOFinite::value(query, 11, bad);
    record.lastInsetPrintSpeed = DAOFinite::value(query, 12, bad);
    record.enableAllPrintSpeed = query.value(13).toInt() != 0;
    // Fallbacks for rows without these percentages. Both NULL gives 100 and 100; a top of 40 with
    // a NULL bottom gives 40 and 40; a stored bottom, say 25, is taken as it is. The case of two
    // NULLs must be tested first, or the second branch would catch it.
    if (query.isNull(14) && query.isNull(15)) {
        record.topInfillPercentage = 100.0;
        record.bottomInfillPercentage = 100.0;
    } else if (query.isNull(15)) {
        record.topInfillPercentage = DAOFinite::value(query, 14, bad);
        record.bottomInfillPercentage = record.topInfillPercentage;
    } else {
        record.topInfillPercentage = DAOFinite::value(query, 14, bad);
        record.bottomInfillPercentage = DAOFinite::value(query, 15, bad);
    }
    record.CreationDate = DAODate::storedToLocal(query.value(16).toString());
    record.description = query.value(17).toString();
    record.sha1 = query.value(18).toString();
    if (bad)
        return -1;
    found = true;
    return 0;
}

// The order of the calls is part of the digest: moving, adding or dropping one changes the result
// for every profile, and checksums already stored no longer match. Name and description stay out,
// so renaming a profile keeps its digest.
void DAOQuickSlicer::Sha1_QuickConf(const DAOQuickProfileData& record, QCryptographicHash* hash)
{
    DAOChecksum::addDouble(hash, record.nozzleDiameter);
    DAOChecksum::addDouble(hash, record.allPrintSpeed);
    DAOChecksum::addDouble(hash, record.lastInsetPrintSpeed);
    DAOChecksum::addDouble(hash, record.infillPercentage);
    DAOChecksum::addInt(hash, record.infillType);
    DAOChecksum::addText(hash, record.gcodePrefix);
    DAOChecksum::addText(hash, record.gcodeSuffix);
    DAOChecksum::addText(hash, record.layerStartGCode);
    DAOChecksum::addText(hash, record.layerEndGCode);
    DAOChecksum::addDouble(hash, record.homeOffsetX);
    DAOChecksum::addDouble(hash, record.homeOffsetY);
    DAOChecksum::addDouble(hash, record.homeOffsetZ);
    // These carry the fallbacks applied on loading, so a row with both percentages NULL hashes
    // like one that stores 100 twice.
    DAOChecksum::addDouble(hash, record.topInfillPercentage);
    DAOChecksum::addDouble(hash, record.bottomInfillPercentage);
    DAOChecksum::addFlag(hash, record.enableAllPrintSpeed);
    record.dump();
}

// Writes the digest of whatever has been added to the hash so far, so it belongs after the last
// Sha1 call. A key that matches no row changes nothing and still returns 0.
int DAOQuickSlicer::UpdateProfile_QuickConf(QSqlDatabase db, qlonglong profileKey, QCryptographicHash* hash)
{
    QSqlQuery query(db);
    query.prepare(QStringLiteral("UPDATE quickslicerprofile SET sha1 = :sha1 WHERE PK = :PK"));
    query.bindValue(QStringLiteral(":sha1"), hexDigest(hash));
    query.bindValue(QStringLiteral(":PK"), DAOKey::bind(profileKey));
    if (!query.exec()) {
        DAOLog::line(QStringLiteral("UpdateProfile_QuickConf") + QStringLiteral(" Error"), LogLevel::Error);
        return -1;
    }
    return 0;
}

// Inserts a new link on each call without looking for an existing one. outMapKey is set only on
// success.
int DAOQuickSlicer::SaveProfile_Map(QSqlDatabase db, qlonglong slicerConfKey, qlonglong profileKey,
                                    qlonglong& outMapKey)
{
    QSqlQuery query(db);
    query.prepare(QStringLiteral("INSERT INTO mapQuickSlicerToSlicer (fk_slicerconf, fk_quickslicerprofile) "
                                 "VALUES (:fk_slicerconf, :fk_quickslicerprofile) "));
    query.bindValue(QStringLiteral(":fk_slicerconf"), DAOKey::bind(slicerConfKey));
    query.bindValue(QStringLiteral(":fk_quickslicerprofile"), DAOKey::bind(profileKey));
    if (!query.exec()) {
        DAOLog::line(QStringLiteral("SaveProfile_Map") + QStringLiteral("Error"), LogLevel::Error);
        return -1;
    }
    outMapKey = query.lastInsertId().toLongLong();
    return 0;
}

int DAOQuickSlicer::LoadProfile_Map(QSqlDatabase db, qlonglong profileKey, qlonglong& outSlicerConfKey)
{
    QSqlQuery query(db);
    query.prepare(QStringLiteral(
        "SELECT fk_slicerconf FROM mapQuickSlicerToSlicer WHERE fk_quickslicerprofile = :id"));
    query.bindValue(QStringLiteral(":id"), DAOKey::bind(profileKey));
    // The short circuit keeps next() from running on a failed query. A profile without a link ends
    // here too, with -1; if it has several, the first row returned wins, as the query sets no
    // order.
    if (!query.exec() || !query.next()) {
        DAOLog::statementReport(query);
        return -1;
    }
    outSlicerConfKey = query.value(0).toLongLong();
    return 0;
}

// Unlike the other loaders, a missing profile is not an error here: the loop body never runs, the
// result is 0 and outPrinterConfKey keeps the caller's value. Preset it to a value that is no key
// to tell the two cases apart. A NULL column gives 0.
int DAOQuickSlicer::LoadParentPrinterConf(QSqlDatabase db, qlonglong profileKey, qlonglong& outPrinterConfKey)
{
    QSqlQuery query(db);
    query.prepare(QStringLiteral("SELECT FK_PRINTERCONF FROM quickslicerprofile WHERE PK = :pk"));
    query.bindValue(QStringLiteral(":pk"), DAOKey::bind(profileKey));
    if (!query.exec())
        return -1;
    while (query.next())
        outPrinterConfKey = query.value(0).toLongLong();
    return 0;
}

// Builds a display path from three separate loads. Brand "B", printer "N", configuration "Fine"
// and profile "Draft" give "B N/Fine/Draft". The keys are not compared with each other, so the
// caller must pass ones that belong together. The text is cleared first and set last, so it is
// empty after any failure.
int DAOQuickSlicer::LoadProfileWithPrinter(QSqlDatabase db, qlonglong printerCoreKey, qlonglong printerConfKey,
                                           qlonglong profileKey, QString& outText)
{
    outText.clear();
    DAOPrinterCoreData core;
    int status = DAOPrinterCore::Load(&db, printerCoreKey, core);
    if (status != 0)
        return status;
    QString confName;
    QString confDescription;
    status = DAOPrinterConf::Load(&db, printerConfKey, confName, confDescription);
    if (status != 0)
        return status;
    DAOQuickProfileData profile;
    // Needed only for the call; it is not tested, because status 0 already means that the profile
    // was found.
    bool found = false;
    status = LoadProfile_QuickSlice(db, profileKey, profile, found);
    if (status != 0)
        return status;
    outText = core.Brand + QStringLiteral(" ") + core.Name + QStringLiteral("/") + confName
              + QStringLiteral("/") + profile.name;
    return 0;
}

// Fills two parallel lists: the key and the checksum at the same index belong to one profile. Both
// are appended to and never cleared, so they must have equal lengths on entry.
int DAOQuickSlicer::LoadAll(QSqlDatabase db, qlonglong printerConfKey, QList<qlonglong>& outKeys,
                            QStringList& outChecksums)
{
    QSqlQuery query(db);
    query.prepare(QStringLiteral("SELECT PK, sha1 FROM quickslicerprofile WHERE FK_PRINTERCONF = :pk"));
    query.bindValue(QStringLiteral(":pk"), DAOKey::bind(printerConfKey));
    if (!query.exec()) {
        DAOLog::statementReport(query);
        return -1;
    }
    while (query.next()) {
        outKeys.append(query.value(0).toLongLong());
        // A NULL checksum still adds an empty string; skipping it would shift every later checksum
        // against its key.
        outChecksums.append(query.isNull(1) ? QString() : query.value(1).toString());
    }
    return 0;
}

// Follows the same contract as LoadProfile_QuickSlice: a missing row is -1, and `found` turns true
// only after all values have passed.
int DAOQuickSlicer::LoadProfile_QuickSlicerFirstLayer(QSqlDatabase db, qlonglong profileKey,
                                                      DAOQuickFirstLayerData& record, bool& found)
{
    found = false;
    QSqlQuery query(db);
    query.prepare(QStringLiteral(
        "SELECT layerIncrement, extruderFlow, bedTemperature, extruderTemperature, fanSpeed, "
        "allPrintSpeed, enableAllPrintSpeed, insetPrintSpeed, infillPrintSpeed, topPrintSpeed, "
        "bottomPrintSpeed, lastInsetPrintSpeed FROM quickslicerfirstlayer WHERE "
        "PK_quickslicerprofile = :profile"));
    query.bindValue(QStringLiteral(":profile"), DAOKey::bind(profileKey));
    if (!query.exec())
        return -1;
    if (!query.next()) {
        DAOLog::statementReport(query);
        return -1;
    }
    bool bad = false;
    record.layerIncrement = DAOFinite::value(query, 0, bad);
    record.extruderFlow = DAOFinite::value(query, 1, bad);
    record.bedTemperature = DAOFinite::value(query, 2, bad);
    record.extruderTemperature = DAOFinite::value(query, 3, bad);
    record.fanSpeed = DAOFinite::value(query, 4, bad);
    record.allPrintSpeed = DAOFinite::value(query, 5, bad);
    // A NULL flag reads as false.
    record.enableAllPrintSpeed = !query.isNull(6) && query.value(6).toInt() != 0;
    record.insetPrintSpeed = DAOFinite::value(query, 7, bad);
    record.infillPrintSpeed = DAOFinite::value(query, 8, bad);
    record.topPrintSpeed = DAOFinite::value(query, 9, bad);
    // rows older than the bottom speed take the top speed
    record.bottomPrintSpeed = query.isNull(10) ? record.topPrintSpeed : DAOFinite::value(query, 10, bad);
    record.lastInsetPrintSpeed = DAOFinite::value(query, 11, bad);
    if (bad)
        return -1;
    found = true;
    return 0;
}

// As in Sha1_QuickConf, the call order fixes the digest. It differs from the column order of the
// SELECT, for instance in taking lastInsetPrintSpeed before infillPrintSpeed, so the two must not
// be aligned.
void DAOQuickSlicer::Sha1_FirstLayer(const DAOQuickFirstLayerData& record, QCryptographicHash* hash)
{
    DAOChecksum::addDouble(hash, record.layerIncrement);
    DAOChecksum::addDouble(hash, record.extruderFlow);
    DAOChecksum::addDouble(hash, record.bedTemperature);
    DAOChecksum::addDouble(hash, record.extruderTemperature);
    DAOChecksum::addDouble(hash, record.fanSpeed);
    DAOChecksum::addFlag(hash, record.enableAllPrintSpeed);
    DAOChecksum::addDouble(hash, record.allPrintSpeed);
    DAOChecksum::addDouble(hash, record.insetPrintSpeed);
    DAOChecksum::addDouble(hash, record.lastInsetPrintSpeed);
    DAOChecksum::addDouble(hash, record.infillPrintSpeed);
    DAOChecksum::addDouble(hash, record.topPrintSpeed);
    // The bottom speed is optional in the record. When it is unset the top speed is hashed in its
    // place: a top of 60 adds 60 twice, the same as a record with 60 stored in both. This mirrors
    // the fallback in the loader, so a record built by hand and a loaded one agree.
    DAOChecksum::addDouble(hash, record.bottomPrintSpeed.value_or(record.topPrintSpeed));
}
