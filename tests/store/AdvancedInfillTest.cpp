// G-code rows, extruder rows and the advanced-infill templates stored with them.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QSqlQuery>

#include <memory>

#include "slicing/AdvancedInfillConfiguration.h"
#include "slicing/gcode/GCodeExtruder.h"
#include "slicing/infill/InfillBase2D.h"
#include "store/AdvancedInfillModel.h"
#include "store/DAOGCode.h"
#include "store/DAOInfill.h"
#include "store/DAOLog.h"
#include "tests/store/InfillFixtures.h"
#include "tests/store/StoreFixtures.h"

using namespace storetest;

namespace {

// Tests below depend on these values: 2999.9 shows whether a conversion keeps, rounds or cuts the
// fraction, and order 7 and thickness 0.3 differ from what a template save writes in their place.
ExtruderModel sampleExtruder(const char* name)
{
    ExtruderModel m;
    m.Name = name;
    m.Description = "d";
    m.nozzleSize = 0.4;
    m.order = 7;
    m.lineWidth = 0.45;
    m.layerThickness = 0.3;
    m.filamentDiameter = 1.75;
    m.flow = 100;
    m.moveSpeed = 9000;
    m.writeSpeed = 2999.9;
    m.zMoveSpeed = 999.5;
    m.temperature = 215;
    m.tool = "T1";
    m.hasFan = 1;
    m.fanSpeed = 128;
    m.retraction.enabled = 1;
    m.retraction.retractionSpeed = 45;
    return m;
}

AdvancedInfillModel threeTemplates()
{
    AdvancedInfillModel model;
    ExtruderModel extruder = sampleExtruder("source");
    extruder.writeSpeed = 3000; // stored speeds read back whole
    // The two lists are paired by index, so each pass appends to both. The kinds are not
    // consecutive, so a kind mixed up with its index would show.
    for (qlonglong kind : {1, 2, 5}) {
        model.infillModels.append(infillOfKind(kind));
        model.extruderModels.append(extruder);
    }
    return model;
}

} // namespace

TEST(GCodeStore, TheRowRoundTripsWithAbsentValuesAsNull)
{
    TestDatabase t("gcode-row");
    ASSERT_TRUE(t.ok);
    DAOGCodeConfData r;
    r.name = "QuickConf";
    r.hasPlaterTemperature = true;
    r.platerTemperature = 60;
    r.sliceFromBed = true;
    r.dialect = 3;
    r.XYPrecision = 3;
    r.ZPrecision = 3;
    r.EPrecision = 6;
    r.hasIndividualObjects = true;
    QCryptographicHash onSave(QCryptographicHash::Sha1);
    qlonglong key = -1;
    ASSERT_EQ(DAOGCode::SaveProfile_GCode(*t.db(), 2, -1, r, key, &onSave), 0);
    // The literal fixes the hashed text itself, joined without separators. A changed field order
    // or number format fails here even when save and load still agree with each other.
    EXPECT_EQ(onSave.result(), QCryptographicHash::hash("QuickConf0060130003361", QCryptographicHash::Sha1));
    // In SQLite, joining with NULL gives NULL, so ifnull keeps an absent fanSpeed from turning the
    // whole string into NULL. The -1 for the time evaluation is stored as a number.
    EXPECT_EQ(scalar(t.db(), "SELECT platerTemperature || '/' || ifnull(fanSpeed, 'NULL') || '/' || FK_timeeval "
                             "FROM gcodeconf").toString(), "60.0/NULL/-1");
    DAOGCodeConfData loaded;
    // Both start with values other than the expected -1 and true, so the checks pass only if the
    // load sets them.
    qlonglong timeEval = 0;
    bool ok = false;
    ASSERT_EQ(DAOGCode::LoadProfile_GCode(*t.db(), key, loaded, timeEval, ok), 0);
    EXPECT_TRUE(ok);
    EXPECT_EQ(timeEval, -1);
    EXPECT_TRUE(loaded.hasPlaterTemperature);
    EXPECT_FALSE(loaded.hasFanSpeed);
    QCryptographicHash onLoad(QCryptographicHash::Sha1);
    DAOGCode::Sha1_GCode(loaded, &onLoad);
    EXPECT_EQ(onLoad.result(), onSave.result());
}

