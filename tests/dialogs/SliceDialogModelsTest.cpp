// The detailed slicer's models on a plate of two cubes: their own configuration sets from
// the tree's menu, the selection of an instance from the tree, the sets freed with the
// plate or the model, the map a project save stores, the per-model switch and the
// cooling speed unit.
#include <gtest/gtest.h>

#include <Ogre.h>

#include <QCoreApplication>
#include <QLineEdit>
#include <QTableWidget>

#include "support/LogCapture.h"
#include "support/GuiTestEnv.h"
#include "support/LiveAllocations.h"
#include "support/PopupMenus.h"
#include "tests/dialogs/SliceDialogPlateFixture.h"
#include "slicing/SlicerProject.h"
#include "store/DAOInset.h"
#include "ui_viewerMainWindow.h"

// Drives the slice dialog on a real plate, through its tree menu and by calling its slots
// directly, then reads the result back from its sets, widgets and map. The dialog holds one global
// set, shown in the form, and a set per model keyed by its tree item; choosing a menu entry copies
// in one direction or the other between the two. The helpers here wrap that menu and read a
// material or the layers table, while the base fixture supplies the imports, item lookups and
// scripted message box answers. Blocks within a test run in order and share the plate, so later
// ones rely on the sets and ranges left by earlier ones. Boxes that were raised are cleared before
// the next block counts them.
class SliceDialogModelsTest : public SliceDialogPlateTest {
protected:
    SliceDialogModelsTest() : SliceDialogPlateTest("slicedialog-models") {}

    // The tree's menu on `item` with `entry` chosen.
    void choose(QTreeWidgetItem* item, const QString& entry)
    {
        // The item has to be current before the menu opens: the point passed below is the same for
        // each call, so it can't tell one item from another.
        tree()->setCurrentItem(item);
        popup::withMenu([this] { dialog->cfgTreeMeshContextMenu(QPoint(4, 4)); },
                        [](QMenu* menu) {
                            // The same two entries are expected on a mesh-file item, a bare model
                            // and a model with a set, so what an entry does has to be decided
                            // after it is chosen.
                            EXPECT_EQ(popup::entries(menu),
                                      QStringList({"Use Current Configuration", "Edit Configuration"}));
                        },
                        entry);
    }

    // Reads the first section only, which is enough to tell the selection material from the
    // object's own.
    static std::string materialOf(Ogre::ManualObject* object) { return object->getSections()[0]->getMaterialName(); }

    QTableWidget* layers() const { return dialog->form.ui.layerWidget; }
};

namespace {

// A cell that was never filled has a null item in Qt and reads as an empty string, so a missing
// cell fails the comparison instead of crashing the test.
std::string cellText(QTableWidget* table, int row, int column)
{
    const QTableWidgetItem* item = table->item(row, column);
    return item != nullptr ? item->text().toStdString() : std::string();
}

}  // namespace

