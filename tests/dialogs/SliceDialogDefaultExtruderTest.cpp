// The detailed slicer's default extruder copied over other extruders, and the fan, merge,
// vase and shell fields.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidgetItem>

#include "dialogs/AdvancedInfillDialog.h"
#include "dialogs/DialogTestTools.h"
#include "dialogs/ExtruderDialog.h"
#include "dialogs/InfillDialog.h"
#include "dialogs/SliceDialog.h"
#include "dialogs/SliceDialogWindowFixture.h"
#include "support/LogCapture.h"
#include "support/GuiTestEnv.h"
#include "support/PopupMenus.h"
#include "support/ProjectWindowTest.h"
#include "tests/store/InfillFixtures.h"
#include "ui_extruderConfiguration.h"
#include "ui_MainWindow.h"
#include "ui_slice.h"

namespace slicedialogdefaultextrudertest {

using storetest::infillOfKind;

// Every main and retraction field set, and none equal to the other model's.
ExtruderModel defaultModel() {
    // Each value differs from its counterpart in otherModel(), so one field missed by a copy is
    // enough to make a model unequal to this one. The line width 0.45 is also the number the inset
    // cells are expected to show once the default has been copied.
    ExtruderModel m;
    m.Name = "Default";
    m.nozzleSize = 0.6;
    m.lineWidth = 0.45;
    m.filamentDiameter = 2.85;
    m.flow = 97;
    m.moveSpeed = 7200;
    m.writeSpeed = 2400;
    m.zMoveSpeed = 600;
    m.temperature = 231;
    m.standbyTemperature = 170;
    m.tool = "T3";
    m.toolChange = "T3 ; change";
    m.hasFan = 1;
    m.fanSpeed = 200;
    m.retraction.enabled = 1;
    m.retraction.retractionDistance = 3.25;
    m.retraction.retractionSpeed = 2100;
    m.retraction.liftZ = 0.4;
    return m;
}

// The starting content of each extruder that a test may overwrite. Its line width 0.42 is the
// number resetTargets() writes into the inset cells, so row and extruder agree before an action.
// Fields not set here keep what ExtruderModel's own construction gives them.
ExtruderModel otherModel() {
    ExtruderModel m;
    m.nozzleSize = 0.4;
    m.lineWidth = 0.42;
    m.filamentDiameter = 1.75;
    m.flow = 100;
    m.moveSpeed = 9000;
    m.writeSpeed = 1800;
    m.zMoveSpeed = 300;
    m.temperature = 205;
    m.tool = "T0";
    m.retraction.retractionDistance = 1.5;
    m.retraction.retractionSpeed = 1500;
    return m;
}

// Fixture whose tests begin in one known state: the default extruder's dialog stores
// defaultModel(), three inset rows exist, and the other extruders hold otherModel(). After an
// action a model must therefore pass either isDefault() or isOther(); one that passes neither was
// copied in part.
class SliceDialogDefaultExtruderTest : public SliceDialogWindowFixture {
protected:
    // The order matters. createDialogs() has to run before the default extruder's dialog is used,
    // and setGUIFromModel() before the typed "0.5", which it would otherwise replace. The inset
    // rows must exist before resetTargets(), which writes into their cells and makes row 1
    // current.
    void SetUp() override {
        SliceDialogWindowFixture::SetUp();
        dialog->createDialogs();
        // The stored width is 0.45 while the field will read 0.5. Code that read the open field
        // instead of the model would put 0.5 into the cells and be noticed.
        ExtruderDialog* d = dialog->form.defaultExtruderDialog;
        d->setModel(defaultModel());
        d->setGUIFromModel();
        // typed but never accepted: the cells get the stored width
        d->form()->ExtrusionWidth->setText("0.5");
        giveInsetRows(3);
        resetTargets();
    }
    // The modified flag is cleared first, so the base class tears down a dialog that reports no
    // pending change.
    void TearDown() override {
        dialog->setModified(false);
        SliceDialogWindowFixture::TearDown();
    }

    // Rows and dialogs of the inset table, as a range load makes them.
    void giveInsetRows(int n) {
        // The table takes ownership of the items handed to setItem(). The dialogs are appended to
        // the form's list, so list index and row number match only if the list is empty on entry;
        // SetUp() therefore calls this once.
        QTableWidget* table = dialog->form.ui.InsetsExtrusionWidths;
        table->setRowCount(n);
        for (int r = 0; r < n; ++r) {
            table->setItem(r, 0, new QTableWidgetItem("0.42"));
            table->setItem(r, 1, new QTableWidgetItem("0.05"));
            dialog->form.insetExtruderDialogs.push_back(
                dialog->createInsetExtruderDialog(dialog->form.window, r, true));
        }
    }

    // Every extruder of the range being edited holds the other model; two advanced entries each.
    void resetTargets() {
        // Can be run again between steps: it puts back models, dialog fields and cell texts
        // without creating rows or dialogs, so pointers and titles recorded earlier remain
        // comparable.
        SliceRangeForm& f = dialog->form;
        const ExtruderModel other = otherModel();
        for (ExtruderDialog* d : f.extruderDialogs) {
            d->setModel(other);
            d->setGUIFromModel();
        }
        // Writes through the existing items instead of replacing them, because a row's dialog
        // keeps a pointer to its width cell that the tests compare later.
        QTableWidget* table = f.ui.InsetsExtrusionWidths;
        for (size_t r = 0; r < f.insetExtruderDialogs.size(); ++r) {
            f.insetExtruderDialogs[r]->setModel(other);
            f.insetExtruderDialogs[r]->setGUIFromModel();
            table->item(int(r), 0)->setText("0.42");
            table->item(int(r), 1)->setText("0.05");
        }
        // Infills and extruders are appended in pairs, so both lists have two entries and entry i
        // of one belongs to entry i of the other. expectAdvanced() relies on that count.
        for (AdvancedInfillDialog* a : f.advancedInfillDialogs) {
            AdvancedInfillModel model;
            for (qlonglong kind : {1, 4}) {
                model.infillModels.append(infillOfKind(kind));
                model.extruderModels.append(other);
            }
            a->setModel(model);
            a->setGUIFromModel();
        }
        // Row 1 is the middle of three, which tells a slot working on the current row from one
        // that takes the first, the last or all rows. The modified flag is cleared after
        // everything else, so none of the writes above count as an edit.
        table->setCurrentCell(1, 0);
        dialog->setModified(false);
    }

    // Compares with what the default dialog stores now, not with a fresh defaultModel(). The text
    // typed in SetUp() is not part of that model, so a copy carrying a width of 0.5 fails here.
    bool isDefault(const ExtruderModel& m) const {
        return m.Equals(dialog->form.defaultExtruderDialog->getModel());
    }
    // Stricter than being different from the default: the model has to be exactly as
    // resetTargets() left it.
    bool isOther(const ExtruderModel& m) const { return m.Equals(otherModel()); }

