// Comparison of stored infill configurations, also across two database files.
#include "store/DAOInfill.h"

#include "store/DAOKey.h"
#include "store/DAOLog.h"
#include "slicing/infill/InfillKind.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

#include <cstdint>

namespace {

bool differsScaled(double a, double b)
{
    const double x = a * 1000.0;
    const double y = b * 1000.0;
    return !(x == y);
}

// Works on the raw values. It serves the distance held in a grid or triangle row itself, while the
// distances of the line sets go through differsScaled. A NaN counts as different here too.
bool differsUnscaled(double a, double b)
{
    return !(a == b);
}

// Runs a statement on one key; a failed statement is reported and yields no row.
bool run(QSqlQuery& q, const char* statement, const char* placeholder, qlonglong key)
{
    // Binding is by name, so the placeholder passed in must be spelled exactly as in the
    // statement, including its case; the callers use both :FK_infillbaseconf and
    // :fk_infillbaseconf.
    q.prepare(QLatin1String(statement));
    q.bindValue(QLatin1String(placeholder), DAOKey::bind(key));
    if (!q.exec()) {
        DAOLog::statementReport(q);
        return false;
    }
    return true;
}

// Column 0 of the last row, or 0.0 without a row.
double singleValue(QSqlDatabase* db, const char* statement, qlonglong key)
{
    double value = 0.0;
    QSqlQuery q(*db);
    if (run(q, statement, ":FK_infillbaseconf", key))
        while (q.next())
            value = q.value(0).toDouble();
    // A failed statement, a missing row and an SQL NULL all come out as 0.0, so a caller cannot
    // tell them from a stored zero.
    return value;
}

// Reads the one number of a pattern from each side, with each key looked up only in its own
// database, and writes just group[0]. A side without a row takes part as 0.0, so two missing rows
// compare as equal.
void compareSingle(QSqlDatabase* src, QSqlDatabase* tgt, qlonglong srcKey, qlonglong tgtKey, bool* group,
                   const char* statement)
{
    group[0] = differsScaled(singleValue(src, statement, srcKey), singleValue(tgt, statement, tgtKey));
}

// Keys of the line sets in the order horizontal, vertical, closing. A key stays at -1 when no row
// was read, and the third one stays at -1 for a grid; lineSetDistance answers 0.0 for such a key.
struct LinesRow {
    qlonglong keys[3] = {-1, -1, -1};
    double distance = 0.0;
};

LinesRow linesRow(QSqlDatabase* db, qlonglong key, bool triangle)
{
    LinesRow row;
    QSqlQuery q(*db);
    // Both statements list the line set keys first and the distance straight after them, so the
    // distance column has the same index as the number of line sets: 2 for a grid, 3 for a
    // triangle. A new column must keep that order.
    const char* statement =
        triangle ? "SELECT fk_horizontal_infillbaseconf, fk_vertical_infillbaseconf, fk_closing_infillbaseconf, "
                   "distance FROM triangleinfillconf WHERE FK_infillbaseconf = :FK_infillbaseconf"
                 : "SELECT fk_horizontal_infillbaseconf, fk_vertical_infillbaseconf, distance FROM gridinfillconf "
                   "WHERE FK_infillbaseconf = :FK_infillbaseconf";
    const int lines = triangle ? 3 : 2;
    if (run(q, statement, ":FK_infillbaseconf", key))
        while (q.next()) {
            for (int i = 0; i < lines; ++i)
                row.keys[i] = q.value(i).toLongLong();
            row.distance = q.value(lines).toDouble();
        }
    return row;
}

// Distance of one line set named by a grid or triangle row of base `owner`. The quick
// profiles' layout hangs the line rows on the owner and names them by their own key; the
// sub-base layout names an infillbaseconf row whose line row carries the distance.
double lineSetDistance(QSqlDatabase* db, qlonglong owner, qlonglong key)
{
    if (key < 0)
        return 0.0;
    // Tries the layout with line rows under the owner first. Both conditions are needed, because
    // in the other layout the key is an infillbaseconf key that may happen to equal the PK of an
    // unrelated line row. With owner 3 and key 7, line row 7 counts only if it belongs to base 3;
    // otherwise the line row belonging to base 7 is read.
    QSqlQuery q(*db);
    q.prepare(QStringLiteral("SELECT distance FROM lineinfillconf WHERE PK = :PK_line "
                             "AND FK_infillbaseconf = :FK_infillbaseconf"));
    q.bindValue(QStringLiteral(":PK_line"), DAOKey::bind(key));
    q.bindValue(QStringLiteral(":FK_infillbaseconf"), DAOKey::bind(owner));
    // A failed statement ends the lookup with 0.0; the second layout is tried only after a query
    // that ran and found nothing.
    if (!q.exec()) {
        DAOLog::statementReport(q);
        return 0.0;
    }
    // Kept apart from the distance so that a line row storing 0.0 still counts as found and does
    // not lead on to the second lookup.
    bool found = false;
    double distance = 0.0;
    while (q.next()) {
        found = true;
        distance = q.value(0).toDouble();
    }
    if (found)
        return distance;
    return singleValue(db, "SELECT distance FROM lineinfillconf WHERE FK_infillbaseconf = :FK_infillbaseconf", key);
}

// Group layout: dDistance, one flag per line set, then each line set's own group.
// Each side's line sets are read in the layout that side was stored in.
void compareLines(QSqlDatabase* src, QSqlDatabase* tgt, qlonglong srcKey, qlonglong tgtKey, bool* group,
                  bool triangle)
{
    const LinesRow a = linesRow(src, srcKey, triangle);
    const LinesRow b = linesRow(tgt, tgtKey, triangle);
    const int lines = triangle ? 3 : 2;
    group[0] = differsUnscaled(a.distance, b.distance);
    for (int i = 0; i < lines; ++i) {
        const bool differs = differsScaled(lineSetDistance(src, srcKey, a.keys[i]),
                                           lineSetDistance(tgt, tgtKey, b.keys[i]));
        // The group of a line set holds a single flag, equal to the flag of the set itself. A grid
        // fills group[1..2] and group[3..4], a triangle group[1..3] and group[4..6], which must
        // agree with groupSize.
        group[1 + lines + i] = differs;
        group[1 + i] = differs;
    }
}

// The general fields of one infillbaseconf row plus the name of its infill type. Without a row the
// numbers stay 0.0, kind stays -1 and the type stays empty.
struct BaseSide {
    double overlap = 0.0, offset = 0.0, rotation = 0.0, extrusionWidth = 0.0;
    qlonglong kind = -1;
    QString type;
};

// Reads one side of the comparison from its own database. srcKey serves only the log line, so a
// failed read of either side is logged under the source key.
BaseSide readBaseSide(QSqlDatabase* db, qlonglong key, qlonglong srcKey)
{
    BaseSide side;
    {
        // The inner block ends this query before the type lookup opens its own on the same
        // connection. Values are fetched by position, starting at 2 because Name and Description
        // come first, so a change to the column list must move these indexes as well.
        QSqlQuery q(*db);
        if (run(q, "SELECT Name, Description, overlap, offset, rotation, extrusionWidth, FK_infilltype, "
                   "FK_printerconf FROM infillbaseconf WHERE PK = :fk_infillbaseconf",
                ":fk_infillbaseconf", key)) {
            while (q.next()) {
                side.overlap = q.value(2).toDouble();
                side.offset = q.value(3).toDouble();
                side.rotation = q.value(4).toDouble();
                side.extrusionWidth = q.value(5).toDouble();
                side.kind = q.value(6).toLongLong();
            }
        } else {
            DAOLog::line(QStringLiteral("Equals_InfillBase") + QStringLiteral(" pk_srcinfillbase = ")
                         + QString::number(srcKey));
        }
    }
    QSqlQuery q(*db);
    // The type name comes from the same database as the row, since FK_infilltype refers to that
    // file's own infilltype table.
    if (run(q, "SELECT Type FROM infilltype WHERE PK = :fk_infilltype", ":fk_infilltype", side.kind))
        while (q.next())
            side.type = q.value(0).toString();
    return side;
}

// How many flags of the pattern part a kind writes.
int groupSize(InfillKind kind)
{
    // One distance flag plus two flags per line set: 1 + 2 + 2 = 5 for a grid, 1 + 3 + 3 = 7 for a
    // triangle. The other patterns compare a single number.
    return kind == InfillKindGridLine ? 5 : kind == InfillKindTriangleLine ? 7 : 1;
}

} // namespace

