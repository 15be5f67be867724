// The quick slicer end to end through its widgets: a cube on the plate, "Quick Slice", the
// Slice button clicked, the G-code saved and read back as a printer reads it.
#include <fstream>
#include <sstream>

#include <QPushButton>
#include <QTest>

#include "support/GCodeReader.h"
#include "tests/app/SlicedWindow.h"
#include "ui_quickSlice.h"
#include "ui_MainWindow.h"

namespace {

class QuickSliceClickTest : public SlicedWindowTest {};

std::string readFile(const QString& path)
{
    std::ifstream in(path.toStdString());
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

TEST_F(QuickSliceClickTest, TheSliceButtonSlicesAndTheResultSaves)
{
    importCube();
    ASSERT_EQ(instanceCount(), 1u);
    window.ui->actionSlicerQuintrel->trigger();
    QuickSliceDialog* quick = viewer->quickSliceDialog;
    ASSERT_NE(quick, nullptr);
    ASSERT_TRUE(quick->window->isVisible());
    EXPECT_EQ(window.ui->actionSlicerQuintrel->text(), "Quick Slice");
    EXPECT_FALSE(window.ui->actionQuickSliceSaveGCode->isEnabled());
    saveWindowPng(quick->window, "quick-slice-before-slice");

    testing::internal::CaptureStdout();
    QTest::mouseClick(quick->globalEntry.ui->pushButtonSlice, Qt::LeftButton);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(answerer.boxes.empty());
    ASSERT_NE(quick->quickSlicer, nullptr);
    EXPECT_FALSE(quick->window->isVisible());
    EXPECT_NE(out.find("QuickSlice : no system tray on this system \n"), std::string::npos);
    EXPECT_TRUE(window.ui->actionQuickSliceSaveGCode->isEnabled());
    EXPECT_TRUE(window.ui->actionQuickSlicePrintPreview->isEnabled());

    answerNextFileDialog(work("clicked"));
    window.ui->actionQuickSliceSaveGCode->trigger();
    const QString saved = work("clicked.gcode");
    ASSERT_TRUE(QFile::exists(saved));
    const gcodereader::Report report = gcodereader::readGCode(readFile(saved));
    EXPECT_TRUE(report.ok()) << report.errorText();
    ASSERT_FALSE(report.blocks.empty());
    EXPECT_FALSE(report.extrusions.empty());
    EXPECT_NEAR(report.highestPrinted(), 10.0, 0.5);  // the 10 mm cube, printed to its top
}
