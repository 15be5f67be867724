// A model moved off the bed of the seed printer, on the road a user takes: the seed Core.db,
// the main window, Import, the instance picked in the mesh tree and its X typed into the
// transform dock, then each slicer window's Slice. The job is refused before it slices in
// one box that names the model, the status bar does not call it complete, and Save GCode
// writes no file.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <Ogre.h>

#include <QAction>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include "adaptive/AdaptiveSliceDialog.h"
#include "dialogs/QuickSliceDialog.h"
#include "dialogs/SliceDialog.h"
#include "support/GCodeReader.h"
#include "support/LogCapture.h"
#include "support/TestPaths.h"
#include "support/ViewerTestTools.h"
#include "tests/app/PlateTree.h"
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
        ASSERT_NO_FATAL_FAILURE(pickLastInstance(viewer));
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

// The quick window left open while the plate changes: Slice takes the plate as it stands
// then, not as it was when the window was shown. Each step starts from the plate the one
// before left.
TEST_F(OffBedRoadTest, TheQuickWindowSlicesThePlateAsItStandsWhenSliceIsPressed)
{
    struct Step {
        const char* name;
        const char* xBeforeOpening;            // the cube's X before the window is shown
        std::function<void()> withWindowOpen;  // the change on the plate
        bool refused;
        size_t cubes;  // cubes in the saved file
    };
    auto moveTo = [this](const char* x) {
        return [this, x] { ASSERT_NO_FATAL_FAILURE(moveInstanceTo(x)); };
    };
    const Step steps[] = {
        // opened on the bed, moved off it: refused, nothing written
        {"moved off", "20", moveTo("150"), true, 0},
        // opened off the bed, moved back: sliced where the cube now is
        {"moved back", "150", moveTo("20"), false, 1},
        // Edit > Duplicate: both cubes printed
        {"duplicated", "20",
         [this] {
             LogCapture quiet;
             window.ui->actionDuplicate->trigger();
             EXPECT_EQ(instanceCount(), 2u);
         },
         false, 2},
    };
    QuickSliceDialog* quick = nullptr;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        ASSERT_NO_FATAL_FAILURE(moveInstanceTo(step.xBeforeOpening));
        {
            LogCapture quiet;
            window.ui->actionSlicerQuintrel->trigger();
        }
        quick = viewer->quickSliceDialog;
        ASSERT_TRUE(quick->window->isVisible());
        ASSERT_NO_FATAL_FAILURE(step.withWindowOpen());
        answerer.boxes.clear();
        answerer.answers = {QMessageBox::Yes};  // the earlier result may go
        click(quick->globalEntry.ui->pushButtonSlice);
        const std::string name = std::string("open-") + std::to_string(&step - steps);
        if (step.refused) {
            ASSERT_NO_FATAL_FAILURE(
                expectRefusedAndNothingSaved(window.ui->actionQuickSliceSaveGCode, name));
            fileAnswers.clear();  // no file dialog came for the name
            quick->window->hide();
            continue;
        }
        for (const ModalAnswerer::Box& box : answerer.boxes)
            EXPECT_EQ(box.text, "Do you want to delete the current sliced project ?")
                << box.text.toStdString();
        answerer.boxes.clear();
        ASSERT_NE(quick->quickSlicer, nullptr);
        answerNextFileDialog(work(name));
        {
            LogCapture quiet;
            window.ui->actionQuickSliceSaveGCode->trigger();
        }
        for (const ModalAnswerer::Box& box : answerer.boxes)
            ADD_FAILURE() << "a box on saving: " << box.text.toStdString();
        answerer.boxes.clear();
        ASSERT_TRUE(QFile::exists(work(name + ".gcode")));
        const std::string text = readFileBytes(work(name + ".gcode").toStdString());
        const gcodereader::Report report = gcodereader::readGCode(text);
        ASSERT_FALSE(report.extrusions.empty());
        // each cube on the plate now (its centre, the bed's centre at 100 mm) prints walls
        // above the first layer; nothing prints away from them and their skirt
        std::vector<Ogre::Vector3> centres;
        for (const ProjectMeshEntry& entry : viewer->meshList.entries)
            for (Ogre::ManualObject* object : entry.instances)
                if (object != nullptr)
                    centres.push_back(object->getParentSceneNode()->getPosition() /
                                      viewer->sceneScale);
        ASSERT_EQ(centres.size(), step.cubes);
        std::vector<int> laid(centres.size(), 0);
        int elsewhere = 0;
        const double firstZ = report.extrusions.front().z;
        for (const gcodereader::Extrusion& e : report.extrusions) {
            if (e.z <= firstZ + 1e-6) continue;
            bool near = false;
            for (size_t c = 0; c < centres.size(); ++c) {
                const double dx = std::abs(e.x - 100.0 - centres[c].x);
                const double dy = std::abs(e.y - 100.0 - centres[c].y);
                laid[c] += dx <= 5.5 && dy <= 5.5;
                near = near || (dx <= 10.5 && dy <= 10.5);  // the skirt's loops 5 mm out
            }
            elsewhere += !near;
        }
        for (size_t c = 0; c < centres.size(); ++c)
            EXPECT_GT(laid[c], 0) << "nothing printed for the cube at X " << centres[c].x << " Y "
                                  << centres[c].y;
        EXPECT_EQ(elsewhere, 0) << "extrusions away from every cube, first at X "
                                << report.extrusions.front().x;
        quick->window->hide();
    }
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
