// Loading a layer range into the detailed slicer's form, copying ranges and refreshing them.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLineEdit>
#include <QTableWidget>

#include "dialogs/ExtruderDialog.h"
#include "dialogs/InfillDialog.h"
#include "dialogs/SliceDialog.h"
#include "dialogs/SliceDialogWindowFixture.h"
#include "support/GuiTestEnv.h"
#include "ui_slice.h"

namespace slicedialogloadtest {

class SliceDialogLoadTest : public SliceDialogWindowFixture {
protected:
    void SetUp() override
    {
        SliceDialogWindowFixture::SetUp();
        dialog->createDialogs();
        ranges(3);
    }
    void TearDown() override
    {
        if (dialog != nullptr)
            dialog->setModified(false);
        SliceDialogWindowFixture::TearDown();
    }
    void ranges(int n)
    {
        dialog->resizeLayerRanges(&e(), n);
        dialog->allocateLayerRanges(&e(), 1, n);
        QTableWidget* table = u().layerWidget;
        table->setRowCount(n);
        for (int r = 0; r < n; ++r) {
            const QString cells[5] = {"0.2", QString::number(r), QString::number(r + 1), "5", "Range"};
            for (int c = 0; c < 5; ++c)
                table->setItem(r, c, new QTableWidgetItem(cells[c]));
        }
    }
    SliceMeshEntry& e() { return dialog->globalEntry; }
    Ui_slice& u() { return dialog->form.ui; }
    void threeInsets(int i)
    {
        e().insetConfs[size_t(i)].widths.clear();
        const double widths[3][2] = {{0.45, 0.05}, {0.45, 0.05}, {0.4, 0}};
        e().insetsExtruders[size_t(i)].clear();
        for (int r = 0; r < 3; ++r) {
            DAOInsetEWConfData entry;
            entry.order = r;
            entry.extrusionWidth = widths[r][0];
            entry.extrusionOverlap = widths[r][1];
            e().insetConfs[size_t(i)].widths.append(entry);
            ExtruderModel model;
            model.lineWidth = widths[r][0];
            model.retraction.retractionDistance = 1.0 + r;
            e().insetsExtruders[size_t(i)].push_back(model);
        }
    }
    void load(int i) { e().loadLayerRangeToUI(i, dialog.get()); }
};

TEST_F(SliceDialogLoadTest, InsetEntriesBecomeRowsAndDialogsTitledByTheirNumber)
{
    threeInsets(1);
    load(1);
    QTableWidget* table = u().InsetsExtrusionWidths;
    ASSERT_EQ(table->rowCount(), 3);
    EXPECT_EQ(table->item(0, 0)->text(), "0.45");
    EXPECT_EQ(table->item(0, 1)->text(), "0.05");
    EXPECT_EQ(table->item(2, 1)->text(), "0");
    EXPECT_EQ(u().InsetsXYShellThickness->text(), "1.2");
    ASSERT_EQ(dialog->form.insetExtruderDialogs.size(), 3u);
    for (int k = 0; k < 3; ++k) {
        ExtruderDialog* d = dialog->form.insetExtruderDialogs[size_t(k)];
        EXPECT_EQ(d->windowTitle(), "Extruder Configuration: Inset @ " + QString::number(k));
        EXPECT_EQ(d->widthCell, table->item(k, 0));
        EXPECT_EQ(d->row, k);
        EXPECT_EQ(d->parent(), dialog->form.window);
        EXPECT_EQ(d->getModel().retraction.retractionDistance, 1.0 + k);
    }
    load(2);
    EXPECT_EQ(table->rowCount(), 0);
    EXPECT_EQ(u().InsetsXYShellThickness->text(), "0");
    EXPECT_TRUE(dialog->form.insetExtruderDialogs.empty());
}

TEST_F(SliceDialogLoadTest, LoadsKeepThePrintModeAndReadDebugStates)
{
    u().sequentialPrintingMode->setChecked(true);
    u().InsetsDebug->setCheckState(Qt::PartiallyChecked);
    e().storeLayerRangeFromUI(dialog->form.window, dialog->form, 0);
    u().continuousPrintingMode->setChecked(true);
    u().InsetsDebug->setCheckState(Qt::Unchecked);
    load(0);
    EXPECT_TRUE(u().continuousPrintingMode->isChecked());
    EXPECT_EQ(u().InsetsDebug->checkState(), Qt::Checked);
    e().insetConfs[0].debug = 0;
    load(0);
    EXPECT_EQ(u().InsetsDebug->checkState(), Qt::Unchecked);
}

TEST_F(SliceDialogLoadTest, LoadsWriteNoSlotsValuesOverTheRange)
{
    // range 0 in vase mode, range 1 not with its own density
    u().VaseMode->setCheckState(Qt::Checked);
    e().storeLayerRangeFromUI(dialog->form.window, dialog->form, 0);
    u().VaseMode->setCheckState(Qt::Unchecked);
    e().storeLayerRangeFromUI(dialog->form.window, dialog->form, 1);
    e().rangeForms[1]->InfillDensity->setText("30");
    e().rangeForms[1]->InfillInfillType->setCurrentIndex(2);
    dialog->setModified(false);
    for (int k = 0; k < 3; ++k)
        e().modified[size_t(k)] = false;
    load(0);
    load(1);
    EXPECT_EQ(u().InfillDensity->text(), "30");
    EXPECT_EQ(u().InfillInfillType->currentIndex(), 2);
    EXPECT_FALSE(dialog->form.modified);
    for (int k = 0; k < 3; ++k)
        EXPECT_FALSE(e().modified[size_t(k)]) << k;
}

TEST_F(SliceDialogLoadTest, EditSliceShowsTheRowsBoundsAndKeepsOtherRangesFlags)
{
    e().slicerConfs[1].sliceFrom = 7;
    e().modified[0] = true;
    e().modified[1] = false;
    u().layerWidget->setCurrentCell(1, 0);
    dialog->onEditSlice();
    EXPECT_EQ(u().layerStart->text(), "1");
    EXPECT_EQ(u().layerEnd->text(), "2");
    EXPECT_EQ(u().layerHeight->text(), "0.2");
    EXPECT_FALSE(dialog->form.modified);
    EXPECT_TRUE(e().modified[0]);
    // destroying the dialog asks, as a range is unsaved
    ModalAnswerer answerer({QMessageBox::No});
    dialog.reset();
    ASSERT_EQ(answerer.boxes.size(), 1u);
    EXPECT_EQ(answerer.boxes[0].text, "Do you want to save the modified profile ?");
}

TEST_F(SliceDialogLoadTest, StoreAllRangesGivesEachItsRowsBoundsAndEndsOnTheLast)
{
    ModalAnswerer answerer;
    dialog->storeAllLayerRanges();
    EXPECT_TRUE(answerer.boxes.empty());  // contiguous rows: the quiet check says nothing
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(e().slicerConfs[size_t(r)].sliceFrom, r) << r;
        EXPECT_EQ(e().slicerConfs[size_t(r)].sliceTo, r + 1) << r;
        EXPECT_DOUBLE_EQ(e().slicerConfs[size_t(r)].sliceInc, 0.2) << r;
    }
    EXPECT_EQ(u().layerWidget->currentRow(), 2);
    EXPECT_EQ(u().layerStart->text(), "2");
}

