// The comparisons of whole stored profiles: first layers, quick profiles, detailed
// profiles and slicer configurations, section by section.
#include "store/DAOProfileDiff.h"

#include "store/DAOBrim.h"
#include "store/DAODetailedSlicer.h"
#include "store/DAOKey.h"
#include "store/DAOLog.h"
#include "store/DAOPolygon.h"
#include "store/DAOQuickSlicer.h"
#include "store/DAORaft.h"
#include "store/DAOSkirt.h"
#include "store/DAOSlicerConf.h"
#include "store/DAOSupport.h"

#include <QSqlQuery>
#include <QVariant>

#include <cmath>

namespace {

// Exact comparison after scaling, with no rounding and no tolerance: 1.0 and 1.0004 become 1000
// and 1000.4 and differ. NaN differs from everything, itself included, so a field that holds NaN
// on both sides is still flagged.
bool differ(double a, double b)
{
    const double x = a * 1000.0, y = b * 1000.0;
    return std::isnan(x) || std::isnan(y) || x != y;
}

// Log text for a flag. It is used both for difference flags, where 1 means different, and for
// section results, where 1 means equal.
QString flag(bool value)
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

// Whether the profile's first-layer row stores a bottom speed (the load fills a missing one in).
bool hasBottomSpeed(QSqlDatabase db, qlonglong profileKey)
{
    // The loaded record cannot tell a stored speed from a filled-in one, so the column itself is
    // queried again. A failed query or a profile without a first-layer row gives false, the same
    // answer as a NULL column.
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT bottomPrintSpeed IS NOT NULL FROM quickslicerfirstlayer WHERE "
                             "PK_quickslicerprofile = :profile"));
    q.bindValue(QStringLiteral(":profile"), DAOKey::bind(profileKey));
    return q.exec() && q.next() && q.value(0).toInt() != 0;
}

// One side of a configuration comparison: the section keys, the presence flags of the optional
// sections, and the scalar fields. Everything starts at zero or false, so a side whose load fails
// still holds defined values when the comparison goes on.
struct Sections {
    qlonglong polygon = 0, inset = 0, skin = 0, travel = 0, gcode = 0, cooling = 0;
    bool hasSkirt = false, hasBrim = false, hasRaft = false, hasSupport = false;
    qlonglong skirt = 0, brim = 0, raft = 0, support = 0;
    DAOSlicerConfData record;
    // True only when the loader returns 0. The arguments are positional and many share a type, so
    // a swapped pair would compile and attach a key to the wrong section.
    bool load(QSqlDatabase db, qlonglong key)
    {
        return DAOSlicerConf::LoadProfile_SlicerConf(db, key, polygon, inset, skin, travel, gcode, cooling, hasSkirt,
                                                     skirt, hasBrim, brim, hasRaft, raft, hasSupport, support,
                                                     record) == 0;
    }
};

} // namespace

