/*
 * Stores, loads and compares the inset section of a profile, one insetConf row and its child rows
 * in insetextrusionwidthconf. A save inserts the section first, because its new key links the
 * entries, and a load reads them back in the same sequence. Both directions feed the caller's
 * SHA-1 through the same two hash functions, so a digest taken while saving can be matched by one
 * taken while loading. The two comparisons hash nothing: they query two databases directly and
 * report differences field by field or position by position.
 */
#include "store/DAOInset.h"

#include "geometry/Log.h"
#include "store/DAOChecksum.h"
#include "store/DAOFinite.h"
#include "store/DAOKey.h"
#include "store/DAOLog.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <cmath>

namespace {

// Fixed-point form for comparing doubles: three decimals are kept and the rest is cut toward zero.
// 0.4 and 0.4009 both give 400 and count as equal, while 0.4 and 0.5 give 400 and 500.
qint64 milli(double value)
{
    return static_cast<qint64>(std::trunc(value * 1000.0));
}

} // namespace

// The sequence of these calls is part of the digest: moving, adding or dropping one changes the
// result for every section. The area goes in before the length although the SQL lists them the
// other way round. The width entries are not covered here; callers add them with Sha1_InsetEW.
void DAOInset::Sha1_Inset(const DAOInsetConfData& r, QCryptographicHash* sha1)
{
    DAOChecksum::addText(sha1, r.Name);
    DAOChecksum::addText(sha1, r.Description);
    DAOChecksum::addInt(sha1, r.count);
    DAOChecksum::addInt(sha1, r.cleanupMinimumArea);
    DAOChecksum::addInt(sha1, r.cleanupMinimumLength);
    DAOChecksum::addInt(sha1, r.debug);
    DAOChecksum::addDouble(sha1, r.miterLimit);
    DAOChecksum::addInt(sha1, r.advancedInset);
}

void DAOInset::Sha1_InsetEW(const DAOInsetEWConfData& e, QCryptographicHash* sha1)
{
    DAOChecksum::addInt(sha1, e.order);
    DAOChecksum::addDouble(sha1, e.extrusionWidth);
    DAOChecksum::addDouble(sha1, e.extrusionOverlap);
}

// The hash and the key are touched only after the insert has succeeded, so a failure leaves both
// as the caller passed them. The placeholders are named, so the order of the bindValue calls need
// not follow the column list.
int DAOInset::SaveProfile_InsertInsetConf(QSqlDatabase* db, qlonglong fkPrinterConf, const DAOInsetConfData& r,
                                          qlonglong& key, QCryptographicHash* sha1)
{
    QSqlQuery q(*db);
    q.prepare(QStringLiteral("INSERT INTO insetConf(Name, Description, count, cleanupMinimumLength, "
                             "cleanupMinimumArea, debug, miterLimit, advancedInset, FK_printerconf) VALUES (:Name, "
                             ":Description, :count, :cleanupMinimumLength, :cleanupMinimumArea, :debug, :miterLimit, "
                             ":advancedInset, :FK_printerconf)"));
    q.bindValue(QStringLiteral(":Name"), r.Name);
    q.bindValue(QStringLiteral(":Description"), r.Description);
    q.bindValue(QStringLiteral(":count"), r.count);
    q.bindValue(QStringLiteral(":cleanupMinimumArea"), r.cleanupMinimumArea);
    q.bindValue(QStringLiteral(":cleanupMinimumLength"), r.cleanupMinimumLength);
    q.bindValue(QStringLiteral(":debug"), r.debug);
    q.bindValue(QStringLiteral(":miterLimit"), r.miterLimit);
    q.bindValue(QStringLiteral(":advancedInset"), r.advancedInset);
    q.bindValue(QStringLiteral(":FK_printerconf"), DAOKey::bind(fkPrinterConf));
    if (!q.exec()) {
        DAOLog::line(QStringLiteral("SaveProfile_InsertInsetConf") + QStringLiteral("Error"), LogLevel::Error);
        DAOLog::line(q.lastQuery());
        DAOLog::line(q.lastError().text() + QLatin1Char(' ') + q.lastError().driverText() + QLatin1Char(' ')
                     + q.lastError().databaseText(), LogLevel::Error);
        return -1;
    }
    Sha1_Inset(r, sha1);
    key = q.lastInsertId().toLongLong();
    return 0;
}

int DAOInset::SaveProfile_InsertInsetEWConf(QSqlDatabase* db, qlonglong fkInsetConf, const DAOInsetEWConfData& e,
                                            QCryptographicHash* sha1)
{
    QSqlQuery q(*db);
    // ORDER is an SQL keyword, so the column name has to stay in double quotes wherever a
    // statement uses it.
    q.prepare(QStringLiteral("INSERT INTO insetextrusionwidthconf(\"order\", extrusionWidth, extrusionOverlap, "
                             "FK_insetconf) VALUES (:myorder, :extrusionWidth, :extrusionOverlap, :FK_insetconf)"));
    q.bindValue(QStringLiteral(":myorder"), e.order);
    q.bindValue(QStringLiteral(":extrusionWidth"), e.extrusionWidth);
    q.bindValue(QStringLiteral(":extrusionOverlap"), e.extrusionOverlap);
    q.bindValue(QStringLiteral(":FK_insetconf"), DAOKey::bind(fkInsetConf));
    if (!q.exec()) {
        DAOLog::line(QStringLiteral("SaveProfile_InsertInsetEWConf") + QStringLiteral("Error"), LogLevel::Error);
        DAOLog::statementReport(q);
        return -1;
    }
    Sha1_InsetEW(e, sha1);
    return 0;
}