// Returns the flag itself, so true means that the distances differ, whereas Equals_InfillBase
// returns true when nothing differs.
bool DAOInfill::Equals_LineInfill(QSqlDatabase* src, QSqlDatabase* tgt, qlonglong srcKey, qlonglong tgtKey,
                                  bool* group)
{
    compareSingle(src, tgt, srcKey, tgtKey, group,
                  "SELECT distance FROM lineinfillconf WHERE FK_infillbaseconf = :FK_infillbaseconf");
    return group[0];
}

// Writes five flags, so group must have room for at least that many.
void DAOInfill::Equals_GridInfill(QSqlDatabase* src, QSqlDatabase* tgt, qlonglong srcKey, qlonglong tgtKey,
                                  bool* group)
{
    compareLines(src, tgt, srcKey, tgtKey, group, false);
}

// Writes seven flags, the largest group of all patterns, and so sets the least size of an array
// that is to take any kind.
void DAOInfill::Equals_TriangleInfill(QSqlDatabase* src, QSqlDatabase* tgt, qlonglong srcKey, qlonglong tgtKey,
                                      bool* group)
{
    compareLines(src, tgt, srcKey, tgtKey, group, true);
}

void DAOInfill::Equals_ConcentricInfill(QSqlDatabase* src, QSqlDatabase* tgt, qlonglong srcKey, qlonglong tgtKey,
                                        bool* group)
{
    compareSingle(src, tgt, srcKey, tgtKey, group,
                  "SELECT distance FROM concentricinfillconf WHERE FK_infillbaseconf = :FK_infillbaseconf");
}

