// Loading a layer range into the detailed slicer's form, copying ranges and refreshing them.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QTreeWidget>

#include "dialogs/AdvancedInfillDialog.h"
#include "dialogs/ExtruderDialog.h"
#include "dialogs/InfillDialog.h"
#include "dialogs/SliceDialog.h"
#include "dialogs/SliceDialogWindowFixture.h"
#include "dialogs/SliceRangeCompare.h"
#include "dialogs/TravelConfigurationDialog.h"
#include "store/InfillFixtures.h"
#include "support/GuiTestEnv.h"
#include "ui_gCodeSimpleEditor.h"
#include "ui_slice.h"

namespace slicedialogloadtest {

// Every input widget that belongs to `window` itself (not to a window on it) and is not
// named in `skip` gets a value of its own for `seed`, its signals held back; two seeds give
// every line edit, two-state box and combo box of more than one entry different values.
// Tables are filled only when asked.
void fillWindow(QWidget* window, int seed, const QSet<QString>& skip, bool tables)
{
    // Counts the widgets that pass the filter and supplies their values, so two ranges filled
    // alike need the same widgets found in the same order.
    int n = 0;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        // findChildren also descends into dialogs parented to the window, which the first
        // condition leaves out. Names starting with "qt_" belong to Qt's internal parts of
        // composite widgets, and widgets without a name are passed over.
        if (w->window() != window || w->objectName().isEmpty() || w->objectName().startsWith("qt_")
            || skip.contains(w->objectName()))
            continue;
        // n grows for labels and other widgets that get no value as well. Line edits read n for
        // seed 0 and 500 + n for seed 1, which stay apart as long as a window has fewer than 500
        // counted widgets.
        const QSignalBlocker block(w);
        ++n;
        if (auto* line = qobject_cast<QLineEdit*>(w))
            line->setText(QString::number(500 * seed + n));
        else if (auto* box = qobject_cast<QCheckBox*>(w))
            box->setCheckState((n + seed) % 2 != 0 ? Qt::Checked : Qt::Unchecked);
        else if (auto* combo = qobject_cast<QComboBox*>(w)) {
            // Also keeps an empty box from a division by zero. With two or more entries,
            // consecutive seeds give neighbouring indexes, which differ.
            if (combo->count() > 1)
                combo->setCurrentIndex((n + seed) % combo->count());
        } else if (auto* table = qobject_cast<QTableWidget*>(w); table != nullptr && tables) {
            // The row count depends on the seed too, so tables filled for two seeds differ in size
            // as well as in text.
            table->setRowCount(1 + seed);
            for (int r = 0; r < table->rowCount(); ++r)
                for (int c = 0; c < table->columnCount(); ++c)
                    table->setItem(r, c, new QTableWidgetItem(QString("cell %1 %2 %3").arg(seed).arg(r).arg(c)));
        }
    }
}

