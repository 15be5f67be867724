// A stored quick profile, loaded in the read-only quick dialog, imported into chosen layer
// ranges of the detailed slicer, on a schema database and an empty plate.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include <QBoxLayout>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>

#include "dialogs/QuickSliceDialog.h"
#include "dialogs/SliceDialog.h"
#include "projects/ImportQuickSlicerToSlicer.h"
#include "projects/StoredQuickProfile.h"
#include "support/GuiTestEnv.h"
#include "support/ProjectWindowTest.h"
#include "tables/ProfileTables.h"
#include "tables/SlicerProfileTables.h"
#include "tables/TableFrame.h"
#include "ui_quickSlice.h"
#include "ui_slice.h"
#include "viewer/OgreViewer.h"

namespace importquicktest {

using Cells = std::vector<std::pair<int, int>>;  // (row, column) of the layer table

// The boxes as "title: text" in the order they were shown; an empty result means that nothing was
// said.
std::vector<QString> said(const ModalAnswerer& answerer)
{
    std::vector<QString> texts;
    for (const ModalAnswerer::Box& box : answerer.boxes)
        texts.push_back(box.title + ": " + box.text);
    return texts;
}

// Processes events, deferred deletions too, until `watched` is gone (2 s at most).
bool goneSoon(const QPointer<ImportQuickSlicerToSlicer>& watched)
{
    // The condition is asked repeatedly while events run, and it sends the pending deletions
    // itself, because a converter released with deleteLater() might otherwise stay queued until
    // the time runs out.
    return processEventsUntil(
        [&] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return watched.isNull();
        },
        2000);
}

