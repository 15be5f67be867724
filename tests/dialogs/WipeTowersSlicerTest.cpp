// The wipe towers dialog's slicer side: the towers handed to a job, the status and missing
// towers reported after a slice, and the towers rebuilt at their sliced heights.
#include <gtest/gtest.h>

#include <Ogre.h>

#include <QTableWidget>
#include <QTextEdit>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/StatusReportDialog.h"
#include "dialogs/ExtruderDialog.h"
#include "dialogs/InfillDialog.h"
#include "dialogs/SlicerSubWindows.h"
#include "store/WipeTowerData.h"
#include "dialogs/WipeTowersDialog.h"
#include "slicing/SliceLayer.h"
#include "slicing/WipeTowerConfiguration.h"
#include "slicing/gcode/GCodeExport.h"
#include "slicing/gcode/GCodeExtruder.h"
#include "slicing/gcode/WipeTowerPropagation.h"
#include "slicing/infill/InfillBase2D.h"
#include "support/GCodeReader.h"
#include "support/GuiTestEnv.h"
#include "support/TestPaths.h"
#include "support/ProjectWindowTest.h"
#include "support/ViewerTestTools.h"
#include "tests/integration/QuickJobLauncher.h"
#include "ui_extruderConfiguration.h"
#include "ui_infillConfiguration.h"
#include "viewer/OgreCommon.h"
#include "viewer/OgreViewer.h"
#include "support/LogCapture.h"

namespace {

// Gives the viewer's dialog a status report of its own and a sliced job to read. The towers come
// from place() and the job from slice(); both are optional, so a test can combine them in the
// order it needs.
class WipeTowersSlicerTest : public CubeWindowTest {
protected:
    WipeTowersSlicerTest() : CubeWindowTest("wipetowers-slicer") {}

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(CubeWindowTest::SetUp());
        dialog = viewer->wipeTowersDialog;
        ASSERT_NE(dialog, nullptr);
        report = std::make_unique<StatusReportDialog>(nullptr);
        // The dialog gets a bare pointer, while the fixture owns the report.
        dialog->statusReport = report.get();
    }
    void TearDown() override
    {
        // Takes back what was lent to the dialog. The report is destroyed with this fixture, so a
        // pointer left in the dialog would dangle.
        dialog->statusReport = nullptr;
        dialog->slicer.reset();
        job.reset();
    }

    void place(const QString& tool, const QString& mesh = "", bool rectangular = true)
    {
        dialog->ui.width->setText("10");
        dialog->ui.length->setText("20");
        dialog->ui.tool->setText(tool);
        dialog->ui.printingPhase->setText("");
        dialog->ui.mesh->setText(mesh);
        (rectangular ? dialog->ui.rectangular : dialog->ui.cylinder)->setChecked(true);
        dialog->extruderDialog->form()->tool->setText(tool);
        // The order matters: the tool is typed first, then the form is taken over into the
        // extruder's model, and only then is the tower made from it.
        dialog->extruderDialog->setModelFromGUI();  // as its OK does
        dialog->createWipeTower();
    }

    // A sliced job of the cube: `instances` side by side, on one or two tools.
    void slice(int instances, uint32_t extruders, bool raft = false)
    {
        harness::QuickJobSettings settings;
        settings.printOrder = true;
        settings.extruders = extruders;
        settings.raft = raft;
        // A new launcher destroys the previous one together with its job, so the dialog must be
        // given the new job at the end of this method.
        launcher = std::make_unique<harness::QuickJobLauncher>(settings);
        MeshModel* model = launcher->readMesh(cube, 1000.0);
        ASSERT_NE(model, nullptr) << launcher->readError;
        std::vector<std::pair<double, double>> offsets;
        // Instances stand 30 apart in x at the same y: the first at -30, the second at 0.
        for (int i = 0; i < instances; ++i)
            offsets.emplace_back(-30.0 + 30.0 * i, 40.0);
        launcher->addMesh(model, "cube", offsets);
        launcher->launch().run(nullptr, nullptr, nullptr, nullptr, nullptr);
        // the launcher owns the job; the dialog only reads it
        job = std::shared_ptr<CommonSlicer>(launcher->job.get(), [](CommonSlicer*) {});
        // The dialog keeps only a weak reference, as the use of expired() further down shows. The
        // fixture's shared pointer has a deleter that does nothing, so resetting it makes the job
        // expire for the dialog while the launcher still holds the object.
        dialog->slicer = job;
    }

