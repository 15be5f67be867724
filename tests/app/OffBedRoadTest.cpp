// A model moved off the bed of the seed printer, on the road a user takes: the seed Core.db,
// the main window, Import, the instance picked in the mesh tree and its X typed into the
// transform dock, then each slicer window's Slice. The job is refused before it slices in
// one box that names the model, the status bar does not call it complete, and Save GCode
// writes no file.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <Ogre.h>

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
#include "support/TestPaths.h"
#include "support/ViewerTestTools.h"
#include "tests/app/SlicedWindow.h"
#include "tests/dialogs/DialogTestTools.h"
#include "ui_MainWindow.h"
#include "ui_adaptiveSlicer.h"
#include "ui_quickSlice.h"
#include "ui_slice.h"
#include "ui_viewerMainWindow.h"
#include "viewer/TreeItemKind.h"

namespace {

constexpr const char* kGearWheel = "objects/gearwheel.bin.stl";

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

// Imports through the window's own Import land on the 200 mm bed, 10 mm from its edge and
// from every other mesh as Duplicate's copies do: the gear wheel and a T beside the cube;
// ten small cubes after Clear Bed, in rows; then a cube and the T, which the quick window
// slices without a refusal.
TEST_F(OffBedRoadTest, ImportsLandInFreeRoomOnTheBed)
{
    const std::string t = env.work + "/tee.stl";
    writeBoxesStl(t, {{0, 0, 0, 40, 8, 5}, {16, 8, 0, 24, 40, 5}}, "tee");
    const std::string small = env.work + "/small.stl";
    writeCubeStl(small, 12.0f);
    const auto import = [this](const std::string& name) {
        answerNextFileDialog(QString::fromStdString(name));
        LogCapture quiet;
        window.SlicerImportModel();
    };
    // every instance on the bed, 10 mm in, and 10 mm apart (world boxes, millimetres)
    const auto expectAllInFreeRoom = [this](size_t count) {
        std::vector<Ogre::AxisAlignedBox> boxes;
        for (const ProjectMeshEntry& entry : viewer->meshList.entries)
            for (Ogre::ManualObject* object : entry.instances) {
                object->getParentSceneNode()->_update(true, false);
                boxes.push_back(object->getWorldBoundingBox(true));
            }
        ASSERT_EQ(boxes.size(), count);
        const double s = viewer->sceneScale, halfX = viewer->bed.volumeX / 2, halfY = viewer->bed.volumeY / 2;
        for (size_t i = 0; i < boxes.size(); ++i) {
            const Ogre::Vector3 lo = boxes[i].getMinimum() / float(s), hi = boxes[i].getMaximum() / float(s);
            EXPECT_GE(lo.x, -halfX + 10 - 1e-3) << i;
            EXPECT_LE(hi.x, halfX - 10 + 1e-3) << i;
            EXPECT_GE(lo.y, -halfY + 10 - 1e-3) << i;
            EXPECT_LE(hi.y, halfY - 10 + 1e-3) << i;
            for (size_t k = 0; k < i; ++k) {
                const Ogre::Vector3 olo = boxes[k].getMinimum() / float(s), ohi = boxes[k].getMaximum() / float(s);
                EXPECT_TRUE(lo.x >= ohi.x + 10 - 1e-3 || olo.x >= hi.x + 10 - 1e-3 || lo.y >= ohi.y + 10 - 1e-3
                            || olo.y >= hi.y + 10 - 1e-3)
                    << i << " and " << k;
            }
        }
    };
    ASSERT_EQ(viewer->bed.volumeX, 200.0);
    import(stlModel(kGearWheel));
    import(t);
    ASSERT_NO_FATAL_FAILURE(expectAllInFreeRoom(3));

    {
        LogCapture quiet;
        window.SlicerClearPlater();
    }
    for (int i = 0; i < 10; ++i)
        import(small);
    ASSERT_NO_FATAL_FAILURE(expectAllInFreeRoom(10));
    EXPECT_TRUE(answerer.boxes.empty()) << answerer.boxes[0].text.toStdString();

    {
        LogCapture quiet;
        window.SlicerClearPlater();
    }
    import(cube);
    import(t);
    ASSERT_NO_FATAL_FAILURE(expectAllInFreeRoom(2));
    {
        LogCapture quiet;
        window.ui->actionSlicerQuintrel->trigger();
    }
    answerer.boxes.clear();
    click(viewer->quickSliceDialog->globalEntry.ui->pushButtonSlice);
    for (const ModalAnswerer::Box& box : answerer.boxes)
        EXPECT_NE(box.icon, QMessageBox::Critical) << box.text.toStdString();
    EXPECT_NE(viewer->quickSliceDialog->quickSlicer, nullptr);
    answerer.boxes.clear();
}