    // The advanced dialog's entries and its stored list all hold `expected`.
    void expectAdvanced(size_t a, bool toDefault) {
        // Entries shown by the dialog and the list it returns are checked separately, since either
        // could be updated without the other. The ASSERT lines leave only this helper, so a wrong
        // count ends the check for one dialog and the caller goes on.
        SCOPED_TRACE("advanced " + std::to_string(a));
        AdvancedInfillDialog* d = dialog->form.advancedInfillDialogs[a];
        ASSERT_EQ(d->entryCount(), 2);
        const AdvancedInfillModel stored = d->getModel();
        ASSERT_EQ(stored.extruderModels.size(), 2);
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(isDefault(d->entryExtruder(i)), toDefault) << i;
            EXPECT_EQ(isDefault(stored.extruderModels[i]), toDefault) << i;
            // When nothing should have been copied, "not the default" would also accept a half
            // copied model, so the stored entry must still equal the other model in full.
            if (!toDefault) {
                EXPECT_TRUE(isOther(stored.extruderModels[i])) << i;
            }
        }
    }
};

// Each slot overwrites exactly its extruders on Yes; No changes nothing.
TEST_F(SliceDialogDefaultExtruderTest, EachSlotOverwritesExactlyItsExtruders) {
    using E = SliceMeshEntry::Extruder;
    // One row per slot. The three sets list everything the slot may touch; whatever is not listed
    // must stay as it was, so an action that reaches too far fails as surely as one that falls
    // short.
    struct Case {
        const char* label;
        const char* button;  // null: the slot is called
        std::function<void()> call;
        const char* title;
        const char* question;
        std::set<int> extruders;  // indexes of form.extruderDialogs
        std::set<int> insets;     // inset rows (row 1 is current)
        std::set<int> advanced;
        // Expected state of the form's modified flag after the answer No. It is true for each row
        // except "all layers"; after Yes the flag is expected to be set in any case.
        bool noFlagsModified;
    };
    // Shared by the slot for all supports and by the six single support slots, which put the same
    // question.
    const char* support =
        "Do you want to replace existing support extruders configurations with the default "
        "extruder ?";
    // Indexes 0 to 13, the full range the check loop below walks through.
    const std::set<int> all14 = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
    // Values follow the member order of Case. For example "infill" lists extruder InfillE, no
    // inset row and advanced dialog 0, while "top" and "bottom" pair with advanced dialogs 1 and
    // 2. "adhesion" has a null button, so its slot is called through the lambda.
    const std::vector<Case> cases = {
        {"insets",
         "InsetsUseDefaultExtruder",
         nullptr,
         "Insets",
         "Do you want to replace existing selected inset extruder configuration with the default "
         "extruder ?",
         {},
         {1},
         {},
         true},
        {"all insets",
         "InsetsUseDefaultExtruderAll",
         nullptr,
         "Insets",
         "Do you want to replace existing ALL insets extruders configurations with the default "
         "extruder ?",
         {},
         {0, 1, 2},
         {},
         true},
        {"infill",
         "InfillUseDefaultExtruder",
         nullptr,
         "Infill",
         "Do you want to replace existing infill extruder configuration with the default extruder "
         "?",
         {E::InfillE},
         {},
         {0},
         true},
        {"top",
         "TopUseDefaultExtruder",
         nullptr,
         "Top",
         "Do you want to replace existing top extruder configuration with the default extruder ?",
         {E::TopE},
         {},
         {1},
         true},
        {"bottom",
         "BottomUseDefaultExtruder",
         nullptr,
         "Bottom",
         "Do you want to replace existing bottom extruder configuration with the default extruder "
         "?",
         {E::BottomE},
         {},
         {2},
         true},
        {"supports",
         "SupportsUseDefaultExtruder",
         nullptr,
         "Supports",
         support,
         {E::SupportBedE, E::SupportObjE, E::SupportBedTopE, E::SupportObjTopE,
          E::SupportBedBottomE, E::SupportObjBottomE},
         {},
         {},
         true},
        {"bed pillars",
         "SupportBedPillarsInfillDftExtruderConfiguration",
         nullptr,
         "Supports",
         support,
         {E::SupportBedE},
         {},
         {},
         true},
        {"bed top",
         "SupportBedTopInfillDftExtruderConfiguration",
         nullptr,
         "Supports",
         support,
         {E::SupportBedTopE},
         {},
         {},
         true},
        {"bed bottom",
         "SupportBedBottomInfillDftExtruderConfiguration",
         nullptr,
         "Supports",
         support,
         {E::SupportBedBottomE},
         {},
         {},
         true},
        {"object pillars",
         "SupportObjPillarsInfillDftExtruderConfiguration",
         nullptr,
         "Supports",
         support,
         {E::SupportObjE},
         {},
         {},
         true},
        {"object top",
         "SupportObjTopInfillDftExtruderConfiguration",
         nullptr,
         "Supports",
         support,
         {E::SupportObjTopE},
         {},
         {},
         true},
        {"object bottom",
         "SupportObjBottomInfillDftExtruderConfiguration",
         nullptr,
         "Supports",
         support,
         {E::SupportObjBottomE},
         {},
         {},
         true},
        {"adhesion",
         nullptr,
         [&] { dialog->onAdhesionUseDefaultExtruder(); },
         "Adhesion",
         "Do you want to replace existing adhesion extruders configurations with the default "
         "extruder ?",
         {E::BrimE, E::SkirtE, E::RaftPerimeterE, E::RaftThinE, E::RaftThickE},
         {},
         {},
         true},
        {"raft thin",
         "raftThinDftExtruderConfiguration",
         nullptr,
         "Raft",
         "Do you want to replace existing thin extruder with the default extruder ?",
         {E::RaftThinE},
         {},
         {},
         true},
        {"raft thick",
         "raftThickDftExtruderConfiguration",
         nullptr,
         "Raft",
         "Do you want to replace existing thick extruder with the default extruder ?",
         {E::RaftThickE},
         {},
         {},
         true},
        {"raft perimeter",
         "raftPerimeterDftExtruderConfiguration",
         nullptr,
         "Raft",
         "Do you want to replace existing perimeter extruder with the default extruder ?",
         {E::RaftPerimeterE},
         {},
         {},
         true},
        {"raft",
         "raftDftExtruderAll",
         nullptr,
         "Raft",
         "Do you want to replace existing ALL raft extruders with the default extruder ?",
         {E::RaftThinE, E::RaftThickE, E::RaftPerimeterE},
         {},
         {},
         true},
        {"brim",
         "BrimDftExtruderConfiguration",
         nullptr,
         "Brim",
         "Do you want to replace existing brim extruder with the default extruder ?",
         {E::BrimE},
         {},
         {},
         true},
        {"skirt",
         "SkirtDftExtruderConfiguration",
         nullptr,
         "Skirt",
         "Do you want to replace existing skirt extruder with the default extruder ?",
         {E::SkirtE},
         {},
         {},
         true},
        {"current range",
         "CurrentRangeUseDefaultExtruder",
         nullptr,
         "Current Range",
         "Do you want to replace all existing extruders configurations of this range with the "
         "default extruder ?",
         all14,
         {0, 1, 2},
         {0, 1, 2},
         true},
        {"all layers",
         "LayersUseDefaultExtruder",
         nullptr,
         "All layers",
         "Do you want to replace all existing extruders configurations for all ranges with the "
         "default extruder ?",
         all14,
         {0, 1, 2},
         {0, 1, 2},
         false},
    };
    SliceRangeForm& f = dialog->form;
    QTableWidget* table = f.ui.InsetsExtrusionWidths;
    // Titles and infill links are recorded before the first action. They belong to the dialog and
    // not to the extruder settings, so taking over the default must leave them alone.
    std::vector<QString> titles;
    std::vector<InfillDialog*> infillLinks;
    for (ExtruderDialog* d : f.extruderDialogs) {
        titles.push_back(d->windowTitle());
        infillLinks.push_back(d->infillDialog);
    }
    for (const Case& c : cases) {
        // Both answers run for each slot, with a reset before each run. Without it the result of
        // the previous Yes would still be there and the No run could not show that nothing
        // changed.
        for (QMessageBox::StandardButton answer : {QMessageBox::Yes, QMessageBox::No}) {
            const bool yes = answer == QMessageBox::Yes;
            SCOPED_TRACE(std::string(c.label) + (yes ? " / Yes" : " / No"));
            resetTargets();
            {
                // The answerer has to exist before the slot runs, as the question is modal and the
                // call does not return until it is answered. The inner block limits it to one
                // action, so the box count below belongs to this step alone.
                ModalAnswerer answerer({answer});
                if (c.button != nullptr) {
                    // The button is looked up by object name in the window. A renamed or missing
                    // button stops the test here instead of leading to a null call.
                    auto* button = f.window->findChild<QAbstractButton*>(c.button);
                    ASSERT_NE(button, nullptr);
                    // Raises the signal by name instead of clicking with the mouse, so the button
                    // does not have to be on the visible tab. It still passes through the button's
                    // own connection, which a direct slot call would skip.
                    QMetaObject::invokeMethod(button, "released");
                } else {
                    c.call();
                }
                // Lets queued events run before the boxes are counted, so a question opened late
                // or twice is counted too.
                QCoreApplication::processEvents();
                ASSERT_EQ(answerer.boxes.size(), 1u);
                EXPECT_EQ(answerer.boxes[0].title, c.title);
                EXPECT_EQ(answerer.boxes[0].text, c.question);
            }
            for (int k = 0; k < 14; ++k) {
                // Overwriting needs both the answer Yes and the index in the row's set. For "brim"
                // answered with Yes that is true for BrimE alone, and with No for no index.
                const bool overwritten = yes && c.extruders.count(k) > 0;
                EXPECT_EQ(isDefault(f.extruderDialogs[size_t(k)]->getModel()), overwritten) << k;
                if (!overwritten) {
                    EXPECT_TRUE(isOther(f.extruderDialogs[size_t(k)]->getModel())) << k;
                }
                EXPECT_EQ(f.extruderDialogs[size_t(k)]->windowTitle(), titles[size_t(k)]) << k;
                EXPECT_EQ(f.extruderDialogs[size_t(k)]->infillDialog, infillLinks[size_t(k)]) << k;
            }
            for (int r = 0; r < 3; ++r) {
                const bool overwritten = yes && c.insets.count(r) > 0;
                ExtruderDialog* d = f.insetExtruderDialogs[size_t(r)];
                EXPECT_EQ(isDefault(d->getModel()), overwritten) << "inset " << r;
                // An overwritten row shows 0.45, the stored default width, and an overlap of 0 in
                // place of 0.05. An untouched row keeps 0.42 and 0.05.
                EXPECT_EQ(table->item(r, 0)->text(), overwritten ? "0.45" : "0.42")
                    << "inset " << r;
                EXPECT_EQ(table->item(r, 1)->text(), overwritten ? "0" : "0.05") << "inset " << r;
                // The dialog must still point at its own width cell, row and form after the copy.
                // If those links came over from the default extruder, a later edit of the row
                // would reach the wrong place.
                EXPECT_EQ(d->widthCell, table->item(r, 0)) << "inset " << r;
                EXPECT_EQ(d->row, r);
                EXPECT_EQ(d->sliceForm, &f.ui);
                EXPECT_EQ(d->windowTitle(),
                          "Extruder Configuration: Inset @ " + QString::number(r) + "[*]");
            }
            // The set holds int indexes while the helper takes size_t, hence the cast. Dialogs
            // that are not listed are checked to be unchanged.
            for (size_t a = 0; a < 3; ++a) expectAdvanced(a, yes && c.advanced.count(int(a)) > 0);
            EXPECT_EQ(f.modified, yes || c.noFlagsModified);
        }
    }
}

