// The quick slicer dialog of a plate tab: made by the viewer with the creation protocol,
// kept in step with the plate, and freed with the tab.
#include <gtest/gtest.h>

#include <cstdlib>

#include <QCoreApplication>
#include <QTreeWidget>

#include "app/StatDialog.h"
#include "app/StatusReportDialog.h"
#include "dialogs/QuickSliceDialog.h"
#include "dialogs/SkirtDialog.h"
#include "support/GuiTestEnv.h"
#include "support/LiveAllocations.h"
#include "support/ProjectWindowTest.h"
#include "ui_quickSlice.h"

namespace {

class QuickSliceViewerTest : public CubeWindowTest {
protected:
    QuickSliceViewerTest() : CubeWindowTest("quickslice-viewer") {}

    void import(const std::string& path)
    {
        QStringList files{QString::fromStdString(path)};
        viewer->onImport(&files);
    }

    ModalAnswerer answerer;
};

TEST_F(QuickSliceViewerTest, TheTabsDialogIsMadeWithTheProtocolAndFollowsThePlate)
{
    QuickSliceDialog* quick = viewer->quickSliceDialog;
    ASSERT_NE(quick, nullptr);
    EXPECT_EQ(quick->viewer, viewer);
    EXPECT_EQ(quick->db, viewer->database);
    ASSERT_NE(quick->window, quick);
    EXPECT_EQ(quick->window->parent(), viewer);
    EXPECT_EQ(quick->window->windowTitle(), "Quick Slicer [*]");
    EXPECT_EQ(quick->statDialog->parent(), viewer);
    EXPECT_EQ(quick->statusReportDialog->parent(), viewer);
    EXPECT_EQ(quick->skirtDialog->parent(), quick->window);

    viewer->showQuickSliceDialog2();  // an empty plate: nothing to slice
    EXPECT_FALSE(quick->window->isVisible());
    ASSERT_EQ(answerer.boxes.size(), 1u);
    EXPECT_EQ(answerer.boxes[0].text, "Nothing to slice, please import an object.");
    answerer.boxes.clear();

    import(cube);
    viewer->showQuickSliceDialog2();  // the database holds no profile to load
    ASSERT_EQ(answerer.boxes.size(), 1u);
    EXPECT_EQ(answerer.boxes[0].text, "Please select a profile to load");
    answerer.boxes.clear();
    EXPECT_TRUE(quick->window->isVisible());
    EXPECT_FALSE(quick->isVisible());
    ASSERT_EQ(quick->objectTreeItems.size(), 1u);
    QTreeWidgetItem* item = quick->objectTreeItems.begin()->second;
    EXPECT_EQ(item->treeWidget(), quick->globalEntry.ui->cfgTreeMeshes);
    quick->meshEntries[item] = new QuickSliceMeshEntry(nullptr, Qt::WindowFlags());

    viewer->clearBed();
    EXPECT_TRUE(quick->objectTreeItems.empty());
    EXPECT_TRUE(quick->treeItemObjects.empty());
    EXPECT_TRUE(quick->meshEntries.empty());
    EXPECT_TRUE(quick->meshItems.empty());
    EXPECT_EQ(quick->cfgTreeMeshes->topLevelItemCount(), 0);
    EXPECT_TRUE(answerer.boxes.empty());
}

// Closing a tab frees its dialog's per-mesh sets with it. The sets are top-level here, so
// one left behind keeps tens of thousands of objects alive.
TEST_F(QuickSliceViewerTest, ClosingTheTabFreesThePerMeshSets)
{
    if (!liveallocations::available())
        GTEST_SKIP() << "allocation count unavailable";
    auto settle = [] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    };
    const int64_t start = liveallocations::count();
    auto* probe = new QuickSliceMeshEntry(nullptr, Qt::WindowFlags());
    const int64_t entryCost = liveallocations::count() - start;
    delete probe;

    // one round to fill the caches of a tab's first life, then the measured one
    int64_t before = 0;
    for (int round = 0; round < 2; ++round) {
        if (round == 1) {
            settle();
            before = liveallocations::count();
        }
        window.ProjectNew();
        OgreViewer* tab = window.currentViewer();
        ASSERT_NE(tab, nullptr);
        for (int i = 0; i < 3; ++i) {
            auto* item = new QTreeWidgetItem(tab->quickSliceDialog->cfgTreeMeshes, QStringList("instance"), 2);
            tab->quickSliceDialog->meshEntries[item] = new QuickSliceMeshEntry(nullptr, Qt::WindowFlags());
        }
        window.closeTab_(window.tabs->indexOf(tab), true);
    }
    settle();
    EXPECT_LT(std::llabs(liveallocations::count() - before), entryCost / 2);
    EXPECT_TRUE(answerer.boxes.empty());
}

}  // namespace
