/*
 * Stores and reads back the support settings in the SQL database: one supportconf row plus element
 * rows that refer to it by key. The supportconf row has to be inserted first, because the key it
 * yields is what each element row is saved and later looked up under. The named save and load
 * methods only choose a table and pass on to one of four shared savers or loaders, one pair per
 * element form. A save feeds the record to the caller's running SHA-1 after its insert succeeds,
 * while a load leaves hashing to the caller through the Sha1_ methods.
 */
#include "store/DAOSupport.h"
#include "store/DAOFinite.h"

#include "store/DAOChecksum.h"
#include "store/DAOKey.h"
#include "store/DAOLog.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

#include <cmath>
#include <initializer_list>

namespace {

// Binds doubles in order, runs the insert and reports a failure under name.
bool runInsert(QSqlQuery& q, const char* name)
{
    // The query must arrive prepared and fully bound. On failure two reports go out: the
    // statement's own, then an error line made of the name and a suffix, for example
    // "SaveSupportConfError".
    if (q.exec())
        return true;
    DAOLog::statementReport(q);
    DAOLog::line(QLatin1String(name) + QStringLiteral("Error"), LogLevel::Error);
    return false;
}

// Each pair holds a placeholder, colon included, and its value. Binding goes by name, so the order
// of the pairs does not matter, but a name must match the statement's placeholder exactly.
void bindDoubles(QSqlQuery& q, std::initializer_list<std::pair<const char*, double>> values)
{
    for (const auto& v : values)
        q.bindValue(QLatin1String(v.first), v.second);
}

// Unlike binding, order counts here: the digest depends on the sequence of the values, so
// reordering a caller's list changes the checksum of unchanged settings.
void addDoubles(QCryptographicHash* sha1, std::initializer_list<double> values)
{
    for (double v : values)
        DAOChecksum::addDouble(sha1, v);
}

// An element's infill base: a base the infill store did not keep (a kind it does not know)
// has no key, stored as NULL and read back as -1, never a dangling -1 in the file.
QVariant infillKeyValue(qlonglong key)
{
    return key == -1 ? DAOKey::absent() : DAOKey::bind(key);
}

// Reverse of infillKeyValue. The null test has to come first, since toLongLong() on a null variant
// gives 0, which would pass for a real key instead of -1.
qlonglong infillKeyOf(const QVariant& column)
{
    return column.isNull() ? -1 : column.toLongLong();
}

// Runs an element load; each row calls take. found tells whether a row came.
template <typename Take>
int runLoad(QSqlDatabase* db, const QString& statement, qlonglong supportKey, bool* found, Take take)
{
    // Cleared before the query runs, so a failed statement also leaves it false. Callers that
    // don't need the answer may pass null.
    if (found)
        *found = false;
    QSqlQuery q(*db);
    q.prepare(statement);
    // All statements handed in must use this one placeholder for their key, which is how a single
    // helper can serve all four element forms.
    q.bindValue(QStringLiteral(":fk_supportconf"), DAOKey::bind(supportKey));
    if (!q.exec()) {
        DAOLog::statementReport(q);
        // The row callback has not run at this point, so the caller's record and infill key still
        // hold what they held before the call.
        return -1;
    }
    // Each row overwrites the same outputs, so if several rows share a support key the last one
    // returned wins. With no row the loop is skipped and the result is still 0; only found tells
    // the two cases apart.
    while (q.next()) {
        take(q);
        if (found)
            *found = true;
    }
    return 0;
}

// Cuts a value to whole thousandths so that smaller differences are mostly ignored. It truncates
// rather than rounds: 45.0004 and 45.0009 both give 45000 and count as equal, but 44.9999 gives
// 44999 and differs from 45.0.
qint64 milli(double v)
{
    return static_cast<qint64>(std::trunc(v * 1000.0));
}

} // namespace

