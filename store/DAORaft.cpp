/*
 * Stores, reads, hashes and compares the raft section of a printer configuration. Saving writes
 * the two infill bases before the raftconf row, because the row refers to their keys. Loading goes
 * through selectStatement, whose column order fixes the indexes LoadRaft reads, and Equals loads
 * both sides through LoadRaft before comparing them. The save path and Sha1_Raft take the values
 * in one common order, which has to stay the same in both places for their digests to agree.
 */
#include "store/DAORaft.h"

#include "store/DAOChecksum.h"
#include "store/DAOFinite.h"
#include "store/DAOInfill.h"
#include "store/DAOKey.h"
#include "store/DAOLog.h"
#include "store/DAOSectionValues.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

// A failing infill step hands its code straight back. No transaction is opened here, so a thin
// base stored before the thick one fails stays until the caller rolls back.
int DAORaft::SaveProfile_InsertRaftValues(QSqlDatabase* db, qlonglong fkPrinterConf, const DAORaftValues& v,
                                          DAOInfillModel& thinModel, DAOInfillModel& thickModel, qlonglong** outKey,
                                          QCryptographicHash* sha1)
{
    qlonglong thinKey = -1, thickKey = -1;
    thinModel.base.Name = QStringLiteral("QuickSlice_Thin");
    if (const int r = DAOInfill::SaveProfile_InsertInfillBase(db, fkPrinterConf, thinModel, thinKey, sha1))
        return r;
    thickModel.base.Name = QStringLiteral("QuickSlice_Thick");
    if (const int r = DAOInfill::SaveProfile_InsertInfillBase(db, fkPrinterConf, thickModel, thickKey, sha1))
        return r;

    QSqlQuery q(*db);
    q.prepare(QStringLiteral("INSERT INTO raftconf(Name, Description, distance, perimeters, slices, additionalSlices, "
                             "minimumLength, minimumArea, separation, FK_thick_infillbaseconf, FK_thin_infillbaseconf, "
                             "debug, FK_printerconf, thinSlices, thickSlices, thickSliceHeight, thinSliceHeight) "
                             "VALUES (:Name, :Description, :distance, :perimeters, :slices, :additionalSlices, "
                             ":minimumLength, :minimumArea, :separation, :FK_thick_infillbaseconf, "
                             ":FK_thin_infillbaseconf, :debug, :FK_printerconf, :thinSlices, :thickSlices, "
                             ":thickSliceHeight, :thinSliceHeight)"));
    // The Binder holds the hash besides the query, so the order of these calls matters although
    // the placeholders are named. It follows Sha1_Raft, with thinSliceHeight before
    // thickSliceHeight, where the INSERT lists those two the other way round.
    sectionvalues::Binder b{q, sha1};
    b.text(":Name", QStringLiteral("QuickSlice"));
    b.text(":Description", QStringLiteral("description"));
    b.real(":distance", v.distance);
    b.count(":perimeters", v.perimeters);
    b.integer(":slices", v.slices);
    b.integer(":additionalSlices", v.additionalSlices);
    b.real(":minimumLength", v.minimumLength);
    b.real(":minimumArea", v.minimumArea);
    b.real(":separation", v.separation);
    b.integer(":thinSlices", v.thinSlices);
    b.integer(":thickSlices", v.thickSlices);
    b.real(":thinSliceHeight", v.thinSliceHeight);
    b.real(":thickSliceHeight", v.thickSliceHeight);
    // a base the infill store did not keep has no key: NULL, never a dangling -1
    q.bindValue(QStringLiteral(":FK_thick_infillbaseconf"), thickKey == -1 ? DAOKey::absent() : DAOKey::bind(thickKey));
    // The keys go straight to the query and past the Binder, as Sha1_Raft takes no keys either.
    // Row keys can differ between databases and would make equal settings hash differently.
    q.bindValue(QStringLiteral(":FK_thin_infillbaseconf"), thinKey == -1 ? DAOKey::absent() : DAOKey::bind(thinKey));
    b.integer(":debug", v.debug ? 1 : 0);
    q.bindValue(QStringLiteral(":FK_printerconf"), DAOKey::bind(fkPrinterConf));
    return sectionvalues::insert(q, "SaveProfile_InsertRaft", outKey);
}

// LoadRaft reads by position, from 0 for Name to 15 for thickSliceHeight. A column inserted in the
// middle shifts the indexes after it; one added at the end does not.
QString DAORaft::selectStatement()
{
    return QStringLiteral("SELECT Name, Description, distance, perimeters, slices, additionalSlices, minimumLength, "
                          "minimumArea, separation, FK_thick_infillbaseconf, FK_thin_infillbaseconf, debug, thinSlices, "
                          "thickSlices, thinSliceHeight, thickSliceHeight FROM raftconf WHERE PK = :pk");
}

