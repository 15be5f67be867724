// Extruder models: conversion for the slicer, checksum bytes, copies, comparison and the
// extruder rows of a G-code configuration.
#include <gtest/gtest.h>

#include <QCryptographicHash>

#include <functional>

#include "slicing/gcode/GCodeExtruder.h"
#include "store/DAOGCode.h"
#include "store/DAOLog.h"
#include "slicing/travel/ExtruderModel.h"
#include "tests/store/StoreFixtures.h"

using namespace storetest;

namespace {

// Sets every flag to 1 and gives the values nonzero settings, so that clearing a flag or changing
// one value is a visible difference. The numbers are repeated as text in kFixedMain and in the
// checksum test, and the change table of the Equals test relies on them; a new value here has to
// be carried over to those places.
ExtruderModel fullExtruder()
{
    ExtruderModel m;
    m.Name = "Insets";
    m.Description = "QuickSlice";
    m.nozzleSize = 0.4;
    m.order = 2;
    m.lineWidth = 0.45;
    m.layerThickness = 0.25;
    m.filamentDiameter = 1.75;
    m.flow = 98;
    m.useFirmwareRetraction = 1;
    // The fractions in the speeds are deliberate test data: the slicer gets 9000, while the
    // checksum text and the stored row keep 9000.5.
    m.moveSpeed = 9000.5;
    m.writeSpeed = 2999.9;
    m.zMoveSpeed = 999.5;
    m.temperature = 215;
    m.standbyTemperature = 170;
    m.blockUntilStandbyTemperature = 1;
    m.useStandbyTemperatureOnTC = 1;
    m.overspeed = 5000;
    m.overspeedDistance = 40;
    m.enableOverspeed = 1;
    m.offsetX = 1;
    m.offsetY = -1;
    m.offsetZ = 0.1;
    // The line break enters the checksum as a raw byte, as the matching piece of kFixedMain shows.
    m.toolChange = "T1\nG92 E0";
    m.postToolChange = "M117 ok";
    m.tool = "T1";
    m.filamentCost = 25;
    m.filamentDensity = 1.24;
    m.avoidCrossingPerimetersMoveSpeed = 4500.25;
    m.firmwareRetraction = "G10";
    m.firmwareDeRetraction = "G11";
    // From here to the fan, a has-flag and its value form a pair. The checksum takes both or
    // neither, while Equals looks at both members even if the flag is the one that stays the same.
    m.hasPrintAcceleration = 1;
    m.printAcceleration = 800;
    m.hasRetractAcceleration = 1;
    m.retractAcceleration = 1000;
    m.hasTravelAcceleration = 1;
    m.travelAcceleration = 1500;
    m.hasXJerk = 1;
    m.XJerk = 8;
    m.hasYJerk = 1;
    m.YJerk = 9;
    m.hasZJerk = 1;
    m.ZJerk = 0.4;
    m.hasEJerk = 1;
    m.EJerk = 5;
    m.hasJunctionDeviation = 1;
    m.JunctionDeviation = 0.02;
    m.hasFan = 1;
    m.fanSpeed = 128;
    m.retraction.enabled = 1;
    m.retraction.minimumTravelDistance = 1.5;
    m.retraction.minimumExtrusionDistance = 0.25;
    m.retraction.liftZ = 0.2;
    m.retraction.retractionSpeed = 2400;
    // The four distances 0.8, 0.7, 10 and 9 differ from one another, so two swapped columns or
    // arguments would show up in the comparisons.
    m.retraction.retractionDistance = 0.8;
    m.retraction.retractionRestartDistance = 0.7;
    m.retraction.toolchangeDistance = 10;
    m.retraction.toolchangeRestartDistance = 9;
    m.retraction.enableRetractionRestartSpeed = 1;
    m.retraction.retractionRestartSpeed = 1800;
    return m;
}

// Feeds the main part first and the retraction second into one hash. SHA-1 depends on the byte
// order, and the round-trip test expects exactly this sequence from a save, so the two calls can't
// be exchanged.
QByteArray digestOf(const ExtruderModel& m)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    DAOGCode::Sha1_GCodeExtruder(m, &hash);
    m.retraction.Sha1(&hash);
    return hash.result();
}

