/*
 * Stores infill configurations as rows and reads them back, feeding the same values in the same
 * order into a running checksum both ways. Saving starts at SaveProfile_InsertInfillBase, which
 * branches on the kind and writes a base row plus a pattern row; grid and triangle first write
 * their line configurations, since the pattern row refers to their keys. Loading reads the base,
 * checks that its type row exists, then reads the pattern the kind calls for. Results are 0 or -1,
 * and rows inserted before a failure are not removed here. Because the checksum depends on order,
 * a change to the sequence on one side needs the same change on the other.
 */
#include "store/DAOInfill.h"
#include "store/DAOFinite.h"

#include "store/DAOChecksum.h"
#include "store/DAOKey.h"
#include "store/DAOLog.h"
#include "slicing/infill/InfillKind.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

namespace {

// Key as text for the log lines of failed base reads, in the form the checksum helper gives keys.
QString keyText(qlonglong key)
{
    return DAOChecksum::textOfKey(key);
}

// Inserts one pattern row "INSERT INTO <table> (<column>, FK_infillbaseconf)" of the
// single-value kinds. The value enters sha1 before the statement runs.
int insertSingleValue(QSqlDatabase* db, const QString& statement, const QString& valuePlaceholder,
                      qlonglong fkBase, double value, qlonglong& outPK, QCryptographicHash* sha1,
                      const QString& tag)
{
    // On failure outPK keeps the value the caller gave it, while the checksum already holds the
    // new number; after -1 the digest therefore no longer describes what is stored.
    QSqlQuery q(*db);
    q.prepare(statement);
    q.bindValue(valuePlaceholder, value);
    DAOChecksum::addDouble(sha1, value);
    q.bindValue(QStringLiteral(":FK_infillbaseconf"), DAOKey::bind(fkBase));
    if (!q.exec()) {
        DAOLog::line(tag);
        return -1;
    }
    outPK = q.lastInsertId().toLongLong();
    return 0;
}

// Inserts base B and adds it to the checksum.
int insertBase(QSqlDatabase* db, const DAOInfillBaseConfData& base, qlonglong fkPrinterConf,
               qlonglong& key, QCryptographicHash* sha1)
{
    // The base enters the checksum only after its row exists, so a failed insert leaves both the
    // digest and the key as they were.
    const int r = DAOInfill::SaveProfile_InsertInfillBaseHelper(db, base, fkPrinterConf, key);
    if (r == 0)
        DAOInfill::Sha1_InfillBase(base, sha1);
    return r;
}

// Inserts the line row of base key with its distance and adds the distance.
int insertLine(QSqlDatabase* db, qlonglong baseKey, double distance, QCryptographicHash* sha1)
{
    // The line row's own key is dropped, because the sub-base layout refers to a line through its
    // base key. Passing the by-value distance also supplies the modifiable variable that the
    // double& parameter needs, which a field of a const model could not.
    qlonglong lineKey = -1;
    const int r = DAOInfill::SaveProfile_InsertLinearInfill(db, baseKey, distance, lineKey);
    if (r == 0)
        DAOInfill::Sha1_LineDistance(distance, sha1);
    return r;
}

// A line sub-configuration: its base, then its line row.
int insertLineConfiguration(QSqlDatabase* db, const DAOInfillBaseConfData& base, double distance,
                            qlonglong fkPrinterConf, qlonglong& key, QCryptographicHash* sha1)
{
    // The key handed back is that of the base row, not of the line row; grid and triangle rows
    // store it as their reference. The checksum receives the base fields first and the distance
    // second, the order LoadProfile_LineInfillBase follows.
    int r = insertBase(db, base, fkPrinterConf, key, sha1);
    if (r == 0)
        r = insertLine(db, key, distance, sha1);
    return r;
}

// Picks the select for kinds whose pattern is one number. None, grid and triangle give nullptr, so
// callers must have branched those away before turning the result into a query string.
const char* singleValueSelect(InfillKind kind)
{
    switch (kind) {
    case InfillKindParallelLine:
        return "SELECT distance FROM lineinfillconf WHERE FK_infillbaseconf = :FK_infillbaseconf";
    case InfillKindConcentric:
        return "SELECT distance FROM concentricinfillconf WHERE FK_infillbaseconf = :FK_infillbaseconf";
    case InfillKindHex:
        return "SELECT radius FROM hexinfillconf WHERE FK_infillbaseconf = :FK_infillbaseconf";
    case InfillKindZigZag:
        return "SELECT distance FROM zigzaginfillconf WHERE FK_infillbaseconf = :FK_infillbaseconf";
    case InfillKindStrongHex:
        return "SELECT radius FROM stronghexinfillconf WHERE FK_infillbaseconf = :FK_infillbaseconf";
    case InfillKindRoundZigZag:
        return "SELECT distance FROM roundzigzaginfillconf WHERE FK_infillbaseconf = :FK_infillbaseconf";
    default: return nullptr;
    }
}

// Gives a reference into the model, so one call site can store the number and another can read it.
// It stays valid only as long as the model does. A kind without a case of its own lands on the
// round zigzag field, so the caller must pass a single-value kind.
double& singleValueField(DAOInfillModel& model, InfillKind kind)
{
    switch (kind) {
    case InfillKindParallelLine: return model.lineDistance;
    case InfillKindConcentric: return model.concentricDistance;
    case InfillKindHex: return model.hexRadius;
    case InfillKindZigZag: return model.zigZagDistance;
    case InfillKindStrongHex: return model.strongHexRadius;
    default: return model.roundZigZagDistance;
    }
}

// Runs a select on one base key; false with the statement report when it fails or gives
// no row, else the query stands on its first row.
bool selectFirstRow(QSqlQuery& q, const QString& statement, const QString& placeholder, qlonglong key)
{
    // Takes just the first row; further rows for the same key would be ignored. A missing row
    // counts as a failure here just as a failed statement does.
    q.prepare(statement);
    q.bindValue(placeholder, DAOKey::bind(key));
    if (!q.exec() || !q.next()) {
        DAOLog::statementReport(q);
        return false;
    }
    return true;
}

// The grid's two or the triangle's three line-set keys and the pattern's own distance, from
// its row for one base key; false with the statement report when the select fails.
struct LineSetRow {
    // Number of keys in use: 2 for a grid, whose third key stays -1, and 3 for a triangle.
    int lines = 0;
    qlonglong keys[3] = {-1, -1, -1};
    double distance = 0.0;
};
bool selectLineSetRow(QSqlDatabase* db, bool grid, qlonglong fkInfillBase, LineSetRow& row)
{
    QSqlQuery q(*db);
    // Both selects list the line keys first and the distance last. The reading code below relies
    // on that, so a new column must not be put between them.
    const QString select =
        grid ? QStringLiteral("SELECT fk_horizontal_infillbaseconf, fk_vertical_infillbaseconf, "
                              "distance FROM gridinfillconf WHERE FK_infillbaseconf = "
                              ":FK_infillbaseconf")
             : QStringLiteral("SELECT fk_horizontal_infillbaseconf, fk_vertical_infillbaseconf, "
                              "FK_closing_infillbaseconf, distance FROM triangleinfillconf WHERE "
                              "FK_infillbaseconf = :FK_infillbaseconf");
    if (!selectFirstRow(q, select, QStringLiteral(":FK_infillbaseconf"), fkInfillBase))
        return false;
    row.lines = grid ? 2 : 3;
    // The key count doubles as the column of the distance: a grid has keys in columns 0 and 1 and
    // its distance in 2, a triangle has keys in 0 to 2 and its distance in 3.
    for (int i = 0; i < row.lines; ++i)
        row.keys[i] = q.value(i).toLongLong();
    row.distance = DAOFinite::number(q.value(row.lines));
    return true;
}

} // namespace

