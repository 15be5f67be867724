// The status report and statistics windows between runs.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include <QApplication>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>

#include <qwt_plot.h>

#include "app/StatDialog.h"
#include "app/StatusReportDialog.h"
#include "integration/QuickJobLauncher.h"
#include "integration/SliceChecks.h"
#include "slicing/QuickSlicer.h"
#include "support/GuiTestEnv.h"

namespace {

TEST(StatusReportDialog, FormAndReports)
{
    ensureGuiApp();
    StatusReportDialog dialog;
    EXPECT_EQ(dialog.objectName(), "slicerReportDialog");
    EXPECT_EQ(dialog.windowTitle(), "Slicer Status Report");
    EXPECT_EQ(dialog.tabWidget->currentIndex(), 0);
    EXPECT_EQ(dialog.tabWidget->tabText(0), "Critical");
    EXPECT_EQ(dialog.tabWidget->tabText(1), "Info");

    SlicingReport& report = dialog;
    report.appendCritical("<h3>Printing outside of the Bed</h3>");
    report.appendCritical("<h3>Wipe Towers</h3>");
    report.appendInfo("<h3>Wipe Towers Scheduling Status</h3>");
    // earlier reports stay in front
    const QString critical = dialog.criticalTextEdit->toPlainText();
    EXPECT_LT(critical.indexOf("Printing outside of the Bed"), critical.indexOf("Wipe Towers"));
    EXPECT_NE(critical.indexOf("Printing outside of the Bed"), -1);
    EXPECT_TRUE(dialog.infoTextEdit->toPlainText().contains("Scheduling Status"));

    dialog.clearReports();
    // the launcher's check looks at the plain text
    EXPECT_TRUE(dialog.criticalTextEdit->toPlainText().isEmpty());
    EXPECT_TRUE(dialog.infoTextEdit->toPlainText().isEmpty());
}

// The cube through the quick job, into the same two windows each time.
struct TwoWindows {
    StatDialog statistics;
    StatusReportDialog reports;
};

std::shared_ptr<QuickSlicer> runCube(harness::QuickJobLauncher& launcher, TwoWindows& w,
                                     double sizeMm)
{
    auto cube = std::make_unique<MeshModel>();
    const double s = sizeMm * 1000.0;
    slicechecks::addBox(*cube, 0, 0, 0, s, s, s);
    MeshModel* model = cube.get();
    launcher.models.push_back(std::move(cube));
    launcher.addMesh(model, "Cube", {{0, 0}});
    launcher.launch();
    // the window shares the result; the launcher keeps its own copy alive until replaced
    std::shared_ptr<QuickSlicer> result(launcher.job.release());
    w.statistics.clearStatistics();
    w.reports.clearReports();
    result->run(nullptr, w.statistics.projectStatTable(), &w.statistics, nullptr, &w.reports);
    w.statistics.textEdit->setPlainText(QString::fromStdString(result->runTimeReport));
    w.statistics.result = result;
    return result;
}

TEST(StatDialogRuns, EachRunStandsAlone)
{
    ensureGuiApp();
    GuiTestEnv env("stat-dialog-runs");
    // the launchers hold the configurations the results point into: they go last
    harness::QuickJobLauncher first, second;
    TwoWindows windows;
    std::shared_ptr<QuickSlicer> a = runCube(first, windows, 10.0);
    const int coreRows = windows.statistics.tableCore->rowCount();
    const int projectRows = windows.statistics.tableProject->rowCount();
    const int slicesA = windows.statistics.tableSlices->rowCount();
    EXPECT_EQ(coreRows, 11);
    EXPECT_GT(slicesA, 10);
    // a critical report of the first run, as a slicing step writes it
    windows.reports.appendCritical("<h3>Polygon issue</h3>");

    std::shared_ptr<QuickSlicer> b = runCube(second, windows, 20.0);
    EXPECT_EQ(windows.statistics.tableCore->rowCount(), coreRows); // only the second run's
    EXPECT_EQ(windows.statistics.tableProject->rowCount(), projectRows);
    EXPECT_EQ(windows.statistics.tableSlices->rowCount(), int(b->sliceStatEntries.size()));
    EXPECT_GT(windows.statistics.tableSlices->rowCount(), slicesA);
    EXPECT_TRUE(windows.statistics.textEdit->toPlainText().startsWith("Arguments:"));
    EXPECT_EQ(windows.statistics.textEdit->toPlainText().count("Run time on: "), 1);
    // a run without problems adds nothing: the launcher's check stays quiet
    EXPECT_TRUE(windows.reports.criticalTextEdit->toPlainText().isEmpty());

    // the window keeps its result alive for the slice details
    a.reset();
    std::weak_ptr<QuickSlicer> watch = b;
    b.reset();
    EXPECT_FALSE(watch.expired());
    windows.statistics.tableSlices->setCurrentCell(3, 0);
    emit windows.statistics.tableSlices->itemClicked(windows.statistics.tableSlices->item(3, 0));
    EXPECT_EQ(windows.statistics.tableSliceDetail->rowCount(),
              int(watch.lock()->sliceStatEntries[3]->groups.size()) * 6 + 4);
    // moving the current row without a click keeps the detail
    QTableWidget* detail = windows.statistics.tableSliceDetail;
    const QTableWidgetItem* shown = detail->item(0, 0);
    windows.statistics.tableSlices->setCurrentCell(5, 0);
    QApplication::processEvents();
    EXPECT_EQ(detail->item(0, 0), shown);

    // emptied, the window shows nothing of either run
    windows.statistics.clearStatistics();
    for (QTableWidget* t : {windows.statistics.tableCore, windows.statistics.tableProject,
                            windows.statistics.tableSlices, windows.statistics.tableSliceDetail})
        EXPECT_EQ(t->rowCount(), 0);
    EXPECT_TRUE(windows.statistics.textEdit->toPlainText().isEmpty());
    EXPECT_TRUE(windows.statistics.extrusionPlot->itemList().isEmpty());
}

TEST(StatDialogRuns, ClickWithoutResultDoesNothing)
{
    ensureGuiApp();
    StatDialog dialog;
    dialog.tableSlices->setRowCount(2);
    dialog.tableSlices->setItem(0, 0, new QTableWidgetItem("Slice 0"));
    dialog.tableSliceDetail->setRowCount(3);
    dialog.tableSlices->setCurrentCell(0, 0);
    emit dialog.tableSlices->itemClicked(dialog.tableSlices->item(0, 0));
    EXPECT_EQ(dialog.tableSliceDetail->rowCount(), 3);
    dialog.result = std::make_shared<QuickSlicer>(); // a result without records
    emit dialog.tableSlices->itemClicked(dialog.tableSlices->item(0, 0));
    EXPECT_EQ(dialog.tableSliceDetail->rowCount(), 3);
}

} // namespace
