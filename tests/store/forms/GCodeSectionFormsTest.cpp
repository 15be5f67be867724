// The G-code section of quick and detailed profiles: rows per printing feature, digests,
// the form writer and failures part way.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDialog>
#include <QWidget>

#include <algorithm>
#include <memory>
#include <vector>

#include "app/GCodePPDialog.h"
#include "app/GPXDialog.h"
#include "dialogs/BrimDialog.h"
#include "dialogs/ExtruderDialog.h"
#include "ui_extruderConfiguration.h"
#include "dialogs/SkirtDialog.h"
#include "store/DAOGCode.h"
#include "store/forms/DAOBrimForms.h"
#include "store/forms/DAOSkirtForms.h"
#include "store/DAOLog.h"
#include "store/DAOSlicerConf.h"
#include "ui_dialogBrim.h"
#include "ui_dialogSkirt.h"
#include "ui_quickSlice.h"
#include "ui_gCodeSimpleEditor.h"
#include "tests/store/StoreFixtures.h"
#include "tests/store/forms/FormFixtures.h"
#include "ui_slice.h"

using namespace storetest;

namespace {

struct QuickSection {
    QWidget page;
    Ui_quickSlice ui;
    SkirtDialog skirt;
    BrimDialog brim;
    GCodePPDialog pp;
    GPXDialog gpx;
    ExtruderDialog dialogs[9];
    QList<ExtruderModel> insets;

    QuickSection()
    {
        ui.setupUi(&page);
        ui.ExtruderNozzleSize->setText("0.4");
        ui.LayerIncrement->setText("0.2");
        ui.AllPrintSpeed->setText("1800");
        ui.XYMoveSpeed->setText("9000");
        ui.RetractionSpeed->setText("1800");
        ui.RetractionRestartSpeed->setText("1800");
        ui.InsetsCount->setText("2");
        ui.PlaterTemperature->setText("60");
        ui.GCodeXYPrecision->setText("3");
        ui.GCodeZPrecision->setText("3");
        ui.GCodeEPrecision->setText("5");
        skirt.ui.Perimeters->setText("2");
        brim.ui.Perimeters->setText("1");
        for (int i = 0; i < 9; ++i)
            dialogs[i].form()->PrintSpeed->setText(QString::number(1000 + i));
    }

    int save(QSqlDatabase* db, qlonglong& key, QCryptographicHash* hash)
    {
        DAOLog::Capture quiet;
        return DAOGCode::SaveProfile_GCodeQuickSlice(*db, 1, -1, &ui, insets, &skirt.ui, &brim.ui, &pp.ui, &gpx.ui,
                                                     &dialogs[0], &dialogs[1], &dialogs[2], &dialogs[3], &dialogs[4],
                                                     &dialogs[5], &dialogs[6], &dialogs[7], &dialogs[8], key, hash);
    }
};

struct QuickLoaded {
    QWidget page;
    Ui_quickSlice ui;
    GCodePPDialog pp;
    GPXDialog gpx;
    QList<ExtruderModel> insets;
    ExtruderModel models[9];
    QuickLoaded() { ui.setupUi(&page); }

    int load(QSqlDatabase* db, qlonglong key, QCryptographicHash* hash)
    {
        DAOLog::Capture quiet;
        return DAOGCode::LoadProfile_GCodeQuickSlice(*db, key, &ui, insets, &pp.ui, &gpx.ui, models[0], models[1],
                                                     models[2], models[3], models[4], models[5], models[6],
                                                     models[7], models[8], hash);
    }
};

QStringList rowNames(QSqlDatabase* db, qlonglong gcodeKey)
{
    QStringList names;
    QSqlQuery q(*db);
    q.exec(QString("SELECT Name || '#' || \"order\" FROM gcodeextruderconf WHERE FK_gcodeconf = %1 ORDER BY PK")
               .arg(gcodeKey));
    while (q.next())
        names << q.value(0).toString();
    return names;
}

const QStringList kSupportAndRaftRows = {
    "Supports Bed Insets#0",          "Supports Bed Pillars Infills#0",  "Supports Object Insets#0",
    "Supports Object Pillars Infills#0", "Supports Bed Top Infills#0",   "Supports Bed Bottom Infills#0",
    "Supports Object Top Infills#0",  "Supports Object Bottom Infills#0", "Skirt Insets#0",
    "Skirt Insets#1",                 "Brim Insets#0",                   "Raft Insets#0",
    "Raft Thin Infills#0",            "Raft Thick Infills#0"};

} // namespace