// With no current row there is no inset to overwrite, so the slot must return without opening a
// question and without marking the form as modified.
TEST_F(SliceDialogDefaultExtruderTest, InsetsWithoutCurrentRowAsksAndChangesNothing) {
    SliceRangeForm& f = dialog->form;
    QTableWidget* table = f.ui.InsetsExtrusionWidths;
    // A cell of -1, -1 clears the current row that resetTargets() had set to 1.
    table->setCurrentCell(-1, -1);
    ASSERT_EQ(table->currentRow(), -1);
    // A Yes is kept ready on purpose: if a question did open it would be accepted, and the wrong
    // overwrite would then show in the models and cells below.
    ModalAnswerer answerer({QMessageBox::Yes});
    // Called once with its default argument and once with false, which must behave alike.
    dialog->onInsetsUseDefaultExtruder();
    dialog->onInsetsUseDefaultExtruder(false);
    QCoreApplication::processEvents();
    EXPECT_TRUE(answerer.boxes.empty());
    for (int r = 0; r < 3; ++r) {
        EXPECT_TRUE(isOther(f.insetExtruderDialogs[size_t(r)]->getModel())) << r;
        EXPECT_EQ(table->item(r, 0)->text(), "0.42");
    }
    EXPECT_FALSE(f.modified);
}

// The range being edited changes; the stored range only when it is stored again.
TEST_F(SliceDialogDefaultExtruderTest, CurrentRangeReachesTheStoredRangeOnlyWhenStored) {
    SliceRangeForm& f = dialog->form;
    // globalEntry holds the stored ranges as lists, while the form holds the dialogs of the one
    // range being edited. storeLayerRangeFromUI() carries the second into the first.
    SliceMeshEntry& set = dialog->globalEntry;
    // Stores the other model as range 0 first, so there is a stored state that the slot could
    // wrongly change.
    set.storeLayerRangeFromUI(f.window, f, 0);
    ASSERT_EQ(set.insetsExtruders[0].size(), 3u);
    ModalAnswerer answerer({QMessageBox::Yes});
    dialog->onCurrentRangeUseDefaultExtruder();
    QCoreApplication::processEvents();
    ASSERT_EQ(answerer.boxes.size(), 1u);
    // The stored extruders are indexed by extruder first and by range second, so list[0] is range
    // 0 of each extruder.
    for (const auto& list : set.extruders) EXPECT_TRUE(isOther(list[0]));
    for (const ExtruderModel& m : set.insetsExtruders[0]) EXPECT_TRUE(isOther(m));
    for (const ExtruderModel& m : set.advancedInfillModels[0].extruderModels)
        EXPECT_TRUE(isOther(m));
    // The same call as at the start now finds the default in the dialogs. That the stored lists
    // change only at this point shows the slot itself worked on the dialogs alone.
    set.storeLayerRangeFromUI(f.window, f, 0);
    for (size_t e = 0; e < set.extruders.size(); ++e)
        EXPECT_TRUE(isDefault(set.extruders[e][0])) << e;
    for (const ExtruderModel& m : set.insetsExtruders[0]) EXPECT_TRUE(isDefault(m));
    // Infill, top and bottom keep separate advanced lists, and each must have received the default
    // through the second store.
    for (const auto* list :
         {&set.advancedInfillModels, &set.advancedTopInfillModels, &set.advancedBottomInfillModels})
        for (const ExtruderModel& m : (*list)[0].extruderModels) EXPECT_TRUE(isDefault(m));
}

