// Commands of the main window forwarded to the current plate viewer, and the print-preview
// tabs on a slicing result.
#include <functional>

#include <Ogre.h>

#include <QLineEdit>
#include <QSlider>
#include <QTableWidget>
#include <QTextEdit>
#include <QTreeWidget>

#include "app/GCodePPRunner.h"
#include "app/ProcessDetailsDialog.h"
#include "app/StatDialog.h"
#include "app/StatusReportDialog.h"
#include "projects/ProjectDialog.h"
#include "slicing/Slicer.h"
#include "slicing/SliceLayer.h"
#include "tests/app/SlicedWindow.h"
#include "toolpath/OgrePathViewer.h"
#include "ui_MainWindow.h"
#include "ui_toolpathMainWindow.h"
#include "viewer/OgreCommon.h"

namespace {

using ViewerCommandsTest = SlicedWindowTest;

// The cast gives null when the current tab is a plate or some other widget. The tests therefore
// assert the pointer right after keeping it, which also proves that the command before opened a
// preview and brought it to the front.
OgrePathViewer* currentPreview(SlicerMain& window)
{
    return qobject_cast<OgrePathViewer*>(window.tabs->currentWidget());
}

QString currentTabText(SlicerMain& window) { return window.tabs->tabText(window.tabs->currentIndex()); }

// Ogre's root lists the scene managers of the whole process, the plates' included. The tests
// compare this count with one taken earlier in the same test and never with a fixed number.
size_t sceneManagerCount(SlicerMain& window) { return window.ogreCommon->mRoot->getSceneManagers().size(); }

}  // namespace