// Fills the record from the row with this key. When no row matches, the result is 0 and the record
// keeps the caller's values, so pass a fresh record or check found.
int DAOSupport::LoadSupportConf(QSqlDatabase* db, qlonglong key, DAOSupportConfData& r, bool* found)
{
    if (found)
        *found = false;
    QSqlQuery q(*db);
    q.prepare(QStringLiteral("SELECT GenerateSupports, OverhangAngle, GenerateBedSupports, GenerateObjectSupports, "
                             "FilterAccordingToUserSelection, GenerateBasedOnUserSelection, Debug, OffsetInOut, "
                             "minLayerHeightThreshold, maxLayerHeightThreshold, FK_printerconf FROM supportconf WHERE "
                             "PK = :pk"));
    q.bindValue(QStringLiteral(":pk"), DAOKey::bind(key));
    if (!q.exec()) {
        DAOLog::statementReport(q);
        return -1;
    }
    while (q.next()) {
        // Columns are read by position, so these indexes must follow the order of the SELECT list.
        // Flags are stored as integers: any nonzero value reads as true, and NULL reads as false
        // because toInt() gives 0.
        r.GenerateSupports = q.value(0).toInt() != 0;
        r.OverhangAngle = DAOFinite::number(q.value(1));
        r.GenerateBedSupports = q.value(2).toInt() != 0;
        r.GenerateObjectSupports = q.value(3).toInt() != 0;
        r.FilterAccordingToUserSelection = q.value(4).toInt() != 0;
        r.GenerateBasedOnUserSelection = q.value(5).toInt() != 0;
        r.Debug = q.value(6).toInt() != 0;
        r.OffsetInOut = q.value(7).toInt();
        r.minLayerHeightThreshold = q.value(8).toInt();
        r.maxLayerHeightThreshold = q.value(9).toInt();
        if (found)
            *found = true;
    }
    return 0;
}

// Hashes the ten settings but neither the row's key nor its printer key, so equal settings stored
// under different keys contribute the same data. The field order is part of the result and must
// stay fixed for checksums to remain comparable.
void DAOSupport::Sha1_SupportConf(const DAOSupportConfData& r, QCryptographicHash* sha1)
{
    DAOChecksum::addFlag(sha1, r.GenerateSupports);
    DAOChecksum::addDouble(sha1, r.OverhangAngle);
    DAOChecksum::addFlag(sha1, r.GenerateBedSupports);
    DAOChecksum::addFlag(sha1, r.GenerateObjectSupports);
    DAOChecksum::addFlag(sha1, r.FilterAccordingToUserSelection);
    DAOChecksum::addFlag(sha1, r.GenerateBasedOnUserSelection);
    DAOChecksum::addFlag(sha1, r.Debug);
    DAOChecksum::addInt(sha1, r.OffsetInOut);
    DAOChecksum::addInt(sha1, r.minLayerHeightThreshold);
    DAOChecksum::addInt(sha1, r.maxLayerHeightThreshold);
}

// Inserts the row and hands back its new key, which the element saves then need as their
// supportKey. On failure outKey and the digest are left untouched.
int DAOSupport::SaveSupportConf(QSqlDatabase* db, qlonglong fkPrinterConf, const DAOSupportConfData& r,
                                qlonglong& outKey, QCryptographicHash* sha1)
{
    QSqlQuery q(*db);
    q.prepare(QStringLiteral("INSERT INTO supportconf(GenerateSupports, OverhangAngle, GenerateBedSupports, "
                             "GenerateObjectSupports, FilterAccordingToUserSelection, GenerateBasedOnUserSelection, "
                             "Debug, OffsetInOut, minLayerHeightThreshold, maxLayerHeightThreshold, FK_printerconf) "
                             "VALUES (:GenerateSupports, :OverhangAngle, :GenerateBedSupports, :GenerateObjectSupports, "
                             ":FilterAccordingToUserSelection, :GenerateBasedOnUserSelection, :Debug, :OffsetInOut, "
                             ":minLayerHeightThreshold, :maxLayerHeightThreshold, :FK_printerconf)"));
    q.bindValue(QStringLiteral(":FK_printerconf"), DAOKey::bind(fkPrinterConf));
    // Flags are written as 1 or 0, matching the nonzero test in LoadSupportConf.
    q.bindValue(QStringLiteral(":GenerateSupports"), r.GenerateSupports ? 1 : 0);
    q.bindValue(QStringLiteral(":OverhangAngle"), r.OverhangAngle);
    q.bindValue(QStringLiteral(":GenerateBedSupports"), r.GenerateBedSupports ? 1 : 0);
    q.bindValue(QStringLiteral(":GenerateObjectSupports"), r.GenerateObjectSupports ? 1 : 0);
    q.bindValue(QStringLiteral(":FilterAccordingToUserSelection"), r.FilterAccordingToUserSelection ? 1 : 0);
    q.bindValue(QStringLiteral(":GenerateBasedOnUserSelection"), r.GenerateBasedOnUserSelection ? 1 : 0);
    q.bindValue(QStringLiteral(":Debug"), r.Debug ? 1 : 0);
    q.bindValue(QStringLiteral(":OffsetInOut"), r.OffsetInOut);
    q.bindValue(QStringLiteral(":minLayerHeightThreshold"), r.minLayerHeightThreshold);
    q.bindValue(QStringLiteral(":maxLayerHeightThreshold"), r.maxLayerHeightThreshold);
    if (!runInsert(q, "SaveSupportConf"))
        return -1;
    // The id is taken from the same query object that ran the insert, and only once that insert
    // has succeeded.
    outKey = q.lastInsertId().toLongLong();
    Sha1_SupportConf(r, sha1);
    return 0;
}