// Every stored range takes the default; a per-model set keeps its own.
TEST_F(SliceDialogDefaultExtruderTest, AllLayersReachesEveryStoredRangeButNotTheModelSets) {
    SliceRangeForm& f = dialog->form;
    SliceMeshEntry& set = dialog->globalEntry;
    // The row count of layerWidget and the number of stored ranges vary independently, to show
    // which of the two decides how far the copy reaches.
    struct Case {
        const char* label;
        int rows;    // of layerWidget
        int ranges;  // of the configuration for all models
    };
    // With four rows and two ranges, a loop over the rows would run past the stored ranges; with
    // one row and two ranges it would miss the second. Only going by the stored ranges passes all
    // three cases.
    for (const Case& c : {Case{"three rows, three ranges", 3, 3},
                          Case{"four rows, two ranges", 4, 2}, Case{"one row, two ranges", 1, 2}}) {
        SCOPED_TRACE(c.label);
        resetTargets();
        // The set keeps its ranges from one case to the next. After the first case it has 3, and
        // the second wants 2, so eraseLayerRanges() is called with start 2 and count 1. The third
        // case already finds 2 and erases nothing.
        const int had = int(set.rangeForms.size());
        if (had > c.ranges) dialog->eraseLayerRanges(&set, c.ranges, had - c.ranges);
        // Resizing comes before allocating, and allocating before storing: the later calls work on
        // range indexes and forms that the earlier ones provide.
        dialog->resizeLayerRanges(&set, c.ranges);
        dialog->allocateLayerRanges(&set, 0, c.ranges);
        // Each range is filled from the same dialogs, so all of them start with the other model
        // and three insets.
        for (int r = 0; r < c.ranges; ++r) set.storeLayerRangeFromUI(f.window, f, r);
        // range 0's form has cells for two of its three insets
        QTableWidget* rangeTable = set.rangeForms[0]->InsetsExtrusionWidths;
        // The table is made shorter than the stored inset list, two rows against three entries.
        // Code that writes cells by counting the list would reach row 2, which has no items.
        rangeTable->setRowCount(2);
        rangeTable->setColumnCount(2);
        for (int j = 0; j < 2; ++j) {
            rangeTable->setItem(j, 0, new QTableWidgetItem("0.42"));
            rangeTable->setItem(j, 1, new QTableWidgetItem("0.05"));
        }
        // Set after the ranges have been stored, so the row count differs from the number of
        // ranges only when the slot runs.
        f.ui.layerWidget->setRowCount(c.rows);

        // A second set registered under a tree item, as settings for a single model would be. It
        // is filled with the other model and must come out unchanged, even though the action is
        // called for all layers.
        auto* perModel = new SliceMeshEntry(nullptr, Qt::WindowFlags());
        dialog->resizeLayerRanges(perModel, 1);
        dialog->allocateLayerRanges(perModel, 0, 1);
        perModel->storeLayerRangeFromUI(f.window, f, 0);
        // The item lives on the stack and serves only as the key of the map entry, which is why
        // that entry is erased before this pass of the loop ends.
        QTreeWidgetItem item(2);
        dialog->meshEntries[&item] = perModel;

        ModalAnswerer answerer({QMessageBox::Yes});
        dialog->onLayersUseDefaultExtruder();
        QCoreApplication::processEvents();
        ASSERT_EQ(answerer.boxes.size(), 1u);
        for (int r = 0; r < c.ranges; ++r) {
            SCOPED_TRACE("range " + std::to_string(r));
            const size_t k = size_t(r);
            ASSERT_EQ(set.insetsExtruders[k].size(), 3u);
            // All three stored insets must change, including the third one of range 0, for which
            // the table has no row.
            for (size_t j = 0; j < 3; ++j) {
                EXPECT_TRUE(isDefault(set.insetsExtruders[k][j])) << j;
                // the links to the range's own form stay
                EXPECT_EQ(set.insetsExtruders[k][j].sliceForm, set.rangeForms[k]);
                // The width configuration is kept apart from the extruder models, so it is checked
                // as well: 0.45 for the width and 0 for the overlap, matching the cells.
                ASSERT_EQ(set.insetConfs[k].widths.size(), 3);
                EXPECT_DOUBLE_EQ(set.insetConfs[k].widths[int(j)].extrusionWidth, 0.45);
                EXPECT_DOUBLE_EQ(set.insetConfs[k].widths[int(j)].extrusionOverlap, 0.0);
            }
            // cells only where they exist
            QTableWidget* table = set.rangeForms[k]->InsetsExtrusionWidths;
            // Range 0 keeps the two rows given above and the other ranges keep none: the copy may
            // fill cells but must not add rows.
            EXPECT_EQ(table->rowCount(), k == 0 ? 2 : 0);
            for (int j = 0; j < table->rowCount(); ++j) {
                EXPECT_EQ(table->item(j, 0)->text(), "0.45");
                EXPECT_EQ(table->item(j, 1)->text(), "0");
            }
            for (size_t e = 0; e < set.extruders.size(); ++e)
                EXPECT_TRUE(isDefault(set.extruders[e][k])) << e;
            for (const auto* list : {&set.advancedInfillModels, &set.advancedTopInfillModels,
                                     &set.advancedBottomInfillModels}) {
                ASSERT_EQ((*list)[k].extruderModels.size(), 2);
                for (const ExtruderModel& m : (*list)[k].extruderModels) EXPECT_TRUE(isDefault(m));
            }
        }
        // The set of the single model still has the other extruders and the width 0.42 in range 0,
        // so the action stopped at the configuration for all models.
        for (const auto& list : perModel->extruders) EXPECT_TRUE(isOther(list[0]));
        for (const ExtruderModel& m : perModel->insetsExtruders[0]) EXPECT_TRUE(isOther(m));
        EXPECT_DOUBLE_EQ(perModel->insetConfs[0].widths[0].extrusionWidth, 0.42);
        for (const ExtruderModel& m : perModel->advancedInfillModels[0].extruderModels)
            EXPECT_TRUE(isOther(m));
        EXPECT_TRUE(f.modified);
        // The map entry goes first and the set after it, so the dialog is not left with a pointer
        // to a deleted set or to an item that goes out of scope.
        dialog->meshEntries.erase(&item);
        delete perModel;
    }
}