// The steps build on each other: three previews are opened, one command is refused, then the first
// preview is closed. Names, list sizes and scene counts further down depend on how many previews
// came before, so a preview added in the middle shifts the later numbers.
TEST_F(ViewerCommandsTest, PreviewTabsNamesAndTexts)
{
    // The result is put straight into the dialog, since the preview commands read it from there;
    // no run through the dialog is needed.
    viewer->quickSliceDialog->quickSlicer = sliceCube();
    // A default-built Slicer without any slices is enough here: the detailed preview opens as long
    // as the pointer is set. Resetting the same pointer further down makes the command refuse.
    viewer->sliceDialog->slicer = std::make_shared<Slicer>();
    // Taken while the plate already exists, so later differences count previews alone.
    const size_t scenes = sceneManagerCount(window);

    window.SlicerQuickSlicePrintPreview();
    OgrePathViewer* quick = currentPreview(window);
    ASSERT_NE(quick, nullptr);
    EXPECT_EQ(currentTabText(window), "Preview: untitled");
    EXPECT_EQ(quick->objectName(), "OgrePathViewer_1");
    EXPECT_EQ(quick->viewer, viewer);
    EXPECT_EQ(quick->slicer.get(), viewer->quickSliceDialog->quickSlicer.get());
    // The preview is now the current tab, yet currentViewer() has to lead back to its plate.
    // Without this every forwarded command would stop working as soon as a preview is in front.
    EXPECT_EQ(window.currentViewer(), viewer);  // commands still reach the plate
    // Qt keeps override cursors on a stack. A null pointer here means that each cursor set during
    // the command was taken off again.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(sceneManagerCount(window), scenes + 1);  // a scene of its own
    // The window and the plate each keep a list with the same pointer. The plate's list is typed
    // as plain widgets, so the two cannot be compared with each other directly.
    EXPECT_EQ(window.previewViewers, QList<OgrePathViewer*>{quick});
    EXPECT_EQ(viewer->previewViewers, QList<QWidget*>{quick});
    // drawn from the first slice, the slider over every slice
    EXPECT_EQ(quick->ui->sliceStartLineEdit->text(), "0");
    // The maximum is the number of slices, one more than the last index. With 50 slices the slider
    // reaches 50, while the highest first slice is 49.
    EXPECT_EQ(quick->ui->sliceStartHorizontalSlider->maximum(), quick->numberOfSlices);
    EXPECT_GT(quick->pathManualObjects.size(), 1u);  // bed outline and paths
    saveWindowPng(&window, "preview-tab");

    // a preview of a preview: same plate, its text unchanged, the counter shared
    window.SlicerSlicePrintPreview();
    OgrePathViewer* detailed = currentPreview(window);
    ASSERT_NE(detailed, nullptr);
    // If the second command opened nothing, the first preview would still be current and the null
    // check above would pass, so the two pointers have to differ as well.
    ASSERT_NE(detailed, quick);
    EXPECT_EQ(detailed->objectName(), "OgrePathViewer_2");
    EXPECT_EQ(currentTabText(window), "Preview: untitled");
    EXPECT_EQ(detailed->viewer, viewer);
    // Quick and detailed previews share one class and one counter; what tells them apart is the
    // dialog their result comes from.
    EXPECT_EQ(detailed->slicer.get(), viewer->sliceDialog->slicer.get());

    // a titled project tab
    window.tabs->setCurrentWidget(viewer);
    // The plate has to be made current first, because the text is set by the current index;
    // otherwise the preview's own tab would be renamed. The word stands twice in this text, and
    // both places have to change in the preview's title.
    window.tabs->setTabText(window.tabs->currentIndex(), "Project: Gearbox (Project: 2)");
    window.SlicerQuickSlicePrintPreview();
    EXPECT_EQ(currentTabText(window), "Preview: Gearbox (Preview: 2)");
    EXPECT_EQ(currentPreview(window)->objectName(), "OgrePathViewer_3");
    EXPECT_EQ(window.previewViewers.size(), 3);

    // no result: nothing opens, the counter stays, the cursor is back
    window.tabs->setCurrentWidget(viewer);
    // The quick result stays in its dialog, so a refusal here shows that the detailed command
    // looks at its own dialog and does not fall back on the other result.
    viewer->sliceDialog->slicer.reset();
    window.SlicerSlicePrintPreview();
    EXPECT_EQ(window.tabs->currentWidget(), viewer);
    EXPECT_EQ(window.previewCount, 3);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // closing a preview tab takes it off both lists and frees its scene
    const int index = window.tabs->indexOf(quick);
    // The index is looked up from the widget because the plate is the current tab at this point;
    // the tab being closed lies in the background.
    window.closeTab_(index, true);
    EXPECT_EQ(window.previewViewers.size(), 2);
    // From here on the pointer serves as an address to search for and is not dereferenced, since
    // its tab has been closed.
    EXPECT_FALSE(window.previewViewers.contains(quick));
    EXPECT_EQ(viewer->previewViewers.size(), 2);
    // Three previews were opened and one was closed, 3 - 1 = 2. The refused command must not have
    // left a scene behind either.
    EXPECT_EQ(sceneManagerCount(window), scenes + 2);
}

TEST_F(ViewerCommandsTest, FirstSliceFieldIsClampedToTheSlices)
{
    viewer->quickSliceDialog->quickSlicer = sliceCube();
    window.SlicerQuickSlicePrintPreview();
    OgrePathViewer* preview = currentPreview(window);
    ASSERT_NE(preview, nullptr);
    const int last = preview->numberOfSlices - 1;
    // Keeps the rows below distinct: 5 and the slider's 3 must be valid starts and differ from the
    // last slice. On a very low part the rows would overlap and prove little.
    ASSERT_GT(last, 10);
    // Counted with the start at 0, when every slice is drawn, so it is the upper bound for the
    // count after the loop.
    const size_t allObjects = preview->pathManualObjects.size();
    // a start at or above the slices is refused and the field shows the start kept; a taken
    // value keeps the text as typed (no number reads as 0)
    struct Case {
        QString typed;
        int applied;
        QString shown;
    };
    // The rows run in this order on one preview, and the second depends on the first: 5 is taken,
    // then 100000 is refused, so the start stays 5 and the field goes back to "5". The empty text
    // then gives 0, which also shows that a refused value leaves no trace.
    const Case cases[] = {{"5", 5, "5"},
                          {"100000", 5, "5"},
                          {"", 0, ""},
                          {"abc", 0, "abc"},
                          {QString::number(last), last, QString::number(last)}};
    for (const Case& c : cases) {
        preview->ui->sliceStartLineEdit->setText(c.typed);
        // Setting the text from code does not emit editingFinished or returnPressed, so the slot
        // is called by hand.
        preview->onToolpathSliceStartLineEdit();
        EXPECT_EQ(preview->sliceStart, c.applied) << c.typed.toStdString();
        EXPECT_EQ(preview->ui->sliceStartLineEdit->text(), c.shown);
        // Field and slider show the same start, so whichever is used has to bring the other along,
        // also after a refusal.
        EXPECT_EQ(preview->ui->sliceStartHorizontalSlider->value(), c.applied);
    }
    // the top slice alone has no sparse infill left to draw
    EXPECT_LE(preview->pathManualObjects.size(), allObjects);
    preview->ui->sliceStartHorizontalSlider->setValue(3);
    // setValue() does not emit sliderReleased(), which ends a drag by the user, so the test emits
    // it. The new start is expected after the release.
    emit preview->ui->sliceStartHorizontalSlider->sliderReleased();
    EXPECT_EQ(preview->sliceStart, 3);
    EXPECT_EQ(preview->ui->sliceStartLineEdit->text(), "3");
}