// Printer 1 "Acme"/"P1" with bundle 1, and under it the quick profile "Warm" (extruder 205 °C,
// first layer 222 °C, bed 61 °C). The detailed dialog's table has four rows, of which the
// first three have their ranges.
class ImportQuickSlicerToSlicerTest : public ProjectWindowTest {
protected:
    ImportQuickSlicerToSlicerTest() : ProjectWindowTest("importquick", true) {}

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ProjectWindowTest::SetUp());
        QSqlDatabase& db = window.database;
        ASSERT_TRUE(db.isOpen());
        QSqlQuery query(db);
        ASSERT_TRUE(query.exec("INSERT INTO PrinterCore(PK, Brand, Name) VALUES (1, 'Acme', 'P1')"));
        ASSERT_TRUE(query.exec("INSERT INTO PrinterConf(PK, Name, Description, FK_PRINTERCORE) VALUES (1, 'Bundle', 'b', 1)"));
        {
            // A throwaway dialog that serves to store one profile in the dialog's own format. It
            // is destroyed at the end of the block, before the detailed dialog is touched.
            QuickSliceDialog source(nullptr, Qt::WindowFlags());
            prepareQuickProfileDialog(source, db);
            fillAsFirstOpening(source);
            Ui_quickSlice* ui = source.globalEntry.ui;
            // Both pairs differ, 205 against 222 and 61 against 66, so a test can tell from the
            // numbers alone whether ordinary or first-layer values reached a range.
            ui->ExtruderTemperature->setText("205");
            ui->FirstLayerExtruderTemperature->setText("222");
            ui->PlaterTemperature->setText("61");
            ui->FirstLayerPlaterTemperature->setText("66");
            QCryptographicHash hash(QCryptographicHash::Sha1);
            // Stores under bundle 1 and returns the new key in profileKey, which chooseProfile
            // later selects by.
            ASSERT_EQ(source.SaveProfile_Insert(db, "Warm", "warm", 1, profileKey, hash), 0);
            source.setModified(false);
        }
        slice = viewer->sliceDialog;
        ASSERT_NE(slice, nullptr);
        ASSERT_NE(slice->form.window, nullptr);
        // Three ranges, 0 to 2, which the tests index directly. The table below gets a fourth row
        // on purpose, so that row 3 has no range behind it.
        slice->resizeLayerRanges(&slice->globalEntry, 3);
        slice->allocateLayerRanges(&slice->globalEntry, 1, 3);
        QTableWidget* table = slice->form.ui.layerWidget;
        // Setting items emits change signals; blocked, these filler numbers are not taken for
        // edits of the ranges.
        const QSignalBlocker block(table);
        table->setRowCount(4);
        // Every cell gets an item, because openConverter selects through item(), which returns
        // null for a cell that was never set.
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 5; ++c)
                table->setItem(r, c, new QTableWidgetItem(QString::number(r)));
    }

    void TearDown() override
    {
        // gtest calls TearDown even after a fatal failure in SetUp, so the dialog may not have
        // been found yet.
        if (slice != nullptr)
            slice->setModified(false);
    }

    // Ranges as nothing imported: no temperatures, "untouched" bed fields.
    void resetRanges()
    {
        slice->setModified(false);
        for (size_t r = 0; r < 3; ++r) {
            // A fresh model has temperature 0, the value the tests read as "not imported".
            slice->globalEntry.extruders[SliceMeshEntry::InfillE][r] = ExtruderModel();
            // No import writes this text, so any write to the field is noticed, whatever
            // temperature it brings.
            slice->globalEntry.rangeForms[r]->PlaterTemperature->setText("untouched");
        }
    }

    // The layer table's "Load Quick Slice Profile" with `cells` selected.
    ImportQuickSlicerToSlicer* openConverter(const Cells& cells)
    {
        // `cells` must not be empty, since its first entry becomes the current cell. The old
        // selection is cleared first, or rows of the previous case would be imported too.
        QTableWidget* table = slice->form.ui.layerWidget;
        table->clearSelection();
        table->setCurrentCell(cells[0].first, cells[0].second);
        for (const auto& cell : cells)
            table->item(cell.first, cell.second)->setSelected(true);
        // Lives until this function returns, so boxes from the opening do not mix with those a
        // test collects in its own answerer.
        ModalAnswerer opening;  // whatever the quick dialog's opening asks
        slice->onLoadQuickSlice();
        // The detailed dialog keeps and later deletes the converter; the caller just borrows it
        // and checks it for null.
        return slice->quickImporter;
    }

    // "Warm" selected in the chooser's tables and, with `load`, loaded with its Load button.
    void chooseProfile(ImportQuickSlicerToSlicer* converter, bool load)
    {
        // Selected from the top down, printer, bundle, profile, each within the one before.
        QuickSliceDialog* chooser = converter->quickDialog;
        chooser->printerTable->selectRecord(1);
        chooser->printerConfTable->selectRecord(1);
        chooser->quickProfileTable->selectRecord(qlonglong(profileKey));
        if (!load)
            return;
        // Answers Yes to a question the load may ask. It ends with this method, so that box is not
        // counted among those of the import.
        ModalAnswerer answerer({QMessageBox::Yes});
        chooser->window->findChild<QPushButton*>("LoadProfile")->click();
        // A fatal failure returns from this helper alone, which is why callers wrap it in
        // ASSERT_NO_FATAL_FAILURE. The text of the first box, if there is one, is printed as the
        // likely reason.
        ASSERT_TRUE(chooser->profileLoaded) << (answerer.boxes.empty() ? "" : answerer.boxes[0].text.toStdString());
    }

    SliceDialog* slice = nullptr;
    // Set by SetUp when the profile is stored; 0 until then.
    qulonglong profileKey = 0;
};

}  // namespace importquicktest

using importquicktest::Cells;
using importquicktest::goneSoon;
using importquicktest::said;
using importquicktest::ImportQuickSlicerToSlicerTest;

