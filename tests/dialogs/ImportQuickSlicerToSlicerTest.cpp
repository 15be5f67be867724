// A quick profile imported into chosen layer ranges of the detailed slicer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QCoreApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include "dialogs/ImportQuickSlicerToSlicer.h"
#include "dialogs/QuickSliceDialog.h"
#include "dialogs/SliceDialog.h"
#include "support/GuiTestEnv.h"
#include "support/ProjectWindowTest.h"
#include "ui_quickSlice.h"
#include "ui_slice.h"
#include "viewer/OgreViewer.h"

namespace importquicktest {

class ImportQuickSlicerToSlicerTest : public ProjectWindowTest {
protected:
    ImportQuickSlicerToSlicerTest() : ProjectWindowTest("importquick") {}
    // Runs even after a failed ASSERT in the test body, so the null that ASSERT_NE(slice, nullptr)
    // guards against can also turn up here.
    void TearDown() override
    {
        if (viewer->sliceDialog != nullptr)
            viewer->sliceDialog->setModified(false);
    }
};

}  // namespace importquicktest

using importquicktest::ImportQuickSlicerToSlicerTest;

TEST_F(ImportQuickSlicerToSlicerTest, TheButtonsWriteTheRangesByTheFirstLayerRule)
{
    SliceDialog* slice = viewer->sliceDialog;
    ASSERT_NE(slice, nullptr);
    SliceMeshEntry& ranges = slice->globalEntry;
    slice->resizeLayerRanges(&ranges, 3);
    // Range 0 is there already; the call fills the new slots 1 and 2, the end index 3 being
    // excluded. The loops below dereference rangeForms[0] to rangeForms[2].
    slice->allocateLayerRanges(&ranges, 1, 3);

    // What a range holds after the import: Untouched keeps temperature 0, Ordinary gets 205,
    // FirstLayer gets 222.
    enum Variant { Untouched, Ordinary, FirstLayer };
    struct Case {
        std::vector<int> rows;
        const char* button;
        std::vector<Variant> variants;  // ranges 0, 1 and 2
        const char* message;            // "" for no box
        const char* why;
    };
    // Range 0 takes the first-layer values only when rows has more than one entry, and a repeated
    // entry counts: {0} gives 205, {0, 0} gives 222. The importOnlyFirstLayer button gives 222 to
    // each chosen range, without the NB text.
    const Case cases[] = {
        {{1}, "pushButtonSlice", {Untouched, Ordinary, Untouched}, "Import performed.", "one range"},
        {{0}, "pushButtonSlice", {Ordinary, Untouched, Untouched}, "Import performed.", "range 0 alone"},
        {{0, 2},
         "pushButtonSlice",
         {FirstLayer, Untouched, Ordinary},
         "Import performed.NB: The first entry was imported as first layer.",
         "range 0 among others is the first layer"},
        {{0, 0},
         "pushButtonSlice",
         {FirstLayer, Untouched, Untouched},
         "Import performed.NB: The first entry was imported as first layer.",
         "two cells of row 0"},
        {{1, 2}, "importOnlyFirstLayer", {Untouched, FirstLayer, FirstLayer}, "Import performed.", "first layer only"},
        {{7}, "pushButtonSlice", {Untouched, Untouched, Untouched}, "", "no such range: nothing said"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // The cases share one dialog, so a flag left by the case before would fail the last one,
        // which expects no modification.
        slice->setModified(false);
        for (size_t r = 0; r < 3; ++r) {
            // Both markers differ from what an import writes (205 or 222, and 61), so a leftover
            // from an earlier case cannot pass for a fresh write.
            ranges.extruders[SliceMeshEntry::InfillE][r] = ExtruderModel();
            ranges.rangeForms[r]->PlaterTemperature->setText("untouched");
        }
        ImportQuickSlicerToSlicer* importer = nullptr;
        {
            ModalAnswerer opening;  // whatever the quick dialog's opening asks
            importer = new ImportQuickSlicerToSlicer(viewer);
        }
        importer->rows = c.rows;
        importer->sliceDialog = slice;
        int closings = 0;
        QObject::connect(importer, &ImportQuickSlicerToSlicer::closedAndDone, [&](ImportQuickSlicerToSlicer* done) {
            ++closings;
            // The signal comes from the importer itself, so it must outlive the handler; a direct
            // delete would destroy it during its own call.
            done->deleteLater();
        });
        QPointer<ImportQuickSlicerToSlicer> watched = importer;
        ASSERT_NE(importer->quickDialog, nullptr);
        Ui_quickSlice* quick = importer->quickDialog->globalEntry.ui;
        ASSERT_NE(quick, nullptr);
        // Three different numbers, so the value found in a range tells which quick field it was
        // read from.
        quick->ExtruderTemperature->setText("205");
        quick->FirstLayerExtruderTemperature->setText("222");
        quick->PlaterTemperature->setText("61");
        auto* button = importer->quickDialog->window->findChild<QPushButton*>(c.button);
        ASSERT_NE(button, nullptr);
        // Made after the opening's answerer has gone, so its boxes are those of the button press
        // alone.
        ModalAnswerer answerer;
        emit button->released();
        // deleteLater only posts an event, and no event loop runs here to deliver it; without this
        // call the importer would still exist at the isNull check.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        EXPECT_EQ(closings, 1);
        EXPECT_TRUE(watched.isNull());
        std::vector<QString> said;
        for (const ModalAnswerer::Box& box : answerer.boxes)
            said.push_back(box.title + ": " + box.text);
        if (*c.message)
            EXPECT_EQ(said, std::vector<QString>({QString("Import QuickSlicer: ") + c.message}));
        else
            EXPECT_TRUE(said.empty());
        bool anyWritten = false;
        for (size_t r = 0; r < 3; ++r) {
            SCOPED_TRACE(r);
            const double temperature = ranges.extruders[SliceMeshEntry::InfillE][r].temperature;
            const Variant v = c.variants[r];
            EXPECT_DOUBLE_EQ(temperature, v == Untouched ? 0 : v == Ordinary ? 205 : 222);
            EXPECT_EQ(ranges.rangeForms[r]->PlaterTemperature->text(), v == Untouched ? "untouched" : "61");
            anyWritten = anyWritten || v != Untouched;
        }
        // An import that hits no existing range, such as row 7 of 3, must leave the window
        // unmodified.
        EXPECT_EQ(slice->form.window->isWindowModified(), anyWritten);
    }
}