// Starts each test with three ranges and three matching rows. The tests move values between the
// shared form and the ranges of globalEntry with load() and store(), and fillEverything() gives
// the form contents that can be told apart by seed.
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
        // One test destroys the dialog itself, so it may be gone by now. Clearing the flag avoids
        // the question about saving.
        if (dialog != nullptr)
            dialog->setModified(false);
        SliceDialogWindowFixture::TearDown();
    }
    // Row r spans r to r + 1 in 5 layers of 0.2. The signals are not held back here, and the
    // numbers already agree, so a recomputation finds nothing to correct.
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
    // Gives range i three insets, replacing those it had. Widths and extruder models are two lists
    // matched by index, so both are cleared and filled together; the retraction distances 1, 2 and
    // 3 tell the models apart.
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
    // load() copies range i into the one shared form, store() copies the form into range i.
    // Whatever a load leaves out thus remains from the range shown before.
    void load(int i) { e().loadLayerRangeToUI(i, dialog.get()); }
    void store(int i) { e().storeLayerRangeFromUI(dialog->form.window, dialog->form, i); }

    // The whole form and every sub-dialog of the form with values of their own for `seed`:
    // widgets, inset rows and their dialogs, infill, extruder, travel and advanced models,
    // adhesion, GPX and post-processing dialogs, editors, the scheduling order, the flags.
    void fillEverything(int seed)
    {
        SliceRangeForm& f = dialog->form;
        // The inset table is skipped because its rows need dialogs of their own, which are made
        // below, and layerWidget because its rows stand for the ranges.
        fillWindow(f.window, seed,
                   {"layerWidget", "cfgTreeMeshes", "applyCfgAllMeshes", "InsetsExtrusionWidths"}, false);
        {
            // fillWindow has no branch for radio buttons, so the unit is chosen here. Both are
            // blocked, as checking one unchecks the other.
            const QSignalBlocker a(u().CoolUnitmms);
            const QSignalBlocker b(u().CoolUnitmmmin);
            (seed != 0 ? u().CoolUnitmms : u().CoolUnitmmmin)->setChecked(true);
        }
        QTableWidget* table = u().InsetsExtrusionWidths;
        // The old dialogs are scheduled for deletion and their pointers dropped at once, so the
        // list never keeps a dialog that is about to go.
        for (ExtruderDialog* old : f.insetExtruderDialogs)
            old->deleteLater();
        f.insetExtruderDialogs.clear();
        // Two rows for seed 0 and three for seed 1, so the ranges differ in the number of insets
        // too.
        table->setRowCount(2 + seed);
        for (int r = 0; r < table->rowCount(); ++r) {
            table->setItem(r, 0, new QTableWidgetItem(QString::number(0.4 + 0.01 * r + 0.1 * seed)));
            table->setItem(r, 1, new QTableWidgetItem(QString::number(0.02 * r + 0.01 * seed)));
            ExtruderModel model;
            // The same formula as the cell in column 0, so table and model agree: row 1 of seed 1
            // has 0.4 + 0.01 + 0.1 = 0.51 in both.
            model.lineWidth = 0.4 + 0.01 * r + 0.1 * seed;
            model.retraction.retractionDistance = 1.5 + r + seed;
            ExtruderDialog* d = dialog->createInsetExtruderDialog(f.window, r, false);
            d->setModel(model);
            d->setGUIFromModel();
            f.insetExtruderDialogs.push_back(d);
        }
        for (size_t k = 0; k < f.infillDialogs.size(); ++k) {
            // The kinds run from 1 to 8 and start again: dialog 0 gets kind 1 for seed 0 and kind
            // 2 for seed 1, dialog 7 gets 8 and then 1.
            f.infillDialogs[k]->setModel(storetest::infillOfKind(qlonglong(1 + (k + size_t(seed)) % 8)));
            f.infillDialogs[k]->setGUIFromModel();
        }
        // The values depend on the dialog's index as well as on the seed, so a mix-up between two
        // extruder dialogs shows as well as one between two ranges.
        for (size_t k = 0; k < f.extruderDialogs.size(); ++k) {
            ExtruderModel model;
            model.lineWidth = 0.3 + 0.01 * double(k) + 0.2 * seed;
            model.temperature = 200 + double(k) + 30 * seed;
            model.tool = QString("T%1").arg(seed);
            model.retraction.retractionDistance = 1 + seed + 0.1 * double(k);
            f.extruderDialogs[k]->setModel(model);
            f.extruderDialogs[k]->setGUIFromModel();
        }
        for (size_t k = 0; k < f.travelDialogs.size(); ++k) {
            DAOTConfData travel;
            travel.bucketSize = 10 + int(k) + 100 * seed;
            travel.minimizeRetraction = seed != 0;
            travel.maxNonRetractionMoveDistance = 1000 * (1 + seed);
            f.travelDialogs[k]->setModel(travel);
            f.travelDialogs[k]->setGUIFromModel();
        }
        for (size_t k = 0; k < f.advancedInfillDialogs.size(); ++k) {
            AdvancedInfillModel advanced;
            // Adds one infill and one extruder model per step, so both lists stay equally long:
            // one entry for seed 0, two for seed 1.
            for (int n = 0; n <= seed; ++n) {
                advanced.infillModels.append(storetest::infillOfKind(qlonglong(1 + (k + size_t(n)) % 8)));
                ExtruderModel model;
                model.lineWidth = 0.35 + 0.05 * n;
                advanced.extruderModels.append(model);
            }
            f.advancedInfillDialogs[k]->setModel(advanced);
            f.advancedInfillDialogs[k]->setGUIFromModel();
        }
        for (QWidget* d : std::initializer_list<QWidget*>{f.skirtDialog, f.brimDialog, f.raftDialog, f.gpxDialog,
                                                          f.gcodePPDialog})
            fillWindow(d, seed, {}, true);
        for (size_t k = 0; k < f.gcodeEditors.size(); ++k)
            f.gcodeEditors[k].textEditGCode->setPlainText(QString("; editor %1 seed %2").arg(k).arg(seed));
        // Seed 0 keeps the order as it is; any other seed moves the first entry to the end.
        // takeTopLevelItem hands the item over without deleting it, and adding it gives it back to
        // the tree.
        if (seed != 0) {
            QTreeWidget* tree = u().SchedulingTravel;
            tree->addTopLevelItem(tree->takeTopLevelItem(0));
        }
        // The flags come last and are assigned directly, so nothing the filling did to them
        // remains.
        f.rangeProfileLoaded = seed != 0;
        f.rangeProfilePk = qulonglong(40 + seed);
        f.modified = seed != 0;
    }
};

