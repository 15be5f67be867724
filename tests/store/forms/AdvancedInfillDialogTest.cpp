// The advanced-infill dialog's entries and stored list.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPointer>
#include <QTableWidget>
#include <QWidget>

#include "dialogs/AdvancedInfillDialog.h"
#include "dialogs/ExtruderDialog.h"
#include "dialogs/InfillDialog.h"
#include "support/GuiTestEnv.h"
#include "tests/store/InfillFixtures.h"

using namespace storetest;

// Takes three entries through the dialog and back: setModel only stores the list, setGUIFromModel
// builds a row and two child dialogs per entry, and setModelFromGUI collects the children's values
// into the list again.
TEST(AdvancedInfillDialog, EntriesAreRebuiltFromTheStoredListAndStoredBack)
{
    ensureGuiApp();
    QWidget owner;
    AdvancedInfillDialog d(&owner);
    AdvancedInfillModel m;
    for (int i = 0; i < 3; ++i) {
        // Kinds 4, 5, 6 and temperatures 200, 201, 202 differ per entry, so a swapped order would
        // show: entry 2 must have kind 6 and entry 1 must have 201.
        m.infillModels.append(infillOfKind(i + 4));
        ExtruderModel e;
        e.temperature = 200 + i;
        m.extruderModels.append(e);
    }
    d.setModel(m);
    EXPECT_EQ(d.entryCount(), 0); // not rebuilt before setGUIFromModel
    d.setGUIFromModel();
    ASSERT_EQ(d.entryCount(), 3);
    EXPECT_EQ(d.ui.tableWidget->rowCount(), 3);
    EXPECT_EQ(d.ui.tableWidget->horizontalHeaderItem(3)->text(), "Extrusion Width");
    EXPECT_EQ(d.entryInfill(2).base.kind, 6);
    EXPECT_DOUBLE_EQ(d.entryExtruder(1).temperature, 201);
    // The child dialog's parent is the window, so Qt deletes it with the window at the latest.
    EXPECT_EQ(d.infillDialogOf(0)->parent(), d.window);

    // an entry's accepted edit reaches the list only through setModelFromGUI
    ExtruderModel edited = d.extruderDialogOf(0)->getModel();
    edited.temperature = 250;
    d.extruderDialogOf(0)->setModel(edited);
    EXPECT_DOUBLE_EQ(d.getModel().extruderModels[0].temperature, 200);
    d.setModelFromGUI();
    EXPECT_DOUBLE_EQ(d.getModel().extruderModels[0].temperature, 250);
    EXPECT_EQ(d.getModel().infillModels.size(), 3);

    // a second rebuild replaces the entries
    d.setModel(AdvancedInfillModel());
    d.setGUIFromModel();
    EXPECT_EQ(d.entryCount(), 0);
    EXPECT_EQ(d.ui.tableWidget->rowCount(), 0);
}

// A true result from checkValues means refused. For an empty list the outcome hangs on
// advancedInfillCheckBox: without one the user is asked, a checked one refuses with a message, an
// unchecked one passes silently.
TEST(AdvancedInfillDialog, AnEmptyListAsksTheOwnersSwitch)
{
    ensureGuiApp();
    struct Case {
        const char* what;
        int box; // -1 no box, else its check state
        bool refused;
        const char* message; // "" for none
    };
    const Case cases[] = {
        {"no switch", -1, false, "You did not set any infill, are you sure ?."},
        {"switch on", Qt::Checked, true, "You did not set any infill and the AdvancedInfill checkbox is selected."},
        {"switch off", Qt::Unchecked, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget owner;
        QCheckBox box(&owner);
        AdvancedInfillDialog d(&owner);
        if (c.box >= 0) {
            box.setCheckState(Qt::CheckState(c.box));
            d.advancedInfillCheckBox = &box;
        }
        // Has to exist before checkValues, because a modal box would otherwise wait for a click.
        ModalAnswerer answerer;
        EXPECT_EQ(d.checkValues(), c.refused);
        if (*c.message) {
            ASSERT_EQ(answerer.boxes.size(), 1u);
            EXPECT_EQ(answerer.boxes[0].title, "AdvancedInfill");
            EXPECT_EQ(answerer.boxes[0].text, c.message);
        } else {
            EXPECT_TRUE(answerer.boxes.empty());
        }
    }
}

// A QPointer turns null when its object is destroyed, so it can still be read after the delete.
// With no parent widget to delete the window, the dialog has to do it.
TEST(AdvancedInfillDialog, WithoutParentTheWindowGoesWithTheDialog)
{
    ensureGuiApp();
    auto* d = new AdvancedInfillDialog(nullptr);
    QPointer<QDialog> window = d->window;
    delete d;
    EXPECT_TRUE(window.isNull());
}
