// "Save GCode" of a sequential print: the window names every file it wrote, and refuses a
// plate whose instances stand closer than the head clearance in one box naming the pairs.
#include <fstream>
#include <sstream>

#include <QFile>
#include <QPlainTextEdit>

#include "slicing/QuickSlicer.h"
#include "support/GCodeReader.h"
#include "tests/app/SlicedWindow.h"

namespace {

// Each job is built by a launcher and handed straight to the plate's quick slicer dialog, so the
// save command runs without a profile or the Slice button. The gap against the 10 mm clearance
// decides the outcome: 25 mm is written, 5 mm is refused.
class SequentialSaveTest : public SlicedWindowTest {
protected:
    // The window's cube four times in a grid `gapMm` apart, one file per instance, under a
    // head of 10 mm clearance.
    std::shared_ptr<QuickSlicer> sliceFourCubes(double gapMm)
    {
        harness::QuickJobSettings settings;
        settings.printOrder = true;
        settings.printMode = PrintModeSequentialMeshes;
        settings.firstLayerHeight = 0.2;
        settings.topBottomLayers = 3;
        launchers.push_back(std::make_unique<harness::QuickJobLauncher>(settings));
        harness::QuickJobLauncher& launcher = *launchers.back();
        // Mesh coordinates come in at 1000 units per millimetre, hence the division by 1000 when
        // the side is measured below.
        MeshModel* model = launcher.readMesh(cube, 1000.0);
        EXPECT_NE(model, nullptr) << launcher.readError;
        // A fatal assertion cannot leave a function that returns a value, so null goes back and
        // the caller's ASSERT_NE stops the test.
        if (model == nullptr)
            return nullptr;
        const double side = (model->box.xMax - model->box.xMin) / 1000.0;
        launcher.addMesh(model, "cube", harness::gridOffsets(4, gapMm, side, side));
        QuickSlicer& job = launcher.launch();
        job.clearance = 10.0;
        job.run(nullptr, nullptr, nullptr, nullptr, nullptr);
        // Ownership of the job moves to the shared pointer, while the launcher stays in launchers
        // beyond this call.
        return std::shared_ptr<QuickSlicer>(launcher.job.release());
    }
};

// A file that cannot be opened gives an empty string, so callers check that it exists first.
std::string readFile(const QString& path)
{
    std::ifstream in(path.toStdString());
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

TEST_F(SequentialSaveTest, TheSavedDialogNamesEveryFileWritten)
{
    QuickSliceDialog* quick = viewer->quickSliceDialog;
    quick->quickSlicer = sliceFourCubes(25.0);
    ASSERT_NE(quick->quickSlicer, nullptr);
    answerNextFileDialog(work("plate.gcode"));
    window.SlicerQuickSliceSaveGCode();
    EXPECT_TRUE(answerer.boxes.empty());
    // The chosen name serves only as a stem: plate.gcode becomes plate_0.gcode to plate_3.gcode.
    EXPECT_FALSE(QFile::exists(work("plate.gcode")));
    QStringList expected;
    for (int k = 0; k < 4; ++k) {
        const QString file = work("plate_" + std::to_string(k) + ".gcode");
        expected << file;
        ASSERT_TRUE(QFile::exists(file)) << file.toStdString();
        const gcodereader::Report r = gcodereader::readGCode(readFile(file));
        EXPECT_TRUE(r.ok()) << r.errorText();
    }
    EXPECT_TRUE(window.gcodeSavedDialog->isVisible());
    EXPECT_EQ(window.path->toPlainText().toStdString(), expected.join("\n").toStdString());
}

TEST_F(SequentialSaveTest, InstancesCloserThanTheHeadAreRefusedInOneBox)
{
    QuickSliceDialog* quick = viewer->quickSliceDialog;
    quick->quickSlicer = sliceFourCubes(5.0);
    ASSERT_NE(quick->quickSlicer, nullptr);
    answerNextFileDialog(work("close.gcode"));
    window.SlicerQuickSliceSaveGCode();
    processEventsFor(50);
    ASSERT_EQ(answerer.boxes.size(), 1u);
    const QString text = answerer.boxes.front().text;
    EXPECT_TRUE(text.contains("closer to each other than the head clearance of 10 mm")) << text.toStdString();
    // In the two by two grid the diagonal neighbours are sqrt(5² + 5²) = 7.071 mm apart, still
    // under 10 mm, so they are reported as well.
    for (const char* pair : {"cube (instance 1) and cube (instance 2), 5 mm apart",
                             "cube (instance 1) and cube (instance 3), 5 mm apart",
                             "cube (instance 1) and cube (instance 4), 7.071 mm apart",
                             "cube (instance 3) and cube (instance 4), 5 mm apart"})
        EXPECT_TRUE(text.contains(pair)) << pair << "\n" << text.toStdString();
    // The refusal comes before any output, so not even the first instance leaves a file.
    for (int k = 0; k < 4; ++k)
        EXPECT_FALSE(QFile::exists(work("close_" + std::to_string(k) + ".gcode")));
    EXPECT_FALSE(window.gcodeSavedDialog->isVisible());
}
