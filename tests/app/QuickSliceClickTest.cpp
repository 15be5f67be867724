// The quick slicer end to end through its widgets: a cube on the plate, "Quick Slice", the
// Slice button clicked, the G-code saved and read back as a printer reads it.
#include <fstream>
#include <sstream>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "app/StatDialog.h"
#include "app/StatusReportDialog.h"
#include "support/GCodeReader.h"
#include "tests/store/StoreFixtures.h"
#include "tests/app/CriticalBox.h"
#include "tests/app/SlicedWindow.h"
#include "dialogs/ExtruderDialog.h"
#include "ui_extruderConfiguration.h"
#include "ui_quickSlice.h"
#include "ui_MainWindow.h"
#include "support/LogCapture.h"

namespace {

class QuickSliceClickTest : public SlicedWindowTest {
protected:
    // The Slice button's slot, its log kept.
    std::string slice()
    {
        captureLog();
        quick->runQuickSlice();
        return capturedLog();
    }
    void openQuickSlicer()
    {
        importCube();
        window.ui->actionSlicerQuintrel->trigger();
        quick = viewer->quickSliceDialog;
        ASSERT_NE(quick, nullptr);
        ASSERT_NO_FATAL_FAILURE(expectNoProfileBox());
        nameFeatureTools();
    }
    // The window's database holds no quick profile: the first opening asks for one.
    void expectNoProfileBox()
    {
        ASSERT_EQ(answerer.boxes.size(), 1u);
        EXPECT_EQ(answerer.boxes[0].text, "Please select a profile to load");
        answerer.boxes.clear();
    }
    // Without a stored profile the extruders have no tool; these tests name the one tool, as
    // a loaded profile would.
    void nameFeatureTools()
    {
        QuickSliceMeshEntry& e = quick->globalEntry;
        e.ui->gCodeTool->setText("T0");
        for (ExtruderDialog* d : {e.supportBedTopExtruderDialog, e.supportObjTopExtruderDialog,
                                  e.supportBedBottomExtruderDialog, e.supportObjBottomExtruderDialog,
                                  e.supportBedPillarsExtruderDialog, e.supportObjPillarsExtruderDialog,
                                  e.raftThinExtruderDialog, e.raftThickExtruderDialog,
                                  e.raftPerimeterExtruderDialog})
            if (d != nullptr)
                d->form()->tool->setText(e.ui->gCodeTool->text());
    }

    QuickSliceDialog* quick = nullptr;
};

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
    ASSERT_NO_FATAL_FAILURE(expectNoProfileBox());
    ASSERT_TRUE(quick->window->isVisible());
    EXPECT_EQ(window.ui->actionSlicerQuintrel->text(), "Quick Slice");
    EXPECT_FALSE(window.ui->actionQuickSliceSaveGCode->isEnabled());
    saveWindowPng(quick->window, "quick-slice-before-slice");

