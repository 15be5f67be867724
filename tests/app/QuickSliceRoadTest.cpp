// The whole quick road on a database made from the schema: a stored default profile opens
// the quick slicer, the Slice button slices the plate without a question, and the G-code
// saved through the main window reads as a printer reads it; a bad field stops before a job.
#include <QCryptographicHash>
#include <QTest>

#include "app/StatusReportDialog.h"
#include "dialogs/QuickSliceDialog.h"
#include "store/DAODefaultProfile.h"
#include "slicing/gcode/GCodeExport.h"
#include "support/GCodeReader.h"
#include "support/TestPaths.h"
#include "tables/ProfileTables.h"
#include "tables/SlicerProfileTables.h"
#include "tests/app/SlicedWindow.h"
#include "tests/dialogs/QuickSliceTestTools.h"
#include "tests/store/StoreFixtures.h"
#include "toolpath/OgrePathViewer.h"
#include "ui_MainWindow.h"
#include "ui_quickSlice.h"

namespace {

class QuickSliceRoadTest : public SlicedWindowTest {
protected:
    QuickSliceRoadTest() : SlicedWindowTest(true) {}

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(SlicedWindowTest::SetUp());
        QSqlDatabase* db = &window.database;
        ASSERT_TRUE(storetest::exec(db, "INSERT INTO PrinterCore(PK, Brand, Name, volumeX, volumeY, volumeZ, gridX, gridY, "
                                        "bedShapeType) VALUES (1, 'Acme', 'P1', 200, 200, 150, 10, 10, 0)"));
        ASSERT_TRUE(storetest::exec(db, "INSERT INTO PrinterConf(PK, Name, Description, FK_PRINTERCORE) "
                                        "VALUES (1, 'Bundle', '', 1)"));
        // a profile saved from a form as a first opening fills it, made the default
        QuickSliceDialog maker(nullptr, Qt::WindowFlags());
        maker.db = db;
        maker.createWindow(nullptr);
        maker.createDialogs();
        maker.SetCore(true);
        fillAsFirstOpening(maker);
        QCryptographicHash hash(QCryptographicHash::Sha1);
        qulonglong key = 0;
        db->transaction();
        const int saved = maker.SaveProfile_Insert(*db, "Road", "", 1, key, hash);
        db->commit();
        ASSERT_EQ(saved, 0);
        maker.printerTable->selectRecord(1);
        maker.printerConfTable->selectRecord(1);
        maker.quickProfileTable->selectRecord(qlonglong(key));
        ASSERT_EQ(DAODefaultProfile::SaveDefaultProfile_PrinterQuickSlice(maker.printerTable, maker.printerConfTable,
                                                                          maker.quickProfileTable, db),
                  0);
        maker.setModified(false);
        profileKey = key;
        // a plate tab opened now: its slicer dialogs find the stored default when made
        window.ProjectNew();
        viewer = window.currentViewer();
        ASSERT_NE(viewer, nullptr);
    }

    // The plate's cube, then "Quick Slice": the default profile loads without a box.
    void openQuickSlicer()
    {
        importCube();
        ASSERT_EQ(instanceCount(), 1u);
        window.ui->actionSlicerQuintrel->trigger();
        quick = viewer->quickSliceDialog;
        ASSERT_NE(quick, nullptr);
        EXPECT_TRUE(answerer.boxes.empty()) << answerer.boxes[0].text.toStdString();
        EXPECT_TRUE(quick->profileLoaded);
        EXPECT_EQ(quick->loadedProfilePk, profileKey);
        ASSERT_TRUE(quick->window->isVisible());
    }

    void clickSlice()
    {
        QTest::mouseClick(quick->globalEntry.ui->pushButtonSlice, Qt::LeftButton);
    }

    qulonglong profileKey = 0;
    QuickSliceDialog* quick = nullptr;
};

}  // namespace

TEST_F(QuickSliceRoadTest, TheDefaultProfileSlicesThePlateWithoutAQuestion)
{
    ASSERT_NO_FATAL_FAILURE(openQuickSlicer());
    clickSlice();
    EXPECT_TRUE(answerer.boxes.empty())
        << answerer.boxes[0].text.toStdString() << "\n"
        << quick->statusReportDialog->criticalTextEdit->toPlainText().toStdString();
    ASSERT_NE(quick->quickSlicer, nullptr);
    EXPECT_FALSE(quick->window->isVisible());
    ASSERT_TRUE(window.ui->actionQuickSliceSaveGCode->isEnabled());
    saveWindowPng(&window, "quick-slice-road-after-slice");

    answerNextFileDialog(work("road"));
    window.ui->actionQuickSliceSaveGCode->trigger();
    const QString saved = work("road.gcode");
    ASSERT_TRUE(QFile::exists(saved));
    const gcodereader::Report report = gcodereader::readGCode(readFileBytes(saved.toStdString()));
    EXPECT_TRUE(report.ok()) << report.errorText();
    EXPECT_FALSE(report.extrusions.empty());
    EXPECT_NEAR(report.highestPrinted(), 10.0, 0.5);  // the 10 mm cube, printed to its top
}