// The main-part texts that do not depend on the optional pairs.
const char* const kFixedMain = "Insets" "QuickSlice" "0.4" "2" "0.45" "0.25" "1.75" "98" "1" "G10" "G11"
                               "9000.5" "999.5" "2999.9" "4500.25" "215" "170" "1" "5000" "40" "1" "1" "-1" "0.1"
                               "T1\nG92 E0" "M117 ok" "T1" "25" "1.24" "1";

} // namespace

// Runs both conversions on one target: the first takes the layer thickness from the model (0.25),
// the second replaces it with its argument (0.3).
TEST(ExtruderModelConversion, TheSlicerGetsTruncatedSpeedsUtf8TextsAndTheGivenThickness)
{
    ExtruderModel m = fullExtruder();
    m.Name = QString::fromUtf8("Düse größer");
    GCodeExtruder e;
    // The counters are filled before the conversion, because a conversion that reset them to zero
    // would go unnoticed on a fresh target.
    e.totalExtrusionAmount = 12.5;
    e.writeXYDistance = 3;
    e.retraction.totalRetraction = 4;
    m.SetExtruderConfigurationMain(e);
    EXPECT_EQ(e.layerThickness, 0.25);
    m.SetExtruderConfiguration(e, 0.3);
    EXPECT_EQ(e.layerThickness, 0.3);
    // The literal is split after the escapes because a hex escape in C++ takes in all hex digits
    // that follow. Without the break, the e of "er" would be read as part of \x9f.
    EXPECT_EQ(e.Name, "D\xc3\xbc" "se gr\xc3\xb6\xc3\x9f" "er");
    // 2999.9 becomes 2999. Rounding would give 3000, so this value tells truncation from rounding,
    // which 4500.25 alone could not do.
    EXPECT_EQ(e.writeSpeed, 2999);
    EXPECT_EQ(e.moveSpeed, 9000);
    EXPECT_EQ(e.avoidCrossingPerimetersMoveSpeed, 4500);
    EXPECT_EQ(e.toolChange, "T1\nG92 E0");
    EXPECT_TRUE(e.blockUntilStandbyTemperature);
    // Both conversions have run by now, so these checks show that the retraction is filled, not
    // which of the two calls did it.
    EXPECT_EQ(e.retraction.retractionSpeed, 2400);
    EXPECT_TRUE(e.retraction.enableRetractionRestartSpeed);
    EXPECT_EQ(e.retraction.toolchangeDistance, 10);
    // running counters are not the model's
    EXPECT_EQ(e.totalExtrusionAmount, 12.5);
    EXPECT_EQ(e.writeXYDistance, 3);
    EXPECT_EQ(e.retraction.totalRetraction, 4);
}