// The result is shared between the dialog and its previews. The test follows one result from two
// previews through a new run, a cleared bed and the closing of the plate.
TEST_F(ViewerCommandsTest, APreviewKeepsItsResultWhenTheDialogMovesOn)
{
    viewer->quickSliceDialog->quickSlicer = sliceCube();
    window.SlicerQuickSlicePrintPreview();
    OgrePathViewer* first = currentPreview(window);
    ASSERT_NE(first, nullptr);
    window.tabs->setCurrentWidget(viewer);
    window.SlicerQuickSlicePrintPreview();
    OgrePathViewer* second = currentPreview(window);
    ASSERT_NE(second, nullptr);

    // A weak pointer, so that the test does not keep the result alive itself. Whether it has
    // expired then tells exactly if a preview or dialog still holds it.
    std::weak_ptr<CommonSlicer> shown = first->slicer;
    std::vector<double> heights;
    // The heights are copied as numbers; kept layer pointers would compare equal to themselves and
    // could not show changed contents.
    for (const SliceLayer* s : first->slicer->slices.at(0))
        heights.push_back(s->accZHeight);
    ASSERT_FALSE(heights.empty());

    // the next run replaces the dialog's result, then the bed is cleared
    importCube();
    viewer->quickSliceDialog->quickSlicer = sliceCube();
    // A run also leaves its result in the statistics window, as the last test checks, so the
    // replacement is done in both places. A forgotten one would go on holding the old result.
    viewer->quickSliceDialog->statDialog->result = viewer->quickSliceDialog->quickSlicer;
    window.SlicerClearPlater();
    EXPECT_EQ(viewer->quickSliceDialog->quickSlicer, nullptr);
    ASSERT_FALSE(shown.expired());
    // The sizes are asserted before the loop, because it indexes the layers with the positions of
    // the copied heights.
    ASSERT_EQ(first->slicer->slices.at(0).size(), heights.size());
    for (size_t i = 0; i < heights.size(); ++i)
        EXPECT_EQ(first->slicer->slices[0][i]->accZHeight, heights[i]);
    // and it still draws
    first->ui->sliceStartLineEdit->setText("2");
    first->onToolpathSliceStartLineEdit();
    EXPECT_EQ(first->sliceStart, 2);
    EXPECT_EQ(second->slicer, first->slicer);

    // closing the plate deletes both previews while its scene still exists
    std::vector<bool> sceneAliveAtPreviewEnd;
    for (OgrePathViewer* preview : {first, second})
        QObject::connect(preview, &QObject::destroyed, [&, v = viewer] {
            // When destroyed() is emitted the preview is already down to its QObject part, so the
            // lambda looks at the plate instead. The plate pointer is captured by value and does
            // not depend on the fixture's member later.
            sceneAliveAtPreviewEnd.push_back(v->sceneManager != nullptr && v->ogreCommon != nullptr);
        });
    const size_t scenes = sceneManagerCount(window);
    // Both previews are deleted with the plate's tab, so the pointers are cleared beforehand.
    first = second = nullptr;
    window.closeTab_(window.tabs->indexOf(viewer), true);
    // Two entries mean that both previews ended, and both being true means that each went before
    // the plate's scene.
    EXPECT_EQ(sceneAliveAtPreviewEnd, (std::vector<bool>{true, true}));
    EXPECT_TRUE(window.previewViewers.isEmpty());
    EXPECT_EQ(window.tabs->count(), 0);
    // Three scenes go: the plate's own and one for each of the two previews.
    EXPECT_EQ(sceneManagerCount(window), scenes - 3);
    EXPECT_TRUE(shown.expired());  // the last holder went with its tab
}

