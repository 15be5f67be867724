// The quick slicer dialog of a plate tab: made by the viewer with the creation protocol,
// kept in step with the plate, and freed with the tab.
#include <gtest/gtest.h>

#include <cstdlib>

#include <Ogre.h>

#include <QCoreApplication>
#include <QTreeWidget>

#include "app/StatDialog.h"
#include "app/StatusReportDialog.h"
#include "dialogs/QuickSliceDialog.h"
#include "dialogs/SkirtDialog.h"
#include "dialogs/SliceDialog.h"
#include "support/GuiTestEnv.h"
#include "support/LiveAllocations.h"
#include "support/ProjectWindowTest.h"
#include "support/ViewerTestTools.h"
#include "ui_quickSlice.h"
#include "viewer/OgreViewer.h"

namespace {

// Starts from an empty plate in a viewer's tab. The tests import files, duplicate or delete
// instances and close tabs, then compare the dialogs' trees and lookup maps with the plate.
class QuickSliceViewerTest : public CubeWindowTest {
protected:
    QuickSliceViewerTest() : CubeWindowTest("quickslice-viewer") {}

    // Goes through the viewer's own import, so the dialogs are told of the new instance the same
    // way as in use.
    void import(const std::string& path)
    {
        QStringList files{QString::fromStdString(path)};
        viewer->onImport(&files);
    }