// Compares two configurations and returns true only when the scalar fields and all sections agree.
// Each section result goes into its own variable before the verdict is formed, so one difference
// never stops the later sections from filling their part of d and the log shows the whole picture.
// A failed load is logged and the comparison continues with what that side holds.
bool DAOSlicerConf::Equals_SlicerConf(QSqlDatabase dbA, QSqlDatabase dbB, qlonglong keyA, qlonglong keyB,
                                      DAOSlicerConfDiff& d)
{
    Sections a, b;
    if (!a.load(dbA, keyA))
        DAOLog::line(QStringLiteral("Equals") + QStringLiteral(" Error LoadProfile_SlicerConf"), LogLevel::Error);
    if (!b.load(dbB, keyB))
        DAOLog::line(QStringLiteral("Equals") + QStringLiteral(" Error LoadProfile_SlicerConf"), LogLevel::Error);
    d.dName = a.record.Name != b.record.Name;
    d.dDescription = a.record.Description != b.record.Description;
    d.dSliceFrom = differ(a.record.sliceFrom, b.record.sliceFrom);
    d.dSliceTo = differ(a.record.sliceTo, b.record.sliceTo);
    d.dSliceInc = differ(a.record.sliceInc, b.record.sliceInc);

    // From here on the results have the opposite sense to the flags in d: true means that the
    // section is equal.
    const bool tPolygon = DAOPolygon::Equals(&dbA, a.polygon, &dbB, b.polygon, d.polygon);
    const bool tIn0 = DAOInset::Equals(&dbA, a.inset, &dbB, b.inset, d.inset);
    const bool tIn1 = DAOInset::Equals_ExtrusionWidths(&dbA, a.inset, &dbB, b.inset, d.insetWidths);
    // Must run before the loop below, which takes the keys of the four infill slots from
    // skinParts. The parts sit behind a shared pointer, so copies of d see what is written here.
    const bool tI0 = DAOInfill::Equals_Skin(&dbA, a.skin, &dbB, b.skin, d.skin, d.skinParts->srcKeys,
                                            d.skinParts->tgtKeys, d.skinParts->bases);
    bool tAI[4];
    for (int i = 0; i < 4; ++i) {
        // Resets the slot first, so a slot that is not compared shows no differences left from an
        // earlier use of d.
        d.advancedInfill[i] = DAOAdvancedInfillDiff();
        const auto& src = d.skinParts->srcKeys[i];
        const auto& tgt = d.skinParts->tgtKeys[i];
        // Keys are dereferenced only when both sides have one. If either is missing there is
        // nothing to compare and the slot counts as equal in tAI; with a key on the source side
        // only, for example, tAI[i] is true and advancedInfill[i] keeps its defaults.
        tAI[i] = !(src && tgt) || DAOInfill::Equals_AdvancedInfill(&dbA, &dbB, *src, *tgt, d.advancedInfill[i]);
    }
    const bool tTr0 = DAOTConf::Equals_TConf(&dbA, &dbB, a.travel, b.travel, d.travel);
    const bool tTr1 = DAOTConf::Equals_Order(&dbA, &dbB, a.travel, b.travel, *d.travelOrder);
    // This comparison returns a number rather than a bool, and only 1 counts as equal. Cooling and
    // support below follow the same rule.
    const bool tGC = DAOGCode::Equals_GCode(dbA, dbB, a.gcode, b.gcode, d.gcode) == 1;
    const bool tCool = DAOCooling::Equals(&dbA, &dbB, a.cooling, b.cooling, d.cooling) == 1;
    // For skirt, brim and raft the presence flags go along with the keys, so the called comparison
    // settles the case of a missing section. Support is settled here instead.
    const bool tSkirt = DAOSkirt::Equals(&dbA, &dbB, a.hasSkirt, b.hasSkirt, a.skirt, b.skirt, d.skirt);
    const bool tBrim = DAOBrim::Equals(&dbA, &dbB, a.hasBrim, b.hasBrim, a.brim, b.brim, d.brim);
    const bool tRaft = DAORaft::Equals(&dbA, &dbB, a.hasRaft, b.hasRaft, a.raft, b.raft, d.raft);
    // two configurations without supports agree; one without differs
    bool tSupport = a.hasSupport == b.hasSupport;
    // The support details are compared only when both sides have a section; otherwise d.support is
    // left as it was and readers should check d.hasSupport first. With a section on one side only,
    // tSupport is already false from the line above.
    d.hasSupport = a.hasSupport && b.hasSupport;
    if (d.hasSupport)
        tSupport = DAOSupport::Equals_SupportConf(&dbA, a.support, &dbB, b.support, d.support) == 1;

    DAOLog::line(QStringLiteral("Equals") + QStringLiteral(" DEBUG BEGIN()"));
    DAOLog::line(QStringLiteral("dDiff.dName = ") + flag(d.dName));
    DAOLog::line(QStringLiteral("dDiff.dDescription = ") + flag(d.dDescription));
    DAOLog::line(QStringLiteral("dDiff.dSliceFrom = ") + flag(d.dSliceFrom));
    DAOLog::line(QStringLiteral("dDiff.dSliceTo = ") + flag(d.dSliceTo));
    // Pairing label and result lets one loop both log and judge, so a new section added to this
    // table is counted in the verdict too.
    const std::pair<const char*, bool> results[] = {
        {"tPolygon = ", tPolygon}, {"tIn0 = ", tIn0},   {"tIn1 = ", tIn1},   {"tI0 = ", tI0},
        {"tAI0 = ", tAI[0]},       {"tAI1 = ", tAI[1]}, {"tAI2 = ", tAI[2]}, {"tAI3 = ", tAI[3]},
        {"tTr0 = ", tTr0},         {"tTr1 = ", tTr1},   {"tGC = ", tGC},     {"tCool = ", tCool},
        {"tSkirt = ", tSkirt},     {"tBrim = ", tBrim}, {"tRaft = ", tRaft}, {"tSupport = ", tSupport}};
    // The flags are negated here because true means different, while the table entries are
    // combined as they are. The slice increment has no log line but does count.
    bool all = !d.dName && !d.dDescription && !d.dSliceFrom && !d.dSliceTo && !d.dSliceInc;
    for (const auto& r : results) {
        DAOLog::line(QLatin1String(r.first) + flag(r.second));
        // No early exit, because the remaining sections still have to be logged.
        all = all && r.second;
    }
    DAOLog::line(QStringLiteral("Equals") + QStringLiteral(" DEBUG END()"));
    return all;
}