int DAOInfill::SaveProfile_InsertInfillBase(QSqlDatabase* db, qlonglong fkPrinterConf,
                                            const DAOInfillModel& m, qlonglong& outPK,
                                            QCryptographicHash* sha1)
{
    // An unknown number gives an empty optional. Comparing that with a kind is false, so such a
    // model passes every branch below and ends at the warning, with no row written and the
    // checksum unchanged.
    const std::optional<InfillKind> kind = infillKindOf(m.base.kind);
    int r = 0;
    if (kind == InfillKindNone) {
        // "None" keeps its own base row, so the caller stores a key of its own; nothing
        // enters the checksum, as nothing does on load
        return SaveProfile_InsertInfillBaseHelper(db, m.base, fkPrinterConf, outPK);
    }
    if (kind == InfillKindParallelLine) {
        r = insertBase(db, m.base, fkPrinterConf, outPK, sha1);
        if (r == 0)
            r = insertLine(db, outPK, m.lineDistance, sha1);
        return r;
    }
    if (kind == InfillKindGridLine) {
        // The two line configurations go in before the grid's own base, as their keys are needed
        // for the grid row. The checksum thus receives horizontal base and distance, vertical base
        // and distance, own base, own distance; LoadProfile_InfillBase repeats exactly this
        // sequence. Each step runs only while r is still 0.
        qlonglong h = -1, v = -1;
        r = insertLineConfiguration(db, m.gridHorizontal, m.gridHorizontalDistance, fkPrinterConf, h, sha1);
        if (r == 0)
            r = insertLineConfiguration(db, m.gridVertical, m.gridVerticalDistance, fkPrinterConf, v, sha1);
        if (r == 0)
            r = insertBase(db, m.base, fkPrinterConf, outPK, sha1);
        // Receives the pattern row's key and is then dropped: outPK must go on holding the base
        // key, which is what callers store and later load by.
        qlonglong row = -1;
        // The grid's own distance is written as 0.0 and still enters the checksum; the real
        // spacings are in the two line configurations.
        if (r == 0)
            r = SaveProfile_InsertGridInfill(db, outPK, h, v, 0.0, row, sha1);
        return r;
    }
    if (kind == InfillKindTriangleLine) {
        // Same scheme as the grid with a third line: horizontal, vertical, closing, then the
        // triangle's base and its 0.0 distance. Swapping two lines would change the checksum as
        // well as the rows.
        qlonglong h = -1, v = -1, c = -1;
        r = insertLineConfiguration(db, m.triangleHorizontal, m.triangleHorizontalDistance, fkPrinterConf,
                                    h, sha1);
        if (r == 0)
            r = insertLineConfiguration(db, m.triangleVertical, m.triangleVerticalDistance, fkPrinterConf,
                                        v, sha1);
        if (r == 0)
            r = insertLineConfiguration(db, m.triangleClosing, m.triangleClosingDistance, fkPrinterConf,
                                        c, sha1);
        if (r == 0)
            r = insertBase(db, m.base, fkPrinterConf, outPK, sha1);
        qlonglong row = -1;
        if (r == 0)
            r = SaveProfile_InsertTriangleInfill(db, outPK, h, v, c, 0.0, row, sha1);
        return r;
    }
    // None, parallel line, grid and triangle have returned by now, so any known kind left has one
    // number. The base goes first because the pattern row needs outPK as its foreign key. A new
    // kind with another layout needs its branch above this one, or it would be saved as round
    // zigzag by the default case.
    if (kind) {
        // the single-value kinds, concentric to round zigzag
        r = insertBase(db, m.base, fkPrinterConf, outPK, sha1);
        if (r != 0)
            return r;
        qlonglong row = -1;
        switch (*kind) {
        case InfillKindConcentric:
            return SaveProfile_InsertConcentricInfill(db, outPK, m.concentricDistance, row, sha1);
        case InfillKindHex: return SaveProfile_InsertHexInfill(db, outPK, m.hexRadius, row, sha1);
        case InfillKindZigZag:
            return SaveProfile_InsertZigZagInfill(db, outPK, m.zigZagDistance, row, sha1);
        case InfillKindStrongHex:
            return SaveProfile_InsertStrongHexInfill(db, outPK, m.strongHexRadius, row, sha1);
        default:
            return SaveProfile_InsertRoundZigZagInfill(db, outPK, m.roundZigZagDistance, row, sha1);
        }
    }
    DAOLog::line(QStringLiteral("SaveProfile_InsertInfillBase")
                 + QStringLiteral(" Unknown kind of tab for infill...."), LogLevel::Warning);
    outPK = -1; // no key: the caller stores NULL rather than an earlier configuration's key
    return 0;
}