TEST_F(ViewerCommandsTest, ForwardedCommandsActOnTheCurrentPlate)
{
    // export of a selection without one: the box, no file dialog
    window.SlicerExportSelection();
    ASSERT_EQ(answerer.boxes.size(), 1u);
    EXPECT_EQ(answerer.boxes[0].title, "Export selection");
    EXPECT_EQ(answerer.boxes[0].text, "Please select a model before");
    EXPECT_TRUE(fileDialogCaptions.empty());
    // The recorded boxes add up over the test, so they are emptied before the next step.
    answerer.boxes.clear();

    // export of the bed: its file dialog; a cancel exports nothing and shows the plate
    answerNextFileDialog(QString());
    // The empty path queued before the call plays the cancelled dialog. It has to be set first, as
    // the dialog opens within the command.
    window.SlicerExportBed();
    EXPECT_EQ(fileDialogCaptions, std::vector<QString>{"Export bed"});
    EXPECT_EQ(fileDialogFilters, std::vector<QString>{"STL (*.stl)"});
    EXPECT_EQ(window.tabs->currentWidget(), viewer);

    // "Align Z Zero" drops the selection onto the bed
    importCube();
    ASSERT_EQ(instanceCount(), 1u);
    Ogre::SceneNode* node = viewer->meshList.entries[0].instances[0]->getParentSceneNode();
    node->translate(Ogre::Vector3(0, 0, 250));
    // AlignZZero works on the selection, so the instance is selected through its item in the
    // object tree before the command runs.
    viewer->objectTreeItems.at(viewer->meshList.entries[0].instances[0])->setSelected(true);
    window.AlignZZero();
    // Ogre keeps the world bounding box of a node until its next update, so without this call the
    // check could read the box from before the move.
    node->_update(true, false);
    EXPECT_NEAR(node->_getWorldAABB().getMinimum().z, 0.0f, 1e-3f);

    // "Import Models" from a preview tab goes to the preview's plate
    viewer->quickSliceDialog->quickSlicer = sliceCube();
    window.SlicerQuickSlicePrintPreview();
    ASSERT_NE(currentPreview(window), nullptr);
    const int tabCount = window.tabs->count();
    // The caption of the bed export is still in the list and would break the comparison with a
    // single entry below.
    fileDialogCaptions.clear();
    answerNextFileDialog(QString::fromStdString(cube));
    window.SlicerImportModel();
    EXPECT_EQ(fileDialogCaptions, std::vector<QString>{"Import files"});
    // One cube from the step before and one from this import, both on the same plate.
    EXPECT_EQ(instanceCount(), 2u);
    EXPECT_EQ(window.tabs->count(), tabCount);

    // windows of the result, from the preview tab too
    window.SlicerQuickSliceStatistics();
    EXPECT_TRUE(viewer->quickSliceDialog->statDialog->isVisible());
    window.SlicerQuickSliceGPX();
    EXPECT_TRUE(viewer->quickSliceDialog->gpxProcess->isVisible());
    window.SlicerQuickSliceGCodePPR();
    EXPECT_TRUE(viewer->quickSliceDialog->gcodePPRunner->isVisible());
    // the detailed ones need a detailed result
    window.SlicerSliceStatistics();
    EXPECT_FALSE(viewer->sliceDialog->statDialog->isVisible());

    // "Clear Bed" asks nothing
    answerer.boxes.clear();
    window.SlicerClearPlater();
    EXPECT_EQ(instanceCount(), 0u);
    EXPECT_TRUE(answerer.boxes.empty());
}

