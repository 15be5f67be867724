// A detailed job that cannot print is refused before it starts, in one box that lists every
// problem of every range: an extruder of a printed feature without filament, flow or print
// speed, and a range without an inset entry. A printable range passes without a box.
#include <gtest/gtest.h>

#include "dialogs/SliceDialogWindowFixture.h"
#include "slicing/DetailedJobAssembly.h"
#include "slicing/SlicerProject.h"
#include "slicing/SlicerProjectInstance.h"
#include "store/DAOInset.h"
#include "support/LogCapture.h"
#include "support/GuiTestEnv.h"

namespace {

class RefusedDetailedJobTest : public SliceDialogWindowFixture {
protected:
    void SetUp() override
    {
        SliceDialogWindowFixture::SetUp();
        dialog->createDialogs();
        SliceMeshEntry& set = dialog->globalEntry;
        ASSERT_FALSE(set.rangeForms.empty());
        // the window's first range with one wall, every feature on the default extruder
        DAOInsetEWConfData wall;
        wall.extrusionWidth = 0.4;
        set.insetConfs[0].widths.append(wall);
        set.insetsExtruders[0].push_back(set.extruders[SliceMeshEntry::InfillE][0]);
        dialog->project = new SlicerProject;
    }
    void TearDown() override
    {
        dialog->releaseProject();
        dialog->setModified(false);
        SliceDialogWindowFixture::TearDown();
    }

    // The set's configurations read into one instance; the boxes shown on the way.
    bool refused()
    {
        answerer.boxes.clear();
        SlicerProjectInstance instance;
        DetailedJobSettings settings;
        bool error = false;
        LogCapture quiet;
        dialog->SetSlicerConfigurationFromGUI(&dialog->globalEntry, &instance, &settings, error);
        return error;
    }

    ModalAnswerer answerer;
};

}  // namespace

TEST_F(RefusedDetailedJobTest, EveryProblemInOneBox)
{
    SliceMeshEntry& set = dialog->globalEntry;
    ASSERT_FALSE(refused()) << (answerer.boxes.empty() ? "" : answerer.boxes[0].text.toStdString());
    EXPECT_TRUE(answerer.boxes.empty());

    set.extruders[SliceMeshEntry::InfillE][0].filamentDiameter = 0.0;
    set.extruders[SliceMeshEntry::TopE][0].flow = 0.0;
    set.extruders[SliceMeshEntry::BottomE][0].writeSpeed = 0.0;
    set.insetConfs[0].widths.clear();
    EXPECT_TRUE(refused());
    ASSERT_EQ(answerer.boxes.size(), 1u);
    const QString text = answerer.boxes[0].text;
    EXPECT_EQ(answerer.boxes[0].icon, QMessageBox::Critical);
    for (const char* line : {"Layer range 1: no inset entry", "Layer range 1, Infill: the extruder has no filament diameter",
                             "Layer range 1, Top: the extruder has no flow",
                             "Layer range 1, Bottom: the extruder has no print speed"})
        EXPECT_TRUE(text.contains(line)) << line << "\n" << text.toStdString();
}
