// A feature put on T1, with its tool-change code, on the seed's one-extruder printer: each
// slicer window refuses the job in one box that says the printer lacks the tool, and no
// other box about tool changes or layer ranges comes with it.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>

#include <Ogre.h>
#include <set>
#include <string>

#include <QAction>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QTabBar>
#include <QTableWidget>
#include <QTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>

#include "adaptive/AdaptiveSliceDialog.h"
#include "dialogs/ExtruderDialog.h"
#include "dialogs/QuickSliceDialog.h"
#include "dialogs/SliceDialog.h"
#include "app/StatusReportDialog.h"
#include "dialogs/WipeTowersDialog.h"
#include "support/GCodeReader.h"
#include "support/LogCapture.h"
#include "support/PopupMenus.h"
#include "support/TestPaths.h"
#include "support/ViewerTestTools.h"
#include "slicing/CommonSlicer.h"
#include "slicing/MultiMaterialRecord.h"
#include "slicing/SliceLayer.h"
#include "slicing/WipeTowerId.h"
#include "tables/ProfileTables.h"
#include "tests/app/SlicedWindow.h"
#include "tests/dialogs/DialogTestTools.h"
#include "ui_MainWindow.h"
#include "ui_adaptiveSlicer.h"
#include "ui_extruderConfiguration.h"
#include "ui_quickSlice.h"
#include "ui_slice.h"

