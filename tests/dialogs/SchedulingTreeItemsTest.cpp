// The scheduling tree widgets and quick sub-dialogs as the print-order builders read them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QRadioButton>
#include <QTextEdit>
#include <QTreeWidget>

#include "dialogs/AdvancedInfillDialog.h"
#include "dialogs/ExtruderDialog.h"
#include "dialogs/QuickSliceDialog.h"
#include "dialogs/QuickSliceMeshEntry.h"
#include "dialogs/RaftDialog.h"
#include "dialogs/SchedulingTreeItems.h"
#include "slicing/SlicerConfiguration.h"
#include "slicing/gcode/GCodeExtruder.h"
#include "slicing/travel/TravelOrderConfiguration.h"
#include "support/GuiTestEnv.h"
#include "ui_quickSlice.h"
#include "ui_slice.h"
#include "support/LogCapture.h"

namespace {

// "name|order" per item, children in brackets.
std::string shape(const std::vector<SchedulingTreeItem>& items) {
    std::string out;
    for (const SchedulingTreeItem& i : items) {
        // The blank goes between siblings: a nested call starts with an empty string of its own,
        // so its first item gets none. An item A without order and with children B and C, both
        // "NA", gives "A| [B|NA C|NA]".
        out += (out.empty() ? "" : " ") + i.name + "|" + i.insetsOrder;
        if (!i.children.empty()) out += " [" + shape(i.children) + "]";
    }
    return out;
}

// The constructor appends the item to its parent, which then owns it, so the order of the calls is
// the order of the siblings. Column 0 holds the name and column 1 the order text.
QTreeWidgetItem* addItem(QTreeWidgetItem* parent, const QString& name, const QString& order,
                         int type) {
    auto* item = new QTreeWidgetItem(parent, type);
    item->setText(0, name);
    item->setText(1, order);
    return item;
}

class SchedulingTreeItemsTest : public testing::Test {
protected:
    // A member of the fixture, so the environment is ready before a test body creates its first
    // widget.
    GuiTestEnv env{"scheduling-tree-items"};
};

TEST_F(SchedulingTreeItemsTest, TextsAndShapeKeptTwoLevelsExpanded) {
    // The host dialogs own the widgets; the form objects hold pointers into them.
    QDialog quickHost, detailedHost;
    Ui_quickSlice quickForm;
    Ui_slice detailedForm;
    quickForm.setupUi(&quickHost);
    detailedForm.setupUi(&detailedHost);
    // Both forms get the same tree and must give the same text, so one expected string serves for
    // the two.
    for (QTreeWidget* tree : {quickForm.SchedulingTravel, detailedForm.SchedulingTravel}) {
        // No text is set in column 1, which is why the expected string has nothing after the bar
        // of "Merge paths".
        auto* merge = new QTreeWidgetItem(tree, 3);
        merge->setText(0, "Merge paths");
        QTreeWidgetItem* island = addItem(merge, "Sequential on each Island", "", 5);
        QTreeWidgetItem* deep =
            addItem(island, "Insets \u00e9", "Outside to Inside", 1);  // not ASCII
        addItem(island, "Infills", "NA", 2);
        addItem(merge, "Top", "NA", 2);
        auto* last = new QTreeWidgetItem(tree, 2);
        last->setText(0, "Bottom");
        last->setText(1, "NA");
        addItem(deep, "Brim Insets", "Inside to Outside", 1);  // a fourth level

        // Reading the tree also changes the widget: it expands the items on the way, as the checks
        // below show.
        const std::vector<SchedulingTreeItem> items = schedulingTreeItems(tree);
        EXPECT_EQ(shape(items),
                  "Merge paths| [Sequential on each Island| [Insets \u00e9|Outside to Inside "
                  "[Brim Insets|Inside to Outside] Infills|NA] Top|NA] Bottom|NA");
        EXPECT_TRUE(merge->isExpanded());
        EXPECT_TRUE(island->isExpanded());
        // This third-level item has a child and still stays collapsed, so the depth decides. The
        // child is nevertheless present in the result.
        EXPECT_FALSE(deep->isExpanded());
        EXPECT_TRUE(last->isExpanded());
    }
}

TEST_F(SchedulingTreeItemsTest, TheQuickDialogsDefaultTreeGivesTheNineteenPhases) {
    ensureGuiApp();
    auto dialog = std::make_unique<QuickSliceDialog>(nullptr, Qt::WindowFlags());
    // The form's default tree is already filled after this call; createDialogs is not needed to
    // read it.
    dialog->createWindow(nullptr);
    const std::vector<SchedulingTreeItem> items =
        schedulingTreeItems(dialog->globalEntry.ui->SchedulingTravel);
    EXPECT_EQ(
        shape(items),
        "Raft Insets|Inside to Outside Raft Infills|NA Brim Insets|Inside to Outside "
        "Skirt Insets|Outside to Inside Supports Bed Insets|Inside to Outside Supports Bed "
        "Infills|NA "
        "Supports Object Insets|Inside to Outside Supports Object Infills|NA Supports Bed Top "
        "Infills|NA "
        "Supports Bed Bottom Infills|NA Supports Object Top Infills|NA Supports Object Bottom "
        "Infills|NA "
        "Insets|Inside to Outside Infills|NA Top|NA Bottom|NA Top/Bottom|NA Raft Thin Infills|NA "
        "Raft Thick Infills|NA");

    SlicerConfiguration c;
    captureLog();
    // Items and sources come from the same dialog, so the names in its tree are matched against
    // the extruders of its own entry.
    SetSchedulingConfiguration(c, items, quickSchedulingSources(dialog->globalEntry));
    EXPECT_EQ(capturedLog(), "");  // every name matched
    // One phase per tree item, in the same order; the loop below relies on this when it pairs them
    // by index.
    ASSERT_EQ(c.schedulingRoot->children.size(), 19u);
    for (size_t i = 0; i < items.size(); ++i)
        EXPECT_EQ(c.schedulingRoot->children[i]->Name, items[i].name);
    // Index 3 is "Skirt Insets", after two raft items and one brim item. Its order text "Outside
    // to Inside" has become this flag.
    EXPECT_TRUE(c.schedulingRoot->children[3]->OutsideToInsidePerimeters);  // the skirt
}

TEST_F(SchedulingTreeItemsTest, TheQuickFormsExtruderFields) {
    QDialog host;
    Ui_quickSlice u;
    u.setupUi(&host);
    u.InsetsCount->setText("2.5");  // whole: reads 0
    u.DetailedPrintSpeeds->setChecked(true);
    u.SpeedUnitmms->setChecked(true);
    u.InsetSpeed->setText("40");
    u.LastInsetSpeed->setText("20");
    u.AllPrintSpeed->setText("50");
    u.ExtruderNozzleSize->setText("0.6");
    u.FilamentDiameter->setText("1.75");
    // The line break and the degree sign must come through unchanged, which the comparison with
    // the same text checks.
    u.gCodeToolChange->setPlainText("T1\nG92 E0 ; \u00b0");
    u.gCodeTool->setText("T1");
    u.FirmwareRetraction->setText("G10");
    u.hasZJerk->setChecked(true);
    u.ZJerk->setText("0.3");
    // The override is off while a speed is typed in: hasFan must be false and the number 128 is
    // read all the same.
    u.CoolingFanOverrides->setChecked(false);
    u.FanSpeed->setText("128");
    const QuickExtruderFields f = quickExtruderFields(&u);
    EXPECT_EQ(f.insetsCount, 0);
    EXPECT_TRUE(f.detailedPrintSpeeds);
    EXPECT_TRUE(f.speedUnitMmPerSecond);
    EXPECT_DOUBLE_EQ(f.insetSpeed, 40);
    EXPECT_DOUBLE_EQ(f.lastInsetSpeed, 20);
    EXPECT_DOUBLE_EQ(f.allPrintSpeed, 50);
    EXPECT_DOUBLE_EQ(f.nozzleSize, 0.6);
    EXPECT_DOUBLE_EQ(f.filamentDiameter, 1.75);
    EXPECT_EQ(f.toolChange, "T1\nG92 E0 ; \u00b0");
    EXPECT_EQ(f.tool, "T1");
    EXPECT_EQ(f.firmwareRetraction, "G10");
    EXPECT_TRUE(f.hasZJerk);
    EXPECT_DOUBLE_EQ(f.ZJerk, 0.3);
    EXPECT_FALSE(f.hasFan);
    EXPECT_EQ(f.fanSpeed, 128);

    // A whole number this time, so that three inset extruders are built from the form's speeds.
    u.InsetsCount->setText("3");
    SlicerConfiguration c;
    QuickSchedulingSources sources;
    sources.form = quickExtruderFields(&u);
    SetSchedulingConfiguration(c, {SchedulingTreeItem{"Insets", "NA", {}}}, sources);
    // The list belongs to the configuration, so the reference is good as long as c lives and its
    // phases are left alone.
    const ExtruderList& insets = *c.schedulingRoot->children.at(0)->extruders.perimetersExtruder;
    ASSERT_EQ(insets.size(), 3u);
    // Speeds in mm/s are multiplied by 60. Index 0 takes the last inset's 20, giving 1200; index 2
    // takes the inset speed of 40, giving 2400; index 1 lies halfway, at 30, giving 1800. The
    // general speed of 50 plays no part while detailed speeds are on.
    EXPECT_EQ(insets[0]->writeSpeed, 1200);
    EXPECT_EQ(insets[1]->writeSpeed, 1800);
    EXPECT_EQ(insets[2]->writeSpeed, 2400);
}

// The name is what the test compares, to tell from which dialog a model came.
ExtruderModel named(const char* name) {
    ExtruderModel m;
    m.Name = name;
    m.writeSpeed = 1234;
    return m;
}

TEST_F(SchedulingTreeItemsTest, TheQuickEntrysDialogsAsModels) {
    QuickSliceMeshEntry entry(nullptr, Qt::WindowFlags());
    entry.supportBedPillarsExtruderDialog->setModel(named("bed pillars"));
    entry.supportObjBottomExtruderDialog->setModel(named("object bottom"));
    entry.raftThinExtruderDialog->setModel(named("raft thin"));
    // The raft heights are typed into the raft dialog's fields, and the sources must return them
    // as numbers.
    entry.raftDialog->ui.ThickSliceLayerHeight->setText("0.3");
    entry.raftDialog->ui.ThinSliceLayerHeight->setText("0.15");
    for (const char* name : {"inset 0", "inset 1"}) {
        // Stands in for the per-inset dialogs: the sources must list one extruder for each, in the
        // order of this list.
        entry.insetExtruderDialogs.push_back(new ExtruderDialog());
        entry.insetExtruderDialogs.back()->setModel(named(name));
    }
    // A snapshot of the dialogs at this moment. Later changes to the entry need a new call, as the
    // loop below makes.
    QuickSchedulingSources s = quickSchedulingSources(entry);
    EXPECT_EQ(s.supportBedPillars.Name, "bed pillars");
    EXPECT_EQ(s.supportObjectBottom.Name, "object bottom");
    EXPECT_EQ(s.raftThin.Name, "raft thin");
    EXPECT_DOUBLE_EQ(s.raft.thick, 0.3);
    EXPECT_DOUBLE_EQ(s.raft.thin, 0.15);
    ASSERT_EQ(s.insetExtruders.size(), 2u);
    EXPECT_EQ(s.insetExtruders[1].Name, "inset 1");
    EXPECT_FALSE(s.advancedInfill.switchedOn);  // no dialog yet

    // two advanced entries: two extruders and no infill extruder while the box is checked
    entry.advancedInfillDialog = new AdvancedInfillDialog();
    AdvancedInfillModel advanced;
    // The two lists run in parallel, an infill and its extruder sharing an index, so they need the
    // same length.
    advanced.infillModels = {DAOInfillModel(), DAOInfillModel()};
    advanced.extruderModels = {named("entry 0"), named("entry 1")};
    entry.advancedInfillDialog->setModel(advanced);
    // Follows setModel, because it carries the model just set over to the widgets.
    entry.advancedInfillDialog->setGUIFromModel();
    const std::vector<SchedulingTreeItem> items = {SchedulingTreeItem{"Infills", "NA", {}}};
    // The entries stay the same in both passes, so the count is 2 each time and just the switch
    // differs.
    for (bool checked : {true, false}) {
        entry.ui->UseAdvancedInfill->setChecked(checked);
        s = quickSchedulingSources(entry);
        EXPECT_EQ(s.advancedInfill.switchedOn, checked);
        EXPECT_EQ(s.advancedInfill.infillCount, 2u);
        // Made anew in each pass, so the extruders chosen with the box checked cannot show up in
        // the unchecked pass.
        SlicerConfiguration c;
        SetSchedulingConfiguration(c, items, s);
        // One of the two infill pointers is set and the other null: the advanced list while the
        // box is checked, the single extruder otherwise. Code that reads them has to test for
        // null.
        const ExtruderSelection& e = c.schedulingRoot->children.at(0)->extruders;
        if (checked) {
            EXPECT_EQ(e.infillExtruder, nullptr);
            ASSERT_NE(e.advancedInfillExtruder, nullptr);
            ASSERT_EQ(e.advancedInfillExtruder->size(), 2u);
            // The second extruder keeps its place, so an index in this list matches the index of
            // the advanced entry.
            EXPECT_EQ(e.advancedInfillExtruder->at(1)->Name, "entry 1");
        } else {
            EXPECT_NE(e.infillExtruder, nullptr);
            EXPECT_EQ(e.advancedInfillExtruder, nullptr);
        }
    }
}

}  // namespace