// Speed runs from 0 to 255 and percentage from 0 to 100. For instance 50 percent is 127.5, shown
// as 128; back again 128 is 50.2 percent, shown as 50. The cooling pair follows the same rule.
TEST_F(SliceDialogDefaultExtruderTest, FanFieldsFollowEachOther) {
    Ui_slice& u = dialog->form.ui;
    // One typed entry and the field expected to follow it. The rows run in order on the same
    // widgets, so a row whose text is no value expects what the row before it left in the other
    // field.
    struct Case {
        QLineEdit* typed;
        const char* text;
        QLineEdit* other;
        const char* expected;
    };
    // typed, then left: 255 is full, a percentage gives the nearest speed and a speed the
    // whole percentage that gives it back; what is no value leaves the other field alone
    const std::vector<Case> cases = {
        {u.FanPercentage, "50", u.FanSpeed, "128"},
        {u.FanPercentage, "100", u.FanSpeed, "255"},
        {u.FanPercentage, "1", u.FanSpeed, "3"},    // 2.55 to the nearest
        {u.FanPercentage, "120", u.FanSpeed, "3"},  // no percentage
        {u.FanSpeed, "128", u.FanPercentage, "50"},
        {u.FanSpeed, "3", u.FanPercentage, "1"},
        {u.FanSpeed, "fast", u.FanPercentage, "1"},
        {u.CoolingMaximumSpeed, "64", u.CoolingMaximumSpeedPercentage, "25"},
        {u.CoolingMaximumSpeedPercentage, "50", u.CoolingMaximumSpeed, "128"},
        {u.CoolingMaximumSpeedPercentage, "1", u.CoolingMaximumSpeed, "3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed->objectName().toStdString() + " " + c.text);
        // Selecting the old text first makes the key presses replace it instead of adding to it.
        c.typed->selectAll();
        // Key presses are used instead of setText(), so the field sees an edit by the user, with
        // whatever validator or edited signal it has.
        QTest::keyClicks(c.typed, c.text);
        // Focus is never moved in this test, so the signal that normally follows leaving the field
        // is raised by hand.
        QMetaObject::invokeMethod(c.typed, "editingFinished");
        EXPECT_EQ(c.other->text(), c.expected);
    }
    // left again without typing: nothing moves
    for (int round = 0; round < 3; ++round) {
        // At this point the fields disagree: speed reads "fast" and percentage reads 1. If
        // finishing without an edit recomputed the partner, the percentage would turn "fast" into
        // 3, so the unchanged texts below prove that it does not.
        QMetaObject::invokeMethod(u.FanPercentage, "editingFinished");
        QMetaObject::invokeMethod(u.FanSpeed, "editingFinished");
    }
    EXPECT_EQ(u.FanSpeed->text(), "fast");
    EXPECT_EQ(u.FanPercentage->text(), "1");
}

// Follows two check boxes that affect the same rows: the bottom infill rows are disabled while
// merging is on, and vase mode switches merging off and back on.
TEST_F(SliceDialogDefaultExtruderTest, VaseModeAndMergeKeepTheBottomRowsConsistent) {
    Ui_slice& u = dialog->form.ui;
    // Labels as well as inputs, since the whole row is expected to be enabled or disabled
    // together.
    const std::vector<QWidget*> bottomRows = {u.label_15,
                                              u.BottomInfillType,
                                              u.label_37,
                                              u.BottomDensity,
                                              u.label_56,
                                              u.bottomInfillConfiguration,
                                              u.bottomExtruderConfiguration,
                                              u.BottomInfillOverlap,
                                              u.SetAdvancedBottomInfill,
                                              u.UseAdvancedBottomInfill};
    // Bottom widgets that neither box may touch. They may start enabled or disabled, so their
    // states are recorded instead of assumed.
    const std::vector<QWidget*> kept = {u.BottomLayers, u.ZBottomShell, u.BottomUseDefaultExtruder};
    std::vector<bool> keptStates;
    for (QWidget* w : kept) keptStates.push_back(w->isEnabled());
    // Checks both groups at once, so each step also confirms that the kept widgets are as they
    // were at the start.
    const auto expectBottomRows = [&](bool enabled) {
        for (QWidget* w : bottomRows)
            EXPECT_EQ(w->isEnabled(), enabled) << w->objectName().toStdString();
        for (size_t i = 0; i < kept.size(); ++i)
            EXPECT_EQ(kept[i]->isEnabled(), keptStates[i]) << kept[i]->objectName().toStdString();
    };
    // Vase mode is switched off before the other values are set, as a change of that box rewrites
    // several of them. The modified flag is cleared last, so that the next step alone can set it.
    u.VaseMode->setCheckState(Qt::Unchecked);
    u.MergeTopAndBottomSurfaces->setCheckState(Qt::Checked);
    u.UseAdvancedTopInfill->setCheckState(Qt::Checked);
    u.TopDensity->setText("100");
    u.InfillDensity->setText("20");
    dialog->setModified(false);

    // Switching vase mode on unticks merging, which frees the bottom rows again, sets top and
    // infill density to 0 and unticks the advanced top infill. It must also count as a
    // modification.
    u.VaseMode->setCheckState(Qt::Checked);
    EXPECT_EQ(u.MergeTopAndBottomSurfaces->checkState(), Qt::Unchecked);
    expectBottomRows(true);
    EXPECT_EQ(u.TopDensity->text(), "0");
    EXPECT_EQ(u.UseAdvancedTopInfill->checkState(), Qt::Unchecked);
    EXPECT_EQ(u.InfillDensity->text(), "0");
    EXPECT_TRUE(dialog->form.modified);

    dialog->setModified(false);
    // Switching it off ticks merging again, which disables the bottom rows, and puts the top
    // density at 100. The infill density becomes 15 although 20 was set before, so the value from
    // before vase mode is not what comes back.
    u.VaseMode->setCheckState(Qt::Unchecked);
    EXPECT_EQ(u.TopDensity->text(), "100");
    EXPECT_EQ(u.MergeTopAndBottomSurfaces->checkState(), Qt::Checked);
    expectBottomRows(false);
    EXPECT_EQ(u.InfillDensity->text(), "15");
    EXPECT_TRUE(dialog->form.modified);

    u.MergeTopAndBottomSurfaces->setCheckState(Qt::Unchecked);
    expectBottomRows(true);
    dialog->setModified(false);
    // A partly checked box counts as on here: the bottom rows are disabled just as for a full
    // check, and the form is marked as modified.
    u.MergeTopAndBottomSurfaces->setCheckState(Qt::PartiallyChecked);
    expectBottomRows(false);
    EXPECT_TRUE(dialog->form.modified);
}

// A shell thickness is rounded up to a whole number of layers and then rewritten as that number
// times the layer height. For height 0.2 and thickness 1.1 the quotient is 5.5, which gives 6
// layers and a thickness of 1.2.
TEST_F(SliceDialogDefaultExtruderTest, ShellThicknessBecomesWholeLayers) {
    Ui_slice& u = dialog->form.ui;
    // All members are texts as they stand in the fields, so the format of the rewritten thickness
    // is checked along with its value.
    struct Case {
        const char* height;
        const char* top;
        const char* bottom;
        const char* topLayers;  // expected, with the thicknesses after
        const char* topAfter;
        const char* bottomLayers;
        const char* bottomAfter;
    };
    // In the second row a plain rounding up would give 12 layers, so a tiny excess has to be
    // ignored. In the third row 1 / 0.3 gives 4 layers and 1.2, and 0.1, thinner than one layer,
    // still gives 1 layer and 0.3. An empty, zero or negative height cannot divide anything.
    const std::vector<Case> cases = {
        {"0.2", "1.1", "0.8", "6", "1.2", "4", "0.8"},
        {"0.1", "1.1", "0.3", "11", "1.1", "3", "0.3"},  // 1.1 / 0.1 is just above 11 in doubles
        {"0.3", "1", "0.1", "4", "1.2", "1", "0.3"},
        {"", "1.1", "0.8", "7", "1.1", "5", "0.8"},  // no height: nothing changes
        {"0", "1.1", "0.8", "7", "1.1", "5", "0.8"},
        {"-0.2", "1.1", "0.8", "7", "1.1", "5", "0.8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("height '") + c.height + "' top " + c.top);
        u.layerHeight->setText(c.height);
        // The counts 7 and 5 are starting values that no valid row expects, so a field that was
        // not recalculated stands out. The rows without a usable height expect exactly these two
        // back.
        u.TopLayers->setText("7");
        u.BottomLayers->setText("5");
        u.ZTopShell->setText(c.top);
        u.ZBottomShell->setText(c.bottom);
        // Only the top field is reported as finished, yet the bottom count and thickness are
        // expected to be recalculated too.
        QMetaObject::invokeMethod(u.ZTopShell, "editingFinished");
        EXPECT_EQ(u.TopLayers->text(), c.topLayers);
        EXPECT_EQ(u.ZTopShell->text(), c.topAfter);
        EXPECT_EQ(u.BottomLayers->text(), c.bottomLayers);
        EXPECT_EQ(u.ZBottomShell->text(), c.bottomAfter);
    }
}

// A number as the dialogs write it.
QString g6(double value) { return QString::number(value, 'g', 6); }

using dialogtesttools::clickTabsTo;

// The main window's detailed slicer on the shipped profile, its default extruder opened with
// its button, a text typed there and refused by its OK, the dialog left open.
class SliceDialogDefaultExtruderRefusalTest : public ProjectWindowTest {
protected:
    SliceDialogDefaultExtruderRefusalTest()
        : ProjectWindowTest("slice-default-refused", false, true) {}

    // The helpers below use slice, defaults and table without checking them, so each pointer is
    // verified here. A fatal failure in SetUp() makes GoogleTest skip the test body.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(ProjectWindowTest::SetUp());
        triggerQuietly(window.ui->actionSlicerSlice);
        slice = viewer->sliceDialog;
        ASSERT_NE(slice, nullptr);
        ASSERT_TRUE(slice->form.window->isVisible());
        defaults = slice->form.defaultExtruderDialog;
        ASSERT_NE(defaults, nullptr);
        table = slice->form.ui.InsetsExtrusionWidths;
    }
    // GoogleTest also runs this after a failed SetUp(), when slice may still be null. The form's
    // flag and the flags of the stored ranges are separate, so both are cleared to leave nothing
    // marked as changed.
    void TearDown() override {
        if (slice != nullptr) {
            slice->setModified(false);
            std::fill(slice->globalEntry.modified.begin(), slice->globalEntry.modified.end(),
                      false);
        }
    }

    // Brings the tabs holding the button to the front first, since a real mouse click needs a
    // visible target. Callers wrap this in ASSERT_NO_FATAL_FAILURE because a failed ASSERT inside
    // a helper returns from the helper only.
    void click(QWidget* button) {
        ASSERT_NO_FATAL_FAILURE(clickTabsTo(button));
        QTest::mouseClick(button, Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    // Scrolling comes before the rectangle is read, because visualItemRect() gives viewport
    // coordinates that change with the scroll position. The final check matters to callers, whose
    // next button works on the current row.
    void clickCell(int row, int column) {
        ASSERT_NO_FATAL_FAILURE(clickTabsTo(table));
        QTableWidgetItem* cell = table->item(row, column);
        ASSERT_NE(cell, nullptr);
        table->scrollToItem(cell);
        QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier,
                          table->visualItemRect(cell).center());
        ASSERT_EQ(table->currentRow(), row);
    }
    // The row is made current, then the context menu is requested by signal and its "Insert" entry
    // chosen. The count must grow by exactly one; callers then expect the new row at row + 1.
    void insertBelow(int row) {
        ASSERT_NO_FATAL_FAILURE(clickCell(row, 0));
        const int rows = table->rowCount();
        popup::withMenu([this] { emit table->customContextMenuRequested(QPoint(5, 5)); },
                        [](QMenu*) {}, "Insert");
        QCoreApplication::processEvents();
        ASSERT_EQ(table->rowCount(), rows + 1);
    }
    // The default extruder through its button, `text` typed into `field`, OK clicked.
    void typeAndOk(QLineEdit* field, const QString& text, ModalAnswerer& answerer) {
        // The window has to be active, or the typed keys and the focus change would not reach the
        // dialog.
        ASSERT_TRUE(showActive(slice->form.window));
        ASSERT_NO_FATAL_FAILURE(click(slice->form.ui.LayersEditDefaultExtruder));
        ASSERT_TRUE(defaults->isVisible());
        // The field has to be left for a different one, so that its handling on losing focus has
        // run before OK. FilamentDiameter is the usual target, and ExtrusionFlow stands in when
        // FilamentDiameter is the field being typed into.
        QLineEdit* next = field == defaults->form()->FilamentDiameter
                              ? defaults->form()->ExtrusionFlow
                              : defaults->form()->FilamentDiameter;
        ASSERT_TRUE(dialogtesttools::typeThenLeave(field, text, next));
        // Leaving the field must not change or reject the text; OK alone decides about it.
        ASSERT_EQ(field->text(), text);
        // Emptied just before OK, so afterwards the list holds only what this OK brought up:
        // nothing for an accepted number, one box for a refused text.
        answerer.boxes.clear();
        QTest::mouseClick(defaults->form()->buttonBox->button(QDialogButtonBox::Ok),
                          Qt::LeftButton);
        processEventsFor(50);
    }
    // A click on the cell, F2, the text over the old one, Enter.
    void typeIntoCell(int row, int column, const QString& text) {
        // The cell editor is found through the keyboard focus, so this works only while the window
        // is active and F2 has really opened an editor; both are checked.
        ASSERT_TRUE(showActive(slice->form.window));
        ASSERT_NO_FATAL_FAILURE(clickCell(row, column));
        QTest::keyClick(table, Qt::Key_F2);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr) << "no cell editor opened";
        editor->selectAll();
        QTest::keyClicks(editor, text);
        // Return commits the editor's text to the cell, which starts the same handling as an edit
        // by the user.
        QTest::keyClick(editor, Qt::Key_Return);
        processEventsFor(50);
    }
    // at() throws for a row without a dialog, so a mismatch between table and dialog list does not
    // pass unnoticed.
    ExtruderDialog* rowDialog(int row) const {
        return slice->form.insetExtruderDialogs.at(size_t(row));
    }

    // These three pointers are taken from the open window in SetUp(), and this class deletes none
    // of them.
    SliceDialog* slice = nullptr;
    ExtruderDialog* defaults = nullptr;
    QTableWidget* table = nullptr;
};

// Every road from the default extruder to the others, taken while its open dialog holds a
// text its OK refused: the inset row's button, Insert, a feature's button and all layers
// give the numbers its last OK accepted, in the cells, the row dialogs, the feature
// extruders and every stored range.
TEST_F(SliceDialogDefaultExtruderRefusalTest, ARefusedTextInTheOpenDialogReachesNoOtherExtruder) {
    using E = SliceMeshEntry::Extruder;
    Ui_slice& u = slice->form.ui;
    ASSERT_GE(table->rowCount(), 1);  // the shipped profile's insets
    // Compares doubles exactly on purpose: the expected numbers are converted from the very texts
    // that were typed, so no rounding stands between the two.
    const auto accepted = [](const ExtruderModel& m, double width, double nozzle) {
        return m.lineWidth == width && m.nozzleSize == nozzle;
    };
    // take performs the user's action and expect inspects everything that action should have
    // reached, with the numbers the last accepted OK stored.
    struct Road {
        const char* name;
        std::function<void()> take;
        // the targets hold `width` and `nozzle`
        std::function<void(double width, double nozzle)> expect;
    };
    const std::vector<Road> roads = {
        {"inset row button",
         [&] {
             // The slot behind the button works on the current row, so row 0 is clicked first.
             ASSERT_NO_FATAL_FAILURE(clickCell(0, 0));
             ASSERT_NO_FATAL_FAILURE(click(u.InsetsUseDefaultExtruder));
         },
         [&](double width, double nozzle) {
             // The row is checked in three places that could drift apart: the cell text, the model
             // stored by the row's dialog, and the width field of that dialog.
             EXPECT_EQ(table->item(0, 0)->text(), g6(width));
             EXPECT_EQ(table->item(0, 1)->text(), "0");
             EXPECT_TRUE(accepted(rowDialog(0)->getModel(), width, nozzle));
             EXPECT_EQ(rowDialog(0)->form()->ExtrusionWidth->text(), g6(width));
         }},
        {"Insert", [&] { ASSERT_NO_FATAL_FAILURE(insertBelow(0)); },
         [&](double width, double nozzle) {
             // The new row lies below row 0, hence index 1. It starts with the default width and
             // an overlap of 0, and its dialog holds the default extruder.
             EXPECT_EQ(table->item(1, 0)->text(), g6(width));
             EXPECT_EQ(table->item(1, 1)->text(), "0");
             EXPECT_TRUE(accepted(rowDialog(1)->getModel(), width, nozzle));
             EXPECT_EQ(rowDialog(1)->form()->ExtrusionWidth->text(), g6(width));
         }},
        {"skirt button", [&] { ASSERT_NO_FATAL_FAILURE(click(u.SkirtDftExtruderConfiguration)); },
         [&](double width, double nozzle) {
             // A feature extruder has no table cell, so the model and the two fields of its dialog
             // are checked instead.
             ExtruderDialog* skirt = slice->form.extruderDialogs[E::SkirtE];
             EXPECT_TRUE(accepted(skirt->getModel(), width, nozzle));
             EXPECT_EQ(skirt->form()->ExtrusionWidth->text(), g6(width));
             EXPECT_EQ(skirt->form()->NozzleDiameter->text(), g6(nozzle));
         }},
        {"all layers", [&] { ASSERT_NO_FATAL_FAILURE(click(u.LayersUseDefaultExtruder)); },
         [&](double width, double nozzle) {
             // Covers the rows added by earlier "Insert" steps too, as the table keeps growing
             // during this test.
             for (int r = 0; r < table->rowCount(); ++r) {
                 EXPECT_EQ(table->item(r, 0)->text(), g6(width)) << r;
                 EXPECT_TRUE(accepted(rowDialog(r)->getModel(), width, nozzle)) << r;
             }
             for (size_t k = 0; k < slice->form.extruderDialogs.size(); ++k)
                 EXPECT_TRUE(accepted(slice->form.extruderDialogs[k]->getModel(), width, nozzle))
                     << k;
             const SliceMeshEntry& set = slice->globalEntry;
             // Without this check an empty list would let the loops below pass without testing
             // anything.
             ASSERT_FALSE(set.insetsExtruders.empty());
             for (size_t r = 0; r < set.insetsExtruders.size(); ++r) {
                 for (const ExtruderModel& m : set.insetsExtruders[r])
                     EXPECT_TRUE(accepted(m, width, nozzle)) << "range " << r;
                 ASSERT_LT(r, set.insetConfs.size());
                 for (const DAOInsetEWConfData& w : set.insetConfs[r].widths) {
                     EXPECT_EQ(w.extrusionWidth, width) << "range " << r;
                     EXPECT_EQ(w.extrusionOverlap, 0.0) << "range " << r;
                 }
                 // A stored range may lack a form, and a form may lack cells. Those are skipped,
                 // while cells that exist must show the new width.
                 const Ui_slice* rangeForm =
                     r < set.rangeForms.size() ? set.rangeForms[r] : nullptr;
                 for (int j = 0;
                      rangeForm != nullptr && j < rangeForm->InsetsExtrusionWidths->rowCount(); ++j)
                     if (const QTableWidgetItem* cell =
                             rangeForm->InsetsExtrusionWidths->item(j, 0))
                         EXPECT_EQ(cell->text(), g6(width)) << "range " << r;
             }
         }},
    };
    struct Refusal {
        QLineEdit* field;
        const char* text;
    };
    Ui_extruderConfiguration* d = defaults->form();
    const std::vector<Refusal> refusals = {{d->ExtrusionWidth, "nan"},
                                           {d->ExtrusionWidth, "abc"},
                                           {d->ExtrusionWidth, "inf"},
                                           {d->NozzleDiameter, "nan"},
                                           {d->NozzleDiameter, "0.4x"}};
    // Five refusals times four roads give 20 steps with numbers of their own: widths from 0.51 to
    // 0.7 and nozzles from 0.305 to 0.4. A value left behind by an earlier step therefore cannot
    // pass for the current one.
    int step = 0;
    for (const Refusal& refusal : refusals) {
        for (const Road& road : roads) {
            SCOPED_TRACE(refusal.field->objectName().toStdString() + " '" + refusal.text + "', " +
                         road.name);
            // numbers of this step's own, accepted by OK
            ++step;
            const QString widthText = QString::number(0.5 + 0.01 * step);
            const QString nozzleText = QString::number(0.3 + 0.005 * step);
            // Converted back from the typed text, not reused from the calculation, so that it
            // equals the stored double exactly.
            const double width = widthText.toDouble();
            const double nozzle = nozzleText.toDouble();
            // Ready answers for the questions that the roads ask before overwriting.
            ModalAnswerer answerer({QMessageBox::Yes, QMessageBox::Yes, QMessageBox::Yes});
            // Width and nozzle are entered in two separate openings of the dialog. Both must be
            // accepted without a message and leave the dialog closed.
            ASSERT_NO_FATAL_FAILURE(typeAndOk(d->ExtrusionWidth, widthText, answerer));
            ASSERT_NO_FATAL_FAILURE(typeAndOk(d->NozzleDiameter, nozzleText, answerer));
            EXPECT_EQ(answerer.titles(), std::vector<QString>());
            ASSERT_FALSE(defaults->isVisible());
            ASSERT_TRUE(accepted(defaults->getModel(), width, nozzle));

            // From here on the dialog stays open with a text that differs from its model, which is
            // the state each road has to cope with.
            ASSERT_NO_FATAL_FAILURE(typeAndOk(refusal.field, refusal.text, answerer));
            ASSERT_EQ(answerer.boxes.size(), 1u);
            EXPECT_EQ(answerer.boxes[0].title, "Extruder");
            EXPECT_EQ(answerer.boxes[0].text,
                      "A number is expected, please correct  highlighted fields.");
            EXPECT_EQ(answerer.boxes[0].icon, QMessageBox::Critical);
            ASSERT_TRUE(defaults->isVisible());
            ASSERT_EQ(refusal.field->text(), refusal.text);
            // The refusal must leave the stored model alone as a whole, including the field that
            // was refused.
            ASSERT_TRUE(accepted(defaults->getModel(), width, nozzle));

            answerer.boxes.clear();
            // The road's own ASSERT lines only leave its lambda, so this wrapper is needed to stop
            // the test before expect looks at a state that was never reached.
            ASSERT_NO_FATAL_FAILURE(road.take());
            road.expect(width, nozzle);
            // the dialog still holds the refused text; Cancel puts its stored values back
            EXPECT_EQ(refusal.field->text(), refusal.text);
            // Closing the dialog is also needed by the next step, which begins by opening it again
            // with its button.
            QTest::mouseClick(d->buttonBox->button(QDialogButtonBox::Cancel), Qt::LeftButton);
            ASSERT_FALSE(defaults->isVisible());
            EXPECT_EQ(d->ExtrusionWidth->text(), g6(width));
        }
    }
}

// An inset row's own dialog, opened with its button, left open with a text its OK refused:
// an edit of the row's cells and an Insert take the cell's width into the row's extruder and
// read none of the dialog's other fields; a refused cell never gets the dialog's text back.
TEST_F(SliceDialogDefaultExtruderRefusalTest, ARefusedTextInAnInsetRowsOpenDialogStaysOutOfTheRow) {
    Ui_slice& u = slice->form.ui;
    ASSERT_GE(table->rowCount(), 1);
    // The field is given by object name and not by pointer, because each case works on the dialog
    // of a newly inserted row.
    struct Case {
        const char* field;
        const char* text;
        std::function<double(const ExtruderModel&)> stored;  // what the field's OK stores
    };
    const auto nozzle = [](const ExtruderModel& m) { return m.nozzleSize; };
    const auto width = [](const ExtruderModel& m) { return m.lineWidth; };
    // Covers the nozzle, a temperature, a retraction value and the width. The width is the special
    // case, since the row's cell writes it as well. "1e999" is written like a number but is too
    // large for a double.
    const std::vector<Case> cases = {
        {"NozzleDiameter", "nan", nozzle},
        {"NozzleDiameter", "abc", nozzle},
        {"temperature", "inf", [](const ExtruderModel& m) { return m.temperature; }},
        {"RetractionDistance", "nan",
         [](const ExtruderModel& m) { return m.retraction.retractionDistance; }},
        {"ExtrusionWidth", "nan", width},
        {"ExtrusionWidth", "1e999", width}};
    int step = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " '" + c.text + "'");
        ++step;
        // a row of its own, made by Insert: its cells were never edited
        const int row = table->rowCount() - 1;
        // Inserting below the last row makes the new one the last, at row + 1. The check for at
        // least one row above keeps the index from being negative.
        ASSERT_NO_FATAL_FAILURE(insertBelow(row));
        const int fresh = row + 1;
        ExtruderDialog* d = rowDialog(fresh);
        ModalAnswerer answerer;
        ASSERT_TRUE(showActive(slice->form.window));
        // The configuration button opens the dialog of the current row, so the new row has to be
        // clicked first.
        ASSERT_NO_FATAL_FAILURE(clickCell(fresh, 0));
        ASSERT_NO_FATAL_FAILURE(click(u.insetsExtruderConfiguration));
        ASSERT_TRUE(d->isVisible());
        // Taken before anything is typed; it is the reference for all later comparisons in this
        // case.
        const ExtruderModel before = d->getModel();
        auto* field = d->findChild<QLineEdit*>(c.field);
        ASSERT_NE(field, nullptr);
        QLineEdit* next = field == d->form()->FilamentDiameter ? d->form()->ExtrusionFlow
                                                               : d->form()->FilamentDiameter;
        ASSERT_TRUE(dialogtesttools::typeThenLeave(field, c.text, next));
        QTest::mouseClick(d->form()->buttonBox->button(QDialogButtonBox::Ok), Qt::LeftButton);
        processEventsFor(50);
        ASSERT_EQ(answerer.titles(), std::vector<QString>({"Extruder"}));
        ASSERT_TRUE(d->isVisible());
        ASSERT_EQ(field->text(), c.text);
        ASSERT_TRUE(d->getModel().Equals(before));

        // a refused cell takes back the row's stored width, not the dialog's text
        answerer.boxes.clear();
        ASSERT_NO_FATAL_FAILURE(typeIntoCell(fresh, 0, "nan"));
        // Waits up to 5000 ms for the message about the cell instead of expecting it at once, and
        // goes on as soon as it is there.
        processEventsUntil([&] { return !answerer.boxes.empty(); }, 5000);
        EXPECT_EQ(answerer.titles(), std::vector<QString>({"SliceDialog Insets"}));
        // The cell shows the stored width again. In the ExtrusionWidth cases the open dialog still
        // holds "nan" or "1e999" in that field, and this must not end up in the cell.
        EXPECT_EQ(table->item(fresh, 0)->text(), g6(before.lineWidth));
        EXPECT_TRUE(d->getModel().Equals(before));

        // a width typed into the cell: the row's extruder takes it and nothing else
        const QString typed = QString::number(0.6 + 0.01 * step);
        ASSERT_NO_FATAL_FAILURE(typeIntoCell(fresh, 0, typed));
        // A full copy with one field replaced: if the edit also read the dialog's other fields,
        // any value taken from there would break the equality.
        ExtruderModel expected = before;
        expected.lineWidth = typed.toDouble();
        const bool widthField = std::string(c.field) == "ExtrusionWidth";
        // Runs after each change of the row. The second line states the result for the field under
        // test: the typed width when that field is the width, otherwise the value from before the
        // refusal.
        const auto expectRow = [&] {
            EXPECT_TRUE(d->getModel().Equals(expected));
            EXPECT_EQ(c.stored(d->getModel()), widthField ? typed.toDouble() : c.stored(before));
        };
        expectRow();
        // The cell's width is written into the open dialog as well, so in the ExtrusionWidth cases
        // it replaces the refused text.
        EXPECT_EQ(d->form()->ExtrusionWidth->text(), typed);
        // The overlap is not part of the extruder, so this edit must leave the model as it is
        // while still passing through the cell handling.
        ASSERT_NO_FATAL_FAILURE(typeIntoCell(fresh, 1, "0.05"));
        expectRow();

        // Insert above it moves the dialog one row down and reads it again
        ASSERT_NO_FATAL_FAILURE(insertBelow(row));
        // The same dialog object has to move along with its row from fresh to fresh + 1; a new
        // dialog in its place would lose what the user had typed.
        ASSERT_EQ(rowDialog(fresh + 1), d);
        expectRow();
        EXPECT_EQ(table->item(fresh + 1, 0)->text(), typed);
        // The width field is left out because the cell edit has already replaced its refused text.
        // The other fields must still show theirs, as moving the row is no reason to discard it.
        if (!widthField) {
            EXPECT_EQ(field->text(), c.text);
        }
        // Still the single message from the refused cell: neither the two valid edits nor the
        // Insert may bring up another.
        EXPECT_EQ(answerer.titles(), std::vector<QString>({"SliceDialog Insets"}));

        // Cancel returns to the stored width, which by now is the one typed into the cell and not
        // the one the dialog was opened with.
        QTest::mouseClick(d->form()->buttonBox->button(QDialogButtonBox::Cancel), Qt::LeftButton);
        ASSERT_FALSE(d->isVisible());
        EXPECT_EQ(d->form()->ExtrusionWidth->text(), typed);
    }
}

}  // namespace slicedialogdefaultextrudertest
