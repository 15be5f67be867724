// A layer range the detailed slicer makes afresh (a split, a new row, a load) prints every
// feature with the default extruder, never with a model of zeros (no filament, no flow,
// no speed), which would write "F0" and "E-nan".
#include <gtest/gtest.h>

#include <memory>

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

    SliceMeshEntry& set = dialog.globalEntry;
    const int ranges = int(set.rangeForms.size()) + 1;
    dialog.resizeLayerRanges(&set, ranges);
    dialog.allocateLayerRanges(&set, ranges - 1, ranges);
    const size_t fresh = size_t(ranges - 1);
    for (size_t feature = 0; feature < set.extruders.size(); ++feature) {
        const ExtruderModel& model = set.extruders[feature][fresh];
        EXPECT_DOUBLE_EQ(model.filamentDiameter, standard.filamentDiameter) << "feature " << feature;
        EXPECT_DOUBLE_EQ(model.flow, standard.flow) << "feature " << feature;
        EXPECT_DOUBLE_EQ(model.writeSpeed, standard.writeSpeed) << "feature " << feature;
        EXPECT_DOUBLE_EQ(model.temperature, standard.temperature) << "feature " << feature;
    }
    dialog.setModified(false);
}