// Writes only the base row and adds nothing to the checksum; insertBase does that for the normal
// save path. outPK is set on success alone.
int DAOInfill::SaveProfile_InsertInfillBaseHelper(QSqlDatabase* db, const DAOInfillBaseConfData& base,
                                                  qlonglong fkPrinterConf, qlonglong& outPK)
{
    QSqlQuery q(*db);
    q.prepare(QStringLiteral("INSERT INTO infillbaseconf (Name, Description, overlap, offset, rotation, "
                             "extrusionWidth, FK_infilltype, FK_printerconf) VALUES (:Name, :Description, "
                             ":overlap, :offset, :rotation, :extrusionWidth, :FK_infilltype, "
                             ":FK_printerconf)"));
    q.bindValue(QStringLiteral(":Name"), base.Name);
    q.bindValue(QStringLiteral(":Description"), base.Description);
    q.bindValue(QStringLiteral(":offset"), base.offset);
    q.bindValue(QStringLiteral(":overlap"), base.overlap);
    q.bindValue(QStringLiteral(":rotation"), base.rotation);
    q.bindValue(QStringLiteral(":extrusionWidth"), base.extrusionWidth);
    q.bindValue(QStringLiteral(":FK_infilltype"), DAOKey::bind(base.kind));
    q.bindValue(QStringLiteral(":FK_printerconf"), DAOKey::bind(fkPrinterConf));
    if (!q.exec()) {
        DAOLog::statementReport(q);
        DAOLog::line(QStringLiteral("SaveProfile_InsertInfillBaseHelper") + QStringLiteral("Error"), LogLevel::Error);
        return -1;
    }
    outPK = q.lastInsertId().toLongLong();
    return 0;
}

