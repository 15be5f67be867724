/*
 * Saves, loads, checksums and compares polygonConf rows. Saving and loading both pass the record
 * through the same checksum routine once the database step has succeeded, so equal values feed the
 * hash in the same way from either side. The comparison takes another path: it reads just the
 * numeric columns of two rows, possibly from two databases, and touches no hash.
 */
#include "store/DAOPolygon.h"

#include "store/DAOChecksum.h"
#include "store/DAOFinite.h"
#include "store/DAOKey.h"
#include "store/DAOLog.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

// outPK and the hash change only when the insert succeeds, so after -1 the caller's running
// checksum is as it was before the call.
int DAOPolygon::SaveProfile_InsertPolygon(QSqlDatabase* db, qlonglong fkPrinterConf,
                                          const DAOPolygonConfData& record, qlonglong& outPK,
                                          QCryptographicHash* sha1)
{
    QSqlQuery q(*db);
    q.prepare(QStringLiteral("INSERT INTO polygonConf(Name, Description, debug, cleanDistance, "
                             "performPolygonsUnion, keepShellOnly, FK_printerconf) VALUES (:Name, "
                             ":Description, :debug, :cleanDistance, :performPolygonsUnion, "
                             ":keepShellOnly,  :FK_printerconf)"));
    q.bindValue(QStringLiteral(":Name"), record.Name);
    q.bindValue(QStringLiteral(":Description"), record.Description);
    q.bindValue(QStringLiteral(":debug"), record.debug);
    q.bindValue(QStringLiteral(":cleanDistance"), record.cleanDistance);
    q.bindValue(QStringLiteral(":performPolygonsUnion"), record.performPolygonsUnion);
    q.bindValue(QStringLiteral(":keepShellOnly"), record.keepShellOnly);
    q.bindValue(QStringLiteral(":FK_printerconf"), DAOKey::bind(fkPrinterConf));
    if (!q.exec()) {
        DAOLog::line(QStringLiteral("SaveProfile_InsertPolygon") + QStringLiteral("Error"), LogLevel::Error);
        return -1;
    }
    Sha1_Polygon(record, sha1);
    outPK = q.lastInsertId().toLongLong();
    return 0;
}

// For example, "2.5" with states 2 and 0 gives distance 2.5, union 1 and shells 0; a partly
// checked box (1) also gives 1. Description stays empty.
DAOPolygonConfData DAOPolygon::quickSliceRecord(const QString& cleanDistanceText, int unionCheckState,
                                                int shellsCheckState)
{
    DAOPolygonConfData record;
    record.Name = QStringLiteral("QuickSlice");
    record.debug = 0;
    record.cleanDistance = cleanDistanceText.isEmpty() ? 10.0 : cleanDistanceText.toDouble();
    record.performPolygonsUnion = unionCheckState != 0 ? 1 : 0;
    record.keepShellOnly = shellsCheckState != 0 ? 1 : 0;
    return record;
}

int DAOPolygon::LoadProfile_Polygon(QSqlDatabase* db, qlonglong pk, DAOPolygonConfData& record,
                                    QCryptographicHash* sha1)
{
    QSqlQuery q(*db);
    q.prepare(QStringLiteral("SELECT Name, Description, debug, cleanDistance, performPolygonsUnion, "
                             "keepShellOnly FROM polygonConf WHERE PK = :pk"));
    q.bindValue(QStringLiteral(":pk"), DAOKey::bind(pk));
    if (!q.exec()) {
        DAOLog::statementReport(q);
        return -1;
    }
    // The key selects at most one row to read, so a single step is enough; the record is still
    // untouched if there is none.
    if (!q.next())
        return -1;
    record.Name = q.value(0).toString();
    record.Description = q.value(1).toString();
    record.debug = q.value(2).toInt();
    bool bad = false;
    record.cleanDistance = DAOFinite::value(q, 3, bad);
    // By now the name, description and debug value have been overwritten, so the record is partly
    // filled after this -1. The hash has not been touched yet.
    if (bad)
        return -1;
    record.performPolygonsUnion = q.value(4).toInt();
    record.keepShellOnly = q.value(5).toInt();
    Sha1_Polygon(record, sha1);
    return 0;
}

// The order of these calls is part of the checksum: moving, adding or dropping a field changes the
// result for the same record, and stored checksums would no longer match.
void DAOPolygon::Sha1_Polygon(const DAOPolygonConfData& record, QCryptographicHash* sha1)
{
    DAOChecksum::addText(sha1, record.Name);
    DAOChecksum::addText(sha1, record.Description);
    DAOChecksum::addInt(sha1, record.debug);
    DAOChecksum::addDouble(sha1, record.cleanDistance);
    DAOChecksum::addInt(sha1, record.performPolygonsUnion);
    DAOChecksum::addInt(sha1, record.keepShellOnly);
}

namespace {

// The numeric columns of one row as Equals needs them. The distance starts at -1.0, so a side
// without a row differs from a row whose distance is 0.0.
struct PolygonSide {
    double cleanDistance = -1.0;
    int debug = 0; // a side without a row keeps these zeros
    int performPolygonsUnion = 0;
    int keepShellOnly = 0;
};

PolygonSide readSide(QSqlDatabase* db, qlonglong pk)
{
    PolygonSide side;
    QSqlQuery q(*db);
    q.prepare(QStringLiteral("SELECT debug, cleanDistance, performPolygonsUnion, keepShellOnly FROM "
                             "polygonConf WHERE PK = :pk"));
    q.bindValue(QStringLiteral(":pk"), DAOKey::bind(pk));
    if (!q.exec()) {
        DAOLog::statementReport(q);
        // A failed statement yields the same defaults as a missing row; only the log tells the two
        // apart.
        return side;
    }
    while (q.next()) {
        side.cleanDistance = DAOFinite::number(q.value(1));
        side.debug = q.value(0).toInt();
        side.performPolygonsUnion = q.value(2).toInt();
        side.keepShellOnly = q.value(3).toInt();
    }
    return side;
}

} // namespace

// Name and Description are left out, so two rows that differ only in their texts are equal. If
// neither side has a row, both hold the defaults and the result is true.
bool DAOPolygon::Equals(QSqlDatabase* srcDb, qlonglong pkSrc, QSqlDatabase* tgtDb, qlonglong pkTgt,
                        bool* dDiff)
{
    const PolygonSide a = readSide(srcDb, pkSrc);
    const PolygonSide b = readSide(tgtDb, pkTgt);
    // The scaling does not round, so it adds no tolerance: 10.0 against 10.0004 compares 10000
    // with 10000.4 and differs. Against a missing row, 10.0 compares 10000 with -1000.
    const double x = a.cleanDistance * 1000.0;
    const double y = b.cleanDistance * 1000.0;
    // The last two tests are true only for NaN, which the first two would miss; a NaN on either
    // side therefore counts as a difference.
    dDiff[0] = x < y || x > y || x != x || y != y;
    dDiff[1] = a.debug != b.debug;
    dDiff[2] = a.performPolygonsUnion != b.performPolygonsUnion;
    dDiff[3] = a.keepShellOnly != b.keepShellOnly;
    return !dDiff[0] && !dDiff[1] && !dDiff[2] && !dDiff[3];
}
