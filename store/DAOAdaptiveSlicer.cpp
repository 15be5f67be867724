/*
 * Saves, loads and hashes adaptive slicing profiles: one profile row plus rows of slope ranges
 * told apart by a kind number. Saving has a fixed order: the profile row first, because the ranges
 * need its new key, then the ranges, and last the digest, written back into the profile row.
 * Loading reads the profile row, then the top and bottom ranges, and feeds the same values to the
 * caller's hash, so the result can be compared with the stored digest. The first-layer row is read
 * on its own by LoadFirstLayerRange and stays out of the hash.
 */
#include "store/DAOAdaptiveSlicer.h"
#include "store/DAOFinite.h"

#include "geometry/Log.h"
#include "store/DAOChecksum.h"
#include "store/DAODate.h"
#include "store/DAOKey.h"
#include "store/DAOLog.h"

#include <QCryptographicHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

namespace {

// Appends the profile's rows of one kind to `into` without clearing it. `found` is only ever
// raised here, never lowered, so callers set it to false first; that lets LoadAdaptiveRanges pass
// one flag through two reads.
int readRanges(QSqlDatabase* db, qlonglong key, int kind, DAOAdaptiveRanges& into, bool& found)
{
    QSqlQuery q(*db);
    // The order by PK gives the rows back in the order they were inserted. The checksum depends on
    // that order, so without it an unchanged profile could hash differently after loading.
    q.prepare(QStringLiteral("SELECT PK, _From, _To, LayerHeight, FK_printer, FK_printerconf, FK_quicksliceprofile "
                             "FROM adaptativesliceprofilerange WHERE FK_adaptativeslicerprofile = :PK AND Type = %1 "
                             "ORDER BY PK ASC").arg(kind));
    q.bindValue(QStringLiteral(":PK"), DAOKey::bind(key));
    if (!q.exec()) {
        DAOLog::statementReport(q);
        return -1;
    }
    while (q.next()) {
        DAOAdaptiveRangeData r;
        r.PK = q.value(0).toLongLong();
        r.FK_adaptativeslicerprofile = key;
        r.type = kind;
        r.from = DAOFinite::number(q.value(1));
        r.to = DAOFinite::number(q.value(2));
        r.layerHeight = DAOFinite::number(q.value(3));
        r.FK_printer = q.value(4).toLongLong();
        r.FK_printerconf = q.value(5).toLongLong();
        r.FK_quickslicerprofile = q.value(6).toLongLong();
        into.push_back(r);
        found = true;
    }
    return 0;
}

// Returns a pointer into one buffer per thread. The next call on the same thread overwrites it, so
// the text must be used up or copied before then.
const char* keyText(qlonglong key)
{
    static thread_local std::string text;
    text = std::to_string(static_cast<unsigned long long>(key));
    return text.c_str();
}

} // namespace

// Needs a real hash object, since UpdateSha1 dereferences it, and a fresh one if the digest is to
// cover this profile alone. No transaction is opened here: undoing the rows already inserted when
// a later step fails is left to the caller. outKey is set as soon as the profile row is in, even
// if a later step fails.
int DAOAdaptiveSlicer::SaveProfile_AdaptiveSlice(QSqlDatabase* db, const DAOAdaptiveProfileData& profile,
                                                 DAOAdaptiveRanges& top, DAOAdaptiveRanges& bottom, qlonglong& outKey,
                                                 QCryptographicHash* sha1)
{
    if (const int r = InsertAdaptiveProfile(db, profile, outKey))
        return r;
    if (const int r = InsertAdaptiveRanges(db, outKey, top, bottom))
        return r;
    Sha1_AdaptiveRanges(top, bottom, sha1);
    return UpdateSha1(db, outKey, sha1);
}

// The lists should come in empty: the ranges are appended, and whatever the lists already hold is
// hashed along with them. Here sha1 may be null, which skips the hashing.
int DAOAdaptiveSlicer::LoadProfile_AdaptiveSlice(QSqlDatabase* db, qlonglong key, DAOAdaptiveProfileData& profile,
                                                 DAOAdaptiveRanges& top, DAOAdaptiveRanges& bottom, bool& found,
                                                 QCryptographicHash* sha1)
{
    if (const int r = LoadAdaptiveProfile(db, key, profile, found))
        return r;
    // `found` speaks for the profile row alone. Whether any range came is dropped, because a
    // profile without ranges is valid.
    bool anyRange = false;
    if (const int r = LoadAdaptiveRanges(db, key, top, bottom, anyRange))
        return r;
    Sha1_AdaptiveRanges(top, bottom, sha1);
    return 0;
}

