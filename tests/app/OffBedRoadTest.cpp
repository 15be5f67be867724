// A model moved off the bed of the seed printer, on the road a user takes: the seed Core.db,
// the main window, Import, the instance picked in the mesh tree and its X typed into the
// transform dock, then each slicer window's Slice. The job is refused before it slices in
// one box that names the model, the status bar does not call it complete, and Save GCode
// writes no file.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include "adaptive/AdaptiveSliceDialog.h"
#include "dialogs/QuickSliceDialog.h"
#include "dialogs/SliceDialog.h"
#include "support/LogCapture.h"
#include "tests/app/SlicedWindow.h"
#include "tests/dialogs/DialogTestTools.h"
#include "ui_MainWindow.h"
#include "ui_adaptiveSlicer.h"
#include "ui_quickSlice.h"
#include "ui_slice.h"
#include "ui_viewerMainWindow.h"
#include "viewer/TreeItemKind.h"

namespace {

class OffBedRoadTest : public SeedCubeRoadTest {
protected:
    // The instance's row clicked in the mesh tree, its X typed into the dock.
    void moveInstanceTo(const QString& xMm)
    {
        QTreeWidget* tree = viewer->ui->treeWidget;
        QTreeWidgetItem* instance = nullptr;
        for (QTreeWidgetItemIterator it(tree); *it != nullptr; ++it)
            if ((*it)->type() == TreeItemMeshInstance)
                instance = *it;
        ASSERT_NE(instance, nullptr);
        tree->expandAll();
        tree->scrollToItem(instance);
        ASSERT_TRUE(showActive(tree->window()));
        // a click on a picked row would put it back (the tree picks several rows by clicks)
        if (!instance->isSelected())
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(instance).center());
        ASSERT_NE(viewer->selectedNode, nullptr);
        QLineEdit* x = viewer->ui->lineEditXT;
        x->setEnabled(true);
        {
            LogCapture quiet;
            ASSERT_TRUE(dialogtesttools::typeThenLeave(x, xMm, viewer->ui->lineEditYT));
        }
        EXPECT_NEAR(viewer->selectedNode->getPosition().x / viewer->sceneScale, xMm.toDouble(), 0.01);
    }

    // The one box of the refusal names the model; nothing is left to save.
    void expectRefusedAndNothingSaved(QAction* save, const std::string& name)
    {
        ASSERT_EQ(answerer.boxes.size(), 1u) << (answerer.boxes.empty() ? "no box" : "");
        const QString text = answerer.boxes[0].text;
        EXPECT_TRUE(text.startsWith("This job cannot be printed:\n")) << text.toStdString();
        EXPECT_TRUE(text.contains("cube.stl: the model leaves the printer's bed")) << text.toStdString();
        answerer.boxes.clear();
        EXPECT_EQ(window.statusBar()->currentMessage(), "Not sliced: the job cannot be printed");
        EXPECT_NE(window.statusBar()->currentMessage(), "Slicing Complete");
        answerNextFileDialog(work(name));
        {
            LogCapture quiet;
            save->trigger();
        }
        EXPECT_FALSE(QFile::exists(work(name + ".gcode")));
        for (const ModalAnswerer::Box& box : answerer.boxes)
            EXPECT_FALSE(box.text.contains("Saved Successfully")) << box.text.toStdString();
        answerer.boxes.clear();
    }
};

}  // namespace

// The 10 mm cube's edge 3 mm inside the 200 mm bed: the seed's skirt (5 mm out) leaves it.
// Then the cube wholly past the edge. Each window refuses both.
TEST_F(OffBedRoadTest, AJobOffTheBedIsRefusedInEveryWindow)
{
    struct Window {
        const char* name;
        std::function<QPushButton*()> open;  // the Slice button of the opened window
        QAction* save;
    };
    const Window windows[] = {
        {"quick",
         [this]() -> QPushButton* {
             {
                 LogCapture quiet;
                 window.ui->actionSlicerQuintrel->trigger();
             }
             return viewer->quickSliceDialog->globalEntry.ui->pushButtonSlice;
         },
         window.ui->actionQuickSliceSaveGCode},
        {"detailed",
         [this]() -> QPushButton* {
             {
                 LogCapture quiet;
                 window.ui->actionSlicerSlice->trigger();
             }
             return viewer->sliceDialog->form.ui.pushButtonSlice;
         },
         window.ui->actionSliceSaveGCode},
        {"adaptive",
         [this]() -> QPushButton* { return handOverFromTheAdaptiveWindow()->form.ui.pushButtonSlice; },
         window.ui->actionSliceSaveGCode},
    };
    for (const char* x : {"92", "150"}) {
        ASSERT_NO_FATAL_FAILURE(moveInstanceTo(x));
        for (const Window& w : windows) {
            SCOPED_TRACE(std::string(w.name) + " at X " + x);
            QPushButton* slice = w.open();
            ASSERT_NE(slice, nullptr);
            answerer.boxes.clear();
            click(slice);
            ASSERT_NO_FATAL_FAILURE(expectRefusedAndNothingSaved(w.save, std::string("offbed-") + w.name + x));
            // a window not made yet holds no result either
            const QuickSliceDialog* quick = viewer->quickSliceDialog.existing();
            const SliceDialog* detailed = viewer->sliceDialog.existing();
            EXPECT_EQ(quick != nullptr ? quick->quickSlicer : nullptr, nullptr);
            EXPECT_EQ(detailed != nullptr ? detailed->slicer : nullptr, nullptr);
            slice->window()->hide();
        }
    }
}

// Back on the bed, the same cube slices in the quick window and is saved.
TEST_F(OffBedRoadTest, TheCubeOnTheBedSlices)
{
    ASSERT_NO_FATAL_FAILURE(moveInstanceTo("40"));
    {
        LogCapture quiet;
        window.ui->actionSlicerQuintrel->trigger();
    }
    click(viewer->quickSliceDialog->globalEntry.ui->pushButtonSlice);
    EXPECT_TRUE(answerer.boxes.empty()) << (answerer.boxes.empty() ? "" : answerer.boxes[0].text.toStdString());
    ASSERT_NE(viewer->quickSliceDialog->quickSlicer, nullptr);
    answerNextFileDialog(work("onbed"));
    {
        LogCapture quiet;
        window.ui->actionQuickSliceSaveGCode->trigger();
    }
    EXPECT_TRUE(QFile::exists(work("onbed.gcode")));
    answerer.boxes.clear();
}
