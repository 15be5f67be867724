// Two stored profiles compared section by section, each from its own file.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QWidget>

#include <memory>
#include <vector>

#include "store/DAODetailedSlicer.h"
#include "store/DAOGCode.h"
#include "store/DAOLog.h"
#include "store/DAOProfileDiff.h"
#include "store/DAOQuickSlicer.h"
#include "store/DAOSlicerConf.h"
#include "store/DAOSupport.h"
#include "store/DAOTConf.h"
#include "ui_slice.h"
#include "tests/store/InfillFixtures.h"
#include "tests/store/StoreFixtures.h"

using namespace storetest;

namespace {

// One slicer configuration with every section, stored through the section stores.
qlonglong saveConfiguration(QSqlDatabase* db, double sliceInc, bool withSupport = true)
{
    DAOLog::Capture quiet;
    exec(db, "INSERT INTO polygonConf (Name, Description, debug, cleanDistance, FK_printerconf, "
             "performPolygonsUnion, keepShellOnly) VALUES ('QuickSlice', '', 0, 0.05, 1, 1, 0)");
    const qlonglong polygon = scalar(db, "SELECT max(PK) FROM polygonConf").toLongLong();

    DAOInsetConfData inset;
    inset.Name = "QuickSlice";
    inset.count = 2;
    inset.miterLimit = 2;
    for (int i = 0; i < 2; ++i) {
        DAOInsetEWConfData e;
        e.order = i;
        e.extrusionWidth = 0.4;
        inset.widths.append(e);
    }
    qlonglong insetKey = -1;
    DAOInset::SaveProfile_InsertInset(db, 1, inset, insetKey, nullptr);

    qlonglong sparse = -1, top = -1, skin = -1;
    DAOInfill::SaveProfile_InsertInfillBase(db, 1, infillOfKind(1), sparse, nullptr);
    DAOInfill::SaveProfile_InsertInfillBase(db, 1, infillOfKind(2), top, nullptr);
    DAOInfill::SaveProfile_Infill(db, 1, sparse, &top, nullptr, nullptr,
                                  DAOInfill::skinRecord("QuickSlice", "3", "3", "15", 0, 0), skin);

    qlonglong travel = -1;
    DAOTConf::SaveProfile_TravelComputation(db, 1, "QuickSlice", "", 0, &travel, nullptr);
    DAOTConfData t;
    t.bucketSize = 20000;
    for (const QString& key : DAOTConf::featureKeys())
        DAOTConf::SaveProfile_TConf(db, key, "QuickSlice", t, travel, nullptr);
    exec(db, QString("INSERT INTO travelorderconf (FK_travelcomputationconf, name, inset, debug, FK_parent, type) "
                     "VALUES (%1, 'Insets', 'Outside to Inside', 0, NULL, 1)").arg(travel));

    QWidget page;
    Ui_slice form;
    form.setupUi(&page);
    form.CoolingMinimumPrintSpeed->setText("600");
    form.CoolingFwdMaxSpeedRatio->setText("1.5");
    qlonglong cooling = -1;
    DAOCooling::SaveProfile_InsertCooling(db, 1, nullptr, &form, cooling, nullptr);

    qlonglong support = -1;
    if (withSupport) {
        form.overhangsAngle->setText("45");
        DAOInfillModel models[6];
        DAOInfillModel* pointers[6];
        for (int i = 0; i < 6; ++i) {
            models[i] = infillOfKind(1);
            pointers[i] = &models[i];
        }
        DAOSupport::SaveSupportConfDetailedSlice(db, 1, &form, pointers, support, nullptr);
    }

    double timeEval[14] = {};
    timeEval[2] = 3000;
    qlonglong timeEvalKey = -1;
    DAOGCode::SaveProfile_TimeEval(*db, timeEval, timeEvalKey);
    DAOGCodeConfData gcode;
    gcode.name = "QuickConf";
    gcode.hasPlaterTemperature = true;
    gcode.platerTemperature = 60;
    gcode.XYPrecision = 3;
    qlonglong gcodeKey = -1;
    DAOGCode::SaveProfile_GCode(*db, 1, timeEvalKey, gcode, gcodeKey, nullptr);
    ExtruderModel extruder;
    extruder.Name = "Insets";
    qlonglong extruderKey = -1;
    DAOGCode::SaveProfile_GCodeExtruder(*db, gcodeKey, extruder, extruderKey, extruder.retraction, nullptr);

    DAOSlicerConfData record;
    record.Name = "range";
    record.sliceFrom = 0;
    record.sliceTo = 10;
    record.sliceInc = sliceInc;
    qlonglong key = -1;
    DAOSlicerConf::SaveProfile_SlicerConf(*db, 1, record, polygon, insetKey, skin, travel, gcodeKey, cooling, nullptr,
                                          nullptr, nullptr, withSupport ? &support : nullptr, key, nullptr);
    return key;
}

// A quick profile row with its first layer, printer mode and configuration.
qlonglong saveQuickProfile(QSqlDatabase* db, const char* date, bool bottomSpeed)
{
    const qlonglong conf = saveConfiguration(db, 0.2);
    exec(db, QString("INSERT INTO quickslicerprofile (name, description, nozzleDiameter, allPrintSpeed, "
                     "infillPercentage, infillType, gcodePrefix, gcodeSuffix, layerStartGCode, layerEndGCode, "
                     "homeOffsetX, homeOffsetY, homeOffsetZ, FK_printerconf, lastInsetPrintSpeed, "
                     "enableAllPrintSpeed, topInfillPercentage, bottomInfillPercentage, CreationDate, sha1) VALUES "
                     "('q', '', 0.4, 3000, 20, 1, 'G28', 'M84', '', '', 0, 0, 0, 1, 1800, 1, 100, 100, '%1', 'ab')")
                 .arg(date));
    const qlonglong profile = scalar(db, "SELECT max(PK) FROM quickslicerprofile").toLongLong();
    exec(db, QString("INSERT INTO quickslicerfirstlayer (layerIncrement, extruderFlow, bedTemperature, "
                     "extruderTemperature, fanSpeed, allPrintSpeed, enableAllPrintSpeed, insetPrintSpeed, "
                     "infillPrintSpeed, topPrintSpeed, bottomPrintSpeed, lastInsetPrintSpeed, "
                     "PK_quickslicerprofile) VALUES (0.3, 100, 60, 210, 0, 1200, 1, 1200, 1200, 1200, %1, 1200, %2)")
                 .arg(bottomSpeed ? "1200" : "NULL").arg(profile));
    exec(db, "INSERT INTO printermodeconf (mode, clearanceHeight, clearance, FK_printerconf) VALUES (0, 10, 5, 1)");
    exec(db, QString("INSERT INTO quickslicerprintermodeconf (FK_printermodeconf, FK_quickslicerprofile) VALUES "
                     "((SELECT max(PK) FROM printermodeconf), %1)").arg(profile));
    exec(db, QString("INSERT INTO mapQuickSlicerToSlicer (fk_slicerconf, fk_quickslicerprofile) VALUES (%1, %2)")
                 .arg(conf).arg(profile));
    return profile;
}

struct Files {
    TestDatabase one{"compare-a"};
    TestDatabase two{"compare-b", "other.db"};
};

} // namespace