// Unlike the grid, triangle and single-value inserts, this one takes no checksum. A caller that
// needs the distance hashed has to follow it with Sha1_LineDistance, as insertLine does.
int DAOInfill::SaveProfile_InsertLinearInfill(QSqlDatabase* db, qlonglong fkBase, double& distance,
                                              qlonglong& outPK)
{
    QSqlQuery q(*db);
    q.prepare(QStringLiteral("INSERT INTO lineinfillconf (distance, FK_infillbaseconf) VALUES (:distance, "
                             ":FK_infillbaseconf)"));
    q.bindValue(QStringLiteral(":distance"), distance);
    q.bindValue(QStringLiteral(":FK_infillbaseconf"), DAOKey::bind(fkBase));
    if (!q.exec()) {
        DAOLog::line(QStringLiteral("SaveProfile_InsertLinearInfill") + QStringLiteral("Error"), LogLevel::Error);
        return -1;
    }
    outPK = q.lastInsertId().toLongLong();
    return 0;
}

// fkHorizontal and fkVertical are stored as given. SaveProfile_InsertInfillBase passes keys of
// base rows, which is how LoadProfile_InfillBase reads them back, whereas LoadProfile_SimpleInfill
// looks the same columns up as keys of line rows. The two layouts share this table, so a row has
// to be read by the loader of the layout that wrote it.
int DAOInfill::SaveProfile_InsertGridInfill(QSqlDatabase* db, qlonglong fkBase, qlonglong fkHorizontal,
                                            qlonglong fkVertical, double distance, qlonglong& outPK,
                                            QCryptographicHash* sha1)
{
    QSqlQuery q(*db);
    q.prepare(QStringLiteral("INSERT INTO gridinfillconf (FK_horizontal_infillbaseconf, "
                             "FK_vertical_infillbaseconf, distance, FK_infillbaseconf) VALUES (:FK_hbaseconf, "
                             ":FK_vbaseconf, :distance, :FK_infillbaseconf)"));
    q.bindValue(QStringLiteral(":FK_hbaseconf"), DAOKey::bind(fkHorizontal));
    q.bindValue(QStringLiteral(":FK_vbaseconf"), DAOKey::bind(fkVertical));
    q.bindValue(QStringLiteral(":distance"), distance);
    // Added before the statement runs, so the digest has moved on even when the result is -1.
    DAOChecksum::addDouble(sha1, distance);
    q.bindValue(QStringLiteral(":FK_infillbaseconf"), DAOKey::bind(fkBase));
    if (!q.exec()) {
        DAOLog::line(QStringLiteral("SaveProfile_InsertGridInfill") + QStringLiteral("Error"), LogLevel::Error);
        DAOLog::statementReport(q);
        return -1;
    }
    outPK = q.lastInsertId().toLongLong();
    return 0;
}

// The three line keys follow the same rule as the grid's two. Placeholders are bound by name, so
// the order of the bindings is free, but the names must match the statement exactly.
int DAOInfill::SaveProfile_InsertTriangleInfill(QSqlDatabase* db, qlonglong fkBase, qlonglong fkHorizontal,
                                                qlonglong fkVertical, qlonglong fkClosing, double distance,
                                                qlonglong& outPK, QCryptographicHash* sha1)
{
    QSqlQuery q(*db);
    q.prepare(QStringLiteral("INSERT INTO triangleinfillconf (FK_horizontal_infillbaseconf, "
                             "FK_vertical_infillbaseconf, distance, FK_closing_infillbaseconf, "
                             "FK_infillbaseconf) VALUES (:FK_horizontal_infillbaseconf, "
                             ":FK_vertical_infillbaseconf, :distance, :FK_closing_infillbaseconf, "
                             ":FK_infillbaseconf)"));
    q.bindValue(QStringLiteral(":FK_horizontal_infillbaseconf"), DAOKey::bind(fkHorizontal));
    q.bindValue(QStringLiteral(":FK_vertical_infillbaseconf"), DAOKey::bind(fkVertical));
    q.bindValue(QStringLiteral(":distance"), distance);
    // This is the one value the triangle row itself adds to the checksum; the keys stay out, since
    // they are assigned anew on each save and would make equal configurations hash differently.
    DAOChecksum::addDouble(sha1, distance);
    q.bindValue(QStringLiteral(":FK_closing_infillbaseconf"), DAOKey::bind(fkClosing));
    q.bindValue(QStringLiteral(":FK_infillbaseconf"), DAOKey::bind(fkBase));
    if (!q.exec()) {
        DAOLog::line(QStringLiteral("SaveProfile_InsertTriangleInfill") + QStringLiteral("Error"), LogLevel::Error);
        DAOLog::statementReport(q);
        return -1;
    }
    outPK = q.lastInsertId().toLongLong();
    return 0;
}

