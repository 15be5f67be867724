// The quick slicer's Slice side without a plate: the form read into the job values and the
// configurations of both roads, the checks and their boxes.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTreeWidget>

#include "dialogs/QuickSliceDialog.h"
#include "dialogs/QuickSliceTestTools.h"
#include "slicing/SlicerConfiguration.h"
#include "slicing/SlicerProject.h"
#include "slicing/SlicerProjectInstance.h"
#include "slicing/SlicerProjectMesh.h"
#include "slicing/infill/InfillFactory.h"
#include "support/GuiTestEnv.h"
#include "ui_quickSlice.h"

namespace {

// Reads the quick slicer's form on a dialog that has no plate behind it. A test changes widgets of
// the global form or of the entries per instance, runs allMeshes() or perMesh(), and then looks at
// dialog->jobValues, at jobSettings and at the configurations hung on the instances. The project
// starts empty; buildPlate fills it together with the mesh tree and the entry map, which must
// agree for the per-mesh road to get through. SetUp has to run before anything else, since ui
// points into the dialog it makes.
class QuickSliceReadingTest : public testing::Test {
protected:
    static void SetUpTestSuite() { ensureGuiApp(); }
    void SetUp() override
    {
        dialog = makeQuickSliceDialog();
        ui = dialog->globalEntry.ui;
        // A print mode has to be checked, because either road stops with a box when none is.
        ui->continuousPrintingMode->setChecked(true);
        fillAsFirstOpening(*dialog);
    }
    void TearDown() override
    {
        // The configurations are released while the project still lists the meshes that lead to
        // them. The list is cleared after the deletes because the project outlives this call when
        // a test rebuilds its plate.
        project.releaseConfigurations();
        for (SlicerProjectMesh* mesh : project.meshes)
            delete mesh;
        project.meshes.clear();
        dialog->setModified(false);
        dialog.reset();
    }

    // `instances` per mesh, one mesh item and its instance items in the tree per mesh, up to
    // `items` instance items in all (fewer: the tree is short); each instance item gets an
    // entry of its own unless `withoutEntry` names its index.
    void buildPlate(const std::vector<int>& instances, int items = 1 << 20, int withoutEntry = -1)
    {
        // Counts instances over the whole plate, also those that get no item, so `items` and
        // `withoutEntry` are plate-wide. With {2, 1} and withoutEntry 1, the second instance of
        // the first mesh lacks its entry; with items 2, the third instance gets no item although
        // its mesh has one.
        int made = 0;
        for (size_t m = 0; m < instances.size(); ++m) {
            auto* mesh = new SlicerProjectMesh();
            // The item type tells the levels apart: 1 for a mesh, 2 for an instance.
            auto* meshItem = new QTreeWidgetItem(dialog->cfgTreeMeshes, 1);
            for (int i = 0; i < instances[m]; ++i) {
                auto* instance = new SlicerProjectInstance();
                instance->owner = mesh;
                mesh->instances.push_back(instance);
                if (made < items) {
                    auto* item = new QTreeWidgetItem(meshItem, 2);
                    QuickSliceMeshEntry* entry = nullptr;
                    if (made != withoutEntry) {
                        entry = new QuickSliceMeshEntry(nullptr, Qt::WindowFlags());
                        // The entry starts out with the values of the global form, so a test needs
                        // to set only the fields it is about.
                        dialog->copyMeshEntry(&dialog->globalEntry, entry);
                        entries.push_back(entry);
                    }
                    // A withheld entry is stored as null, so the item is in the map but has
                    // nothing to read. That is a different gap from an instance with no item at
                    // all.
                    dialog->meshEntries[item] = entry;
                }
                ++made;
            }
            project.meshes.push_back(mesh);
        }
    }