// Compares the digests with those of hand-written text. Adjacent literals merge into one string,
// and the pieces are hashed without separators, so both the order and the number format of each
// value are fixed by this test.
TEST(ExtruderModelChecksum, OptionalPairsEnterOnlyWhenSetInTheirOwnOrder)
{
    ExtruderModel m = fullExtruder();
    // Leaves the retraction out, unlike digestOf, so that the main part can be checked alone.
    const auto mainBytes = [](const ExtruderModel& model) {
        QCryptographicHash hash(QCryptographicHash::Sha1);
        DAOGCode::Sha1_GCodeExtruder(model, &hash);
        return hash.result();
    };
    const auto sha1 = [](const QByteArray& text) { return QCryptographicHash::hash(text, QCryptographicHash::Sha1); };
    // Each optional piece is the flag 1 directly followed by the value: "18" is the X jerk 8,
    // "10.4" the Z jerk 0.4, "11000" the retract acceleration 1000. The order is jerks, junction
    // deviation, fan, then print, retract and travel acceleration, which is not the order in which
    // fullExtruder sets them.
    EXPECT_EQ(mainBytes(m), sha1(QByteArray(kFixedMain) + "18" "19" "10.4" "15" "10.02" "1128" "1800" "11000"
                                                          "11500"));
    // Only the flags are cleared. XJerk is still 8 and printAcceleration still 800, which shows
    // that the flag decides and not the value.
    m.hasXJerk = m.hasYJerk = m.hasZJerk = m.hasEJerk = m.hasJunctionDeviation = 0;
    m.hasPrintAcceleration = m.hasRetractAcceleration = m.hasTravelAcceleration = 0;
    EXPECT_EQ(mainBytes(m), sha1(QByteArray(kFixedMain) + "1128"));
    // With the last pair off, nothing follows the fixed text, not even a "0" for the cleared
    // flags.
    m.hasFan = 0;
    EXPECT_EQ(mainBytes(m), sha1(kFixedMain));
    QCryptographicHash retraction(QCryptographicHash::Sha1);
    m.retraction.Sha1(&retraction);
    // The retraction is hashed by its own method, with its values in the order in which
    // fullExtruder sets them: 1, 1.5, 0.25 and so on to the restart speed 1800.
    EXPECT_EQ(retraction.result(), sha1("1" "1.5" "0.25" "0.2" "2400" "0.8" "0.7" "10" "9" "1" "1800"));
}

TEST(ExtruderModelCopies, CopyMainKeepsTheTargetsRetractionTheOthersReplaceIt)
{
    const ExtruderModel source = fullExtruder();
    ExtruderModel target;
    // 77 is a marker that differs from the 2400 of the source, so a copy of the retraction would
    // be noticed.
    target.retraction.retractionSpeed = 77;
    target.copyMain(source);
    EXPECT_TRUE(target.EqualsMain(source));
    EXPECT_EQ(target.retraction.retractionSpeed, 77);
    // EqualsMain has just accepted the same pair. The difference is in the retraction, which
    // Equals includes as well.
    EXPECT_FALSE(target.Equals(source));
    target.copyMainAndRetraction(source);
    EXPECT_TRUE(target.Equals(source));
}

