// A slice that ends with a critical issue, on the road a user takes: the seed Core.db, the
// main window, Import of the bunny, the quick window's Slice. The box names the issue and
// the status bar says the same.
#include <gtest/gtest.h>

#include <string>

#include <QAction>
#include <QPushButton>
#include <QStatusBar>
#include <QTextEdit>

#include "app/StatusReportDialog.h"
#include "dialogs/QuickSliceDialog.h"
#include "support/LogCapture.h"
#include "support/TestPaths.h"
#include "tests/app/CriticalBox.h"
#include "tests/app/PlateTree.h"
#include "tests/app/SlicedWindow.h"
#include "ui_MainWindow.h"
#include "ui_quickSlice.h"
#include "tests/dialogs/DialogTestTools.h"

namespace {

class CriticalIssueRoadTest : public SlicedWindowTest {
protected:
    CriticalIssueRoadTest() : SlicedWindowTest(false, true) {}

    void TearDown() override { forgetSlicerDialogEdits(viewer); }
};

}  // namespace

// The bunny scaled to 75 mm: its open bottom leaves slices without a closed contour. The
// job still writes its G-code, with a critical issue the box and the status bar name.
TEST_F(CriticalIssueRoadTest, TheBoxAndTheStatusBarNameTheIssue)
{
    answerNextFileDialog(QString::fromStdString(stlModel("objects/bunny.bin.stl")));
    {
        LogCapture quiet;
        window.SlicerImportModel();
    }
    ASSERT_EQ(instanceCount(), 1u);
    // the instance picked in the mesh tree, the scale typed into the dock
    ASSERT_NO_FATAL_FAILURE(pickLastInstance(viewer));
    {
        LogCapture quiet;
        viewer->ui->lineEditScale->setEnabled(true);
        ASSERT_TRUE(dialogtesttools::typeThenLeave(viewer->ui->lineEditScale, "500", viewer->ui->lineEditXT));
    }
    answerer.boxes.clear();
    {
        LogCapture quiet;
        window.ui->actionSlicerQuintrel->trigger();
    }
    QuickSliceDialog* quick = viewer->quickSliceDialog;
    {
        LogCapture quiet;
        QTest::mouseClick(quick->globalEntry.ui->pushButtonSlice, Qt::LeftButton);
    }
    // one box, naming what the report found, and a bar that agrees
    const QString issue = "No closed polygon have been found on at least a slice on a mesh";
    ASSERT_TRUE(quick->statusReportDialog->criticalTextEdit->toPlainText().contains(issue));
    ASSERT_EQ(answerer.boxes.size(), 1u);
    const QStringList issues = expectCriticalBoxNamesItsReport(answerer.boxes[0], *quick->statusReportDialog);
    const QString text = answerer.boxes[0].text;
    EXPECT_TRUE(issues.contains(issue)) << text.toStdString();
    // each issue once, not once per slice
    EXPECT_EQ(text.count("Polygon issue"), 1) << text.toStdString();
    EXPECT_EQ(window.statusBar()->currentMessage(), "Sliced with a critical issue: " + issue);
    EXPECT_TRUE(quick->statusReportDialog->isVisible());
    quick->statusReportDialog->hide();
}