    bool allMeshes()
    {
        // The flag is turned round, so true means the form was read. The results stay in the
        // dialog, the job settings and the project.
        bool error = false;
        dialog->SetSlicerProjectFromQuickSliceDialog(dialog->globalEntry, project, jobSettings, error);
        return !error;
    }
    bool perMesh()
    {
        // No entry is passed here: the road finds one for each instance through the tree and
        // dialog->meshEntries.
        bool error = false;
        dialog->SetSlicerProjectFromQuickSliceDialogWithMeshes(project, jobSettings, error);
        return !error;
    }
    void noPrintMode()
    {
        for (QRadioButton* b : {ui->continuousPrintingMode, ui->sequentialPrintingMode,
                                ui->sequentialFilesPrintingMode}) {
            // Qt does not let the checked button of an auto-exclusive group be unchecked, so the
            // exclusivity has to go before setChecked(false) can work.
            b->setAutoExclusive(false);
            b->setChecked(false);
        }
    }
    std::vector<SlicerProjectInstance*> instances() const
    {
        // Goes mesh by mesh, the order in which buildPlate makes the instances. After
        // buildPlate({2, 1}), index 2 is the only instance of the second mesh.
        std::vector<SlicerProjectInstance*> all;
        for (SlicerProjectMesh* mesh : project.meshes)
            all.insert(all.end(), mesh->instances.begin(), mesh->instances.end());
        return all;
    }

    std::unique_ptr<QuickSliceDialog> dialog;
    // Belongs to the dialog's global entry and is valid only until the dialog is reset; SetUp
    // fetches it again.
    Ui_quickSlice* ui = nullptr;
    SlicerProject project;
    InfillFactory jobSettings;
    std::vector<QuickSliceMeshEntry*> entries;  // the dialog owns them
};

}  // namespace