// Compares two detailed profiles through their lists of slicer configurations, paired by position.
// Keys 4, 5 against 9, 7 compare 4 with 9 and 5 with 7, so the same configurations in another
// order can make the profiles differ. Results are appended to diffs, which is not cleared first.
bool DAODetailedSlicer::Equals(QSqlDatabase* dbA, QSqlDatabase* dbB, qlonglong keyA, qlonglong keyB,
                               std::vector<DAOSlicerConfDiff>& diffs)
{
    QList<qlonglong> a, b;
    if (LoadProfile_MapDetailedSlice(dbA, keyA, a) != 0) {
        DAOLog::line(QStringLiteral("Equals") + QStringLiteral(": Error  LoadProfile_MapDetailedSlice "),
                     LogLevel::Error);
        // Drops keys that may have been read before the failure, so a side that failed to load
        // counts as an empty list.
        a.clear();
    }
    if (LoadProfile_MapDetailedSlice(dbB, keyB, b) != 0) {
        DAOLog::line(QStringLiteral("Equals") + QStringLiteral(": Error  LoadProfile_MapDetailedSlice "),
                     LogLevel::Error);
        b.clear();
    }
    // Different lengths end the comparison before any pair is examined, and diffs gains nothing. A
    // false result therefore does not guarantee an entry that explains it.
    if (a.size() != b.size())
        return false;
    bool same = true;
    for (int i = 0; i < a.size(); ++i) {
        // Has to be created inside the loop. Copies share skinParts and travelOrder, so a single
        // record reused for all pairs would leave every entry in diffs pointing at the data of the
        // last pair.
        DAOSlicerConfDiff d;
        if (!DAOSlicerConf::Equals_SlicerConf(*dbA, *dbB, a[i], b[i], d))
            same = false;
        // Added for equal pairs too, so the new entries line up with the positions in both key
        // lists.
        diffs.push_back(d);
    }
    return same;
}