    captureLog();
    QTest::mouseClick(quick->globalEntry.ui->pushButtonSlice, Qt::LeftButton);
    const std::string out = capturedLog();
    // a fresh form's feature extruders have no tool yet: the printer's one tool prints them
    EXPECT_TRUE(answerer.boxes.empty()) << answerer.boxes[0].text.toStdString();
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

TEST_F(QuickSliceClickTest, ASecondLaunchAsksAndAFailedStoreLeavesNoLink)
{
    ASSERT_NO_FATAL_FAILURE(openQuickSlicer());
    storetest::TestDatabase store("quick-launch-stats");
    ASSERT_TRUE(store.ok) << store.error.toStdString();
    const QString links = "SELECT COUNT(*) FROM mapquickslicertostats";

    // the first launch asks nothing and, without a current profile, stores nothing
    quick->db = store.db();
    const std::string line = "QuickSlice : no system tray on this system \n";
    const std::string log = slice();
    EXPECT_NE(log.find(line), std::string::npos);  // the launch ran to its end
    EXPECT_TRUE(answerer.boxes.empty());
    std::weak_ptr<QuickSlicer> first = quick->quickSlicer;
    ASSERT_FALSE(first.expired());
    EXPECT_FALSE(quick->statsStored);
    EXPECT_EQ(storetest::scalar(store.db(), links).toInt(), 0);

    // No keeps the result current and savable, with the first layer it was sliced with
    quick->profileLoaded = true;
    quick->loadedProfilePk = 7;
    const double flow = first.lock()->firstLayer->extruderFlow;
    quick->globalEntry.ui->FirstLayerExtruderFlow->setText(QString::number(flow + 5.0));
    answerer.answers = {QMessageBox::No};
    slice();
    EXPECT_DOUBLE_EQ(quick->jobValues.form.firstLayer.extruderFlow, flow + 5.0);
    EXPECT_DOUBLE_EQ(first.lock()->firstLayer->extruderFlow, flow);
    ASSERT_EQ(answerer.boxes.size(), 1u);
    EXPECT_EQ(answerer.boxes[0].title, "Slicing");
    EXPECT_EQ(answerer.boxes[0].text, "Do you want to delete the current sliced project ?");
    EXPECT_EQ(quick->quickSlicer, first.lock());
    EXPECT_TRUE(window.ui->actionQuickSliceSaveGCode->isEnabled());
    EXPECT_EQ(storetest::scalar(store.db(), links).toInt(), 0);

    // Yes replaces it, the old one freed, and the statistics are stored under the profile
    answerer.boxes.clear();
    answerer.answers = {QMessageBox::Yes};
    slice();
    EXPECT_EQ(answerer.boxes.size(), 1u);
    EXPECT_TRUE(first.expired());
    ASSERT_NE(quick->quickSlicer, nullptr);
    EXPECT_EQ(quick->statDialog->result, quick->quickSlicer);
    EXPECT_TRUE(quick->statsStored);
    EXPECT_EQ(storetest::scalar(store.db(), links).toInt(), 1);
    EXPECT_EQ(storetest::scalar(store.db(), "SELECT FK_quickslicerprofile FROM mapquickslicertostats").toInt(), 7);
    EXPECT_NE(quick->statsLinkKey, qulonglong(-1));

    // a refused store: its box, no flag, no key, and the launch still completes
    ASSERT_TRUE(storetest::exec(store.db(), "CREATE TEMP TRIGGER refuse BEFORE INSERT ON mapquickslicertostats "
                                 "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    answerer.boxes.clear();
    answerer.answers = {QMessageBox::Yes, QMessageBox::Ok};
    quick->window->show();
    slice();
    ASSERT_EQ(answerer.boxes.size(), 2u);
    EXPECT_EQ(answerer.boxes[1].title, "DB Issue");
    EXPECT_EQ(answerer.boxes[1].text, "SaveStats_QuickSlice");
    EXPECT_FALSE(quick->statsStored);
    EXPECT_EQ(quick->statsLinkKey, qulonglong(-1));
    EXPECT_FALSE(quick->window->isVisible());
    EXPECT_EQ(storetest::scalar(store.db(), links).toInt(), 1);
    quick->db = nullptr;
}

TEST_F(QuickSliceClickTest, ACriticalIssueIsAnnouncedThenItsReportShown)
{
    ASSERT_NO_FATAL_FAILURE(openQuickSlicer());
    const double height = viewer->bed.volumeZ;
    viewer->bed.volumeZ = 5.0;  // the 10 mm cube is taller than the bed allows
    slice();
    ASSERT_EQ(answerer.boxes.size(), 1u);
    // the box names the issues of the report below its sentence
    expectCriticalBoxNamesItsReport(answerer.boxes[0], *quick->statusReportDialog);
    EXPECT_TRUE(quick->statusReportDialog->isVisible());
    EXPECT_FALSE(quick->window->isVisible());
    EXPECT_TRUE(quick->statDialog->textEdit->toPlainText().contains("Run time on: "));
    saveWindowPng(quick->statusReportDialog, "quick-slice-critical-report");

    // the next run without one: neither box nor report
    quick->statusReportDialog->hide();
    viewer->bed.volumeZ = height;
    answerer.boxes.clear();
    answerer.answers = {QMessageBox::Yes};
    slice();
    ASSERT_EQ(answerer.boxes.size(), 1u);  // the delete question only
    EXPECT_EQ(answerer.boxes[0].title, "Slicing");
    EXPECT_FALSE(quick->statusReportDialog->isVisible());
}