TEST(GCodeStore, AnExtruderRoundTripsWithItsRetraction)
{
    TestDatabase t("gcode-extruder");
    ASSERT_TRUE(t.ok);
    const ExtruderModel saved = sampleExtruder("Insets");
    QCryptographicHash onSave(QCryptographicHash::Sha1);
    qlonglong key = -1;
    ASSERT_EQ(DAOGCode::SaveProfile_GCodeExtruder(*t.db(), 4, saved, key, saved.retraction, &onSave), 0);
    ExtruderModel loaded;
    QCryptographicHash onLoad(QCryptographicHash::Sha1);
    ASSERT_EQ(DAOGCode::LoadProfile_GCodeExtrudersByName(*t.db(), 4, loaded, "Insets", &onLoad), 0);
    EXPECT_EQ(loaded.writeSpeed, 2999.9); // travel and print speeds read back with their fractions
    EXPECT_EQ(loaded.zMoveSpeed, 999.5);
    EXPECT_EQ(loaded.retraction.retractionSpeed, 45);
    EXPECT_EQ(loaded.order, 7);
    EXPECT_EQ(onLoad.result(), onSave.result());
    EXPECT_TRUE(loaded.Equals(saved));

    GCodeExtruder slicer;
    saved.SetExtruderConfiguration(slicer, 0.2);
    // The conversion cuts the fraction off, so 2999.9 gives 2999 and not 3000. The layer thickness
    // comes from the argument, 0.2, and not from the model's 0.3.
    EXPECT_EQ(slicer.writeSpeed, 2999);
    EXPECT_EQ(slicer.layerThickness, 0.2);
    EXPECT_EQ(slicer.tool, "T1");
    EXPECT_TRUE(slicer.hasFan);
    EXPECT_TRUE(slicer.retraction.enabled);

    ExtruderModel untouched = sampleExtruder("kept");
    // An unknown name still returns 0 and leaves the model as it was, so the return value alone
    // does not tell a caller that nothing was found.
    ASSERT_EQ(DAOGCode::LoadProfile_GCodeExtrudersByName(*t.db(), 4, untouched, "Nobody", nullptr), 0);
    EXPECT_EQ(untouched.Name, "kept");
}

TEST(AdvancedInfill, ThreeTemplatesRoundTripPairedWithTheSameChecksum)
{
    TestDatabase t("advanced-three");
    ASSERT_TRUE(t.ok);
    QCryptographicHash onSave(QCryptographicHash::Sha1);
    DAOLog::Capture quiet;
    // 99 ties the templates together: the map rows carry it and the load below asks for it. The
    // 0.2, 1 and 8 after the model are stored as layer thickness, firmware retraction and time
    // evaluation key.
    ASSERT_EQ(DAOInfill::SaveProfile_InsertAdvancedInfillDetailedSlice(t.db(), 1, 99, threeTemplates(), 0.2, 1, 8,
                                                                        &onSave), 0);
    // All three templates share one gcodeconf row, while each has its own extruder and map row.
    EXPECT_EQ(scalar(t.db(), "SELECT COUNT(*) FROM gcodeconf").toInt(), 1);
    EXPECT_EQ(scalar(t.db(), "SELECT Name || dialect || XYPrecision || ZPrecision || EPrecision || FK_timeeval "
                             "FROM gcodeconf").toString(), "AdvancedInfill-13368");
    // The save overrides the caller's values: template i gets AdInfill_i, order i and 0.2 in place
    // of source, 7 and 0.3. The inner query sorts by PK because group_concat otherwise promises no
    // order, and order is quoted as it is an SQL keyword.
    EXPECT_EQ(scalar(t.db(), "SELECT group_concat(Name || ':' || \"order\" || ':' || layerThickness || ':' || "
                             "useFirmwareRetraction, ' ') FROM (SELECT * FROM gcodeextruderconf ORDER BY PK)")
                  .toString(), "AdInfill_0:0:0.2:1 AdInfill_1:1:0.2:1 AdInfill_2:2:0.2:1");
    EXPECT_EQ(scalar(t.db(), "SELECT COUNT(*) FROM mapinfilltemplateconf WHERE FK_infillbaseconf = 99").toInt(), 3);

    AdvancedInfillModel loaded;
    bool has = false;
    QCryptographicHash onLoad(QCryptographicHash::Sha1);
    ASSERT_EQ(DAOInfill::LoadProfile_AdvancedInfill(t.db(), 99, loaded, has, &onLoad), 0);
    EXPECT_TRUE(has);
    EXPECT_EQ(onLoad.result().toHex().toStdString(), onSave.result().toHex().toStdString());
    ASSERT_EQ(loaded.infillModels.size(), 3);
    ASSERT_EQ(loaded.extruderModels.size(), 3);
    const qlonglong kinds[] = {1, 2, 5};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(loaded.infillModels[i].base.kind, kinds[i]);
        EXPECT_EQ(loaded.infillModels[i].base.Name, QString("AdInfill_%1").arg(i));
        EXPECT_EQ(loaded.extruderModels[i].Name, QString("AdInfill_%1").arg(i));
        EXPECT_EQ(loaded.extruderModels[i].order, i);
        EXPECT_EQ(loaded.extruderModels[i].layerThickness, 0.2);
    }
}