TEST_F(QuickSliceRoadTest, ABadFieldStopsBeforeAJob)
{
    ASSERT_NO_FATAL_FAILURE(openQuickSlicer());
    quick->globalEntry.ui->LayerIncrement->setText("abc");
    clickSlice();
    EXPECT_EQ(quick->quickSlicer, nullptr);
    ASSERT_FALSE(answerer.boxes.empty());
    EXPECT_EQ(answerer.boxes[0].icon, QMessageBox::Critical) << answerer.boxes[0].text.toStdString();
    EXPECT_FALSE(window.ui->actionQuickSliceSaveGCode->isEnabled());
    EXPECT_TRUE(quick->window->isVisible());
}

// The records of a launch stay the project's: slicing again with a preview still showing the
// first result, then after a cleared plate, frees nothing twice and leaves the previewed
// result whole.
TEST_F(QuickSliceRoadTest, SlicingAgainKeepsThePreviewedResultAndThePlatesRecords)
{
    ASSERT_NO_FATAL_FAILURE(openQuickSlicer());
    clickSlice();  // no preview open
    ASSERT_NE(quick->quickSlicer, nullptr);
    ASSERT_TRUE(answerer.boxes.empty()) << answerer.boxes[0].text.toStdString();
    window.SlicerQuickSlicePrintPreview();
    auto* preview = qobject_cast<OgrePathViewer*>(window.tabs->currentWidget());
    ASSERT_NE(preview, nullptr);
    const std::shared_ptr<CommonSlicer> previewed = preview->slicer;
    ASSERT_EQ(previewed.get(), quick->quickSlicer.get());

    // again, the preview open: the question about the current result, answered Yes
    window.tabs->setCurrentWidget(viewer);
    window.ui->actionSlicerQuintrel->trigger();
    ASSERT_TRUE(quick->window->isVisible());
    answerer.answers = {QMessageBox::Yes};
    clickSlice();
    ASSERT_EQ(answerer.boxes.size(), 1u);
    EXPECT_EQ(answerer.boxes[0].text, "Do you want to delete the current sliced project ?");
    answerer.boxes.clear();
    ASSERT_NE(quick->quickSlicer, nullptr);
    EXPECT_NE(quick->quickSlicer.get(), previewed.get());
    EXPECT_EQ(preview->slicer.get(), previewed.get());

    // the previewed result still writes a file a printer reads
    const std::string previewFile = work("previewed.gcode").toStdString();
    std::string error;
    {
        PrintModeRecord mode;
        mode.PrintMode = previewed->printMode;
        mode.partialSequentialHeight = previewed->clearanceHeight;
        previewed->runGCodeSetup(nullptr);
        const bool written = GCode(*previewed, previewFile, mode, previewed->gcodePrefix, previewed->gcodeSuffix, error);
        ASSERT_TRUE(written) << error;
    }
    const gcodereader::Report previewReport = gcodereader::readGCode(readFileBytes(previewFile));
    EXPECT_TRUE(previewReport.ok()) << previewReport.errorText();
    EXPECT_FALSE(previewReport.extrusions.empty());
    EXPECT_NEAR(previewReport.highestPrinted(), 10.0, 0.5);

    // a cleared plate, a new cube, a third slice
    window.tabs->setCurrentWidget(viewer);
    viewer->clearBed();
    EXPECT_EQ(quick->slicerProject, nullptr);
    EXPECT_EQ(quick->quickSlicer, nullptr);
    importCube();
    window.ui->actionSlicerQuintrel->trigger();
    ASSERT_TRUE(quick->window->isVisible());
    ASSERT_NE(quick->slicerProject, nullptr);
    clickSlice();
    EXPECT_TRUE(answerer.boxes.empty()) << answerer.boxes[0].text.toStdString();
    ASSERT_NE(quick->quickSlicer, nullptr);
    answerNextFileDialog(work("third"));
    window.ui->actionQuickSliceSaveGCode->trigger();
    const QString saved = work("third.gcode");
    ASSERT_TRUE(QFile::exists(saved));
    const gcodereader::Report report = gcodereader::readGCode(readFileBytes(saved.toStdString()));
    EXPECT_TRUE(report.ok()) << report.errorText();
    EXPECT_NEAR(report.highestPrinted(), 10.0, 0.5);
    // the preview outlived two slices and a cleared plate
    EXPECT_EQ(preview->slicer.get(), previewed.get());
}