// Compares the first-layer rows of two quick profiles. The type of the last argument selects this
// overload; the whole-profile overload below calls it for its firstLayer part. A row that is not
// found is compared by the values its record holds, and the found flags decide at the end.
bool DAOQuickSlicer::Equals(QSqlDatabase dbA, const qlonglong& keyA, QSqlDatabase dbB, const qlonglong& keyB,
                            DAOQuickFirstLayerDiff& d)
{
    DAOQuickFirstLayerData a, b;
    bool foundA = false, foundB = false;
    if (LoadProfile_QuickSlicerFirstLayer(dbA, keyA, a, foundA) != 0)
        DAOLog::line(QStringLiteral("Equals") + QStringLiteral(" Error LoadProfile_QuickSlicerFirstLayer "),
                     LogLevel::Error);
    if (LoadProfile_QuickSlicerFirstLayer(dbB, keyB, b, foundB) != 0)
        DAOLog::line(QStringLiteral("Equals") + QStringLiteral(" Error LoadProfile_QuickSlicerFirstLayer "),
                     LogLevel::Error);
    d.dLayerIncrement = differ(a.layerIncrement, b.layerIncrement);
    d.dExtruderFlow = differ(a.extruderFlow, b.extruderFlow);
    d.dBedTemperature = differ(a.bedTemperature, b.bedTemperature);
    d.dExtruderTemperature = differ(a.extruderTemperature, b.extruderTemperature);
    d.dFanSpeed = differ(a.fanSpeed, b.fanSpeed);
    d.dAllPrintSpeed = differ(a.allPrintSpeed, b.allPrintSpeed);
    d.dLastInsetPrintSpeed = differ(a.lastInsetPrintSpeed, b.lastInsetPrintSpeed);
    d.dEnableAllPrintSpeed = a.enableAllPrintSpeed != b.enableAllPrintSpeed;
    d.dInsetPrintSpeed = differ(a.insetPrintSpeed, b.insetPrintSpeed);
    d.dInfillPrintSpeed = differ(a.infillPrintSpeed, b.infillPrintSpeed);
    d.dTopPrintSpeed = differ(a.topPrintSpeed, b.topPrintSpeed);
    // The column is queried only for a row that was found, so bottomA also implies that the record
    // came from a stored row.
    const bool bottomA = foundA && hasBottomSpeed(dbA, keyA), bottomB = foundB && hasBottomSpeed(dbB, keyB);
    // A speed stored on one side only is a difference, even if the value filled in on the other
    // side happens to match. With none stored on either side the filled-in values are ignored. The
    // optional values are read only when both sides have a stored speed.
    d.dBottomPrintSpeed = bottomA != bottomB || (bottomA && differ(*a.bottomPrintSpeed, *b.bottomPrintSpeed));
    const bool flags[] = {d.dLayerIncrement, d.dExtruderFlow, d.dBedTemperature, d.dExtruderTemperature,
                          d.dFanSpeed, d.dAllPrintSpeed, d.dLastInsetPrintSpeed, d.dEnableAllPrintSpeed,
                          d.dInsetPrintSpeed, d.dInfillPrintSpeed, d.dTopPrintSpeed, d.dBottomPrintSpeed};
    for (bool f : flags) {
        if (f)
            return false;
    }
    // Two profiles that both lack a first layer agree here; if only one lacks it they differ, even
    // when every field above matched.
    return foundA == foundB;
}