// Changes one field at a time and expects Equals to notice it from both sides.
TEST(ExtruderModelEquals, EveryFieldOfBothPartsCounts)
{
    using Change = std::function<void(ExtruderModel&)>;
    // Each change must move its field away from the value in fullExtruder, otherwise the loop
    // below fails for that entry. A new model field needs a value there and an entry here, since
    // the loop can't notice a field that is absent from the table. Small steps such as 0.4 to
    // 0.401 for the nozzle or 9000.5 to 9000 for the move speed also rule out a coarse comparison.
    const std::vector<std::pair<const char*, Change>> changes = {
        {"Name", [](ExtruderModel& m) { m.Name += "x"; }},
        {"Description", [](ExtruderModel& m) { m.Description.clear(); }},
        {"nozzleSize", [](ExtruderModel& m) { m.nozzleSize += 0.001; }},
        {"order", [](ExtruderModel& m) { m.order++; }},
        {"lineWidth", [](ExtruderModel& m) { m.lineWidth = 0.5; }},
        {"layerThickness", [](ExtruderModel& m) { m.layerThickness = 0.2; }},
        {"filamentDiameter", [](ExtruderModel& m) { m.filamentDiameter = 2.85; }},
        {"flow", [](ExtruderModel& m) { m.flow = 100; }},
        {"useFirmwareRetraction", [](ExtruderModel& m) { m.useFirmwareRetraction = 0; }},
        {"moveSpeed", [](ExtruderModel& m) { m.moveSpeed = 9000; }},
        {"writeSpeed", [](ExtruderModel& m) { m.writeSpeed = 3000; }},
        {"zMoveSpeed", [](ExtruderModel& m) { m.zMoveSpeed = 1000; }},
        {"temperature", [](ExtruderModel& m) { m.temperature = 210; }},
        {"standbyTemperature", [](ExtruderModel& m) { m.standbyTemperature = 150; }},
        {"blockUntilStandbyTemperature", [](ExtruderModel& m) { m.blockUntilStandbyTemperature = 0; }},
        {"useStandbyTemperatureOnTC", [](ExtruderModel& m) { m.useStandbyTemperatureOnTC = 0; }},
        {"overspeed", [](ExtruderModel& m) { m.overspeed = 4000; }},
        {"overspeedDistance", [](ExtruderModel& m) { m.overspeedDistance = 30; }},
        {"enableOverspeed", [](ExtruderModel& m) { m.enableOverspeed = 0; }},
        {"offsetX", [](ExtruderModel& m) { m.offsetX = 0; }},
        {"offsetY", [](ExtruderModel& m) { m.offsetY = 0; }},
        {"offsetZ", [](ExtruderModel& m) { m.offsetZ = 0; }},
        {"toolChange", [](ExtruderModel& m) { m.toolChange = "T1"; }},
        {"postToolChange", [](ExtruderModel& m) { m.postToolChange.clear(); }},
        {"tool", [](ExtruderModel& m) { m.tool = "T0"; }},
        {"filamentCost", [](ExtruderModel& m) { m.filamentCost = 20; }},
        {"filamentDensity", [](ExtruderModel& m) { m.filamentDensity = 1.25; }},
        {"avoidCrossingPerimetersMoveSpeed", [](ExtruderModel& m) { m.avoidCrossingPerimetersMoveSpeed = 4500; }},
        {"firmwareRetraction", [](ExtruderModel& m) { m.firmwareRetraction = "G10 S1"; }},
        {"firmwareDeRetraction", [](ExtruderModel& m) { m.firmwareDeRetraction = "G11 S1"; }},
        {"hasPrintAcceleration", [](ExtruderModel& m) { m.hasPrintAcceleration = 0; }},
        {"printAcceleration", [](ExtruderModel& m) { m.printAcceleration = 900; }},
        {"hasRetractAcceleration", [](ExtruderModel& m) { m.hasRetractAcceleration = 0; }},
        {"retractAcceleration", [](ExtruderModel& m) { m.retractAcceleration = 900; }},
        {"hasTravelAcceleration", [](ExtruderModel& m) { m.hasTravelAcceleration = 0; }},
        {"travelAcceleration", [](ExtruderModel& m) { m.travelAcceleration = 900; }},
        {"hasXJerk", [](ExtruderModel& m) { m.hasXJerk = 0; }},
        {"XJerk", [](ExtruderModel& m) { m.XJerk = 7; }},
        {"hasYJerk", [](ExtruderModel& m) { m.hasYJerk = 0; }},
        {"YJerk", [](ExtruderModel& m) { m.YJerk = 7; }},
        {"hasZJerk", [](ExtruderModel& m) { m.hasZJerk = 0; }},
        {"ZJerk", [](ExtruderModel& m) { m.ZJerk = 7; }},
        {"hasEJerk", [](ExtruderModel& m) { m.hasEJerk = 0; }},
        {"EJerk", [](ExtruderModel& m) { m.EJerk = 7; }},
        {"hasJunctionDeviation", [](ExtruderModel& m) { m.hasJunctionDeviation = 0; }},
        {"JunctionDeviation", [](ExtruderModel& m) { m.JunctionDeviation = 0.03; }},
        {"hasFan", [](ExtruderModel& m) { m.hasFan = 0; }},
        {"fanSpeed", [](ExtruderModel& m) { m.fanSpeed = 255; }},
        {"retraction.enabled", [](ExtruderModel& m) { m.retraction.enabled = 0; }},
        {"retraction.minimumTravelDistance", [](ExtruderModel& m) { m.retraction.minimumTravelDistance = 1; }},
        {"retraction.minimumExtrusionDistance", [](ExtruderModel& m) { m.retraction.minimumExtrusionDistance = 1; }},
        {"retraction.liftZ", [](ExtruderModel& m) { m.retraction.liftZ = 0; }},
        {"retraction.retractionSpeed", [](ExtruderModel& m) { m.retraction.retractionSpeed = 2401; }},
        {"retraction.retractionDistance", [](ExtruderModel& m) { m.retraction.retractionDistance = 1; }},
        {"retraction.retractionRestartDistance", [](ExtruderModel& m) { m.retraction.retractionRestartDistance = 1; }},
        {"retraction.toolchangeDistance", [](ExtruderModel& m) { m.retraction.toolchangeDistance = 1; }},
        {"retraction.toolchangeRestartDistance", [](ExtruderModel& m) { m.retraction.toolchangeRestartDistance = 1; }},
        {"retraction.enableRetractionRestartSpeed",
         [](ExtruderModel& m) { m.retraction.enableRetractionRestartSpeed = 0; }},
        {"retraction.retractionRestartSpeed", [](ExtruderModel& m) { m.retraction.retractionRestartSpeed = 1; }},
    };
    const ExtruderModel reference = fullExtruder();
    // Two separately built models have to be equal first. Otherwise an Equals that returned false
    // for everything would pass the loop.
    EXPECT_TRUE(reference.Equals(fullExtruder()));
    for (const auto& [field, change] : changes) {
        SCOPED_TRACE(field);
        // A fresh model per round keeps the changes from adding up, so a failure points to the one
        // field named in the trace.
        ExtruderModel other = fullExtruder();
        change(other);
        EXPECT_FALSE(reference.Equals(other));
        EXPECT_FALSE(other.Equals(reference));
    }
}