// Entries are inserted and hashed in list order, whatever their order fields say. Loading sorts by
// that field, so the digests of a save and a later load agree only if the list is already
// ascending.
int DAOInset::SaveProfile_InsertInset(QSqlDatabase* db, qlonglong fkPrinterConf, const DAOInsetConfData& record,
                                      qlonglong& key, QCryptographicHash* sha1)
{
    if (const int r = SaveProfile_InsertInsetConf(db, fkPrinterConf, record, key, sha1))
        return r;
    // The key filled in by the section insert becomes the foreign key of each entry. The first
    // failing entry ends the loop; the section and the entries before it have by then been
    // inserted and hashed.
    for (const DAOInsetEWConfData& e : record.widths) {
        if (const int r = SaveProfile_InsertInsetEWConf(db, key, e, sha1))
            return r;
    }
    return 0;
}

int DAOInset::LoadProfile_InsetEWConf(QSqlDatabase* db, qlonglong fkInsetConf, QList<DAOInsetEWConfData>& widths)
{
    QSqlQuery q(*db);
    q.prepare(QStringLiteral("SELECT \"order\", extrusionWidth, extrusionOverlap FROM insetextrusionwidthconf WHERE "
                             "FK_insetconf = :fk_insetconf ORDER BY \"order\" ASC "));
    q.bindValue(QStringLiteral(":fk_insetconf"), DAOKey::bind(fkInsetConf));
    if (!q.exec()) {
        DAOLog::statementReport(q);
        return -1;
    }
    // A section saved with no inset has no entry: that is an empty list, not a failure.
    bool bad = false;
    // The bad flag is shared by both reads of every row and looked at only after the loop. The
    // list can therefore hold entries even when the result is -1.
    while (q.next()) {
        DAOInsetEWConfData e;
        e.order = q.value(0).toInt();
        e.extrusionWidth = DAOFinite::value(q, 1, bad);
        e.extrusionOverlap = DAOFinite::value(q, 2, bad);
        widths.append(e);
    }
    return bad ? -1 : 0;
}

// The result and found must be read together. 0 with found false means there is no such row, -1
// with found false means the statement failed, and -1 with found true means the row exists but its
// miter limit was rejected.
int DAOInset::readSection(QSqlDatabase* db, qlonglong key, DAOInsetConfData& s, bool& found)
{
    found = false;
    QSqlQuery q(*db);
    q.prepare(QStringLiteral("SELECT Name, Description, count, cleanupMinimumLength, cleanupMinimumArea, debug, "
                             "miterLimit, advancedInset FROM insetconf where PK = :pk"));
    q.bindValue(QStringLiteral(":pk"), DAOKey::bind(key));
    if (!q.exec()) {
        DAOLog::statementReport(q);
        return -1;
    }
    if (!q.next())
        return 0;
    found = true;
    // Values are taken by position in the SELECT list, so a change to the columns there has to be
    // repeated in these indexes. Length is 3 and area is 4.
    s.Name = q.value(0).toString();
    s.Description = q.value(1).toString();
    s.count = q.value(2).toInt();
    s.cleanupMinimumLength = q.value(3).toInt();
    s.cleanupMinimumArea = q.value(4).toInt();
    s.debug = q.value(5).isNull() ? 0 : q.value(5).toInt();
    bool bad = false;
    s.miterLimit = DAOFinite::value(q, 6, bad);
    s.advancedInset = q.value(7).toInt();
    return bad ? -1 : 0;
}

int DAOInset::LoadProfile_Inset(QSqlDatabase* db, qlonglong key, DAOInsetConfData& record, QCryptographicHash* sha1)
{
    // Everything is collected in a local section and copied to the caller's record as the last
    // step, so a failed load leaves that record untouched.
    DAOInsetConfData s;
    bool found = false;
    if (readSection(db, key, s, found) != 0 || !found)
        return -1;
    // The section is hashed before its entries are read, matching the sequence of a save. If
    // reading the entries then fails, the hash already contains the section, so the digest is of
    // no use after -1.
    Sha1_Inset(s, sha1);
    QList<DAOInsetEWConfData> list;
    if (LoadProfile_InsetEWConf(db, key, list) != 0)
        return -1;
    for (const DAOInsetEWConfData& e : list)
        Sha1_InsetEW(e, sha1);
    s.widths = list;
    record = s;
    return 0;
}