// Compares two supportconf rows, which may live in different databases. Only the ten settings
// count: the printer key is not compared, and the element rows are not looked at.
int DAOSupport::Equals_SupportConf(QSqlDatabase* db1, qlonglong key1, QSqlDatabase* db2, qlonglong key2,
                                   char* differs)
{
    // a key naming no row reads as a row of zeros
    DAOSupportConfData a, b;
    const int ra = LoadSupportConf(db1, key1, a);
    const int rb = LoadSupportConf(db2, key2, b);
    // A load returns either 0 or -1, so the comparison goes on only when both succeeded. On this
    // early return differs is not written, and its bytes mean nothing unless the caller set them
    // beforehand.
    if (ra != rb || ra == -1)
        return 0;
    // The caller's buffer must hold ten bytes. Each becomes 1 for a difference or 0 for a match,
    // in the same field order as Sha1_SupportConf; if only Debug differs, differs[6] is 1, the
    // others are 0 and the method returns 0.
    differs[0] = a.GenerateSupports != b.GenerateSupports;
    // The angle is the one floating-point setting here, so it is compared in thousandths rather
    // than bit for bit.
    differs[1] = milli(a.OverhangAngle) != milli(b.OverhangAngle);
    differs[2] = a.GenerateBedSupports != b.GenerateBedSupports;
    differs[3] = a.GenerateObjectSupports != b.GenerateObjectSupports;
    differs[4] = a.FilterAccordingToUserSelection != b.FilterAccordingToUserSelection;
    differs[5] = a.GenerateBasedOnUserSelection != b.GenerateBasedOnUserSelection;
    differs[6] = a.Debug != b.Debug;
    differs[7] = a.OffsetInOut != b.OffsetInOut;
    differs[8] = a.minLayerHeightThreshold != b.minLayerHeightThreshold;
    differs[9] = a.maxLayerHeightThreshold != b.maxLayerHeightThreshold;
    // All ten bytes are set before this scan, so the caller gets the complete list of differences
    // even though the loop stops at the first one.
    for (int i = 0; i < 10; ++i) {
        if (differs[i])
            return 0;
    }
    return 1;
}

// Shared by the three elements of the top form. The table name is not hashed, so equal values for
// two elements add the same data, and only the order of calls ties a value to its element.
void DAOSupport::Sha1_SupportTopConf(const DAOSupportTopConfData& r, QCryptographicHash* sha1)
{
    addDoubles(sha1, {r.AirGap, r.Thickness, r.OffsetDistance, r.EnlargeSmallSurfaceTo});
}

// Same as the top form without AirGap, which this form does not have.
void DAOSupport::Sha1_SupportBottomConf(const DAOSupportBottomConfData& r, QCryptographicHash* sha1)
{
    addDoubles(sha1, {r.Thickness, r.OffsetDistance, r.EnlargeSmallSurfaceTo});
}

