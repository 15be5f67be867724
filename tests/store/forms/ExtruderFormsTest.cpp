// Extruders built from the quick slicer form and from an extruder dialog.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QWidget>

#include "dialogs/ExtruderDialog.h"
#include "ui_extruderConfiguration.h"
#include "store/DAOGCode.h"
#include "store/DAOLog.h"
#include "ui_quickSlice.h"
#include "tests/store/StoreFixtures.h"
#include "tests/store/forms/FormFixtures.h"

using namespace storetest;

namespace {

// Saves extruders through DAOGCode from the quick slicer form, from an extruder dialog and from a
// model held by a dialog, then loads them back by G-code key and name to compare the fields.
// Speeds typed in mm/s are expected 60 times larger in the stored row, while speeds typed in
// mm/min stay as they are. Tables of cases run against a fresh TestDatabase per case, so a load by
// name can't pick up the row of an earlier case.
void fillSpeeds(Ui_quickSlice& f, bool mms)
{
    (mms ? f.SpeedUnitmms : f.SpeedUnitmmmin)->setChecked(true);
    f.ExtruderNozzleSize->setText("0.4");
    f.LayerIncrement->setText("0.2");
    f.AllPrintSpeed->setText("50");
    f.InsetSpeed->setText("30.5");
    f.InfillSpeed->setText("40");
    f.TopSpeed->setText("20");
    f.BottomSpeed->setText("10");
    f.XYMoveSpeed->setText("150");
    f.ZMoveSpeed->setText("10");
    f.RetractionSpeed->setText("30");
    // The decimals make the rounding visible: 33.3333 * 60 = 1999.998 is stored as 2000, and in
    // mm/min 33.3333 becomes 33.
    f.RetractionRestartSpeed->setText("33.3333");
    f.RetractionEnabled->setCheckState(Qt::PartiallyChecked);
}

ExtruderModel loadOne(QSqlDatabase* db, qlonglong gcodeKey, const QString& name)
{
    ExtruderModel m;
    // The status is dropped, so a failed load shows only as wrong values in the returned model.
    // The null hash means that no digest is wanted.
    DAOGCode::LoadProfile_GCodeExtrudersByName(*db, gcodeKey, m, name, nullptr);
    return m;
}

} // namespace

