// Comparison of two stored skins with their infill bases.
#include "store/DAOInfill.h"

#include "store/DAOKey.h"
#include "store/DAOLog.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

namespace {

// The -1 values remain when the row is missing or the select fails, so such a side differs from a
// row with ordinary counts, while two such sides match.
struct SkinSide {
    int downCount = -1, upCount = -1, infillOverlap = -1, debug = -1, vaseMode = -1;
};

// Reads the compared numbers and fills the four key slots in a fixed order: 0 infill, 1 shared top
// and bottom, 2 top, 3 bottom.
SkinSide readSide(QSqlDatabase* db, qlonglong key, DAOSkinKeys& keys)
{
    SkinSide side;
    // Cleared before the query, so a failed or empty select cannot leave keys from an earlier
    // call.
    for (auto& k : keys)
        k.reset();
    QSqlQuery q(*db);
    q.prepare(QStringLiteral("SELECT downCount, upCount, infillOverlap, debug, FK_infill_infillbaseconf, "
                             "FK_topBottom_infillbaseconf, FK_top_infillbaseconf, FK_bottom_infillbaseconf, vaseMode "
                             "FROM skinconf WHERE PK = :fk_infillbase"));
    q.bindValue(QStringLiteral(":fk_infillbase"), DAOKey::bind(key));
    if (!q.exec()) {
        DAOLog::statementReport(q);
        return side;
    }
    while (q.next()) {
        side.downCount = q.value(0).toInt();
        side.upCount = q.value(1).toInt();
        side.infillOverlap = q.value(2).toInt();
        side.debug = q.value(3).toInt();
        side.vaseMode = q.value(8).toInt();
        // The four key columns sit together at 4 to 7, which is why vaseMode is selected last, as
        // column 8. A null column gives an empty slot, while a stored 0 gives a pointer to 0.
        for (int slot = 0; slot < 4; ++slot)
            keys[slot].reset(q.value(4 + slot).isNull() ? nullptr : new qlonglong(q.value(4 + slot).toLongLong()));
    }
    return side;
}

QString flag(bool value)
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

// Compares in two stages: first the rows' own numbers, then the infill bases they refer to. Name
// and description take no part.
bool DAOInfill::Equals_Skin(QSqlDatabase* srcDb, qlonglong srcKey, QSqlDatabase* tgtDb, qlonglong tgtKey,
                            DAOSkinDiff& diff, DAOSkinKeys& srcKeys, DAOSkinKeys& tgtKeys, DAOSkinBaseDiffs& diffs)
{
    for (auto& d : diffs)
        d.reset();
    const SkinSide a = readSide(srcDb, srcKey, srcKeys);
    const SkinSide b = readSide(tgtDb, tgtKey, tgtKeys);
    // All five flags are set before any decision, so the caller sees each difference and not just
    // the first.
    diff.dDownCount = a.downCount != b.downCount;
    diff.dUpCount = a.upCount != b.upCount;
    diff.dInfillOverlap = a.infillOverlap != b.infillOverlap;
    diff.dDebug = a.debug != b.debug;
    diff.dVaseMode = a.vaseMode != b.vaseMode;

    DAOLog::line(QStringLiteral("Equals") + QStringLiteral(" DEBUG BEGIN() "));
    DAOLog::line(QStringLiteral("dDownCount = ") + flag(diff.dDownCount));
    DAOLog::line(QStringLiteral("dUpCount = ") + flag(diff.dUpCount));
    DAOLog::line(QStringLiteral("dInfillOverlap = ") + flag(diff.dInfillOverlap));
    DAOLog::line(QStringLiteral("srcInfillOverlap = ") + QString::number(a.infillOverlap));
    DAOLog::line(QStringLiteral("tgtInfillOverlap = ") + QString::number(b.infillOverlap));
    DAOLog::line(QStringLiteral("dDiff.dDebug = ") + flag(diff.dDebug));
    DAOLog::line(QStringLiteral("dDiff.dVaseMode = ") + flag(diff.dVaseMode));
    // Leaving here skips the infill bases: every entry of diffs stays null, though both key sets
    // are already filled.
    if (diff.dDownCount || diff.dUpCount || diff.dInfillOverlap || diff.dDebug || diff.dVaseMode) {
        DAOLog::line(QStringLiteral("Equals") + QStringLiteral(" DEBUG END() "));
        return false;
    }

    bool results[4] = {true, true, true, true};
    for (int slot = 0; slot < 4; ++slot) {
        // Only a slot with a key on both sides is compared. Otherwise its result stays true and
        // diffs[slot] stays null, so test the entry before using it.
        if (!srcKeys[slot] || !tgtKeys[slot])
            continue;
        diffs[slot].reset(new DAOInfillBaseDiff());
        // The loop goes on after a mismatch, so each compared slot gets its own details.
        results[slot] = Equals_InfillBase(srcDb, *srcKeys[slot], tgtDb, *tgtKeys[slot], *diffs[slot]);
    }
    for (int slot = 0; slot < 4; ++slot)
        DAOLog::line(QStringLiteral("t%1 = ").arg(slot) + flag(results[slot]));
    DAOLog::line(QStringLiteral("Equals") + QStringLiteral(" DEBUG END() "));
    return results[0] && results[1] && results[2] && results[3];
}