TEST_F(SliceDialogLoadTest, StoreAllRangesChecksTheLayersTableAndSkipsRowsWithoutARange)
{
    u().layerWidget->item(1, 1)->setText("0.8");
    {
        ModalAnswerer answerer;
        dialog->storeAllLayerRanges();
        ASSERT_EQ(answerer.boxes.size(), 1u);
        EXPECT_EQ(answerer.boxes[0].title, "Interval");
        EXPECT_EQ(answerer.boxes[0].text, "Incorrect interval for From@1 < To@0, please correct the highlighted row.");
    }
    // a fourth row over three ranges: the three are stored, the row is passed over
    u().layerWidget->item(1, 1)->setText("1");
    QTableWidget* table = u().layerWidget;
    table->setRowCount(4);
    const QString cells[5] = {"0.2", "3", "4", "5", "Range"};
    for (int c = 0; c < 5; ++c)
        table->setItem(3, c, new QTableWidgetItem(cells[c]));
    ModalAnswerer answerer;
    dialog->storeAllLayerRanges();
    EXPECT_TRUE(answerer.boxes.empty());
    ASSERT_EQ(e().slicerConfs.size(), 3u);
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ(e().slicerConfs[size_t(r)].sliceTo, r + 1) << r;
}

TEST_F(SliceDialogLoadTest, RepeatedLoadsLeaveNoInsetDialogsBehind)
{
    threeInsets(1);
    const auto live = [&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return dialog->form.window->findChildren<ExtruderDialog*>().size();
    };
    load(1);
    const int after = live();
    for (int n = 0; n < 20; ++n)
        load(1);
    EXPECT_EQ(live(), after);
}

TEST_F(SliceDialogLoadTest, CopiesCarryRetractionAndMakeNewObjects)
{
    threeInsets(1);
    e().extruders[SliceMeshEntry::InfillE][1].retraction.retractionDistance = 3.5;
    e().rangeForms[1]->sequentialPrintingMode->setChecked(true);
    SliceMeshEntry target(nullptr, Qt::WindowFlags());
    dialog->resizeLayerRanges(&target, 5);
    dialog->allocateLayerRanges(&target, 0, 5);
    dialog->copyMeshEntry(&e(), &target);
    ASSERT_EQ(target.rangeForms.size(), 3u);
    EXPECT_EQ(target.extruders[SliceMeshEntry::InfillE][1].retraction.retractionDistance, 3.5);
    ASSERT_EQ(target.insetsExtruders[1].size(), 3u);
    EXPECT_EQ(target.insetsExtruders[1][2].retraction.retractionDistance, 3.0);
    EXPECT_EQ(target.insetsExtruders[1][2].sliceForm, nullptr);
    EXPECT_EQ(target.insetConfs[1].widths.size(), 3);
    EXPECT_TRUE(target.rangeForms[1]->sequentialPrintingMode->isChecked());
    EXPECT_NE(target.rangeForms[1], e().rangeForms[1]);
    EXPECT_EQ(target.rangeForms[1]->SchedulingTravel->topLevelItemCount(), 19);
    dialog->deleteLayerRangeDialogs(&target);
}

// The layers table's cells go through the split dialog's recomputation.
TEST_F(SliceDialogLoadTest, AnEditedToCellSetsTheLayersAndSnapsToTheLayerHeight)
{
    u().layerWidget->item(0, 2)->setText("1.1");
    EXPECT_EQ(u().layerWidget->item(0, 3)->text(), "6");
    EXPECT_EQ(u().layerWidget->item(0, 2)->text(), "1.2");
}

}  // namespace slicedialogloadtest