// The single-value inserts differ only in table, column and log tag. insertSingleValue binds the
// number to the placeholder named here, so that text has to match the one in the statement.
int DAOInfill::SaveProfile_InsertConcentricInfill(QSqlDatabase* db, qlonglong fkBase, double distance,
                                                  qlonglong& outPK, QCryptographicHash* sha1)
{
    return insertSingleValue(db,
                             QStringLiteral("INSERT INTO concentricinfillconf (distance, FK_infillbaseconf) "
                                            "VALUES (:distance, :FK_infillbaseconf)"),
                             QStringLiteral(":distance"), fkBase, distance, outPK, sha1,
                             QStringLiteral("SaveProfile_InsertConcentricInfill") + QStringLiteral(":Error"));
}

// Hexagons are stored by radius rather than distance, in line with the column singleValueSelect
// reads for this kind.
int DAOInfill::SaveProfile_InsertHexInfill(QSqlDatabase* db, qlonglong fkBase, double radius,
                                           qlonglong& outPK, QCryptographicHash* sha1)
{
    return insertSingleValue(db,
                             QStringLiteral("INSERT INTO hexinfillconf(radius, FK_infillbaseconf) VALUES "
                                            "(:radius, :FK_infillbaseconf)"),
                             QStringLiteral(":radius"), fkBase, radius, outPK, sha1,
                             QStringLiteral("SaveProfile_InsertHexInfill") + QStringLiteral(":Error"));
}

// Same columns as the plain hexagon but a table of its own, so the kind on the base row decides
// where a radius is looked up.
int DAOInfill::SaveProfile_InsertStrongHexInfill(QSqlDatabase* db, qlonglong fkBase, double radius,
                                                 qlonglong& outPK, QCryptographicHash* sha1)
{
    return insertSingleValue(db,
                             QStringLiteral("INSERT INTO stronghexinfillconf(radius, FK_infillbaseconf) VALUES "
                                            "(:radius, :FK_infillbaseconf)"),
                             QStringLiteral(":radius"), fkBase, radius, outPK, sha1,
                             QStringLiteral("SaveProfile_InsertStrongHexInfill") + QStringLiteral(":Error"));
}

// The value is hashed after the base, which the caller has already added; calling this before
// insertBase would give another digest than the load computes.
int DAOInfill::SaveProfile_InsertZigZagInfill(QSqlDatabase* db, qlonglong fkBase, double distance,
                                              qlonglong& outPK, QCryptographicHash* sha1)
{
    return insertSingleValue(db,
                             QStringLiteral("INSERT INTO zigzaginfillconf (distance, FK_infillbaseconf) VALUES "
                                            "(:distance, :FK_infillbaseconf)"),
                             QStringLiteral(":distance"), fkBase, distance, outPK, sha1,
                             QStringLiteral("SaveProfile_InsertZigZagInfill") + QStringLiteral("Error"));
}

// Reached through the default case of the save switch, matching the default of singleValueField on
// the load side.
int DAOInfill::SaveProfile_InsertRoundZigZagInfill(QSqlDatabase* db, qlonglong fkBase, double distance,
                                                   qlonglong& outPK, QCryptographicHash* sha1)
{
    return insertSingleValue(db,
                             QStringLiteral("INSERT INTO roundzigzaginfillconf (distance, FK_infillbaseconf) "
                                            "VALUES (:distance, :FK_infillbaseconf)"),
                             QStringLiteral(":distance"), fkBase, distance, outPK, sha1,
                             QStringLiteral("SaveProfile_InsertRoundZigZagInfill") + QStringLiteral("Error"));
}

// Shared by save and load, which keeps the two digests comparable. The printer configuration key
// is left out, so the same settings stored under two printers add the same data. Changing the
// order or the set of fields gives a different digest for unchanged settings.
void DAOInfill::Sha1_InfillBase(const DAOInfillBaseConfData& base, QCryptographicHash* sha1)
{
    DAOChecksum::addText(sha1, base.Name);
    DAOChecksum::addText(sha1, base.Description);
    DAOChecksum::addDouble(sha1, base.offset);
    DAOChecksum::addDouble(sha1, base.overlap);
    DAOChecksum::addDouble(sha1, base.rotation);
    DAOChecksum::addDouble(sha1, base.extrusionWidth);
    DAOChecksum::addKey(sha1, base.kind);
}