// Saves one extruder, loads it back and compares three digests: the one collected while saving,
// the one computed from the model, and the one collected while loading.
TEST(ExtruderStore, FractionalSpeedsReloadWithTheSavedDigest)
{
    TestDatabase t("extruder-roundtrip");
    ASSERT_TRUE(t.ok);
    const ExtruderModel saved = fullExtruder();
    QCryptographicHash onSave(QCryptographicHash::Sha1);
    qlonglong key = -1;
    // The 3 is the key of the G-code row that owns the extruder. The test itself stores no such
    // row, and the save still has to succeed.
    ASSERT_EQ(DAOGCode::SaveProfile_GCodeExtruder(*t.db(), 3, saved, key, saved.retraction, &onSave), 0);
    EXPECT_EQ(onSave.result(), digestOf(saved));
    QList<ExtruderModel> models;
    QCryptographicHash onLoad(QCryptographicHash::Sha1);
    // With a null name the load still finds the extruder called "Insets", so no name filter
    // applies.
    ASSERT_EQ(DAOGCode::LoadProfile_GCodeExtruders(*t.db(), 3, models, QString(), &onLoad), 0);
    ASSERT_EQ(models.size(), 1);
    // The speeds are compared exactly: a column or format that dropped the fraction would also
    // change the digest on loading.
    EXPECT_EQ(models[0].moveSpeed, 9000.5);
    EXPECT_EQ(models[0].writeSpeed, 2999.9);
    EXPECT_TRUE(models[0].Equals(saved));
    EXPECT_EQ(onLoad.result(), onSave.result());
}