// Opens the converter as the layer table does, checks what the chooser shows, then loads a profile
// and leaves by Cancel.
TEST_F(ImportQuickSlicerToSlicerTest, TheChooserIsAReadOnlyQuickDialogWithImportButtons)
{
    ImportQuickSlicerToSlicer* converter = openConverter({{1, 0}});
    ASSERT_NE(converter, nullptr);
    // Watches the converter, so its destruction can be seen at the end without touching the raw
    // pointer.
    QPointer<ImportQuickSlicerToSlicer> watched = converter;
    QuickSliceDialog* chooser = converter->quickDialog;
    ASSERT_NE(chooser, nullptr);
    QDialog* window = chooser->window;
    // the plate is empty: the quick dialog shows nothing by itself, the converter shows it
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(chooser->readOnly);
    EXPECT_EQ(chooser->db, viewer->database);
    // Before a load there is no profile name, so nothing stands between the last dash and the
    // placeholder.
    EXPECT_EQ(window->windowTitle(), "Quick Slicer - read only mode - [*]");
    struct Button {
        const char* name;
        const char* text;
        const char* toolTip;
    };
    // The quick dialog's existing buttons are reused under their old object names: "SaveProfile"
    // acts as Cancel and "pushButtonSlice" as Import. Lookups by name in the other tests rely on
    // that.
    for (const Button& b : {Button{"SaveProfile", "Cancel", "Cancel"},
                            Button{"pushButtonSlice", "Import", "Import selected profile"}}) {
        SCOPED_TRACE(b.name);
        auto* button = window->findChild<QPushButton*>(b.name);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text(), b.text);
        EXPECT_EQ(button->toolTip(), b.toolTip);
        EXPECT_TRUE(button->icon().isNull());
    }
    ASSERT_NE(converter->firstLayerButton, nullptr);
    EXPECT_EQ(converter->firstLayerButton->text(), "Import Only First Layer");
    EXPECT_EQ(converter->firstLayerButton->parentWidget(), window);
    auto* top = window->findChild<QBoxLayout*>("verticalLayout_3");
    ASSERT_NE(top, nullptr);
    // The last place in the layout, so the added button stands below everything the quick dialog
    // had.
    EXPECT_EQ(top->indexOf(converter->firstLayerButton), top->count() - 1);
    EXPECT_NE(chooser->printerTable->hostFlags & TableHost::ReadOnly, 0);
    EXPECT_NE(chooser->printerConfTable->hostFlags & TableHost::ReadOnly, 0);
    EXPECT_NE(chooser->quickProfileTable->hostFlags & 2, 0);

    // loading takes the quick dialog's own read-only title; a picture of the chooser then
    ASSERT_NO_FATAL_FAILURE(chooseProfile(converter, true));
    EXPECT_TRUE(window->windowTitle().contains(" - read only mode")) << window->windowTitle().toStdString();
    EXPECT_EQ(chooser->globalEntry.ui->ExtruderTemperature->text(), "205");
    chooser->globalEntry.ui->tabWidget->setCurrentIndex(0);  // the Profile tab with its tables
    const QImage picture = saveWindowPng(window, "import-quick-to-detailed");
    EXPECT_FALSE(picture.isNull());

    ModalAnswerer answerer;
    window->findChild<QPushButton*>("SaveProfile")->click();
    // The click merely schedules the deletion; this delivers it, after which the pointer must be
    // null. `window` and `chooser` are not used beyond this point.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watched.isNull());
    EXPECT_TRUE(answerer.boxes.empty());
}