TEST_F(SliceDialogModelsTest, TheTreeMenuGivesAModelItsOwnSetAndEditsItBack)
{
    ASSERT_NO_FATAL_FAILURE(importCubes(2));
    const std::vector<QTreeWidgetItem*> models = modelItems();
    QTreeWidgetItem* meshFile = models[0]->parent();
    ASSERT_NE(meshFile, nullptr);
    // Type 1 marks a mesh-file row; the models hang below it as children.
    ASSERT_EQ(meshFile->type(), 1);
    // Three adjoining ranges with different heights, so that a copy that drops, swaps or merges
    // ranges shows up in the checks below.
    setGlobalRanges({{0.0, 2.0, 0.2}, {2.0, 4.0, 0.1}, {4.0, 10.0, 0.3}});
    dialog->form.window->setWindowTitle("First title[*]");

    {
        SCOPED_TRACE("a mesh-file item: neither entry does anything");
        choose(meshFile, "Use Current Configuration");
        choose(meshFile, "Edit Configuration");
        EXPECT_EQ(setOf(meshFile), nullptr);
        EXPECT_TRUE(answerer.boxes.empty());
    }
    {
        SCOPED_TRACE("use on a bare model: the set unasked, blue, the title in column 1");
        choose(models[0], "Use Current Configuration");
        EXPECT_TRUE(answerer.boxes.empty());
        SliceMeshEntry* set = setOf(models[0]);
        ASSERT_NE(set, nullptr);
        ASSERT_EQ(set->rangeForms.size(), 3u);
        EXPECT_DOUBLE_EQ(set->slicerConfs[2].sliceTo, 10.0);
        EXPECT_NE(set->rangeForms[0], dialog->globalEntry.rangeForms[0]);  // objects of its own
        EXPECT_EQ(models[0]->foreground(0).color(), QColor(Qt::blue));
        EXPECT_EQ(models[0]->foreground(0).style(), Qt::SolidPattern);
        EXPECT_EQ(models[0]->text(1), "First title[*]");
        EXPECT_EQ(models[1]->text(1), "");
    }
    {
        SCOPED_TRACE("use again: the question, No keeps the first copy");
        SliceMeshEntry* first = setOf(models[0]);
        // The global height moves from 0.2 to 0.25 so the two outcomes differ: a copy made despite
        // the No would leave 0.25 in the model's set. It goes back to 0.2 at the end of the block.
        dialog->globalEntry.slicerConfs[0].sliceInc = 0.25;
        answerer.answers = {QMessageBox::No};
        choose(models[0], "Use Current Configuration");
        ASSERT_EQ(answerer.boxes.size(), 1u);
        EXPECT_EQ(answerer.boxes[0].title, "Use Configuration");
        EXPECT_EQ(answerer.boxes[0].text, "A configuration is already set on the mesh, are you sure to update it ?");
        answerer.boxes.clear();
        EXPECT_EQ(setOf(models[0]), first);
        EXPECT_DOUBLE_EQ(first->slicerConfs[0].sliceInc, 0.2);
        dialog->globalEntry.slicerConfs[0].sliceInc = 0.2;
    }
    {
        SCOPED_TRACE("edit after use: the same ranges, the title back, a row per range, range 0 shown");
        // The global set now has one range and another title, so finding three ranges and the
        // first title afterwards proves that they came from the model's set.
        setGlobalRanges({{0.0, 5.0, 0.15}});
        dialog->form.window->setWindowTitle("Other title[*]");
        choose(models[0], "Edit Configuration");
        EXPECT_TRUE(answerer.boxes.empty());
        const SliceMeshEntry& g = dialog->globalEntry;
        ASSERT_EQ(g.rangeForms.size(), 3u);
        EXPECT_DOUBLE_EQ(g.slicerConfs[1].sliceFrom, 2.0);
        EXPECT_DOUBLE_EQ(g.slicerConfs[1].sliceInc, 0.1);
        // The copy back also makes objects of its own; shared ones would let later edits in the
        // form reach into the model's stored set.
        EXPECT_NE(g.rangeForms[0], setOf(models[0])->rangeForms[0]);
        EXPECT_EQ(dialog->form.window->windowTitle(), "First title[*]");
        ASSERT_EQ(layers()->rowCount(), 3);
        // The columns are height, start, end and layer count. Row 2 is the range from 4 to 10 at
        // 0.3, so its count is (10 - 4) / 0.3 = 20.
        EXPECT_EQ(cellText(layers(), 2, 1), "4");
        EXPECT_EQ(cellText(layers(), 2, 2), "10");
        EXPECT_EQ(cellText(layers(), 2, 0), "0.3");
        EXPECT_EQ(cellText(layers(), 2, 3), "20");  // the layer count follows the bounds
        EXPECT_EQ(layers()->currentRow(), 0);
        EXPECT_EQ(dialog->form.ui.layerEnd->text(), "2");
        EXPECT_EQ(dialog->form.ui.layerHeight->text(), "0.2");
    }
    {
        SCOPED_TRACE("edit without a set: the box, nothing else");
        choose(models[1], "Edit Configuration");
        ASSERT_EQ(answerer.boxes.size(), 1u);
        EXPECT_EQ(answerer.boxes[0].title, "Edit issue");
        EXPECT_EQ(answerer.boxes[0].text,
                  "The configuration is not set for this item, use current configuration first");
        EXPECT_EQ(answerer.boxes[0].icon, QMessageBox::Critical);
        // The global set still has the three ranges edited back above, so the refused edit did not
        // empty or replace it.
        EXPECT_EQ(dialog->globalEntry.rangeForms.size(), 3u);
        answerer.boxes.clear();
    }
}