TEST(AdvancedInfill, AnEmptyListStoresAndHashesNothing)
{
    TestDatabase t("advanced-empty");
    ASSERT_TRUE(t.ok);
    QCryptographicHash onSave(QCryptographicHash::Sha1);
    ASSERT_EQ(DAOInfill::SaveProfile_InsertAdvancedInfillDetailedSlice(t.db(), 1, 99, AdvancedInfillModel(), 0.2, 0, 8,
                                                                        &onSave), 0);
    EXPECT_EQ(scalar(t.db(), "SELECT COUNT(*) FROM gcodeconf").toInt(), 0);
    AdvancedInfillModel loaded;
    // loaded starts with one template and has with true, so the load must reset both when the key
    // has no templates.
    loaded.infillModels.append(infillOfKind(1));
    bool has = true;
    QCryptographicHash onLoad(QCryptographicHash::Sha1);
    ASSERT_EQ(DAOInfill::LoadProfile_AdvancedInfill(t.db(), 99, loaded, has, &onLoad), 0);
    EXPECT_FALSE(has);
    EXPECT_TRUE(loaded.infillModels.isEmpty());
    EXPECT_EQ(onLoad.result(), onSave.result());
}

TEST(AdvancedInfill, SetAllExtrudersThenSaveRenamesThem)
{
    TestDatabase t("advanced-all");
    ASSERT_TRUE(t.ok);
    AdvancedInfillModel model = threeTemplates();
    // All three extruders now carry one name, which a lookup by name could not tell apart; the
    // save writes a numbered name for each instead.
    model.setAllExtruders(sampleExtruder("Shared"));
    for (const ExtruderModel& m : model.extruderModels)
        EXPECT_EQ(m.Name, "Shared");
    DAOLog::Capture quiet;
    ASSERT_EQ(DAOInfill::SaveProfile_InsertAdvancedInfillDetailedSlice(t.db(), 1, 5, model, 0.2, 0, -1, nullptr), 0);
    EXPECT_EQ(scalar(t.db(), "SELECT group_concat(Name, ' ') FROM gcodeextruderconf").toString(),
              "AdInfill_0 AdInfill_1 AdInfill_2");
    EXPECT_EQ(model.extruderModels[0].Name, "Shared"); // the model itself is unchanged
}

TEST(AdvancedInfill, TheSlicerGetsAlignedPatternsAndExtruders)
{
    AdvancedInfillModel model = threeTemplates();
    // A kind that maps to no pattern yields a null slot instead of being left out. Index 2
    // therefore still means the third template in both lists, and users of infills must check for
    // null.
    model.infillModels[1].base.kind = 12; // unknown
    AdvancedInfillConfiguration configuration;
    DAOLog::Capture quiet;
    model.SetSlicerConfiguration(configuration, 0.25);
    ASSERT_EQ(configuration.infills.size(), 3u);
    ASSERT_EQ(configuration.extruders.size(), 3u);
    EXPECT_NE(configuration.infills[0], nullptr);
    EXPECT_EQ(configuration.infills[1], nullptr);
    EXPECT_NE(configuration.infills[2], nullptr);
    EXPECT_EQ(configuration.extruders[2]->layerThickness, 0.25);
}

TEST(AdvancedInfill, ComparesTemplatesAcrossTwoFiles)
{
    // The comparison takes a database and a key per side: 5 against 5 is equal, 6 differs in one
    // line distance, and 7 has two templates instead of three.
    TestDatabase a("advanced-eq-a"), b("advanced-eq-b");
    ASSERT_TRUE(a.ok && b.ok);
    DAOLog::Capture quiet;
    ASSERT_EQ(DAOInfill::SaveProfile_InsertAdvancedInfillDetailedSlice(a.db(), 1, 5, threeTemplates(), 0.2, 0, -1,
                                                                        nullptr), 0);
    ASSERT_EQ(DAOInfill::SaveProfile_InsertAdvancedInfillDetailedSlice(b.db(), 1, 5, threeTemplates(), 0.2, 0, -1,
                                                                        nullptr), 0);
    AdvancedInfillModel wider = threeTemplates();
    wider.infillModels[0].lineDistance = 2.5;
    ASSERT_EQ(DAOInfill::SaveProfile_InsertAdvancedInfillDetailedSlice(b.db(), 1, 6, wider, 0.2, 0, -1, nullptr), 0);
    AdvancedInfillModel shorter = threeTemplates();
    shorter.infillModels.removeLast();
    shorter.extruderModels.removeLast();
    ASSERT_EQ(DAOInfill::SaveProfile_InsertAdvancedInfillDetailedSlice(b.db(), 1, 7, shorter, 0.2, 0, -1, nullptr), 0);

    DAOAdvancedInfillDiff diff;
    EXPECT_TRUE(DAOInfill::Equals_AdvancedInfill(a.db(), b.db(), 5, 5, diff));
    // Equal sets still yield one entry per template.
    EXPECT_EQ(diff.infills.size(), 3);
    EXPECT_FALSE(DAOInfill::Equals_AdvancedInfill(a.db(), b.db(), 5, 6, diff));
    // diff is reused, and entry 0 now shows the changed line distance, so the entries of the first
    // comparison were replaced and not added to.
    EXPECT_TRUE(diff.infills[0].pattern[0]);
    DAOAdvancedInfillDiff kept;
    EXPECT_FALSE(DAOInfill::Equals_AdvancedInfill(a.db(), b.db(), 5, 7, kept));
    // Sets of different length are unequal with no entries at all, so check the size before
    // indexing into the diff.
    EXPECT_TRUE(kept.infills.isEmpty());
}
