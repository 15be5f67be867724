// Storing the detailed slicer's form into a layer range.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QTableWidget>
#include <QTreeWidget>

#include "dialogs/ExtruderDialog.h"
#include "dialogs/SliceDialog.h"
#include "dialogs/SliceDialogWindowFixture.h"
#include "support/GuiTestEnv.h"
#include "support/PopupMenus.h"
#include "ui_extruderConfiguration.h"
#include "ui_slice.h"

namespace slicedialogstoretest {

// The widget values a range keeps.
const char* const kStored[] = {
    "InsetsMergeThinWalls", "offsetMiterLimit", "InfillInfillType", "InfillDensity", "InfillInfillOverlap",
    "InfillDebug", "VaseMode", "MergeTopAndBottomSurfaces", "TopLayers", "ZTopShell", "TopInfillType",
    "TopInfillOverlap", "BottomLayers", "ZBottomShell", "BottomInfillType", "BottomInfillOverlap",
    "PlaterTemperature", "FanSpeed", "FanPercentage", "Skirt", "Raft", "RaftThinInfillType",
    "RaftThinInfillOverlap", "RaftThickInfillType", "RaftThickInfillOverlap", "Brim", "SupportGenerateSupports",
    "overhangsAngle", "SupportGenerateBedSupports", "SupportGenerateObjectSupports", "SupportUserFiltering",
    "SupportUserGeneration", "SupportMinLayerHeightThreshold", "SupportMaxLayerHeightThreshold", "SupportDebug",
    "SupportOffsetInOutDistance", "SupportAirGapLayers", "SupportBedTopThickness", "SupportBedTopOffsetDistance",
    "SupportBedTopEnlargeSmallSurfaceTo", "SupportBedTopInfillType", "SupportBedTopInfillDensity",
    "SupportBedBottomThickness", "SupportBedBottomOffsetDistance", "SupportBedBottomEnlargeSmallSurfaceTo",
    "SupportBedBottomInfillType", "SupportBedBottomInfillDensity", "SupportBedClearance",
    "SupportBedOffsetDistance", "SupportBedEnlargeSmallSurfaceTo", "SupportBedInfillType",
    "SupportBedInfillPercentage", "SupportBedConicBase", "SupportBedEnlargeFromLayer", "coneOverhangsAngle",
    "SupportObjTopAirGap", "SupportObjTopThickness", "SupportObjTopOffsetDistance",
    "SupportObjTopEnlargeSmallSurfaceTo", "SupportObjTopInfillType", "SupportObjTopInfillDensity",
    "SupportObjBottomAirGap", "SupportObjBottomThickness", "SupportObjBottomOffsetDistance",
    "SupportObjBottomEnlargeSmallSurfaceTo", "SupportObjBottomInfillType", "SupportObjBottomInfillDensity",
    "SupportObjInfillType", "SupportObjClearance", "SupportObjOffsetDistance", "SupportObjEnlargeSmallSurfaceTo",
    "SupportObjInfillPercentage", "SupportObjConicBase", "SupportObjConicBottomHeight", "SupportObjConeAngle",
    "OriginX", "OriginY", "OriginZ", "GCodeDebug", "SliceFromBed", "AvoidBurningPrintSurface",
    "UseFirmwareRetraction", "FirmwareRetraction", "FirmwareDeRetraction", "gcodeDialect",
    "ResetExtruderEachLayer", "ResetExtruderEachToolChange", "HasIndividualObjects", "UseGPX",
    "GCodeXYPrecision", "GCodeZPrecision", "GCodeEPrecision", "GCodeVerbose", "CoolingSpeedOverrides",
    "CoolingMinimumXYMoveSpeed", "CoolingMinimumPrintSpeed", "CoolingThresholdSpeedLayerTime",
    "CoolingFanOverrides", "CoolingMaximumSpeed", "CoolingMaximumSpeedPercentage",
    "CoolingThresholdFanLayerTime", "CoolingFwdSliceSpeedSmoothing", "CoolingFwdMaxSpeedRatio",
    "CoolingBwdSliceSpeedSmoothing", "CoolingBwdMaxSpeedRatio", "TravelDebug", "sequentialPrintingHeightClearance",
    "sequentialPrintingClearance", "TEMinimumPlannerSpeed", "TEMinimumFeedRate", "TEAcceleration", "TEMaxXYJerk",
    "TEMaxZJerk", "TEMaxEJerk", "TEMaxFeedRateX", "TEMaxFeedRateY", "TEMaxFeedRateZ", "TEMaxFeedRateE",
    "TEMaxAccelerationX", "TEMaxAccelerationY", "TEMaxAccelerationZ", "TEMaxAccelerationE", "UseAdvancedInfill",
    "UseAdvancedTopInfill", "UseAdvancedBottomInfill"};
// A store must leave these widgets of the range window as they are. They get their values before
// the store and are compared with a snapshot after it, so a name moved between the two lists
// changes what the test demands.
const char* const kNotStored[] = {
    "InsetsEnableExtrusionOverlaps", "InsetsXYShellThickness", "TopDensity", "BottomDensity",
    "RaftThinInfillDensity", "RaftThickInfillDensity", "SupportBedTopInfillOverlap",
    "SupportBedBottomInfillOverlap", "SupportBedInfillOverlap", "SupportObjTopInfillOverlap",
    "SupportObjBottomInfillOverlap", "SupportObjInfillOverlap", "applyCfgAllMeshes"};

// A value of its own for widget n: text, check state or index; the same call reads it.
void setDistinct(QWidget* w, int n)
{
    // The first matching class decides. A line edit takes "v" plus n, so n = 3 gives "v3". A check
    // box ends Checked unless it was Checked already, and a combo box steps on and wraps: index 3
    // of 4 gives (3 + 1) % 4 = 0. These two ignore n, and a widget of another class, such as a
    // radio button, is left unchanged.
    if (auto* line = qobject_cast<QLineEdit*>(w))
        line->setText(QString("v%1").arg(n));
    else if (auto* box = qobject_cast<QCheckBox*>(w))
        box->setCheckState(box->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    else if (auto* combo = qobject_cast<QComboBox*>(w))
        combo->setCurrentIndex(combo->count() > 1 ? (combo->currentIndex() + 1) % combo->count() : 0);
}
// Turns the state into a string so that widgets of different classes can be compared and kept in
// one list.
QString valueOf(QWidget* w)
{
    if (auto* line = qobject_cast<QLineEdit*>(w))
        return line->text();
    // The check box has to come before QAbstractButton, its base class: isChecked() gives a bool
    // and would lose the third state. Here Unchecked, PartiallyChecked and Checked read as 0, 1
    // and 2.
    if (auto* box = qobject_cast<QCheckBox*>(w))
        return QString::number(int(box->checkState()));
    if (auto* combo = qobject_cast<QComboBox*>(w))
        return QString::number(combo->currentIndex());
    // Reached by the radio buttons, which read as 0 or 1.
    if (auto* button = qobject_cast<QAbstractButton*>(w))
        return QString::number(int(button->isChecked()));
    // A null pointer fails each cast too and ends here. A stored name that is absent from the
    // range window thus reads "?" and differs from the form's real text or number.
    return "?";
}

// Works on range 0 throughout: store() writes the form into it, and mine() and ranges() find a
// widget of the same object name in the form's window and in the range's window, so a test can set
// one side and compare the other.
class SliceDialogStoreTest : public SliceDialogWindowFixture {
protected:
    void SetUp() override
    {
        // The base comes first because the lines below already use dialog.
        SliceDialogWindowFixture::SetUp();
        // Builds the sub-dialogs, among them the default extruder dialog that the next lines write
        // to.
        dialog->createDialogs();
        // a width the default extruder has taken: new inset rows copy its stored width
        dialog->form.defaultExtruderDialog->form()->ExtrusionWidth->setText("0.45");
        // setText changes just the line edit; this call takes the text into the dialog's stored
        // values. The rebuild test relies on it when it expects 0.45 for a row whose width it did
        // not type.
        dialog->form.defaultExtruderDialog->setModelFromGUI();
    }
    void TearDown() override
    {
        // A test may leave the form modified, as the "flags" case does, so the mark is cleared
        // before the base closes things down.
        dialog->setModified(false);
        SliceDialogWindowFixture::TearDown();
    }
    // The last argument is the range index, the same 0 that rangeWindows, rangeForms and
    // insetConfs are read with below.
    void store() { dialog->globalEntry.storeLayerRangeFromUI(dialog->form.window, dialog->form, 0); }
    // The search goes through all levels of children and gives null for an unknown name.
    QWidget* mine(const char* name) { return dialog->form.window->findChild<QWidget*>(name); }
    QWidget* ranges(const char* name) { return dialog->globalEntry.rangeWindows[0]->findChild<QWidget*>(name); }
    void insertRow()
    {
        QTableWidget* table = dialog->form.ui.InsetsExtrusionWidths;
        // Makes the last row current before the menu opens. In an empty table this is row -1,
        // which selects no cell, so the first insert runs without a current row and the second one
        // with row 0 current.
        table->setCurrentCell(table->rowCount() - 1, 0);
        // The middle callback is empty because nothing about the menu itself is tested here; the
        // row is inserted through its "Insert" entry.
        popup::withMenu([&] { dialog->insetsExtrusionWidthsContextMenu(QPoint(5, 5)); }, [](QMenu*) {}, "Insert");
        // Lets queued events run before the caller reaches for the cells of the new row.
        QCoreApplication::processEvents();
    }
};

// Runs set, store and check for each case on one dialog. The form is not reset in between, so
// earlier texts stay in it, and each check therefore looks just at what its own set wrote.
TEST_F(SliceDialogStoreTest, RecordsTakeTheFormsTextsAsSpecified)
{
    Ui_slice& u = dialog->form.ui;
    struct Case {
        const char* label;
        std::function<void()> set;
        std::function<void()> check;
    };
    const auto& e = dialog->globalEntry;
    // Text that is no whole number gives 0 for a whole-number field, so "3.5" is not cut to 3, and
    // an empty text gives 0 as well. Partly checked boxes differ by target: the two debug flags
    // become 1, InfillDebug stays partly checked in the range form, and UseAdvancedInfill arrives
    // there fully checked.
    const std::vector<Case> cases = {
        {"count 3.5", [&] { u.InsetsCount->setText("3.5"); }, [&] { EXPECT_EQ(e.insetConfs[0].count, 0); }},
        {"count empty", [&] { u.InsetsCount->setText(""); }, [&] { EXPECT_EQ(e.insetConfs[0].count, 0); }},
        {"count 3", [&] { u.InsetsCount->setText("3"); }, [&] { EXPECT_EQ(e.insetConfs[0].count, 3); }},
        {"start empty", [&] { u.layerStart->setText(""); }, [&] { EXPECT_EQ(e.slicerConfs[0].sliceFrom, 0.0); }},
        {"bounds",
         [&] {
             u.layerStart->setText("1.5");
             u.layerEnd->setText("4.25");
             u.layerHeight->setText("0.15");
         },
         [&] {
             // EXPECT_EQ compares doubles exactly. Had 0.15 passed through a float on its way, it
             // would come back as about 0.150000006 and fail.
             EXPECT_EQ(e.slicerConfs[0].sliceFrom, 1.5);
             EXPECT_EQ(e.slicerConfs[0].sliceTo, 4.25);
             EXPECT_EQ(e.slicerConfs[0].sliceInc, 0.15);
         }},
        {"clean distance empty", [&] { u.polygonCleanDistance->setText(""); },
         [&] { EXPECT_EQ(e.polygonConfs[0].cleanDistance, 0.0); }},
        {"clean distance", [&] { u.polygonCleanDistance->setText("0.02"); },
         [&] { EXPECT_EQ(e.polygonConfs[0].cleanDistance, 0.02); }},
        {"partial inset debug", [&] { u.InsetsDebug->setCheckState(Qt::PartiallyChecked); },
         [&] { EXPECT_EQ(e.insetConfs[0].debug, 1); }},
        {"partial polygon debug", [&] { u.DebugPolygons->setCheckState(Qt::PartiallyChecked); },
         [&] { EXPECT_EQ(e.polygonConfs[0].debug, 1); }},
        {"polygon switches",
         [&] {
             // The two boxes get opposite states, so exchanged fields would show up.
             u.PerformPolygonsUnion->setCheckState(Qt::Checked);
             u.KeepOnlyPolygonShells->setCheckState(Qt::Unchecked);
         },
         [&] {
             // The switch is kept as 0 or 1, not as Qt's check state, in which Checked has the
             // value 2.
             EXPECT_EQ(e.polygonConfs[0].performPolygonsUnion, 1);
             EXPECT_EQ(e.polygonConfs[0].keepShellOnly, 0);
         }},
        {"partial infill debug", [&] { u.InfillDebug->setCheckState(Qt::PartiallyChecked); },
         [&] { EXPECT_EQ(e.rangeForms[0]->InfillDebug->checkState(), Qt::PartiallyChecked); }},
        {"partial advanced infill", [&] { u.UseAdvancedInfill->setCheckState(Qt::PartiallyChecked); },
         [&] { EXPECT_EQ(e.rangeForms[0]->UseAdvancedInfill->checkState(), Qt::Checked); }},
        {"cleanup 12",
         [&] {
             u.InsetsCleanupMinimumLength->setText("12");
             u.InsetsCleanupMinimumArea->setText("12");
         },
         [&] {
             // Leaves 12 in the range, so the zeros expected by the next case must come from a new
             // write.
             EXPECT_EQ(e.insetConfs[0].cleanupMinimumLength, 12);
             EXPECT_EQ(e.insetConfs[0].cleanupMinimumArea, 12);
         }},
        {"cleanup 1.2",
         [&] {
             u.InsetsCleanupMinimumLength->setText("1.2");
             u.InsetsCleanupMinimumArea->setText("1.2");
         },
         [&] {
             // "1.2" is refused as a whole number and gives 0; cutting it off would give 1.
             EXPECT_EQ(e.insetConfs[0].cleanupMinimumLength, 0);
             EXPECT_EQ(e.insetConfs[0].cleanupMinimumArea, 0);
         }},
        {"miter limit", [&] { u.offsetMiterLimit->setText("2.5"); },
         [&] { EXPECT_EQ(e.insetConfs[0].miterLimit, 2.5); }},
        {"flags",
         [&] {
             // These are members of the form and not widgets, so they are set directly.
             dialog->form.rangeProfileLoaded = true;
             dialog->form.rangeProfilePk = 42;
             dialog->form.modified = true;
         },
         [&] {
             EXPECT_TRUE(e.profileLoaded[0]);
             EXPECT_EQ(e.profilePk[0], 42u);
             EXPECT_TRUE(e.modified[0]);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The order matters: the check reads the range, which changes when store() runs and not
        // when the widget is set.
        c.set();
        store();
        c.check();
    }
    // the form's defaults are whole numbers in the labels' units
    SliceDialog fresh;
    // A second dialog is needed because the cases have overwritten the defaults of the first. The
    // owner is declared after fresh and so is destroyed before it, while fresh still exists.
    QWidget owner2;
    fresh.createWindow(&owner2);
    // A default with decimals would be stored as 0, as the "cleanup 1.2" case shows.
    EXPECT_EQ(fresh.form.ui.InsetsCleanupMinimumLength->text(), "400");
    EXPECT_EQ(fresh.form.ui.InsetsCleanupMinimumArea->text(), "2400");
}

TEST_F(SliceDialogStoreTest, EveryStoredWidgetReachesTheRangeFormAndTheOthersStay)
{
    int n = 0;
    for (const char* name : kNotStored) {
        QWidget* range = ranges(name);
        ASSERT_NE(range, nullptr) << name;
        // Numbers from 1000 up keep these texts apart from the form's, which count from "v0", so a
        // widget copied by mistake cannot end up with the same text.
        setDistinct(range, 1000 + n++);
    }
    std::vector<QString> before;
    // Read in a second pass, after all of them are set, so that a widget changed by another one's
    // signals is recorded with its final value.
    for (const char* name : kNotStored)
        before.push_back(valueOf(ranges(name)));
    n = 0;
    for (const char* name : kStored) {
        ASSERT_NE(mine(name), nullptr) << name;
        setDistinct(mine(name), n++);
    }
    // setDistinct skips radio buttons, so one button of each group is switched on here.
    dialog->form.ui.sequentialPrintingMode->setChecked(true);
    dialog->form.ui.CoolUnitmms->setChecked(true);
    store();
    // Compares with what the form holds now and not with "v" plus n, since setting one widget may
    // change another.
    for (const char* name : kStored)
        EXPECT_EQ(valueOf(ranges(name)), valueOf(mine(name))) << name;
    for (const char* name : {"continuousPrintingMode", "sequentialPrintingMode", "sequentialFilesPrintingMode",
                             "CoolUnitmms", "CoolUnitmmmin"})
        EXPECT_EQ(valueOf(ranges(name)), valueOf(mine(name))) << name;
    // The comparison above would also pass with the button off in both windows; this makes sure
    // that the choice arrived.
    EXPECT_TRUE(dialog->globalEntry.rangeForms[0]->sequentialPrintingMode->isChecked());
    for (size_t k = 0; k < std::size(kNotStored); ++k)
        EXPECT_EQ(valueOf(ranges(kNotStored[k])), before[k]) << kNotStored[k];
}

TEST_F(SliceDialogStoreTest, InsetsSchedulingAndNamesAreRebuiltOnEveryStore)
{
    auto& e = dialog->globalEntry;
    // Fills range 0 with leftovers. A store that appended, or that skipped a field with nothing to
    // write, would leave some of them behind.
    e.insetConfs[0].Name = "Old";
    e.insetConfs[0].widths.append(DAOInsetEWConfData());
    e.insetsExtruders[0].push_back(ExtruderModel());
    e.polygonConfs[0].Name = "OldPolygon";
    e.polygonConfs[0].Description = "text";
    // The store has to refill this tree in the form itself, not just copy it: both trees are
    // expected to hold 19 entries afterwards.
    dialog->form.ui.SchedulingTravel->clear();
    store();
    EXPECT_EQ(e.insetConfs[0].Name, "DetailedSlice");
    EXPECT_TRUE(e.insetConfs[0].Description.isEmpty());
    // The form's width table has no rows yet, so the old entry has to go and nothing replaces it.
    EXPECT_TRUE(e.insetConfs[0].widths.isEmpty());
    EXPECT_TRUE(e.insetsExtruders[0].empty());
    EXPECT_TRUE(e.polygonConfs[0].Name.isEmpty());
    EXPECT_TRUE(e.polygonConfs[0].Description.isEmpty());
    EXPECT_EQ(dialog->form.ui.SchedulingTravel->topLevelItemCount(), 19);
    // An ASSERT, because topLevelItem(3) is null in a shorter tree and the next lines dereference
    // it.
    ASSERT_EQ(e.rangeForms[0]->SchedulingTravel->topLevelItemCount(), 19);
    EXPECT_EQ(e.rangeForms[0]->SchedulingTravel->topLevelItem(3)->text(0), "Skirt Insets");
    EXPECT_EQ(e.rangeForms[0]->SchedulingTravel->topLevelItem(3)->type(), 1);

    insertRow();
    insertRow();
    // Just row 1 is edited, with the width in column 0 and the overlap in column 1. Row 0 stays as
    // inserted and shows the default extruder's width.
    dialog->form.ui.InsetsExtrusionWidths->item(1, 0)->setText("0.4");
    dialog->form.ui.InsetsExtrusionWidths->item(1, 1)->setText("0.05");
    // a retraction edit in an inset dialog and in a feature dialog both reach the range
    for (ExtruderDialog* d : {dialog->form.insetExtruderDialogs[1], dialog->form.extruderDialogs[0]}) {
        d->form()->RetractionDistance->setText("2.75");
        // Takes the typed distance into the dialog's stored values, as its OK would; without this
        // call the 2.75 would be no more than text in a field.
        d->setModelFromGUI();
    }
    store();
    ASSERT_EQ(e.insetConfs[0].widths.size(), 2);
    // The order is the row number counted from 0, so the second row has 1.
    EXPECT_EQ(e.insetConfs[0].widths[1].order, 1);
    EXPECT_EQ(e.insetConfs[0].widths[1].extrusionWidth, 0.4);
    EXPECT_EQ(e.insetConfs[0].widths[1].extrusionOverlap, 0.05);
    EXPECT_EQ(e.insetConfs[0].widths[0].extrusionWidth, 0.45);
    // Each row of the table brings one extruder entry, and the size is asserted because index 1 is
    // read next.
    ASSERT_EQ(e.insetsExtruders[0].size(), 2u);
    EXPECT_EQ(e.insetsExtruders[0][1].insetNumber, 1);
    // The entry has to point to the range's own form, not to the form of the dialog it was stored
    // from.
    EXPECT_EQ(e.insetsExtruders[0][1].sliceForm, e.rangeForms[0]);
    EXPECT_EQ(e.insetsExtruders[0][1].retraction.retractionDistance, 2.75);
    // The width comes from the table cell, since nothing but the retraction was typed into the
    // inset dialog.
    EXPECT_EQ(e.insetsExtruders[0][1].lineWidth, 0.4);
    // This array is indexed by the feature first, whereas the inset arrays above start with the
    // range.
    EXPECT_EQ(e.extruders[SliceMeshEntry::InfillE][0].retraction.retractionDistance, 2.75);

    // twice with no change: the same range
    const DAOInsetConfData inset = e.insetConfs[0];
    const int tree = e.rangeForms[0]->SchedulingTravel->topLevelItemCount();
    const ExtruderModel infill = e.extruders[SliceMeshEntry::InfillE][0];
    // The values to compare with were copied beforehand, not referenced, so this store cannot
    // change them along with the range.
    store();
    EXPECT_EQ(e.insetConfs[0].count, inset.count);
    EXPECT_EQ(e.insetConfs[0].widths.size(), inset.widths.size());
    EXPECT_EQ(e.rangeForms[0]->SchedulingTravel->topLevelItemCount(), tree);
    EXPECT_TRUE(e.extruders[SliceMeshEntry::InfillE][0].Equals(infill));
}

}  // namespace slicedialogstoretest