// A single number, kept as its own step so that the save and load of line rows add it in the same
// way.
void DAOInfill::Sha1_LineDistance(double distance, QCryptographicHash* sha1)
{
    DAOChecksum::addDouble(sha1, distance);
}

int DAOInfill::LoadProfile_InfillBaseHelper(QSqlDatabase* db, qlonglong fkInfillBase,
                                            DAOInfillBaseConfData& base, qlonglong& outFkPrinterConf,
                                            QCryptographicHash* sha1)
{
    QSqlQuery q(*db);
    q.prepare(QStringLiteral("SELECT Name, Description, overlap, offset, rotation, extrusionWidth, "
                             "FK_infilltype, FK_printerconf FROM infillbaseconf WHERE PK = :fk_infillbaseconf"));
    q.bindValue(QStringLiteral(":fk_infillbaseconf"), DAOKey::bind(fkInfillBase));
    // A failed statement and a missing base both end in -1, with the outputs and the checksum
    // untouched.
    if (!q.exec() || !q.next()) {
        DAOLog::statementReport(q);
        DAOLog::line(QStringLiteral("LoadProfile_InfillBaseHelper") + QStringLiteral(" fk_infillbaseconf = ")
                     + keyText(fkInfillBase));
        return -1;
    }
    base.Name = q.value(0).toString();
    base.Description = q.value(1).isNull() ? QString() : q.value(1).toString();
    // The select lists overlap before offset, so offset comes from column 3 and overlap from
    // column 2. Taking them in reading order would swap the two settings without any error.
    base.offset = DAOFinite::number(q.value(3));
    base.overlap = DAOFinite::number(q.value(2));
    base.rotation = DAOFinite::number(q.value(4));
    base.extrusionWidth = DAOFinite::number(q.value(5));
    base.kind = q.value(6).toLongLong();
    // A NULL printer key reads as 0, since that is what toLongLong gives for a null value.
    outFkPrinterConf = q.value(7).toLongLong();
    // The fields are hashed as read back from the row, not as they were once saved, so a changed
    // row shows up in the digest.
    if (sha1)
        Sha1_InfillBase(base, sha1);
    return 0;
}

// Loads one line configuration by its base key. It does not look at the base's kind; having a line
// row is enough. If that row is missing, the base is already in the checksum although the call
// fails.
int DAOInfill::LoadProfile_LineInfillBase(QSqlDatabase* db, qlonglong fkInfillBase, DAOInfillModel& model,
                                          QCryptographicHash* sha1)
{
    DAOInfillBaseConfData base;
    qlonglong printerConf = -1;
    const int r = LoadProfile_InfillBaseHelper(db, fkInfillBase, base, printerConf, sha1);
    if (r != 0)
        return r;
    QSqlQuery q(*db);
    if (!selectFirstRow(q, QStringLiteral("SELECT distance FROM lineinfillconf WHERE FK_infillbaseconf = "
                                          ":FK_infillbaseconf"),
                        QStringLiteral(":FK_infillbaseconf"), fkInfillBase))
        return -1;
    const double distance = DAOFinite::number(q.value(0));
    if (sha1)
        Sha1_LineDistance(distance, sha1);
    // The model is filled only once both reads have worked, so a failure leaves it as it was.
    model.base = base;
    model.lineDistance = distance;
    return 0;
}

