// The detailed window's result after the adaptive window hands it new ranges, on the road a
// user takes: the seed Core.db, the main window, Import, the adaptive window's Slice, the
// detailed window's Slice and Save GCode, then the adaptive window again with another first
// layer typed in. The result of the old ranges is never saved for the new ones.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>

#include "adaptive/AdaptiveSliceDialog.h"
#include "dialogs/SliceDialog.h"
#include "support/GCodeReader.h"
#include "support/LogCapture.h"
#include "support/TestPaths.h"
#include "tests/app/SlicedWindow.h"
#include "tests/dialogs/DialogTestTools.h"
#include "ui_MainWindow.h"
#include "ui_adaptiveSlicer.h"
#include "ui_slice.h"

namespace {

class HandOverResultRoadTest : public SeedCubeRoadTest {
protected:
    // Save GCode of the detailed result under `name`; the file's text, empty when none.
    std::string save(const std::string& name)
    {
        answerNextFileDialog(work(name));
        {
            LogCapture quiet;
            window.ui->actionSliceSaveGCode->trigger();
        }
        fileAnswers.clear();  // a save that writes nothing asks no name
        const QString file = work(name + ".gcode");
        return QFile::exists(file) ? readFileBytes(file.toStdString()) : std::string();
    }

    // The first printed layer's height in the file (the start code's prime line before the
    // slices does not count).
    static double firstLayer(const std::string& text)
    {
        const gcodereader::Report report = gcodereader::readGCode(text);
        for (const gcodereader::Extrusion& e : report.extrusions)
            if (e.block >= 0)
                return e.z;
        return 0.0;
    }
};

}  // namespace

// A first layer of 0.3 mm typed into the adaptive window after a slice of the seed's: the
// hand-over drops the detailed window's result, so Save writes nothing and the status bar
// says why; the next Slice asks nothing and its file starts at 0.3 mm.
TEST_F(HandOverResultRoadTest, ANewHandOverLeavesNoOldResultToSave)
{
    SliceDialog* detailed = handOverFromTheAdaptiveWindow();
    ASSERT_NE(detailed, nullptr);
    click(detailed->form.ui.pushButtonSlice);
    ASSERT_NE(detailed->slicer, nullptr);
    const std::string before = save("handed-first");
    ASSERT_FALSE(before.empty());
    const double firstBefore = firstLayer(before);
    ASSERT_GT(std::abs(firstBefore - 0.3), 0.01);  // the seed's first layer is another
    answerer.boxes.clear();

    {
        LogCapture quiet;
        window.ui->actionSlicerAdaptative->trigger();
    }
    AdaptiveSliceDialog* adaptive = viewer->adaptiveSliceDialog;
    ASSERT_NE(adaptive, nullptr);
    adaptive->ui.tabWidget->setCurrentWidget(adaptive->ui.tabAdaptive);
    ASSERT_TRUE(dialogtesttools::typeThenLeave(adaptive->ui.firstLayerHeight, "0.3", adaptive->ui.Slice));
    click(adaptive->ui.Slice);
    adaptive->setModified(false);
    adaptive->hide();
    for (const ModalAnswerer::Box& box : answerer.boxes)
        ADD_FAILURE() << "a box on the hand-over: " << box.text.toStdString();
    answerer.boxes.clear();

    // the old result is gone with its ranges: nothing to save, and the bar says why
    EXPECT_EQ(detailed->slicer, nullptr);
    EXPECT_FALSE(window.ui->actionSliceSaveGCode->isEnabled());
    EXPECT_EQ(window.statusBar()->currentMessage(),
              "Not sliced: the layer ranges changed, slice them again before saving");
    EXPECT_TRUE(save("handed-stale").empty());
    answerer.boxes.clear();

    // Slice again: no question about an earlier slice, and the file has the new first layer
    click(detailed->form.ui.pushButtonSlice);
    for (const ModalAnswerer::Box& box : answerer.boxes)
        ADD_FAILURE() << "a box on the new slice: " << box.text.toStdString();
    answerer.boxes.clear();
    ASSERT_NE(detailed->slicer, nullptr);
    const std::string after = save("handed-again");
    ASSERT_FALSE(after.empty());
    EXPECT_NE(after, before);
    EXPECT_NEAR(firstLayer(after), 0.3, 1e-3);
}