namespace {

const char* const kLacks = "prints with T1, a tool the printer lacks: it has one extruder (T0)";

class MissingToolRoadTest : public SeedCubeRoadTest {
protected:
    // The extruder dialog its button opens (the button's tabs clicked forward), T1 typed as
    // its tool and as its tool-change code, OK.
    void putOnT1(QPushButton* opener, ExtruderDialog* dialog)
    {
        ASSERT_NE(dialog, nullptr);
        ASSERT_NO_FATAL_FAILURE(dialogtesttools::clickTabsTo(opener));
        click(opener);
        ASSERT_TRUE(dialog->isVisible());
        Ui_extruderConfiguration* f = dialog->form();
        ASSERT_NO_FATAL_FAILURE(dialogtesttools::clickTabsTo(f->tool));
        ASSERT_TRUE(dialogtesttools::typeThenLeave(f->tool, "T1", f->toolChange));
        f->toolChange->setFocus();
        QTest::keyClick(f->toolChange, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(f->toolChange, "T1");
        click(f->buttonBox->button(QDialogButtonBox::Ok));
        ASSERT_FALSE(dialog->isVisible());
        ASSERT_EQ(f->tool->text(), "T1");
    }

    void expectOneRefusal(QAction* save)
    {
        ASSERT_EQ(answerer.boxes.size(), 1u) << (answerer.boxes.size() > 1 ? answerer.boxes[1].text.toStdString() : "");
        const QString text = answerer.boxes[0].text;
        EXPECT_TRUE(text.startsWith("This job cannot be printed:\n")) << text.toStdString();
        EXPECT_TRUE(text.contains(kLacks)) << text.toStdString();
        answerer.boxes.clear();
        EXPECT_EQ(window.statusBar()->currentMessage(), "Not sliced: the job cannot be printed");
        EXPECT_FALSE(save->isEnabled());
    }
};

}  // namespace

TEST_F(MissingToolRoadTest, AToolThePrinterLacksIsRefusedInOneBoxInEveryWindow)
{
    {
        LogCapture quiet;
        window.ui->actionSlicerQuintrel->trigger();
    }
    QuickSliceDialog* quick = viewer->quickSliceDialog;
    ASSERT_NE(quick, nullptr);
    Ui_quickSlice* f = quick->globalEntry.ui;
    ASSERT_NO_FATAL_FAILURE(
        putOnT1(f->SupportBedPillarsInfillExtruderConfiguration, quick->globalEntry.supportBedPillarsExtruderDialog));
    answerer.boxes.clear();
    click(f->pushButtonSlice);
    ASSERT_NO_FATAL_FAILURE(expectOneRefusal(window.ui->actionQuickSliceSaveGCode));
    EXPECT_EQ(quick->quickSlicer, nullptr);
    quick->setModified(false);
    quick->window->hide();

    struct Case {
        const char* name;
        std::function<SliceDialog*()> open;
    };
    const Case cases[] = {{"detailed",
                           [this] {
                               LogCapture quiet;
                               window.ui->actionSlicerSlice->trigger();
                               return viewer->sliceDialog.get();
                           }},
                          {"adaptive", [this] { return handOverFromTheAdaptiveWindow(); }}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SliceDialog* detailed = c.open();
        ASSERT_NE(detailed, nullptr);
        ASSERT_TRUE(detailed->form.window->isVisible());
        ASSERT_NO_FATAL_FAILURE(putOnT1(detailed->form.ui.SupportBedPillarsInfillExtruderConfiguration,
                                        detailed->form.extruderDialogs[8]));
        answerer.boxes.clear();
        click(detailed->form.ui.pushButtonSlice);
        ASSERT_NO_FATAL_FAILURE(expectOneRefusal(window.ui->actionSliceSaveGCode));
        EXPECT_EQ(detailed->slicer, nullptr);
        detailed->setModified(false);
        detailed->form.window->hide();
    }
}

namespace {

// The seed's printer given its second extruder in Settings → Printers → Extruders, a T
// beside the cube with its bed supports on T1, and a tower per tool from the Wipe Towers
// dialog, each step as a user takes it; the quick slicer's file, read back, changes tools
// on the towers only, waits for no heater over the parts and lays the parts at 230 on
// the first layer and 210 above.
class TwoToolRoadTest : public MissingToolRoadTest {
protected:
    // Settings → Printers, the printer's row clicked, its Extruders tab, Add New Entry.
    void addSecondExtruder() {
        {
            LogCapture quiet;
            window.SettingsPrinters();
        }
        auto* inner = qobject_cast<QTabWidget*>(window.tabs->currentWidget());
        ASSERT_NE(inner, nullptr);
        auto* printers = qobject_cast<PrinterTable*>(inner->widget(0));
        ASSERT_NE(printers, nullptr);
        const QModelIndex first = printers->model->index(0, 1);
        QTest::mouseClick(printers->viewport(), Qt::LeftButton, {},
                          printers->visualRect(first).center());
        ExtruderTable* extruders = nullptr;
        for (int i = 0; i < inner->count() && extruders == nullptr; ++i)
            if ((extruders = qobject_cast<ExtruderTable*>(inner->widget(i))) != nullptr)
                QTest::mouseClick(inner->tabBar(), Qt::LeftButton, {},
                                  inner->tabBar()->tabRect(i).center());
        ASSERT_NE(extruders, nullptr);
        ASSERT_EQ(inner->currentWidget(), extruders);
        {
            LogCapture quiet;
            popup::withMenu([&] { emit extruders->customContextMenuRequested(QPoint(5, 5)); },
                            [](QMenu*) {}, "Add New Entry");
        }
        ASSERT_TRUE(answerer.boxes.empty()) << answerer.boxes[0].text.toStdString();
        ASSERT_EQ(extruders->model->rowCount(), 2);
        EXPECT_EQ(extruders->model->record(0).value(1).toString(), "T0");
        EXPECT_EQ(extruders->model->record(1).value(1).toString(), "T1");
        window.tabs->setCurrentIndex(0);  // back to the plate
    }

