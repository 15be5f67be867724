// The whole quick road on a database made from the schema: a stored default profile opens
// the quick slicer, the Slice button slices the plate without a question, and the G-code
// saved through the main window reads as a printer reads it; a bad field stops before a job.
#include <QCryptographicHash>
#include <QTest>

#include "app/StatusReportDialog.h"
#include "dialogs/QuickSliceDialog.h"
#include "store/DAODefaultProfile.h"
#include "support/GCodeReader.h"
#include "support/TestPaths.h"
#include "tables/ProfileTables.h"
#include "tables/SlicerProfileTables.h"
#include "tests/app/SlicedWindow.h"
#include "tests/dialogs/QuickSliceTestTools.h"
#include "tests/store/StoreFixtures.h"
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
        testing::internal::CaptureStdout();
        db->transaction();
        const int saved = maker.SaveProfile_Insert(*db, "Road", "", 1, key, hash);
        db->commit();
        testing::internal::GetCapturedStdout();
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
        testing::internal::CaptureStdout();
        window.ui->actionSlicerQuintrel->trigger();
        testing::internal::GetCapturedStdout();
        quick = viewer->quickSliceDialog;
        ASSERT_NE(quick, nullptr);
        EXPECT_TRUE(answerer.boxes.empty()) << answerer.boxes[0].text.toStdString();
        EXPECT_TRUE(quick->profileLoaded);
        EXPECT_EQ(quick->loadedProfilePk, profileKey);
        ASSERT_TRUE(quick->window->isVisible());
    }

    void clickSlice()
    {
        testing::internal::CaptureStdout();
        QTest::mouseClick(quick->globalEntry.ui->pushButtonSlice, Qt::LeftButton);
        testing::internal::GetCapturedStdout();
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