// The table follows the set it was edited back from: a row past the set would read past it.
TEST_F(SliceDialogModelsTest, EditingBackAShorterSetShortensTheLayersTable)
{
    ASSERT_NO_FATAL_FAILURE(importCubes(1));
    QTreeWidgetItem* model = modelItems()[0];
    setGlobalRanges({{0.0, 2.0, 0.2}, {2.0, 6.0, 0.2}});
    choose(model, "Use Current Configuration");
    setGlobalRanges({{0.0, 1.0, 0.2}, {1.0, 2.0, 0.2}, {2.0, 3.0, 0.2}, {3.0, 4.0, 0.2}});
    // The table is given four rows by hand to match the four global ranges; the edit back to a set
    // of two then has two rows to remove.
    layers()->setRowCount(4);
    choose(model, "Edit Configuration");
    ASSERT_EQ(dialog->globalEntry.rangeForms.size(), 2u);
    ASSERT_EQ(layers()->rowCount(), 2);

    // Row 1 is the last one the shortened set can back. The range typed in below is written to the
    // entry with the same index as the current row, so rows and ranges must stay equal in number.
    layers()->setCurrentCell(1, 0);
    dialog->form.ui.layerStart->setText("2");
    dialog->form.ui.layerEnd->setText("8");
    dialog->form.ui.layerHeight->setText("0.4");
    answerer.answers = {QMessageBox::Yes};
    dialog->setLayerRange();
    EXPECT_DOUBLE_EQ(dialog->globalEntry.slicerConfs[1].sliceTo, 8.0);
    EXPECT_DOUBLE_EQ(dialog->globalEntry.slicerConfs[1].sliceInc, 0.4);
    EXPECT_EQ(cellText(layers(), 1, 2), "8");
}

TEST_F(SliceDialogModelsTest, AModelItemSelectsItsInstanceInTheViewerOnlyInSelectMode)
{
    ASSERT_NO_FATAL_FAILURE(importCubes(2));
    const std::vector<QTreeWidgetItem*> models = modelItems();
    Ogre::ManualObject* first = dialog->itemInstances.at(models[0]);
    Ogre::ManualObject* second = dialog->itemInstances.at(models[1]);
    // Starts with no node selected, so the null checks in the next two blocks prove that the call
    // selected nothing.
    viewer->selectedNode = nullptr;
    const std::string ownFirst = viewer->objectMaterials[first];
    const std::string ownSecond = viewer->objectMaterials[second];
    // If the object already wore the selection material, the later comparisons could not tell
    // selected from unselected.
    ASSERT_NE(ownFirst, viewer->selectionMaterial);
    const QList<QTreeWidgetItem*> viewerSelection = viewer->ui->treeWidget->selectedItems();

    {
        SCOPED_TRACE("translate mode: nothing changes");
        // Mode 2 is translate and mode 1 is select; the mode is put back at the end of the block
        // because the following ones need select mode.
        viewer->selectionMode = 2;
        dialog->cfgTreeMeshChangeSelectedItem(models[0], nullptr);
        EXPECT_EQ(viewer->selectedNode, nullptr);
        EXPECT_EQ(materialOf(first), ownFirst);
        viewer->selectionMode = 1;
    }
    {
        SCOPED_TRACE("a mesh-file item: nothing changes");
        dialog->cfgTreeMeshChangeSelectedItem(models[0]->parent(), nullptr);
        EXPECT_EQ(viewer->selectedNode, nullptr);
    }
    {
        SCOPED_TRACE("two models in turn");
        dialog->cfgTreeMeshChangeSelectedItem(models[0], nullptr);
        EXPECT_EQ(viewer->selectedNode, first->getParentSceneNode());
        EXPECT_EQ(materialOf(first), viewer->selectionMaterial);
        EXPECT_TRUE(first->getParentSceneNode()->getShowBoundingBox());
        // Moving on to the second model must also undo the first: its own material returns and its
        // bounding box is hidden, so a single object stays highlighted.
        dialog->cfgTreeMeshChangeSelectedItem(models[1], models[0]);
        EXPECT_EQ(viewer->selectedNode, second->getParentSceneNode());
        EXPECT_EQ(materialOf(first), ownFirst);
        EXPECT_FALSE(first->getParentSceneNode()->getShowBoundingBox());
        EXPECT_EQ(materialOf(second), viewer->selectionMaterial);
        EXPECT_TRUE(second->getParentSceneNode()->getShowBoundingBox());
        EXPECT_EQ(viewer->ui->treeWidget->selectedItems(), viewerSelection);  // the viewer's tree untouched
        (void)ownSecond;
    }
}