// Loads a range with three insets and then one with none, so both the building of rows and dialogs
// and their removal are covered.
TEST_F(SliceDialogLoadTest, InsetEntriesBecomeRowsAndDialogsTitledByTheirNumber)
{
    threeInsets(1);
    load(1);
    QTableWidget* table = u().InsetsExtrusionWidths;
    ASSERT_EQ(table->rowCount(), 3);
    EXPECT_EQ(table->item(0, 0)->text(), "0.45");
    EXPECT_EQ(table->item(0, 1)->text(), "0.05");
    EXPECT_EQ(table->item(2, 1)->text(), "0");
    // Each width counts less its overlap: (0.45 - 0.05) + (0.45 - 0.05) + 0.4 = 1.2.
    EXPECT_EQ(u().InsetsXYShellThickness->text(), "1.2");
    ASSERT_EQ(dialog->form.insetExtruderDialogs.size(), 3u);
    for (int k = 0; k < 3; ++k) {
        ExtruderDialog* d = dialog->form.insetExtruderDialogs[size_t(k)];
        EXPECT_EQ(d->windowTitle(), "Extruder Configuration: Inset @ " + QString::number(k));
        // The dialog refers to the very item in the table, so the items and the dialogs have to be
        // replaced together on each load.
        EXPECT_EQ(d->widthCell, table->item(k, 0));
        EXPECT_EQ(d->row, k);
        EXPECT_EQ(d->parent(), dialog->form.window);
        EXPECT_EQ(d->getModel().retraction.retractionDistance, 1.0 + k);
    }
    // Range 2 has no insets. Rows, dialogs and thickness of the range shown before must not stay
    // behind.
    load(2);
    EXPECT_EQ(table->rowCount(), 0);
    EXPECT_EQ(u().InsetsXYShellThickness->text(), "0");
    EXPECT_TRUE(dialog->form.insetExtruderDialogs.empty());
}