    // Plain text drops the markup of the report, so tests search for the words as the user reads
    // them.
    std::string criticalText() const { return report->criticalTextEdit->toPlainText().toStdString(); }
    std::string infoText() const { return report->infoTextEdit->toPlainText().toStdString(); }
    // The prefix has no underscore, so it counts both the towers as first made, "wipeTower_", and
    // the rebuilt ones, "wipeTowerZ_". A box adds one and a cylinder three, its side wall and two
    // discs.
    size_t towerObjects() const
    {
        size_t n = 0;
        auto it = viewer->sceneManager->getMovableObjectIterator("ManualObject");
        while (it.hasMoreElements())
            n += it.getNext()->getName().rfind("wipeTower", 0) == 0;
        return n;
    }

    WipeTowersDialog* dialog = nullptr;
    std::unique_ptr<StatusReportDialog> report;
    std::unique_ptr<harness::QuickJobLauncher> launcher;
    std::shared_ptr<CommonSlicer> job;
    ModalAnswerer answerer;
};

TEST_F(WipeTowersSlicerTest, TheConfigurationListsPlacedTowersWithCopiesOfTheirObjects)
{
    WipeTowerConfiguration empty;
    dialog->getConfiguration(&empty);
    EXPECT_TRUE(empty.towers.empty());

    place("T0");
    place("T1", "", false);
    // the third with a linear infill, chosen in its infill form
    InfillDialog* infill = dialog->infillDialog;
    // Chosen before the third tower is placed, because a tower takes the infill form as it stands
    // at its creation.
    infill->form()->comboBox->setCurrentIndex(InfillDialog::pageOfKind(1));
    place("T2");
    QTableWidgetItem* third = dialog->ui.tableWidget->item(2, 0);
    Ogre::ManualObject* thirdObject = dialog->rowToObject[third];
    thirdObject->getParentSceneNode()->setPosition(12.5f, -3.0f, 0.0f);
    // Imitates a row whose object was deleted, as the dialog leaves null entries behind. The tower
    // must be skipped and the following row still be read, so the result is T0 and T2.
    dialog->rowToObject[dialog->ui.tableWidget->item(1, 0)] = nullptr;  // a row without object

    WipeTowerConfiguration placed;
    dialog->getConfiguration(&placed);
    ASSERT_EQ(placed.towers.size(), 2u);
    EXPECT_EQ(placed.towers[0].id.toString(), "T0__");
    EXPECT_EQ(placed.towers[1].id.toString(), "T2__");
    const WipeTowerConfigurationEntry& t2 = placed.towers[1];
    // The position is passed on in scene units, just as the node has it, and is not converted to
    // millimetres.
    EXPECT_DOUBLE_EQ(t2.positionX, 12.5);
    EXPECT_DOUBLE_EQ(t2.positionY, -3.0);
    EXPECT_DOUBLE_EQ(t2.orientationW, 1.0);
    EXPECT_DOUBLE_EQ(t2.scaleZ, 1.0);
    EXPECT_DOUBLE_EQ(t2.width, 10.0);
    EXPECT_DOUBLE_EQ(t2.length, 20.0);
    EXPECT_TRUE(t2.rectangular);
    WipeTowerData* record = dialog->rowToData[third];
    ASSERT_NE(t2.extruder, nullptr);
    EXPECT_NE(t2.extruder.get(), record->extruder);  // its own copy
    EXPECT_EQ(t2.extruder->tool, "T2");
    ASSERT_NE(record->infill, nullptr);  // the form's linear pattern
    ASSERT_NE(t2.infill, nullptr);
    EXPECT_NE(t2.infill.get(), record->infill);
    EXPECT_EQ(t2.infillKind, uint32_t(record->infillKind));
    // what a 20 mm square gets from the tower's own pattern
    const ClipperLib::Paths square = {{{0, 0}, {20000, 0}, {20000, 20000}, {0, 20000}}};
    // The expected lines, like the nozzle size below, are taken while the record still exists, as
    // removeAll() clears it.
    const ClipperLib::Paths expectedLines = record->infill->getInfill(square, nullptr, 1);
    ASSERT_FALSE(expectedLines.empty());
    const double nozzle = record->extruder->nozzleSize;

    // the towers go, the copies stay valid for the job that holds them
    dialog->rowToObject[dialog->ui.tableWidget->item(1, 0)] = nullptr;
    dialog->removeAll();
    EXPECT_TRUE(dialog->rowToData.empty());
    EXPECT_EQ(t2.extruder->tool, "T2");
    EXPECT_EQ(t2.extruder->nozzleSize, nozzle);
    // This call works on the copied pattern after the tower is gone. It is also the last use of
    // t2, which refers into placed.towers and becomes invalid when the configuration is filled
    // again below.
    EXPECT_EQ(t2.infill->getInfill(square, nullptr, 1), expectedLines);
    // a new fill frees the entries it replaces
    dialog->getConfiguration(&placed);
    EXPECT_TRUE(placed.towers.empty());
}

