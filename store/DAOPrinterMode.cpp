/*
 * Stores the printer mode settings of a printer configuration and links them to quick and detailed
 * slicer profiles. The settings sit in one table, and each kind of profile has a link table of its
 * own that pairs a profile key with a settings key. To get from a profile to its settings takes
 * two steps: the link load gives the key, and the settings load reads the row. Two shared helpers
 * do the work for both link tables. Here a missing row is a failure, for links and settings alike.
 */
#include "store/DAOPrinterMode.h"

#include "store/DAOChecksum.h"
#include "store/DAOFinite.h"
#include "store/DAOKey.h"
#include "store/DAOLog.h"

#include <QSqlQuery>
#include <QVariant>

namespace {

// The link loads differ only in their statement.
int loadLink(QSqlDatabase db, const QString& statement, qlonglong profileKey, qlonglong& printerModeKey)
{
    QSqlQuery query(db);
    query.prepare(statement);
    // Both statements passed in must name their placeholder :myPK, since it is bound here for
    // either table.
    query.bindValue(QStringLiteral(":myPK"), DAOKey::bind(profileKey));
    if (!query.exec()) {
        DAOLog::statementReport(query);
        return -1;
    }
    bool any = false;
    // If a profile has several links, the last row read wins; the statements set no order, so
    // which one that is depends on the database.
    while (query.next()) {
        printerModeKey = query.value(0).toLongLong();
        any = true;
    }
    // The statement ran but found nothing. printerModeKey still has the caller's value, and the
    // profile key is logged to show which profile has no link.
    if (!any) {
        DAOLog::statementReport(query);
        DAOLog::line(QStringLiteral("myPK =  ") + QString::number(profileKey));
        return -1;
    }
    return 0;
}

// The placeholder for the settings key is fixed, while the one for the profile differs by table
// and comes in as an argument. It has to match the text of the statement exactly. name serves only
// as the tag of the error line.
int saveLink(QSqlDatabase db, const QString& statement, const QString& profilePlaceholder,
             qlonglong profileKey, qlonglong printerModeKey, qlonglong& newKey, const QString& name)
{
    QSqlQuery query(db);
    query.prepare(statement);
    query.bindValue(QStringLiteral(":FK_printermodeconf"), DAOKey::bind(printerModeKey));
    query.bindValue(profilePlaceholder, DAOKey::bind(profileKey));
    if (!query.exec()) {
        DAOLog::statementReport(query);
        DAOLog::line(name + QStringLiteral("Error"), LogLevel::Error);
        return -1;
    }
    // This is the key of the link row itself, not of the profile or the settings it joins.
    newKey = query.lastInsertId().toLongLong();
    return 0;
}

} // namespace

// Success needs a row with usable numbers. If the statement itself fails, found is not written at
// all, so callers should set it to false before the call.
int DAOPrinterMode::LoadProfile_PrinterModeConf(QSqlDatabase db, qlonglong key,
                                                DAOPrinterModeConfData& record, bool& found)
{
    QSqlQuery query(db);
    query.prepare(QStringLiteral(
        "SELECT mode, clearanceHeight, clearance FROM printermodeconf WHERE PK = :myPK"));
    query.bindValue(QStringLiteral(":myPK"), DAOKey::bind(key));
    if (!query.exec()) {
        DAOLog::statementReport(query);
        return -1;
    }
    found = false;
    bool bad = false;
    while (query.next()) {
        record.mode = query.value(0).toInt();
        // A null column is taken as 0.0 without being checked, so it does not make the load fail.
        record.clearanceHeight = query.isNull(1) ? 0.0 : DAOFinite::value(query, 1, bad);
        record.clearance = query.isNull(2) ? 0.0 : DAOFinite::value(query, 2, bad);
        found = true;
    }
    // found may already be true here and the record filled, so callers must go by the return
    // value, not by found. This exit also writes no log line of its own.
    if (bad)
        return -1;
    if (!found) {
        DAOLog::statementReport(query);
        return -1;
    }
    return 0;
}

// Feeds the hash in the order mode, clearanceHeight, clearance. The save below repeats that order
// by hand, so a change in one must be made in the other, or a saved row and a loaded one give
// different checksums.
void DAOPrinterMode::Sha1_PrinterModeConf(const DAOPrinterModeConfData& record, QCryptographicHash* hash)
{
    DAOChecksum::addInt(hash, record.mode);
    DAOChecksum::addDouble(hash, record.clearanceHeight);
    DAOChecksum::addDouble(hash, record.clearance);
}