// The plate behind the settings tab is given an object, a selection and both results. A command
// that reached it in any way other than through the current tab would therefore have something to
// change, and the checks would notice.
TEST_F(ViewerCommandsTest, WithoutAPlateEveryCommandDoesNothing)
{
    importCube();
    viewer->quickSliceDialog->quickSlicer = sliceCube();
    viewer->sliceDialog->slicer = std::make_shared<Slicer>();
    viewer->selectedNode = viewer->meshList.entries[0].instances[0]->getParentSceneNode();
    // a tab that is neither a plate nor a preview, like a settings tab
    auto* settingsTab = new QWidget;
    window.tabs->setCurrentIndex(window.tabs->addTab(settingsTab, "Printers"));
    // The whole test rests on this, so it is asserted before any command runs.
    ASSERT_EQ(window.currentViewer(), nullptr);

    // Pointers to member functions let one loop call every command; the name beside each is
    // printed when a check fails. A new command that needs a plate belongs in this table.
    const std::vector<std::pair<const char*, void (SlicerMain::*)()>> commands = {
        {"SettingsCamera", &SlicerMain::SettingsCamera},
        {"SettingsPresets", &SlicerMain::SettingsPresets},
        {"SettingsBedParameters", &SlicerMain::SettingsBedParameters},
        {"SlicerClearPlater", &SlicerMain::SlicerClearPlater},
        {"SlicerQuintrel", &SlicerMain::SlicerQuintrel},
        {"SlicerSlice", &SlicerMain::SlicerSlice},
        {"SlicerAdaptativeSlice", &SlicerMain::SlicerAdaptativeSlice},
        {"SlicerQuickSliceStatusReports", &SlicerMain::SlicerQuickSliceStatusReports},
        {"SlicerSliceStatusReports", &SlicerMain::SlicerSliceStatusReports},
        {"SlicerQuickSliceStatistics", &SlicerMain::SlicerQuickSliceStatistics},
        {"SlicerSliceStatistics", &SlicerMain::SlicerSliceStatistics},
        {"SlicerQuickSliceGCodePPR", &SlicerMain::SlicerQuickSliceGCodePPR},
        {"SlicerQuickSliceGPX", &SlicerMain::SlicerQuickSliceGPX},
        {"EditUndo", &SlicerMain::EditUndo},
        {"EditRedo", &SlicerMain::EditRedo},
        {"EditDuplicate", &SlicerMain::EditDuplicate},
        {"EditDuplicateMany", &SlicerMain::EditDuplicateMany},
        {"EditDelete", &SlicerMain::EditDelete},
        {"EditGroup", &SlicerMain::EditGroup},
        {"EditUnGroup", &SlicerMain::EditUnGroup},
        {"EditRenameGroup", &SlicerMain::EditRenameGroup},
        {"EditDeselectAll", &SlicerMain::EditDeselectAll},
        {"EditAlignMeshesOrigins", &SlicerMain::EditAlignMeshesOrigins},
        {"EditResetMeshesOrigins", &SlicerMain::EditResetMeshesOrigins},
        {"AlignXMin", &SlicerMain::AlignXMin},
        {"AlignYMin", &SlicerMain::AlignYMin},
        {"AlignZMin", &SlicerMain::AlignZMin},
        {"AlignXMax", &SlicerMain::AlignXMax},
        {"AlignYMax", &SlicerMain::AlignYMax},
        {"AlignZMax", &SlicerMain::AlignZMax},
        {"AlignXCenter", &SlicerMain::AlignXCenter},
        {"AlignYCenter", &SlicerMain::AlignYCenter},
        {"AlignZCenter", &SlicerMain::AlignZCenter},
        {"AlignZZero", &SlicerMain::AlignZZero},
        {"SlicerExportBed", &SlicerMain::SlicerExportBed},
        {"SlicerExportSelection", &SlicerMain::SlicerExportSelection},
        {"SlicerQuickSlicePrintPreview", &SlicerMain::SlicerQuickSlicePrintPreview},
        {"SlicerSlicePrintPreview", &SlicerMain::SlicerSlicePrintPreview},
        {"SlicerQuickSliceSaveGCode", &SlicerMain::SlicerQuickSliceSaveGCode},
        {"SlicerSliceSaveGCode", &SlicerMain::SlicerSliceSaveGCode},
    };
    // A copy, not a reference to the node's own position, which would follow any move and make the
    // comparison after the loop always true.
    const Ogre::Vector3 position = viewer->selectedNode->getPosition();
    for (const auto& command : commands) {
        (window.*command.second)();
        EXPECT_EQ(window.tabs->currentWidget(), settingsTab) << command.first;
        // The plate and the settings tab.
        EXPECT_EQ(window.tabs->count(), 2) << command.first;
        EXPECT_EQ(QApplication::overrideCursor(), nullptr) << command.first;
    }
    EXPECT_TRUE(answerer.boxes.empty());
    EXPECT_TRUE(fileDialogCaptions.empty());
    EXPECT_EQ(instanceCount(), 1u);
    EXPECT_EQ(viewer->selectedNode->getPosition(), position);
    // Both dialogs hold a result, so the preview commands had what they need apart from a plate
    // and still must not count up.
    EXPECT_EQ(window.previewCount, 0);
    // Goes over all top-level widgets of the application, so a window shown by mistake is found
    // even if no member of the test refers to it. Hidden dialogs are allowed.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            EXPECT_TRUE(w == &window) << w->objectName().toStdString() << " shown";
}