TEST_F(SliceDialogModelsTest, ClearingThePlateOrRemovingAModelFreesTheirSets)
{
    // Without a working allocation count the comparisons below would mean nothing, so the test is
    // skipped rather than passed.
    if (!liveallocations::available())
        GTEST_SKIP() << "allocation count unavailable";
    // Pending events are run before each count, since Qt objects handed to deleteLater are only
    // destroyed once the event loop gets to them.
    const auto settle = settleEvents;
    {
        SCOPED_TRACE("removing one model frees its set and its key");
        // This cube stays on the plate throughout; each round adds a second one and removes it,
        // which is why one model is expected at the end.
        ASSERT_NO_FATAL_FAILURE(importCubes(1));
        int64_t setCost = 0;
        auto removeWithSet = [&] {
            QStringList files(QString::fromStdString(cube));
            viewer->onImport(&files);
            QTreeWidgetItem* model = modelItems().back();
            // The object is fetched while the model is still listed, as the removal goes through
            // its scene node and the lookup is no longer available afterwards.
            Ogre::ManualObject* object = dialog->itemInstances.at(model);
            settle();
            const int64_t before = liveallocations::count();
            choose(model, "Use Current Configuration");
            ASSERT_EQ(dialog->meshEntries.count(model), 1u);
            settle();
            // What the set costs is measured around the menu choice alone, leaving out the import
            // of the cube.
            setCost = liveallocations::count() - before;
            viewer->onDeleteHelper(object->getParentSceneNode());
            settle();
            // The item may already be destroyed here; the pointer serves only as a key to search
            // for and is not dereferenced.
            EXPECT_EQ(dialog->meshEntries.count(model), 0u);
            EXPECT_EQ(modelItems().size(), 1u);
        };
        removeWithSet();  // what the first removal fills once
        const int64_t left = liveallocations::leastLeftBehind(removeWithSet, 3);
        // a set left behind would keep what it cost
        EXPECT_GT(setCost, 1000);
        // A twentieth of the cost is allowed as noise. With a cost above 1000 the bound is at
        // least 50, far below what a whole set would leave.
        EXPECT_LT(left, setCost / 20);
    }
    {
        SCOPED_TRACE("clearing the plate with two sets frees both");
        // Removes the cube the previous block kept, so that exactly two models, and so two sets,
        // are counted below.
        viewer->clearBed();
        ASSERT_NO_FATAL_FAILURE(importCubes(2));
        settle();
        int64_t setsCost = 0;
        const int64_t left = liveallocations::leastLeftBehind(
            [&] {
                const int64_t before = liveallocations::count();
                for (QTreeWidgetItem* model : modelItems())
                    choose(model, "Use Current Configuration");
                ASSERT_EQ(dialog->meshEntries.size(), 2u);
                settle();
                setsCost = liveallocations::count() - before;
                viewer->clearBed();
                settle();
                EXPECT_TRUE(dialog->meshEntries.empty());
                // Puts two cubes back so that each round starts and ends with the same plate.
                importCubes(2);
                settle();
            },
            3);
        // the plate is the same before and after: only the two sets could stay, and a set
        // left behind would keep half of what the two cost
        EXPECT_GT(setsCost, 1000);
        EXPECT_LT(left, setsCost / 20);
    }
}