TEST_F(WipeTowersSlicerTest, OneToolChangesNoToolAndNeedsNoTower)
{
    ASSERT_NO_FATAL_FAILURE(slice(2, 1));
    dialog->updateHeightsFromSlicer();
    EXPECT_EQ(criticalText().find("Missing"), std::string::npos) << criticalText();
    EXPECT_NE(infoText().find("Wipe Towers Scheduling Status"), std::string::npos);
    EXPECT_NE(infoText().find("Single Tool Change for each mesh: scheduling can be continuous, or one mesh "
                              "after each if there is no mesh intersection"),
              std::string::npos);
}

TEST_F(WipeTowersSlicerTest, ToolsOfTwoInstancesNeedMeshSpecificTowers)
{
    ASSERT_NO_FATAL_FAILURE(slice(2, 2));
    dialog->updateHeightsFromSlicer();
    EXPECT_NE(criticalText().find("Missing mesh specific wipe towers"), std::string::npos) << criticalText();
    // Each instance has a number counted from 0, and T0 needs a tower for each of them. A single
    // tower for the whole tool would not satisfy the report, which is why the unique kind must not
    // be named as missing.
    EXPECT_NE(criticalText().find("T0__0"), std::string::npos);
    EXPECT_NE(criticalText().find("T0__1"), std::string::npos);
    EXPECT_EQ(criticalText().find("Missing unique wipe towers"), std::string::npos);
}

TEST_F(WipeTowersSlicerTest, AUniqueTowerIsRebuiltAtItsToolsLastSlice)
{
    place("T0");
    Ogre::ManualObject* old = dialog->rowToObject[dialog->ui.tableWidget->item(0, 0)];
    Ogre::SceneNode* node = old->getParentSceneNode();
    node->setPosition(40.0f, 50.0f, 0.0f);
    // Differs from the material a new tower gets, "blue_widget", so a rebuild that fell back to
    // the default would be noticed.
    viewer->objectMaterials[old] = "red_widget";  // a selected tower keeps its material
    QTreeWidgetItem* treeItem = viewer->objectTreeItems.at(old);
    ASSERT_NO_FATAL_FAILURE(slice(1, 1));
    const std::string before = criticalText();

    std::vector<ToolIntervals> intervals;
    computeMaxWipeTowerForEachMesh(*job, intervals);
    ASSERT_EQ(intervals.size(), 1u);
    ASSERT_EQ(intervals[0].count("T0"), 1u);
    // The expected height is derived from the job itself: the last slice in which T0 is used on
    // mesh 0, and the height that this slice has reached.
    const double height = job->slices[0][intervals[0].at("T0").last]->accZHeight;

    dialog->updateHeightsFromSlicer();
    EXPECT_EQ(criticalText(), before);  // nothing missing, no reuse error
    Ogre::ManualObject* rebuilt = dialog->idToObject.at(WipeTowerId{"T0", "", ""});
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_NE(rebuilt->getName().rfind("wipeTowerZ_", 0), std::string::npos);
    // Only the object is exchanged and its node stays, which is how the tower keeps the place the
    // user gave it.
    EXPECT_EQ(rebuilt->getParentSceneNode(), node);
    EXPECT_EQ(node->getPosition(), Ogre::Vector3(40.0f, 50.0f, 0.0f));
    // The height is cut to whole millimetres and then scaled: 19.8 would give 19 and so 190 units.
    EXPECT_NEAR(rebuilt->getBoundingBox().getSize().z, int(height * 10.0 / 10.0) * 10.0, 0.01);
    EXPECT_EQ(viewer->objectMaterials.at(rebuilt), "red_widget");
    EXPECT_EQ(viewer->objectTreeItems.at(rebuilt), treeItem);
    EXPECT_EQ(viewer->treeItemObjects.at(treeItem), rebuilt);
    EXPECT_EQ(dialog->objectToId.at(rebuilt).toString(), "T0__");
    EXPECT_EQ(dialog->rowToObject.at(dialog->ui.tableWidget->item(0, 0)), rebuilt);
    // the old object is gone from the scene and from every map
    EXPECT_EQ(dialog->objectToId.count(old), 0u);
    EXPECT_EQ(dialog->objectToRow.count(old), 0u);
    EXPECT_EQ(viewer->objectMaterials.count(old), 0u);
    EXPECT_EQ(viewer->objectTreeItems.count(old), 0u);

    // further slices keep one object per tower
    for (int run = 0; run < 2; ++run) {
        dialog->updateHeightsFromSlicer();
    }
    EXPECT_EQ(towerObjects(), 1u);
    EXPECT_EQ(dialog->objectToId.size(), 1u);
}