// The two hex patterns are compared by radius, each from its own table, where the other
// single-number patterns use a distance.
void DAOInfill::Equals_HexInfill(QSqlDatabase* src, QSqlDatabase* tgt, qlonglong srcKey, qlonglong tgtKey,
                                 bool* group)
{
    compareSingle(src, tgt, srcKey, tgtKey, group,
                  "SELECT radius FROM hexinfillconf WHERE FK_infillbaseconf = :FK_infillbaseconf");
}

void DAOInfill::Equals_ZigZagInfill(QSqlDatabase* src, QSqlDatabase* tgt, qlonglong srcKey, qlonglong tgtKey,
                                    bool* group)
{
    compareSingle(src, tgt, srcKey, tgtKey, group,
                  "SELECT distance FROM zigzaginfillconf WHERE FK_infillbaseconf = :FK_infillbaseconf");
}

void DAOInfill::Equals_StrongHexInfill(QSqlDatabase* src, QSqlDatabase* tgt, qlonglong srcKey, qlonglong tgtKey,
                                       bool* group)
{
    compareSingle(src, tgt, srcKey, tgtKey, group,
                  "SELECT radius FROM stronghexinfillconf WHERE FK_infillbaseconf = :FK_infillbaseconf");
}

void DAOInfill::Equals_RoundZigZagInfill(QSqlDatabase* src, QSqlDatabase* tgt, qlonglong srcKey, qlonglong tgtKey,
                                         bool* group)
{
    compareSingle(src, tgt, srcKey, tgtKey, group,
                  "SELECT distance FROM roundzigzaginfillconf WHERE FK_infillbaseconf = :FK_infillbaseconf");
}