TEST(ProfileComparison, OneChangedValuePerSectionShowsInItsPart)
{
    struct Case {
        const char* what;
        const char* change; // run on the second file
        bool (*shows)(const DAOSlicerConfDiff&);
    };
    const Case cases[] = {
        {"none", "SELECT 1", [](const DAOSlicerConfDiff& d) { return !d.dSliceInc && !d.polygon[0]; }},
        {"range", "UPDATE slicerconf SET sliceInc = 0.25", [](const DAOSlicerConfDiff& d) { return d.dSliceInc; }},
        {"polygon", "UPDATE polygonConf SET cleanDistance = 0.06",
         [](const DAOSlicerConfDiff& d) { return d.polygon[0]; }},
        {"inset", "UPDATE insetConf SET miterLimit = 3", [](const DAOSlicerConfDiff& d) { return d.inset[4]; }},
        {"inset width", "UPDATE insetextrusionwidthconf SET extrusionWidth = 0.5 WHERE \"order\" = 1",
         [](const DAOSlicerConfDiff& d) { return d.insetWidths.widthDiffers.value(1); }},
        {"skin", "UPDATE skinconf SET upCount = 4", [](const DAOSlicerConfDiff& d) { return d.skin.dUpCount; }},
        {"travel", "UPDATE travelconf SET bucketSize = 1 WHERE Name = 'Top'",
         [](const DAOSlicerConfDiff& d) {
             const int top = d.travel.srcNames.indexOf("Top"); // rows in name order
             return top >= 0 && !d.travel.configs.at(top).first && d.travel.configs.at((top + 1) % 18).first;
         }},
        {"travel order", "UPDATE travelorderconf SET inset = 'Inside to Outside'",
         [](const DAOSlicerConfDiff& d) { return d.travelOrder->srcTops.size() == 1; }},
        {"cooling", "UPDATE coolingconf SET fwdMaxSpeedRatio = 1.6",
         [](const DAOSlicerConfDiff& d) { return d.cooling.fwdMaxSpeedRatio; }},
        {"support", "UPDATE supportconf SET OverhangAngle = 50",
         [](const DAOSlicerConfDiff& d) { return d.hasSupport && d.support[1]; }},
        {"gcode", "UPDATE gcodeconf SET XYPrecision = 4",
         [](const DAOSlicerConfDiff& d) { return d.gcode.dXYPrecision && !d.gcode.dPlaterTemperature; }},
        {"gcode time estimate", "UPDATE gcodetimeeval SET acceleration = 2000",
         [](const DAOSlicerConfDiff& d) { return d.gcode.timeEval.d[2] && !d.gcode.dXYPrecision; }},
        {"gcode extruder", "UPDATE gcodeextruderconf SET temperature = 215",
         [](const DAOSlicerConfDiff& d) { return d.gcode.extruders.size() == 1 && d.gcode.extruders[0].dMain; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Files f;
        ASSERT_TRUE(f.one.ok && f.two.ok);
        const qlonglong a = saveConfiguration(f.one.db(), 0.2);
        const qlonglong b = saveConfiguration(f.two.db(), 0.2);
        ASSERT_TRUE(exec(f.two.db(), c.change));
        DAOSlicerConfDiff d;
        DAOLog::Capture capture;
        const bool equal = DAOSlicerConf::Equals_SlicerConf(*f.one.db(), *f.two.db(), a, b, d);
        EXPECT_EQ(equal, QString(c.what) == "none") << capture.text().toStdString();
        EXPECT_TRUE(c.shows(d));
        EXPECT_EQ(capture.text().contains("tGC = 1"), !QString(c.what).startsWith("gcode"));
    }
}

TEST(ProfileComparison, SupportSectionsOnBothSidesOrNeither)
{
    Files f;
    ASSERT_TRUE(f.one.ok && f.two.ok);
    const qlonglong withA = saveConfiguration(f.one.db(), 0.2, true);
    const qlonglong withoutA = saveConfiguration(f.one.db(), 0.2, false);
    const qlonglong withoutB = saveConfiguration(f.two.db(), 0.2, false);
    DAOLog::Capture quiet;
    DAOSlicerConfDiff both, one;
    EXPECT_TRUE(DAOSlicerConf::Equals_SlicerConf(*f.one.db(), *f.two.db(), withoutA, withoutB, both));
    EXPECT_FALSE(both.hasSupport);
    EXPECT_FALSE(DAOSlicerConf::Equals_SlicerConf(*f.one.db(), *f.two.db(), withA, withoutB, one));
}

TEST(ProfileComparison, DetailedProfilesPairTheirRangesByPosition)
{
    Files f;
    ASSERT_TRUE(f.one.ok && f.two.ok);
    auto profile = [](QSqlDatabase* db, std::vector<double> heights) {
        DAODetailedProfileData r;
        qlonglong key = -1;
        DAODetailedSlicer::SaveProfile_DetailedSlice(db, r, 1, key);
        for (double h : heights) {
            const qlonglong conf = saveConfiguration(db, h);
            exec(db, QString("INSERT INTO mapdetailedslicertoslicer (FK_detailedslicerprofile, FK_slicer) VALUES "
                             "(%1, %2)").arg(key).arg(conf));
        }
        return key;
    };
    const qlonglong two = profile(f.one.db(), {0.1, 0.2});
    const qlonglong three = profile(f.two.db(), {0.1, 0.2, 0.3});
    const qlonglong twoB = profile(f.two.db(), {0.1, 0.25});
    const qlonglong twoC = profile(f.two.db(), {0.1, 0.2});
    const qlonglong noneA = profile(f.one.db(), {});
    const qlonglong noneB = profile(f.two.db(), {});
    DAOLog::Capture quiet;
    std::vector<DAOSlicerConfDiff> diffs;
    EXPECT_FALSE(DAODetailedSlicer::Equals(f.one.db(), f.two.db(), two, three, diffs));
    EXPECT_TRUE(diffs.empty());
    EXPECT_TRUE(DAODetailedSlicer::Equals(f.one.db(), f.two.db(), noneA, noneB, diffs));
    EXPECT_TRUE(diffs.empty());
    EXPECT_FALSE(DAODetailedSlicer::Equals(f.one.db(), f.two.db(), two, twoB, diffs));
    ASSERT_EQ(diffs.size(), 2u);
    EXPECT_FALSE(diffs[0].dSliceInc);
    EXPECT_TRUE(diffs[1].dSliceInc);
    diffs.clear();
    EXPECT_TRUE(DAODetailedSlicer::Equals(f.one.db(), f.two.db(), two, twoC, diffs));
    EXPECT_EQ(diffs.size(), 2u);
}

TEST(ProfileComparison, QuickProfilesAndTheirFirstLayers)
{
    Files f;
    ASSERT_TRUE(f.one.ok && f.two.ok);
    const qlonglong a = saveQuickProfile(f.one.db(), "01.01.2026 10:00:00.000", true);
    const qlonglong b = saveQuickProfile(f.two.db(), "02.02.2026 11:11:11.111", true); // only the date differs
    const qlonglong noBottom = saveQuickProfile(f.two.db(), "01.01.2026 10:00:00.000", false);
    const qlonglong otherMode = saveQuickProfile(f.two.db(), "01.01.2026 10:00:00.000", true);
    ASSERT_TRUE(exec(f.two.db(), "UPDATE printermodeconf SET mode = 2 WHERE PK = (SELECT max(PK) FROM "
                                 "printermodeconf)"));
    DAOLog::Capture capture;
    DAOQuickProfileDiff same;
    EXPECT_TRUE(DAOQuickSlicer::Equals(*f.one.db(), a, *f.two.db(), b, same)) << capture.text().toStdString();
    EXPECT_TRUE(capture.text().contains(" noErr1 = 1 noErr2 = 1"));

    DAOQuickFirstLayerDiff layer;
    EXPECT_FALSE(DAOQuickSlicer::Equals(*f.one.db(), a, *f.two.db(), noBottom, layer));
    EXPECT_TRUE(layer.dBottomPrintSpeed);
    EXPECT_FALSE(layer.dTopPrintSpeed);
    DAOQuickFirstLayerDiff swapped;
    EXPECT_FALSE(DAOQuickSlicer::Equals(*f.two.db(), noBottom, *f.one.db(), a, swapped));
    EXPECT_TRUE(swapped.dBottomPrintSpeed);

    DAOQuickProfileDiff mode;
    EXPECT_FALSE(DAOQuickSlicer::Equals(*f.one.db(), a, *f.two.db(), otherMode, mode));
    EXPECT_TRUE(mode.printerMode.dMode);

    DAOQuickProfileDiff missing;
    EXPECT_FALSE(DAOQuickSlicer::Equals(*f.one.db(), a, *f.two.db(), 999, missing));
}