// Clearance leads here, in the place Thickness has in the bottom form. Keep this sequence in step
// with nothing but itself: changing it alters the checksum of stored settings.
void DAOSupport::Sha1_SupportPillarConf(const DAOSupportPillarConfData& r, QCryptographicHash* sha1)
{
    addDoubles(sha1, {r.Clearance, r.OffsetDistance, r.EnlargeSmallSurfaceTo});
}

// The flag goes in first, and height and angle are hashed even when Enabled is false, so editing a
// disabled cone still changes the checksum.
void DAOSupport::Sha1_SupportConicBottomConf(const DAOSupportConicBottomConfData& r, QCryptographicHash* sha1)
{
    DAOChecksum::addFlag(sha1, r.Enabled);
    addDoubles(sha1, {r.Height, r.ConeAngle});
}

// Inserts one top-form row into the given table. Neither foreign key enters the digest, so a
// different infill base is not noticed through this method's contribution.
int DAOSupport::SaveCommonSupportConf(QSqlDatabase* db, const QString& table, const DAOSupportTopConfData& r,
                                      qlonglong infillKey, qlonglong supportKey, QCryptographicHash* sha1)
{
    QSqlQuery q(*db);
    // A table name cannot be a bound value in SQL, so it is put into the text through %1, while
    // the settings and keys go through placeholders. The name must therefore come from the fixed
    // literals in the wrappers below.
    q.prepare(QStringLiteral("INSERT INTO %1 (AirGap, Thickness, OffsetDistance, EnlargeSmallSurfaceTo, "
                             "fk_infillbaseconf, fk_supportconf) VALUES (:AirGap, :Thickness, :OffsetDistance, "
                             ":EnlargeSmallSurfaceTo, :fk_infillbaseconf, :fk_supportconf)").arg(table));
    bindDoubles(q, {{":AirGap", r.AirGap}, {":Thickness", r.Thickness}, {":OffsetDistance", r.OffsetDistance},
                    {":EnlargeSmallSurfaceTo", r.EnlargeSmallSurfaceTo}});
    // An infill key of -1 is stored as NULL here, whereas the support key on the next line is
    // bound as given and should come from SaveSupportConf.
    q.bindValue(QStringLiteral(":fk_infillbaseconf"), infillKeyValue(infillKey));
    q.bindValue(QStringLiteral(":fk_supportconf"), DAOKey::bind(supportKey));
    if (!runInsert(q, "SaveCommonSupportConf"))
        return -1;
    // Hashing comes after the insert, so a failed save adds nothing to the caller's running
    // checksum.
    Sha1_SupportTopConf(r, sha1);
    return 0;
}

// Bottom-form counterpart of SaveCommonSupportConf, for a table without an AirGap column; the key
// handling and the late hashing are the same.
int DAOSupport::SaveCommonSupportConfBottom(QSqlDatabase* db, const QString& table, const DAOSupportBottomConfData& r,
                                            qlonglong infillKey, qlonglong supportKey, QCryptographicHash* sha1)
{
    QSqlQuery q(*db);
    q.prepare(QStringLiteral("INSERT INTO %1 (Thickness, OffsetDistance, EnlargeSmallSurfaceTo, fk_infillbaseconf, "
                             "fk_supportconf) VALUES (:Thickness, :OffsetDistance, :EnlargeSmallSurfaceTo, "
                             ":fk_infillbaseconf, :fk_supportconf)").arg(table));
    bindDoubles(q, {{":Thickness", r.Thickness}, {":OffsetDistance", r.OffsetDistance},
                    {":EnlargeSmallSurfaceTo", r.EnlargeSmallSurfaceTo}});
    q.bindValue(QStringLiteral(":fk_infillbaseconf"), infillKeyValue(infillKey));
    q.bindValue(QStringLiteral(":fk_supportconf"), DAOKey::bind(supportKey));
    if (!runInsert(q, "SaveCommonSupportConf"))
        return -1;
    Sha1_SupportBottomConf(r, sha1);
    return 0;
}