    // Records the boxes shown during a test; the tests end by requiring that no unexpected one was
    // left.
    ModalAnswerer answerer;
};

TEST_F(QuickSliceViewerTest, TheTabsDialogIsMadeWithTheProtocolAndFollowsThePlate)
{
    QuickSliceDialog* quick = viewer->quickSliceDialog;
    ASSERT_NE(quick, nullptr);
    EXPECT_EQ(quick->viewer, viewer);
    EXPECT_EQ(quick->db, viewer->database);
    // The visible window is a separate object from the QuickSliceDialog. That is why, further
    // down, the window is visible while the dialog itself is not.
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
    // The missing profile is reported, but unlike the empty plate it does not keep the window from
    // opening.
    EXPECT_TRUE(quick->window->isVisible());
    EXPECT_FALSE(quick->isVisible());
    ASSERT_EQ(quick->objectItems.size(), 1u);
    QTreeWidgetItem* item = quick->objectItems.begin()->second;
    EXPECT_EQ(item->treeWidget(), quick->globalEntry.ui->cfgTreeMeshes);
    // Put in by hand and not deleted by the test: from here on the dialog has to dispose of it
    // together with the item.
    quick->meshEntries[item] = new QuickSliceMeshEntry(nullptr, Qt::WindowFlags());

    viewer->clearBed();
    // The maps use pointers to tree items and plate objects, so they must be emptied along with
    // the tree; an entry left behind would refer to something already destroyed.
    EXPECT_TRUE(quick->objectItems.empty());
    EXPECT_TRUE(quick->itemObjects.empty());
    EXPECT_TRUE(quick->meshEntries.empty());
    EXPECT_TRUE(quick->meshItems.empty());
    EXPECT_EQ(quick->cfgTreeMeshes->topLevelItemCount(), 0);
    EXPECT_TRUE(answerer.boxes.empty());
}

// Both slicer dialogs' trees hold one mesh item per plate file with its instances under it,
// whichever way a second instance of a file comes; an instance deleted takes only its own
// item (and its per-mesh set), its file's item goes with the file's last instance.
TEST_F(QuickSliceViewerTest, OneMeshItemPerFileWithItsInstancesUnderIt)
{
    QuickSliceDialog* quick = viewer->quickSliceDialog;
    SliceDialog* detailed = viewer->sliceDialog;
    // A path of its own makes this a second file on the plate, and so a second mesh item.
    const std::string second = env.work + "/second.stl";
    writeCubeStl(second, 5.0f);
    struct Way {
        const char* what;
        bool importAgain;  // false: the viewer's Duplicate of the first instance
    };
    const Way ways[] = {{"the first file imported again", true}, {"the first instance duplicated", false}};
    // Both rounds use the same viewer. The clearBed at the end of a round gives the next one an
    // empty plate again.
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        import(cube);
        import(second);
        ASSERT_EQ(viewer->meshList.entries.size(), 2u);
        Ogre::ManualObject* first = viewer->meshList.entries[0].instances.at(0);
        Ogre::ManualObject* other = viewer->meshList.entries[1].instances.at(0);
        if (way.importAgain)
            import(cube);
        else
            viewer->onDuplicateHelper(first->getParentSceneNode(), 1, nullptr);
        // The plate list has one entry per file, so a repeated file adds an instance to entry 0
        // and the count stays at 2. The new instance is the last of that entry, at index 1.
        ASSERT_EQ(viewer->meshList.entries.size(), 2u);
        ASSERT_EQ(viewer->meshList.entries[0].instances.size(), 2u);
        Ogre::ManualObject* duplicate = viewer->meshList.entries[0].instances[1];

        for (QTreeWidget* tree : {quick->cfgTreeMeshes, detailed->form.ui.cfgTreeMeshes}) {
            ASSERT_EQ(tree->topLevelItemCount(), 2);
            QTreeWidgetItem* cubeItem = tree->topLevelItem(0);
            QTreeWidgetItem* secondItem = tree->topLevelItem(1);
            // Type 1 marks a mesh item and type 2 an instance item below it.
            EXPECT_EQ(cubeItem->type(), 1);
            EXPECT_EQ(cubeItem->text(0), QString::fromStdString(cube));
            EXPECT_EQ(cubeItem->childCount(), 2);
            EXPECT_EQ(secondItem->type(), 1);
            EXPECT_EQ(secondItem->text(0), QString::fromStdString(second));
            EXPECT_EQ(secondItem->childCount(), 1);
            for (QTreeWidgetItem* mesh : {cubeItem, secondItem})
                for (int i = 0; i < mesh->childCount(); ++i)
                    EXPECT_EQ(mesh->child(i)->type(), 2);
        }
        // Kept as pointers to compare after the deletions, which must leave the item of the first
        // file in place and not rebuild it.
        QTreeWidgetItem* cubeItem = quick->cfgTreeMeshes->topLevelItem(0);
        QTreeWidgetItem* secondItem = quick->cfgTreeMeshes->topLevelItem(1);
        EXPECT_EQ(quick->meshItems.size(), 2u);
        EXPECT_EQ(quick->meshTreeItem(viewer->meshList.entries[0].mesh), cubeItem);
        EXPECT_EQ(quick->meshTreeItem(viewer->meshList.entries[1].mesh), secondItem);
        EXPECT_EQ(detailed->meshItems.at(viewer->meshList.entries[0].mesh),
                  detailed->form.ui.cfgTreeMeshes->topLevelItem(0));
        EXPECT_EQ(quick->objectItems.at(first), cubeItem->child(0));
        EXPECT_EQ(quick->objectItems.at(duplicate), cubeItem->child(1));
        EXPECT_EQ(quick->objectItems.at(other), secondItem->child(0));
        // The two maps are inverses of each other: looking up the item of an object must lead back
        // to the same object. Two cube instances and one of the second file make three pairs.
        for (const auto& link : quick->objectItems)
            EXPECT_EQ(quick->itemObjects.at(link.second), link.first);
        EXPECT_EQ(quick->itemObjects.size(), 3u);

        // the duplicate carries a set of its own, which goes with it
        QTreeWidgetItem* duplicateItem = quick->objectItems.at(duplicate);
        const int64_t beforeSet = liveallocations::available() ? liveallocations::count() : 0;
        quick->meshEntries[duplicateItem] = new QuickSliceMeshEntry(nullptr, Qt::WindowFlags());
        // What one set costs in live allocations, measured here so that the limit below needs no
        // fixed number.
        const int64_t setCost = liveallocations::available() ? liveallocations::count() - beforeSet : 0;
        // Deleting the current item makes the tree choose another current one; the later look at
        // selectedNode checks that this did not select a node on the plate.
        quick->cfgTreeMeshes->setCurrentItem(duplicateItem);
        viewer->onDeleteHelper(duplicate->getParentSceneNode());
        // Objects given to deleteLater are destroyed when this event is delivered, and the test
        // has no running event loop to do it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // A set left alive would keep the difference near setCost. If a set costs 20000
        // allocations, fewer than 10000 may remain, which leaves room for small changes elsewhere.
        if (liveallocations::available())
            EXPECT_LT(liveallocations::count() - beforeSet, setCost / 2);
        for (QTreeWidget* tree : {quick->cfgTreeMeshes, detailed->form.ui.cfgTreeMeshes}) {
            ASSERT_EQ(tree->topLevelItemCount(), 2);
            ASSERT_EQ(tree->topLevelItem(0)->childCount(), 1);
        }
        EXPECT_EQ(quick->cfgTreeMeshes->topLevelItem(0), cubeItem);
        EXPECT_EQ(quick->objectItems.count(duplicate), 0u);
        EXPECT_EQ(quick->itemObjects.size(), 2u);
        // The item has been removed, so its pointer serves as a key here and must not be
        // dereferenced.
        EXPECT_EQ(quick->meshEntries.count(duplicateItem), 0u);
        EXPECT_EQ(detailed->instanceItems.count(duplicate), 0u);
        EXPECT_EQ(detailed->itemInstances.size(), 2u);
        EXPECT_EQ(quick->meshItems.size(), 2u);
        // the removed current item selected nothing else on the plate
        EXPECT_EQ(viewer->selectedNode, nullptr);

        // the second file's only instance: its file's item and record go too
        viewer->onDeleteHelper(other->getParentSceneNode());
        // The deleted instance was the last of its file, so the file's entry leaves the plate list
        // and its mesh item leaves both trees.
        ASSERT_EQ(viewer->meshList.entries.size(), 1u);
        for (QTreeWidget* tree : {quick->cfgTreeMeshes, detailed->form.ui.cfgTreeMeshes}) {
            ASSERT_EQ(tree->topLevelItemCount(), 1);
            EXPECT_EQ(tree->topLevelItem(0)->childCount(), 1);
        }
        EXPECT_EQ(quick->meshItems.size(), 1u);
        EXPECT_EQ(detailed->meshItems.size(), 1u);
        EXPECT_EQ(quick->meshItems.count(viewer->meshList.entries[0].mesh), 1u);

        // a second instance of the first file again lands under its item
        import(cube);
        EXPECT_EQ(quick->cfgTreeMeshes->topLevelItemCount(), 1);
        EXPECT_EQ(quick->cfgTreeMeshes->topLevelItem(0)->childCount(), 2);

        // Gives clearBed a per-mesh set to drop as well, besides the items and lookup maps.
        quick->meshEntries[quick->objectItems.at(first)] = new QuickSliceMeshEntry(nullptr, Qt::WindowFlags());
        viewer->clearBed();
        for (QTreeWidget* tree : {quick->cfgTreeMeshes, detailed->form.ui.cfgTreeMeshes})
            EXPECT_EQ(tree->topLevelItemCount(), 0);
        EXPECT_TRUE(quick->objectItems.empty());
        EXPECT_TRUE(quick->itemObjects.empty());
        EXPECT_TRUE(quick->meshItems.empty());
        EXPECT_TRUE(quick->meshEntries.empty());
        EXPECT_TRUE(detailed->instanceItems.empty());
        EXPECT_TRUE(detailed->itemInstances.empty());
        EXPECT_TRUE(detailed->meshItems.empty());
    }
    EXPECT_TRUE(answerer.boxes.empty());
}