int DAOInfill::LoadProfile_InfillBase(QSqlDatabase* db, qlonglong fkInfillBase, DAOInfillModel& model,
                                      QCryptographicHash* sha1, DAOInfillShown* shown)
{
    DAOInfillBaseConfData base;
    qlonglong printerConf = -1;
    // Read without the checksum at first: the kind decides whether the base is hashed at all, and
    // for grid and triangle the lines have to come before it.
    int r = LoadProfile_InfillBaseHelper(db, fkInfillBase, base, printerConf, nullptr);
    if (r != 0)
        return r;
    // Filled before the type and pattern are looked up, so a form can show the overlap even when a
    // later step fails.
    if (shown) {
        shown->baseRead = true;
        shown->overlap = base.overlap;
        shown->kind = base.kind;
    }
    // Set early so that a kind without a pattern still returns its base. After a later failure the
    // model therefore holds the new base next to its previous pattern.
    model.base = base;

    const qlonglong kind = base.kind;
    {
        QSqlQuery q(*db);
        q.prepare(QStringLiteral("SELECT Type FROM infilltype WHERE PK = :fk_infilltype"));
        q.bindValue(QStringLiteral(":fk_infilltype"), DAOKey::bind(kind));
        if (!q.exec()) {
            DAOLog::statementReport(q);
            return -1;
        }
        // No type row is not an error, unlike a failed statement: the result is 0 with typeFound
        // still false and nothing hashed.
        if (!q.next())
            return 0; // the base alone: its pattern adds nothing
        if (shown)
            shown->typeFound = true;
    }
    // An unknown kind and None end here with success and an unchanged checksum, matching a save of
    // either, which hashes nothing.
    const std::optional<InfillKind> known = infillKindOf(kind);
    if (!known || known == InfillKindNone)
        return 0;

    DAOInfillPatternPart pattern;
    const bool grid = known == InfillKindGridLine;
    if (grid || known == InfillKindTriangleLine) {
        LineSetRow row;
        if (!selectLineSetRow(db, grid, fkInfillBase, row))
            return -1;
        const int lines = row.lines;
        const qlonglong* keys = row.keys;
        const double distance = row.distance;

        DAOInfillModel line[3];
        // Each pass adds one line's base and distance to the checksum, in key order: horizontal,
        // vertical and, for a triangle, closing. A grid makes two passes and leaves line[2]
        // unused.
        for (int i = 0; i < lines; ++i) {
            r = LoadProfile_LineInfillBase(db, keys[i], line[i], sha1);
            if (r != 0)
                return r;
        }
        // The same base is read a second time, now with the checksum, because its place in the
        // sequence is after the lines. Hashing it on the first read would not reproduce the digest
        // of the save.
        r = LoadProfile_InfillBaseHelper(db, fkInfillBase, base, printerConf, sha1);
        if (r != 0)
            return r;
        if (sha1)
            DAOChecksum::addDouble(sha1, distance);
        if (grid) {
            pattern.gridHorizontal = line[0].base;
            pattern.gridHorizontalDistance = line[0].lineDistance;
            pattern.gridVertical = line[1].base;
            pattern.gridVerticalDistance = line[1].lineDistance;
        } else {
            pattern.triangleHorizontal = line[0].base;
            pattern.triangleHorizontalDistance = line[0].lineDistance;
            pattern.triangleVertical = line[1].base;
            pattern.triangleVerticalDistance = line[1].lineDistance;
            pattern.triangleClosing = line[2].base;
            pattern.triangleClosingDistance = line[2].lineDistance;
        }
    } else {
        // Parallel line also comes through here. The base is read again with the checksum before
        // its number, the order in which the save adds them.
        r = LoadProfile_InfillBaseHelper(db, fkInfillBase, base, printerConf, sha1);
        if (r != 0)
            return r;
        QSqlQuery q(*db);
        if (!selectFirstRow(q, QLatin1String(singleValueSelect(*known)), QStringLiteral(":FK_infillbaseconf"),
                            fkInfillBase))
            return -1;
        // A fresh model serves as a carrier: only the field belonging to this kind is set from the
        // database, and the others keep their defaults when the pattern part is taken from it.
        DAOInfillModel holder;
        singleValueField(holder, *known) = DAOFinite::number(q.value(0));
        if (sha1)
            DAOChecksum::addDouble(sha1, singleValueField(holder, *known));
        pattern = holder.patternPart();
    }
    // The part was built from scratch, so the model's present isSet is put into it before the
    // copy; the load itself does not decide that flag.
    pattern.isSet = model.isSet;
    model.base = base;
    model.copyInfillRecord(pattern);
    return 0;
}

// The checksum is the only result, no model is filled. Numbers are added only after all reads for
// the kind have worked, so -1 leaves the digest unchanged. The base's own fields are not added
// here.
int DAOInfill::LoadProfile_SimpleInfill(QSqlDatabase* db, qlonglong fkInfillBase, qlonglong kind,
                                        QCryptographicHash* sha1)
{
    const std::optional<InfillKind> known = infillKindOf(kind);
    if (!known || known == InfillKindNone)
        return 0;
    if (known == InfillKindParallelLine) {
        double distance = 0.0;
        const int r = LoadProfile_LineDistance(db, fkInfillBase, distance);
        if (r != 0)
            return r;
        DAOChecksum::addDouble(sha1, distance);
        return 0;
    }
    const bool grid = known == InfillKindGridLine;
    if (grid || known == InfillKindTriangleLine) {
        LineSetRow row;
        if (!selectLineSetRow(db, grid, fkInfillBase, row))
            return -1;
        const int lines = row.lines;
        const qlonglong* keys = row.keys;
        const double own = row.distance;
        // Distances are collected first and hashed in a second loop. A grid with line distances
        // 2.0 and 3.0 adds 2.0, 3.0 and then the grid's own distance; if the second line cannot be
        // read, nothing is added.
        double distances[3] = {0.0, 0.0, 0.0};
        for (int i = 0; i < lines; ++i) {
            // The keys are taken as primary keys of line rows here, so no base is read or hashed
            // for the lines. This is the difference from LoadProfile_InfillBase, which takes them
            // as base keys.
            const int r = LoadProfile_LineDistanceByKey(db, keys[i], distances[i]);
            if (r != 0)
                return r;
        }
        for (int i = 0; i < lines; ++i)
            DAOChecksum::addDouble(sha1, distances[i]);
        DAOChecksum::addDouble(sha1, own);
        return 0;
    }
    QSqlQuery q(*db);
    if (!selectFirstRow(q, QLatin1String(singleValueSelect(*known)), QStringLiteral(":FK_infillbaseconf"),
                        fkInfillBase))
        return -1;
    DAOChecksum::addDouble(sha1, DAOFinite::number(q.value(0)));
    return 0;
}