    // Wipe Towers dialog: T0 and T1 created, each as the dialog offers it.
    void makeTowers() {
        viewer->showWipeTowersDialog();
        WipeTowersDialog* towers = viewer->wipeTowersDialog;
        ASSERT_NE(towers, nullptr);
        ASSERT_TRUE(towers->isVisible());
        for (const char* tool : {"T0", "T1"}) {
            towers->ui.tool->setFocus();
            QTest::keyClick(towers->ui.tool, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(towers->ui.tool, tool);
            click(towers->ui.create);
        }
        ASSERT_TRUE(answerer.boxes.empty()) << answerer.boxes[0].text.toStdString();
        ASSERT_EQ(towers->ui.tableWidget->rowCount(), 2);
        towers->hide();
    }

    std::string tee;
};

}  // namespace

TEST_F(TwoToolRoadTest, TheBedSupportsOnASecondExtruderPrintWithTheirToolChangesOnTheTowers) {
    tee = env.work + "/tee.stl";
    // a T: a 6 mm post under a 20 mm bar, its arms 7 mm out, 12 mm up
    writeBoxesStl(tee, {{{7, 0, 0, 13, 6, 12}, {0, 0, 12, 20, 6, 16}}}, "tee");
    answerNextFileDialog(QString::fromStdString(tee));
    {
        LogCapture quiet;
        window.SlicerImportModel();
    }
    ASSERT_EQ(instanceCount(), 2u);
    ASSERT_NO_FATAL_FAILURE(addSecondExtruder());
    {
        LogCapture quiet;
        window.ui->actionSlicerQuintrel->trigger();
    }
    QuickSliceDialog* quick = viewer->quickSliceDialog;
    ASSERT_NE(quick, nullptr);
    Ui_quickSlice* f = quick->globalEntry.ui;
    // the nozzle at 230 on the first layer, at 210 above it
    for (const auto& [field, value] :
         {std::pair<QLineEdit*, const char*>{f->FirstLayerExtruderTemperature, "230"},
          {f->ExtruderTemperature, "210"}}) {
        ASSERT_NO_FATAL_FAILURE(dialogtesttools::clickTabsTo(field));
        field->setFocus();
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, value);
    }
    // the default extruder's tool-change code, then every feature from it
    ASSERT_NO_FATAL_FAILURE(dialogtesttools::clickTabsTo(f->gCodeToolChange));
    f->gCodeToolChange->setFocus();
    QTest::keyClick(f->gCodeToolChange, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(f->gCodeToolChange, "T0");
    answerer.answers = {QMessageBox::Yes};
    ASSERT_NO_FATAL_FAILURE(dialogtesttools::clickTabsTo(f->CoreUseDefaultExtruder));
    click(f->CoreUseDefaultExtruder);
    answerer.boxes.clear();
    ASSERT_NO_FATAL_FAILURE(dialogtesttools::clickTabsTo(f->SupportGenerateSupports));
    for (QCheckBox* box : {f->SupportGenerateSupports, f->SupportGenerateBedSupports})
        if (!box->isChecked())
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
    ASSERT_NO_FATAL_FAILURE(putOnT1(f->SupportBedPillarsInfillExtruderConfiguration,
                                    quick->globalEntry.supportBedPillarsExtruderDialog));
    quick->window->hide();
    ASSERT_NO_FATAL_FAILURE(makeTowers());

    {
        LogCapture quiet;
        window.ui->actionSlicerQuintrel->trigger();
    }
    answerer.boxes.clear();
    click(f->pushButtonSlice);
    // no tool fault and no misplaced tower stops it (a box the status report's remarks bring
    // is answered)
    answerer.boxes.clear();
    ASSERT_NE(quick->quickSlicer, nullptr);
    answerNextFileDialog(work("two-tools"));
    {
        LogCapture quiet;
        window.ui->actionQuickSliceSaveGCode->trigger();
    }
    const QString saved = work("two-tools.gcode");
    ASSERT_TRUE(QFile::exists(saved));
    const gcodereader::Report r = gcodereader::readGCode(readFileBytes(saved.toStdString()));
    EXPECT_TRUE(r.ok()) << r.errorText();
    ASSERT_EQ(r.toolsUsed, (std::set<std::string>{"T0", "T1"}));

    // the towers where the file prints them (mm), a millimetre around
    const CommonSlicer& job = *quick->quickSlicer;
    ASSERT_FALSE(job.slices.empty());
    ASSERT_FALSE(job.slices[0].empty());
    const SliceLayer* layer = job.slices[0][0];
    ASSERT_NE(layer->multiMaterial, nullptr);
    ASSERT_EQ(layer->multiMaterial->footprints.size(), 2u);
    std::vector<std::array<double, 4>> towerBoxes;
    for (const ClipperLib::Paths& outline : layer->multiMaterial->footprints) {
        std::array<double, 4> box{1e9, 1e9, -1e9, -1e9};
        for (const ClipperLib::Path& path : outline)
            for (const ClipperLib::IntPoint& p : path) {
                const double x = double(p.X) / 1000.0 + layer->GCodes.originX;
                const double y = double(p.Y) / 1000.0 + layer->GCodes.originY;
                box = {std::min(box[0], x - 1), std::min(box[1], y - 1), std::max(box[2], x + 1),
                       std::max(box[3], y + 1)};
            }
        towerBoxes.push_back(box);
    }
    // apart
    EXPECT_TRUE(towerBoxes[0][2] < towerBoxes[1][0] || towerBoxes[1][2] < towerBoxes[0][0] ||
                towerBoxes[0][3] < towerBoxes[1][1] || towerBoxes[1][3] < towerBoxes[0][1]);
    const auto inTower = [&](double x, double y) {
        for (const auto& b : towerBoxes)
            if (x >= b[0] && x <= b[2] && y >= b[1] && y <= b[3]) return true;
        return false;
    };
    size_t changes = 0;
    for (size_t k = 1; k < r.toolChanges.size(); ++k) {
        const gcodereader::ToolSelection& c = r.toolChanges[k];
        if (c.from == c.to) continue;
        ++changes;
        EXPECT_TRUE(inTower(c.x, c.y)) << c.from << " to " << c.to << " at line " << c.line << " ("
                                       << c.x << ", " << c.y << ")";
    }
    EXPECT_GT(changes, 2u);
    // the prefix's prime line is no part: the print starts at the first layer's first line
    size_t firstPrinted = 0;
    while (firstPrinted < r.extrusions.size() && r.extrusions[firstPrinted].block < 0) ++firstPrinted;
    ASSERT_LT(firstPrinted, r.extrusions.size());
    for (const gcodereader::HeaterWait& w : r.waits)
        if (w.line > r.extrusions[firstPrinted].line)
            EXPECT_TRUE(inTower(w.x, w.y))
                << w.tool << " waited for over the part at line " << w.line;
    size_t wrongHeat = 0;
    for (const gcodereader::Extrusion& e : r.extrusions) {
        if (e.block < 0) continue;  // the prime line, checked hot by the reader
        const double wanted = r.blocks[size_t(e.block)].layer == 0 ? 230.0 : 210.0;
        if (inTower(e.x, e.y)) continue;  // the towers' heat is checked headless, per layer
        if (e.temperature != wanted && wrongHeat++ < 3)
            ADD_FAILURE() << e.tool << " lays line " << e.line << " at " << e.temperature
                          << ", not " << wanted;
    }
    EXPECT_EQ(wrongHeat, 0u);

    // the T1 tower moved into the cube: the slice is refused before it starts, in a
    // sentence, and nothing is left to save
    WipeTowersDialog* towers = viewer->wipeTowersDialog;
    Ogre::ManualObject* t1 = towers->idToObject[WipeTowerId{"T1", "", ""}];
    ASSERT_NE(t1, nullptr);
    Ogre::ManualObject* cube = viewer->meshList.entries.at(0).instances.at(0);
    t1->getParentSceneNode()->setPosition(cube->getParentSceneNode()->getPosition());
    {
        LogCapture quiet;
        window.ui->actionSlicerQuintrel->trigger();
    }
    answerer.boxes.clear();
    answerer.answers = {QMessageBox::Yes};  // the older result may go
    click(f->pushButtonSlice);
    QString refusal;
    for (const auto& box : answerer.boxes)
        if (box.text.startsWith("This job cannot be printed:\n")) refusal = box.text;
    EXPECT_TRUE(refusal.contains("the wipe tower T1__ stands in ")) << refusal.toStdString();
    EXPECT_FALSE(window.ui->actionQuickSliceSaveGCode->isEnabled());
}