// Returns in newKey the key that the link saves expect as printerModeKey, so this insert comes
// before them.
int DAOPrinterMode::SaveProfile_PrinterModeConf(QSqlDatabase db, qlonglong printerConfKey,
                                                const DAOPrinterModeConfData& record,
                                                qlonglong& newKey, QCryptographicHash* hash)
{
    QSqlQuery query(db);
    query.prepare(QStringLiteral("INSERT INTO printermodeconf(mode, clearanceHeight, clearance, "
                                 "FK_printerconf) VALUES (:mode, :clearanceHeight, :clearance, "
                                 ":FK_printerconf)"));
    query.bindValue(QStringLiteral(":mode"), record.mode);
    // The hash takes each value while it is being bound, before the statement runs, so it has
    // already advanced when the insert fails.
    DAOChecksum::addInt(hash, record.mode);
    query.bindValue(QStringLiteral(":clearanceHeight"), record.clearanceHeight);
    DAOChecksum::addDouble(hash, record.clearanceHeight);
    query.bindValue(QStringLiteral(":clearance"), record.clearance);
    DAOChecksum::addDouble(hash, record.clearance);
    query.bindValue(QStringLiteral(":FK_printerconf"), DAOKey::bind(printerConfKey));
    if (!query.exec()) {
        DAOLog::statementReport(query);
        DAOLog::line(QStringLiteral("SaveProfile_PrinterModeConf") + QStringLiteral("Error"), LogLevel::Error);
        return -1;
    }
    newKey = query.lastInsertId().toLongLong();
    return 0;
}

// The key found here is the one to pass to LoadProfile_PrinterModeConf. A profile without a link
// gives -1.
int DAOPrinterMode::LoadProfile_QuickSlicerPrinterModeConf(QSqlDatabase db, qlonglong quickProfileKey,
                                                           qlonglong& printerModeKey)
{
    return loadLink(db,
                    QStringLiteral("SELECT FK_printermodeconf FROM quickslicerprintermodeconf "
                                   "WHERE FK_quickslicerprofile = :myPK"),
                    quickProfileKey, printerModeKey);
}

// Both rows are expected to exist already, as only their keys are written here.
int DAOPrinterMode::SaveProfile_QuickSlicerPrinterModeConf(QSqlDatabase db, qlonglong quickProfileKey,
                                                           qlonglong printerModeKey, qlonglong& newKey)
{
    return saveLink(db,
                    QStringLiteral("INSERT INTO quickslicerprintermodeconf(FK_printermodeconf, "
                                   "FK_quickslicerprofile) VALUES (:FK_printermodeconf, "
                                   ":FK_quickslicerprofile)"),
                    QStringLiteral(":FK_quickslicerprofile"), quickProfileKey, printerModeKey, newKey,
                    QStringLiteral("SaveProfile_QuickSlicerPrinterModeConf"));
}

// Works like the quick slicer load but on the link table of the detailed profiles; the two kinds
// of profile are kept apart, so the same key number may occur in both.
int DAOPrinterMode::LoadProfile_DetailedSlicerPrinterModeConf(QSqlDatabase db,
                                                              qlonglong detailedProfileKey,
                                                              qlonglong& printerModeKey)
{
    return loadLink(db,
                    QStringLiteral("SELECT FK_printermodeconf FROM detailedslicerprintermodeconf "
                                   "WHERE FK_detailedslicerprofile = :myPK"),
                    detailedProfileKey, printerModeKey);
}

int DAOPrinterMode::SaveProfile_DetailedSlicerPrinterModeConf(QSqlDatabase db,
                                                              qlonglong detailedProfileKey,
                                                              qlonglong printerModeKey,
                                                              qlonglong& newKey)
{
    // The placeholder argument repeats the name used in VALUES; if one is renamed, the other must
    // follow.
    return saveLink(db,
                    QStringLiteral("INSERT INTO detailedslicerprintermodeconf(FK_printermodeconf, "
                                   "FK_detailedslicerprofile) VALUES (:FK_printermodeconf, "
                                   ":FK_detailedslicerprofile)"),
                    QStringLiteral(":FK_detailedslicerprofile"), detailedProfileKey, printerModeKey,
                    newKey, QStringLiteral("SaveProfile_DetailedSlicerPrinterModeConf"));
}

// A failed load is logged but does not end the comparison, so diff is always filled in completely.
bool DAOPrinterMode::Equals(QSqlDatabase db, QSqlDatabase dbB, qlonglong keyA, qlonglong keyB,
                            DAOPrinterModeDiff& diff)
{
    // Both sides start alike, so two failed loads compare equal.
    DAOPrinterModeConfData a;
    DAOPrinterModeConfData b;
    // Both must start as false, because a load whose statement fails leaves them as they are.
    bool foundA = false;
    bool foundB = false;
    if (LoadProfile_PrinterModeConf(db, keyA, a, foundA) != 0)
        DAOLog::line(QStringLiteral("Equals") + QStringLiteral(" : Error LoadProfile_PrinterModeConf"),
                     LogLevel::Error);
    if (LoadProfile_PrinterModeConf(dbB, keyB, b, foundB) != 0)
        DAOLog::line(QStringLiteral("Equals") + QStringLiteral(" : Error LoadProfile_PrinterModeConf"),
                     LogLevel::Error);
    // Written as a negated equality so that NaN on either side counts as different. The factor
    // does not round: 2.0 against 2.0005 compares 2000 with 2000.5 and differs.
    const auto differs = [](double x, double y) { return !(x * 1000.0 == y * 1000.0); };
    diff.dClearanceHeight = differs(a.clearanceHeight, b.clearanceHeight);
    diff.dClearance = differs(a.clearance, b.clearance);
    diff.dMode = a.mode != b.mode;
    // The last test catches a row present on one side only, when its values happen to match those
    // the other side started with. The result is then false although no flag in diff is set.
    return !diff.dClearanceHeight && !diff.dClearance && !diff.dMode && foundA == foundB;
}