// Pillar-form counterpart, which stores Clearance in place of Thickness.
int DAOSupport::SaveCommonPillarSupportConf(QSqlDatabase* db, const QString& table, const DAOSupportPillarConfData& r,
                                            qlonglong infillKey, qlonglong supportKey, QCryptographicHash* sha1)
{
    QSqlQuery q(*db);
    q.prepare(QStringLiteral("INSERT INTO %1 (Clearance, OffsetDistance, EnlargeSmallSurfaceTo, fk_infillbaseconf, "
                             "fk_supportconf) VALUES (:Clearance, :OffsetDistance, :EnlargeSmallSurfaceTo, "
                             ":fk_infillbaseconf, :fk_supportconf)").arg(table));
    bindDoubles(q, {{":Clearance", r.Clearance}, {":OffsetDistance", r.OffsetDistance},
                    {":EnlargeSmallSurfaceTo", r.EnlargeSmallSurfaceTo}});
    q.bindValue(QStringLiteral(":fk_infillbaseconf"), infillKeyValue(infillKey));
    q.bindValue(QStringLiteral(":fk_supportconf"), DAOKey::bind(supportKey));
    if (!runInsert(q, "SaveCommonPillarSupportConf"))
        return -1;
    Sha1_SupportPillarConf(r, sha1);
    return 0;
}

// The conic form has no infill base, so it takes no infill key and its table gets only the
// reference to the supportconf row.
int DAOSupport::SaveCommonConicBottomSupportConf(QSqlDatabase* db, const QString& table,
                                                 const DAOSupportConicBottomConfData& r, qlonglong supportKey,
                                                 QCryptographicHash* sha1)
{
    QSqlQuery q(*db);
    q.prepare(QStringLiteral("INSERT INTO %1 (Enabled, Height, ConeAngle, fk_supportconf) VALUES (:Enabled, :Height, "
                             ":ConeAngle, :fk_supportconf)").arg(table));
    // Bound as a bool directly, unlike the supportconf flags, which are turned into 1 or 0 first;
    // the load reads it back through toInt().
    q.bindValue(QStringLiteral(":Enabled"), r.Enabled);
    bindDoubles(q, {{":Height", r.Height}, {":ConeAngle", r.ConeAngle}});
    q.bindValue(QStringLiteral(":fk_supportconf"), DAOKey::bind(supportKey));
    if (!runInsert(q, "SaveCommonConicBottomSupportConf"))
        return -1;
    Sha1_SupportConicBottomConf(r, sha1);
    return 0;
}

// Reads a top-form row by its support key, not by a key of its own. If no row is found, record and
// infillKey stay as the caller left them.
int DAOSupport::LoadCommonSupportConf(QSqlDatabase* db, const QString& table, qlonglong supportKey,
                                      DAOSupportTopConfData& r, qlonglong& infillKey, bool* found)
{
    const QString s = QStringLiteral("SELECT AirGap, Thickness, OffsetDistance, EnlargeSmallSurfaceTo, "
                                     "fk_infillbaseconf FROM %1  WHERE fk_supportconf = :fk_supportconf").arg(table);
    // The callback writes straight into the caller's record and key by reference; runLoad calls it
    // before returning, so those references do not outlive the call.
    return runLoad(db, s, supportKey, found, [&](const QSqlQuery& q) {
        r.AirGap = DAOFinite::number(q.value(0));
        r.Thickness = DAOFinite::number(q.value(1));
        r.OffsetDistance = DAOFinite::number(q.value(2));
        r.EnlargeSmallSurfaceTo = DAOFinite::number(q.value(3));
        // Comes back as -1 when the column is NULL, so check for that before using it to load an
        // infill base.
        infillKey = infillKeyOf(q.value(4));
    });
}

// The infill key sits at column 3 here, not 4 as in the top form, because AirGap is absent and the
// other columns move up by one.
int DAOSupport::LoadCommonSupportConfBottom(QSqlDatabase* db, const QString& table, qlonglong supportKey,
                                            DAOSupportBottomConfData& r, qlonglong& infillKey, bool* found)
{
    const QString s = QStringLiteral("SELECT Thickness, OffsetDistance, EnlargeSmallSurfaceTo, fk_infillbaseconf FROM "
                                     "%1  WHERE fk_supportconf = :fk_supportconf").arg(table);
    return runLoad(db, s, supportKey, found, [&](const QSqlQuery& q) {
        r.Thickness = DAOFinite::number(q.value(0));
        r.OffsetDistance = DAOFinite::number(q.value(1));
        r.EnlargeSmallSurfaceTo = DAOFinite::number(q.value(2));
        infillKey = infillKeyOf(q.value(3));
    });
}