TEST(ExtruderStore, LoadsByNameAppendOverwriteOrLeaveTheirOutputs)
{
    TestDatabase t("extruder-byname");
    ASSERT_TRUE(t.ok);
    ExtruderModel first = fullExtruder();
    first.Name = "Skirt";
    // Shares the name with the first model but has order 1 against its 2, and it is saved last.
    // That makes the row order distinguishable from the order field.
    ExtruderModel second = first;
    second.order = 1;
    second.writeSpeed = 1234;
    ExtruderModel other = fullExtruder();
    qlonglong key = -1;
    QCryptographicHash hash(QCryptographicHash::Sha1);
    // The differently named model is saved between the two matches, so the name filter has to skip
    // a row in the middle. The key is overwritten in each round and not needed afterwards.
    for (const ExtruderModel* m : {&first, &other, &second})
        ASSERT_EQ(DAOGCode::SaveProfile_GCodeExtruder(*t.db(), 5, *m, key, m->retraction, &hash), 0);

    QList<ExtruderModel> list;
    ASSERT_EQ(DAOGCode::LoadProfile_GCodeExtruders(*t.db(), 5, list, "Skirt", nullptr), 0);
    ASSERT_EQ(list.size(), 2);
    // The model with order 2 comes before the one with order 1: the list follows the order of
    // saving, not the order field.
    EXPECT_TRUE(list[0].Equals(first));
    EXPECT_TRUE(list[1].Equals(second));
    ExtruderModel one;
    ASSERT_EQ(DAOGCode::LoadProfile_GCodeExtrudersByName(*t.db(), 5, one, "Skirt", nullptr), 0);
    // With several matches the single-model load ends up with the last one saved.
    EXPECT_TRUE(one.Equals(second));

    // Emptied first, so that the check below speaks about this load and not about the two models
    // found before.
    list.clear();
    ASSERT_EQ(DAOGCode::LoadProfile_GCodeExtruders(*t.db(), 5, list, "Brim", nullptr), 0);
    EXPECT_TRUE(list.isEmpty());
    // A name without a match gives 0, the same as a hit, and leaves the model as it was. A caller
    // can't tell from the return value whether a row was found.
    ExtruderModel untouched = fullExtruder();
    ASSERT_EQ(DAOGCode::LoadProfile_GCodeExtrudersByName(*t.db(), 5, untouched, "Brim", nullptr), 0);
    EXPECT_TRUE(untouched.Equals(fullExtruder()));
}

TEST(ExtruderStore, AMissingRetractionRowInTheMiddleKeepsTheEarlierModelsAndFails)
{
    TestDatabase t("extruder-missing-retraction");
    ASSERT_TRUE(t.ok);
    qlonglong keys[3];
    for (int i = 0; i < 3; ++i) {
        ExtruderModel m = fullExtruder();
        // The index goes into the order field, so the surviving model can be identified after the
        // failed load.
        m.order = i;
        ASSERT_EQ(DAOGCode::SaveProfile_GCodeExtruder(*t.db(), 6, m, keys[i], m.retraction, nullptr), 0);
    }
    // The key returned by a save is the one its retraction row refers to, so this removes the
    // retraction of the second extruder and leaves its main row in place.
    ASSERT_TRUE(exec(t.db(), QString("DELETE FROM gcodeextruderretractionconf WHERE FK_gcodeextruderconf = %1")
                                 .arg(keys[1])));
    QList<ExtruderModel> list;
    DAOLog::Capture capture;
    EXPECT_EQ(DAOGCode::LoadProfile_GCodeExtruders(*t.db(), 6, list, QString(), nullptr), -1);
    // The load stops at the broken extruder: the first stays in the list although the result is
    // -1, and the intact third one is not reached.
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list[0].order, 0);
    ExtruderModel one;
    one.Name = "kept";
    EXPECT_EQ(DAOGCode::LoadProfile_GCodeExtrudersByName(*t.db(), 6, one, "Insets", nullptr), -1);
    // Neither failure writes to the log, so the return value is the signal a caller has to check.
    EXPECT_EQ(capture.text(), "");
}