TEST_F(ViewerCommandsTest, ProjectCommandsShowTheProjectDialog)
{
    for (void (SlicerMain::*command)() : {&SlicerMain::ProjectLoad, &SlicerMain::ProjectSave}) {
        // Loading and saving share one dialog. It is hidden first, so the second command cannot
        // pass on what the first one left visible.
        window.projectDialog->hide();
        (window.*command)();
        EXPECT_TRUE(window.projectDialog->isVisible());
    }
}

TEST_F(ViewerCommandsTest, ARunEmptiesTheWindowsOfTheLastRunAndBecomesTheResult)
{
    QuickSliceDialog* quick = viewer->quickSliceDialog;
    StatDialog* stats = quick->statDialog;
    // Each window gets a text that can be recognised later, as after an earlier run. The table
    // takes ownership of the item it is given.
    stats->textEdit->setPlainText("stale log");
    stats->tableCore->setRowCount(1);
    stats->tableCore->setItem(0, 0, new QTableWidgetItem("stale row"));
    quick->statusReportDialog->criticalTextEdit->setPlainText("stale issue");
    quick->statusReportDialog->infoTextEdit->setPlainText("stale info");
    EXPECT_FALSE(window.ui->actionQuickSliceSaveGCode->isEnabled());

    std::shared_ptr<QuickSlicer> job = sliceCube(false);
    quick->runLaunchedJob(job, viewer);
    // The same object has to be found in the dialog and in the statistics window, not a copy,
    // since both are compared by pointer.
    EXPECT_EQ(quick->quickSlicer, job);
    EXPECT_EQ(stats->result, job);
    EXPECT_EQ(stats->textEdit->toPlainText().toStdString(), job->runTimeReport);
    // Without this the comparison above would also hold for an empty report in an emptied window.
    EXPECT_FALSE(job->runTimeReport.empty());
    EXPECT_GT(stats->tableCore->rowCount(), 0);
    // A cell that was never filled has no item, hence the null check before the text is read.
    for (int row = 0; row < stats->tableCore->rowCount(); ++row)
        if (QTableWidgetItem* item = stats->tableCore->item(row, 0))
            EXPECT_NE(item->text(), "stale row");
    // Checks for the old text alone, as the new run may write messages of its own here.
    EXPECT_FALSE(quick->statusReportDialog->criticalTextEdit->toPlainText().contains("stale"));
    EXPECT_FALSE(quick->statusReportDialog->infoTextEdit->toPlainText().contains("stale"));
    EXPECT_TRUE(window.ui->actionQuickSliceSaveGCode->isEnabled());
    EXPECT_TRUE(window.ui->actionQuickSlicePrintPreview->isEnabled());
    // a cube slices without critical issues: no box
    EXPECT_TRUE(answerer.boxes.empty());
}