// Returns true when neither the general fields nor the pattern differ, and leaves the single
// results in diff. Name and Description are not compared, so two configurations that differ only
// there count as equal.
bool DAOInfill::Equals_InfillBase(QSqlDatabase* srcDb, qlonglong srcKey, QSqlDatabase* tgtDb, qlonglong tgtKey,
                                  DAOInfillBaseDiff& diff)
{
    const BaseSide a = readBaseSide(srcDb, srcKey, srcKey);
    const BaseSide b = readBaseSide(tgtDb, tgtKey, srcKey);

    bool patternDiffers = false;
    // compared as its low 32 bits, as the slicer holds a kind
    const InfillKind kind =
        infillKindOf(static_cast<uint32_t>(a.kind)).value_or(InfillKindNone);
    // The pattern functions write straight into diff.pattern through this pointer. Only the first
    // groupSize(kind) flags are set, and none without a pattern; the rest keep what the caller put
    // there.
    bool* group = diff.pattern;
    // The kind of the source alone picks the table for both sides. A target of another kind is
    // still looked up in that table, and the change of kind itself shows in dType.
    switch (kind) {
    case InfillKindParallelLine: Equals_LineInfill(srcDb, tgtDb, srcKey, tgtKey, group); break;
    case InfillKindGridLine: Equals_GridInfill(srcDb, tgtDb, srcKey, tgtKey, group); break;
    case InfillKindTriangleLine: Equals_TriangleInfill(srcDb, tgtDb, srcKey, tgtKey, group); break;
    case InfillKindConcentric: Equals_ConcentricInfill(srcDb, tgtDb, srcKey, tgtKey, group); break;
    case InfillKindHex: Equals_HexInfill(srcDb, tgtDb, srcKey, tgtKey, group); break;
    case InfillKindZigZag: Equals_ZigZagInfill(srcDb, tgtDb, srcKey, tgtKey, group); break;
    case InfillKindStrongHex: Equals_StrongHexInfill(srcDb, tgtDb, srcKey, tgtKey, group); break;
    case InfillKindRoundZigZag: Equals_RoundZigZagInfill(srcDb, tgtDb, srcKey, tgtKey, group); break;
    case InfillKindNone: // no pattern, or a number outside the kinds
        DAOLog::line(QStringLiteral("Equals_InfillBase") + QStringLiteral("Unknown kind of infill"), LogLevel::Warning);
        break;
    }
    // Reads only the flags just written. Without a pattern the result rests on the general fields
    // alone.
    if (kind != InfillKindNone)
        for (int i = 0; i < groupSize(kind); ++i)
            patternDiffers = patternDiffers || group[i];

    diff.dOverlap = differsScaled(a.overlap, b.overlap);
    diff.dOffset = differsScaled(a.offset, b.offset);
    diff.dRotation = differsScaled(a.rotation, b.rotation);
    diff.dExtrusionWidth = differsScaled(a.extrusionWidth, b.extrusionWidth);
    // Compared by name and not by FK_infilltype, so the flag does not depend on both files
    // numbering their infilltype rows alike.
    diff.dType = a.type != b.type;

    // arg() returns a new string and leaves the template as it is, so one template serves all the
    // lines below, each printing 0 or 1.
    const QString flag = QStringLiteral("%1");
    DAOLog::line(QStringLiteral("Equals_InfillBase") + QStringLiteral("DEBUG BEGIN()"));
    DAOLog::line(QStringLiteral("dDiff.dOverlap = ") + flag.arg(int(diff.dOverlap)));
    DAOLog::line(QStringLiteral("dDiff.dOffset = ") + flag.arg(int(diff.dOffset)));
    DAOLog::line(QStringLiteral("dDiff.dRotation = ") + flag.arg(int(diff.dRotation)));
    DAOLog::line(QStringLiteral("dDiff.dExtrusionWidth = ") + flag.arg(int(diff.dExtrusionWidth)));
    DAOLog::line(QStringLiteral("dDiff.dType = ") + flag.arg(int(diff.dType)));
    DAOLog::line(QStringLiteral("Equals_InfillBase") + QStringLiteral("DEBUG END()"));

    const bool baseDiffers =
        diff.dOverlap || diff.dOffset || diff.dRotation || diff.dExtrusionWidth || diff.dType;
    return !baseDiffers && !patternDiffers;
}