// Database a holds one set of two extruders. Database b holds an equal set under 1, a set whose
// second retraction differs under 2, and a set of three under 3.
TEST(ExtruderStore, ListComparisonSeesCountsAndEveryValue)
{
    TestDatabase a("extruder-equals-a");
    TestDatabase b("extruder-equals-b");
    ASSERT_TRUE(a.ok && b.ok);
    qlonglong key = -1;
    ExtruderModel m = fullExtruder();
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(DAOGCode::SaveProfile_GCodeExtruder(*a.db(), 1, m, key, m.retraction, nullptr), 0);
        ASSERT_EQ(DAOGCode::SaveProfile_GCodeExtruder(*b.db(), 1, m, key, m.retraction, nullptr), 0);
    }
    ExtruderModel changed = m;
    changed.retraction.liftZ = 0.4;
    ASSERT_EQ(DAOGCode::SaveProfile_GCodeExtruder(*b.db(), 2, m, key, m.retraction, nullptr), 0);
    ASSERT_EQ(DAOGCode::SaveProfile_GCodeExtruder(*b.db(), 2, changed, key, changed.retraction, nullptr), 0);
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(DAOGCode::SaveProfile_GCodeExtruder(*b.db(), 3, m, key, m.retraction, nullptr), 0);

    DAOLog::Capture capture;
    QList<DAOGCodeExtruderDiff> diffs;
    EXPECT_TRUE(DAOGCode::Equals_GCodeExtruders(*a.db(), *b.db(), 1, 1, diffs));
    // An equal pair gets its entry too, so the size of the list counts compared pairs, not
    // differences.
    EXPECT_EQ(diffs.size(), 2);
    diffs.clear();
    EXPECT_FALSE(DAOGCode::Equals_GCodeExtruders(*a.db(), *b.db(), 1, 2, diffs));
    ASSERT_EQ(diffs.size(), 2);
    // Entries follow the order of the pairs. The first pair is equal, and in the second the lift
    // of 0.2 against 0.4 marks the retraction but not the main part.
    EXPECT_FALSE(diffs[0].dMain || diffs[0].dRetraction);
    EXPECT_FALSE(diffs[1].dMain);
    EXPECT_TRUE(diffs[1].dRetraction);
    diffs.clear();
    EXPECT_FALSE(DAOGCode::Equals_GCodeExtruders(*a.db(), *b.db(), 1, 3, diffs));
    // Two against three extruders ends in the size message before a pair is compared, so there is
    // no entry to look at and the return value alone carries the result.
    EXPECT_TRUE(diffs.isEmpty());
    // The capture has been open since the first comparison, hence a check of the end of the text
    // instead of the whole.
    EXPECT_TRUE(capture.text().endsWith("EqualsDEBUG BEGIN() \nsrcExtruders.size() != tgtExtruders.size()\n"
                                        "EqualsDEBUG END() \n"));
    EXPECT_TRUE(DAOGCode::Equals_GCodeExtruders(*a.db(), *b.db(), 9, 9, diffs)); // two empty lists
}

TEST(ExtruderStore, ACopyTakesItsNewNameOrderAndThickness)
{
    TestDatabase t("extruder-copy");
    ASSERT_TRUE(t.ok);
    const ExtruderModel source = fullExtruder();
    qlonglong key = -1;
    // Name, description, order and layer thickness come from the arguments and override the
    // source. The null hash means that no checksum is collected.
    ASSERT_EQ(DAOGCode::SaveProfile_GCodeExtruderCopy(*t.db(), 4, "Skirt Insets", "DetailedSlice", 3, 99, source,
                                                      0.15, key, nullptr),
              0);
    ExtruderModel loaded;
    ASSERT_EQ(DAOGCode::LoadProfile_GCodeExtrudersByName(*t.db(), 4, loaded, "Skirt Insets", nullptr), 0);
    // Starting from the source means that everything not replaced below, including the retraction,
    // has to arrive unchanged. The 99 passed above shows up in none of the compared fields.
    ExtruderModel expected = source;
    expected.Name = "Skirt Insets";
    expected.Description = "DetailedSlice";
    expected.order = 3;
    expected.layerThickness = 0.15;
    EXPECT_TRUE(loaded.Equals(expected));
}