TEST_F(SliceDialogModelsTest, TheProjectMapLinksEachModelToItsSetsStoredProfile)
{
    ASSERT_NO_FATAL_FAILURE(importCubes(2));
    // the window's range with one wall: a job without any is refused before the map is read
    DAOInsetEWConfData wall;
    wall.extrusionWidth = 0.4;
    dialog->globalEntry.insetConfs[0].widths.append(wall);
    // The added wall gets its own extruder entry, borrowed from the first infill extruder, so the
    // widths and the wall extruders grow together.
    dialog->globalEntry.insetsExtruders[0].push_back(dialog->globalEntry.extruders[SliceMeshEntry::InfillE][0]);
    const std::vector<QTreeWidgetItem*> models = modelItems();
    // The values are heap-allocated keys owned by the caller, so clearing the map alone would leak
    // them.
    std::map<QTreeWidgetItem*, qulonglong*> map;
    // Also called after refused builds, because a build can stop at the second model with the
    // first one already in the map.
    auto freeMap = [&map] {
        for (auto& entry : map)
            delete entry.second;
        map.clear();
    };
    // Makes a set look freshly loaded from the stored profile pk: loaded, keyed and unmodified in
    // all its parts. Tests then spoil one condition at a time.
    auto storedAs = [this](QTreeWidgetItem* model, qulonglong pk) {
        SliceMeshEntry* set = setOf(model);
        ASSERT_NE(set, nullptr);
        std::fill(set->profileLoaded.begin(), set->profileLoaded.end(), true);
        std::fill(set->profilePk.begin(), set->profilePk.end(), pk);
        std::fill(set->modified.begin(), set->modified.end(), false);
    };
    {
        SCOPED_TRACE("all models checked: true, untouched");
        dialog->form.ui.applyCfgAllMeshes->setChecked(true);
        dialog->project = new SlicerProject;
        // The pointer is remembered to show that the early return leaves the project object in
        // place.
        SlicerProject* kept = dialog->project;
        EXPECT_TRUE(dialog->buildMapTreeWidgetItemToDetailedSliceConfiguration(map));
        EXPECT_TRUE(map.empty());
        EXPECT_EQ(dialog->project, kept);
        EXPECT_TRUE(answerer.boxes.empty());
        dialog->form.ui.applyCfgAllMeshes->setChecked(false);
    }
    {
        SCOPED_TRACE("one model without a set");
        choose(models[0], "Use Current Configuration");
        // The first model is made fully valid, so the refusal can only come from the second one
        // having no set.
        storedAs(models[0], 12);
        EXPECT_FALSE(dialog->buildMapTreeWidgetItemToDetailedSliceConfiguration(map));
        ASSERT_FALSE(answerer.boxes.empty());
        EXPECT_EQ(answerer.boxes.back().title, "Detailed Slice");
        EXPECT_EQ(answerer.boxes.back().text, "There is at least a configuration not set for a mesh, please set it before");
        answerer.boxes.clear();
        freeMap();
    }
    {
        SCOPED_TRACE("a set from a loaded profile, then edited");
        choose(models[1], "Use Current Configuration");
        storedAs(models[1], 15);
        // One modified flag among the set's parts is enough to refuse, even though the profile key
        // is still known.
        setOf(models[1])->modified[0] = true;
        EXPECT_FALSE(dialog->buildMapTreeWidgetItemToDetailedSliceConfiguration(map));
        ASSERT_FALSE(answerer.boxes.empty());
        EXPECT_EQ(answerer.boxes.back().text,
                  "There is at least a configuration not saved for a mesh or modified, please save it before");
        answerer.boxes.clear();
        freeMap();
    }
    {
        SCOPED_TRACE("profiles 12 and 15: two entries under the viewer's items");
        // Marking the set as stored again also clears the modified flag raised in the block above.
        storedAs(models[1], 15);
        LogCapture out;
        ASSERT_TRUE(dialog->buildMapTreeWidgetItemToDetailedSliceConfiguration(map));
        const std::string log = out.text();
        EXPECT_TRUE(answerer.boxes.empty());
        ASSERT_EQ(map.size(), 2u);
        // The keys are the items of the viewer's tree, not of the dialog's: the dialog item leads
        // to its object, and the object to the viewer's item.
        QTreeWidgetItem* first = viewer->objectTreeItems.at(dialog->itemInstances.at(models[0]));
        QTreeWidgetItem* second = viewer->objectTreeItems.at(dialog->itemInstances.at(models[1]));
        ASSERT_EQ(map.count(first), 1u);
        ASSERT_EQ(map.count(second), 1u);
        EXPECT_EQ(*map[first], 12u);
        EXPECT_EQ(*map[second], 15u);
        size_t lines = 0;
        // Counts the log lines by their marker, restarting one character past each hit; two models
        // should log two keys.
        for (size_t at = log.find(" Pk = "); at != std::string::npos; at = log.find(" Pk = ", at + 1))
            ++lines;
        EXPECT_EQ(lines, 2u);
        freeMap();
    }
    {
        SCOPED_TRACE("a model the viewer's tree has lost: false, no null key");
        Ogre::ManualObject* object = dialog->itemInstances.at(models[1]);
        QTreeWidgetItem* viewerItem = viewer->objectTreeItems.at(object);
        // Only the viewer's lookup entry is dropped; the model, its object and its valid set
        // remain. The build therefore fails on the missing item alone, and must not file the key
        // under null. The entry is put back below.
        viewer->objectTreeItems.erase(object);
        EXPECT_FALSE(dialog->buildMapTreeWidgetItemToDetailedSliceConfiguration(map));
        EXPECT_EQ(map.count(nullptr), 0u);
        ASSERT_FALSE(answerer.boxes.empty());
        EXPECT_EQ(answerer.boxes.back().text, "There is at least a configuration not set for a mesh, please set it before");
        answerer.boxes.clear();
        viewer->objectTreeItems[object] = viewerItem;
        freeMap();
    }
}