// Compares two whole quick profiles: their own fields, then the first layer, the linked slicer
// configuration and the linked printer mode. All four parts run whatever the earlier ones found,
// so d is filled throughout.
bool DAOQuickSlicer::Equals(QSqlDatabase dbA, const qlonglong& keyA, QSqlDatabase dbB, const qlonglong& keyB,
                            DAOQuickProfileDiff& d)
{
    DAOQuickProfileData a, b;
    bool foundA = false, foundB = false;
    if (LoadProfile_QuickSlice(dbA, keyA, a, foundA) != 0)
        DAOLog::line(QStringLiteral("Equals") + QStringLiteral(" Error "), LogLevel::Error);
    if (LoadProfile_QuickSlice(dbB, keyB, b, foundB) != 0)
        DAOLog::line(QStringLiteral("Equals") + QStringLiteral(" Error "), LogLevel::Error);
    d.dName = a.name != b.name;
    d.dDescription = a.description != b.description;
    d.dNozzleDiameter = differ(a.nozzleDiameter, b.nozzleDiameter);
    d.dAllPrintSpeed = differ(a.allPrintSpeed, b.allPrintSpeed);
    d.dLastInsetPrintSpeed = differ(a.lastInsetPrintSpeed, b.lastInsetPrintSpeed);
    d.dInfillPercentage = differ(a.infillPercentage, b.infillPercentage);
    d.dTopInfillPercentage = differ(a.topInfillPercentage, b.topInfillPercentage);
    d.dBottomInfillPercentage = differ(a.bottomInfillPercentage, b.bottomInfillPercentage);
    d.dInfillType = a.infillType != b.infillType;
    d.dGcodePrefix = a.gcodePrefix != b.gcodePrefix;
    d.dGcodeSuffix = a.gcodeSuffix != b.gcodeSuffix;
    d.dLayerStartGCode = a.layerStartGCode != b.layerStartGCode;
    d.dLayerEndGCode = a.layerEndGCode != b.layerEndGCode;
    d.dHomeOffsetX = differ(a.homeOffsetX, b.homeOffsetX);
    d.dHomeOffsetY = differ(a.homeOffsetY, b.homeOffsetY);
    d.dHomeOffsetZ = differ(a.homeOffsetZ, b.homeOffsetZ);
    d.dEnableAllPrintSpeed = a.enableAllPrintSpeed != b.enableAllPrintSpeed;
    // The stored checksum is compared as text like any other field, so a different checksum alone
    // makes the profiles unequal.
    d.dSha1 = a.sha1 != b.sha1;

    // Not a recursion: the type of d.firstLayer picks the first-layer overload above.
    const bool tt = Equals(dbA, keyA, dbB, keyB, d.firstLayer);
    // Profile keys are not configuration keys, so each side's link is followed first. Starting at
    // 0 keeps the value defined if a lookup fails, since the comparison runs anyway.
    qlonglong slicerA = 0, slicerB = 0;
    if (LoadProfile_Map(dbA, keyA, slicerA) != 0)
        DAOLog::line(QStringLiteral("Equals") + QStringLiteral(" Error "), LogLevel::Error);
    if (LoadProfile_Map(dbB, keyB, slicerB) != 0)
        DAOLog::line(QStringLiteral("Equals") + QStringLiteral(" Error "), LogLevel::Error);
    // Writes its own debug block to the log, which therefore appears before the block of this
    // method.
    const bool ts = DAOSlicerConf::Equals_SlicerConf(dbA, dbB, slicerA, slicerB, d.slicerConf);
    qlonglong modeA = 0, modeB = 0;
    if (DAOPrinterMode::LoadProfile_QuickSlicerPrinterModeConf(dbA, keyA, modeA) != 0)
        DAOLog::line(QStringLiteral("Equals") + QStringLiteral(" Error "), LogLevel::Error);
    DAOPrinterMode::LoadProfile_QuickSlicerPrinterModeConf(dbB, keyB, modeB);
    const bool tp = DAOPrinterMode::Equals(dbA, dbB, modeA, modeB, d.printerMode);

    const std::pair<const char*, bool> flags[] = {
        {"dDiff.dName = ", d.dName},
        {"dDiff.dDescription = ", d.dDescription},
        {"dDiff.dNozzleDiameter = ", d.dNozzleDiameter},
        {"dDiff.dAllPrintSpeed = ", d.dAllPrintSpeed},
        {"dDiff.dLastInsetPrintSpeed = ", d.dLastInsetPrintSpeed},
        {"dDiff.dInfillPercentage = ", d.dInfillPercentage},
        {"dDiff.dTopInfillPercentage = ", d.dTopInfillPercentage},
        {"dDiff.dBottomInfillPercentage = ", d.dBottomInfillPercentage},
        {"dDiff.dInfillType = ", d.dInfillType},
        {"dDiff.dGcodePrefix = ", d.dGcodePrefix},
        {"dDiff.dGcodeSuffix = ", d.dGcodeSuffix},
        {"dDiff.dLayerStartGCode = ", d.dLayerStartGCode},
        {"dDiff.dLayerEndGCode = ", d.dLayerEndGCode},
        {"dDiff.dHomeOffsetX = ", d.dHomeOffsetX},
        {"dDiff.dHomeOffsetY = ", d.dHomeOffsetY},
        {"dDiff.dHomeOffsetZ = ", d.dHomeOffsetZ},
        {"dDiff.dEnableAllPrintSpeed = ", d.dEnableAllPrintSpeed},
        {"dDiff.dSha1 = ", d.dSha1}};
    DAOLog::line(QStringLiteral("Equals") + QStringLiteral("DEBUG BEGIN()"));
    bool none = true;
    for (const auto& f : flags) {
        DAOLog::line(QLatin1String(f.first) + flag(f.second));
        none = none && !f.second;
    }
    DAOLog::line(QStringLiteral(" tt = ") + flag(tt));
    DAOLog::line(QStringLiteral(" ts = ") + flag(ts));
    DAOLog::line(QStringLiteral(" tp = ") + flag(tp));
    // These values are the found flags of the two profile rows, not the return codes of the loads.
    DAOLog::line(QStringLiteral(" noErr1 = ") + flag(foundA) + QStringLiteral(" noErr2 = ") + flag(foundB));
    DAOLog::line(QStringLiteral("Equals") + QStringLiteral("DEBUG END()"));
    return none && tt && ts && tp && foundA == foundB;
}