TEST_F(WipeTowersSlicerTest, RebuiltHeightsAreTruncatedToWholeMillimetres)
{
    place("T0");
    place("T1", "", false);
    // Calls the step for one tower directly, so the height is a chosen 12.4 and no job is needed.
    dialog->updateHeightsFromSlicer_Update(WipeTowerId{"T0", "", ""}, 12.4);
    Ogre::ManualObject* box = dialog->idToObject.at(WipeTowerId{"T0", "", ""});
    EXPECT_NEAR(box->getBoundingBox().getSize().z, 120.0, 0.01);  // createPillar height 12
    EXPECT_NEAR(box->getBoundingBox().getSize().x, 100.0, 0.01);
    EXPECT_NEAR(box->getBoundingBox().getSize().y, 200.0, 0.01);

    dialog->updateHeightsFromSlicer_Update(WipeTowerId{"T1", "", ""}, 12.4);
    Ogre::ManualObject* side = dialog->idToObject.at(WipeTowerId{"T1", "", ""});
    EXPECT_NEAR(side->getBoundingBox().getSize().z, 124.0, 0.01);  // a cylinder is not truncated
    // The discs are rebuilt together with the side wall. If the old parts had stayed on the node,
    // more than three objects would be attached.
    EXPECT_EQ(side->getParentSceneNode()->numAttachedObjects(), 3u);
    EXPECT_EQ(towerObjects(), 4u);  // the box, the side wall and its two discs

    // a key without a tower changes nothing
    dialog->updateHeightsFromSlicer_Update(WipeTowerId{"T7", "", ""}, 5.0);
    EXPECT_EQ(towerObjects(), 4u);
}

TEST_F(WipeTowersSlicerTest, TwoToolsInOneSliceAreReported)
{
    ASSERT_NO_FATAL_FAILURE(slice(1, 2));
    // Has to start before the check, which writes its message to the log while it runs.
    captureLog();
    EXPECT_FALSE(dialog->singleToolChangeForEachMesh());
    dialog->wipeTowersStatus();
    const std::string log = capturedLog();
    EXPECT_NE(log.find("singleToolChangeForEachMesh Error detected more than one tool "), std::string::npos);
    EXPECT_NE(infoText().find("At least a mesh is having more than one Tool Change: scheduling can be "
                              "continuous"),
              std::string::npos);

    QString reuse;
    const bool any = dialog->checkReuseWipeTowerErrors(reuse);
    EXPECT_TRUE(reuse.startsWith("<h1>Wipe Towers Reuse Errors</h1>Please check the wipe towers for those "
                                 "that are missing, or check the scheduling parameters<h2>Problem at Mesh0</h2><ul>"));
    if (!any)
        EXPECT_TRUE(reuse.endsWith("<ul></ul>") || reuse.endsWith("</h2><ul></ul>"));
}

// The planner keys its reuse errors by key text; the report lists them by tool and mesh
// number.
TEST_F(WipeTowersSlicerTest, ReuseErrorsAreListedByNumber)
{
    ASSERT_NO_FATAL_FAILURE(slice(1, 1));
    ASSERT_GE(job->slices.at(0).size(), 2u);
    SliceLayer* slice = job->slices[0][1];
    ASSERT_NE(slice, nullptr);
    // The errors are planted by hand, in an order that is sorted neither by text nor by number.
    // Sorted as plain text they would come out as T0__10, T0__9, T10__, T1__, T2__.
    for (const char* key : {"T10__", "T1__", "T2__", "T0__10", "T0__9"})
        slice->auxiliaryMap[key] = true;
    dialog->wipeTowersStatus();
    const std::string text = criticalText();
    std::vector<size_t> at;
    for (const char* key : {"Id :T0__9", "Id :T0__10", "Id :T1__", "Id :T2__", "Id :T10__"}) {
        // The underscores after the tool keep the search for T1 from matching T10. Ascending
        // positions then mean that the report lists the entries in the expected order.
        at.push_back(text.find(key));
        ASSERT_NE(at.back(), std::string::npos) << key << " in " << text;
    }
    EXPECT_TRUE(std::is_sorted(at.begin(), at.end())) << text;
}