TEST(GCodeSectionForms, QuickRowsFollowTheFeatureTableAndLoadWithTheSavedDigest)
{
    struct Case {
        const char* what;
        Qt::CheckState merge;
        Qt::CheckState useGpx;
        QStringList surfaces;
        int gpxRows;
    };
    const Case cases[] = {
        {"separate surfaces, GPX on", Qt::Unchecked, Qt::Checked, {"Infills#0", "Top#0", "Bottom#0"}, 1},
        {"merged surfaces, GPX partly on", Qt::Checked, Qt::PartiallyChecked, {"Infills#0", "Top#0", "Top/Bottom#0"},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestDatabase t("gcodesection-quick");
        ASSERT_TRUE(t.ok);
        QuickSection s;
        s.ui.MergeTopAndBottomSurfaces->setCheckState(c.merge);
        s.ui.UseGPX->setCheckState(c.useGpx);
        s.pp.ui.tableWidget->setRowCount(1);
        s.pp.ui.tableWidget->setItem(0, 1, new QTableWidgetItem("gpx"));
        QCryptographicHash onSave(QCryptographicHash::Sha1);
        qlonglong key = -1;
        ASSERT_EQ(s.save(t.db(), key, &onSave), 0);
        EXPECT_EQ(rowNames(t.db(), key), QStringList({"Insets#0", "Insets#1"}) + c.surfaces + kSupportAndRaftRows);
        EXPECT_EQ(scalar(t.db(), "SELECT count(*) FROM gcodegpx").toInt(), c.gpxRows);
        EXPECT_EQ(scalar(t.db(), "SELECT count(DISTINCT Description) || Description FROM gcodeextruderconf")
                      .toString(),
                  "1QuickSlice");
        EXPECT_EQ(scalar(t.db(), "SELECT Name || '/' || platerTemperature FROM gcodeconf").toString(),
                  "QuickConf/60.0");

        QuickLoaded l;
        QCryptographicHash onLoad(QCryptographicHash::Sha1);
        ASSERT_EQ(l.load(t.db(), key, &onLoad), 0);
        EXPECT_EQ(onLoad.result(), onSave.result());
        EXPECT_EQ(l.insets.size(), 2);
        EXPECT_EQ(l.ui.UseGPX->checkState(), c.gpxRows ? Qt::Checked : Qt::Unchecked);
        EXPECT_EQ(l.pp.ui.tableWidget->rowCount(), 1);
        EXPECT_EQ(l.models[1].Name, "Supports Bed Pillars Infills"); // bed supports read twice, the second wins
        EXPECT_EQ(l.models[1].writeSpeed, 1001);
        EXPECT_EQ(l.models[8].Name, "Raft Thick Infills");
        EXPECT_EQ(l.models[8].writeSpeed, 1008);
        EXPECT_EQ(l.ui.PlaterTemperature->text(), "60");
    }
}

TEST(GCodeSectionForms, QuickInsetRowsComeFromTheFormOrTheInsetList)
{
    struct Case {
        const char* what;
        Qt::CheckState advanced;
        const char* count;
        int listSize;
        QStringList rows;
    };
    const Case cases[] = {
        {"three from the form", Qt::Unchecked, "3", 5, {"Insets#0", "Insets#1", "Insets#2"}},
        {"advanced, empty list", Qt::Checked, "3", 0, {}},
        {"advanced, two in the list", Qt::PartiallyChecked, "7", 2, {"Insets#0", "Insets#1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestDatabase t("gcodesection-insets");
        ASSERT_TRUE(t.ok);
        QuickSection s;
        s.ui.UseAdvancedInsets->setCheckState(c.advanced);
        s.ui.InsetsCount->setText(c.count);
        for (int i = 0; i < c.listSize; ++i) {
            ExtruderModel m;
            m.lineWidth = 0.4 + i * 0.05;
            m.layerThickness = 0.33;
            s.insets.append(m);
        }
        qlonglong key = -1;
        ASSERT_EQ(s.save(t.db(), key, nullptr), 0);
        QStringList insets;
        for (const QString& row : rowNames(t.db(), key))
            if (row.startsWith("Insets#"))
                insets << row;
        EXPECT_EQ(insets, c.rows);
        // the rows differ only in their order and, from the list, their widths
        const int distinct = scalar(t.db(), "SELECT count(*) FROM (SELECT DISTINCT lineWidth, layerThickness, "
                                            "writeSpeed, moveSpeed FROM gcodeextruderconf WHERE Name = 'Insets')")
                                 .toInt();
        EXPECT_EQ(distinct, c.advanced == Qt::Unchecked ? 1 : c.listSize);
        if (c.advanced != Qt::Unchecked && c.listSize > 0)
            EXPECT_EQ(scalar(t.db(), "SELECT max(layerThickness) FROM gcodeextruderconf WHERE Name = 'Insets'")
                          .toDouble(),
                      0.2);
    }
}

TEST(GCodeSectionForms, TheWriterShowsFeatureSpeedsAndEverySpeedInTheFormsUnit)
{
    QWidget page;
    Ui_quickSlice f;
    f.setupUi(&page);
    ExtruderModel infills, top, bottom;
    infills.Name = "Infills";
    infills.writeSpeed = 3000;
    top.Name = "Top";
    top.writeSpeed = 3000;
    bottom.Name = "Bottom";
    bottom.writeSpeed = 1800;
    bottom.moveSpeed = 9000;
    bottom.zMoveSpeed = 600;
    bottom.retraction.retractionSpeed = 1800;
    bottom.retraction.retractionRestartSpeed = 1800;
    f.DetailedPrintSpeeds->setCheckState(Qt::Checked);
    ASSERT_EQ(DAOGCode::LoadProfile_GCodeExtrudersToGUI(&f, {infills, top, bottom}), 0);
    EXPECT_EQ(f.DetailedPrintSpeeds->checkState(), Qt::Checked);
    EXPECT_EQ(f.InsetSpeed->text(), "3000");
    EXPECT_EQ(f.InfillSpeed->text(), "3000");
    EXPECT_EQ(f.TopSpeed->text(), "3000");
    EXPECT_EQ(f.BottomSpeed->text(), "1800");
    EXPECT_EQ(f.AllPrintSpeed->text(), "1800");
    EXPECT_EQ(f.RetractionSpeed->text(), "1800");

    // one speed for all clears the box
    ASSERT_EQ(DAOGCode::LoadProfile_GCodeExtrudersToGUI(&f, {infills, top}), 0);
    EXPECT_EQ(f.DetailedPrintSpeeds->checkState(), Qt::Unchecked);
    // an empty list changes nothing
    f.AllPrintSpeed->setText("kept");
    ASSERT_EQ(DAOGCode::LoadProfile_GCodeExtrudersToGUI(&f, {}), 0);
    EXPECT_EQ(f.AllPrintSpeed->text(), "kept");

    f.SpeedUnitmms->setChecked(true);
    ASSERT_EQ(DAOGCode::LoadProfile_GCodeExtrudersToGUI(&f, {bottom}), 0);
    EXPECT_EQ(f.RetractionSpeed->text(), "30");
    EXPECT_EQ(f.RetractionRestartSpeed->text(), "30");
    EXPECT_EQ(f.AllPrintSpeed->text(), "30");
    EXPECT_EQ(f.XYMoveSpeed->text(), "150");
    EXPECT_EQ(f.ZMoveSpeed->text(), "10");
}

TEST(GCodeSectionForms, SpeedsInMillimetresPerSecondSurviveSaveLoadSave)
{
    TestDatabase t("gcodesection-units");
    ASSERT_TRUE(t.ok);
    QuickSection s;
    s.ui.SpeedUnitmms->setChecked(true);
    s.ui.AllPrintSpeed->setText("30");
    s.ui.XYMoveSpeed->setText("150");
    s.ui.ZMoveSpeed->setText("10");
    s.ui.RetractionSpeed->setText("30");
    s.ui.RetractionRestartSpeed->setText("33.3333");
    qlonglong first = -1;
    ASSERT_EQ(s.save(t.db(), first, nullptr), 0);
    QuickLoaded l;
    l.ui.SpeedUnitmms->setChecked(true);
    ASSERT_EQ(l.load(t.db(), first, nullptr), 0);
    EXPECT_EQ(l.ui.RetractionSpeed->text(), "30");
    EXPECT_EQ(l.ui.RetractionRestartSpeed->text(), "33.3333");

    // save what was shown, with the same skirt, brim and dialogs
    QuickSection again;
    again.ui.SpeedUnitmms->setChecked(true);
    for (const char* name : {"AllPrintSpeed", "XYMoveSpeed", "ZMoveSpeed", "RetractionSpeed",
                             "RetractionRestartSpeed", "ExtruderNozzleSize", "LayerIncrement"}) {
        auto* from = l.page.findChild<QLineEdit*>(name);
        auto* to = again.page.findChild<QLineEdit*>(name);
        ASSERT_TRUE(from && to) << name;
        to->setText(from->text());
    }
    qlonglong second = -1;
    ASSERT_EQ(again.save(t.db(), second, nullptr), 0);
    const QString speeds = "SELECT group_concat(e.writeSpeed || '/' || e.moveSpeed || '/' || e.zMoveSpeed || '/' || "
                           "r.retractionSpeed || '/' || r.retractionRestartSpeed) FROM gcodeextruderconf e JOIN "
                           "gcodeextruderretractionconf r ON r.FK_gcodeextruderconf = e.PK WHERE e.FK_gcodeconf = %1 "
                           "AND e.Name = 'Infills'";
    EXPECT_EQ(scalar(t.db(), speeds.arg(first)).toString(), "1800.0/9000.0/600.0/1800/2000");
    EXPECT_EQ(scalar(t.db(), speeds.arg(second)).toString(), scalar(t.db(), speeds.arg(first)).toString());
}

TEST(GCodeSectionForms, AQuickProfileLoadedAndSavedAgainStoresTheSameRows)
{
    struct Case {
        const char* what;
        Qt::CheckState merge;
        const char* bottomSpeed; // stored as typed
    };
    const Case cases[] = {
        {"separate surfaces", Qt::Unchecked, "1700.0"},
        {"merged surfaces print the bottom as the top", Qt::Checked, "1800.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestDatabase t("gcodesection-again");
        ASSERT_TRUE(t.ok);
        QuickSection s;
        s.ui.MergeTopAndBottomSurfaces->setCheckState(c.merge);
        s.ui.DetailedPrintSpeeds->setCheckState(Qt::Checked);
        s.ui.InsetSpeed->setText("2000");
        s.ui.InfillSpeed->setText("3300");
        s.ui.TopSpeed->setText("1800");
        s.ui.BottomSpeed->setText("1700");
        s.ui.ExtruderTemperature->setText("215");
        QCryptographicHash onSave(QCryptographicHash::Sha1);
        qlonglong first = -1;
        ASSERT_EQ(s.save(t.db(), first, &onSave), 0);
        const QString speeds = "SELECT group_concat(Name || '=' || writeSpeed, ' ') FROM gcodeextruderconf "
                               "WHERE FK_gcodeconf = %1 AND Name IN ('Insets', 'Infills', 'Top', 'Bottom', "
                               "'Top/Bottom')";
        EXPECT_EQ(scalar(t.db(), speeds.arg(first)).toString(),
                  QString("Insets=2000.0 Insets=2000.0 Infills=3300.0 Top=1800.0 %1=%2")
                      .arg(c.merge == Qt::Checked ? "Top/Bottom" : "Bottom", c.bottomSpeed));

        // the form a load shows, with the skin's merge flag as the profile load sets it first
        QuickSection again;
        again.ui.MergeTopAndBottomSurfaces->setCheckState(c.merge);
        QList<ExtruderModel> insets;
        ExtruderModel models[9];
        {
            DAOLog::Capture quiet;
            ASSERT_EQ(DAOGCode::LoadProfile_GCodeQuickSlice(*t.db(), first, &again.ui, insets, &again.pp.ui,
                                                            &again.gpx.ui, models[0], models[1], models[2],
                                                            models[3], models[4], models[5], models[6], models[7],
                                                            models[8], nullptr),
                      0);
        }
        EXPECT_EQ(again.ui.DetailedPrintSpeeds->checkState(), Qt::Checked);
        EXPECT_EQ(again.ui.InsetSpeed->text(), "2000");
        QCryptographicHash onSaveAgain(QCryptographicHash::Sha1);
        qlonglong second = -1;
        ASSERT_EQ(again.save(t.db(), second, &onSaveAgain), 0);

        const auto rows = [&](qlonglong key) {
            const QString owned = QString("FK_gcodeconf = %1").arg(key);
            return storedValues(t.db(), "gcodeextruderconf", owned)
                   + storedValues(t.db(), "gcodeextruderretractionconf",
                                  "FK_gcodeextruderconf IN (SELECT PK FROM gcodeextruderconf WHERE " + owned + ")");
        };
        EXPECT_EQ(rows(second), rows(first));
        EXPECT_EQ(rows(first).size(), 2 * 19);
        EXPECT_EQ(onSaveAgain.result().toHex(), onSave.result().toHex());
    }
}

TEST(GCodeSectionForms, AnEmptyPlaterTemperatureStaysAbsentAndZeroStaysPresent)
{
    for (const char* text : {"", "0", "55.5"}) {
        SCOPED_TRACE(text);
        TestDatabase t("gcodesection-plater");
        ASSERT_TRUE(t.ok);
        QuickSection s;
        s.ui.PlaterTemperature->setText(text);
        s.ui.FanSpeed->setText(text);
        qlonglong key = -1;
        ASSERT_EQ(s.save(t.db(), key, nullptr), 0);
        EXPECT_EQ(scalar(t.db(), "SELECT quote(platerTemperature) FROM gcodeconf").toString(),
                  *text ? QString::number(QString(text).toDouble(), 'f', 1) : QString("NULL"));
        QuickLoaded l;
        l.ui.PlaterTemperature->setText("stale");
        ASSERT_EQ(l.load(t.db(), key, nullptr), 0);
        EXPECT_EQ(l.ui.PlaterTemperature->text(), text);
        EXPECT_EQ(l.ui.FanSpeed->text(), text);
    }
}

TEST(GCodeSectionForms, ADetailedRangeStoresItsLayerHeightAndGetsItsLayerTextsBack)
{
    TestDatabase t("gcodesection-detailed");
    ASSERT_TRUE(t.ok);
    QWidget page;
    QDialog editorPages[2];
    Ui_slice form;
    form.setupUi(&page);
    form.GCodeDebug->setCheckState(Qt::Checked);
    form.UseGPX->setCheckState(Qt::Checked);
    form.GCodeEPrecision->setText("5");
    Ui_gCodeSimpleEditor start, end;
    start.setupUi(&editorPages[0]);
    end.setupUi(&editorPages[1]);
    start.textEditGCode->setPlainText("; layer [layer] starts");
    end.textEditGCode->setPlainText("M117 done\nG92 E0");
    SkirtDialog skirt;
    BrimDialog brim;
    brim.ui.Perimeters->setText("0");
    GPXDialog gpx;
    GCodePPDialog pp;
    DAOSlicerConfData range;
    range.sliceInc = 0.2;
    std::vector<ExtruderModel> m(14);
    for (int i = 0; i < 14; ++i) {
        m[i].layerThickness = 0.35;
        m[i].writeSpeed = 100 * (i + 1);
    }
    QList<ExtruderModel> insets{m[0], m[1]};
    QCryptographicHash onSave(QCryptographicHash::Sha1);
    qlonglong key = -1;
    ASSERT_EQ(DAOGCode::SaveProfile_GCodeDetailedSlice(&form, range, &start, &end, &skirt.ui, &brim.ui, insets, m[0],
                                                       m[1], m[2], m[3], m[4], m[5], m[6], m[7], m[8], m[9], m[10],
                                                       m[11], m[12], m[13], &gpx, &pp, *t.db(), 1, -1, key, &onSave),
              0);
    EXPECT_EQ(scalar(t.db(), "SELECT group_concat(DISTINCT layerThickness) || group_concat(DISTINCT Description) "
                             "FROM gcodeextruderconf").toString(),
              "0.2DetailedSlice");
    EXPECT_EQ(rowNames(t.db(), key),
              QStringList({"Insets#0", "Insets#1", "Infills#0", "Top#0", "Bottom#0", "Supports Bed Insets#0",
                           "Supports Bed Infills#0", "Supports Object Insets#0", "Supports Object Infills#0",
                           "Supports Bed Top Infills#0", "Supports Bed Bottom Infills#0",
                           "Supports Object Top Infills#0", "Supports Object Bottom Infills#0", "Skirt Insets#0",
                           "Skirt Insets#1", "Raft Insets#0", "Raft Thin Infills#0", "Raft Thick Infills#0"}));
    EXPECT_EQ(scalar(t.db(), "SELECT count(*) FROM gcodegpx").toInt(), 1);

    QWidget loadedPage;
    QDialog loadedEditors[2];
    Ui_slice loaded;
    loaded.setupUi(&loadedPage);
    Ui_gCodeSimpleEditor loadedStart, loadedEnd;
    loadedStart.setupUi(&loadedEditors[0]);
    loadedEnd.setupUi(&loadedEditors[1]);
    QList<ExtruderModel> loadedInsets;
    std::vector<ExtruderModel> r(14);
    GPXDialog loadedGpx;
    GCodePPDialog loadedPp;
    QCryptographicHash onLoad(QCryptographicHash::Sha1);
    ASSERT_EQ(DAOGCode::LoadProfile_GCodeDetailedSlice(*t.db(), key, &loaded, &loadedStart, &loadedEnd, loadedInsets,
                                                       r[0], r[1], r[2], r[3], r[4], r[5], r[6], r[7], r[8], r[9],
                                                       r[10], r[11], r[12], r[13], &loadedGpx, &loadedPp, &onLoad),
              0);
    EXPECT_EQ(onLoad.result(), onSave.result());
    EXPECT_EQ(loadedStart.textEditGCode->toPlainText(), "; layer [layer] starts");
    EXPECT_EQ(loadedEnd.textEditGCode->toPlainText(), "M117 done\nG92 E0");
    EXPECT_EQ(loaded.GCodeDebug->checkState(), Qt::Checked);
    EXPECT_EQ(loaded.UseGPX->checkState(), Qt::Checked);
    EXPECT_EQ(loadedInsets.size(), 2);
    ASSERT_EQ(loaded.InsetsExtrusionWidths->rowCount(), 2);
    // the skirt model ends with the second of its two rows
    EXPECT_EQ(r[6].Name, "Skirt Insets");
    EXPECT_EQ(r[6].order, 1);
    EXPECT_EQ(r[6].writeSpeed, 500);  // written from the skirt model, not the brim one
    EXPECT_EQ(r[5].Name, ""); // no brim rows: the brim model is left alone
    EXPECT_EQ(r[0].writeSpeed, 100);
    EXPECT_EQ(r[0].layerThickness, 0.2);

    // a range without GPX or post-processing dialogs reads neither
    loaded.UseGPX->setCheckState(Qt::Checked);
    ASSERT_EQ(DAOGCode::LoadProfile_GCodeDetailedSlice(*t.db(), key, &loaded, nullptr, nullptr, loadedInsets, r[0],
                                                       r[1], r[2], r[3], r[4], r[5], r[6], r[7], r[8], r[9], r[10],
                                                       r[11], r[12], r[13], nullptr, nullptr, nullptr),
              0);
    EXPECT_EQ(loaded.UseGPX->checkState(), Qt::Checked);
}

TEST(GCodeSectionForms, AFailingStepStopsWithTheEarlierRowsKept)
{
    TestDatabase t("gcodesection-fail");
    ASSERT_TRUE(t.ok);
    QuickSection s;
    qlonglong key = -1;
    ASSERT_EQ(s.save(t.db(), key, nullptr), 0);
    // a missing retraction row: the load stops after the insets
    ASSERT_TRUE(exec(t.db(), "DELETE FROM gcodeextruderretractionconf WHERE FK_gcodeextruderconf = (SELECT PK FROM "
                             "gcodeextruderconf WHERE Name = 'Top')"));
    QuickLoaded l;
    EXPECT_EQ(l.load(t.db(), key, nullptr), -1);
    EXPECT_EQ(l.insets.size(), 2);
    EXPECT_EQ(l.models[1].Name, "");

    // a table dropped on save: the gcodeconf row stays
    TestDatabase u("gcodesection-fail-save");
    ASSERT_TRUE(u.ok);
    ASSERT_TRUE(exec(u.db(), "DROP TABLE gcodeextruderretractionconf"));
    qlonglong other = -1;
    EXPECT_EQ(s.save(u.db(), other, nullptr), -1);
    EXPECT_GT(other, 0);
    EXPECT_EQ(scalar(u.db(), "SELECT count(*) FROM gcodeconf").toInt(), 1);
    EXPECT_EQ(scalar(u.db(), "SELECT count(*) FROM gcodeextruderconf").toInt(), 1);
}

TEST(GCodeSectionForms, AMissingGCodeRowFailsTheLoadAndLeavesTheForm)
{
    TestDatabase t("gcodesection-missing");
    ASSERT_TRUE(t.ok);
    QuickSection s;
    qlonglong key = -1;
    ASSERT_EQ(s.save(t.db(), key, nullptr), 0);
    struct Case {
        const char* what;
        bool detailed;
    };
    const Case cases[] = {{"quick form", false}, {"detailed range", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget page;
        Ui_quickSlice quick;
        Ui_slice detailed;
        if (c.detailed)
            detailed.setupUi(&page);
        else
            quick.setupUi(&page);
        QLineEdit* plater = c.detailed ? detailed.PlaterTemperature : quick.PlaterTemperature;
        QLineEdit* precision = c.detailed ? detailed.GCodeXYPrecision : quick.GCodeXYPrecision;
        plater->setText("65");
        precision->setText("4");
        QList<ExtruderModel> insets;
        std::vector<ExtruderModel> r(14);
        DAOLog::Capture capture;
        const qlonglong missing = key + 100;
        const int result =
            c.detailed ? DAOGCode::LoadProfile_GCodeDetailedSlice(*t.db(), missing, &detailed, nullptr, nullptr, insets,
                                                                  r[0], r[1], r[2], r[3], r[4], r[5], r[6], r[7], r[8],
                                                                  r[9], r[10], r[11], r[12], r[13], nullptr, nullptr,
                                                                  nullptr)
                       : DAOGCode::LoadProfile_GCodeQuickSlice(*t.db(), missing, &quick, insets, nullptr, nullptr, r[0],
                                                               r[1], r[2], r[3], r[4], r[5], r[6], r[7], r[8], nullptr);
        EXPECT_EQ(result, -1);
        EXPECT_EQ(plater->text(), "65");
        EXPECT_EQ(precision->text(), "4");
        EXPECT_TRUE(capture.text().contains(QString("LoadProfile_GCode no gcodeconf row %1\n").arg(missing)))
            << capture.text().toStdString();
    }
}

TEST(GCodeSectionForms, SkirtAndBrimLoopsCountAsTheirStoresCountThem)
{
    struct Case {
        const char* loops; // the Perimeters text of both dialogs
        int rows;          // extruder rows of each, and loops stored in each section
    };
    const Case cases[] = {{"2", 2}, {"2.5", 3}, {"2.4", 2}, {"1e0", 1}, {"-1", -1}, {"x", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.loops);
        TestDatabase t("gcodesection-loops");
        ASSERT_TRUE(t.ok);
        QuickSection s;
        s.skirt.ui.Perimeters->setText(c.loops);
        s.brim.ui.Perimeters->setText(c.loops);
        qlonglong key = -1;
        ASSERT_EQ(s.save(t.db(), key, nullptr), 0);
        QCheckBox on;
        on.setCheckState(Qt::Checked);
        qlonglong* skirtKey = nullptr;
        qlonglong* brimKey = nullptr;
        DAOLog::Capture quiet;
        ASSERT_EQ(DAOSkirt::SaveProfile_InsertSkirt(t.db(), 1, 0.4, &on, &s.skirt.ui, &skirtKey, nullptr), 0);
        ASSERT_EQ(DAOBrim::SaveProfile_InsertBrim(t.db(), 1, 0.4, &on, &s.brim.ui, &brimKey, nullptr), 0);
        delete skirtKey;
        delete brimKey;
        const int rows = std::max(c.rows, 0);
        EXPECT_EQ(scalar(t.db(), "SELECT count(*) FROM gcodeextruderconf WHERE Name = 'Skirt Insets'").toInt(), rows);
        EXPECT_EQ(scalar(t.db(), "SELECT count(*) FROM gcodeextruderconf WHERE Name = 'Brim Insets'").toInt(), rows);
        EXPECT_EQ(scalar(t.db(), "SELECT perimeters FROM skirtconf").toInt(), c.rows);
        EXPECT_EQ(scalar(t.db(), "SELECT perimeters FROM brimconf").toInt(), c.rows);
    }
}

TEST(GCodeSectionForms, NonFiniteFieldsAreRefusedAndHugeSpeedsHeldToTheColumn)
{
    struct Case {
        const char* what;
        const char* field;
        const char* text;
        bool refused;
    };
    const Case cases[] = {
        {"bed temperature nan", "PlaterTemperature", "nan", true},
        {"fan speed inf", "FanSpeed", "inf", true},
        {"print speed -inf", "AllPrintSpeed", "-inf", true},
        {"retraction speed 1e10", "RetractionSpeed", "1e10", false},
        {"retraction speed -1e10", "RetractionSpeed", "-1e10", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestDatabase t("gcodesection-non-finite");
        ASSERT_TRUE(t.ok);
        QuickSection s;
        QLineEdit* edit = s.page.findChild<QLineEdit*>(c.field);
        ASSERT_NE(edit, nullptr);
        edit->setText(c.text);
        qlonglong key = -1;
        DAOLog::Capture capture;
        const int r = DAOGCode::SaveProfile_GCodeQuickSlice(*t.db(), 1, -1, &s.ui, s.insets, &s.skirt.ui, &s.brim.ui,
                                                            &s.pp.ui, &s.gpx.ui, &s.dialogs[0], &s.dialogs[1],
                                                            &s.dialogs[2], &s.dialogs[3], &s.dialogs[4], &s.dialogs[5],
                                                            &s.dialogs[6], &s.dialogs[7], &s.dialogs[8], key, nullptr);
        if (c.refused) {
            EXPECT_EQ(r, -1);
            EXPECT_EQ(scalar(t.db(), "SELECT count(*) FROM gcodeconf").toInt(), 0);
            EXPECT_EQ(edit->selectedText(), c.text);
            EXPECT_EQ(capture.text(),
                      "SaveProfile_GCodeQuickSlice A number is expected, please correct  highlighted fields.\n");
        } else {
            ASSERT_EQ(r, 0) << capture.text().toStdString();
            const QString held = QString(c.text).startsWith('-') ? "-2147483648" : "2147483647";
            EXPECT_EQ(scalar(t.db(), "SELECT group_concat(DISTINCT retractionSpeed) FROM gcodeextruderretractionconf "
                                     "r JOIN gcodeextruderconf e ON r.FK_gcodeextruderconf = e.PK WHERE e.Name = "
                                     "'Insets'")
                          .toString(),
                      held);
        }
    }
}