// Calling result() closes the digest, so everything to be covered must have been added before this
// call.
int DAOAdaptiveSlicer::UpdateSha1(QSqlDatabase* db, qlonglong key, QCryptographicHash* sha1)
{
    QSqlQuery q(*db);
    q.prepare(QStringLiteral("UPDATE adaptativesliceprofile SET Sha1 = :Sha1 WHERE PK = :PK"));
    q.bindValue(QStringLiteral(":PK"), DAOKey::bind(key));
    q.bindValue(QStringLiteral(":Sha1"), QString::fromLatin1(sha1->result().toHex()));
    if (!q.exec()) {
        DAOLog::statementReport(q);
        return -1;
    }
    return 0;
}

// The two lists run in parallel: sha1s[i] belongs to keys[i], provided both had the same length on
// entry. The digests are those stored in the rows, not computed anew, and a row without one gives
// an empty string.
int DAOAdaptiveSlicer::LoadAll(QSqlDatabase* db, qlonglong fkPrinterConf, QVector<qlonglong>& keys,
                               QStringList& sha1s)
{
    QSqlQuery q(*db);
    q.prepare(QStringLiteral("SELECT PK, sha1 FROM adaptativesliceprofile WHERE FK_printerconf = :pk"));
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

// p.PK and p.sha1 are not written: the database assigns the key, and the digest follows through
// UpdateSha1 once the ranges are known. The date is bound unconverted while LoadAdaptiveProfile
// converts it on reading, so the record must hold the stored UTC form here.
int DAOAdaptiveSlicer::InsertAdaptiveProfile(QSqlDatabase* db, const DAOAdaptiveProfileData& p, qlonglong& outKey)
{
    QSqlQuery q(*db);
    q.prepare(QStringLiteral("INSERT INTO adaptativesliceprofile(Name, Description, Date, FK_printer, FK_printerconf, "
                             "PK_firstlayer_quickprofile) VALUES (:name, :description, :date, :FK_printer, "
                             ":FK_printerconf, :PK_firstlayer_quickprofile)"));
    q.bindValue(QStringLiteral(":name"), p.name);
    q.bindValue(QStringLiteral(":description"), p.description);
    q.bindValue(QStringLiteral(":FK_printer"), DAOKey::bind(p.FK_printer));
    q.bindValue(QStringLiteral(":FK_printerconf"), DAOKey::bind(p.FK_printerconf));
    q.bindValue(QStringLiteral(":date"), p.date);
    q.bindValue(QStringLiteral(":PK_firstlayer_quickprofile"), DAOKey::bind(p.PK_firstlayer_quickprofile));
    if (!q.exec()) {
        DAOLog::statementReport(q);
        return -1;
    }
    outKey = q.lastInsertId().toLongLong();
    return 0;
}

int DAOAdaptiveSlicer::InsertAdaptiveRange(QSqlDatabase* db, const DAOAdaptiveRangeData& r)
{
    QSqlQuery q(*db);
    q.prepare(QStringLiteral("INSERT INTO adaptativesliceprofilerange(FK_adaptativeslicerprofile, Type, _From, _To, "
                             "LayerHeight, FK_printer, FK_printerconf, FK_quicksliceprofile) VALUES "
                             "(:FK_adaptativeslicerprofile,:Type, :From, :To, :LayerHeight, :FK_printer, "
                             ":FK_printerconf, :FK_quicksliceprofile)"));
    q.bindValue(QStringLiteral(":FK_adaptativeslicerprofile"), DAOKey::bind(r.FK_adaptativeslicerprofile));
    q.bindValue(QStringLiteral(":Type"), r.type);
    q.bindValue(QStringLiteral(":From"), r.from);
    q.bindValue(QStringLiteral(":To"), r.to);
    q.bindValue(QStringLiteral(":LayerHeight"), r.layerHeight);
    q.bindValue(QStringLiteral(":FK_printer"), DAOKey::bind(r.FK_printer));
    q.bindValue(QStringLiteral(":FK_printerconf"), DAOKey::bind(r.FK_printerconf));
    q.bindValue(QStringLiteral(":FK_quicksliceprofile"), DAOKey::bind(r.FK_quickslicerprofile));
    if (!q.exec()) {
        DAOLog::statementReport(q);
        return -1;
    }
    return 0;
}

// The kind is stored as each row holds it, not derived from the list it is in. Rows in `bottom`
// must therefore carry type 1; left at the default 0, they would come back as top ranges.
int DAOAdaptiveSlicer::InsertAdaptiveRanges(QSqlDatabase* db, qlonglong key, DAOAdaptiveRanges& top,
                                            DAOAdaptiveRanges& bottom)
{
    for (DAOAdaptiveRanges* list : {&top, &bottom}) {
        for (DAOAdaptiveRangeData& r : *list) {
            r.FK_adaptativeslicerprofile = key;
            if (const int result = InsertAdaptiveRange(db, r))
                return result;
        }
    }
    return 0;
}

// A missing row is a failure here, with -1 and `found` false, whereas the range loaders return 0
// when they find nothing. `p` keeps its former contents in that case.
int DAOAdaptiveSlicer::LoadAdaptiveProfile(QSqlDatabase* db, qlonglong key, DAOAdaptiveProfileData& p, bool& found)
{
    found = false;
    QSqlQuery q(*db);
    q.prepare(QStringLiteral("SELECT FK_printer, FK_printerconf, Name, Description, Date, SHA1, "
                             "PK_firstlayer_quickprofile FROM adaptativesliceprofile WHERE PK = :PK"));
    q.bindValue(QStringLiteral(":PK"), DAOKey::bind(key));
    if (!q.exec())
        return -1;
    while (q.next()) {
        p.PK = key;
        p.FK_printer = q.value(0).toLongLong();
        p.FK_printerconf = q.value(1).toLongLong();
        p.name = q.value(2).toString();
        p.description = q.value(3).toString();
        p.date = DAODate::storedToLocal(q.value(4).toString());
        p.sha1 = q.value(5).toString();
        p.PK_firstlayer_quickprofile = q.value(6).toLongLong();
        found = true;
    }
    if (!found) {
        DAOLog::statementReport(q);
        return -1;
    }
    return 0;
}

int DAOAdaptiveSlicer::LoadAdaptiveRanges(QSqlDatabase* db, qlonglong key, DAOAdaptiveRanges& top,
                                          DAOAdaptiveRanges& bottom, bool& found)
{
    // a profile may have ranges of one kind only, top or bottom: either loads
    found = false;
    if (readRanges(db, key, AdaptiveTopRange, top, found) != 0)
        return -1;
    return readRanges(db, key, AdaptiveBottomRange, bottom, found);
}

int DAOAdaptiveSlicer::LoadFirstLayerRange(QSqlDatabase* db, qlonglong key, DAOAdaptiveRangeData& range, bool& found)
{
    found = false;
    DAOAdaptiveRanges rows;
    // The list is local and starts empty, so it holds first-layer rows only.
    if (readRanges(db, key, AdaptiveFirstLayerRange, rows, found) != 0)
        return -1;
    // With several first-layer rows the one with the highest PK wins, being last in key order.
    // With none, `range` is left untouched.
    if (found)
        range = rows.back();
    return 0;
}

// Order and fields must be the same on saving and loading, or the digests no longer match. A top
// range from 0 to 45 with layer height 0.2 adds "0", "0", "45" and "0.2", so the hash sees
// "00450.2". Keys are left out, so a copy of the profile under other keys has the same digest.
void DAOAdaptiveSlicer::Sha1_AdaptiveRanges(const DAOAdaptiveRanges& top, const DAOAdaptiveRanges& bottom,
                                            QCryptographicHash* sha1)
{
    for (const DAOAdaptiveRanges* list : {&top, &bottom}) {
        for (const DAOAdaptiveRangeData& r : *list) {
            DAOChecksum::addInt(sha1, r.type);
            DAOChecksum::addDouble(sha1, r.from);
            DAOChecksum::addDouble(sha1, r.to);
            DAOChecksum::addDouble(sha1, r.layerHeight);
        }
    }
}

// Keys print as unsigned digits, as in DAOChecksum::textOfKey, so an unset key of -1 shows as
// 18446744073709551615.
void DAOAdaptiveProfileData::dump() const
{
    SLOG_DEBUG(Store) << "dump" << " BEGIN " << "\n"
                      << "name = " << name.toUtf8().constData() << " description = " << description.toUtf8().constData()
                      << " date = " << date.toUtf8().constData() << " sha1 = " << sha1.toUtf8().constData() << "\n"
                      << "PK = " << keyText(PK) << " FK_printer = " << keyText(FK_printer)
                      << " FK_printerconf = " << keyText(FK_printerconf) << "\n"
                      << "PK_firstlayer_quickprofile = " << keyText(PK_firstlayer_quickprofile) << "\n"
                      << "dump" << " END ";
}

void DAOAdaptiveRangeData::dump() const
{
    SLOG_DEBUG(Store) << "dump" << " BEGIN " << "\n"
                      << "type = " << type << " from = " << from << " to = " << to << " layerHeight = " << layerHeight
                      << "\n"
                      << "PK = " << keyText(PK) << " FK_adaptativeslicerprofile = " << keyText(FK_adaptativeslicerprofile)
                      << "\n"
                      << "FK_printer = " << keyText(FK_printer) << " FK_printerconf = " << keyText(FK_printerconf)
                      << " FK_quickslicerprofile = " << keyText(FK_quickslicerprofile) << "\n"
                      << "dump" << " END ";
}