// The print mode belongs to the form and is not changed by a load, although range 0 was stored in
// the other mode. The debug state does come from the range, but without its third value: partially
// checked is read back as checked, and 0 as unchecked.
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
    // Ranges 0 and 1 are stored with opposite vase modes, so loading one after the other switches
    // the box and brings its slots into play.
    e().storeLayerRangeFromUI(dialog->form.window, dialog->form, 0);
    u().VaseMode->setCheckState(Qt::Unchecked);
    e().storeLayerRangeFromUI(dialog->form.window, dialog->form, 1);
    // Written straight into the range's own form after the store, so the shared form can get these
    // values only through a load.
    e().rangeForms[1]->InfillDensity->setText("30");
    e().rangeForms[1]->InfillInfillType->setCurrentIndex(2);
    // and every skirt, brim, raft, GPX and post-processing field of range 1 differs from range 0's
    for (QWidget* d : std::initializer_list<QWidget*>{e().skirtDialogs[1], e().brimDialogs[1], e().raftDialogs[1],
                                                      e().gpxDialogs[1], e().gcodePPDialogs[1]})
        fillWindow(d, 1, {}, true);
    // Cleared after all preparation, so a flag found set at the end was set by one of the two
    // loads.
    dialog->setModified(false);
    for (int k = 0; k < 3; ++k)
        e().modified[size_t(k)] = false;
    // Range 0 has to come first: the switch from its vase mode to range 1's normal mode is where a
    // slot could replace the density of 30.
    load(0);
    load(1);
    EXPECT_EQ(u().InfillDensity->text(), "30");
    EXPECT_EQ(u().InfillInfillType->currentIndex(), 2);
    EXPECT_EQ(dialog->form.skirtDialog->ui.Distance->text(), e().skirtDialogs[1]->ui.Distance->text());
    EXPECT_EQ(dialog->form.raftDialog->ui.Separation->text(), e().raftDialogs[1]->ui.Separation->text());
    EXPECT_FALSE(dialog->form.modified);
    for (int k = 0; k < 3; ++k)
        EXPECT_FALSE(e().modified[size_t(k)]) << k;
}

// Range 0 Hex, range 1 Grid: once range 1 is loaded its infill dialog shows Grid, and an OK
// in it keeps Grid in the form and in the range.
TEST_F(SliceDialogLoadTest, TheInfillDialogShowsTheLoadedRangesKindAndItsOkKeepsIt)
{
    const auto I = SliceMeshEntry::InfillI;
    InfillDialog* infill = dialog->form.infillDialogs[I];
    // The kind is also used as the index in the combo box, so one number sets the model and the
    // selection below.
    const qlonglong hex = 5;
    const qlonglong grid = 2;
    // Model and combo box are stored separately for a range and are set to the same kind here for
    // both ranges.
    e().infillModels[I][0] = storetest::infillOfKind(hex);
    e().rangeForms[0]->InfillInfillType->setCurrentIndex(int(hex));
    e().infillModels[I][1] = storetest::infillOfKind(grid);
    e().rangeForms[1]->InfillInfillType->setCurrentIndex(int(grid));
    load(0);
    ASSERT_EQ(u().InfillInfillType->currentIndex(), int(hex));
    // Without the Hex page showing first, finding the Grid page after the second load would prove
    // no change.
    ASSERT_EQ(infill->form()->stackedWidget->currentIndex(), InfillDialog::pageOfKind(hex));
    load(1);
    EXPECT_EQ(u().InfillInfillType->currentIndex(), int(grid));
    EXPECT_EQ(infill->form()->stackedWidget->currentIndex(), InfillDialog::pageOfKind(grid));
    EXPECT_EQ(infill->getModel().base.kind, grid);

    ModalAnswerer answerer;
    // The dialog is still visible after this call returns, so it can be operated directly, without
    // a handler for modal windows.
    dialog->showInfillInfillConfiguration();
    ASSERT_TRUE(infill->isVisible());
    ASSERT_NE(infill->form()->buttonBox->button(QDialogButtonBox::Ok), nullptr);
    infill->form()->buttonBox->button(QDialogButtonBox::Ok)->click();
    QCoreApplication::processEvents();
    EXPECT_FALSE(infill->isVisible());
    EXPECT_TRUE(answerer.boxes.empty());
    EXPECT_EQ(u().InfillInfillType->currentIndex(), int(grid));
    EXPECT_EQ(infill->getModel().base.kind, grid);
    // The store shows that OK left Grid in the form itself; range 0 must still hold Hex
    // afterwards.
    store(1);
    EXPECT_EQ(e().infillModels[I][1].base.kind, grid);
    EXPECT_EQ(e().rangeForms[1]->InfillInfillType->currentIndex(), int(grid));
    EXPECT_EQ(e().infillModels[I][0].base.kind, hex);
}

