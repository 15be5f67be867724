// A model moved off the bed of the seed printer, on the road a user takes: the seed Core.db,
// the main window, Import, the instance picked in the mesh tree and its X typed into the
// transform dock, then each slicer window's Slice. The job is refused before it slices in
// one box that names the model, the status bar does not call it complete, and Save GCode
// writes no file. The same road with a second model beside the cube, printed one after the
// other under the head's clearances typed into the form: a plate the head cannot print so is
// refused the same way.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <Ogre.h>

#include <QAction>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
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
    // The instance's row (the last one, or the `index`th) clicked in the mesh tree, its X
    // typed into the dock.
    void moveInstanceTo(const QString& xMm, int index = -1) {
        if (index < 0)
            ASSERT_NO_FATAL_FAILURE(pickLastInstance(viewer));
        else
            ASSERT_NO_FATAL_FAILURE(pickInstance(viewer, index));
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

namespace {

// The shown form of a window as a user fills it for a sequential print: the Scheduling tab
// clicked, the mode's button clicked, the height clearance and the clearance typed.
struct SequentialForm {
    QRadioButton* files;  // print mode 2
    QRadioButton* bands;  // print mode 1
    QLineEdit* heightClearance;
    QLineEdit* clearance;
    QPushButton* slice;

    template <class Form>
    static SequentialForm of(const Form& f) {
        return {f.sequentialFilesPrintingMode, f.sequentialPrintingMode,
                f.sequentialPrintingHeightClearance, f.sequentialPrintingClearance,
                f.pushButtonSlice};
    }

    void choose(QRadioButton* mode, const QString& height, const QString& head) const {
        ASSERT_NO_FATAL_FAILURE(dialogtesttools::clickTabsTo(mode));
        ASSERT_TRUE(mode->isVisible());
        QTest::mouseClick(mode, Qt::LeftButton, {}, QPoint(6, mode->height() / 2));
        ASSERT_TRUE(mode->isChecked()) << mode->objectName().toStdString();
        for (const auto& [field, text] :
             {std::pair{heightClearance, height}, std::pair{clearance, head}}) {
            ASSERT_TRUE(field->isVisible() && field->isEnabled() && !field->isReadOnly())
                << field->objectName().toStdString();
            ASSERT_TRUE(dialogtesttools::typeThenLeave(field, text, slice))
                << field->objectName().toStdString();
            ASSERT_EQ(field->text(), text);
        }
    }
};

// The highest Z the file reaches before it first extrudes (mm).
double highestBeforeFirstExtrusion(const std::string& text, const gcodereader::Report& r) {
    const int first = r.extrusions.empty() ? 0 : r.extrusions.front().line;
    double highest = 0.0;
    std::istringstream in(text);
    int line = 0;
    for (std::string raw; std::getline(in, raw) && ++line < first;) {
        const std::string code = raw.substr(0, raw.find(';'));
        if (code.rfind("G0", 0) != 0 && code.rfind("G1", 0) != 0) continue;
        const size_t z = code.find(" Z");
        if (z != std::string::npos) highest = std::max(highest, std::atof(code.c_str() + z + 2));
    }
    return highest;
}

}  // namespace

// The seed cube and a 5 mm cube beside it, in each slicer window, the clearances typed into
// the form. 5 mm apart their skirts (5.4 mm out) overlap: in print mode 2 (files) and 1
// (bands) the plate is refused before slicing in one box naming both models, the status bar
// says why, and nothing is written. 40 mm apart, under a height clearance of 8 mm, the 10 mm
// cube printed first would stand under the gantry: refused, the cube named. Under 50 mm the
// two files are written, the later one rising to the cube's top and the clearance before it
// comes down to its own part.
TEST_F(OffBedRoadTest, SequentialPlatesAreCheckedBeforeSlicing) {
    const std::string low = env.work + "/low.stl";
    writeCubeStl(low, 5.0f);
    answerNextFileDialog(QString::fromStdString(low));
    {
        LogCapture quiet;
        window.SlicerImportModel();
    }
    ASSERT_EQ(instanceCount(), 2u);
    ASSERT_NO_FATAL_FAILURE(moveInstanceTo("0", 0));
    // the models as the plate's tree names them
    QStringList names;
    for (int i = 0; i < viewer->ui->treeWidget->topLevelItemCount(); ++i)
        names << viewer->ui->treeWidget->topLevelItem(i)->text(0);
    ASSERT_EQ(names.size(), 2);
    ASSERT_TRUE(names[0].endsWith("cube.stl") && names[1].endsWith("low.stl"))
        << names.join(", ").toStdString();
    struct Window {
        const char* name;
        std::function<SequentialForm()> open;
        QAction* save;
        std::function<bool()> hasResult;
    };
    const Window windows[] = {
        {"quick",
         [this] {
             {
                 LogCapture quiet;
                 window.ui->actionSlicerQuintrel->trigger();
             }
             QuickSliceDialog* quick = viewer->quickSliceDialog;
             return SequentialForm::of(*quick->globalEntry.ui);
         },
         window.ui->actionQuickSliceSaveGCode,
         [this] { return viewer->quickSliceDialog->quickSlicer != nullptr; }},
        {"detailed",
         [this] {
             {
                 LogCapture quiet;
                 window.ui->actionSlicerSlice->trigger();
             }
             SliceDialog* detailed = viewer->sliceDialog;
             return SequentialForm::of(detailed->form.ui);
         },
         window.ui->actionSliceSaveGCode,
         [this] { return viewer->sliceDialog->slicer != nullptr; }},
    };
    struct Case {
        const char* name;
        bool files;        // print mode 2, else 1
        const char* lowX;  // the 5 mm cube's centre; the seed cube stands at 0
        const char* heightClearance;
        const char* fault;  // in the box, or null: the plate prints
    };
    const Case cases[] = {
        {"files, 5 mm apart", true, "12.5", "50",
         "These parts stand closer to each other than the head clearance of 20 mm, their skirt, "
         "brim and raft "
         "included: %1 and %2, 0 mm apart."},
        {"bands, 5 mm apart", false, "12.5", "50",
         "These parts stand closer to each other than the head clearance of 20 mm, their skirt, "
         "brim and raft "
         "included: %1 and %2, 0 mm apart."},
        {"files, tall part first", true, "47.5", "8",
         "These parts are taller than the height clearance of 8 mm and print before others: %1, 10 "
         "mm."},
        {"files, 40 mm apart", true, "47.5", "50", nullptr},
    };
    for (const Window& w : windows) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(w.name) + ": " + c.name);
            ASSERT_NO_FATAL_FAILURE(moveInstanceTo(c.lowX, 1));
            const SequentialForm form = w.open();
            ASSERT_NO_FATAL_FAILURE(
                form.choose(c.files ? form.files : form.bands, c.heightClearance, "20"));
            answerer.boxes.clear();
            click(form.slice);
            // the boxes of the Slice, then the Save
            const std::vector<ModalAnswerer::Box> sliced = answerer.boxes;
            answerer.boxes.clear();
            const std::string file =
                std::string("sequential-") + w.name + "-" + std::to_string(&c - cases);
            answerNextFileDialog(work(file));
            {
                LogCapture quiet;
                w.save->trigger();
            }
            fileAnswers.clear();  // a refused plate leaves nothing to save: no file dialog
            answerer.boxes.clear();
            const QString files[] = {work(file + "_0.gcode"), work(file + "_1.gcode"),
                                     work(file + ".gcode")};
            if (c.fault != nullptr) {
                QString all;
                for (const ModalAnswerer::Box& box : sliced)
                    all += box.title + ": " + box.text + "\n";
                ASSERT_EQ(sliced.size(), 1u) << all.toStdString();
                const QString text = sliced[0].text;
                EXPECT_TRUE(text.startsWith("This job cannot be printed:\n")) << text.toStdString();
                const QString fault =
                    QString(c.fault).replace("%1", names[0]).replace("%2", names[1]);
                EXPECT_TRUE(text.contains(fault)) << text.toStdString();
                EXPECT_EQ(
                    window.statusBar()->currentMessage(),
                    "Not sliced: the print head cannot print these parts one after the other");
                EXPECT_FALSE(w.hasResult());
                for (const QString& f : files) EXPECT_FALSE(QFile::exists(f)) << f.toStdString();
                continue;
            }
            for (const ModalAnswerer::Box& box : sliced)
                EXPECT_FALSE(box.icon == QMessageBox::Critical) << box.text.toStdString();
            ASSERT_TRUE(w.hasResult());
            ASSERT_TRUE(QFile::exists(files[0]));
            ASSERT_TRUE(QFile::exists(files[1]));
            const std::string later = readFileBytes(files[1].toStdString());
            const gcodereader::Report r = gcodereader::readGCode(later);
            EXPECT_TRUE(r.ok()) << r.errorText();
            EXPECT_NEAR(r.highestPrinted(), 5.0, 0.5);
            // the cube's 10 mm and the 20 mm of clearance typed, not a millimetre above the cube
            EXPECT_GE(highestBeforeFirstExtrusion(later, r), 30.0 - 1e-6);
        }
    }
}