// Closing a tab frees its dialog's per-mesh sets with it. The sets are top-level here, so
// one left behind keeps tens of thousands of objects alive.
TEST_F(QuickSliceViewerTest, ClosingTheTabFreesThePerMeshSets)
{
    if (!liveallocations::available())
        GTEST_SKIP() << "allocation count unavailable";
    // Delivers the deferred deletions first and then the remaining events, so that a count taken
    // afterwards does not include objects merely waiting to be destroyed.
    auto settle = [] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    };
    const int64_t start = liveallocations::count();
    // One set is built and deleted just to learn its cost, which becomes the measure for the final
    // comparison.
    auto* probe = new QuickSliceMeshEntry(nullptr, Qt::WindowFlags());
    const int64_t entryCost = liveallocations::count() - start;
    delete probe;

    // one round to fill the caches of a tab's first life, then the measured one
    int64_t before = 0;
    for (int round = 0; round < 2; ++round) {
        if (round == 1) {
            settle();
            // Taken after settling, so objects of the first round still waiting for deletion do
            // not enter the starting count.
            before = liveallocations::count();
        }
        window.ProjectNew();
        OgreViewer* tab = window.currentViewer();
        ASSERT_NE(tab, nullptr);
        for (int i = 0; i < 3; ++i) {
            auto* item = new QTreeWidgetItem(tab->quickSliceDialog->cfgTreeMeshes, QStringList("instance"), 2);
            // The tree owns the item, but the set has no parent, so Qt will not delete it with the
            // window; it depends on the dialog's own cleanup.
            tab->quickSliceDialog->meshEntries[item] = new QuickSliceMeshEntry(nullptr, Qt::WindowFlags());
        }
        window.closeTab_(window.tabs->indexOf(tab), true);
    }
    settle();
    // Three sets were added in the measured round. A single one left behind would shift the count
    // by about entryCost, twice the limit. The absolute value also catches a drop of that size.
    EXPECT_LT(std::llabs(liveallocations::count() - before), entryCost / 2);
    EXPECT_TRUE(answerer.boxes.empty());
}

}  // namespace