// A disabled section and a key without a row both return 0 and leave the value outputs as they
// were. A caller that must tell them from a loaded row passes found; -1 stands for a failed query
// or a rejected number.
int DAORaft::LoadRaft(QSqlDatabase* db, bool enabled, qlonglong key, QString* name, QString* description,
                      double* distance, int* perimeters, int* slices, int* additionalSlices, double* minimumLength,
                      double* minimumArea, double* separation, int* thinSlices, int* thickSlices,
                      double* thinSliceHeight, double* thickSliceHeight, bool* debug, qlonglong* thickKey,
                      qlonglong* thinKey, bool* found)
{
    if (found)
        *found = false;
    if (!enabled)
        return 0;
    QSqlQuery q(*db);
    q.prepare(selectStatement());
    q.bindValue(QStringLiteral(":pk"), DAOKey::bind(key));
    if (!q.exec()) {
        DAOLog::statementReport(q);
        return -1;
    }
    while (q.next()) {
        // a nan or inf is no setting: nothing of the row is handed on
        bool bad = false;
        // The six real columns are checked together before the first output is written, so a bad
        // thickSliceHeight in column 15 also keeps the name from being handed out. Below,
        // values[4] and values[5] are columns 14 and 15.
        const double values[] = {DAOFinite::value(q, 2, bad),  DAOFinite::value(q, 6, bad),
                                 DAOFinite::value(q, 7, bad),  DAOFinite::value(q, 8, bad),
                                 DAOFinite::value(q, 14, bad), DAOFinite::value(q, 15, bad)};
        if (bad)
            return -1;
        *name = q.value(0).toString();
        *description = q.value(1).toString();
        *distance = values[0];
        *perimeters = q.value(3).toInt();
        *slices = q.value(4).toInt();
        *additionalSlices = q.value(5).toInt();
        *minimumLength = values[1];
        *minimumArea = values[2];
        *separation = values[3];
        *thickKey = q.value(9).isNull() ? -1 : q.value(9).toLongLong();
        *thinKey = q.value(10).isNull() ? -1 : q.value(10).toLongLong();
        *debug = q.value(11).toInt() != 0;
        *thinSlices = q.value(12).toInt();
        *thickSlices = q.value(13).toInt();
        *thinSliceHeight = values[4];
        *thickSliceHeight = values[5];
        if (found)
            *found = true;
    }
    return 0;
}

// A disabled raft adds nothing to the hash. The infill bases are not among the parameters, so a
// change inside them does not show in what is added here.
void DAORaft::Sha1_Raft(bool enabled, const QString& name, const QString& description, double distance,
                        int perimeters, int slices, int additionalSlices, double minimumLength, double minimumArea,
                        double separation, int thinSlices, int thickSlices, double thinSliceHeight,
                        double thickSliceHeight, bool debug, QCryptographicHash* sha1)
{
    if (!enabled)
        return;
    DAOChecksum::addText(sha1, name);
    DAOChecksum::addText(sha1, description);
    DAOChecksum::addDouble(sha1, distance);
    DAOChecksum::addInt(sha1, perimeters);
    DAOChecksum::addInt(sha1, slices);
    DAOChecksum::addInt(sha1, additionalSlices);
    DAOChecksum::addDouble(sha1, minimumLength);
    DAOChecksum::addDouble(sha1, minimumArea);
    DAOChecksum::addDouble(sha1, separation);
    DAOChecksum::addInt(sha1, thinSlices);
    DAOChecksum::addInt(sha1, thickSlices);
    DAOChecksum::addDouble(sha1, thinSliceHeight);
    DAOChecksum::addDouble(sha1, thickSliceHeight);
    DAOChecksum::addFlag(sha1, debug);
}

// The array is written only when both sides have a raft, and must then hold twelve entries. With
// has1 true and has2 false the result is false while differs keeps its old content; with no raft
// on either side it is true, again without a flag being written.
bool DAORaft::Equals(QSqlDatabase* db1, QSqlDatabase* db2, bool has1, bool has2, qlonglong key1, qlonglong key2,
                     bool* differs)
{
    // Name, description and both keys are here because LoadRaft writes through those pointers
    // unchecked; none of them has a flag below.
    struct V {
        QString name, description;
        double distance = 0, minimumLength = 0, minimumArea = 0, separation = 0, thinHeight = 0, thickHeight = 0;
        int perimeters = 0, slices = 0, additionalSlices = 0, thinSlices = 0, thickSlices = 0;
        bool debug = false;
        qlonglong thickKey = -1, thinKey = -1;
    } a, b;
    auto read = [](QSqlDatabase* db, bool has, qlonglong key, V& v) {
        if (LoadRaft(db, has, key, &v.name, &v.description, &v.distance, &v.perimeters, &v.slices,
                     &v.additionalSlices, &v.minimumLength, &v.minimumArea, &v.separation, &v.thinSlices,
                     &v.thickSlices, &v.thinHeight, &v.thickHeight, &v.debug, &v.thickKey, &v.thinKey) != 0)
            DAOLog::line(QStringLiteral("Equals") + QStringLiteral(" Error LoadRaft "), LogLevel::Error);
    };
    // For a side without a raft this runs no query, as LoadRaft returns 0 at once when its enabled
    // argument is false.
    read(db1, has1, key1, a);
    read(db2, has2, key2, b);
    if (has1 != has2)
        return false;
    if (!has1)
        return true;
    using sectionvalues::differ;
    differs[0] = differ(a.distance, b.distance);
    differs[1] = a.perimeters != b.perimeters;
    differs[2] = a.slices != b.slices;
    differs[3] = a.additionalSlices != b.additionalSlices;
    differs[4] = differ(a.minimumLength, b.minimumLength);
    differs[5] = differ(a.minimumArea, b.minimumArea);
    differs[6] = differ(a.separation, b.separation);
    differs[7] = a.thinSlices != b.thinSlices;
    differs[8] = a.thickSlices != b.thickSlices;
    differs[9] = differ(a.thinHeight, b.thinHeight);
    differs[10] = differ(a.thickHeight, b.thickHeight);
    differs[11] = a.debug != b.debug;
    // The count is the highest index used above plus one; a new flag needs both changed.
    return sectionvalues::noneSet(differs, 12);
}