// Has the same column positions as the bottom form, but column 0 is Clearance. Mixing up the two
// forms would go wrong at the SELECT, which names the column.
int DAOSupport::LoadCommonPillarSupportConf(QSqlDatabase* db, const QString& table, qlonglong supportKey,
                                            DAOSupportPillarConfData& r, qlonglong& infillKey, bool* found)
{
    const QString s = QStringLiteral("SELECT Clearance, OffsetDistance, EnlargeSmallSurfaceTo, fk_infillbaseconf FROM "
                                     "%1  WHERE fk_supportconf = :fk_supportconf").arg(table);
    return runLoad(db, s, supportKey, found, [&](const QSqlQuery& q) {
        r.Clearance = DAOFinite::number(q.value(0));
        r.OffsetDistance = DAOFinite::number(q.value(1));
        r.EnlargeSmallSurfaceTo = DAOFinite::number(q.value(2));
        infillKey = infillKeyOf(q.value(3));
    });
}

// Yields no infill key, in line with its save.
int DAOSupport::LoadCommonConicBottomSupportConf(QSqlDatabase* db, const QString& table, qlonglong supportKey,
                                                 DAOSupportConicBottomConfData& r, bool* found)
{
    const QString s =
        QStringLiteral("SELECT Enabled, Height, ConeAngle FROM %1  WHERE fk_supportconf = :fk_supportconf").arg(table);
    return runLoad(db, s, supportKey, found, [&](const QSqlQuery& q) {
        r.Enabled = q.value(0).toInt() != 0;
        r.Height = DAOFinite::number(q.value(1));
        r.ConeAngle = DAOFinite::number(q.value(2));
    });
}

// Mind the argument order: here infillKey precedes supportKey, and since both are qlonglong the
// compiler accepts them swapped.
int DAOSupport::SaveBedTopSupportConf(QSqlDatabase* db, const DAOSupportTopConfData& r, qlonglong infillKey,
                                      qlonglong supportKey, QCryptographicHash* sha1)
{
    return SaveCommonSupportConf(db, QStringLiteral("BedTopSupportConf"), r, infillKey, supportKey, sha1);
}

// The object top and object bottom saves put supportKey before the record and infillKey last,
// unlike the bed top save.
int DAOSupport::SaveObjTopSupportConf(QSqlDatabase* db, qlonglong supportKey, const DAOSupportTopConfData& r,
                                      const qlonglong& infillKey, QCryptographicHash* sha1)
{
    return SaveCommonSupportConf(db, QStringLiteral("ObjTopSupportConf"), r, infillKey, supportKey, sha1);
}

// Despite its name this element uses the top form, AirGap included; only the bed bottom uses the
// bottom form.
int DAOSupport::SaveObjBottomSupportConf(QSqlDatabase* db, qlonglong supportKey, const DAOSupportTopConfData& r,
                                         const qlonglong& infillKey, QCryptographicHash* sha1)
{
    return SaveCommonSupportConf(db, QStringLiteral("ObjBottomSupportConf"), r, infillKey, supportKey, sha1);
}

int DAOSupport::SaveBedBottomSupportConf(QSqlDatabase* db, const DAOSupportBottomConfData& r, qlonglong infillKey,
                                         qlonglong supportKey, QCryptographicHash* sha1)
{
    return SaveCommonSupportConfBottom(db, QStringLiteral("BedBottomSupportConf"), r, infillKey, supportKey, sha1);
}

// Bed and object pillars share one form and differ only in the table they go to.
int DAOSupport::SaveBedPillarSupportConf(QSqlDatabase* db, const DAOSupportPillarConfData& r, qlonglong infillKey,
                                         qlonglong supportKey, QCryptographicHash* sha1)
{
    return SaveCommonPillarSupportConf(db, QStringLiteral("BedPillarSupportConf"), r, infillKey, supportKey, sha1);
}