TEST_F(SliceDialogLoadTest, EditSliceShowsTheRowsBoundsAndKeepsOtherRangesFlags)
{
    // The stored From of 7 contradicts the row's 1. The form must show the row's value, as the
    // cells decide the bounds on editing.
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
    // The answerer has to be alive while the destructor asks. reset() leaves dialog null, which
    // TearDown checks for.
    dialog.reset();
    ASSERT_EQ(answerer.boxes.size(), 1u);
    EXPECT_EQ(answerer.boxes[0].text, "Do you want to save the modified profile ?");
}

// The ranges were allocated without bounds of their own here, so the values found afterwards come
// from the rows. Each row passes through the shared form, which therefore shows the last one at
// the end.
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

// Storing all ranges ends with the interval check, which speaks up for an overlap alone. The
// number of ranges, not of rows, limits what is stored.
TEST_F(SliceDialogLoadTest, StoreAllRangesChecksTheLayersTableAndSkipsRowsWithoutARange)
{
    u().layerWidget->item(1, 1)->setText("0.8");
    {
        ModalAnswerer answerer;
        dialog->storeAllLayerRanges();
        ASSERT_EQ(answerer.boxes.size(), 1u);
        EXPECT_EQ(answerer.boxes[0].title, "Interval");
        EXPECT_EQ(answerer.boxes[0].text,
                  "Range 2: Incorrect interval for From@2 < To@1, please correct the highlighted row.");
    }
    // a fourth row over three ranges: the three are stored, the row is passed over
    u().layerWidget->item(1, 1)->setText("1");
    QTableWidget* table = u().layerWidget;
    table->setRowCount(4);
    // The fourth row continues where the third ends, at 3, so the interval check has nothing to
    // report and the missing range is all that is being tested.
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
    // Dialogs released with deleteLater still count as children until their event is delivered, so
    // these events are sent before counting.
    const auto live = [&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return dialog->form.window->findChildren<ExtruderDialog*>().size();
    };
    load(1);
    // The starting figure is taken after one load, since the window may hold other extruder
    // dialogs besides those of the three insets.
    const int after = live();
    for (int n = 0; n < 20; ++n)
        load(1);
    EXPECT_EQ(live(), after);
}

// Copies three ranges into an entry made with five, which must shrink to three. The values checked
// include the retraction distances, both of a fixed extruder and of an inset, and the form objects
// must not be shared.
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
    // threeInsets sets no form in its models, and the copy does not add one.
    EXPECT_EQ(target.insetsExtruders[1][2].sliceForm, nullptr);
    EXPECT_EQ(target.insetConfs[1].widths.size(), 3);
    EXPECT_TRUE(target.rangeForms[1]->sequentialPrintingMode->isChecked());
    EXPECT_NE(target.rangeForms[1], e().rangeForms[1]);
    EXPECT_EQ(target.rangeForms[1]->SchedulingTravel->topLevelItemCount(), 19);
    // target is a local entry; its dialogs are deleted by this call and not left to the end of the
    // scope.
    dialog->deleteLayerRangeDialogs(&target);
}