int DAOInfill::typeBoxIndex(qlonglong kind, int entries)
{
    // The unsigned cast lets one comparison reject negative kinds too: -1 becomes 4294967295, far
    // above any entry count. With 9 entries kind 8 gives 8 and kind 9 gives -1; with 8 entries
    // kind 8 already gives -1. A negative count is treated as 0, so nothing matches.
    const qulonglong k = static_cast<quint32>(kind);
    if (k < qulonglong(qMax(entries, 0)))
        return int(k); // entry 0 is "None"
    DAOLog::line(QStringLiteral("SetInfillTypeFromDB") + QStringLiteral(" : not such kind of infill type "));
    return -1;
}

// Finds the line by its own primary key; LoadProfile_LineDistance finds it by the base it belongs
// to. Both keys have the same type, so the compiler will not notice a mix-up. distance is written
// on success only.
int DAOInfill::LoadProfile_LineDistanceByKey(QSqlDatabase* db, qlonglong lineKey, double& distance)
{
    QSqlQuery q(*db);
    if (!selectFirstRow(q, QStringLiteral("SELECT distance FROM lineinfillconf WHERE PK = :PK_line"),
                        QStringLiteral(":PK_line"), lineKey))
        return -1;
    distance = DAOFinite::number(q.value(0));
    return 0;
}

// Used for a plain parallel-line configuration, where the caller knows the base key but not the
// key of the line row.
int DAOInfill::LoadProfile_LineDistance(QSqlDatabase* db, qlonglong fkInfillBase, double& distance)
{
    QSqlQuery q(*db);
    if (!selectFirstRow(q, QStringLiteral("SELECT distance FROM lineinfillconf WHERE FK_infillbaseconf = "
                                          ":FK_infillbaseconf"),
                        QStringLiteral(":FK_infillbaseconf"), fkInfillBase))
        return -1;
    distance = DAOFinite::number(q.value(0));
    return 0;
}

// Works in two steps, the base row for the kind number and then the type table to confirm it. A
// result of 0 can mean None, a missing type row or an unknown number, while -1 is kept for a
// failed statement or a missing base, so callers have to test for -1 separately.
int DAOInfill::GetInfillType(QSqlDatabase* db, qlonglong fkInfillBase)
{
    qlonglong kind = 0;
    {
        QSqlQuery q(*db);
        q.prepare(QStringLiteral("SELECT Name, Description, overlap, offset, rotation, extrusionWidth, "
                                 "FK_infilltype, FK_printerconf FROM infillbaseconf WHERE PK = "
                                 ":fk_infillbaseconf"));
        q.bindValue(QStringLiteral(":fk_infillbaseconf"), DAOKey::bind(fkInfillBase));
        if (!q.exec() || !q.next()) {
            DAOLog::statementReport(q);
            DAOLog::line(QStringLiteral("GetInfillType") + QStringLiteral(" fk_infillbaseconf = ")
                         + keyText(fkInfillBase));
            return -1;
        }
        // Column 6 is FK_infilltype, the only column used from this select; the index depends on
        // the column order above.
        kind = q.value(6).toLongLong();
    }
    QSqlQuery q(*db);
    q.prepare(QStringLiteral("SELECT Type FROM infilltype WHERE PK = :fk_infilltype"));
    q.bindValue(QStringLiteral(":fk_infilltype"), DAOKey::bind(kind));
    if (!q.exec()) {
        DAOLog::statementReport(q);
        return -1;
    }
    if (!q.next())
        return 0;
    const std::optional<InfillKind> known = infillKindOf(kind);
    return known ? int(*known) : 0; // none for an unknown number
}