// Name and Description take no part in the comparison. The caller's array must have room for six
// flags.
bool DAOInset::Equals(QSqlDatabase* db1, qlonglong key1, QSqlDatabase* db2, qlonglong key2, bool* differs)
{
    struct Side {
        // These zeros are also what a side keeps when its statement fails or its key has no row,
        // so such a side equals a stored row whose compared values are all zero.
        qlonglong count = 0, length = 0, area = 0, debug = 0, advanced = 0;
        qint64 miter = 0;
    };
    auto read = [](QSqlDatabase* db, qlonglong key) {
        Side s;
        QSqlQuery q(*db);
        q.prepare(QStringLiteral("SELECT count, cleanupMinimumLength, cleanupMinimumArea, debug, miterLimit, "
                                 "advancedInset FROM insetconf where PK = :pk"));
        q.bindValue(QStringLiteral(":pk"), DAOKey::bind(key));
        if (!q.exec()) {
            DAOLog::statementReport(q);
            return s;
        }
        while (q.next()) {
            s.count = q.value(0).toInt();
            s.length = q.value(1).toInt();
            s.area = q.value(2).toInt();
            s.debug = q.value(3).toInt();
            s.miter = milli(DAOFinite::number(q.value(4)));
            s.advanced = q.value(5).toInt();
        }
        return s;
    };
    const Side a = read(db1, key1);
    const Side b = read(db2, key2);
    // All six flags are written before the verdict is formed, so one difference does not hide the
    // others.
    differs[0] = a.count != b.count;
    differs[1] = a.length != b.length;
    differs[2] = a.area != b.area;
    differs[3] = a.debug != b.debug;
    differs[4] = a.miter != b.miter;
    differs[5] = a.advanced != b.advanced;
    for (int i = 0; i < 6; ++i) {
        if (differs[i])
            return false;
    }
    return true;
}

// The order values only sort the rows and are not compared: entries numbered 0 and 1 equal entries
// numbered 1 and 2 if their widths and overlaps match. Flags are appended to the lists in differs,
// so pass a fresh object for each call.
bool DAOInset::Equals_ExtrusionWidths(QSqlDatabase* db1, qlonglong key1, QSqlDatabase* db2, qlonglong key2,
                                      DAOInsetEWDiff& differs)
{
    auto read = [](QSqlDatabase* db, qlonglong key, QList<double>& widths, QList<double>& overlaps) {
        QSqlQuery q(*db);
        q.prepare(QStringLiteral("SELECT extrusionWidth, extrusionOverlap FROM insetextrusionwidthconf WHERE "
                                 "FK_insetconf = :fk_insetconf ORDER BY \"order\" ASC "));
        q.bindValue(QStringLiteral(":fk_insetconf"), DAOKey::bind(key));
        if (!q.exec()) {
            DAOLog::statementReport(q);
            return;
        }
        while (q.next()) {
            widths.append(DAOFinite::number(q.value(0)));
            overlaps.append(DAOFinite::number(q.value(1)));
        }
    };
    QList<double> w1, o1, w2, o2;
    read(db1, key1, w1, o1);
    read(db2, key2, w2, o2);
    // Each row adds one width and one overlap, so this single size check also covers the overlap
    // lists and keeps the indexing below in range. On a mismatch, say 3 entries against 2, only
    // countDiffers is set and no position flags are added.
    if (w1.size() != w2.size()) {
        differs.countDiffers = true;
        return false;
    }
    bool same = true;
    // Every position gets its flag even after a difference was found. Widths 0.4, 0.5 against 0.4,
    // 0.6 append false, true and turn same to false.
    for (int i = 0; i < w1.size(); ++i) {
        differs.widthDiffers.append(milli(w1[i]) != milli(w2[i]));
        same = same && !differs.widthDiffers.last();
    }
    for (int i = 0; i < o1.size(); ++i) {
        differs.overlapDiffers.append(milli(o1[i]) != milli(o2[i]));
        same = same && !differs.overlapDiffers.last();
    }
    return same;
}

void DAOInsetConfData::dump(const QByteArray& header) const
{
    // Covers the section's own fields, not its widths, which have their own dump. The temporary
    // UTF-8 arrays live until the end of the full statement, so the constData pointers remain
    // valid while they are streamed.
    SLOG_DEBUG(Store) << header.constData() << "\n"
                      << " Name = " << Name.toUtf8().constData() << " Desc = " << Description.toUtf8().constData() << "\n"
                      << " count = " << count << " cleanupMinimumArea = " << cleanupMinimumArea << "\n"
                      << " cleanupMinimumLength = " << cleanupMinimumLength << " debug = " << debug << "\n"
                      << " miterLimit = " << miterLimit << "\n"
                      << " advancedInset = " << advancedInset;
}

void DAOInsetEWConfData::dump(const QByteArray& header) const
{
    SLOG_DEBUG(Store) << header.constData() << "\n"
                      << " order = " << order << " extrusionWidth = " << extrusionWidth
                      << " extrusionOverlap = " << extrusionOverlap;
}