TEST_F(SliceDialogModelsTest, TheSwitchLocksTheTreeAndTheUnitConvertsTheTwoMinimumSpeeds)
{
    ASSERT_NO_FATAL_FAILURE(importCubes(1));
    Ui_slice& u = dialog->form.ui;
    {
        SCOPED_TRACE("the per-model switch");
        u.applyCfgAllMeshes->setChecked(false);
        tree()->setCurrentItem(modelItems()[0]);
        // Something has to be selected first, otherwise the empty selection checked after the
        // switch would prove nothing.
        modelItems()[0]->setSelected(true);
        u.applyCfgAllMeshes->setChecked(true);
        EXPECT_FALSE(tree()->isEnabled());
        EXPECT_TRUE(tree()->selectedItems().isEmpty());
        u.applyCfgAllMeshes->setChecked(false);
        EXPECT_TRUE(tree()->isEnabled());
        // Unlocking the tree does not bring the old selection back.
        EXPECT_TRUE(tree()->selectedItems().isEmpty());
    }
    struct Case {
        const char* name;
        QString before;
        int state;  // of the conversion; -1: through both radio buttons in turn
        QString after;
    };
    // State 0 divides by 60 and a state other than 0 multiplies: 12.5 * 60 = 750. Results keep six
    // significant digits, so 7 / 60 becomes 0.116667 and 0.116667 * 60 gives 7.00002 rather than
    // 7. Text that isn't a number counts as 0.
    const Case cases[] = {
        {"to mm/min", "12.5", 2, "750"},
        {"back to mm/s", "750", 0, "12.5"},
        {"six digits", "7", 0, "0.116667"},
        {"six digits back", "0.116667", 2, "7.00002"},
        {"empty", "", 2, "0"},
        {"not a number", "abc", 0, "0"},
        {"state 1 multiplies", "2", 1, "120"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        u.CoolingMinimumXYMoveSpeed->setText(c.before);
        u.CoolingMinimumPrintSpeed->setText(c.before);
        // The maximum speed is the control value: it must stay at 33 whichever way the two minimum
        // speeds are converted.
        u.CoolingMaximumSpeed->setText("33");
        dialog->onSliceCoolingChangeSpeedUnit(c.state);
        EXPECT_EQ(u.CoolingMinimumXYMoveSpeed->text(), c.after);
        EXPECT_EQ(u.CoolingMinimumPrintSpeed->text(), c.after);
        EXPECT_EQ(u.CoolingMaximumSpeed->text(), "33");
    }
    {
        SCOPED_TRACE("one switch of the buttons converts once");
        // The mm/s button is set before the text is typed, so a conversion caused by this step
        // can't alter the starting value.
        u.CoolUnitmms->setChecked(true);
        u.CoolingMinimumXYMoveSpeed->setText("12.5");
        // Checking one button unchecks the other, so both change state. Converting on each change
        // would turn 12.5 into 45000, or back into 12.5, instead of 750.
        u.CoolUnitmmmin->setChecked(true);
        EXPECT_EQ(u.CoolingMinimumXYMoveSpeed->text(), "750");
        u.CoolUnitmms->setChecked(true);
        EXPECT_EQ(u.CoolingMinimumXYMoveSpeed->text(), "12.5");
    }
}
