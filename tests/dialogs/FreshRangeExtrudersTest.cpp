// A layer range the detailed slicer makes afresh (a split, a new row, a load) prints every
// feature with the default extruder, never with a model of zeros (no filament, no flow,
// no speed), which would write "F0" and "E-nan".
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <QWidget>

#include "dialogs/ExtruderDialog.h"
#include "dialogs/SliceDialog.h"
#include "support/GuiTestEnv.h"

TEST(FreshRangeExtruders, StartFromTheDefaultExtruder)
{
    ensureGuiApp();
    auto owner = std::make_unique<QWidget>();
    SliceDialog dialog;
    dialog.createWindow(owner.get());
    dialog.createDialogs();
    ASSERT_NE(dialog.form.defaultExtruderDialog, nullptr);
    const ExtruderModel standard = dialog.form.defaultExtruderDialog->getModel();
    ASSERT_GT(standard.filamentDiameter, 0.0);
    ASSERT_GT(standard.flow, 0.0);
    ASSERT_GT(standard.writeSpeed, 0.0);

    // the window's own first range, made before the default extruder, and one made later
    SliceMeshEntry& set = dialog.globalEntry;
    ASSERT_EQ(set.rangeForms.size(), 1u);
    dialog.resizeLayerRanges(&set, 2);
    dialog.allocateLayerRanges(&set, 1, 2);
    for (size_t range : {0u, 1u}) {
        for (size_t feature = 0; feature < set.extruders.size(); ++feature) {
            const ExtruderModel& model = set.extruders[feature][range];
            SCOPED_TRACE("range " + std::to_string(range) + " feature " + std::to_string(feature));
            EXPECT_DOUBLE_EQ(model.filamentDiameter, standard.filamentDiameter);
            EXPECT_DOUBLE_EQ(model.flow, standard.flow);
            EXPECT_DOUBLE_EQ(model.writeSpeed, standard.writeSpeed);
            EXPECT_DOUBLE_EQ(model.temperature, standard.temperature);
        }
    }
    dialog.setModified(false);
}