TEST_F(QuickSliceReadingTest, JobValuesFollowTheirUnitsAndTypes)
{
    // `expect` takes the values as a parameter because it runs twice for each case: on what the
    // dialog holds and on what is read back from the job settings.
    struct Case {
        const char* what;
        std::function<void()> set;
        std::function<void(const QuickFormJobValues&)> expect;
    };
    // The cases share one dialog, so what an earlier case typed or checked is still there for the
    // later ones. The fan speed is read as a whole number: "127.9" gives 0, not 127.
    const std::vector<Case> cases = {
        {"last inset speed in mm/s",
         [&] {
             // Job speeds are kept per minute: 20 mm/s times 60 gives 1200.
             ui->SpeedUnitmms->setChecked(true);
             ui->LastInsetSpeed->setText("20");
         },
         [](const QuickFormJobValues& v) { EXPECT_DOUBLE_EQ(v.lastInsetPrintSpeed, 1200.0); }},
        {"first-layer speeds in mm/s",
         [&] {
             ui->FSpeedUnitmms->setChecked(true);
             // Six different numbers, so that two fields exchanged in the reading would show.
             // Times 60 they run from 600 to 900.
             ui->FirstLayerAllPrintSpeed->setText("10");
             ui->FirstLayerInsetPrintSpeed->setText("11");
             ui->FirstLayerLastInsetPrintSpeed->setText("12");
             ui->FirstLayerInfillPrintSpeed->setText("13");
             ui->FirstLayerTopPrintSpeed->setText("14");
             ui->FirstLayerBottomPrintSpeed->setText("15");
         },
         [](const QuickFormJobValues& v) {
             const FirstLayerSettings& l = v.firstLayer;
             EXPECT_DOUBLE_EQ(l.allPrintSpeed, 600.0);
             EXPECT_DOUBLE_EQ(l.insetPrintSpeed, 660.0);
             EXPECT_DOUBLE_EQ(l.lastInsetPrintSpeed, 720.0);
             EXPECT_DOUBLE_EQ(l.infillPrintSpeed, 780.0);
             EXPECT_DOUBLE_EQ(l.topPrintSpeed, 840.0);
             EXPECT_DOUBLE_EQ(l.bottomPrintSpeed, 900.0);
         }},
        {"a whole fan speed", [&] { ui->FirstLayerFanSpeed->setText("128"); },
         [](const QuickFormJobValues& v) { EXPECT_DOUBLE_EQ(v.firstLayer.fanSpeed, 128.0); }},
        {"a decimal fan speed reads 0", [&] { ui->FirstLayerFanSpeed->setText("127.9"); },
         [](const QuickFormJobValues& v) { EXPECT_DOUBLE_EQ(v.firstLayer.fanSpeed, 0.0); }},
        {"one speed for all without detailed speeds",
         [&] { ui->FirstLayerDetailedPrintSpeeds->setChecked(false); },
         [](const QuickFormJobValues& v) { EXPECT_TRUE(v.firstLayer.enableAllPrintSpeed); }},
        {"detailed speeds", [&] { ui->FirstLayerDetailedPrintSpeeds->setChecked(true); },
         [](const QuickFormJobValues& v) { EXPECT_FALSE(v.firstLayer.enableAllPrintSpeed); }},
        {"origins as typed",
         [&] {
             ui->OriginX->setText("1.5");
             ui->OriginY->setText("-2");
             ui->OriginZ->setText("0.25");
         },
         [](const QuickFormJobValues& v) {
             EXPECT_DOUBLE_EQ(v.homeOffsetX, 1.5);
             EXPECT_DOUBLE_EQ(v.homeOffsetY, -2.0);
             EXPECT_DOUBLE_EQ(v.homeOffsetZ, 0.25);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.set();
        // The project has no mesh here; the job values are read all the same.
        ASSERT_TRUE(allMeshes());
        c.expect(dialog->jobValues.form);
        // the job settings hold the same under their profile names
        QuickJobValues stored;
        stored.readFrom(jobSettings);
        c.expect(stored.form);
    }
}

// Both sequential modes print part after part: each keeps the head's clearances as typed
// (the files of mode 2 lost them, and their later files rose only a millimetre above the
// finished parts).
TEST_F(QuickSliceReadingTest, BothSequentialModesTakeBothClearances) {
    ui->sequentialPrintingHeightClearance->setText("3.5");
    ui->sequentialPrintingClearance->setText("12");
    for (QRadioButton* button : {ui->sequentialPrintingMode, ui->sequentialFilesPrintingMode}) {
        SCOPED_TRACE(button->objectName().toStdString());
        button->setChecked(true);
        ASSERT_TRUE(allMeshes());
        // The job value is 1 for sequentialPrintingMode and 2 for sequentialFilesPrintingMode. The
        // clearances were typed once, before the loop, and must come through both readings.
        EXPECT_EQ(dialog->jobValues.mode.printMode, button == ui->sequentialPrintingMode ? 1u : 2u);
        EXPECT_DOUBLE_EQ(dialog->jobValues.mode.heightClearance, 3.5);
        EXPECT_DOUBLE_EQ(dialog->jobValues.mode.clearance, 12.0);
    }
}

TEST_F(QuickSliceReadingTest, NoPrintModeStopsEitherRoadWithItsBox)
{
    // One instance with an entry, so that the per-mesh road fails on the mode and not on a missing
    // entry.
    buildPlate({1});
    noPrintMode();
    ModalAnswerer answerer;
    EXPECT_FALSE(allMeshes());
    EXPECT_FALSE(perMesh());
    // One box for each road in the order of the calls; the title tells which road stopped.
    ASSERT_EQ(answerer.boxes.size(), 2u);
    EXPECT_EQ(answerer.boxes[0].title, "SetSlicerProjectFromQuickSliceDialog");
    EXPECT_EQ(answerer.boxes[1].title, "SetSlicerProjectFromQuickSliceDialogWithMeshes");
    for (const ModalAnswerer::Box& box : answerer.boxes) {
        EXPECT_EQ(box.text, "Problem with PrintMode");
        EXPECT_EQ(box.icon, QMessageBox::Critical);
    }
    EXPECT_TRUE(instances()[0]->configurations.empty());
}

TEST_F(QuickSliceReadingTest, AllMeshesGiveOneConfigurationPerInstance)
{
    buildPlate({2, 2});
    // With the advanced table off, the widths come from the nozzle size and the count: 0.45 mm
    // gives 450, three times.
    ui->UseAdvancedInsets->setChecked(false);
    ui->ExtruderNozzleSize->setText("0.45");
    ui->InsetsCount->setText("3");
    // The second run must replace the configuration of the first; if it were added, the list would
    // hold two.
    for (int run = 0; run < 2; ++run) {
        ASSERT_TRUE(allMeshes());
        for (SlicerProjectInstance* instance : instances()) {
            ASSERT_EQ(instance->configurations.size(), 1u) << run;
            EXPECT_EQ(instance->configurations[0]->insetExtrusionWidths,
                      std::vector<int32_t>(3, 450));
        }
    }
}

TEST_F(QuickSliceReadingTest, PerMeshTakesTheLastEntrysOriginAndNeverTheInsetTable)
{
    buildPlate({1, 1, 1});
    ASSERT_EQ(entries.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        // The job has a single origin while the entries hold 1, 2 and 3. The last entry read wins,
        // so 3 is expected.
        entries[i]->ui->OriginX->setText(QString::number(i + 1));
        // Checked on purpose: the per-mesh road must still give advancedInset false, with plain
        // widths of 400 from the 0.4 mm nozzle.
        entries[i]->ui->UseAdvancedInsets->setChecked(true);
        entries[i]->ui->ExtruderNozzleSize->setText("0.4");
        entries[i]->ui->InsetsCount->setText("2");
    }
    ASSERT_TRUE(perMesh());
    EXPECT_DOUBLE_EQ(dialog->jobValues.form.homeOffsetX, 3.0);
    QuickJobValues stored;
    stored.readFrom(jobSettings);
    EXPECT_DOUBLE_EQ(stored.form.homeOffsetX, 3.0);
    for (SlicerProjectInstance* instance : instances()) {
        ASSERT_EQ(instance->configurations.size(), 1u);
        EXPECT_FALSE(instance->configurations[0]->advancedInset);
        EXPECT_EQ(instance->configurations[0]->insetExtrusionWidths, std::vector<int32_t>(2, 400));
    }
}

TEST_F(QuickSliceReadingTest, AnInstanceWithoutEntryStopsThePerMeshRoad)
{
    struct Case {
        const char* what;
        int items;
        int withoutEntry;
    };
    // the short tree: the third instance has no item at all and must not keep its old list
    const Case cases[] = {{"an item without entry", 3, 1}, {"a tree shorter than the plate", 2, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Called by hand to give each case a new dialog and an empty project; otherwise the second
        // plate would be added to the first.
        TearDown();
        SetUp();
        // These pointers belonged to the dialog just destroyed.
        entries.clear();
        buildPlate({2, 1}, c.items, c.withoutEntry);
        ModalAnswerer answerer;
        // In the first case the road stops at index 1, before it reaches index 2. In the second,
        // index 2 is itself the instance without an item.
        EXPECT_FALSE(perMesh());
        ASSERT_EQ(answerer.boxes.size(), 1u);
        EXPECT_EQ(answerer.boxes[0].title, "QuickSlice");
        EXPECT_EQ(answerer.boxes[0].text,
                  "There is at least a configuration not set for a mesh, please set it before re-slicing");
        EXPECT_EQ(answerer.boxes[0].icon, QMessageBox::Critical);
        // the instances after the stop got nothing
        EXPECT_TRUE(instances()[2]->configurations.empty());
    }
}

TEST_F(QuickSliceReadingTest, SupportWarningsAskAndErrorsStop)
{
    // `answers` are for the boxes in the order they come up, `goesOn` is the expected result of
    // the reading, and `boxes` lists the expected icons in order.
    struct Case {
        const char* what;
        bool warn;
        bool fail;
        std::vector<QMessageBox::StandardButton> answers;
        bool goesOn;
        std::vector<QMessageBox::Icon> boxes;
    };
    const Case cases[] = {
        {"warning cancelled", true, false, {QMessageBox::Cancel}, false, {QMessageBox::Warning}},
        {"warning accepted", true, false, {QMessageBox::Ok}, true, {QMessageBox::Warning}},
        {"warning accepted, then an error", true, true, {QMessageBox::Ok}, false,
         {QMessageBox::Warning, QMessageBox::Critical}},
        {"an error alone", false, true, {}, false, {QMessageBox::Critical}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All the support boxes are set again in each round, as the dialog is shared. Bed supports
        // checked while support generation is off is what brings up the warning.
        ui->SupportGenerateSupports->setChecked(false);
        ui->SupportGenerateBedSupports->setChecked(c.warn);
        ui->SupportGenerateObjectSupports->setChecked(false);
        ui->SupportUserFiltering->setChecked(false);
        ui->SupportUserGeneration->setChecked(false);
        // "steep" is not a number, which makes the critical box. The warning comes before it, so
        // cancelling there ends the reading with one box.
        ui->overhangsAngle->setText(c.fail ? "steep" : "45");
        ModalAnswerer answerer(c.answers);
        EXPECT_EQ(allMeshes(), c.goesOn);
        // Must hold before the loop, which indexes the shown boxes by the expected ones.
        ASSERT_EQ(answerer.boxes.size(), c.boxes.size());
        for (size_t i = 0; i < c.boxes.size(); ++i) {
            EXPECT_EQ(answerer.boxes[i].title, "QuickSlice");
            EXPECT_EQ(answerer.boxes[i].icon, c.boxes[i]);
        }
    }
}