// Each case selects cells, loads the profile, ends the chooser in one way and compares all three
// ranges, so a write to a range that was not selected is caught as well.
TEST_F(ImportQuickSlicerToSlicerTest, EachEndWritesTheRangesByTheFirstLayerRule)
{
    // What a range holds afterwards: Untouched is 0 and "untouched", Ordinary 205 °C with bed 61,
    // FirstLayer 222 °C with bed 66.
    enum Variant { Untouched, Ordinary, FirstLayer };
    // Five ways out: three that import and two that leave the ranges alone. FirstLayerSlotSilent
    // calls the slot directly with false, which writes as the button does but shows no box.
    enum End { Import, ImportFirstLayer, Cancel, TitleBarClose, FirstLayerSlotSilent };
    struct Case {
        Cells selected;
        bool load;                      // the profile loaded, not only selected
        End end;
        std::vector<Variant> variants;  // ranges 0, 1 and 2
        const char* message;            // "" for no box
        const char* why;
    };
    const char* const note = "Import performed.NB: The first entry was imported as first layer.";
    // Range 0 gets first-layer values when it is one of several selected entries, and ordinary
    // ones when it is alone. With (0,1) and (2,3), range 0 gets 222 and range 2 gets 205; with
    // (0,0) alone, range 0 gets 205. Entries are cells, so five cells of row 0 count as several
    // although they mean one range.
    const Case cases[] = {
        {{{0, 0}}, true, Import, {Ordinary, Untouched, Untouched}, "Import performed.", "range 0 alone"},
        {{{1, 2}}, true, Import, {Untouched, Ordinary, Untouched}, "Import performed.", "one other range"},
        {{{0, 1}, {2, 3}}, true, Import, {FirstLayer, Untouched, Ordinary}, note, "range 0 among others"},
        {{{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}},
         true,
         Import,
         {FirstLayer, Untouched, Untouched},
         note,
         "the whole row 0: one entry per cell"},
        {{{1, 0}, {2, 0}}, true, ImportFirstLayer, {Untouched, FirstLayer, FirstLayer}, "Import performed.",
         "first layer only"},
        {{{0, 0}, {1, 0}}, true, ImportFirstLayer, {FirstLayer, FirstLayer, Untouched}, note,
         "first layer only with range 0 among others: the note too"},
        {{{0, 0}, {2, 4}}, true, FirstLayerSlotSilent, {FirstLayer, Untouched, FirstLayer}, "",
         "the first-layer slot without confirmation"},
        {{{1, 0}}, true, Cancel, {Untouched, Untouched, Untouched}, "", "Cancel"},
        {{{1, 0}}, true, TitleBarClose, {Untouched, Untouched, Untouched}, "", "the title bar's close is Cancel"},
        {{{3, 0}}, true, Import, {Untouched, Untouched, Untouched}, "", "a row without a range: nothing said"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // The cases share one detailed dialog, so values written by the previous case have to go
        // first.
        resetRanges();
        ImportQuickSlicerToSlicer* converter = openConverter(c.selected);
        ASSERT_NE(converter, nullptr);
        QPointer<ImportQuickSlicerToSlicer> watched = converter;
        QPointer<QDialog> window = converter->quickDialog->window;
        EXPECT_TRUE(window->isVisible());
        ASSERT_NO_FATAL_FAILURE(chooseProfile(converter, c.load));
        int closings = 0;
        // The lambda holds a reference to a local of this round. That holds up because the
        // converter, the sender, is expected to be gone before the round ends.
        QObject::connect(converter, &ImportQuickSlicerToSlicer::closedAndDone,
                         [&closings](ImportQuickSlicerToSlicer*) { ++closings; });

        // Created after the profile is loaded, so it collects just what the chosen end says.
        ModalAnswerer answerer;
        switch (c.end) {
        case Import: window->findChild<QPushButton*>("pushButtonSlice")->click(); break;
        case ImportFirstLayer: converter->firstLayerButton->click(); break;
        case Cancel: window->findChild<QPushButton*>("SaveProfile")->click(); break;
        // Goes through the window's close event, as the title bar does, and not through the Cancel
        // button.
        case TitleBarClose: window->close(); break;
        case FirstLayerSlotSilent: converter->importFirstLayerProfile(false); break;
        }
        // the detailed dialog deletes the converter once its signal has returned
        EXPECT_TRUE(goneSoon(watched));
        // One signal per converter, whichever way it ended: a button that also closes the window
        // must not announce the end twice.
        EXPECT_EQ(closings, 1);
        EXPECT_TRUE(window.isNull());
        // The dialog has to forget the converter it deleted, or the next opening would find a
        // dangling pointer.
        EXPECT_EQ(slice->quickImporter, nullptr);
        if (*c.message)
            EXPECT_EQ(said(answerer), std::vector<QString>({QString("Import QuickSlicer: ") + c.message}));
        else
            EXPECT_TRUE(answerer.boxes.empty());
        bool anyWritten = false;
        for (size_t r = 0; r < 3; ++r) {
            SCOPED_TRACE(r);
            const double temperature = slice->globalEntry.extruders[SliceMeshEntry::InfillE][r].temperature;
            const Variant v = c.variants[r];
            EXPECT_DOUBLE_EQ(temperature, v == Untouched ? 0 : v == Ordinary ? 205 : 222);
            // a first layer on the first layer's own bed
            EXPECT_EQ(slice->globalEntry.rangeForms[r]->PlaterTemperature->text(),
                      v == Untouched ? "untouched" : v == Ordinary ? "61" : "66");
            anyWritten = anyWritten || v != Untouched;
        }
        // The detailed dialog counts as modified exactly when a range was written. Import on row 3
        // writes nothing, so the mark stays off there.
        EXPECT_EQ(slice->form.window->isWindowModified(), anyWritten);
    }
}

// Both import buttons are pressed with a profile that is merely selected. The refusal must leave
// the ranges, the modified mark and the chooser as they were, and the same chooser must still work
// after a load.
TEST_F(ImportQuickSlicerToSlicerTest, NothingLoadedIsRefusedAndTheChooserStays)
{
    for (const char* button : {"pushButtonSlice", "importOnlyFirstLayer"}) {
        SCOPED_TRACE(button);
        resetRanges();
        // All three ranges are selected, so a write to any of them would show.
        ImportQuickSlicerToSlicer* converter = openConverter({{0, 0}, {1, 0}, {2, 0}});
        ASSERT_NE(converter, nullptr);
        QPointer<ImportQuickSlicerToSlicer> watched = converter;
        // selected in the tables, never loaded: the form holds the quick dialog's defaults
        ASSERT_NO_FATAL_FAILURE(chooseProfile(converter, false));
        int closings = 0;
        QObject::connect(converter, &ImportQuickSlicerToSlicer::closedAndDone,
                         [&closings](ImportQuickSlicerToSlicer*) { ++closings; });
        QDialog* window = converter->quickDialog->window;
        {
            // The block ends this answerer before chooseProfile sets up its own for the load.
            ModalAnswerer answerer;
            window->findChild<QPushButton*>(button)->click();
            EXPECT_EQ(said(answerer),
                      std::vector<QString>({"Import QuickSlicer: No profile loaded, please click on the Load button"}));
        }
        // Delivers pending deletions, so a converter that had been scheduled for deletion despite
        // the refusal would be gone at the check below.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(closings, 0);
        ASSERT_FALSE(watched.isNull());
        EXPECT_TRUE(window->isVisible());
        for (size_t r = 0; r < 3; ++r) {
            SCOPED_TRACE(r);
            EXPECT_DOUBLE_EQ(slice->globalEntry.extruders[SliceMeshEntry::InfillE][r].temperature, 0);
            EXPECT_EQ(slice->globalEntry.rangeForms[r]->PlaterTemperature->text(), "untouched");
        }
        EXPECT_FALSE(slice->form.window->isWindowModified());
        // loading then importing succeeds in the same chooser
        ASSERT_NO_FATAL_FAILURE(chooseProfile(converter, true));
        ModalAnswerer answerer;
        window->findChild<QPushButton*>(button)->click();
        EXPECT_TRUE(goneSoon(watched));
        EXPECT_EQ(closings, 1);
        // Range 1 is not the first, so the plain import gives it 205; the first-layer button gives
        // 222 to every selected range.
        EXPECT_DOUBLE_EQ(slice->globalEntry.extruders[SliceMeshEntry::InfillE][1].temperature,
                         std::string(button) == "pushButtonSlice" ? 205 : 222);
    }
}

// A receiver that deletes the converter inside the signal: nothing of the converter may run
// after it (the sanitizer build reads freed memory as a failure).
TEST_F(ImportQuickSlicerToSlicerTest, TheReceiverMayDeleteTheConverterInsideTheSignal)
{
    enum End { Import, ImportFirstLayer, Cancel, TitleBarClose };
    struct Case {
        End end;
        const char* why;
    };
    for (const Case& c : {Case{Import, "Import"}, Case{ImportFirstLayer, "Import Only First Layer"},
                          Case{Cancel, "Cancel"}, Case{TitleBarClose, "title-bar close"}}) {
        SCOPED_TRACE(c.why);
        resetRanges();
        QPointer<ImportQuickSlicerToSlicer> converter;
        {
            ModalAnswerer opening;
            // Built directly, not through the layer table, so the detailed dialog is not connected
            // to its signal and the receiver below is the one that deletes it.
            converter = new ImportQuickSlicerToSlicer(viewer);
        }
        // These two are set by hand in place of the opening through the dialog: the rows to import
        // into, and the dialog that owns their ranges.
        converter->rows = {0, 2};
        converter->sliceDialog = slice;
        QPointer<QuickSliceDialog> chooser = converter->quickDialog;
        ASSERT_NO_FATAL_FAILURE(chooseProfile(converter, true));
        bool deletedInside = false;
        QObject::connect(converter, &ImportQuickSlicerToSlicer::closedAndDone,
                         [&deletedInside](ImportQuickSlicerToSlicer* done) {
                             // Destroys the sender while its signal is still being emitted. The
                             // flag is a local of the test, not part of the converter, so it can
                             // still be written afterwards.
                             delete done;
                             deletedInside = true;
                         });
        // A plain pointer, used to trigger the end and not afterwards, since the window goes with
        // the converter.
        QDialog* window = chooser->window;
        ModalAnswerer answerer;
        switch (c.end) {
        case Import: window->findChild<QPushButton*>("pushButtonSlice")->click(); break;
        case ImportFirstLayer: converter->firstLayerButton->click(); break;
        case Cancel: window->findChild<QPushButton*>("SaveProfile")->click(); break;
        case TitleBarClose:
            window->close();
            // Closing by the title bar may finish only after further events, so this waits up to 2
            // s; the button clicks must have finished when click() returns.
            EXPECT_TRUE(processEventsUntil([&] { return converter.isNull(); }, 2000));
            break;
        }
        EXPECT_TRUE(deletedInside);
        EXPECT_TRUE(converter.isNull());
        // The converter takes its quick dialog with it, even when it is deleted from inside the
        // signal.
        EXPECT_TRUE(chooser.isNull());
    }
}