TEST(ExtruderForms, TheQuickFormPicksTheSpeedOfItsKindAndStoresMillimetresPerMinute)
{
    struct Case {
        const char* what;
        bool mms;
        // A partly checked box counts as on: the infill case expects 40 * 60 = 2400 and not the
        // 3000 of the single speed.
        Qt::CheckState detailed;
        // Picks the speed when detailed speeds are on: 1 inset, 2 infill, 3 and 4 top, 5 bottom.
        // With the box off it isn't looked at, so kind 9 logs nothing in the first case.
        int kind;
        double write;     // stored print speed
        bool unknownLine; // " : unknown type ... " printed
    };
    const Case cases[] = {
        {"mm/s, one speed, the kind ignored", true, Qt::Unchecked, 9, 3000, false},
        {"mm/s, insets", true, Qt::Checked, 1, 1830, false},
        {"mm/s, infill", true, Qt::PartiallyChecked, 2, 2400, false},
        {"mm/s, top", true, Qt::Checked, 3, 1200, false},
        {"mm/s, kind 4 reads the top speed", true, Qt::Checked, 4, 1200, false},
        {"mm/s, bottom", true, Qt::Checked, 5, 600, false},
        {"mm/s, unknown kind keeps the all speed", true, Qt::Checked, 6, 3000, true},
        {"mm/min, insets", false, Qt::Checked, 1, 30.5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestDatabase t("extruder-forms-quick");
        ASSERT_TRUE(t.ok);
        QuickForm f;
        fillSpeeds(f.ui, c.mms);
        f.ui.DetailedPrintSpeeds->setCheckState(c.detailed);
        qlonglong key = -1;
        QCryptographicHash onSave(QCryptographicHash::Sha1);
        // Has to exist before the save, because the unknown type line is logged during it.
        DAOLog::Capture capture;
        ASSERT_EQ(DAOGCode::SaveProfile_GCodeExtruderQuickSlice(*t.db(), 2, &f.ui, "Insets", "QuickSlice", 0, c.kind,
                                                                key, &onSave),
                  0);
        // Comparing with a bool checks both directions: the line must appear for kind 6 and must
        // be absent for the other cases.
        EXPECT_EQ(capture.text().contains("SaveProfile_GCodeExtruder : unknown type ... \n"), c.unknownLine);
        const ExtruderModel m = loadOne(t.db(), 2, "Insets");
        EXPECT_EQ(m.writeSpeed, c.write);
        EXPECT_EQ(m.moveSpeed, c.mms ? 9000 : 150);
        EXPECT_EQ(m.retraction.retractionSpeed, c.mms ? 1800 : 30);
        EXPECT_EQ(m.retraction.retractionRestartSpeed, c.mms ? 2000 : 33);
        EXPECT_EQ(m.retraction.enabled, 1);
        EXPECT_EQ(m.lineWidth, 0.4);
        // The overspeed values are expected to be the same with either unit, so they take no part
        // in the factor of 60.
        EXPECT_EQ(m.overspeed, 5000);
        EXPECT_EQ(m.overspeedDistance, 40);
        EXPECT_EQ(m.hasFan, 0);
        QCryptographicHash onLoad(QCryptographicHash::Sha1);
        ExtruderModel again;
        ASSERT_EQ(DAOGCode::LoadProfile_GCodeExtrudersByName(*t.db(), 2, again, "Insets", &onLoad), 0);
        // The digest made from the form while saving must match the one made from the stored row,
        // or an unchanged profile would look different after a reload.
        EXPECT_EQ(onLoad.result(), onSave.result());
    }
}

TEST(ExtruderForms, TheDialogFormGivesTheModelWithTheQuickFormsLayerAndFirmwareFlag)
{
    TestDatabase t("extruder-forms-dialog");
    ASSERT_TRUE(t.ok);
    // The quick form supplies just the layer height and the firmware retraction flag here; the
    // other form values checked below come from the dialog.
    QuickForm f;
    f.ui.LayerIncrement->setText("0.3");
    f.ui.UseFirmwareRetraction->setCheckState(Qt::Checked);
    ExtruderDialog dialog;
    Ui_extruderConfiguration* d = dialog.form();
    d->SpeedUnitmms->setChecked(true);
    d->NozzleDiameter->setText("0.6");
    // Differs from the nozzle's 0.6, so a line width taken from the nozzle would be noticed.
    d->ExtrusionWidth->setText("0.65");
    d->PrintSpeed->setText("30.5");
    d->overSpeedPrintSpeed->setText("100");
    d->FanOverride->setCheckState(Qt::Checked);
    d->FanSpeed->setText("200");
    d->RetractionSpeed->setText("33.3333");
    d->toolChange->setPlainText("T0\nG92 E0");
    qlonglong key = -1;
    QCryptographicHash onSave(QCryptographicHash::Sha1);
    // The name and the 1 after the slice name come from the arguments, not from a form; the 1 is
    // read back as the extruder's order.
    ASSERT_EQ(DAOGCode::SaveProfile_GCodeExtruderDialog(*t.db(), 8, &f.ui, "Skirt", "QuickSlice", 1, 7, &dialog,
                                                        key, &onSave),
              0);
    const ExtruderModel m = loadOne(t.db(), 8, "Skirt");
    EXPECT_EQ(m.nozzleSize, 0.6);
    EXPECT_EQ(m.lineWidth, 0.65);
    EXPECT_EQ(m.layerThickness, 0.3);
    EXPECT_EQ(m.useFirmwareRetraction, 1);
    EXPECT_EQ(m.writeSpeed, 1830);
    // 100 mm/s * 60 = 6000, while the fan speed of 200 is no print speed and stays unscaled.
    EXPECT_EQ(m.overspeed, 6000);
    EXPECT_EQ(m.hasFan, 1);
    EXPECT_EQ(m.fanSpeed, 200);
    EXPECT_EQ(m.retraction.retractionSpeed, 2000);
    EXPECT_EQ(m.toolChange, "T0\nG92 E0");
    EXPECT_EQ(m.order, 1);
}

TEST(ExtruderForms, TheDialogSavesItsModelUnderTheGivenNamesAndFlag)
{
    ExtruderModel model;
    model.Name = "before";
    // A model already holds stored units, so 2400.5 must reach the row without scaling or
    // rounding.
    model.writeSpeed = 2400.5;
    model.retraction.retractionSpeed = 1500;
    ExtruderDialog dialog;
    dialog.setModel(model);
    ExtruderDialog other;
    struct Case {
        const char* what;
        // A pointer, so that null can mean "take the other dialog's box" and still differ from a
        // given 0.
        int* flag;
        Qt::CheckState otherBox;
        int stored;
    };
    // The cases keep the addresses of these two, so they must outlive the loop.
    int one = 1, zero = 0;
    const Case cases[] = {
        {"no flag, the other dialog's box checked", nullptr, Qt::Checked, 1},
        {"no flag, partly checked counts", nullptr, Qt::PartiallyChecked, 1},
        {"no flag, box unchecked", nullptr, Qt::Unchecked, 0},
        {"the flag given wins", &zero, Qt::Checked, 0},
        {"the flag given set", &one, Qt::Unchecked, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestDatabase t("extruder-forms-savemodel");
        ASSERT_TRUE(t.ok);
        other.form()->UseFirmwareRetraction->setCheckState(c.otherBox);
        QCryptographicHash hash(QCryptographicHash::Sha1);
        QSqlDatabase* db = t.db();
        ASSERT_EQ(dialog.saveModelToDB(&other, db, 3, "DefaultExtruder", "DetailedSlice", 0, 0.1, c.flag, &hash), 0);
        const ExtruderModel m = loadOne(t.db(), 3, "DefaultExtruder");
        EXPECT_EQ(m.useFirmwareRetraction, c.stored);
        EXPECT_EQ(m.layerThickness, 0.1);
        EXPECT_EQ(m.Description, "DetailedSlice");
        EXPECT_EQ(m.writeSpeed, 2400.5);
        EXPECT_EQ(m.retraction.retractionSpeed, 1500);
        // Saving also updates the dialog's own model with the name and the other values passed in,
        // which is why it equals the loaded row.
        EXPECT_TRUE(m.Equals(dialog.getModel()));
    }
    ExtruderModel target;
    // Starts at a value other than 1500, so the check below fails if nothing is copied.
    target.retraction.retractionSpeed = 1;
    target.copyFromDialog(dialog);
    EXPECT_EQ(target.retraction.retractionSpeed, 1500);
    EXPECT_EQ(target.Name, "DefaultExtruder");
}