// Every value of the form and its sub-dialogs stored into range 0, loaded over range 1's
// other values and stored into range 2: ranges 0 and 2 are equal everywhere but the print
// mode, which a load never changes. A set of two such ranges copied into one of five gives
// two equal ranges made of new objects.
TEST_F(SliceDialogLoadTest, ARangeLoadedOverAnotherAndStoredAgainEqualsTheFirst)
{
    using slicerangecompare::rangeDifferences;
    // Puts all differences into one text, so that a failed comparison with "" prints the whole
    // list.
    const auto joined = [](const std::vector<std::string>& lines) {
        std::string out;
        for (const std::string& line : lines)
            out += line + "\n";
        return out;
    };
    fillEverything(0);
    store(0);
    fillEverything(1);
    e().modified[0] = false;  // the filling's dialogs marked every range
    store(1);
    // the comparison sees range 1 differ in every group
    const std::vector<std::string> apart = rangeDifferences(e(), 0, e(), 1);
    for (const char* group : {"profileLoaded", "profilePk", "modified", "slicerConf", "insetConf", "polygonConf",
                              "travel ", "infill ", "extruder ", "inset extruder count", "advanced ", "range ",
                              "skirt ", "brim ", "raft ", "gpx ", "post-processing ", "editor ", "scheduling"}) {
        // rfind with position 0 matches at the start of the line alone, so this looks for lines
        // beginning with the group's name.
        const bool seen = std::any_of(apart.begin(), apart.end(),
                                      [&](const std::string& line) { return line.rfind(group, 0) == 0; });
        EXPECT_TRUE(seen) << group;
    }
    // A sample of single fields that must appear by their full name, so that a comparison blind to
    // one kind of widget would be noticed.
    for (const char* name : {"InfillDensity", "TopInfillType", "VaseMode", "MergeTopAndBottomSurfaces", "Skirt",
                             "SupportObjConeAngle", "gcodeDialect", "CoolUnitmms", "CoolingMaximumSpeed",
                             "TravelDebug", "TEMaxEJerk", "UseAdvancedBottomInfill", "InsetsMergeThinWalls",
                             "offsetMiterLimit"})
        EXPECT_NE(std::find(apart.begin(), apart.end(), std::string("range ") + name), apart.end()) << name;

    // The form still holds the values of seed 1. Anything load(0) missed would stay in it, go into
    // range 2 with the store and show up as a difference from range 0.
    load(0);
    store(2);
    EXPECT_EQ(joined(rangeDifferences(e(), 0, e(), 2)), "");
    ASSERT_EQ(e().insetsExtruders[2].size(), 2u);
    for (size_t n = 0; n < 2; ++n) {
        // The number and the form are tied to the range: after the store they must point to range
        // 2's own form, though the values came from range 0.
        EXPECT_EQ(e().insetsExtruders[2][n].insetNumber, int(n));
        EXPECT_EQ(e().insetsExtruders[2][n].sliceForm, e().rangeForms[2]);
    }

    // Takes out the differing range in the middle. The former range 2 moves to index 1, which
    // leaves two equal ranges to copy.
    dialog->eraseLayerRanges(&e(), 1, 1);
    ASSERT_EQ(e().rangeForms.size(), 2u);
    SliceMeshEntry target(nullptr, Qt::WindowFlags());
    dialog->resizeLayerRanges(&target, 5);
    dialog->allocateLayerRanges(&target, 0, 5);
    dialog->copyMeshEntry(&e(), &target);
    ASSERT_EQ(target.rangeForms.size(), 2u);
    for (size_t r = 0; r < 2; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(joined(rangeDifferences(e(), int(r), target, int(r))), "");
        // Equal values are not enough: with a shared object, editing or deleting one entry's range
        // would reach into the other.
        EXPECT_NE(target.rangeForms[r], e().rangeForms[r]);
        EXPECT_NE(target.rangeWindows[r], e().rangeWindows[r]);
        EXPECT_NE(target.skirtDialogs[r], e().skirtDialogs[r]);
        EXPECT_NE(target.gcodePPDialogs[r], e().gcodePPDialogs[r]);
        EXPECT_NE(target.startGCodeEditors[r], e().startGCodeEditors[r]);
    }
    EXPECT_EQ(joined(rangeDifferences(target, 0, target, 1)), "");
    dialog->deleteLayerRangeDialogs(&target);
}

// The layers table's cells go through the split dialog's recomputation.
TEST_F(SliceDialogLoadTest, AnEditedToCellSetsTheLayersAndSnapsToTheLayerHeight)
{
    // 1.1 / 0.2 = 5.5 layers is rounded up to 6, and To follows to 6 x 0.2 = 1.2.
    u().layerWidget->item(0, 2)->setText("1.1");
    EXPECT_EQ(u().layerWidget->item(0, 3)->text(), "6");
    EXPECT_EQ(u().layerWidget->item(0, 2)->text(), "1.2");
}

}  // namespace slicedialogloadtest