int DAOSupport::SaveObjPillarSupportConf(QSqlDatabase* db, const DAOSupportPillarConfData& r, qlonglong infillKey,
                                         qlonglong supportKey, QCryptographicHash* sha1)
{
    return SaveCommonPillarSupportConf(db, QStringLiteral("ObjPillarSupportConf"), r, infillKey, supportKey, sha1);
}

// With no infill key in the signature, the support key is the only key to pass.
int DAOSupport::SaveBedConicBottomSupportConf(QSqlDatabase* db, const DAOSupportConicBottomConfData& r,
                                              qlonglong supportKey, QCryptographicHash* sha1)
{
    return SaveCommonConicBottomSupportConf(db, QStringLiteral("BedConicBottomSupportConf"), r, supportKey, sha1);
}

int DAOSupport::SaveObjConicBottomSupportConf(QSqlDatabase* db, const DAOSupportConicBottomConfData& r,
                                              qlonglong supportKey, QCryptographicHash* sha1)
{
    return SaveCommonConicBottomSupportConf(db, QStringLiteral("ObjConicBottomSupportConf"), r, supportKey, sha1);
}

// The load wrappers all take supportKey before the record, including those whose save counterparts
// take it last. The table literal must match the one in the save, or the row will not be found.
int DAOSupport::LoadBedTopSupportConf(QSqlDatabase* db, qlonglong supportKey, DAOSupportTopConfData& r,
                                      qlonglong& infillKey, bool* found)
{
    return LoadCommonSupportConf(db, QStringLiteral("BedTopSupportConf"), supportKey, r, infillKey, found);
}

int DAOSupport::LoadObjTopSupportConf(QSqlDatabase* db, qlonglong supportKey, DAOSupportTopConfData& r,
                                      qlonglong& infillKey, bool* found)
{
    return LoadCommonSupportConf(db, QStringLiteral("ObjTopSupportConf"), supportKey, r, infillKey, found);
}

// Read with the top form, as it was saved.
int DAOSupport::LoadObjBottomSupportConf(QSqlDatabase* db, qlonglong supportKey, DAOSupportTopConfData& r,
                                         qlonglong& infillKey, bool* found)
{
    return LoadCommonSupportConf(db, QStringLiteral("ObjBottomSupportConf"), supportKey, r, infillKey, found);
}

int DAOSupport::LoadBedBottomSupportConf(QSqlDatabase* db, qlonglong supportKey, DAOSupportBottomConfData& r,
                                         qlonglong& infillKey, bool* found)
{
    return LoadCommonSupportConfBottom(db, QStringLiteral("BedBottomSupportConf"), supportKey, r, infillKey, found);
}

int DAOSupport::LoadBedPillarSupportConf(QSqlDatabase* db, qlonglong supportKey, DAOSupportPillarConfData& r,
                                         qlonglong& infillKey, bool* found)
{
    return LoadCommonPillarSupportConf(db, QStringLiteral("BedPillarSupportConf"), supportKey, r, infillKey, found);
}

int DAOSupport::LoadObjPillarSupportConf(QSqlDatabase* db, qlonglong supportKey, DAOSupportPillarConfData& r,
                                         qlonglong& infillKey, bool* found)
{
    return LoadCommonPillarSupportConf(db, QStringLiteral("ObjPillarSupportConf"), supportKey, r, infillKey, found);
}

int DAOSupport::LoadBedConicBottomSupportConf(QSqlDatabase* db, qlonglong supportKey,
                                              DAOSupportConicBottomConfData& r, bool* found)
{
    return LoadCommonConicBottomSupportConf(db, QStringLiteral("BedConicBottomSupportConf"), supportKey, r, found);
}

// A missing row is not an error at this level: the result is 0 with found cleared, and the caller
// decides whether the element is required.
int DAOSupport::LoadObjConicBottomSupportConf(QSqlDatabase* db, qlonglong supportKey,
                                              DAOSupportConicBottomConfData& r, bool* found)
{
    return LoadCommonConicBottomSupportConf(db, QStringLiteral("ObjConicBottomSupportConf"), supportKey, r, found);
}