TEST_F(WipeTowersSlicerTest, AnExpiredJobReadsAsNoJob)
{
    ASSERT_NO_FATAL_FAILURE(slice(1, 1));
    job.reset();  // the last owner dropped the result, as "Clear Bed" does
    EXPECT_TRUE(dialog->slicer.expired());
    QString reuse;
    // Without a job the check returns before it writes even its heading, unlike a job without
    // errors, where the heading and an empty list appear.
    EXPECT_FALSE(dialog->checkReuseWipeTowerErrors(reuse));
    EXPECT_TRUE(reuse.isEmpty());
    dialog->updateHeightsFromSlicer();
    EXPECT_TRUE(report->infoTextEdit->toPlainText().isEmpty());
    EXPECT_TRUE(report->criticalTextEdit->toPlainText().isEmpty());
}

// The plate's towers read as the quick slicer reads them, handed to a two-tool job, then
// removed from the plate before the G-code is written: the job prints from its own copies.
TEST_F(WipeTowersSlicerTest, TowersRemovedAfterTheHandOverLeaveTheGCodeWhole)
{
    // each tower's extruder selects its tool, as a user types it into the tower's dialog
    for (const char* tool : {"T0", "T1"}) {
        // Typed before place(), which takes the extruder form over into the model and then makes
        // the tower from it.
        dialog->extruderDialog->form()->toolChange->setPlainText(tool);
        place(tool);
    }
    const float centres[2][2] = {{150.0f, 150.0f}, {300.0f, 150.0f}};  // 100 micrometre units
    for (int row = 0; row < 2; ++row)
        dialog->rowToObject[dialog->ui.tableWidget->item(row, 0)]->getParentSceneNode()->setPosition(
            centres[row][0], centres[row][1], 0.0f);
    std::vector<TowerRecord> towers;
    slicersubwindows::readTowers(dialog, towers);
    ASSERT_EQ(towers.size(), 2u);

    harness::QuickJobSettings settings;
    settings.printOrder = true;
    settings.extruders = 2;
    launcher = std::make_unique<harness::QuickJobLauncher>(settings);
    MeshModel* model = launcher->readMesh(cube, 1000.0);
    ASSERT_NE(model, nullptr) << launcher->readError;
    launcher->addMesh(model, "cube", {{60.0, 60.0}});
    // Has to be set before launch(), which builds the job from what the launcher holds.
    launcher->plateTowers = towers;
    QuickSlicer& sliced = launcher->launch();
    sliced.run(nullptr, nullptr, nullptr, nullptr, nullptr);

    // The removal lies between slicing and the G-code setup. Anything in the job that still
    // pointed into the dialog's records would be read after its destruction by the calls below.
    dialog->removeAll();
    ASSERT_TRUE(dialog->rowToData.empty());
    sliced.runGCodeSetup(nullptr);
    const std::string out = env.work + "/removed-towers.gcode";
    PrintModeRecord mode;
    std::string error;
    const bool written = GCode(sliced, out, mode, sliced.gcodePrefix, sliced.gcodeSuffix, error);
    ASSERT_TRUE(written) << error;
    const gcodereader::Report r = gcodereader::readGCode(readFileBytes(out));
    EXPECT_TRUE(r.ok()) << r.errorText();

    // each tower printed where it was placed, by its own tool
    for (int t = 0; t < 2; ++t) {
        const std::string tool = t == 0 ? "T0" : "T1";
        size_t near = 0;
        // The scene positions are divided by 10 to get millimetres, so the towers are sought
        // around x = 15 and x = 30. With 8 mm to each side the two ranges, 7 to 23 and 22 to 38,
        // overlap slightly, and the comparison of the tool keeps one tower from counting for the
        // other.
        for (const gcodereader::Extrusion& e : r.extrusions)
            near += e.tool == tool && std::fabs(e.x - centres[t][0] / 10.0) < 8.0 &&
                    std::fabs(e.y - centres[t][1] / 10.0) < 8.0;
        EXPECT_GT(near, 0u) << tool;
    }
}

}  // namespace
